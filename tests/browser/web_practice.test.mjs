// The WebAssembly page's practice in chromium: exercises from a seed in the
// address (the same link, the same weights), practice of an addressed list
// answered right, and the check of a pasted trace against the native
// huffman-trace --check of the same trace.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  accessibilityProblems, browser, json, launchForTests, openWebPage, stepperPage, watchedPage, webPageSkip, traceBin, trace,
} from './support.mjs';
import {
  answerMerges, assertChannelsShut, assertHeld, decodeBits, exercise, nextQuestion, practiceLog, recordCodes, rightAnswer, summaryRules, waitQuestion, walkBits,
} from './practice_support.mjs';

const skip = webPageSkip;

launchForTests(skip);

const open = (hash) => openWebPage(browser, hash);

/// The weights the page built, as its field shows them.
const builtWeights = async (page) => (await page.inputValue('#weights')).split(' ').map(Number);

test('a seed link gives the same weights every time it is opened, in practice', { skip }, async () => {
  const cases = [
    { hash: '#practice&seed=12345&n=9', weights: exercise(12345, 9) },
    { hash: '#practice&seed=12345&n=9', weights: exercise(12345, 9) },
    { hash: '#practice&seed=7', weights: exercise(7, 7) },
    { hash: '#seed=4000000000&n=12&practice', weights: exercise(4000000000, 12) },
  ];
  assert.notDeepEqual(cases[0].weights, cases[2].weights.concat([0, 0]));
  for (const { hash, weights } of cases) {
    const { page, context, seen } = await open(hash);
    assert.deepEqual(await builtWeights(page), weights, hash);
    const record = JSON.parse(trace(['--json', '--', ...weights.map(String)]));
    assert.equal(Number(await page.getAttribute('html', 'data-steps')), record.steps.length);
    assert.equal(await page.getAttribute('[data-practice-toggle]', 'aria-pressed'), 'true', `${hash} practises`);
    assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
    assert.match(page.url(), /seed=\d+&n=\d+/, 'the address keeps the seed');
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
});

test('New exercise puts a seed of the size chosen into the address and practises its weights', { skip }, async () => {
  const { page, context } = await open();
  await page.selectOption('[data-exercise-size]', '5');
  await page.click('[data-exercise-new]');
  await page.waitForFunction(() => /seed=\d+&n=5/.test(location.hash) && document.documentElement.dataset.mistakes === '0');
  const [, seed] = /seed=(\d+)/.exec(page.url());
  assert.deepEqual(await builtWeights(page), exercise(Number(seed), 5));
  assert.equal(await page.getAttribute('html', 'data-steps'), String(3 * 4 + 1));
  await context.close();
});

test('practice of the weights in the address, every answer right, to the end', { skip }, async () => {
  const { page, context, seen } = await open('#w=3,1,4,1,5,9,2,6&practice');
  await page.selectOption('#speed', '150');
  let asked = 0;
  for (let question = await nextQuestion(page, null); question; question = await nextQuestion(page, question)) {
    asked++;
    const right = rightAnswer(question);
    await page.click(right === 'stay' ? '[data-practice-stay]' : `#heap-array [data-slot="${right}"]`);
  }
  assert.ok(asked > 10);
  assert.equal(await page.getAttribute('html', 'data-practice-done'), '');
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
  assert.match(page.url(), /w=3,1,4,1,5,9,2,6/);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('merges on the page of an address: the controls wait, every root right, the address keeps the kind', { skip }, async () => {
  const weights = [5, 2, 9, 1, 1, 4];
  const { page, context, seen } = await open(`#w=${weights.join(',')}&practice=merge`);
  await page.selectOption('#speed', '150');
  let held = false;
  const asked = await answerMerges(page, json(weights), {
    before: async () => {
      if (held) return;
      held = true;
      await assertHeld(page);
      assert.deepEqual(await accessibilityProblems(page), [], 'axe-core while a merge question waits');
    },
  });
  assert.equal(asked, 10);
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
  assert.match(page.url(), /practice=merge/);
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core on the summary');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test("codes of a seed's exercise, and decoding a text's bits, graded against the JSON record", { skip }, async () => {
  const weights = exercise(7, 5);
  const codes = recordCodes(json(weights));
  const first = await open('#practice=codes&seed=7&n=5');
  const { page } = first;
  assert.equal((await waitQuestion(page, 0)).ask, 'codes');
  await assertHeld(page);
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core while the codes are asked');
  for (let position = 0; position < weights.length; position++) await page.fill(`[data-code-for="${position}"]`, position === 1 ? `${codes[1]}0` : codes[position]);
  await page.click('[data-practice-submit]');
  assert.deepEqual(await page.$$eval('[aria-invalid="true"][data-code-for]', (fields) => fields.map((field) => field.dataset.codeFor)), ['1']);
  await page.fill('[data-code-for="1"]', codes[1]);
  await page.click('[data-practice-submit]');
  await waitQuestion(page, 1);
  assert.equal(await page.getAttribute('html', 'data-practice-done'), '');
  assert.deepEqual(await summaryRules(page), { edges: 1 });
  assert.equal((await practiceLog(page)).length, weights.length + 1);
  await first.context.close();

  const text = 'abracadabra';
  const record = JSON.parse(trace(['--json', `--text=${text}`]));
  const second = await open(`#t=${text}&practice=decode`);
  const { bits, word } = decodeBits(record);
  assert.equal(await second.page.textContent('[data-practice-bits]'), bits);
  await waitQuestion(second.page, 0);
  await assertHeld(second.page);
  assert.deepEqual(await accessibilityProblems(second.page), [], 'axe-core while a bit is asked');
  assert.deepEqual(await walkBits(second.page, record, bits, new Set([1])), word.map((position) => record.symbols[position]));
  assert.equal(await second.page.getAttribute('html', 'data-mistakes'), '1');
  assert.deepEqual(await accessibilityProblems(second.page), [], 'axe-core on the summary');
  assert.deepEqual(second.seen.errors, []);
  await second.context.close();

  // A seed beside a text is the word to decode, kept when the text is built.
  const third = await open(`#t=${text}&practice=decode&seed=9`);
  assert.match(third.page.url(), /seed=9/);
  assert.equal(await third.page.textContent('[data-practice-bits]'), decodeBits(record, 9).bits);
  await third.context.close();
});

test('the same seed gives the same worksheet on both pages, its key included', { skip }, async () => {
  for (const fragment of ['#worksheet&seed=12345&n=9&key', '#worksheet&seed=3&n=15']) {
    const web = await open(fragment);
    const sheet = (page) => page.$eval('[data-worksheet]', (element) => element.innerHTML);
    const native = await watchedPage(browser);
    await native.page.goto(stepperPage([1, 2, 3]) + fragment);
    assert.equal(await sheet(web.page), await sheet(native.page), fragment);
    const [, seed, n] = /seed=(\d+)&n=(\d+)/.exec(fragment);
    const weights = exercise(Number(seed), Number(n));
    assert.deepEqual(await web.page.$$eval('[data-worksheet-weights] tr.weights td', (cells) => cells.map((cell) => Number(cell.textContent))), weights);
    assert.deepEqual(await web.page.inputValue('#weights'), weights.join(' '), 'the page builds the sheet\'s weights too');
    assert.match(web.page.url(), /worksheet/, 'the address keeps the sheet');
    if (fragment.endsWith('&key')) {
      const listing = trace(['--', ...weights.map(String)]).trimEnd().split('\n').pop().trim();
      assert.equal(await web.page.textContent('[data-key-listing]'), listing);
    }
    assert.deepEqual(await accessibilityProblems(web.page), []);
    await web.context.close();
    await native.context.close();
  }
});

/// The native huffman-trace --check of \p written for \p input's arguments,
/// as JSON in \p language.
function nativeCheck(written, input, language = 'en') {
  // A long trace goes through standard input (an argument holds 128 KiB at
  // most), which gives the same verdict on its lines.
  const options = ['--json', '--language', language];
  const run =
    written.length > 65536
      ? spawnSync(traceBin, ['--check', '-', ...options, ...input], { input: written, encoding: 'utf8' })
      : spawnSync(traceBin, ['--check-text', written, ...options, ...input], { encoding: 'utf8' });
  const out = run.stdout.trim();
  return { status: run.status, verdict: out ? JSON.parse(out) : null, err: run.stderr.trim() };
}

/// What the check shows: its status, report, the field's mark, and each
/// item of the pasted lines (its number, text and marks).
const shownCheck = (page) =>
  page.evaluate(() => {
    const box = document.querySelector('[data-check-result]');
    return {
      status: Number(box.dataset.checkStatus),
      said: box.querySelector('p').textContent,
      items: [...box.querySelectorAll('li')].map((item) => ({
        n: item.value,
        text: item.textContent,
        wrong: item.dataset.checkWrong !== undefined && item.querySelector('mark') !== null,
        missing: item.dataset.checkMissing !== undefined,
        extra: item.dataset.checkExtra !== undefined && item.querySelector('mark') !== null,
      })),
      invalid: document.querySelector('[data-check-trace]').getAttribute('aria-invalid'),
    };
  });

/// Pastes \p written into the check and runs it: what the page shows.
async function check(page, written) {
  await page.fill('[data-check-trace]', written);
  await page.click('#check-run');
  return shownCheck(page);
}

/// The page's words around the program's report, in each language.
const FRAME = {
  en: { right: 'All right: ', missing: (line) => `missing here: ${line}`, extra: ' (extra)' },
  zh: { right: '全部正确：', missing: (line) => `此处缺少：${line}`, extra: '（多余）' },
};

/// Holds what the page shows (\p now) to the native check \p native of
/// \p written, in \p language.
function assertShown(now, native, written, language, name) {
  const frame = FRAME[language];
  assert.equal(now.status, native.status, name);
  if (native.status === 0) {
    assert.equal(now.said, frame.right + native.verdict.message, name);
    assert.equal(now.invalid, null, name);
    assert.deepEqual(now.items, [], name);
    return;
  }
  assert.equal(now.invalid, 'true', `${name}: the field is marked`);
  if (native.status === 2) {
    assert.equal(now.said, native.err.replace(/^huffman-trace: /, ''), name);
    assert.deepEqual(now.items, [], name);
    return;
  }
  const { verdict, line, expected, message } = native.verdict;
  assert.equal(now.said, message, name);
  // The pasted lines from the first to ten past the marked one, the missing
  // line in its place.
  const all = written.replace(/\n$/, '').split('\n');
  const shown = [];
  for (let n = 1; n <= Math.min(all.length, line + (verdict === 'missing' ? 9 : 10)); n++) {
    if (verdict === 'missing' && n === line) shown.push({ n, text: frame.missing(expected), wrong: false, missing: true, extra: false });
    const marked = n === line && verdict !== 'missing';
    const text = marked && verdict === 'extra' ? all[n - 1] + frame.extra : all[n - 1];
    shown.push({ n, text, wrong: marked && verdict === 'wrong', missing: false, extra: marked && verdict === 'extra' });
  }
  if (verdict === 'missing' && line > all.length) shown.push({ n: line, text: frame.missing(expected), wrong: false, missing: true, extra: false });
  assert.deepEqual(now.items, shown, name);
}

test('a pasted trace is checked by the module in the page\'s language: right, wrong, missing, extra, a max-heap, bad input', { skip }, async () => {
  const inputs = [
    { hash: '#w=3,1,4,1,5', args: ['--', '3', '1', '4', '1', '5'] },
    { hash: '#t=abracadabra', args: ['--text=abracadabra'] },
  ];
  for (const { hash, args } of inputs) {
    const { page, context, seen } = await open(hash);
    const right = trace(['--encoding=utf-8', ...args]);
    const lines = right.trimEnd().split('\n');
    const numbers = (line) => line.replace(/^[^:：]*[:：]/, '').trim().split(/\s+/);
    // The first line after the first that reversed is another.
    const k = lines.findIndex((line, i) => i > 0 && numbers(line).reverse().join(' ') !== numbers(line).join(' '));
    const swapped = numbers(lines[k]).reverse().join(' ');
    const maxHeap = numbers(lines[0]).map(Number).sort((a, b) => b - a).join(' ');
    const separators = [',', '，', '、', '\u3000'];
    // The heap's lines under a label of the learner's own, their weights
    // apart by every separator; the listing and what follows as written.
    const heapLine = /^(?:GetMinNode\(\)后得到的堆|插入父节点之后的堆)：/;
    const ownLabels = lines.map((line, k) =>
      heapLine.test(line) ? `step ${k + 1}: ${numbers(line).join(separators[k % separators.length])}` : line
    );
    const faults = [
      { name: 'the right trace', written: right },
      { name: `line ${k + 1} reversed`, written: [...lines.slice(0, k), swapped, ...lines.slice(k + 1)].join('\n') + '\n', verdict: 'wrong' },
      { name: 'line 3 left out', written: [...lines.slice(0, 2), ...lines.slice(3)].join('\n') + '\n', verdict: 'missing' },
      { name: 'a trace stopping early', written: lines.slice(0, 3).join('\n'), verdict: 'missing' },
      { name: 'line 2 written twice', written: [lines[0], lines[1], ...lines.slice(1)].join('\n') + '\n', verdict: 'extra' },
      { name: 'a max-heap\'s first line', written: [maxHeap, ...lines.slice(1)].join('\n') + '\n', maxHeap: true },
      { name: 'own labels and every separator', written: ownLabels.join('\n') + '\n', verdict: 'right' },
      { name: 'a word that is no weight', written: 'x y\n' },
    ];
    for (const { name, written, verdict, maxHeap: isMaxHeap } of faults) {
      const native = { en: nativeCheck(written, args, 'en'), zh: nativeCheck(written, args, 'zh') };
      if (verdict) assert.equal(native.en.verdict.verdict, verdict, `${hash}: ${name}: ${native.en.verdict.message}`);
      if (isMaxHeap) {
        assert.ok(native.en.verdict.maxHeap, name);
        assert.match(native.en.verdict.message, /this looks like a max-heap: in a min-heap every parent is at most its children/);
        assert.match(native.zh.verdict.message, /最大堆/);
      }
      assert.notEqual(native.en.err || native.en.verdict.message, native.zh.err || native.zh.verdict.message, `${name}: two languages`);
      // Checked in English, then the language switched: the check runs again.
      assertShown(await check(page, written), native.en, written, 'en', `${hash}: ${name}, en`);
      await page.click('#lang');
      assertShown(await shownCheck(page), native.zh, written, 'zh', `${hash}: ${name}, switched to zh`);
      // Checked in Chinese, then switched back.
      assertShown(await check(page, written), native.zh, written, 'zh', `${hash}: ${name}, zh`);
      await page.click('#lang');
      assertShown(await shownCheck(page), native.en, written, 'en', `${hash}: ${name}, switched to en`);
      if (native.en.status === 4) assert.deepEqual(await accessibilityProblems(page), [], `${name}: axe`);
    }
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
});

/// What the check shows of the pasted lines: the first line's number, the
/// lines with their marks, and the note of the window shown (or null).
async function shownLines(page) {
  return page.evaluate(() => {
    const box = document.querySelector('[data-check-result]');
    const list = box.querySelector('ol');
    const note = box.querySelector('[data-check-window]');
    return {
      start: list ? list.start : null,
      lines: [...box.querySelectorAll('li')].map((item) => [item.textContent, item.dataset.checkWrong !== undefined]),
      note: note ? note.textContent : null,
    };
  });
}

test('a pasted megabyte is shown as the lines around the one marked', { skip }, async () => {
  // 100 weights of eight digits: the heap's lines are long, and blank lines
  // (which the checker passes over) before them fill the trace up to 1 MiB.
  const weights = Array.from({ length: 100 }, (_, i) => 10000000 + ((i * 7919) % 100) * 99991);
  const args = ['--', ...weights.map(String)];
  const { page, context, seen } = await open(`#w=${weights.join(',')}`);
  const right = trace(['--encoding=utf-8', ...args]).trimEnd().split('\n').slice(0, 3 * 99);
  const filler = (lines) => 1024 * 1024 - 1 - Buffer.byteLength(lines.join('\n'));
  const swap = (k) => right[k].replace(/(\d+) (\d+) $/, '$2 $1 ');
  const cases = [
    { name: 'a wrong line amid the heap\'s', lines: [...right.slice(0, 150), swap(150), ...right.slice(151)], limit: true },
    { name: 'a line missing at the end', lines: right.slice(0, 200) },
    { name: 'a line missing amid the heap\'s', lines: [...right.slice(0, 150), ...right.slice(151)] },
    // The blank lines after the heap's: the window starts at the first line.
    { name: 'a wrong second line', lines: [right[0], swap(1), ...right.slice(2)], blankLast: true },
  ];
  for (const { name, lines, blankLast, limit } of cases) {
    // The first case at the 1 MiB limit; the others, which only place the
    // window otherwise, with a few thousand blank lines.
    const blank = Array(limit ? filler(lines) - 100 : 3000).fill('');
    const written = (blankLast ? [...lines, ...blank] : [...blank, ...lines]).join('\n') + '\n';
    const bytes = Buffer.byteLength(written);
    assert.ok(bytes <= 1024 * 1024 && (!limit || bytes > 1024 * 1024 - 1024), `${name}: ${bytes} bytes`);
    const native = nativeCheck(written, args);
    assert.equal(native.status, 4, `${name}: ${native.err}`);
    const marked = native.verdict.line;
    const all = written.replace(/\n$/, '').split('\n');
    await page.evaluate((text) => {
      document.querySelector('[data-check-trace]').value = text;
    }, written);
    await page.click('#check-run');
    await page.waitForFunction(() => document.querySelector('[data-check-result]').dataset.checkStatus !== undefined);
    const now = await shownLines(page);
    const total = all.length;
    const missing = native.verdict.verdict === 'missing';
    const expected = [];
    const [first, last] = [Math.max(1, marked - 10), Math.min(total, marked + (missing ? 9 : 10))];
    for (let n = first; n <= last; n++) expected.push([all[n - 1], n === marked && !missing]);
    if (missing) expected.splice(marked - first, 0, [`missing here: ${native.verdict.expected}`, false]);
    assert.equal(now.start, first, name);
    assert.deepEqual(now.lines, expected, name);
    assert.equal(now.note, `Lines ${first} to ${last} of ${total}:`);
    await page.click('#lang');
    assert.equal((await shownLines(page)).note, `第 ${first} 到 ${last} 行，共 ${total} 行：`);
    await page.click('#lang');
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a lone surrogate in the pasted trace is named before the check runs', { skip }, async () => {
  const { page, context, seen } = await open('#w=5,2');
  const right = trace(['--encoding=utf-8', '--', '5', '2']);
  const cases = [
    { written: '\uD800 2 5', unit: 'D800' },
    { written: `${right}1 2\uDC00`, unit: 'DC00' },
    { written: `a\uDBFF\uDBFF\uDC00`, unit: 'DBFF' },
  ];
  for (const { written, unit } of cases) {
    // The last check's result stays until the next: start from a right one.
    await check(page, right);
    await page.evaluate((text) => {
      document.querySelector('[data-check-trace]').value = text;
    }, written);
    await page.click('#check-run');
    const said = () => page.textContent('[data-check-result] p');
    assert.equal(await said(), `the trace holds a lone surrogate U+${unit}, half of a character: paste the whole character`);
    assert.equal(await page.getAttribute('[data-check-result]', 'data-check-status'), null, 'nothing ran');
    assert.equal(await page.getAttribute('[data-check-trace]', 'aria-invalid'), 'true');
    assert.equal(await page.locator('[data-check-result] li').count(), 0);
    await page.click('#lang');
    assert.equal(await said(), `轨迹含有孤立的代理项 U+${unit}，只是半个字符：请粘贴完整的字符`);
    await page.click('#lang');
  }
  // A whole pair is a character: the program reads it, and says what it is.
  const now = await check(page, '\uD83D\uDE00 2 5');
  assert.equal(now.status, nativeCheck('\uD83D\uDE00 2 5', ['--', '5', '2']).status);
  assert.doesNotMatch(now.said, /surrogate/);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('an address whose seed is not one says so in both languages, and the fields still build', { skip }, async () => {
  const cases = ['99999999999', '12a', '4294967296', '', '-1', '1e3', '%31%32x'];
  for (const seed of cases) {
    const { page, context, seen } = await open(`#practice&seed=${seed}&n=5`);
    const shownSeed = decodeURIComponent(seed);
    assert.equal(
      await page.textContent('#input-error'),
      `the address's seed ${JSON.stringify(shownSeed)} is not a seed: a seed is a whole number from 0 to 4294967295`,
      seed
    );
    assert.equal(await page.getAttribute('html', 'data-steps'), '0', `${seed}: no weights of another seed are drawn`);
    assert.equal(await page.inputValue('#weights'), '', `${seed}: the fixed weights are not put in its place`);
    await page.click('#lang');
    assert.equal(
      await page.textContent('#input-error'),
      `地址中的种子 ${JSON.stringify(shownSeed)} 不是种子：种子是 0 到 4294967295 之间的整数`
    );
    await page.click('#lang');
    await page.fill('#weights', '5 2');
    await page.press('#weights', 'Enter');
    assert.equal(await page.getAttribute('html', 'data-steps'), '4', `${seed}: a typed list builds`);
    assert.equal(await page.textContent('#input-error'), '');
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
  // The largest seed is one.
  const { page, context } = await open('#practice&seed=4294967295&n=5');
  assert.deepEqual(await builtWeights(page), exercise(4294967295, 5));
  assert.equal(await page.textContent('#input-error'), '');
  await context.close();
});

test('a marked line of the check goes to its step in the drawings, by click or by key; the pasted lines stand at their numbers\' size', { skip }, async () => {
  const args = ['--', '3', '1', '4', '1', '5'];
  const record = json([3, 1, 4, 1, 5]);
  const last = record.steps.length - 1;
  const { page, context, seen } = await open('#w=3,1,4,1,5');
  const lines = trace(['--encoding=utf-8', ...args]).trimEnd().split('\n');
  const swap = (line) => line.replace(/(\d+) (\d+) $/, '$2 $1 ');
  const cases = [
    { name: 'a wrong line', written: [...lines.slice(0, 3), swap(lines[3]), ...lines.slice(4)] },
    { name: 'a missing line', written: [...lines.slice(0, 2), ...lines.slice(3)] },
    { name: 'an extra line', written: [lines[0], lines[1], ...lines.slice(1)] },
    { name: 'a wrong listing', written: [...lines.slice(0, last), '14 5 9'] },
    { name: 'a line after the end', written: [...lines, '1 2 3'] },
  ];
  let went = 0;
  for (const [i, { name, written }] of cases.entries()) {
    const text = `${written.join('\n')}\n`;
    const native = nativeCheck(text, args);
    assert.equal(native.status, 4, `${name}: ${native.err}`);
    await check(page, text);
    const traceLine = native.verdict.traceLine;
    const step = traceLine >= 1 ? Math.min(traceLine, last) : null;
    const buttons = await page.$$eval('[data-check-result] button[data-check-step]', (all) => all.map((button) => ({
      step: Number(button.dataset.checkStep),
      marked: button.closest('li').querySelector('mark') !== null,
      after: getComputedStyle(button, '::after').content,
    })));
    assert.deepEqual(buttons, step === null ? [] : [{ step, marked: true, after: `"→ step ${step}"` }], `${name}: trace line ${traceLine}`);
    // Each pasted line at the size of its number, in a monospaced face.
    const sizes = await page.$$eval('.check-lines li', (items) => items.map((item) => {
      const line = item.querySelector('code, mark');
      return [getComputedStyle(item).fontSize, getComputedStyle(line).fontSize, /monospace/.test(getComputedStyle(line).fontFamily) || line.tagName === 'MARK'];
    }));
    for (const [number, line, mono] of sizes) assert.deepEqual([line, mono], [number, true], `${name}: a line ${line} beside its number's ${number}`);
    if (step === null) continue;
    // Activated by a click or from the keyboard, it shows its step.
    await page.evaluate(() => window.HuffmanStepper.go(0, 0));
    if (i % 2) await page.click('[data-check-step]');
    else {
      await page.focus('[data-check-step]');
      await page.keyboard.press('Enter');
    }
    await page.waitForFunction((k) => document.documentElement.dataset.step === String(k), step);
    assert.equal(await page.textContent('[data-trace-line]'), record.steps[step].line ?? '', `${name}: step ${step}'s console line`);
    assert.ok(await page.evaluate(() => document.getElementById('trace-line').getBoundingClientRect().top >= 0), `${name}: the step in view`);
    went++;
  }
  assert.equal(went, 4);
  await page.click('#lang');
  await check(page, `${cases[0].written.join('\n')}\n`);
  assert.equal(await page.$eval('[data-check-step]', (button) => getComputedStyle(button, '::after').content), '"→ 第 4 步"');
  assert.deepEqual(await accessibilityProblems(page), []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('on the WebAssembly page too, every channel stays shut at each kind of question, the trace check included', { skip }, async () => {
  const weights = [5, 2, 9, 1, 1, 4];
  const record = json(weights);
  const cases = [
    { hash: `#w=${weights.join(',')}&practice`, ask: 'down' },
    { hash: `#w=${weights.join(',')}&practice=merge`, ask: 'merge' },
    { hash: '#practice=codes&seed=7&n=5', ask: 'codes' },
    { hash: '#t=abracadabra&practice=decode', ask: 'decode' },
  ];
  for (const { hash, ask } of cases) {
    const { page, context, seen } = await open(hash);
    await page.selectOption('#speed', '150');
    const question = await waitQuestion(page, 0);
    assert.equal(question.ask, ask, hash);
    for (const lang of ['en', 'zh']) {
      await assertChannelsShut(page, lang, { web: true });
      await page.click('#lang');
    }
    if (ask === 'merge') {
      // The second root of the merge, too.
      await page.click(`#forest-svg [data-node="${record.steps[question.step + 1].node}"] > text:first-of-type`);
      await waitQuestion(page, question.number);
      await assertChannelsShut(page, 'en', { web: true });
    }
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
  // Once the practice ends, the check runs again.
  const { page, context } = await open('#w=5,2&practice=codes');
  await waitQuestion(page, 0);
  await page.click('[data-practice-show]');
  await page.waitForSelector('html[data-practice-done]');
  await page.fill('[data-check-trace]', trace(['--encoding=utf-8', '--', '5', '2']));
  await page.click('#check-run');
  assert.equal(await page.getAttribute('[data-check-result]', 'data-check-status'), '0', 'the check runs after the practice');
  await context.close();
});

test('a new build while practice runs starts it again from its first question, and says so', { skip }, async () => {
  const { page, context, seen } = await open('#w=5,2,9,1,1,4&practice=merge');
  await page.selectOption('#speed', '150');
  const first = await waitQuestion(page, 0);
  await page.click('#forest-svg [data-node="3"] > text:first-of-type');
  await waitQuestion(page, first.number);
  await page.fill('#weights', '4 1 3 1');
  await page.press('#weights', 'Enter');
  await page.waitForFunction(() => document.documentElement.dataset.practiceAsked === '1');
  assert.equal(await page.getAttribute('html', 'data-practice-ask'), 'merge');
  assert.equal(await page.textContent('[data-practice-feedback]'), 'A new build: the practice starts again from its first question.');
  assert.equal((await practiceLog(page)).length, 0, 'a log of its own');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

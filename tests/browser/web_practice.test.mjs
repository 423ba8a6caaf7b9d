// The WebAssembly page's practice in chromium: exercises from a seed in the
// address (the same link, the same weights), practice of an addressed list
// answered right, and the check of a pasted trace against the native
// huffman-trace --check of the same trace.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { accessibilityProblems, json, launch, openWebPage, stepperPage, watchedPage, webPageSkip, traceBin, trace } from './support.mjs';
import {
  answerMerges, assertHeld, decodeBits, exercise, nextQuestion, practiceLog, recordCodes, rightAnswer, summaryRules, waitQuestion, walkBits,
} from './practice_support.mjs';

const skip = webPageSkip;

let browser;
before(async () => {
  if (!skip) browser = await launch();
});
after(async () => {
  await browser?.close();
});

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
    assert.deepEqual(await web.page.$$eval('[data-worksheet-weights] tr:last-child td', (cells) => cells.map((cell) => Number(cell.textContent))), weights);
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

/// The native huffman-trace --check of \p written for \p input's arguments.
function nativeCheck(written, input) {
  // A long trace goes through standard input (an argument holds 128 KiB at
  // most), which gives the same verdict on its lines.
  const run =
    written.length > 65536
      ? spawnSync(traceBin, ['--check', '-', ...input], { input: written, encoding: 'utf8' })
      : spawnSync(traceBin, ['--check-text', written, ...input], { encoding: 'utf8' });
  return { status: run.status, out: run.stdout.trim(), err: run.stderr.trim() };
}

/// Pastes \p written into the check and runs it: what the page shows.
async function check(page, written) {
  await page.fill('[data-check-trace]', written);
  await page.click('#check-run');
  return page.evaluate(() => {
    const box = document.querySelector('[data-check-result]');
    const items = [...box.querySelectorAll('li')];
    return {
      status: Number(box.dataset.checkStatus),
      said: box.querySelector('p').textContent,
      lines: items.map((item) => item.textContent),
      wrong: items.findIndex((item) => item.dataset.checkWrong !== undefined && item.querySelector('mark')),
      invalid: document.querySelector('[data-check-trace]').getAttribute('aria-invalid'),
    };
  });
}

test('a pasted trace is checked by the module: right, a wrong line marked with the reason, a missing line, bad input', { skip }, async () => {
  const inputs = [
    { hash: '#w=3,1,4,1,5', args: ['--', '3', '1', '4', '1', '5'] },
    { hash: '#t=abracadabra', args: ['--text=abracadabra'] },
  ];
  for (const { hash, args } of inputs) {
    const { page, context, seen } = await open(hash);
    const right = trace(['--encoding=utf-8', ...args]);
    const lines = right.trimEnd().split('\n');
    const numbers = (line) => line.replace(/^[^:：]*[:：]/, '').trim().split(/\s+/);
    const swapped = numbers(lines[1]).reverse().join(' ');
    const faults = [
      { name: 'the right trace', written: right },
      { name: 'two weights swapped in line 2', written: [lines[0], swapped, ...lines.slice(2)].join('\n') + '\n' },
      { name: 'a trace stopping early', written: lines.slice(0, 3).join('\n') },
      { name: 'a word that is no weight', written: 'x y\n' },
    ];
    for (const { name, written } of faults) {
      const native = nativeCheck(written, args);
      const now = await check(page, written);
      assert.equal(now.status, native.status, `${hash}: ${name}`);
      if (native.status === 0) {
        assert.equal(now.said, `All right: ${native.out}`);
        assert.equal(now.invalid, null);
        continue;
      }
      assert.equal(now.invalid, 'true', `${name}: the field is marked`);
      if (native.status === 2) {
        assert.equal(now.said, native.err.replace(/^huffman-trace: /, ''));
        assert.deepEqual(now.lines, []);
        continue;
      }
      const [, n, reason] = /^line (\d+): (.*)$/.exec(native.out);
      assert.equal(now.said, `Line ${n} is wrong: ${reason}`, name);
      assert.equal(now.wrong, Number(n) - 1, `${name}: line ${n} is marked`);
      // The pasted lines from the first to ten past the marked one.
      const shownLines = written.replace(/\n$/, '').split('\n').slice(0, Number(n) + 10);
      assert.deepEqual(now.lines.slice(0, shownLines.length), shownLines, `${name}: the pasted lines`);
      if (Number(n) > shownLines.length) assert.equal(now.lines[Number(n) - 1], '(missing)');
      assert.equal(now.lines.length, Math.max(shownLines.length, Number(n)));
      await page.click('#lang');
      assert.ok((await page.textContent('[data-check-result] p')).startsWith(`第 ${n} 行有误：`));
      await page.click('#lang');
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
    assert.equal(native.status, 4, `${name}: ${native.out} ${native.err}`);
    const marked = Number(/^line (\d+): /.exec(native.out)[1]);
    const all = written.replace(/\n$/, '').split('\n');
    await page.evaluate((text) => {
      document.querySelector('[data-check-trace]').value = text;
    }, written);
    await page.click('#check-run');
    await page.waitForFunction(() => document.querySelector('[data-check-result]').dataset.checkStatus !== undefined);
    const now = await shownLines(page);
    const total = Math.max(all.length, marked);
    const expected = [];
    const [first, last] = [Math.max(1, marked - 10), Math.min(total, marked + 10)];
    for (let n = first; n <= last; n++) expected.push([n <= all.length ? all[n - 1] : '(missing)', n === marked]);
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

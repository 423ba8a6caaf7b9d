// Practice of the Huffman half on the page of huffman-trace --html in
// chromium: which roots each merge joins, the codes of the finished tree,
// decoding a text's bits; the kind chosen in the panel; and worksheets. The
// right answers are worked out here from the weights and the JSON record
// (huffman-trace --json), never read from the page's state.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { accessibilityProblems, json, launchForTests, openAtTopSpeed, stepperPage, textPage, trace } from './support.mjs';
import {
  answerMerges, assertHeld, decodeBits, exercise, nodeShape, practiceLog, recordCodes, ROOT_WORDS, summaryRules, waitQuestion, walkBits, wrongRoots,
} from './practice_support.mjs';

launchForTests();

const textRecord = (text) => JSON.parse(trace(['--json', `--text=${text}`]));

test('merges: a wrong root for each rule is counted and explained in both languages, the right ones join the tree', async () => {
  const met = new Set();
  for (const weights of [[5, 2, 9, 1, 1, 4], [3, 3, 3, 3, 3], [4, 1, 3, 1]]) {
    const record = json(weights);
    const { page, context, seen } = await openAtTopSpeed(`${stepperPage(weights)}#practice=merge`);
    // A question answered wrong is one mistake, however many wrong roots it takes.
    let mistakes = 0;
    let tries = 0;
    const rules = {};
    const revisit = new Set();
    let first = true;
    const asked = await answerMerges(page, record, {
      before: async (k) => {
        if (first) {
          first = false;
          await assertHeld(page);
          assert.deepEqual(await accessibilityProblems(page), [], 'axe-core while a merge question waits');
        }
        for (const [given, rule] of wrongRoots(record, k)) {
          if (met.has(`${weights}/${rule}`)) continue;
          met.add(`${weights}/${rule}`);
          await page.click(nodeShape(given));
          if (!revisit.has(k)) mistakes++;
          tries++;
          rules[rule] = (rules[rule] || 0) + 1;
          revisit.add(k);
          assert.equal(await page.getAttribute('html', 'data-mistakes'), String(mistakes));
          assert.equal(Number(await page.getAttribute('html', 'data-step')), k - 1, 'a wrong root plays nothing');
          const said = await page.textContent('[data-practice-feedback]');
          assert.ok(said.startsWith('Not that. ') && said.includes(ROOT_WORDS[rule].en), `${rule}: ${said}`);
          await page.click('#lang');
          const zh = await page.textContent('[data-practice-feedback]');
          assert.ok(zh.includes(ROOT_WORDS[rule].zh), `${rule} in Chinese: ${zh}`);
          await page.click('#lang');
        }
      },
    });
    assert.equal(asked, 2 * (weights.length - 1), 'two roots a merge');
    assert.equal(await page.getAttribute('html', 'data-practice-done'), '');
    assert.equal(Number(await page.getAttribute('html', 'data-step')), record.steps.length - 1);
    assert.equal(await page.getAttribute('html', 'data-mistakes'), String(mistakes));
    assert.deepEqual(await summaryRules(page), rules);
    const summary = await page.textContent('[data-practice-summary]');
    assert.ok(summary.startsWith(`Done: ${asked} questions, ${mistakes} mistake${mistakes === 1 ? '' : 's'} (removals ${mistakes}).`), summary);
    const links = await page.$$eval('[data-practice-summary] a', (as) => as.map((a) => a.getAttribute('href')));
    assert.deepEqual(links, [...revisit].sort((a, b) => a - b).map((k) => `#step=${k}`), 'each step to revisit once');
    const log = await practiceLog(page);
    assert.equal(log.length, asked + tries);
    assert.deepEqual(log.filter((entry) => entry.result === 'wrong').length, tries);
    // Each entry carries the root given and the right one, by node id.
    assert.ok(log.every((entry) => /^#\d+$/.test(entry.answered) && /^#\d+$/.test(entry.right)), JSON.stringify(log[0]));
    assert.deepEqual(await accessibilityProblems(page), [], 'axe-core on the summary');
    // The log and the summary follow the language.
    await page.click('#lang');
    const zh = await practiceLog(page);
    assert.ok(zh.every((entry) => /^第 \d+ 步，取出的第[一二]个根：回答 .+。(正确|不对)。/.test(entry.said)), JSON.stringify(zh.slice(0, 2)));
    assert.match(await page.textContent('[data-practice-summary]'), new RegExp(`^完成：${asked} 道题`));
    await page.click('#lang');
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
  // Every rule was met by some list: ties (3 3 3 3 3), heavier roots, a held one.
  assert.deepEqual([...new Set([...met].map((key) => key.split('/')[1]))].sort(), ['heapTie', 'lightest', 'taken']);
});

test('merges from the keyboard alone: the focus waits on a root, the arrows go round them, Enter or Space', async () => {
  const weights = [3, 3, 3, 3, 3];
  const { page, context, seen } = await openAtTopSpeed(`${stepperPage(weights)}#practice=merge`);
  const asked = await answerMerges(page, json(weights), { keys: true });
  assert.equal(asked, 8);
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
  assert.match(await page.textContent('[data-practice-summary]'), /^Done: 8 questions, every one right at the first try\./);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('codes: each wrong field is marked and counted with its reason, the right ones pass, the code table waits', async () => {
  const weights = [5, 2, 9, 1, 1, 4];
  const record = json(weights);
  const codes = recordCodes(record);
  const { page, context, seen } = await openAtTopSpeed(`${stepperPage(weights)}#practice=codes`);
  const question = await waitQuestion(page, 0);
  assert.equal(question.ask, 'codes');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.codeFor), '0', 'the first field has the focus');
  await assertHeld(page);
  assert.equal(await page.isVisible('#codes'), false, 'the code table is not shown while asked');
  const labels = await page.$$eval('#forest-svg [data-node]', (groups) => groups.map((group) => group.getAttribute('aria-label')).join(' | '));
  assert.ok(!/code/i.test(labels), `the leaves do not say their codes: ${labels}`);
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core while the codes are asked');
  // Wrong: another leaf's code, a joined node's, past a leaf, not bits.
  const other = codes[(codes.indexOf('11000') + 1) % codes.length];
  const wrong = { 3: other, 1: codes[1].slice(0, -1), 2: `${codes[2]}1`, 0: '1x' };
  for (let position = 0; position < weights.length; position++) await page.fill(`[data-code-for="${position}"]`, wrong[position] ?? codes[position]);
  await page.click('[data-practice-submit]');
  const invalid = await page.$$eval('[data-code-for][aria-invalid="true"]', (fields) => fields.map((field) => Number(field.dataset.codeFor)));
  assert.deepEqual(invalid, [0, 1, 2, 3]);
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '4');
  const reasons = await page.$$eval('[data-code-for][aria-invalid="true"]', (fields) => fields.map((field) => document.getElementById(field.getAttribute('aria-describedby')).textContent));
  assert.match(reasons[0], /^A code is written in 0s and 1s only\.$/);
  assert.match(reasons[1], /^These bits end at a joined node, 4 \(#3 #4 #1\),/);
  assert.equal(reasons[2], '0 is 9 (#2)’s code: one bit too many.', 'past its own leaf, said of that leaf');
  assert.match(reasons[3], /lead to the leaf 1 \(#4\), not to this one/);
  await page.click('#lang');
  assert.match(await page.textContent('[data-practice-feedback]'), /编码只能由 0 和 1 组成/);
  await page.click('#lang');
  assert.equal(await page.getAttribute('html', 'data-practice-ask'), 'codes', 'still asked');
  for (const position of [0, 1, 2, 3]) await page.fill(`[data-code-for="${position}"]`, codes[position]);
  await page.click('[data-practice-submit]');
  await waitQuestion(page, question.number);
  assert.equal(await page.getAttribute('html', 'data-practice-done'), '');
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '4');
  assert.deepEqual(await summaryRules(page), { edges: 4 });
  assert.match(await page.textContent('[data-practice-summary]'), /Done: 6 questions, 4 mistakes\./);
  const log = await practiceLog(page);
  assert.deepEqual(log.map((entry) => entry.result).sort(), ['right', 'right', 'right', 'right', 'right', 'right', 'wrong', 'wrong', 'wrong', 'wrong']);
  assert.equal(await page.isVisible('#codes'), true, 'the code table is back');
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core on the summary');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('codes chosen in the panel: each field is named by its leaf and says why beside it, in the language shown', async () => {
  const { page, context, seen } = await openAtTopSpeed(stepperPage([5, 2, 9, 1, 1, 4]));
  await page.click('[data-practice-toggle]');
  await waitQuestion(page, 0);
  await page.selectOption('[data-practice-kind]', 'codes');
  assert.equal((await waitQuestion(page, 0)).ask, 'codes');
  const named = () => page.$$eval('[data-code-label]', (labels) => labels.map((label) => label.textContent));
  const beside = () => page.textContent('#code-why-0');
  assert.deepEqual(await named(), ['Code of 5 (#0)', 'Code of 2 (#1)', 'Code of 9 (#2)', 'Code of 1 (#3)', 'Code of 1 (#4)', 'Code of 4 (#5)']);
  await page.fill('[data-code-for="0"]', '2');
  await page.click('[data-practice-submit]');
  assert.equal(await beside(), 'A code is written in 0s and 1s only.');
  await page.click('#lang');
  assert.deepEqual(await named(), ['5 (#0) 的编码', '2 (#1) 的编码', '9 (#2) 的编码', '1 (#3) 的编码', '1 (#4) 的编码', '4 (#5) 的编码']);
  assert.equal(await beside(), '编码只能由 0 和 1 组成。');
  await page.click('#lang');
  assert.equal(await beside(), 'A code is written in 0s and 1s only.');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test("decoding: the text's first symbols walked bit by bit, a wrong child counted, a leaf writes its symbol", async () => {
  const text = 'abracadabra';
  const record = textRecord(text);
  const { page, context, seen } = await openAtTopSpeed(`${textPage(text)}#practice=decode`);
  const { word, bits } = decodeBits(record);
  assert.equal(await page.textContent('[data-practice-bits]'), bits);
  await waitQuestion(page, 0);
  await assertHeld(page);
  assert.equal(await page.isVisible('#text-view'), false, "the text's own decoding waits");
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core while a bit is asked');
  const decoded = await walkBits(page, record, bits, new Set([0, bits.length - 1]));
  assert.deepEqual(decoded, word.map((position) => record.symbols[position]));
  assert.equal(await page.textContent('[data-practice-decoded]'), decoded.join(''));
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '2');
  assert.deepEqual(await summaryRules(page), { bitSide: 2 });
  assert.ok((await page.textContent('[data-practice-summary]')).includes(`Done: ${bits.length} questions, 2 mistakes.`));
  assert.equal((await practiceLog(page)).length, bits.length + 2);
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core on the summary');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('decoding a seeded word of the symbols; decoding without a text says it needs one', async () => {
  const text = 'mississippi river';
  const record = textRecord(text);
  const { page, context } = await openAtTopSpeed(`${textPage(text)}#practice=decode&seed=42`);
  const { word, bits } = decodeBits(record, 42);
  assert.notDeepEqual(word, record.text.head.slice(0, 5));
  assert.equal(await page.textContent('[data-practice-bits]'), bits);
  assert.deepEqual(await walkBits(page, record, bits), word.map((position) => record.symbols[position]));
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
  await context.close();
  const weights = await openAtTopSpeed(`${stepperPage([1, 2, 3])}#practice=decode`);
  assert.match(await weights.page.textContent('[data-practice-feedback]'), /Decoding is practised on the page of a text/);
  assert.equal(await weights.page.getAttribute('html', 'data-practice-ask'), null);
  assert.equal(await weights.page.isDisabled('#next'), false, 'the page steps as usual');
  await weights.context.close();
});

test('"Hint" and "Show me" in each kind: the hint says the rule, Show me gives the answer and counts a miss', async () => {
  const weights = [5, 2, 9, 1, 1, 4];
  const record = json(weights);
  const merge = await openAtTopSpeed(`${stepperPage(weights)}#practice=merge`);
  let question = await waitQuestion(merge.page, 0);
  await merge.page.click('[data-practice-hint]');
  assert.equal(
    await merge.page.textContent('[data-practice-feedback]'),
    'The heap takes out its lightest node (the dashed roots are out already); of equal weights, the one its sifts left at its root.'
  );
  await merge.page.click('[data-practice-show]');
  question = await waitQuestion(merge.page, question.number);
  assert.equal(question.step, 1, 'the removal was played');
  assert.equal(await merge.page.getAttribute('html', 'data-mistakes'), '1');
  assert.deepEqual((await practiceLog(merge.page)).map((entry) => entry.result), ['shown']);
  await merge.context.close();

  const codes = recordCodes(record);
  const quiz = await openAtTopSpeed(`${stepperPage(weights)}#practice=codes`);
  await waitQuestion(quiz.page, 0);
  await quiz.page.click('[data-practice-hint]');
  assert.match(await quiz.page.textContent('[data-practice-feedback]'), /write 0 for every left edge and 1 for every right one/);
  await quiz.page.fill('[data-code-for="2"]', codes[2]);
  await quiz.page.click('[data-practice-show]');
  await waitQuestion(quiz.page, 1);
  for (let position = 0; position < weights.length; position++) {
    assert.equal(await quiz.page.inputValue(`[data-code-for="${position}"]`), codes[position]);
  }
  assert.equal(await quiz.page.getAttribute('html', 'data-mistakes'), String(weights.length - 1), 'every code not written is a miss');
  assert.deepEqual(await summaryRules(quiz.page), { shown: weights.length - 1 });
  await quiz.context.close();

  const text = 'abracadabra';
  const textual = textRecord(text);
  const { bits } = decodeBits(textual);
  const walk = await openAtTopSpeed(`${textPage(text)}#practice=decode`);
  question = await waitQuestion(walk.page, 0);
  await walk.page.click('[data-practice-hint]');
  assert.equal(await walk.page.textContent('[data-practice-feedback]'), bits[0] === '0' ? 'A 0 goes to the left child.' : 'A 1 goes to the right child.');
  await walk.page.click('[data-practice-show]');
  question = await waitQuestion(walk.page, question.number);
  assert.equal(await walk.page.getAttribute('html', 'data-mistakes'), '1');
  assert.match(await walk.page.textContent('[data-practice-question]'), new RegExp(`^Bit 2 of ${bits.length} is ${bits[1]}`));
  await walk.context.close();
});

test('the kind is chosen in the panel, and the address follows it', async () => {
  const { page, context } = await openAtTopSpeed(stepperPage([5, 2, 9, 1, 1, 4]));
  await page.click('[data-practice-toggle]');
  assert.equal((await waitQuestion(page, 0)).ask, 'down');
  for (const [kind, ask] of [['merge', 'merge'], ['codes', 'codes'], ['sift', 'down']]) {
    await page.selectOption('[data-practice-kind]', kind);
    assert.equal((await waitQuestion(page, 0)).ask, ask, kind);
    assert.match(page.url(), kind === 'sift' ? /#practice(&|$)/ : new RegExp(`#practice=${kind}`));
    assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
  }
  await page.click('[data-practice-toggle]');
  assert.equal(await page.getAttribute('html', 'data-practice-ask'), null, 'leaving practice');
  assert.doesNotMatch(page.url(), /practice/);
  await context.close();
});

/// What a worksheet shows: its weights, the label and the boxes of each
/// heap line (the load's first) with the slot each box is marked with and
/// the number it shows, the code fields, the name line and WPL box, the
/// gloss of the labels, and its key's load, lines, listing, codes and WPL
/// (if any).
async function sheetShown(page) {
  return page.evaluate(() => {
    const sheet = document.querySelector('[data-worksheet]');
    if (!sheet || sheet.hidden) return null;
    const key = sheet.querySelector('[data-worksheet-key]');
    const lines = [...sheet.querySelectorAll('[data-worksheet-line]')];
    return {
      weights: [...sheet.querySelectorAll('[data-worksheet-weights] tr.weights td')].map((cell) => Number(cell.textContent)),
      lines: lines.map((line) => line.dataset.worksheetLine),
      labels: lines.map((line) => line.querySelector('.label').textContent),
      boxes: lines.map((line) => line.querySelectorAll('.box').length),
      numbered: lines.every((line) =>
        [...line.querySelectorAll('.box')].every((box, i) => box.dataset.slot === String(i) && box.textContent === String(i))
      ),
      codeFields: sheet.querySelectorAll('[data-worksheet-code-for]').length,
      filled: [...sheet.querySelectorAll('[data-worksheet-code-for], [data-worksheet-wpl]')].some((cell) => cell.textContent !== ''),
      name: sheet.querySelector('[data-worksheet-name]')?.textContent ?? null,
      wpl: sheet.querySelectorAll('[data-worksheet-wpl]').length,
      gloss: [...sheet.querySelectorAll('[data-worksheet-gloss] dt')].map((term) => term.textContent),
      key: key && {
        load: key.querySelector('[data-key-load]').textContent,
        lines: [...key.querySelectorAll('[data-key-line]')].map((line) => line.textContent),
        listing: key.querySelector('[data-key-listing]').textContent,
        codes: [...key.querySelectorAll('[data-key-code-for]')].map((code) => [Number(code.dataset.keyCodeFor), code.textContent]),
        wpl: key.querySelector('[data-key-wpl]').textContent,
      },
    };
  });
}

/// The worksheet a seed's weights should give: a line for the heap after
/// the load, then the trace's lines (label, then the heap's weights), the
/// listing, the codes and the WPL, from huffman-trace.
export function expectedSheet(weights) {
  const lines = trace(['--encoding=utf-8', '--codes', '--', ...weights.map(String)]).trimEnd().split('\n');
  const heapLines = lines.slice(0, 3 * (weights.length - 1)).map((line) => line.trimEnd());
  const record = json(weights);
  return {
    weights,
    lines: ['load', ...heapLines.map((_, i) => String(i + 1))],
    labels: ['After the load', ...heapLines.map((line) => line.replace(/[-\d ]+$/, ''))],
    boxes: record.steps.map((step) => step.heap.length),
    key: {
      load: record.steps[0].heap.join(' '),
      lines: heapLines,
      listing: lines[3 * (weights.length - 1)].trimEnd(),
      codes: recordCodes(record).map((code, position) => [position, code]),
      wpl: /^WPL (\d+)$/.exec(lines[lines.length - 1])[1],
    },
  };
}

test('a worksheet of a seed: its weights, a box for every slot of every heap line, and with &key the answer key', async () => {
  for (const [seed, n] of [[12345, 9], [7, 5]]) {
    const weights = exercise(seed, n);
    const expected = expectedSheet(weights);
    const { page, context, seen } = await openAtTopSpeed(`${stepperPage([0, 1, 2, 3, 4, 5, 6])}#worksheet&seed=${seed}&n=${n}`);
    const sheet = await sheetShown(page);
    assert.deepEqual(sheet.weights, weights);
    assert.deepEqual(sheet.lines, expected.lines);
    assert.deepEqual(sheet.labels, expected.labels);
    assert.deepEqual(sheet.boxes, expected.boxes);
    assert.equal(sheet.numbered, true, 'each box marked and numbered with its slot');
    assert.equal(sheet.codeFields, n);
    assert.equal(sheet.filled, false);
    assert.match(sheet.name, /Name:.*Date:/);
    assert.equal(sheet.wpl, 1);
    assert.deepEqual(sheet.gloss, ['GetMinNode()后得到的堆：', '插入父节点之后的堆：'], 'the English sheet glosses both labels');
    assert.equal(sheet.key, null, 'no key without &key');
    assert.deepEqual(await accessibilityProblems(page), [], 'axe-core on the sheet');
    await page.click('[data-worksheet-action="key"]');
    assert.match(page.url(), /&key/);
    assert.deepEqual((await sheetShown(page)).key, expected.key);
    await page.goto(`${page.url().split('#')[0]}#worksheet&seed=${seed}&n=${n}&key`);
    await page.reload();
    assert.deepEqual((await sheetShown(page)).key, expected.key, 'the key from the address');
    // On paper the sheet alone.
    await page.emulateMedia({ media: 'print' });
    assert.equal(await page.isVisible('[data-worksheet]'), true);
    assert.equal(await page.isVisible('#stepper'), false);
    assert.equal(await page.isVisible('[data-worksheet-action="print"]'), false);
    await page.emulateMedia({ media: 'screen' });
    // The Chinese sheet: its own words, no gloss of its own labels.
    await page.click('#lang');
    const chinese = await sheetShown(page);
    assert.match(chinese.name, /姓名：.*日期：/);
    assert.equal(chinese.labels[0], '建堆之后');
    assert.deepEqual(chinese.gloss, []);
    assert.deepEqual(chinese.key, expected.key);
    await page.click('#lang');
    await page.click('[data-worksheet-action="close"]');
    assert.equal(await sheetShown(page), null);
    assert.doesNotMatch(page.url(), /worksheet/);
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
});

test('the Worksheet button picks a seed and shows its sheet', async () => {
  const { page, context } = await openAtTopSpeed(stepperPage([1, 2, 3]));
  await page.click('[data-worksheet-new]');
  await page.waitForFunction(() => /#worksheet&seed=\d+&n=7/.test(location.hash) && document.querySelector('[data-worksheet]'));
  const [, seed] = /seed=(\d+)/.exec(page.url());
  assert.deepEqual((await sheetShown(page)).weights, exercise(Number(seed), 7));
  await context.close();
});

// A class's results on the page of huffman-trace --html in chromium: each
// kind of practice, finished with wrong tries and a "Show me", writes a
// result that huffman-trace --grade, working every answer out again, finds
// consistent and counts as the page did; results kept newest first after a
// reload, downloaded, copied and removed; and a browser whose storage the
// page may not use.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { accessibilityProblems, browser, json, launchForTests, pageFile, stepperPage, textPage, trace, watchedPage } from './support.mjs';
import { answerMerges, decodeBits, nextQuestion, nodeShape, recordCodes, rightAnswer, waitQuestion, walkBits, wrongAnswers, wrongRoots } from './practice_support.mjs';
import { downloadResult, grade, listedResults } from './results_support.mjs';

launchForTests();

const weights = [5, 2, 9, 1, 1, 4];

/// A new page at \p url at the top speed, the learner's name typed (when
/// \p name is given: the field is the practice panel's).
async function open(url, name, options = {}) {
  const watched = await watchedPage(browser, options);
  await watched.page.goto(url);
  await watched.page.selectOption('#speed', '150');
  if (name) await watched.page.fill('[data-result-name]', name);
  return watched;
}

/// Answers a sift practice: the first two questions wrong once, the third
/// shown, the rest right.
async function practiseSifts(page) {
  let asked = 0;
  for (let question = await nextQuestion(page, null); question; question = await nextQuestion(page, question)) {
    asked++;
    const slot = (answer) => (answer === 'stay' ? '[data-practice-stay]' : `#heap-array [data-slot="${answer}"]`);
    if (asked <= 2) await page.click(slot(wrongAnswers(question)[0][0]));
    if (asked === 3) await page.click('[data-practice-show]');
    else await page.click(slot(rightAnswer(question)));
  }
}

async function practiseMerges(page) {
  const record = json(weights);
  let wrong = 0;
  await answerMerges(page, record, {
    before: async (k) => {
      if (wrong++ < 2) await page.click(nodeShape(wrongRoots(record, k)[0][0]));
    },
  });
}

async function practiseCodes(page) {
  const codes = recordCodes(json(weights));
  await waitQuestion(page, 0);
  for (let position = 0; position < codes.length; position++) {
    await page.fill(`[data-code-for="${position}"]`, position < 2 ? `${codes[position]}1` : codes[position]);
  }
  await page.click('[data-practice-submit]');
  await page.fill('[data-code-for="0"]', codes[0]);
  await page.click('[data-practice-submit]');
  await page.click('[data-practice-show]');
}

async function practiseDecoding(page) {
  const record = JSON.parse(trace(['--json', '--text=abracadabra']));
  await walkBits(page, record, decodeBits(record).bits, new Set([1, 4]));
}

test('each kind of practice writes a result that --grade, working every answer out again, finds consistent and counts as the page did', async () => {
  const kinds = [
    ['sift', stepperPage(weights), practiseSifts],
    ['merge', stepperPage(weights), practiseMerges],
    ['codes', stepperPage(weights), practiseCodes],
    ['decode', textPage('abracadabra'), practiseDecoding],
  ];
  for (const [kind, url, practise] of kinds) {
    const { page, context, seen } = await open(`${url}#practice${kind === 'sift' ? '' : `=${kind}`}`, 'Wang Fang');
    await practise(page);
    await page.waitForFunction(() => document.documentElement.dataset.practiceDone !== undefined);
    const mistakes = await page.getAttribute('html', 'data-mistakes');
    assert.ok(Number(mistakes) >= 2, `${kind}: ${mistakes} mistakes made`);
    assert.equal((await listedResults(page)).length, 1, `${kind}: the result is listed`);
    const saved = await downloadResult(page);
    assert.equal(saved.name, `result-Wang_Fang-${kind}.json`);
    const result = JSON.parse(saved.text);
    assert.equal(result.format, 1);
    assert.equal(result.kind, kind);
    assert.equal(result.name, 'Wang Fang');
    assert.match(result.program, /^huffman-trace \d+\.\d+\.\d+$/);
    assert.equal(String(result.mistakes), mistakes);
    const graded = grade([saved.file]);
    assert.equal(graded.status, 0, graded.stderr);
    assert.equal(graded.rows.length, 1);
    const [row] = graded.rows;
    assert.equal(row.consistent, 'yes', `${kind}: ${JSON.stringify(JSON.parse(trace(['--grade', '--json', saved.file]))[0].differences)}`);
    assert.equal(row.mistakes, mistakes, `${kind}: mistakes counted as the page did`);
    assert.equal(row.questions, String(result.questions));
    assert.equal(row.name, 'Wang Fang');
    assert.equal(row.kind, kind);
    assert.deepEqual(seen.requests, [], `${kind}: nothing asked from anywhere`);
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
});

/// A quick merge practice of three weights, every root right.
async function quickMerges(page) {
  await answerMerges(page, json([1, 2, 3]));
  await page.waitForFunction(() => document.documentElement.dataset.practiceDone !== undefined);
}

test('results are listed newest first, after a reload too, and are downloaded, copied and removed; the name is kept', async () => {
  const url = stepperPage([1, 2, 3]);
  const { page, context, seen } = await open(`${url}#practice=merge`, 'Li Wei', { permissions: ['clipboard-read', 'clipboard-write'] });
  await quickMerges(page);
  const [first] = await listedResults(page);
  assert.match(first, /^Li Wei: merges, 3 weights, 4 questions, 0 mistakes/);
  const saved = await downloadResult(page);
  assert.equal(saved.name, 'result-Li_Wei-merge.json');
  await page.click('[data-results] li:first-child [data-result-copy]');
  await page.waitForFunction(() => document.querySelector('[data-results] li .result-status').textContent !== '');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), saved.text, 'the clipboard holds the file\'s JSON');
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core with a result listed');
  // After a reload, without practice: the result and the name are still there.
  await page.goto(url);
  await page.reload();
  assert.equal(await page.isVisible('[data-results]'), true);
  assert.deepEqual(await listedResults(page), [first]);
  await page.goto(`${url}#practice=codes`);
  await page.reload();
  assert.equal(await page.inputValue('[data-result-name]'), 'Li Wei', 'the name is kept');
  const codes = recordCodes(json([1, 2, 3]));
  await waitQuestion(page, 0);
  for (let position = 0; position < codes.length; position++) await page.fill(`[data-code-for="${position}"]`, codes[position]);
  await page.click('[data-practice-submit]');
  await page.waitForFunction(() => document.documentElement.dataset.practiceDone !== undefined);
  const listed = await listedResults(page);
  assert.equal(listed.length, 2);
  assert.match(listed[0], /^Li Wei: codes/, 'the newest first');
  assert.equal(listed[1], first);
  await page.click('#lang');
  assert.match((await listedResults(page))[0], /^Li Wei：编码/, 'in the language shown');
  await page.click('#lang');
  await page.click('[data-results] li:nth-child(2) [data-result-remove]');
  assert.equal((await listedResults(page)).length, 1);
  await page.reload();
  assert.match((await listedResults(page))[0], /^Li Wei: codes/, 'the removal is kept');
  assert.deepEqual(seen.requests, []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('where the page may not use the browser\'s storage, it says so and still lists, saves and copies the result', async () => {
  const watched = await watchedPage(browser);
  await watched.page.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      get() {
        throw new DOMException('The page may not use the storage', 'SecurityError');
      },
    });
  });
  const { page, context, seen } = watched;
  await page.goto(`${stepperPage([1, 2, 3])}#practice=merge`);
  await page.selectOption('#speed', '150');
  await page.fill('[data-result-name]', 'Zhang San');
  await quickMerges(page);
  assert.match(await page.textContent('#results .note'), /does not let the page keep its results/);
  assert.equal((await listedResults(page)).length, 1);
  const saved = await downloadResult(page);
  assert.equal(grade([saved.file]).rows[0].consistent, 'yes');
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core with the storage off');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a decoding practised on a page without steps, of more leaves than a page draws, gives a result --grade finds consistent', async () => {
  const source = [`--text=${Array.from({ length: 150 }, (_, i) => String.fromCodePoint(0x4e00 + i)).join('')}天地`];
  const record = JSON.parse(trace(['--json', ...source]));
  const { page, context } = await watchedPage(browser);
  await page.goto(pageFile(trace(['--html', ...source])));
  await page.click('[data-practice-decode-start]');
  await page.fill('[data-result-name]', 'Wang Fang');
  const nodes = record.tree.nodes;
  const { bits } = decodeBits(record);
  let at = record.tree.root;
  for (let i = 0, question = await waitQuestion(page, 0); i < bits.length; i++, question = await waitQuestion(page, question.number)) {
    const child = bits[i] === '0' ? nodes[at].left : nodes[at].right;
    if (i === 2) await page.click(`#practice-children [data-node="${bits[i] === '0' ? nodes[at].right : nodes[at].left}"]`);
    await page.click(`#practice-children [data-node="${child}"]`);
    at = nodes[child].position === undefined ? child : record.tree.root;
  }
  await page.waitForFunction(() => document.documentElement.dataset.practiceDone !== undefined);
  const saved = await downloadResult(page);
  assert.equal(JSON.parse(saved.text).weights.length, 152);
  const [row] = grade([saved.file]).rows;
  assert.deepEqual([row.kind, row.mistakes, row.consistent], ['decode', '1', 'yes']);
  await context.close();
});

// A class's round on the WebAssembly page in chromium, offline: a learner
// finishes practice on a seeded link and downloads the result, and
// huffman-trace --grade turns it into a gradebook row; an edited copy of it
// is marked and recounted. The page's projector view leaves its forms out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { accessibilityProblems, browser, json, launchForTests, openWebPage, webPageSkip as skip } from './support.mjs';
import { answerMerges, exercise, nodeShape, wrongRoots } from './practice_support.mjs';
import { downloadResult, grade, listedResults, resultFile } from './results_support.mjs';

launchForTests(skip);

test('a seeded link practised to the end gives a result that --grade makes a row of; an edited copy is marked and recounted', { skip }, async () => {
  const [seed, n] = [2024, 7];
  const weights = exercise(seed, n);
  const record = json(weights);
  const { page, context, seen } = await openWebPage(browser, `#practice=merge&seed=${seed}&n=${n}`);
  await page.selectOption('#speed', '150');
  await page.fill('[data-result-name]', '王芳');
  let asked = 0;
  await answerMerges(page, record, {
    before: async (k) => {
      asked++;
      if (asked === 1) await page.click(nodeShape(wrongRoots(record, k)[0][0]));
    },
  });
  await page.waitForFunction(() => document.documentElement.dataset.practiceDone !== undefined);
  const mistakes = await page.getAttribute('html', 'data-mistakes');
  assert.equal(mistakes, '1');
  assert.equal((await listedResults(page)).length, 1);
  const saved = await downloadResult(page);
  assert.equal(saved.name, `result-王芳-merge-${seed}.json`);
  const result = JSON.parse(saved.text);
  assert.deepEqual([result.seed, result.n, result.weights], [seed, n, weights], 'the seed and its weights');
  // The learner edits a copy: no mistake, the wrong try called right.
  const edited = JSON.parse(saved.text);
  const wrong = edited.answers.findIndex((answer) => answer.verdict === 'wrong');
  Object.assign(edited.answers[wrong], { verdict: 'right', rule: null });
  Object.assign(edited, { mistakes: 0, rules: {} });
  const copy = resultFile(`result-王芳-merge-${seed}-edited.json`, JSON.stringify(edited));
  const graded = grade([saved.file, copy]);
  assert.equal(graded.status, 0, graded.stderr);
  assert.deepEqual(
    graded.rows.map((row) => [row.name, row.kind, row['weights or seed'], row.questions, row.mistakes, row.consistent]),
    [
      ['王芳', 'merge', `seed=${seed}&n=${n}`, String(2 * (n - 1)), '1', 'yes'],
      ['王芳', 'merge', `seed=${seed}&n=${n}`, String(2 * (n - 1)), '1', 'no'],
    ]
  );
  const chinese = grade([saved.file], ['--language', 'zh']);
  assert.deepEqual(chinese.header.slice(0, 4), ['姓名', '练习', '权值或种子', '题数']);
  // The projector's view of the same page: the forms left out.
  await page.click('[data-present-toggle]');
  assert.equal(await page.isVisible('#input-slot'), false);
  assert.equal(await page.isVisible('[data-results]'), false);
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core in the projector view of the WebAssembly page');
  assert.deepEqual(seen.requests, [], 'nothing asked from anywhere');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

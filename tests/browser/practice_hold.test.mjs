// Practice on the page of huffman-trace --html gives nothing away: at each
// kind of question every channel that could answer or strand it is tried,
// in both languages, and the question still waits; the answers are read as
// the learner meant them; and the question stands beside what it asks
// about, measured on the screen at 1280×900 and 390×844.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { accessibilityProblems, forestNodes, json, launchForTests, openAtTopSpeed, stepperPage, textPage, watchedPage, browser } from './support.mjs';
import { assertChannelsShut, nextQuestion, nodeShape, practiceLog, rightAnswer, waitQuestion, waitingState } from './practice_support.mjs';

launchForTests();

/// Answers the sift questions of \p page right until one asks \p direction.
async function siftUntil(page, direction) {
  for (let question = await nextQuestion(page, null); question; question = await nextQuestion(page, question)) {
    if (question.direction === direction) return question;
    const right = rightAnswer(question);
    await page.click(right === 'stay' ? '[data-practice-stay]' : `#heap-array [data-slot="${right}"]`);
  }
  assert.fail(`no question asks ${direction}`);
}

/// Tries every channel in English, then in Chinese, and back.
async function shutInBothLanguages(page) {
  await assertChannelsShut(page, 'en');
  await page.click('#lang');
  await assertChannelsShut(page, 'zh');
  await page.click('#lang');
}

test('every channel stays shut while a sift question waits, going down and going up', async () => {
  const { page, context, seen } = await openAtTopSpeed(`${stepperPage([0, 1, 2, 3, 4, 5, 6])}#practice`);
  await siftUntil(page, 'down');
  await shutInBothLanguages(page);
  await siftUntil(page, 'up');
  await shutInBothLanguages(page);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('every channel stays shut while a merge question waits, first and second root', async () => {
  const weights = [5, 2, 9, 1, 1, 4];
  const record = json(weights);
  const { page, context, seen } = await openAtTopSpeed(`${stepperPage(weights)}#practice=merge`);
  const first = await waitQuestion(page, 0);
  await shutInBothLanguages(page);
  await page.click(nodeShape(record.steps[first.step + 1].node));
  await waitQuestion(page, first.number);
  await shutInBothLanguages(page);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('every channel stays shut while the codes and a decoding are asked, on the page of a text', async () => {
  for (const kind of ['codes', 'decode']) {
    const { page, context, seen } = await openAtTopSpeed(`${textPage('abracadabra')}#practice=${kind}`);
    await waitQuestion(page, 0);
    // The text's own decoding had walked bits before: none stays lit.
    await shutInBothLanguages(page);
    assert.equal(await page.$$eval('#forest-svg .decode-path, #forest-svg .decode-leaf', (groups) => groups.length), 0, 'no path lit');
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
});

test('between merge questions too the forest keeps its roots in input order', async () => {
  const weights = [5, 2, 9, 1, 1, 4];
  const record = json(weights);
  const { page, context } = await openAtTopSpeed(`${stepperPage(weights)}#practice=merge`);
  await page.selectOption('#speed', '1600');  // a slow play between the questions, to look at it
  const question = await waitQuestion(page, 0);
  await page.click(nodeShape(record.steps[question.step + 1].node));
  assert.equal((await waitingState(page)).ask, null, 'between two questions');
  const roots = (await forestNodes(page)).filter((node) => record.steps[1].nodes.includes(node.id)).sort((a, b) => a.x - b.x);
  assert.deepEqual(roots.map((node) => node.id), [...record.steps[1].nodes].sort((a, b) => a - b), 'the heap\'s roots by input order');
  await context.close();
});

test("a sifted node's own slot means it stays: right where it stays, a mistake of staying where it moves", async () => {
  const { page, context } = await openAtTopSpeed(`${stepperPage([3, 1, 4, 1, 5, 9, 2, 6])}#practice`);
  let seenStay = false;
  let seenMove = false;
  for (let question = await nextQuestion(page, null); question && !(seenStay && seenMove); question = await nextQuestion(page, question)) {
    const right = rightAnswer(question);
    if (right === 'stay' && !seenStay) {
      seenStay = true;
      await page.click(`#heap-array [data-slot="${question.hole}"]`);
      assert.equal(await page.getAttribute('html', 'data-mistakes'), '0', 'its own slot is "it stays"');
      assert.deepEqual((await practiceLog(page)).at(-1).answered, 'stays');
      continue;
    }
    if (right !== 'stay' && !seenMove) {
      seenMove = true;
      const mistakes = Number(await page.getAttribute('html', 'data-mistakes'));
      await page.click(`#heap-svg g[data-node][data-at^="${question.hole}/"]`);
      assert.equal(await page.getAttribute('html', 'data-mistakes'), String(mistakes + 1));
      assert.match(await page.textContent('[data-practice-feedback]'), /so it rises and|so it comes down|passed on the way up|a heavier parent moves down/);
      assert.deepEqual((await practiceLog(page)).at(-1).answered, 'stays');
      // The same answer again is not another mistake.
      await page.click(`#heap-array [data-slot="${question.hole}"]`);
      await page.click('[data-practice-stay]');
      assert.equal(await page.getAttribute('html', 'data-mistakes'), String(mistakes + 1), 'given again, counted once');
      assert.equal((await practiceLog(page)).filter((entry) => entry.result === 'wrong').length, 1);
    }
    await page.click(right === 'stay' ? '[data-practice-stay]' : `#heap-array [data-slot="${right}"]`);
  }
  assert.ok(seenStay && seenMove);
  await context.close();
});

test('codes: an empty field is asked for and counts nothing; a wrong try checked again, then shown, is one mistake', async () => {
  const weights = [5, 2, 9, 1, 1, 4];
  const codes = json(weights).codes.reduce((all, leaf) => Object.assign(all, { [leaf.position]: leaf.code }), []);
  const { page, context, seen } = await openAtTopSpeed(`${stepperPage(weights)}#practice=codes`);
  await waitQuestion(page, 0);
  assert.equal(await page.getAttribute('html', 'data-practice-asked'), String(weights.length), 'a question a leaf');
  await page.fill('[data-code-for="0"]', codes[0]);
  await page.click('[data-practice-submit]');
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '0', 'empty fields are no mistake');
  assert.equal(await page.$$eval('[data-code-for][aria-invalid="true"]', (fields) => fields.length), 0);
  assert.match(await page.textContent('[data-practice-feedback]'), /^Write the codes of 2 \(#1\), 9 \(#2\), 1 \(#3\), 1 \(#4\), 4 \(#5\) too\.$/);
  assert.equal(await page.textContent('#code-why-1'), 'No code written yet.');
  assert.equal(await page.getAttribute('html', 'data-practice-ask'), 'codes', 'still asked');
  // A wrong code, checked twice as it is, then shown: one mistake for the leaf.
  await page.fill('[data-code-for="1"]', `${codes[1]}0`);
  await page.click('[data-practice-submit]');
  await page.click('[data-practice-submit]');
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '1');
  let log = await practiceLog(page);
  assert.deepEqual(log.map((entry) => [entry.result, entry.answered]), [['right', codes[0]], ['wrong', `${codes[1]}0`]]);
  assert.equal(log[1].right, null, 'no right code while the leaf is asked');
  assert.match(await page.textContent('#code-why-1'), /^1101 is 2 \(#1\)’s code: one bit too many\.$/);
  await page.click('[data-practice-show]');
  await waitQuestion(page, weights.length);
  assert.equal(await page.getAttribute('html', 'data-mistakes'), String(weights.length - 1), 'every leaf not written right, once each');
  log = await practiceLog(page);
  assert.equal(log[1].right, codes[1], 'once shown, the right code is logged');
  assert.match(await page.textContent('[data-practice-summary]'), new RegExp(`^Done: ${weights.length} questions, ${weights.length - 1} mistakes\\.`));
  assert.doesNotMatch(await page.textContent('[data-practice-summary]'), /step|revisit/i, 'no step to revisit of the finished tree');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// The box of \p selector on the screen.
const box = (page, selector) => page.$eval(selector, (element) => element.getBoundingClientRect().toJSON());

test('at 1280×900 the first code field and the finished tree, the bits to decode and the tree, stand on one screen', async () => {
  const cases = [
    { url: `${stepperPage([0, 1, 2, 3, 4, 5, 6])}#practice=codes`, question: '[data-code-for="0"]' },
    { url: `${stepperPage([5, 2, 9, 1, 1, 4])}#practice=codes`, question: '[data-code-for="0"]' },
    { url: `${textPage('abracadabra')}#practice=decode`, question: '[data-practice-bits]' },
  ];
  for (const { url, question } of cases) {
    const { page, context } = await watchedPage(browser, { viewport: { width: 1280, height: 900 } });
    await page.goto(url);
    await waitQuestion(page, 0);
    for (const selector of [question, '#forest-svg']) {
      const { top, bottom } = await box(page, selector);
      assert.ok(top >= 0 && bottom <= 900, `${url.split('#')[1]}: ${selector} stands at ${top}–${bottom}`);
    }
    await context.close();
  }
});

test('at 390×844 the question line stays in sight, above the answer focused', async () => {
  for (const [url, ask] of [[`${stepperPage([3, 1, 4, 1, 5, 9, 2, 6])}#practice`, 'down'], [`${textPage('abracadabra')}#practice=decode`, 'decode']]) {
    const { page, context } = await watchedPage(browser, { viewport: { width: 390, height: 844 } });
    await page.goto(url);
    assert.equal((await waitQuestion(page, 0)).ask, ask);
    await page.waitForFunction(() => document.activeElement.matches('[data-offered]'));
    const line = await box(page, '[data-practice-question]');
    const answer = await page.evaluate(() => document.activeElement.getBoundingClientRect().toJSON());
    const bar = await box(page, '[data-practice-bar]');
    assert.ok(line.top >= 0 && line.bottom <= 844, `the question at ${line.top}–${line.bottom}`);
    assert.ok(answer.top >= bar.bottom - 1 && answer.bottom <= 844, `the answer at ${answer.top}–${answer.bottom}, under the line ending at ${bar.bottom}`);
    // Scrolled on down the page, the line stays at the top.
    await page.mouse.wheel(0, 600);
    await page.waitForFunction(() => window.scrollY > 0);
    const stuck = await box(page, '[data-practice-question]');
    assert.ok(stuck.top >= 0 && stuck.top < 60, `the question stuck at ${stuck.top}`);
    assert.deepEqual(await accessibilityProblems(page), [], `axe-core at 390 px: ${ask}`);
    await context.close();
  }
});

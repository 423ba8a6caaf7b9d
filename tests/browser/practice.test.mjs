// Practice on the page of huffman-trace --html in chromium: a whole build
// answered right, a wrong answer for every rule of the heap (named in both
// languages), the hint and "show me", and practice from the keyboard alone.
// The right answer is worked out here from the weights drawn in the array,
// by the heap's rules, not read from the page's record.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchForTests, openAtTopSpeed, stepperPage, accessibilityProblems } from './support.mjs';
import {
  assertHeld, feedbackAfter, nextQuestion, practiceLog, practiceState, rightAnswer, RULE_WORDS, summaryRules, wrongAnswers,
} from './practice_support.mjs';

launchForTests();

const FIXED = [0, 1, 2, 3, 4, 5, 6];

async function openPractice(weights, how = 'fragment') {
  const watched = await openAtTopSpeed(stepperPage(weights) + (how === 'fragment' ? '#practice' : ''));
  if (how === 'button') await watched.page.click('[data-practice-toggle]');
  return watched;
}

test('a whole practice of the fixed weights, every answer right: no mistake, done, nothing to revisit', async () => {
  const { page, context, seen } = await openPractice(FIXED, 'button');
  assert.equal(await page.getAttribute('[data-practice-toggle]', 'aria-pressed'), 'true');
  assert.match(page.url(), /#practice/);
  let asked = 0;
  const kinds = new Set();
  for (let question = await nextQuestion(page, null); question; question = await nextQuestion(page, question)) {
    asked++;
    kinds.add(question.kind);
    if (asked === 1) await assertHeld(page);
    const right = rightAnswer(question);
    // The array's items and the tree's node drawings take turns.
    let target = `#heap-svg g[data-node][data-at^="${right}/"]`;
    if (right === 'stay') target = '[data-practice-stay]';
    else if (asked % 2) target = `#heap-array [data-slot="${right}"]`;
    const said = await feedbackAfter(page, () => page.click(target));
    assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
    assert.match(said, /^Right\. /);
  }
  assert.ok(asked > 10, `only ${asked} questions`);
  assert.deepEqual([...kinds].sort(), ['load', 'removal'].concat(kinds.has('insertion') ? ['insertion'] : []).sort());
  assert.equal(await page.getAttribute('html', 'data-practice-done'), '');
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
  const summary = await page.textContent('[data-practice-summary]');
  assert.ok(summary.startsWith(`Done: ${asked} questions, every one right at the first try.`), summary);
  assert.match(summary, /Nothing to revisit/);
  assert.deepEqual(await summaryRules(page), {});
  const log = await practiceLog(page);
  assert.equal(log.length, asked, 'one entry per answer');
  // Each entry says what was asked and answered, and carries the answer given and the right one.
  const said = /^Step \d+, -?\d+ \(#[^)]+\) in slot \d+: answered (?:slot \d+|it stays)\. Right\. /;
  assert.ok(log.every((entry) => entry.result === 'right' && said.test(entry.said)), JSON.stringify(log[0]));
  assert.ok(log.every((entry) => entry.answered === entry.right && /^(?:slot \d+|stays)$/.test(entry.answered)), JSON.stringify(log[0]));
  assert.equal(Number(await page.getAttribute('html', 'data-step')), FIXED.length * 3 - 3, 'at the last step');
  for (const id of ['#next', '#prev', '#subnext', '#subprev', '#slider']) assert.equal(await page.isDisabled(id), false, `${id}: the steps can be looked at again`);
  await page.click('#first');
  assert.equal((await practiceLog(page)).length, asked, 'the log stays after the page moves on');
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core on the summary');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

// Lists whose questions together meet every rule with a wrong answer.
const ruleLists = [[0, 0, 0, 1], [1, 1, 1, 2], [1, 1, 1, 1, 2], [3, 1, 4, 1, 5, 9, 2, 6]];

test('a wrong answer at each rule is counted, not played, and names the rule in both languages', async () => {
  const met = new Set();
  for (const weights of ruleLists) {
    const { page, context, seen } = await openPractice(weights);
    // A question answered wrong is one mistake, however many wrong tries it takes.
    let mistakes = 0;
    let tries = 0;
    let answers = 0;
    const kinds = { load: 0, removal: 0, insertion: 0 };
    const rules = {};
    const revisit = new Set();
    for (let question = await nextQuestion(page, null); question; question = await nextQuestion(page, question)) {
      let missedHere = false;
      for (const [given, rule] of wrongAnswers(question)) {
        if (met.has(rule)) continue;
        met.add(rule);
        if (given === 'stay') await page.click('[data-practice-stay]');
        else await page.click(`#heap-array [data-slot="${given}"]`);
        if (!missedHere) {
          mistakes++;
          kinds[question.kind]++;
        }
        missedHere = true;
        tries++;
        answers++;
        rules[rule] = (rules[rule] || 0) + 1;
        revisit.add(question.step);
        const said = await page.textContent('[data-practice-feedback]');
        assert.ok(said.startsWith('Not that. ') && said.includes(RULE_WORDS[rule].en), `${rule}: ${said}`);
        assert.equal(await page.getAttribute('html', 'data-mistakes'), String(mistakes));
        // The log has the answer given, and not the right one while the question waits.
        const last = (await practiceLog(page)).at(-1);
        assert.deepEqual([last.result, last.answered, last.right], ['wrong', given === 'stay' ? 'stays' : `slot ${given}`, null]);
        const now = await practiceState(page);
        assert.deepEqual([now.step, now.sub, now.weights], [question.step, question.sub, question.weights], 'not played');
        await page.click('#lang');
        const zh = await page.textContent('[data-practice-feedback]');
        assert.ok(zh.includes(RULE_WORDS[rule].zh), `${rule} in Chinese: ${zh}`);
        await page.click('#lang');
      }
      const right = rightAnswer(question);
      answers++;
      if (right === 'stay') await page.click('[data-practice-stay]');
      else await page.click(`#heap-array [data-slot="${right}"]`);
    }
    assert.equal(await page.getAttribute('html', 'data-practice-done'), '');
    assert.equal(await page.getAttribute('html', 'data-mistakes'), String(mistakes));
    assert.deepEqual(await summaryRules(page), rules, 'mistakes by rule');
    // The log keeps every answer, right or wrong, with its explanation.
    const log = await practiceLog(page);
    assert.equal(log.length, answers);
    const wrong = log.filter((entry) => entry.result === 'wrong');
    assert.equal(wrong.length, tries);
    assert.ok(wrong.every((entry) => entry.right !== null && entry.said.includes(', the answer is ')), 'once answered, the right answer is logged too');
    for (const rule of Object.keys(rules)) assert.ok(wrong.some((entry) => entry.said.includes(RULE_WORDS[rule].en)), `${rule} logged`);
    const summary = await page.textContent('[data-practice-summary]');
    // The kinds of step with no mistake are left out.
    const named = [['load', kinds.load], ['removals', kinds.removal], ['insertions', kinds.insertion]].filter(([, n]) => n > 0);
    const headline = mistakes
      ? `Done: ${log.length - tries} questions, ${mistakes} mistake${mistakes === 1 ? '' : 's'} (${named.map(([kind, n]) => `${kind} ${n}`).join(', ')}).`
      : `Done: ${log.length} questions, every one right at the first try.`;
    assert.ok(summary.startsWith(headline), `${headline} / ${summary}`);
    const links = await page.$$eval('[data-practice-summary] a', (as) => as.map((a) => a.getAttribute('href')));
    assert.deepEqual(links, [...revisit].sort((a, b) => a - b).map((k) => `#step=${k}`));
    if (links.length) {
      await page.click('[data-practice-summary] a');
      // The step follows the address's hashchange event, after the click returns.
      const linked = links[0].slice('#step='.length);
      await page.waitForFunction((k) => document.documentElement.dataset.step === k, linked, { timeout: 5000 }).catch(() => {});
      assert.equal(await page.getAttribute('html', 'data-step'), linked, 'a link opens its step');
      assert.equal(await page.getAttribute('[data-practice-toggle]', 'aria-pressed'), 'false', 'and leaves practice');
    }
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
  assert.deepEqual([...met].sort(), Object.keys(RULE_WORDS).sort(), 'every rule met');
});

test('the hint names the slots to compare; "show me" plays the move and counts a miss', async () => {
  const { page, context } = await openPractice([3, 1, 4, 1, 5, 9, 2, 6]);
  const question = await nextQuestion(page, null);
  assert.deepEqual([question.kind, question.direction, question.hole], ['load', 'down', 3]);
  await page.click('[data-practice-hint]');
  assert.equal(await page.textContent('[data-practice-feedback]'), 'Compare slot 3 with its only child, slot 7.');
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core while a question waits');
  const second = await nextQuestion(page, question, async () => page.click('[data-practice-show]'));
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '1');
  assert.equal(second.hole, 2);
  assert.deepEqual(second.weights.slice(3, 8).concat(second.weights[7]), [1, 5, 9, 2, 6, 6], 'the move was played');
  await page.click('[data-practice-hint]');
  assert.equal(await page.textContent('[data-practice-feedback]'), 'Compare the children in slots 5 and 6, then the lighter with slot 2.');
  await context.close();
});

test('practice from the keyboard alone: focus waits on the first answer, the arrows reach the others, Enter or Space', async () => {
  const { page, context, seen } = await openPractice(FIXED);
  let asked = 0;
  let presses = 0;
  for (let question = await nextQuestion(page, null); question; question = await nextQuestion(page, question)) {
    const right = rightAnswer(question);
    const size = question.weights.length;
    // Focus is on the first slot the node may go to, in the array.
    const first = question.direction === 'down' ? 2 * question.hole + 1 : (question.hole - 1) >> 1;
    await page.waitForFunction((slot) => document.activeElement.matches(`#heap-array [data-slot="${slot}"]`), first, { timeout: 5000 });
    // The arrows go round the array's slots and then "It stays here": the
    // shorter way there.
    const ring = [...Array(size).keys(), 'stay'];
    const forwards = (ring.indexOf(right) - first + ring.length) % ring.length;
    const key = forwards <= ring.length - forwards ? 'ArrowRight' : 'ArrowLeft';
    for (let at = first; at !== right; ) {
      await page.keyboard.press(key);
      presses++;
      at = ring[(ring.indexOf(at) + (key === 'ArrowRight' ? 1 : -1) + ring.length) % ring.length];
      const target = at === 'stay' ? '[data-practice-stay]' : `#heap-array [data-slot="${at}"]`;
      assert.ok(await page.evaluate((selector) => document.activeElement.matches(selector), target), `${key} reached ${target}`);
    }
    await page.keyboard.press(asked++ % 2 ? ' ' : 'Enter');
    presses++;
  }
  assert.ok(asked > 10);
  assert.ok(presses <= asked * 4, `${presses} key presses for ${asked} questions`);
  assert.equal(await page.getAttribute('html', 'data-practice-done'), '');
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test("the tree's slots answer from the keyboard too, their arrows in slot order", async () => {
  const { page, context } = await openPractice([3, 1, 4, 1, 5, 9, 2, 6]);
  const question = await nextQuestion(page, null);
  assert.deepEqual([question.direction, question.hole], ['down', 3]);
  await page.focus('#heap-svg [data-slot="6"]');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.slot), '7');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'practice-stay');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.slot), '0', 'round to the array');
  await page.focus('#heap-svg [data-slot="7"]');
  // 1 in slot 3 against its only child 6 in slot 7: it stays; slot 7 is wrong.
  await page.keyboard.press('Enter');
  assert.equal(await page.getAttribute('html', 'data-mistakes'), '1');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.slot), '7', 'a wrong answer keeps the focus');
  await context.close();
});

test('the focus follows the questions, but not away from a control the reader went to', async () => {
  const { page, context } = await openPractice([3, 1, 4, 1, 5, 9, 2, 6]);
  const first = await nextQuestion(page, null);
  const right = rightAnswer(first);
  await page.click(right === 'stay' ? '[data-practice-stay]' : `#heap-array [data-slot="${right}"]`);
  const second = await nextQuestion(page, first);
  const slot = second.direction === 'down' ? 2 * second.hole + 1 : (second.hole - 1) >> 1;
  assert.equal(await page.evaluate(() => document.activeElement.dataset.slot), String(slot), 'after a click too');
  const answer = rightAnswer(second);
  await page.click(answer === 'stay' ? '[data-practice-stay]' : `#heap-array [data-slot="${answer}"]`);
  await page.focus('#speed');
  await nextQuestion(page, second);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'speed');
  await context.close();
});

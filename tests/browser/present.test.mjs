// The view for a projector in chromium at 1280×720: one drawing at a time
// with its labels 24 px high at least, the console line, the sentence and a
// practice question beside it in the window, the keys stepping as before,
// Escape leaving; measured on the screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { accessibilityProblems, browser, launchForTests, stepperPage, textPage, watchedPage } from './support.mjs';
import { exercise, waitQuestion } from './practice_support.mjs';

launchForTests();

const SCREEN = { width: 1280, height: 720 };
const weights = exercise(2024, 20);

/// What the view shows now: which drawing (the SVG elements laid out), the
/// rectangle of its place, the least height of its labels on the screen
/// (its scale times their font size), the rectangles of the console line,
/// the sentence and the question, whether the marked slots or nodes are in
/// the place's sight, and how far the page itself scrolls.
async function presented(page) {
  return page.evaluate(() => {
    const rect = (element) => {
      const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
      return { left, top, right, bottom, width, height };
    };
    const drawings = ['heap-svg', 'forest-svg'].filter((id) => document.getElementById(id).getBoundingClientRect().width > 0);
    const svg = drawings.length === 1 ? document.getElementById(drawings[0]) : null;
    const labels = svg ? [...svg.querySelectorAll('text:not(.small):not(.caption)')] : [];
    const px = labels.map((text) => text.getScreenCTM().a * parseFloat(getComputedStyle(text).fontSize));
    const place = svg && rect(svg.closest('.view'));
    const marked = svg ? [...svg.querySelectorAll('.slot.lit, [data-node].moved, [data-offered]:focus')].map(rect) : [];
    const question = document.querySelector('[data-practice-question]');
    return {
      present: document.documentElement.dataset.present !== undefined,
      drawing: document.documentElement.dataset.presentDrawing ?? null,
      drawings,
      labels: labels.length,
      leastLabel: Math.min(...px),
      place,
      trace: rect(document.querySelector('.trace')),
      sentence: rect(document.getElementById('sentence')),
      question: question.textContent ? rect(question) : null,
      markedInSight: marked.length > 0 && marked.every((r) => r.left >= place.left && r.right <= place.right && r.top >= place.top && r.bottom <= place.bottom),
      pageScroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      hash: location.hash,
    };
  });
}

/// Asserts that \p box stands right of the drawing's place \p place, level
/// with it, and inside the window.
function assertBeside(box, place, what) {
  assert.ok(box.left >= place.right, `${what} starts at ${box.left}, left of the drawing's end ${place.right}`);
  assert.ok(box.top >= place.top - 1 && box.top < place.bottom, `${what} is not level with the drawing`);
  assert.ok(box.right <= SCREEN.width && box.bottom <= SCREEN.height, `${what} ends at ${box.right}, ${box.bottom}, outside the window`);
}

test('#present at 1280×720: one drawing, labels 24 px high, the console line and sentence beside it; the keys step, Escape leaves', async () => {
  const { page, context, seen } = await watchedPage(browser, { viewport: SCREEN });
  await page.goto(`${stepperPage(weights)}#step=4&sub=2`);
  await page.click('[data-present-toggle]');
  assert.match(page.url(), /&present$/, 'the address keeps the view');
  assert.equal(await page.getAttribute('[data-present-toggle]', 'aria-pressed'), 'true');
  let view = await presented(page);
  assert.equal(view.present, true);
  assert.equal(view.drawing, 'heap');
  assert.deepEqual(view.drawings, ['heap-svg'], 'one drawing at a time');
  assert.ok(view.labels >= 15, `${view.labels} labels`);
  assert.ok(view.leastLabel >= 24, `the heap's labels are ${view.leastLabel} px high`);
  assertBeside(view.trace, view.place, 'the console line');
  assertBeside(view.sentence, view.place, 'the sentence');
  assert.ok(view.place.bottom <= SCREEN.height && view.place.right <= SCREEN.width, 'the drawing\'s place is in the window');
  assert.deepEqual(view.pageScroll, [SCREEN.width, SCREEN.height], 'the page itself does not scroll');
  assert.equal(view.markedInSight, true, 'the slots compared are in sight');
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core in the projector view');
  // The keys step as before, and what each step marks stays in sight.
  for (const [key, step, sub] of [['ArrowRight', '5', null], ['ArrowDown', '6', '0'], ['End', '57', null], ['Home', '0', '0']]) {
    await page.keyboard.press(key);
    assert.equal(await page.getAttribute('html', 'data-step'), step, key);
    if (sub !== null) assert.equal(await page.getAttribute('html', 'data-substep'), sub, key);
  }
  for (let merge = 0; merge < 10; merge++) await page.keyboard.press('PageDown');
  assert.equal(await page.getAttribute('html', 'data-step'), '30');
  assert.equal((await presented(page)).markedInSight, true, 'the slot an insertion came to rest in is in sight');
  // The forest, by its button.
  await page.click('[data-present-show="forest"]');
  view = await presented(page);
  assert.equal(view.drawing, 'forest');
  assert.deepEqual(view.drawings, ['forest-svg']);
  assert.ok(view.leastLabel >= 24, `the forest's labels are ${view.leastLabel} px high`);
  assertBeside(view.sentence, view.place, 'the sentence beside the forest');
  assert.equal(await page.getAttribute('[data-present-show="forest"]', 'aria-pressed'), 'true');
  await page.keyboard.press('ArrowLeft');
  assert.equal((await presented(page)).markedInSight, true, 'the forest\'s node of the step is in sight');
  // Escape leaves: the page as it was, the drawings at their own size.
  await page.keyboard.press('Escape');
  view = await presented(page);
  assert.equal(view.present, false);
  assert.equal(view.drawing, null);
  assert.doesNotMatch(view.hash, /present/);
  assert.equal(await page.evaluate(() => document.getElementById('heap-svg').style.width), '');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'present-toggle');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a practice question in the projector view stands beside the drawing it asks about, in the window', async () => {
  const { page, context, seen } = await watchedPage(browser, { viewport: SCREEN });
  const url = stepperPage(weights);
  for (const [fragment, ask, drawing] of [['#practice=merge&present', 'merge', 'forest'], ['#practice&present', 'down', 'heap']]) {
    await page.goto(`${url}${fragment}`);
    await page.reload();
    await page.selectOption('#speed', '150');
    assert.equal((await waitQuestion(page)).ask, ask);
    const view = await presented(page);
    assert.equal(view.drawing, drawing, `a ${ask} question shows the ${drawing}`);
    assert.deepEqual(view.drawings, [drawing === 'heap' ? 'heap-svg' : 'forest-svg']);
    assert.ok(view.leastLabel >= 24, `${ask}: labels ${view.leastLabel} px high`);
    assertBeside(view.question, view.place, `the ${ask} question`);
    assert.equal(view.markedInSight, true, `${ask}: the answer focused is in sight`);
    assert.deepEqual(await accessibilityProblems(page), [], `axe-core with a ${ask} question in the projector view`);
  }
  // The reader's choice gives way to the question's drawing while it waits.
  await page.click('[data-present-show="forest"]');
  assert.equal((await presented(page)).drawing, 'heap', 'a sift question keeps the heap shown');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a page without steps to draw has no projector view', async () => {
  const { page, context, seen } = await watchedPage(browser, { viewport: SCREEN });
  // 150 distinct symbols: more than the page draws the steps of.
  const text = Array.from({ length: 150 }, (_, i) => String.fromCodePoint(0x4e00 + i)).join('');
  await page.goto(`${textPage(text)}#present`);
  await page.waitForSelector('[data-steps-left-out-note]');
  assert.equal(await page.getAttribute('html', 'data-present'), null);
  assert.equal(await page.isDisabled('[data-present-toggle]'), true);
  assert.equal(await page.isVisible('#codes'), true, 'the codes are shown as on any such page');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

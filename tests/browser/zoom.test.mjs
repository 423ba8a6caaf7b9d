// Reading the drawings of huffman-trace --html at any size in chromium: zoom and
// pan (keys, buttons, wheel, drag), kept across steps and dropped for a new
// record, clicks of practice through it, labels inside their shapes for big
// and negative weights and at 100 weights, nothing clipped at a drawing's edge
// (on the page, on paper and in the saved SVG), and the console line broken
// only between numbers.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, watchedPage, stepperPage, json, hundred } from './support.mjs';
import { nextQuestion, rightAnswer } from './practice_support.mjs';
import { viewBox, checkZoomAndPan, labelsOutside, clipped, splitNumbers, rimProblems } from './zoom_support.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const finish = (page) => page.evaluate(() => document.getAnimations().forEach((glide) => glide.finish()));

/// Builds whose labels are wide: the 32-bit edge, big negatives, five-digit
/// sums at 100 weights, and a mix of narrow and wide.
const wide = {
  'the 32-bit edge': [2147483646, 1, -2147483647, -1],
  'big negatives': [-40000, -40000, 3, -1, 7],
  'wide and narrow': [2147483646, -40000, 7, 1, -40000, 12, -1],
  '100 weights': hundred,
};

test('each drawing zooms and pans by keys, buttons, ctrl+wheel and drag; fit shows it whole', async () => {
  const { page, context, seen } = await watchedPage(browser);
  for (const [weights, step] of [[[0, 1, 2, 3, 4, 5, 6], 4], [hundred, 297], [hundred, 10]]) {
    await page.goto(stepperPage(weights) + `#step=${step}`);
    for (const id of ['heap-svg', 'forest-svg']) await checkZoomAndPan(page, id);
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a step keeps the zoom, a new record is shown whole, the printout and the saved SVG ignore the zoom', async () => {
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(stepperPage(hundred) + '#step=3');
  const whole = { heap: await viewBox(page, 'heap-svg'), forest: await viewBox(page, 'forest-svg') };
  for (const id of ['heap-svg', 'forest-svg']) {
    await page.focus(`#${id}`);
    for (const key of ['+', '+', '+', 'ArrowRight']) await page.keyboard.press(key);
  }
  const zoomed = { heap: await viewBox(page, 'heap-svg'), forest: await viewBox(page, 'forest-svg') };
  // Stepping by keys (the focus off the drawings), by the slider's way and
  // to the finished tree: the view stays where the learner put it.
  await page.evaluate(() => document.activeElement.blur());
  // (The forest grows deeper: its view keeps its place and scale, and its
  // height follows the drawing's proportions.)
  const kept = async (id, view) => {
    const [, y, w, h] = await viewBox(page, id);
    const [width, height] = await page.$eval(`#${id}`, (svg) => [Number(svg.getAttribute('width')), Number(svg.getAttribute('height'))]);
    assert.equal(w, view[2], `${id} keeps its scale`);
    assert.ok(Math.abs(h - (w * height) / width) < 1e-6 && y >= -12 && y + h <= height, `${id}: ${y} ${h} in ${height}`);
  };
  // (A zoomed view pans to follow the nodes that move: the scale is kept.)
  for (const move of [() => page.keyboard.press('ArrowRight'), () => page.keyboard.press('ArrowDown'), () => page.evaluate(() => window.HuffmanStepper.go(40))]) {
    await move();
    assert.equal((await viewBox(page, 'heap-svg'))[2], zoomed.heap[2], 'the heap keeps its scale');
    await kept('forest-svg', zoomed.forest);
  }
  assert.equal(await page.getAttribute('#heap-svg', 'class'), 'drawing zoomed');
  const beforeLanguage = await viewBox(page, 'heap-svg');
  await page.click('#lang');
  assert.deepEqual(await viewBox(page, 'heap-svg'), beforeLanguage, 'the other language keeps the view');
  await page.click('#lang');
  // Printing and saving draw the whole of the step whatever the view.
  await page.goto(stepperPage([0, 1, 2, 3, 4, 5, 6]) + '#step=17');
  for (const id of ['heap-svg', 'forest-svg']) {
    await page.focus(`#${id}`);
    for (const key of ['+', '+', 'ArrowLeft']) await page.keyboard.press(key);
    assert.equal(await page.getAttribute(`#${id}`, 'class'), 'drawing zoomed');
  }
  const off = await page.evaluate(() => {
    window.HuffmanStepper.renderPrint();
    const saved = new DOMParser().parseFromString(window.HuffmanStepper.drawingSvg(), 'image/svg+xml').documentElement;
    return {
      printed: [...document.querySelectorAll('#print-steps svg')].map((svg) => svg.getAttribute('viewBox') === `0 0 ${svg.getAttribute('width')} ${svg.getAttribute('height')}`),
      saved: saved.getAttribute('viewBox') === `0 0 ${saved.getAttribute('width')} ${saved.getAttribute('height')}`,
    };
  });
  assert.ok(off.printed.length > 0 && off.printed.every(Boolean), 'every printed drawing is whole');
  assert.ok(off.saved, 'the saved SVG is whole');
  // A new record is shown whole.
  await page.evaluate((record) => window.HuffmanStepper.show(record), json([5, 2, 9, 1]));
  const fresh = await page.evaluate(() =>
    ['heap-svg', 'forest-svg'].map((id) => {
      const svg = document.getElementById(id);
      return [svg.getAttribute('viewBox').split(' ').map(Number).slice(2), [Number(svg.getAttribute('width')), Number(svg.getAttribute('height'))], svg.classList.contains('zoomed')];
    })
  );
  for (const [size, natural, isZoomed] of fresh) {
    assert.deepEqual(size, natural, 'a new record is shown whole');
    assert.equal(isZoomed, false);
  }
  assert.ok(whole.heap[2] > zoomed.heap[2]);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('practice: a click on a zoomed drawing still answers, a drag answers nothing', async () => {
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(stepperPage([0, 1, 2, 3, 4, 5, 6]) + '#practice');
  await page.selectOption('#speed', '150');
  let question = await nextQuestion(page, null);
  let dragsTried = 0;
  for (let asked = 0; question && asked < 6; asked++) {
    await page.focus('#heap-svg');
    await page.keyboard.press('0');
    await page.keyboard.press('+');
    const right = rightAnswer(question);
    const node = `#heap-svg g[data-node][data-at^="${right}/"]`;
    const shown = right !== 'stay' && (await page.$eval(node, (group) => {
      const [r, view] = [group.getBoundingClientRect(), group.ownerSVGElement.getBoundingClientRect()];
      return r.left >= view.left && r.right <= view.right && r.top >= view.top && r.bottom <= view.bottom;
    }));
    if (shown) {
      // A drag from the right slot's node pans and answers nothing.
      const box = await page.locator(node).boundingBox();
      const before = await viewBox(page, 'heap-svg');
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width / 2 + 12, box.y + box.height / 2 + 6, { steps: 4 });
      await page.mouse.up();
      dragsTried++;
      assert.notDeepEqual(await viewBox(page, 'heap-svg'), before, 'the drag panned');
      assert.equal(await page.getAttribute('html', 'data-practice-ask'), question.direction, 'the drag answered nothing');
      assert.equal(await page.getAttribute('html', 'data-mistakes'), '0');
    }
    const act = () => (right === 'stay' ? page.click('[data-practice-stay]') : page.click(`#heap-svg g[data-node][data-at^="${right}/"]`));
    question = await nextQuestion(page, question, act);
    assert.equal(await page.getAttribute('html', 'data-mistakes'), '0', 'the click answered, and right');
  }
  assert.ok(dragsTried > 0, 'some answers are slots in view');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('labels stay inside their shapes, wide nodes do not overlap, edges stop at their rims: heap, forest, finished tree, printout', async () => {
  const { page, context, seen } = await watchedPage(browser);
  for (const [name, weights] of Object.entries(wide)) {
    const count = 3 * (weights.length - 1) + 1;
    await page.goto(stepperPage(weights));
    // Read at a scale of a pixel a unit or more, as a reader zooms in to
    // read: a drawing shrunk to fit rounds its glyphs' boxes up by a pixel.
    for (const id of ['heap-svg', 'forest-svg']) {
      await page.focus(`#${id}`);
      for (let i = 0; i < 12; i++) await page.keyboard.press('+');
    }
    const steps = weights.length > 10 ? [0, 1, 2, 3, 150, count - 5, count - 4, count - 3, count - 2, count - 1] : [...Array(count).keys()];
    for (const k of steps) {
      await page.evaluate((k) => window.HuffmanStepper.go(k), k);
      await finish(page);
      assert.deepEqual(await labelsOutside(page, '#heap-svg, #forest-svg'), [], `${name}, step ${k}`);
      assert.deepEqual(await rimProblems(page), [], `${name}, step ${k}: edges and halos`);
    }
    await page.emulateMedia({ media: 'print' });
    await page.evaluate(() => window.HuffmanStepper.renderPrint());
    assert.deepEqual(await labelsOutside(page, '#print-steps svg'), [], `${name}, on paper`);
    await page.emulateMedia({ media: 'screen' });
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('nothing is clipped at a drawing\'s edge: heap with slot numbers and the node taken out, forest, finished tree, paper, saved SVG', async () => {
  const { page, context, seen } = await watchedPage(browser);
  const lists = { 'seven weights': [0, 1, 2, 3, 4, 5, 6], 'twenty weights': Array.from({ length: 20 }, (_, i) => (i * 37) % 50), ...wide };
  for (const [name, weights] of Object.entries(lists)) {
    const count = 3 * (weights.length - 1) + 1;
    await page.goto(stepperPage(weights));
    // The load, a removal (node taken out beside the root), an insertion and the finished tree.
    for (const k of [0, 1, 2, 3, count - 2, count - 1]) {
      await page.evaluate((k) => window.HuffmanStepper.go(k), k);
      await finish(page);
      assert.deepEqual(await clipped(page, '#heap-svg, #forest-svg'), [], `${name}, step ${k}`);
      const saved = await page.evaluate(() => {
        const holder = document.body.appendChild(document.createElement('div'));
        holder.id = 'saved-check';
        holder.innerHTML = window.HuffmanStepper.drawingSvg();
      });
      void saved;
      assert.deepEqual(await clipped(page, '#saved-check > svg'), [], `${name}, step ${k}, the saved SVG`);
      await page.evaluate(() => document.getElementById('saved-check').remove());
    }
    await page.emulateMedia({ media: 'print' });
    await page.evaluate(() => window.HuffmanStepper.renderPrint());
    // (A finished tree wider than the paper is printed in slices, each a
    // window on it: readable.test.mjs checks that each node is whole in one.)
    assert.deepEqual(await clipped(page, '#print-steps svg:not(.slice)'), [], `${name}, on paper`);
    await page.emulateMedia({ media: 'screen' });
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the console line breaks only between numbers, on a narrow screen and on paper', async () => {
  const { page, context, seen } = await watchedPage(browser, { viewport: { width: 320, height: 800 } });
  for (const [name, weights] of Object.entries(wide)) {
    const count = 3 * (weights.length - 1) + 1;
    await page.goto(stepperPage(weights));
    let most = 0;
    for (const k of [1, 2, 3, Math.floor(count / 2), count - 1]) {
      await page.evaluate((k) => window.HuffmanStepper.go(k), k);
      const { split, lines } = await splitNumbers(page, '#trace-line');
      assert.deepEqual(split, [], `${name}, step ${k}: numbers split`);
      most = Math.max(most, lines);
    }
    assert.ok(most >= 2, `${name}: the line wraps at 320 px (${most} lines), so the check saw a break`);
    await page.emulateMedia({ media: 'print' });
    await page.evaluate(() => window.HuffmanStepper.renderPrint());
    const paper = await splitNumbers(page, '#print-steps .trace code, #print-steps .print-array code');
    assert.deepEqual(paper.split, [], `${name}, on paper`);
    await page.emulateMedia({ media: 'screen' });
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('on a touch screen two fingers pinch a drawing about their midpoint, and one finger pans it once zoomed', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 900 }, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(stepperPage(Array.from({ length: 20 }, (_, i) => (i * 37) % 50)) + '#step=4');
  const touch = await context.newCDPSession(page);
  const send = (type, touchPoints) => touch.send('Input.dispatchTouchEvent', { type, touchPoints });
  for (const id of ['heap-svg', 'forest-svg']) {
    const [x, y, w, h] = await viewBox(page, id);
    const rect = await page.$eval(`#${id}`, (svg) => {
      svg.scrollIntoView({ block: 'center' });
      const r = svg.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    // Fingers 40 px apart spread to 120 px, about the drawing's centre: three times in.
    const [cx, cy] = [rect.left + rect.width / 2, rect.top + rect.height / 2];
    const fingers = (apart) => [{ x: cx - apart / 2, y: cy, id: 0 }, { x: cx + apart / 2, y: cy, id: 1 }];
    await send('touchStart', fingers(40));
    for (let apart = 44; apart <= 120; apart += 4) await send('touchMove', fingers(apart));
    await send('touchEnd', []);
    const pinched = await viewBox(page, id);
    const expected = [x + (w - w / 3) / 2, y + (h - h / 3) / 2, w / 3, h / 3];
    assert.ok(pinched.every((v, i) => Math.abs(v - expected[i]) < 0.5), `${id} pinched: ${pinched} where ${expected}`);
    // One finger 40 px to the left moves the view right by as much.
    await send('touchStart', [{ x: cx, y: cy, id: 0 }]);
    for (let moved = 4; moved <= 40; moved += 4) await send('touchMove', [{ x: cx - moved, y: cy, id: 0 }]);
    await send('touchEnd', []);
    const panned = await viewBox(page, id);
    assert.ok(Math.abs(panned[0] - (pinched[0] + (40 * pinched[2]) / rect.width)) < 0.5, `${id} panned: ${panned[0]} from ${pinched[0]}`);
    assert.equal(panned[1], pinched[1]);
  }
  assert.equal(await page.getAttribute('html', 'data-step'), '4', 'touches do not step');
  assert.deepEqual(errors, []);
  await context.close();
});

// What a learner sees at 1280×900 at 20 and 100 weights: the page opening at
// the load's first micro-step, the labels' sizes on the screen at fit, the
// forest above the fold, zoomed views following the nodes that move, a stale
// sentence dimmed, captions clear of other nodes, each leaf named, decoding
// within reach of its tree, the pseudocode's enclosing lines, the printout's
// finished tree at every size, and the words of both languages.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, watchedPage, stepperPage, textPage, json, hundred, accessibilityProblems, trace } from './support.mjs';
import { drawingClashes, viewBox } from './zoom_support.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const twenty = hundred.slice(0, 20);
const screen = { viewport: { width: 1280, height: 900 }, locale: 'en-US' };
const state = (page) =>
  page.evaluate(() => {
    const root = document.documentElement.dataset;
    return { step: Number(root.step), sub: Number(root.substep), subs: Number(root.substeps), compares: Number(root.compares) };
  });

test('the page opens at the load\'s first micro-step; Home and First go there, #step=0 is the load\'s end, Play plays the sifts', async () => {
  const { page, context, seen } = await watchedPage(browser, screen);
  const url = stepperPage(twenty);
  await page.goto(url);
  assert.deepEqual(await state(page), { step: 0, sub: 0, subs: (await state(page)).subs, compares: 0 });
  const inOrder = await page.$$eval('#heap-array [data-slot] span', (spans) => spans.map((span) => Number(span.textContent)));
  assert.deepEqual(inOrder, twenty, 'the weights in input order');
  assert.ok((await state(page)).subs > 12, 'the load has its sifts to show');
  for (const back of [() => page.keyboard.press('Home'), () => page.click('#first')]) {
    await page.keyboard.press('End');
    assert.ok((await state(page)).step > 0);
    await back();
    assert.deepEqual([(await state(page)).step, (await state(page)).sub], [0, 0]);
  }
  await page.goto(`${url}#step=0`);
  const end = await state(page);
  assert.equal(end.sub, end.subs - 1, '#step=0 is the load\'s last micro-step');
  await page.goto(url);
  await page.reload();
  await page.selectOption('#speed', '150');
  await page.click('#play');
  await page.waitForFunction(() => Number(document.documentElement.dataset.substep) >= 3);
  await page.click('#play');
  const played = await state(page);
  assert.equal(played.step, 0, 'Play from the start plays the load');
  assert.ok(played.compares > 0, 'and its sifts');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// The on-screen height of the weight labels in a drawing (the font size as
/// drawn: its text size times the drawing's scale), smallest first.
const labelSizes = (page, selector) =>
  page.$$eval(selector, (texts) =>
    texts
      .filter((text) => text.getClientRects().length)
      .map((text) => {
        const svg = text.ownerSVGElement;
        const scale = svg.getScreenCTM().a;
        return parseFloat(getComputedStyle(text).fontSize) * scale;
      })
      .sort((a, b) => a - b)
  );

test('at fit, 1280×900: labels at least 12 px at 20 weights (10 px in the heap at 100), the heap and the forest\'s top above the fold', async () => {
  const { page, context, seen } = await watchedPage(browser, screen);
  for (const [weights, heapLeast, forestLeast] of [[twenty, 12, 12], [hundred, 10, 0]]) {
    const url = stepperPage(weights);
    const count = json(weights).steps.length;
    for (const k of [0, 1, 3, Math.floor(count / 3), Math.floor(count / 2), count - 4, count - 2, count - 1]) {
      await page.goto(`${url}#step=${k}&sub=0`);
      await page.evaluate(() => document.getAnimations().forEach((glide) => glide.finish()));
      const heap = await labelSizes(page, '#heap-svg .node > text:first-of-type');
      assert.ok(heap.length > 0 && heap[0] >= heapLeast, `${weights.length} weights, step ${k}: heap labels ${heap[0]} px`);
      if (forestLeast) {
        const forest = await labelSizes(page, '#forest-svg [data-node] > text:not(.small):not(.caption):not(.bit)');
        assert.ok(forest[0] >= forestLeast, `${weights.length} weights, step ${k}: forest labels ${forest[0]} px`);
      }
      if (weights.length === 20) {
        const [heapRect, forestRect] = await page.evaluate(() =>
          ['heap-svg', 'forest-svg'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON())
        );
        assert.ok(heapRect.bottom <= 900, `step ${k}: the heap tree ends at ${heapRect.bottom}`);
        assert.ok(forestRect.top + Math.min(100, forestRect.height) <= 900, `step ${k}: the forest starts at ${forestRect.top}`);
      }
    }
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('390 px wide: every weight at 10 px or more, the drawings scrolling sideways in their frames to the step\'s nodes', async () => {
  const { page, context, seen } = await watchedPage(browser, { viewport: { width: 390, height: 844 }, reducedMotion: 'reduce' });
  for (const weights of [twenty, hundred]) {
    const url = stepperPage(weights);
    const count = json(weights).steps.length;
    for (const k of [0, 1, 3, 10, Math.floor(count / 2), count - 2, count - 1]) {
      await page.goto(`${url}#step=${k}&sub=1`);
      const heap = await labelSizes(page, '#heap-svg .node > text:first-of-type');
      const forest = await labelSizes(page, '#forest-svg [data-node] > text:not(.small):not(.caption):not(.bit)');
      assert.ok(heap[0] >= 10 && forest[0] >= 10, `${weights.length} weights, step ${k}: labels ${heap[0]} px in the heap, ${forest[0]} px in the forest`);
      if (weights.length === 20) {
        const names = await labelSizes(page, '#heap-svg text.name, #forest-svg text.name');
        assert.ok(names[0] >= 7.95, `step ${k}: input positions ${names[0]} px`);
      }
      const wide = await page.evaluate(() => [document.documentElement.scrollWidth, ...['heap-svg', 'forest-svg'].map((id) => document.getElementById(id).parentNode.scrollWidth)]);
      assert.ok(wide[0] <= 390, `step ${k}: the page is ${wide[0]} px wide`);
      if (k === 0) assert.ok(wide[1] > 390 && wide[2] > 390, `the drawings scroll in their frames: ${wide}`);
    }
    // From the keyboard, → and ← on the drawing scroll its frame.
    if (weights.length === 20) {
      await page.goto(`${url}#step=0&sub=0`);
      await page.focus('#heap-svg');
      const scrolled = [await page.$eval('#heap-svg', (svg) => svg.parentNode.scrollLeft)];
      for (const key of ['ArrowRight', 'ArrowRight', 'ArrowLeft']) {
        await page.keyboard.press(key);
        scrolled.push(await page.$eval('#heap-svg', (svg) => svg.parentNode.scrollLeft));
      }
      assert.ok(scrolled[1] > scrolled[0] && scrolled[2] > scrolled[1] && scrolled[3] < scrolled[2], `the keys scroll the frame: ${scrolled}`);
      await page.evaluate(() => document.activeElement.blur());
    }
    // Micro-step by micro-step the heap's frame keeps the compared and
    // moving nodes in sight. (At 100 weights the root's two children stand
    // wider apart than a phone at that size: there the root, between them,
    // is in sight.)
    await page.goto(`${url}#step=${weights.length === 20 ? 1 : 4}&sub=0`);
    let checked = 0;
    for (let i = 0; i < 30; i++) {
      await page.keyboard.press('ArrowDown');
      const now = await comparedInView(page);
      if (weights.length === 100 && now.lit === '1 2') continue;
      assert.ok(now.inside, `${weights.length} weights, micro-step ${i}: the compared and moving nodes in sight (${now.lit})`);
      checked += now.shapes;
    }
    assert.ok(checked > 30);
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('390 px wide: no sideways scroll at 20 and 100 weights and on a text', async () => {
  const { page, context, seen } = await watchedPage(browser, { viewport: { width: 390, height: 800 } });
  for (const url of [stepperPage(twenty), stepperPage(hundred), textPage('哈夫曼编码 abracadabra')]) {
    for (const hash of ['', '#step=20', '#step=9999']) {
      await page.goto(url + hash);
      const wide = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(wide <= 390, `${hash}: ${wide} px wide`);
    }
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// Whether every element \p selector finds lies inside drawing \p id's box on the screen.
const insideDrawing = (page, id, selector) =>
  page.evaluate(
    ([id, selector]) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return [...document.querySelectorAll(selector)].map((element) => {
        const r = element.getBoundingClientRect();
        return r.left >= box.left - 0.5 && r.right <= box.right + 0.5 && r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5;
      });
    },
    [id, selector]
  );

test('zoomed in, the heap view follows the lit and moving nodes and the forest the node of each step', async () => {
  const { page, context, seen } = await watchedPage(browser, { ...screen, reducedMotion: 'reduce' });
  await page.goto(`${stepperPage(hundred)}#step=0&sub=0`);
  for (const id of ['heap-svg', 'forest-svg']) {
    await page.focus(`#${id}`);
    for (let i = 0; i < 4; i++) await page.keyboard.press('+');
  }
  await page.evaluate(() => document.activeElement.blur());
  let checked = 0;
  for (let i = 0; i < 60; i++) {
    await page.keyboard.press('ArrowDown');
    const lit = await insideDrawing(page, 'heap-svg', '#heap-svg .slot.lit, #heap-svg .node[data-moving]');
    assert.ok(lit.every(Boolean), `micro-step ${i}: the lit and moving nodes in view`);
    checked += lit.length;
  }
  assert.ok(checked > 60);
  assert.equal(await page.getAttribute('#heap-svg', 'class'), 'drawing zoomed', 'the heap stays zoomed');
  // The forest, once its subtrees give it some height: the node each step
  // took out or put in stays in view.
  await page.goto(`${stepperPage(hundred)}#step=120`);
  await page.focus('#forest-svg');
  for (let i = 0; i < 4; i++) await page.keyboard.press('+');
  await page.evaluate(() => document.activeElement.blur());
  for (let k = 1; k < 16; k++) {
    await page.keyboard.press('ArrowRight');
    const seenNode = await page.evaluate(() => {
      const box = document.getElementById('forest-svg').getBoundingClientRect();
      const node = document.querySelector('#forest-svg [data-node].moved > :is(rect, circle, ellipse)').getBoundingClientRect();
      const [x, y] = [(node.left + node.right) / 2, (node.top + node.bottom) / 2];
      return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
    });
    assert.ok(seenNode, `step ${120 + k}: the forest's node in view`);
  }
  assert.equal(await page.getAttribute('#forest-svg', 'class'), 'drawing zoomed');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// Whether the shapes of the nodes in the slots compared and of the node
/// being sifted lie whole inside the heap tree's box on the screen (the
/// part of it its frame shows), and how many there are.
const comparedInView = (page) =>
  page.evaluate(() => {
    const svg = document.getElementById('heap-svg');
    const [drawn, frame] = [svg.getBoundingClientRect(), svg.parentNode.getBoundingClientRect()];
    const box = { left: Math.max(drawn.left, frame.left), right: Math.min(drawn.right, frame.right), top: drawn.top, bottom: drawn.bottom };
    const slots = [...svg.querySelectorAll('.slot.lit')].map((slot) => slot.dataset.slot);
    const shapes = [
      ...slots.map((slot) => svg.querySelector(`[data-node][data-at^="${slot}/"] > :is(circle, ellipse)`)),
      ...svg.querySelectorAll('[data-node][data-moving] > :is(circle, ellipse)'),
    ];
    const inside = shapes.map((shape) => {
      const r = shape.getBoundingClientRect();
      return r.left >= box.left - 0.5 && r.right <= box.right + 0.5 && r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5;
    });
    return { shapes: shapes.length, inside: inside.every(Boolean), sub: document.documentElement.dataset.substep, lit: slots.join(' ') };
  });

test('at every zoom the compared and the moving nodes are in view: as + is pressed and at each micro-step after', async () => {
  const { page, context, seen } = await watchedPage(browser, { ...screen, reducedMotion: 'reduce' });
  // The sift of 100 down to the deepest level's two rows, then the next removals.
  await page.goto(`${stepperPage(Array.from({ length: 100 }, (_, i) => i + 1))}#step=1&sub=11`);
  for (const presses of [3, 6, 11]) {
    await page.evaluate(() => window.HuffmanStepper.go(1, 11));
    await page.focus('#heap-svg');
    await page.keyboard.press('0');
    for (let i = 0; i < presses; i++) await page.keyboard.press('+');
    const pressed = await comparedInView(page);
    assert.deepEqual(pressed, { shapes: 3, inside: true, sub: '11', lit: '63 64' }, `${presses} times +: 64 and 65 compared, 100 moving`);
    await page.evaluate(() => document.activeElement.blur());
    // The learner's scale, kept wherever the nodes fit it.
    const scale = (await viewBox(page, 'heap-svg'))[2];
    let seenShapes = 0;
    let kept = 0;
    for (let i = 0; i < 30; i++) {
      await page.keyboard.press('ArrowDown');
      const now = await comparedInView(page);
      assert.ok(now.inside, `${presses} times +, micro-step ${i + 1} after: the compared and moving nodes in view`);
      seenShapes += now.shapes;
      if (Math.abs((await viewBox(page, 'heap-svg'))[2] - scale) < 1e-6) kept++;
    }
    assert.ok(seenShapes > 30);
    if (presses === 3) assert.ok(kept >= 24, `the learner's scale at ${kept} of 30 micro-steps`);
    assert.equal(await page.getAttribute('#heap-svg', 'class'), 'drawing zoomed');
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the sentence of the step before carries data-stale and is dimmed like the console line', async () => {
  const { page, context, seen } = await watchedPage(browser, screen);
  await page.goto(`${stepperPage(twenty)}#step=3&sub=0`);
  const look = () =>
    page.evaluate(() => ({
      stale: document.getElementById('sentence').hasAttribute('data-stale'),
      colour: getComputedStyle(document.getElementById('sentence')).color,
      console: getComputedStyle(document.getElementById('trace-line')).color,
      ink: getComputedStyle(document.getElementById('action')).color,
    }));
  const before = await look();
  assert.equal(before.stale, true);
  assert.equal(before.colour, before.console, 'dimmed as the console line');
  assert.notEqual(before.colour, before.ink);
  await page.keyboard.press('End');
  await page.keyboard.press('Home');
  await page.keyboard.press('ArrowRight');
  const after = await look();
  assert.equal(after.stale, false, 'the step\'s own sentence at its end');
  assert.equal(after.colour, after.ink);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// The pairs of a caption or name and another node's shape that overlap
/// on the screen, in the drawing \p selector.
const captionClashes = (page, selector) =>
  page.evaluate((selector) => {
    const clashes = [];
    for (const svg of document.querySelectorAll(selector)) {
      const groups = [...svg.querySelectorAll('[data-node]')].filter((group) => group.getClientRects().length);
      const shapes = groups.map((group) => [group, group.querySelector(':scope > :is(rect, circle, ellipse)')]);
      for (const group of groups) {
        for (const text of group.querySelectorAll(':scope > text.caption, :scope > text.name')) {
          const t = text.getBoundingClientRect();
          for (const [other, shape] of shapes) {
            if (other === group || !shape) continue;
            const s = shape.getBoundingClientRect();
            if (t.left < s.right - 0.5 && s.left < t.right - 0.5 && t.top < s.bottom - 0.5 && s.top < t.bottom - 0.5) {
              clashes.push(`${text.textContent} of ${group.dataset.node} on ${other.dataset.node}`);
            }
          }
        }
      }
    }
    return clashes;
  }, selector);

test('captions and names stand clear of every other node, on the page and in the saved SVG, CJK text too', async () => {
  const { page, context, seen } = await watchedPage(browser, screen);
  const text = '哈夫曼编码把常见的字符编得短，罕见的字符编得长。压缩就是这样来的：频率越高，码字越短。abc';
  const url = textPage(text);
  const steps = JSON.parse(trace(['--json', `--text=${text}`])).steps.length;
  for (const k of [0, 5, 20, Math.floor(steps / 2), steps - 3, steps - 1]) {
    await page.goto(`${url}#step=${k}`);
    await page.evaluate(() => document.getAnimations().forEach((glide) => glide.finish()));
    assert.deepEqual(await captionClashes(page, '#forest-svg'), [], `forest, step ${k}`);
    assert.deepEqual(await captionClashes(page, '#heap-svg'), [], `heap, step ${k}`);
    // The saved SVG, drawn in the page for measuring.
    await page.evaluate(() => {
      const holder = document.createElement('div');
      holder.id = 'saved';
      holder.innerHTML = window.HuffmanStepper.drawingSvg();
      for (const group of holder.querySelectorAll('.slot')) group.dataset.node = group.dataset.slot;
      document.body.appendChild(holder);
    });
    assert.deepEqual(await captionClashes(page, '#saved svg'), [], `saved SVG, step ${k}`);
    await page.evaluate(() => document.getElementById('saved').remove());
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// The micro-steps [k, j] of a page to check: every one of a build of at
/// most \p every steps, else the micro-steps of the steps \p at (all of a
/// step's for a negative j).
const microSteps = (page) => page.evaluate(() => window.HuffmanStepper.microSteps().map((list) => list.length));

test('no text of a drawing runs into another text, an edge or a node: heap, forest, finished tree, saved SVG, paper', async () => {
  const { page, context, seen } = await watchedPage(browser, screen);
  const ascending = Array.from({ length: 100 }, (_, i) => i + 1);
  // (The saved SVG is checked where it draws the step at half its size or
  // more: shrunk further, the browser rounds its glyphs' boxes up.)
  const builds = [
    // Each micro-step of a small build: the node taken out, slot numbers, captions under nodes.
    { url: stepperPage([5, 3, 8, 1, 9, 2, 7]), steps: 'all', saved: true },
    { url: stepperPage(twenty), steps: [0, 1, 2, 5, 13, 30, 56, 57], saved: true },
    // The two rows of the deepest level, its sifts micro-step by micro-step.
    { url: stepperPage(ascending), steps: [1, 2, 150, 296, 297], whole: [1] },
    { url: stepperPage(hundred), steps: [0, 1, 4, 100, 200, 297] },
    { url: stepperPage([2147483646, -40000, 7, 1, -40000, 12, -1]), steps: 'all', saved: true },
    // Captions of symbols: CJK beside the forest's nodes, under the heap's; a finished tree with names.
    { url: textPage('哈夫曼编码把常见的字符编得短，罕见的字符编得长。压缩就是这样来的：频率越高，码字越短。abc'), steps: [0, 3, 20, 46, 47, 60, 80, 92], saved: true },
    { url: textPage('It was the best of times, it was the worst of times; 哈夫曼编码, 2 KB of text. '), steps: [0, 30, 60, 75, 76] },
  ];
  for (const { url, steps, whole = [], saved } of builds) {
    await page.goto(url);
    const counts = await microSteps(page);
    const shownSteps = steps === 'all' ? counts.map((_, k) => k) : steps;
    for (const k of shownSteps) {
      const subs = steps === 'all' || whole.includes(k) ? [...Array(counts[k]).keys()] : [0, counts[k] - 1];
      for (const j of subs) {
        await page.evaluate(([k, j]) => {
          window.HuffmanStepper.go(k, j);
          document.getAnimations().forEach((glide) => glide.finish());
        }, [k, j]);
        assert.deepEqual(await drawingClashes(page, '#heap-svg, #forest-svg'), [], `${url} step ${k}.${j}`);
      }
      if (!saved) continue;
      await page.evaluate(() => {
        const holder = document.body.appendChild(document.createElement('div'));
        holder.id = 'saved';
        holder.innerHTML = window.HuffmanStepper.drawingSvg();
      });
      assert.deepEqual(await drawingClashes(page, '#saved svg'), [], `${url} step ${k}: the saved SVG`);
      await page.evaluate(() => document.getElementById('saved').remove());
    }
    await page.emulateMedia({ media: 'print' });
    await page.evaluate(() => window.HuffmanStepper.renderPrint());
    assert.deepEqual(await drawingClashes(page, '#print-steps svg:not(.slice)'), [], `${url} on paper`);
    await page.emulateMedia({ media: 'screen' });
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('each leaf of the heap tree shows its #n, and the forest at 100 weights where the zoom makes it readable', async () => {
  const { page, context, seen } = await watchedPage(browser, screen);
  await page.goto(`${stepperPage([4, 4, 4, 1, 4])}#step=0`);
  const named = await page.$$eval('#heap-svg .node.leaf', (groups) =>
    groups.map((group) => [group.querySelector('text').textContent, group.querySelector('text.name')?.textContent])
  );
  const record = json([4, 4, 4, 1, 4]);
  assert.deepEqual(
    named.sort(),
    record.steps[0].nodes.map((id) => [String(record.tree.nodes[id].weight), `#${record.tree.nodes[id].position}`]).sort(),
    'every leaf named by its input position'
  );
  await page.goto(`${stepperPage(hundred)}#step=0`);
  const shownNames = () => page.$$eval('#forest-svg text.name', (texts) => texts.filter((text) => text.getClientRects().length).length);
  assert.equal(await shownNames(), 0, 'too small to read at fit');
  await page.focus('#forest-svg');
  for (let i = 0; i < 8; i++) await page.keyboard.press('+');
  const readable = await page.$$eval('#forest-svg text.name', (texts) =>
    texts.filter((text) => text.getClientRects().length).map((text) => text.getBoundingClientRect().height)
  );
  assert.equal(readable.length, 100, 'every leaf named once zoomed in');
  assert.ok(Math.min(...readable) >= 7, `names ${Math.min(...readable)} px`);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('after "Next bit" the finished tree\'s lit path and the decoding buttons are both in view, 1280×900 and 390 px', async () => {
  const text = 'It was the best of times, it was the worst of times; 哈夫曼编码, 2 KB of text. '.repeat(26);
  const url = textPage(text);
  for (const options of [screen, { viewport: { width: 390, height: 800 } }]) {
    const { page, context, seen } = await watchedPage(browser, options);
    await page.goto(url + '#step=9999');
    for (let i = 0; i < 3; i++) await page.click('#decode-next');
    const inView = await page.evaluate(() => {
      const within = (element) => {
        const r = element.getBoundingClientRect();
        return r.width > 0 && r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
      };
      const lit = [...document.querySelectorAll('#forest-svg .decode-path, #forest-svg .decode-leaf')];
      return { lit: lit.length, litInView: lit.every(within), buttons: ['decode-first', 'decode-prev', 'decode-next', 'decode-last'].every((id) => within(document.getElementById(id))) };
    });
    assert.ok(inView.lit >= 2, `${inView.lit} nodes lit`);
    assert.deepEqual(inView, { lit: inView.lit, litInView: true, buttons: true }, `${options.viewport.width} px`);
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
});

/// The pseudocode lines enclosing each line, by the kind of step.
const enclosing = {
  load: { input: ['build'], rest: ['build', 'heapify', 'siftDown', 'whileDown'] },
  removal: { take: ['build', 'loop', 'merge', 'removeMin'], rest: ['build', 'loop', 'merge', 'removeMin', 'callDown', 'siftDown', 'whileDown'] },
  insertion: { arrive: ['build', 'loop', 'merge', 'insert'], rest: ['build', 'loop', 'merge', 'insert', 'whileUp'] },
};

test('the pseudocode marks the lines enclosing the current one as active, and one line alone is current', async () => {
  const weights = [1, 1, 1, 1, 2, 0, 7, 3];
  const record = json(weights);
  const { page, context, seen } = await watchedPage(browser, screen);
  await page.goto(stepperPage(weights));
  const kinds = new Set();
  for (;;) {
    const shown = await page.evaluate(() => {
      const list = document.querySelector('[data-pseudocode]');
      const style = (element) => getComputedStyle(element).backgroundColor;
      const current = [...list.querySelectorAll('[aria-current="step"]')];
      return {
        step: Number(document.documentElement.dataset.step),
        current: current.map((item) => item.dataset.line),
        active: [...list.querySelectorAll('[data-active]')].map((item) => item.dataset.line),
        looks: [...list.querySelectorAll('[data-active]')].map(style),
        plain: style(list.querySelector('li:not([data-active]):not([aria-current])')),
        currentLook: current.length ? style(current[0]) : null,
      };
    });
    const kind = record.steps[shown.step].kind;
    kinds.add(kind);
    assert.equal(shown.current.length, 1, `step ${shown.step}: one current line`);
    const table = enclosing[kind];
    assert.deepEqual(shown.active.sort(), [...(table[shown.current[0]] || table.rest)].sort(), `step ${shown.step}: ${shown.current[0]}`);
    for (const look of shown.looks) assert.ok(look !== shown.plain && look !== shown.currentLook, 'a lighter mark of its own');
    const before = await state(page);
    await page.keyboard.press('ArrowDown');
    const after = await state(page);
    if (after.step === before.step && after.sub === before.sub) break;
  }
  assert.deepEqual([...kinds].sort(), ['insertion', 'load', 'removal']);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('print: the finished tree at every size with every leaf\'s weight readable, a text with its codes and totals, columns named as on screen', async () => {
  // As wide as an A4 page inside its 12 mm margins (186 mm at 96 px an inch).
  const { page, context, seen } = await watchedPage(browser, { viewport: { width: 703, height: 1000 } });
  for (const weights of [[0, 1, 2, 3, 4, 5, 6], twenty, hundred]) {
    await page.goto(`${stepperPage(weights)}#step=9999`);
    await page.emulateMedia({ media: 'print' });
    await page.waitForFunction(() => document.querySelector('[data-print-tree] svg'));
    const printed = await page.evaluate(() => {
      const leaves = new Map();
      const whole = new Set();
      for (const svg of document.querySelectorAll('[data-print-tree] svg')) {
        const box = svg.getBoundingClientRect();
        const scale = svg.getScreenCTM().a;
        for (const group of svg.querySelectorAll('[data-node]')) {
          const r = group.querySelector(':scope > :is(rect, circle, ellipse)').getBoundingClientRect();
          if (!(r.left >= box.left - 0.5 && r.right <= box.right + 0.5 && r.width > 0)) continue;
          whole.add(group.dataset.node);
          if (group.classList.contains('leaf')) leaves.set(group.dataset.node, [group.querySelector('text').textContent, 13 * scale]);
        }
      }
      if (whole.size !== document.querySelectorAll('[data-print-tree] svg')[0].querySelectorAll('[data-node]').length) return { whole: whole.size, leaves: [] };
      const page = document.querySelector('[data-print-tree]').getBoundingClientRect().width;
      return { leaves: [...leaves.values()], widest: Math.max(...[...document.querySelectorAll('[data-print-tree] svg')].map((svg) => svg.getBoundingClientRect().width)), page };
    });
    assert.equal(printed.leaves.length, weights.length, `${weights.length} weights: every leaf whole on paper`);
    assert.deepEqual(printed.leaves.map(([w]) => Number(w)).sort((a, b) => a - b), [...weights].sort((a, b) => a - b));
    assert.ok(Math.min(...printed.leaves.map(([, size]) => size)) >= 7, `${weights.length} weights: labels readable on paper`);
    assert.ok(printed.widest <= printed.page + 0.5, 'no drawing wider than the paper');
    await page.emulateMedia({ media: 'screen' });
  }
  const source = 'abracadabra 哈夫曼';
  await page.goto(`${textPage(source)}#step=9999`);
  const screenColumns = await page.$$eval('#codes th', (cells) => cells.map((cell) => cell.textContent));
  const screenTotals = await page.$$eval('#text-totals li', (items) => items.map((item) => item.textContent));
  const screenSymbols = await page.$$eval('#text-symbols li', (items) => items.map((item) => item.textContent));
  await page.emulateMedia({ media: 'print' });
  await page.waitForFunction(() => document.querySelector('[data-print-text]'));
  const paper = await page.evaluate(() => ({
    columns: [...document.querySelector('.print-codes table').querySelectorAll('th')].map((cell) => cell.textContent),
    totals: [...document.querySelectorAll('[data-print-text] .totals li')].map((item) => item.textContent),
    symbols: [...document.querySelectorAll('[data-print-text] .text-symbols li')].map((item) => item.textContent),
  }));
  assert.deepEqual(paper, { columns: screenColumns, totals: screenTotals, symbols: screenSymbols });
  assert.equal(screenSymbols.length, [...source].length);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('words: the combined node has one name and 父节点 is the heap\'s parent only, 槽位 and 载入 throughout, the legend\'s marks told apart and kept in practice', async () => {
  const { page, context, seen } = await watchedPage(browser, { ...screen, locale: 'zh-CN' });
  const weights = [1, 1, 1, 1, 2];
  await page.goto(stepperPage(weights));
  const said = new Set();
  for (;;) {
    const before = await state(page);
    said.add(await page.textContent('#action'));
    said.add(await page.textContent('#sentence'));
    for (const label of await page.$$eval('[aria-label]', (all) => all.map((element) => element.getAttribute('aria-label')))) said.add(label);
    await page.keyboard.press('ArrowDown');
    const after = await state(page);
    if (after.step === before.step && after.sub === before.sub) break;
  }
  const all = [...said].join('\n') + (await page.textContent('body'));
  assert.match(all, /合并节点/);
  // 父节点 only where a slot's parent is meant: compared with, coming down, passed.
  for (const line of all.split('\n')) {
    for (const match of line.matchAll(/父节点/g)) {
      const around = line.slice(Math.max(0, match.index - 12), match.index + 12);
      assert.doesNotMatch(around, /插入父节点 |把父节点|，父节点|父节点，含|圆形：父节点/, around);
    }
  }
  // The page's own strings, both tables (the console's golden label aside).
  const script = await page.evaluate(() => [...document.scripts].map((s) => s.textContent).join(''));
  assert.doesNotMatch(script.replaceAll('插入父节点之后的堆', ''), /槽(?!位)|装入|插入父节点|把父节点/);
  // The two red marks look different and say so.
  const marks = await page.evaluate(() => {
    const stroke = (selector) => getComputedStyle(document.querySelector(selector)).stroke;
    return {
      put: [stroke('[data-mark="put"] .halo'), stroke('[data-mark="put"] > svg > circle')],
      moving: stroke('[data-mark="moving"] circle'),
      words: ['put', 'moving'].map((mark) => document.querySelector(`[data-mark="${mark}"] span`).textContent.split('：')[0]),
    };
  });
  assert.equal(marks.put[0], marks.moving, 'both red');
  assert.notEqual(marks.put[1], marks.moving, 'the ring stands round a plain node');
  assert.notEqual(marks.words[0], marks.words[1]);
  const swatches = () =>
    page.$$eval('[data-legend] svg *', (parts) => parts.map((part) => `${getComputedStyle(part).fill} ${getComputedStyle(part).stroke} ${getComputedStyle(part).strokeDasharray}`));
  const outside = await swatches();
  await page.goto(`${stepperPage(weights)}#practice`);
  await page.waitForFunction(() => document.documentElement.dataset.practiceAsk);
  assert.deepEqual(await swatches(), outside, 'the swatches keep their colours in practice');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('axe-core finds nothing serious at 20 and 100 weights and on a text, in both languages, at 1280 and 390 px', async () => {
  for (const viewport of [screen.viewport, { width: 390, height: 800 }]) {
    const { page, context } = await watchedPage(browser, { viewport, locale: 'en-US' });
    for (const url of [stepperPage(twenty), `${stepperPage(hundred)}#step=40`, `${textPage('abracadabra 哈夫曼')}#step=9999`]) {
      await page.goto(url);
      assert.deepEqual(await accessibilityProblems(page), [], `${url} in English`);
      await page.click('#lang');
      assert.deepEqual(await accessibilityProblems(page), [], `${url} in Chinese`);
    }
    await context.close();
  }
});

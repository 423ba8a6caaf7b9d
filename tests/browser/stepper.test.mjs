// The page of huffman-trace --html in chromium: every step against the native
// program's trace and JSON, the controls, the fragment, print, and its text.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import {
  launch, watchedPage, stepperPage, textPage, trace, traceLines, json, shown, shownMicro, pausedHash, expectedMicroSteps, drawnCodes,
  policyRefusals, keepRefusals, scriptPolicy, injectedScripts, gotoStep, hundred, pageLists, accessibilityProblems, contrast, pdfPages, forestNodes, rootsInRemovalOrder,
  declaredNames, assertNoneGlobal,
} from './support.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

for (const [name, weights] of Object.entries(pageLists)) {
  test(`every step matches the program: ${name}`, async () => {
    const lines = traceLines(weights);
    const record = json(weights);
    const { page, context, seen } = await watchedPage(browser);
    await page.goto(stepperPage(weights));
    const count = Number(await page.getAttribute('html', 'data-steps'));
    assert.equal(count, 3 * (weights.length - 1) + 1);
    for (let k = 0; k < count; k++) {
      if (k > 0) await page.keyboard.press('ArrowRight');
      const now = await shown(page);
      assert.equal(now.step, k);
      assert.equal(now.line, lines[k], `line of step ${k}`);
      assert.deepEqual(now.arrayPath, record.steps[k].path, `array path of step ${k}`);
      assert.deepEqual(now.treePath, record.steps[k].path, `tree path of step ${k}`);
      assert.equal(now.slots, record.steps[k].heap.length);
      // What the drawings mark besides the path: the node a removal took out
      // (beside the heap), the slot an insertion came to rest in, the node
      // the step moved in the forest; no bits before the tree is finished.
      const { kind, node, path } = record.steps[k];
      assert.deepEqual(now.taken, kind === 'removal' ? [record.tree.nodes[node].weight] : [], `taken out at step ${k}`);
      const rest = kind === 'insertion' ? [path[path.length - 1]] : [];
      assert.deepEqual(now.arrayRest, rest, `array's resting slot at step ${k}`);
      assert.deepEqual(now.treeRest, rest, `tree's resting slot at step ${k}`);
      assert.deepEqual(now.forestMoved, node === null ? [] : [node], `forest's moved node at step ${k}`);
      if (k < count - 1) assert.equal(now.bits, 0, `no bits on the forest's edges at step ${k}`);
    }
    // The finished tree's edges spell each leaf's code.
    const drawn = await drawnCodes(page);
    assert.deepEqual(drawn.wrong, [], 'each bit names its edge\'s side and sits on it');
    const leafOf = (position) => record.tree.nodes.findIndex((node) => node.position === position);
    assert.deepEqual(drawn.codes, Object.fromEntries(record.codes.map((leaf) => [leafOf(leaf.position), leaf.code])));
    assert.deepEqual(seen.requests, []);
    assert.deepEqual(seen.errors, []);
    await context.close();
  });
}

test('buttons, keys, the slider and play', async () => {
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(stepperPage([0, 1, 2, 3, 4, 5, 6]));
  const step = async () => (await shown(page)).step;
  await page.click('#next');
  assert.equal(await step(), 1);
  await page.click('#last');
  assert.equal(await step(), 18);
  await page.click('#prev');
  assert.equal(await step(), 17);
  await page.click('#first');
  assert.equal(await step(), 0);
  await page.locator('body').click({ position: { x: 5, y: 5 } });
  const keys = [
    ['End', 18], ['Home', 0], ['PageDown', 3], ['PageDown', 6], ['ArrowRight', 7], ['PageUp', 6], ['PageUp', 3],
    ['ArrowLeft', 2], ['ArrowLeft', 1], ['ArrowLeft', 0], ['ArrowLeft', 0], ['PageUp', 0],
  ];
  for (const [key, expected] of keys) {
    await page.keyboard.press(key);
    assert.equal(await step(), expected, key);
  }
  await page.focus('#slider');
  await page.keyboard.press('ArrowRight'); // the slider moves one step, not two
  assert.equal(await step(), 1);
  await page.locator('#slider').fill('12');
  assert.equal(await step(), 12);
  assert.equal(await pausedHash(page, '#step=12'), '#step=12');

  await page.selectOption('#speed', '150');
  await page.locator('body').click({ position: { x: 5, y: 5 } });
  await page.keyboard.press('Home');
  await page.keyboard.press(' ');
  assert.equal(await page.getAttribute('#play', 'aria-pressed'), 'true');
  await page.waitForFunction(() => Number(document.getElementById('slider').value) >= 3);
  await page.keyboard.press(' ');
  assert.equal(await page.getAttribute('#play', 'aria-pressed'), 'false');
  const paused = await step();
  await page.waitForTimeout(400);
  assert.equal(await step(), paused, 'paused playback stays put');
  await page.click('#play');
  await page.waitForFunction(() => Number(document.getElementById('slider').value) === 18);
  await page.waitForFunction(() => document.getElementById('play').getAttribute('aria-pressed') === 'false');
  // Play on the last step starts again from the first.
  await page.click('#play');
  assert.equal(await page.getAttribute('#play', 'aria-pressed'), 'true');
  assert.ok((await step()) < 18, 'play on the last step goes back to the start');
  await page.click('#play');
  // Space on a focused button is that button's click, and only that.
  await page.click('#first');
  await page.focus('#next');
  await page.keyboard.press(' ');
  assert.equal(await step(), 1, 'Space on Next steps once');
  assert.equal(await page.getAttribute('#play', 'aria-pressed'), 'false', 'Space on Next does not play');
  await page.focus('#play');
  await page.keyboard.press(' ');
  assert.equal(await page.getAttribute('#play', 'aria-pressed'), 'true', 'Space on Play plays');
  await page.keyboard.press(' ');
  assert.equal(await page.getAttribute('#play', 'aria-pressed'), 'false', 'Space on Play again pauses');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the fragment opens a step and follows it', async () => {
  const { page, context } = await watchedPage(browser);
  const lines = traceLines([0, 1, 2, 3, 4, 5, 6]);
  const url = stepperPage([0, 1, 2, 3, 4, 5, 6]);
  await page.goto(`${url}#step=5`);
  assert.equal((await shown(page)).line, lines[5]);
  await page.keyboard.press('ArrowRight');
  assert.equal(await pausedHash(page, '#step=6'), '#step=6');
  // A run of steps is written once it pauses; an address taken from the
  // browser's bar meanwhile (the page loses focus to it) names the step shown.
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowRight');
  const [focusLost, stepShown] = await page.evaluate(() => {
    window.dispatchEvent(new Event('blur'));
    return [location.hash, document.getElementById('slider').value];
  });
  assert.deepEqual([focusLost, stepShown], ['#step=9', '9'], 'the address when the page loses focus');
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowLeft');
  assert.equal(await pausedHash(page, '#step=6'), '#step=6', 'the address once a run of steps pauses');
  for (let i = 0; i < 2; i++) await page.keyboard.press('ArrowRight');
  const hidden = await page.evaluate(() => {
    document.dispatchEvent(new Event('visibilitychange'));
    return location.hash;
  });
  assert.equal(hidden, '#step=8', 'the address when the page is hidden');
  await page.goto(`${url}#step=99`);
  // Only the fragment changed: the page follows it after goto returns.
  await page.waitForFunction(() => document.getElementById('slider').value === '18');
  assert.equal((await shown(page)).step, 18, 'a step past the end shows the last');
  await page.evaluate(() => {
    location.hash = '#step=2';
  });
  await page.waitForFunction(() => document.getElementById('slider').value === '2');
  assert.equal((await shown(page)).line, lines[2]);
  await context.close();
});

test('the end shows the finished tree, its codes and the WPL', async () => {
  const { page, context } = await watchedPage(browser);
  const record = json([0, 1, 2, 3, 4, 5, 6]);
  await page.goto(`${stepperPage([0, 1, 2, 3, 4, 5, 6])}#step=18`);
  assert.equal(await page.isVisible('#result'), true);
  const codes = await page.$$eval('#codes tbody tr', (rows) => rows.map((row) => ['code', 'length', 'canonical'].map((name) => row.querySelector(`td.${name}`).textContent).join(' ')));
  assert.deepEqual(codes, record.codes.map((leaf) => `${leaf.code} ${leaf.length} ${leaf.canonical}`));
  assert.match(await page.textContent('#wpl'), /52/);
  assert.equal(await page.locator('#forest-svg .bit').count(), 12, 'a 0 or 1 on each of the 12 edges');
  assert.equal(await page.locator('#forest-svg rect').count(), 7, 'leaves as boxes');
  assert.equal(await page.locator('#forest-svg circle').count(), 6, 'combined nodes as circles');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.isVisible('#result'), false);
  // A text of one distinct symbol: one step, and its code 0 with the WPL its count.
  await page.goto(textPage('aaaa'));
  assert.equal(await page.isVisible('#result'), true);
  const single = await page.$$eval('#codes tbody tr', (rows) => rows.map((row) => ['code', 'length', 'canonical'].map((name) => row.querySelector(`td.${name}`).textContent).join(' ')));
  assert.deepEqual(single, ['0 1 0']);
  assert.match(await page.textContent('#wpl'), /\b4\b/);
  await context.close();
});

test('the forest holds the nodes taken out until the insertion joins them', async () => {
  const { page, context } = await watchedPage(browser);
  const url = stepperPage([5, 2, 7]);
  // Step k: the forest's nodes drawn as held (taken out, not yet joined); a
  // held subtree is held all through (step 4 takes the combined 7 = 2 + 5).
  const expected = [
    { step: 0, held: [] },
    { step: 1, held: ['2'] },
    { step: 2, held: ['2', '5'] },
    { step: 3, held: [] },
    { step: 4, held: ['2', '5', '7'] },
  ];
  for (const { step, held } of expected) {
    await gotoStep(page, `${url}#step=${step}`);
    const drawn = await page.$$eval('#forest-svg [data-node].held > text:first-of-type', (labels) =>
      labels.map((label) => label.textContent).sort()
    );
    assert.deepEqual(drawn, held, `step ${step}`);
  }
  await context.close();
});

test('printing lays out every step', async () => {
  const { page, context } = await watchedPage(browser);
  await page.goto(stepperPage([1, 1, 1, 1, 2]));
  await page.emulateMedia({ media: 'print' });
  await page.waitForFunction(() => document.querySelectorAll('.print-step').length === 13);
  assert.equal(await page.isVisible('.print-step >> nth=12'), true);
  assert.equal(await page.isVisible('#stepper'), false);
  const lines = await page.$$eval('.print-step .trace code', (codes) => codes.map((code) => code.textContent));
  assert.deepEqual(lines, traceLines([1, 1, 1, 1, 2]));
  await context.close();
});

/// The sentence of every step, in both languages, for a list of weights
/// and for a text (whose leaves the sentences name by their symbols): every
/// kind of step, a removal whose new root stays, the last step's "complete".
const sentenceCases = {
  'the weights 5 2 7': {
    url: () => stepperPage([5, 2, 7]),
    en: [
      'Loaded 3 weights and ordered them into a min-heap.',
      "Took the lightest node, 2, from the root; the last slot's node moved to the root and sifted down through slots 0 → 1.",
      "Took the lightest node, 5, from the root; the last slot's node moved to the root and stays there.",
      'Inserted the combined node 7 = 2 + 5 at slot 1; it climbed through slots 1 → 0.',
      "Took the lightest node, 7, from the root; the last slot's node moved to the root and stays there.",
      'Took the last node, 7; the heap is empty.',
      'Inserted the combined node 14 = 7 + 7 at slot 0, where it stays. The tree is complete.',
    ],
    zh: [
      '载入 3 个权值，调整为最小堆。',
      '取出堆顶的最小节点 2；末尾节点移到堆顶，下沉经过槽位 0 → 1。',
      '取出堆顶的最小节点 5；末尾节点移到堆顶，留在原处。',
      '在槽位 1 插入合并节点 7 = 2 + 5，上浮经过槽位 1 → 0。',
      '取出堆顶的最小节点 7；末尾节点移到堆顶，留在原处。',
      '取出最后一个节点 7，堆已空。',
      '在槽位 0 插入合并节点 14 = 7 + 7，它留在原处。树已建成。',
    ],
  },
  'the text <&<>"': {
    url: () => textPage('<&<>"'),
    en: [
      'Loaded 4 weights and ordered them into a min-heap.',
      'Took the lightest node, 1 ("), from the root; the last slot\'s node moved to the root and stays there.',
      'Took the lightest node, 1 (>), from the root; the last slot\'s node moved to the root and sifted down through slots 0 → 1.',
      'Inserted the combined node 2 = 1 (") + 1 (>) at slot 2, where it stays.',
      "Took the lightest node, 1 (&), from the root; the last slot's node moved to the root and stays there.",
      "Took the lightest node, 2, from the root; the last slot's node moved to the root and stays there.",
      'Inserted the combined node 3 = 1 (&) + 2 at slot 1, where it stays.',
      "Took the lightest node, 2 (<), from the root; the last slot's node moved to the root and stays there.",
      'Took the last node, 3; the heap is empty.',
      'Inserted the combined node 5 = 2 (<) + 3 at slot 0, where it stays. The tree is complete.',
    ],
    zh: [
      '载入 4 个权值，调整为最小堆。',
      '取出堆顶的最小节点 1 (")；末尾节点移到堆顶，留在原处。',
      '取出堆顶的最小节点 1 (>)；末尾节点移到堆顶，下沉经过槽位 0 → 1。',
      '在槽位 2 插入合并节点 2 = 1 (") + 1 (>)，它留在原处。',
      '取出堆顶的最小节点 1 (&)；末尾节点移到堆顶，留在原处。',
      '取出堆顶的最小节点 2；末尾节点移到堆顶，留在原处。',
      '在槽位 1 插入合并节点 3 = 1 (&) + 2，它留在原处。',
      '取出堆顶的最小节点 2 (<)；末尾节点移到堆顶，留在原处。',
      '取出最后一个节点 3，堆已空。',
      '在槽位 0 插入合并节点 5 = 2 (<) + 3，它留在原处。树已建成。',
    ],
  },
};

for (const [name, { url, en, zh }] of Object.entries(sentenceCases)) {
  test(`the sentence of every step, on the screen and in print, in both languages: ${name}`, async () => {
    const { page, context, seen } = await watchedPage(browser, { locale: 'en-US' });
    await page.goto(url());
    const onScreen = async () => {
      const said = [];
      // The load's last micro-step (Home opens its first, before any sift).
      await page.evaluate(() => window.HuffmanStepper.go(0));
      for (let k = 0; k < en.length; k++) {
        if (k > 0) await page.keyboard.press('ArrowRight');
        said.push((await shown(page)).sentence);
      }
      return said;
    };
    const inPrint = async (heading) => {
      await page.emulateMedia({ media: 'print' });
      await page.waitForFunction((first) => document.querySelector('.print-step h3')?.textContent === first, heading(0));
      const printed = await page.$$eval('.print-step', (sections) =>
        sections.map((section) => [section.querySelector('h3').textContent, section.querySelector('p:not(.trace)').textContent])
      );
      await page.emulateMedia({ media: 'screen' });
      return printed;
    };
    // The print heads each step as the counter names it: the start (the
    // load), then steps 1 to n-1 of n-1.
    const steps = en.length - 1;
    const enHead = (k) => (k === 0 ? `Start (the load), ${steps} steps to go` : `Step ${k} of ${steps}`);
    const zhHead = (k) => (k === 0 ? `开始（载入），共 ${steps} 步` : `第 ${k} 步，共 ${steps} 步`);
    assert.deepEqual(await onScreen(), en);
    assert.deepEqual(await inPrint(enHead), en.map((said, k) => [enHead(k), said]));
    await page.click('#lang'); // the print follows the language it is switched to
    assert.deepEqual(await onScreen(), zh);
    assert.deepEqual(await inPrint(zhHead), zh.map((said, k) => [zhHead(k), said]));
    assert.deepEqual(seen.errors, []);
    await context.close();
  });
}

test('a text\'s symbols are escaped in the drawings, the code table and the saved SVG', async () => {
  const text = `<&<>"'`;
  const record = JSON.parse(trace(['--json', `--text=${text}`]));
  const symbols = [...record.symbols].sort();
  const { page, context, seen } = await watchedPage(browser);
  for (const step of [0, record.steps.length - 1]) {
    await page.goto(`${textPage(text)}#step=${step}`);
    const onPage = await page.$$eval('#forest-svg .leaf text.small', (labels) => labels.map((label) => label.textContent));
    assert.deepEqual(onPage.sort(), symbols, `the forest's leaves at step ${step}`);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    const saved = await page.evaluate((svg) => {
      const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
      if (doc.querySelector('parsererror')) return { error: doc.querySelector('parsererror').textContent };
      return { labels: [...doc.querySelectorAll('[data-node].leaf text.small')].map((label) => label.textContent).sort() };
    }, readFileSync(await download.path(), 'utf8'));
    assert.deepEqual(saved, { labels: onPage }, `the saved SVG of step ${step} is well-formed and names the leaves`);
  }
  const table = await page.$$eval('#codes tbody tr', (rows) => rows.map((row) => row.firstChild.textContent));
  assert.deepEqual(table, record.codes.map((leaf) => leaf.symbol));
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the policy refuses a base address and sending a form', async () => {
  const { page, context } = await watchedPage(browser);
  const url = stepperPage([5, 2]);
  await page.goto(url);
  assert.deepEqual(await policyRefusals(page), { violated: ['base-uri', 'form-action'], baseURI: url });
  await context.close();
});

test('the policy runs the page\'s own script by its hash and no injected script or handler', async () => {
  for (const [weights, input] of [[[5, 2], null], [null, 'abracadabra']]) {
    const { page, context, seen } = await watchedPage(browser);
    await keepRefusals(page);
    await page.goto(weights ? stepperPage(weights) : textPage(input));
    const policy = await scriptPolicy(page);
    assert.equal(policy.hashes.length, 1, 'one script runs; the record is a data block');
    assert.deepEqual(policy.sources, policy.hashes, 'script-src is the script\'s hash alone');
    assert.deepEqual(policy.handlers, []);
    // The script ran: the page drew the build and steps on.
    await page.keyboard.press('End');
    assert.equal((await shown(page)).step, Number(await page.getAttribute('html', 'data-steps')) - 1);
    assert.deepEqual(await page.evaluate(() => window.refusals), []);
    assert.deepEqual(await injectedScripts(page), {
      ran: [],
      violated: ['script-src-attr', 'script-src-attr', 'script-src-elem', 'script-src-elem'],
    });
    assert.deepEqual(seen.requests, []);
    await context.close();
  }
});

test('language, the live region, saving the drawing', async () => {
  const { page, context } = await watchedPage(browser, { locale: 'zh-CN' });
  await page.goto(`${stepperPage([5, 2])}#step=1`);
  assert.equal(await page.getAttribute('html', 'lang'), 'zh-CN', 'the browser language chooses Chinese');
  assert.match(await page.textContent('#sentence'), /取出堆顶的最小节点 2/);
  assert.equal(await page.getAttribute('#sentence', 'aria-live'), 'polite');
  await page.click('#lang');
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.match(await page.textContent('#sentence'), /Took the lightest node, 2/);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const svg = readFileSync(await download.path(), 'utf8');
  assert.match(svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
  assert.match(svg, /GetMinNode\(\)后得到的堆：5 /);
  assert.equal(download.suggestedFilename(), 'huffman-step-1.svg');
  await context.close();
});

test('390 px wide needs no sideways scrolling, even at 100 weights', async () => {
  for (const weights of [[0, 1, 2, 3, 4, 5, 6], hundred]) {
    const { page, context } = await watchedPage(browser, { viewport: { width: 390, height: 800 } });
    for (const step of [0, 40, 3 * (weights.length - 1)]) {
      await page.goto(`${stepperPage(weights)}#step=${step}`);
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= 390, `${weights.length} weights, step ${step}: ${width} px wide`);
    }
    await context.close();
  }
});

test('the Chinese label is drawn with real glyphs', async () => {
  const { page, context } = await watchedPage(browser);
  await page.goto(`${stepperPage([5, 2])}#step=1`);
  const png = await page.locator('[data-trace-line]').screenshot();
  assert.ok(png.length > 500);
  // Two different characters drawn in the line's font: blank boxes would
  // look alike, real glyphs do not; and neither may be empty.
  const glyphs = await page.evaluate(() => {
    const font = getComputedStyle(document.querySelector('[data-trace-line]')).font;
    const draw = (text) => {
      const canvas = document.createElement('canvas');
      canvas.width = 64;
      canvas.height = 64;
      const context = canvas.getContext('2d');
      context.font = font.replace(/\d+(\.\d+)?px/, '40px');
      context.fillText(text, 8, 48);
      return Array.from(context.getImageData(0, 0, 64, 64).data).join(',');
    };
    const blank = draw(' ');
    return { a: draw('堆'), b: draw('得'), blank };
  });
  assert.notEqual(glyphs.a, glyphs.blank);
  assert.notEqual(glyphs.a, glyphs.b);
  await context.close();
});

test('the page script runs strict and leaves no name behind but window.HuffmanStepper', async () => {
  const { page, context, seen } = await watchedPage(browser);
  // The window's own names before any script of the page runs.
  await page.addInitScript(() => {
    window.namesBeforeThePage = Object.getOwnPropertyNames(window);
  });
  await page.goto(stepperPage([5, 2]));
  const added = await page.evaluate(() => {
    const before = new Set(window.namesBeforeThePage);
    return Object.getOwnPropertyNames(window).filter((name) => !before.has(name) && name !== 'namesBeforeThePage');
  });
  assert.deepEqual(added, ['HuffmanStepper']);
  const script = await page.evaluate(() => [...document.scripts].find((element) => !element.type).textContent);
  // The bundle: the directive, then one function run at once, holding
  // every module's names; nothing of the page's stands outside it.
  assert.match(script, /^\s*(\/\/.*\n)*'use strict';\n\(\(\)=>\{.*\}\)\(\);\n?$/s, 'one strict IIFE');
  // The modules' top-level declarations (const, let, function, class, in
  // web/stepper/ and its folders) stay in the bundle's own scope: none is a
  // global binding of the page.
  const modules = new URL('../../web/stepper/', import.meta.url);
  const files = readdirSync(modules, { recursive: true }).filter((file) => file.endsWith('.js'));
  const declared = declaredNames(files.map((file) => new URL(file, modules)));
  assert.ok(declared.length > 100, `found the declarations: ${declared}`);
  await assertNoneGlobal(page, declared);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the marks of the drawings and the array stand 3:1 apart from the page and from one another', async () => {
  const { page, context } = await watchedPage(browser);
  const weights = [0, 1, 2, 3, 4, 5, 6];
  const record = json(weights);
  // An insertion whose heap holds, off its path, a combined node and a leaf.
  const offPath = (step, leaf) =>
    step.nodes.some((id, slot) => !step.path.includes(slot) && (record.tree.nodes[id].position === undefined) !== leaf);
  const k = record.steps.findIndex((step) => step.kind === 'insertion' && offPath(step, true) && offPath(step, false));
  assert.ok(k > 0);
  await page.goto(`${stepperPage(weights)}#step=${k}`);
  const colours = await page.evaluate(() => {
    const style = (selector) => {
      const element = document.querySelector(selector);
      if (!element) throw new Error(`nothing matches ${selector}`);
      return getComputedStyle(element);
    };
    return {
      paper: style('html').backgroundColor,
      // A visited slot is a ring drawn round the node that stands in it.
      visited: style('#heap-svg .slot.visited .halo').fill,
      combined: style('#heap-svg .node.combined circle').fill,
      combinedText: style('#heap-svg .node.combined text').fill,
      leaf: style('#heap-svg .node.leaf circle').fill,
      leafText: style('#heap-svg .node.leaf text').fill,
      lit: style('#heap-svg .slot.lit .halo').stroke,
      forestCombined: style('#forest-svg .combined circle').fill,
      forestLeaf: style('#forest-svg .leaf rect').fill,
      moved: style('#heap-svg .slot.moved .halo').stroke,
      edge: style('#heap-svg line').stroke,
      cellVisited: style('#heap-array li.visited').backgroundColor,
      cellVisitedText: style('#heap-array li.visited').color,
      cellBorder: style('#heap-array li').borderTopColor,
      buttonBorder: style('#next').borderTopColor,
    };
  });
  const pairs = [
    ['visited', 'paper', 3], ['combined', 'paper', 3], ['visited', 'combined', 3], ['visited', 'leaf', 3],
    ['forestCombined', 'paper', 3], ['forestCombined', 'forestLeaf', 3], ['moved', 'paper', 3], ['edge', 'paper', 3],
    ['cellVisited', 'paper', 3], ['cellBorder', 'paper', 3], ['buttonBorder', 'paper', 3],
    ['lit', 'paper', 3], ['lit', 'visited', 3],
    ['leafText', 'leaf', 4.5], ['combinedText', 'combined', 4.5], ['cellVisitedText', 'cellVisited', 4.5],
  ];
  for (const [a, b, least] of pairs) {
    const ratio = contrast(colours[a], colours[b]);
    assert.ok(ratio >= least, `${a} (${colours[a]}) on ${b} (${colours[b]}): ${ratio.toFixed(2)}:1, below ${least}:1`);
  }
  await context.close();
});

test('a screen reader hears each node as slot, weight and symbol, and the drawings by name', async () => {
  const { page, context } = await watchedPage(browser, { locale: 'en-US' });
  await page.goto(`${textPage('abracadabra')}#step=3`);
  const said = await page.evaluate(() => ({
    heap: document.getElementById('heap-svg').getAttribute('aria-label'),
    forest: document.getElementById('forest-svg').getAttribute('aria-label'),
    slots: [...document.querySelectorAll('#heap-svg [data-slot]')].map((g) => [g.getAttribute('role'), g.getAttribute('aria-label')]),
    cells: [...document.querySelectorAll('#heap-array [data-slot]')].map((li) => li.getAttribute('aria-label')),
    taken: document.querySelector('#heap-svg .taken')?.getAttribute('aria-label') ?? null,
  }));
  const record = JSON.parse(trace(['--json', '--text=abracadabra']));
  const step = record.steps[3];
  const name = (id, slot) => {
    const node = record.tree.nodes[id];
    const under = (n) => (n.position === undefined ? [...under(record.tree.nodes[n.left]), ...under(record.tree.nodes[n.right])] : [record.symbols[n.position]]);
    const what = node.position === undefined ? `combined node of ${under(node).join(' ')}` : `symbol ${record.symbols[node.position]}`;
    const marks = [step.path.includes(slot) ? ', on the path' : '', step.path.at(-1) === slot ? ', moved' : ''].join('');
    return `slot ${slot}: weight ${node.weight}, ${what}${marks}`;
  };
  assert.equal(said.heap, 'The heap as a binary tree');
  assert.equal(said.forest, 'The forest of subtrees');
  assert.deepEqual(said.slots, step.nodes.map((id, slot) => ['img', name(id, slot)]));
  assert.deepEqual(said.cells, step.nodes.map((id, slot) => name(id, slot)));
  assert.equal(said.taken, null, 'an insertion takes nothing out');
  await page.goto(`${stepperPage([5, 2, 7])}#step=1`);
  assert.equal(await page.getAttribute('#heap-svg .taken', 'aria-label'), 'taken out: weight 2');
  assert.equal(await page.getAttribute('#heap-svg [data-slot="0"]', 'aria-label'), 'slot 0: weight 5, leaf #0, on the path');
  await page.goto(`${stepperPage([5, 2, 7])}#step=6`);
  const leaves = await page.$$eval('#forest-svg .leaf', (groups) => groups.map((g) => g.getAttribute('aria-label')));
  assert.deepEqual(leaves, json([5, 2, 7]).codes.map((leaf) => `leaf #${leaf.position}, weight ${leaf.weight}, code ${leaf.code}`));
  assert.equal(await page.locator('#forest-svg .bit[aria-hidden="true"]').count(), 4, 'the bits are said in the codes, not one by one');
  await page.click('#lang');
  assert.equal(await page.getAttribute('#forest-svg .leaf >> nth=0', 'aria-label'), '叶子 #1，权值 2，编码 00');
  assert.equal(await page.getAttribute('#heap-svg [data-slot="0"]', 'aria-label'), '槽位 0：权值 14，合并节点，在路径上，刚移动');
  // Past six symbols a combined node's name says how many more it holds.
  const eight = JSON.parse(trace(['--json', '--text=abcdefgh']));
  const order = [];
  const under = (id) => {
    const node = eight.tree.nodes[id];
    if (node.position === undefined) [node.left, node.right].forEach(under);
    else order.push(eight.symbols[node.position]);
  };
  under(eight.tree.root);
  await page.goto(`${textPage('abcdefgh')}#step=${eight.steps.length - 1}`);
  const english = await page.getAttribute('#heap-svg [data-slot="0"]', 'aria-label');
  assert.ok(english.startsWith('slot 0: weight 8, combined node of ' + order.slice(0, 6).join(' ') + ' and 2 more'), english);
  await page.click('#lang');
  const chinese = await page.getAttribute('#heap-svg [data-slot="0"]', 'aria-label');
  assert.ok(chinese.startsWith('槽位 0：权值 8，合并节点，含 ' + order.slice(0, 6).join(' ') + ' 等 8 个符号'), chinese);
  await context.close();
});

test('axe-core finds nothing serious on the page, in either language, for weights and for a text', async () => {
  for (const url of [`${stepperPage([0, 1, 2, 3, 4, 5, 6])}#step=3`, `${stepperPage([5, 2, 7])}#step=6`, `${textPage('abracadabra 哈夫曼')}#step=4`]) {
    for (const locale of ['en-US', 'zh-CN']) {
      const { page, context } = await watchedPage(browser, { locale });
      await page.goto(url);
      assert.deepEqual(await accessibilityProblems(page), [], `${url} in ${locale}`);
      await context.close();
    }
  }
});

test('play and next look different; PageUp and PageDown step a merge on the slider too', async () => {
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(stepperPage([0, 1, 2, 3, 4, 5, 6]));
  const [play, next] = [await page.locator('#play').screenshot(), await page.locator('#next').screenshot()];
  assert.notDeepEqual(play, next);
  const looks = await page.evaluate(() =>
    ['play', 'next'].map((id) => {
      const button = document.getElementById(id);
      return { background: getComputedStyle(button).backgroundColor, icon: button.querySelector('path').getAttribute('d') };
    })
  );
  assert.notEqual(looks[0].background, looks[1].background, 'play has a colour of its own');
  assert.notEqual(looks[0].icon, looks[1].icon);
  await page.focus('#slider');
  for (const [key, expected] of [['PageDown', 3], ['PageDown', 6], ['PageUp', 3], ['ArrowRight', 4], ['PageUp', 3], ['End', 18], ['PageUp', 15], ['Home', 0]]) {
    await page.keyboard.press(key);
    assert.equal((await shown(page)).step, expected, `${key} on the slider`);
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// The rule each tie names in the sentence, in English and Chinese.
const rules = {
  en: { left: 'Of two equal children the left is taken', stop: 'A child of equal weight stops the descent',
    pass: 'A parent of equal weight is passed on the way up' },
  zh: { left: '两个孩子相等时取左孩子', stop: '相等的孩子使下沉停止', pass: '上浮时越过相等的父节点' },
};

/// Checks micro-step j of step k as shown against what the record says.
function checkMicro(now, expected, record, k, j, lang) {
  const where = `step ${k}, micro-step ${j}`;
  const step = record.steps[k];
  assert.equal(now.step, k, where);
  assert.equal(now.substep, j, where);
  assert.equal(now.substeps, expected.length, `${where}: one micro-step per comparison, and the first action`);
  assert.equal(now.compares, expected[j].compares, `${where}: comparisons so far`);
  assert.deepEqual(now.treeLit, expected[j].lit, `${where}: slots lit in the tree`);
  assert.deepEqual(now.arrayLit, expected[j].lit, `${where}: slots lit in the array`);
  const moving = expected[j].moving === null ? null : { node: expected[j].moving, slot: expected[j].hole };
  assert.deepEqual(now.arrayMoving, moving, `${where}: the moving node in the array`);
  assert.deepEqual(now.treeMoving, moving, `${where}: the moving node in the tree`);
  assert.deepEqual(now.current, [expected[j].line], `${where}: the one pseudocode line lit`);
  assert.deepEqual(now.treeWeights, now.arrayWeights, `${where}: the tree and the array hold the same`);
  const named = Object.entries(rules[lang]).filter(([, words]) => now.sentence.includes(words)).map(([rule]) => rule);
  assert.deepEqual(named, expected[j].rule ? [expected[j].rule] : [], `${where}: the rule named in "${now.sentence}"`);
  if (j === expected.length - 1) {
    assert.deepEqual(now.arrayWeights, step.heap, `${where}: the step's heap at its end`);
    assert.equal(now.line, step.line ?? '', `${where}: the step's line at its end`);
  } else {
    assert.equal(now.line, k > 0 ? record.steps[k - 1].line ?? '' : '', `${where}: the line before, until the end`);
    if (k === 0) assert.equal(now.stepSentence, '', `${where}: no step told before the load`);
  }
}

const tieLists = {
  'left child on equal children': { weights: [0, 0, 0, 1], rule: 'left' },
  'descent stops at an equal child': { weights: [1, 1, 1, 2], rule: 'stop' },
  'climb passes an equal parent': { weights: [1, 1, 1, 1, 2], rule: 'pass' },
};

for (const [name, { weights, rule }] of Object.entries(tieLists)) {
  test(`micro-steps against the record, key by key: ${name}`, async () => {
    for (const lang of ['en', 'zh']) {
      const record = json(weights);
      const expected = expectedMicroSteps(record);
      assert.ok(expected.flat().some((micro) => micro.rule === rule), `the list has a tie of the rule ${rule}`);
      const { page, context, seen } = await watchedPage(browser, { locale: lang === 'zh' ? 'zh-CN' : 'en-US' });
      await page.goto(`${stepperPage(weights)}#step=0&sub=0`);
      for (let k = 0; k < record.steps.length; k++) {
        for (let j = 0; j < expected[k].length; j++) {
          if (k > 0 || j > 0) await page.keyboard.press('ArrowDown');
          checkMicro(await shownMicro(page), expected[k], record, k, j, lang);
        }
      }
      await page.keyboard.press('ArrowDown'); // past the end: stays
      assert.equal((await shownMicro(page)).step, record.steps.length - 1);
      assert.deepEqual(seen.errors, []);
      await context.close();
    }
  });
}

test('micro-steps of a long build against the record, and its long sifts', async () => {
  const record = json(hundred);
  const expected = expectedMicroSteps(record);
  assert.ok(record.steps.some((step) => step.path.length >= 7), 'a sift that passes 7 slots');
  assert.ok(record.steps[0].sifts.some((sift) => sift.path.length >= 5), 'a sift of the load that passes 5 slots');
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(stepperPage(hundred));
  for (let k = 0; k < record.steps.length; k++) {
    for (let j = 0; j < expected[k].length; j++) {
      await page.evaluate(([step, sub]) => window.HuffmanStepper.go(step, sub), [k, j]);
      checkMicro(await shownMicro(page), expected[k], record, k, j, 'en');
    }
  }
  const total = record.steps.reduce((sum, step) => sum + step.compares.length, 0);
  assert.equal(Number(await page.getAttribute('html', 'data-compares')), total);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the counter, the slider and the print count the same states; the end shows the program\'s last line', async () => {
  const weights = [0, 1, 2, 3, 4, 5, 6];
  const { page, context } = await watchedPage(browser, { locale: 'en-US' });
  await page.goto(stepperPage(weights));
  const counted = [];
  for (let k = 0; k < 19; k++) {
    if (k > 0) await page.keyboard.press('ArrowRight');
    counted.push(await page.evaluate(() => [document.getElementById('counter').textContent, document.getElementById('slider').getAttribute('aria-valuetext')]));
  }
  const expected = ['Start (the load), 18 steps to go', ...Array.from({ length: 18 }, (_, i) => `Step ${i + 1} of 18`)];
  assert.deepEqual(counted, expected.map((said) => [said, said]));
  assert.equal(await page.getAttribute('#slider', 'max'), '18');
  await page.emulateMedia({ media: 'print' });
  await page.waitForFunction(() => document.querySelectorAll('.print-step').length === 19);
  assert.deepEqual(await page.$$eval('.print-step h3', (heads) => heads.map((head) => head.textContent)), expected);
  await page.emulateMedia({ media: 'screen' });
  const last = trace(['--encoding=utf-8', '--', ...weights.map(String)]).split('\n')[18];
  assert.equal(last, '21 9 12 4 5 6 6 3 3 1 2 0 1 ');
  assert.equal(await page.textContent('#listing code'), last);
  assert.equal(await page.textContent('#print-steps .listing code'), last);
  for (const list of [[5, 2], [1, 1, 1, 1, 2], hundred]) {
    await page.goto(`${stepperPage(list)}#step=${3 * (list.length - 1)}`);
    const listing = trace(['--encoding=utf-8', '--', ...list.map(String)]).split('\n')[3 * (list.length - 1)];
    assert.equal(await page.textContent('#listing code'), listing, `${list.length} weights`);
  }
  await context.close();
});

test('on paper: title, input, every step, the finished tree, codes and WPL, in a few pages', async () => {
  // Pages at most, by weights: the 100-weight build fits every step's line
  // on about ten pages, not a drawing a step.
  const cases = [
    { weights: [0, 1, 2, 3, 4, 5, 6], pages: 4, drawings: 20 },
    { weights: Array.from({ length: 20 }, (_, i) => (i * 37) % 50), pages: 3, drawings: 1 },
    // 100 weights: no step drawn, the finished tree in slices that fit the paper.
    { weights: hundred, pages: 14, drawings: 'slices' },
  ];
  const { page, context } = await watchedPage(browser, { locale: 'en-US' });
  for (const { weights, pages, drawings } of cases) {
    await page.goto(stepperPage(weights));
    await page.emulateMedia({ media: 'print' });
    const steps = 3 * (weights.length - 1) + 1;
    await page.waitForFunction((n) => document.querySelectorAll('.print-step').length === n, steps);
    const printed = await page.evaluate(() => {
      const root = document.getElementById('print-steps');
      const visited = root.querySelector('.print-step .trace .visited');
      const moved = root.querySelector('.print-step .trace .moved');
      return {
        title: root.querySelector('h1').textContent,
        input: root.querySelector('.print-input').textContent,
        drawings: root.querySelectorAll('svg:not([data-plot])').length,  // the methods' plot is counted apart
        stepDrawings: root.querySelectorAll('.print-step svg').length,
        slices: root.querySelectorAll('.print-tree svg.slice').length,
        codes: root.querySelectorAll('.print-codes tbody tr').length,
        text: root.textContent,
        visited: { weight: getComputedStyle(visited).fontWeight, line: getComputedStyle(visited).textDecorationLine },
        moved: getComputedStyle(moved).outlineStyle,
        lines: [...root.querySelectorAll('.print-step .trace code')].map((code) => code.textContent),
        load: root.querySelector('.print-step .print-array code').textContent,
        marked: [...root.querySelectorAll('.print-step')].map((section) => {
          const slots = (selector) => [...section.querySelectorAll(`.trace ${selector}`)].map((span) => Number(span.dataset.slot));
          return { visited: slots('.visited'), moved: slots('.moved') };
        }),
      };
    });
    assert.equal(printed.title, 'Huffman tree, built by a min-heap');
    assert.equal(printed.input, `Input: ${weights.length} weights: ${weights.join(' ')}`);
    if (drawings === 'slices') {
      assert.equal(printed.stepDrawings, 0, `${weights.length} weights: no step drawn`);
      assert.ok(printed.slices >= 2 && printed.drawings === printed.slices, `${weights.length} weights: the tree in ${printed.slices} slices`);
    } else assert.equal(printed.drawings, drawings, `${weights.length} weights: drawings only where they stay readable`);
    assert.equal(printed.codes, weights.length);
    assert.match(printed.text, new RegExp(`Weighted path length \\(WPL\\): ${json(weights).wpl}`));
    assert.ok(Number(printed.visited.weight) >= 700 && printed.visited.line === 'underline', 'the path is bold and underlined');
    assert.equal(printed.moved, 'solid', 'the resting slot is boxed');
    const lines = traceLines(weights);
    assert.deepEqual(printed.lines, lines, 'every step\'s line, as the program prints it');
    assert.equal(printed.lines[0], '', 'the load has no console line');
    const record = json(weights);
    assert.deepEqual(
      printed.marked.slice(1),
      record.steps.slice(1).map((step) => ({
        visited: [...step.path].sort((a, b) => a - b),
        moved: step.kind === 'insertion' ? [step.path.at(-1)] : [],
      })),
      'each line marks its step\'s path and resting slot'
    );
    assert.equal(printed.load, json(weights).steps[0].heap.map((w) => `${w} `).join(''), 'the load\'s heap');
    const pdf = await page.pdf({ format: 'A4' });
    const count = pdfPages(pdf);
    assert.ok(count >= 1 && count <= pages, `${weights.length} weights: ${count} pages, more than ${pages}`);
    await page.emulateMedia({ media: 'screen' });
  }
  await context.close();
});

test('#step=K is the last micro-step of K, reached from K-1 and back again', async () => {
  const weights = [1, 1, 1, 1, 2];
  const url = stepperPage(weights);
  const record = json(weights);
  const { page, context } = await watchedPage(browser);
  for (let k = 1; k < record.steps.length; k++) {
    await gotoStep(page, `${url}#step=${k}`);
    const direct = await shownMicro(page);
    assert.equal(direct.substep, direct.substeps - 1, `#step=${k} is its last micro-step`);
    await page.goto(`${url}#step=${k - 1}`);
    await page.reload();
    const start = await shownMicro(page);
    for (let j = 0; j < direct.substeps; j++) await page.keyboard.press('ArrowDown');
    const walked = await shownMicro(page);
    assert.deepEqual({ ...walked, animations: 0 }, { ...direct, animations: 0 }, `stepping through step ${k}`);
    assert.equal(await pausedHash(page, `#step=${k}`), `#step=${k}`);
    for (let j = 0; j < direct.substeps; j++) await page.keyboard.press('ArrowUp');
    assert.deepEqual({ ...(await shownMicro(page)), animations: 0 }, { ...start, animations: 0 }, `back to step ${k - 1}`);
  }
  // A micro-step before the end is in the address too, and opens again.
  await gotoStep(page, `${url}#step=2`);
  await page.keyboard.press('ArrowUp');
  const inside = await shownMicro(page);
  assert.equal(await pausedHash(page, `#step=2&sub=${inside.substep}`), `#step=2&sub=${inside.substep}`);
  await page.reload();
  assert.deepEqual({ ...(await shownMicro(page)), animations: 0 }, { ...inside, animations: 0 });
  await context.close();
});

test('the buttons step by micro-step; play runs micro-step by micro-step', async () => {
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(`${stepperPage([0, 1, 2, 3, 4, 5, 6])}#step=1`);
  const at = async () => {
    const now = await shownMicro(page);
    return [now.step, now.substep];
  };
  const substeps = (await shownMicro(page)).substeps;
  await page.click('[data-substep-next]');
  assert.deepEqual(await at(), [2, 0]);
  await page.click('[data-substep-prev]');
  assert.deepEqual(await at(), [1, substeps - 1]);
  await page.click('[data-substep-prev]');
  assert.deepEqual(await at(), [1, substeps - 2]);
  await page.click('#next');
  assert.deepEqual((await at())[0], 2, 'a whole step from inside one ends the next');
  assert.match(await page.textContent('.keys'), /↑ ↓/);
  await page.selectOption('#speed', '150');
  await page.click('#last');
  const seenSteps = new Set();
  await page.click('#play');
  for (let i = 0; i < 12; i++) {
    const [step, sub] = await at();
    seenSteps.add(`${step}.${sub}`);
    await page.waitForTimeout(60);
  }
  await page.click('#play');
  const inside = [...seenSteps].filter((key) => key.startsWith('0.') && key !== '0.0');
  assert.ok(inside.length >= 2, `play shows the load's micro-steps one by one: ${[...seenSteps]}`);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('nodes glide at 1×, and stand still with reduced motion', async () => {
  const url = stepperPage([0, 1, 2, 3, 4, 5, 6]);
  for (const reducedMotion of ['no-preference', 'reduce']) {
    const { page, context } = await watchedPage(browser, { reducedMotion });
    await page.goto(`${url}#step=0`);
    await page.keyboard.press('ArrowDown'); // the root leaves, the last node takes its place
    const durations = await page.evaluate(() => document.getAnimations().map((a) => a.effect.getTiming().duration));
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight'); // the insertion joins two nodes in the forest
    const forest = await page.evaluate(
      () => document.getAnimations().filter((a) => a.effect.target.closest('#forest-svg')).length
    );
    if (reducedMotion === 'reduce') {
      assert.deepEqual(durations, [], 'nothing moves');
      assert.equal(forest, 0);
    } else {
      assert.ok(durations.length >= 2, 'the node glides in the tree and in the array');
      for (const duration of durations) assert.ok(duration >= 250 && duration <= 400, `${duration} ms`);
      assert.ok(forest >= 2, 'the joined nodes glide in the forest');
    }
    await context.close();
  }
});

test("an array node glides from the item it stood in, across rows, and the items share one width", async () => {
  // At 100 weights the array wraps: the root's leaving moves the last slot's
  // node up into slot 0, rows away. The glide must start where that node
  // stood, whatever row and column, with no layout read to find it.
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(`${stepperPage(hundred)}#step=0`);
  const stood = await page.evaluate(() => {
    const items = [...document.querySelectorAll('#heap-array li')];
    const last = items.at(-1);
    return {
      offset: [last.offsetLeft - items[0].offsetLeft, last.offsetTop - items[0].offsetTop],
      widths: new Set(items.map((item) => item.offsetWidth)).size,
      rows: new Set(items.map((item) => item.offsetTop)).size,
    };
  });
  await page.keyboard.press('ArrowDown');
  const start = await page.evaluate(() => {
    const first = document.querySelector('#heap-array li').lastChild;
    const animation = document.getAnimations().find((a) => a.effect.target === first);
    return animation ? animation.effect.getKeyframes()[0].transform : null;
  });
  const glide = { ...stood, start, want: stood.offset };
  assert.ok(glide.rows > 1, 'the array wraps');
  assert.equal(glide.widths, 1, 'every item as wide as the others');
  const [dx, dy] = /translate\(([-\d.]+)px, ([-\d.]+)px\)/.exec(glide.start || '').slice(1).map(Number);
  assert.ok(Math.abs(dx - glide.want[0]) <= 1 && Math.abs(dy - glide.want[1]) <= 1, `${glide.start} against ${glide.want}`);
  // A narrower page wraps the items otherwise: going back, the node glides
  // from slot 0 down to the last slot of the new rows.
  await page.setViewportSize({ width: 520, height: 900 });
  await page.waitForTimeout(100);
  await page.keyboard.press('ArrowUp');
  const back = await page.evaluate(() => {
    const items = [...document.querySelectorAll('#heap-array li')];
    const last = items.at(-1);
    const animation = document.getAnimations().find((a) => a.effect.target === last.lastChild);
    return {
      start: animation ? animation.effect.getKeyframes()[0].transform : null,
      want: [items[0].offsetLeft - last.offsetLeft, items[0].offsetTop - last.offsetTop],
    };
  });
  const [bx, by] = /translate\(([-\d.]+)px, ([-\d.]+)px\)/.exec(back.start || '').slice(1).map(Number);
  assert.ok(Math.abs(bx - back.want[0]) <= 1 && Math.abs(by - back.want[1]) <= 1, `${back.start} against ${back.want}`);
  // The heaviest weights, in bold on the path, fit in their items (measured
  // at rest: a gliding node, moved by its transform, widens its item's
  // scrolled area until it lands).
  await page.click('#last');
  const overflowing = await page.$$eval('#heap-array li', (items) => {
    for (const glide of document.getAnimations()) glide.finish();
    return items.filter((item) => item.scrollWidth > item.clientWidth).map((item) => item.textContent);
  });
  assert.deepEqual(overflowing, []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// The forest's roots as drawn: the nodes of its top row, left to right.
/// A screen reader meets them in the same order: the check of the
/// document's order is part of it.
async function drawnRoots(page) {
  const nodes = await forestNodes(page);
  const top = Math.min(...nodes.map((node) => node.y));
  const roots = nodes.filter((node) => Math.abs(node.y - top) < 0.5).sort((a, b) => a.x - b.x).map((node) => node.id);
  const read = nodes.map((node) => node.id).filter((id) => roots.includes(id));
  assert.deepEqual(read, roots, 'the roots in the document in the order drawn');
  return roots;
}

test('the forest lists its roots by weight, the next two to be joined first and side by side', async () => {
  // Lists with many ties (the heap's own rules break them), and negatives,
  // whose sums come out lighter than the nodes they join.
  const lists = [[1, 1, 1, 1, 2], [3, 1, 2, 1, 3, 2, 1, 2], [4, -3, 4, -1, 0, 4, -3]];
  const { page, context } = await watchedPage(browser, { locale: 'en-US' });
  for (const weights of lists) {
    const record = json(weights);
    const url = stepperPage(weights);
    const weight = (id) => record.tree.nodes[id].weight;
    const last = record.steps.length - 1;
    for (let k = 0; k < last; k++) {
      await gotoStep(page, `${url}#step=${k}`);
      const drawn = await drawnRoots(page);
      const where = `${weights} step ${k}: ${drawn}`;
      assert.deepEqual(drawn, rootsInRemovalOrder(record, k), where);
      // The two that the next insertion joins lead, left child first.
      const next = record.steps.find((step, i) => i > k && step.kind === 'insertion');
      const joined = record.tree.nodes[next.node];
      assert.deepEqual(drawn.slice(0, 2), [joined.left, joined.right], where);
      // The roots still in the heap stand by weight.
      const inHeap = drawn.filter((id) => record.steps[k].nodes.includes(id)).map(weight);
      assert.deepEqual(inHeap, [...inHeap].sort((a, b) => a - b), where);
      // A screen reader hears which roots wait to be joined, and the node
      // the step moved.
      const said = await page.$$eval('#forest-svg [data-node]', (groups) =>
        Object.fromEntries(groups.map((group) => [group.dataset.node, group.getAttribute('aria-label')]))
      );
      for (const id of drawn) {
        const held = !record.steps[k].nodes.includes(id);
        assert.equal(said[id].includes(', waiting to be joined'), held, `${where}: ${said[id]}`);
        assert.equal(said[id].includes(', moved'), k > 0 && record.steps[k].node === id, `${where}: ${said[id]}`);
      }
    }
    await gotoStep(page, `${url}#step=${last}`);
    assert.deepEqual(await drawnRoots(page), [record.tree.root], `${weights}: the finished tree alone`);
  }
  await context.close();
});

test('the finished tree: no two nodes overlap, each combined node above the middle of its children, compact', async () => {
  const twenty = [3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4];
  const { page, context } = await watchedPage(browser);
  for (const weights of [[5, 2, 7], twenty, hundred]) {
    const record = json(weights);
    const url = stepperPage(weights);
    // The finished tree, and forests on the way (roots side by side).
    for (const k of [record.steps.length - 1, Math.floor(record.steps.length / 2), 3]) {
      await gotoStep(page, `${url}#step=${k}`);
      const nodes = await forestNodes(page);
      const at = new Map(nodes.map((node) => [node.id, node]));
      const where = `${weights.length} weights, step ${k}`;
      for (let i = 0; i < nodes.length; i++) {
        for (let j = i + 1; j < nodes.length; j++) {
          const [a, b] = [nodes[i], nodes[j]];
          assert.ok(Math.abs(a.x - b.x) >= 32 || Math.abs(a.y - b.y) >= 32, `${where}: nodes ${a.id} and ${b.id} overlap`);
        }
      }
      for (const node of nodes) {
        const { left, right } = record.tree.nodes[node.id];
        if (left === undefined) continue;
        const [l, r] = [at.get(left), at.get(right)];
        assert.ok(Math.abs(node.x - (l.x + r.x) / 2) < 0.5 && l.x < r.x, `${where}: node ${node.id} above its children`);
        assert.ok(l.y > node.y && Math.abs(l.y - r.y) < 0.5, `${where}: node ${node.id}'s children a level below`);
      }
    }
    // Compact: leaves at many depths, and narrower than every leaf in a row
    // (the load's forest has every leaf a root, one and a half nodes' room
    // apart; the nodes' room grows with the record's widest label).
    const span = async (k) => {
      await gotoStep(page, `${url}#step=${k}`);
      const leaves = (await forestNodes(page)).filter((node) => node.leaf);
      return Math.max(...leaves.map((leaf) => leaf.x)) - Math.min(...leaves.map((leaf) => leaf.x));
    };
    const row = (await span(0)) / 1.5;
    const finished = await span(record.steps.length - 1);
    if (weights.length >= 20) assert.ok(finished < 0.8 * row, `${weights.length} weights: ${finished} wide, ${row} in a row`);
  }
  await context.close();
});

test('the finished tree takes the whole width of the page; before the end the forest shares it up to eight weights', async () => {
  const { page, context } = await watchedPage(browser);
  const url = stepperPage([0, 1, 2, 3, 4, 5, 6]);
  const widths = async () =>
    page.evaluate(() => ({
      forest: document.getElementById('forest-svg').closest('.view').getBoundingClientRect().width,
      views: document.querySelector('.views').getBoundingClientRect().width,
    }));
  await page.goto(`${url}#step=17`);
  const before = await widths();
  assert.ok(before.forest < before.views / 2, `step 17: ${JSON.stringify(before)}`);
  await page.keyboard.press('ArrowRight');
  const end = await widths();
  assert.ok(Math.abs(end.forest - end.views) < 1, `step 18: ${JSON.stringify(end)}`);
  await page.keyboard.press('ArrowLeft');
  assert.deepEqual(await widths(), before, 'back to a share');
  // More than eight weights: the forest has its own row from the start, and
  // the heap and the pseudocode share the row above it.
  for (const [count, whole] of [[8, false], [9, true], [20, true]]) {
    await page.goto(`${stepperPage(Array.from({ length: count }, (_, i) => i))}#step=3`);
    const now = await widths();
    const rows = await page.evaluate(() => {
      const top = (selector) => document.querySelector(selector).closest('.view').getBoundingClientRect().top;
      return { heap: top('#heap-svg'), code: top('[data-pseudocode]'), forest: top('#forest-svg') };
    });
    assert.equal(Math.abs(now.forest - now.views) < 1, whole, `${count} weights: ${JSON.stringify(now)}`);
    if (whole) assert.ok(rows.heap === rows.code && rows.forest > rows.heap, `${count} weights: ${JSON.stringify(rows)}`);
  }
  await context.close();
});

test('the legend explains every mark in both languages, drawn as the drawings draw it', async () => {
  const { page, context } = await watchedPage(browser, { locale: 'en-US' });
  await page.goto(`${stepperPage([0, 1, 2, 3, 4, 5, 6])}#step=3&sub=1`);
  const marks = ['taken', 'put', 'path', 'compared', 'moving', 'leaf', 'combined', 'position', 'bits'];
  const legend = () =>
    page.$$eval('[data-legend] [data-mark]', (items) => Object.fromEntries(items.map((item) => [item.dataset.mark, item.textContent])));
  const english = await legend();
  assert.deepEqual(Object.keys(english), marks);
  for (const [mark, words] of [['taken', /taken out/], ['leaf', /leaf/], ['combined', /combined/], ['position', /#n/], ['bits', /0 and 1/]]) {
    assert.match(english[mark], words, mark);
  }
  await page.click('#lang');
  const chinese = await legend();
  for (const mark of marks) {
    assert.match(chinese[mark], /[\u4e00-\u9fff]/, `${mark} in Chinese: ${chinese[mark]}`);
    assert.notEqual(chinese[mark], english[mark]);
  }
  // Each swatch looks like the mark it explains.
  const looks = await page.evaluate(() => {
    const style = (selector, property) => {
      const element = document.querySelector(selector);
      return element ? getComputedStyle(element)[property] : `no ${selector}`;
    };
    return {
      path: [style('[data-mark="path"] circle:not(.halo)', 'fill'), style('#heap-svg .slot.visited .halo', 'fill')],
      compared: [style('[data-mark="compared"] .halo', 'stroke'), style('#heap-svg .slot.lit .halo', 'stroke')],
      moving: [style('[data-mark="moving"] circle', 'stroke'), style('#heap-svg [data-moving] circle', 'stroke')],
      combined: [style('[data-mark="combined"] circle', 'fill'), style('#forest-svg .combined circle', 'fill')],
      leaf: [style('[data-mark="leaf"] rect', 'fill'), style('#forest-svg .leaf rect', 'fill')],
    };
  });
  await page.goto(`${stepperPage([0, 1, 2, 3, 4, 5, 6])}#step=1`);
  looks.taken = await page.evaluate(() =>
    ['[data-mark="taken"] circle', '#heap-svg .taken circle', '#forest-svg .held rect'].map((selector) => {
      const element = document.querySelector(selector);
      return element ? getComputedStyle(element).strokeDasharray : `no ${selector}`;
    })
  );
  assert.equal(looks.taken[1], looks.taken[2], 'taken out: dashed alike in the heap and the forest');
  looks.taken.pop();
  for (const [mark, [swatch, drawn]] of Object.entries(looks)) assert.equal(swatch, drawn, mark);
  await context.close();
});

test('a join glides a handful of groups, from where every node stood to where the step puts it', async () => {
  const record = json(hundred);
  const url = stepperPage(hundred);
  const first = record.steps.findIndex((step, k) => k > 30 && step.kind === 'insertion');
  const { page, context } = await watchedPage(browser);
  await page.goto(`${url}#step=${first - 1}`);
  // Three joins one after the other, stepping by keys (the roots that glide
  // together at one join are mostly those of the join before), then back.
  const joins = [first, first + 3, first + 6, first + 5];
  let shown = first - 1;
  for (const join of joins) {
    while (shown !== join - 1 && shown !== join + 1) {
      await page.keyboard.press(shown < join ? 'ArrowRight' : 'ArrowLeft');
      shown += shown < join ? 1 : -1;
    }
    const stood = new Map((await forestNodes(page)).map((node) => [node.id, node]));
    await page.keyboard.press(shown < join ? 'ArrowRight' : 'ArrowLeft');
    shown = join;
    const where = `to step ${join}`;
    const glides = await page.evaluate(() =>
      document.getAnimations().filter((a) => a.effect.target.closest('#forest-svg')).length
    );
    // The two joined subtrees, the new node's fade and the roots between the
    // pair and the new node (one group), whatever the forest's size.
    assert.ok(glides >= 2 && glides <= 5, `${where}: ${glides} animations in the forest`);
    await page.evaluate(() => {
      for (const glide of document.getAnimations()) {
        glide.pause();
        glide.currentTime = 0;
      }
    });
    const jumped = [];
    for (const node of await forestNodes(page, false)) {
      const was = stood.get(node.id);
      if (was && Math.hypot(was.x - node.x, was.y - node.y) > 0.5) jumped.push(node.id);
    }
    assert.deepEqual(jumped, [], `${where}: every glide starts where its node stood`);
    await drawnRoots(page);
    const rest = await forestNodes(page);
    const fresh = await context.newPage();
    await fresh.goto(`${url}#step=${join}`);
    const drawn = await forestNodes(fresh);
    await fresh.close();
    assert.equal(rest.length, drawn.length, where);
    for (const node of drawn) {
      const glided = rest.find((other) => other.id === node.id);
      assert.ok(glided && Math.hypot(glided.x - node.x, glided.y - node.y) < 0.5, `${where}: node ${node.id} ends where the step draws it`);
    }
  }
  await context.close();
});

test('the heap tree keeps its place on the page, drawn to the heap of each step and never larger than life; the end gives the room back', async () => {
  // 70 weights: the load's tree is wider than the page, the last heaps small.
  const weights = hundred.slice(0, 70);
  const record = json(weights);
  const { page, context } = await watchedPage(browser);
  const url = stepperPage(weights);
  const sizes = new Set();
  const widths = new Set();
  const count = record.steps.length;
  for (const k of [0, 1, 2, 30, 60, 100, 130, count - 3, count - 2, count - 1]) {
    await gotoStep(page, `${url}#step=${k}`);
    const drawn = await page.evaluate(() => {
      const svg = document.getElementById('heap-svg');
      const rect = svg.getBoundingClientRect();
      const [, , w] = svg.getAttribute('viewBox').split(' ').map(Number);
      const label = svg.querySelector('.node text').getBoundingClientRect();
      const panel = svg.closest('.view').getBoundingClientRect().height;
      return { size: `${rect.width}x${rect.height}`, height: rect.height, panel, w, scale: rect.width / w, label: label.height };
    });
    if (k < count - 1) sizes.add(drawn.size);
    else {
      // The finished heap, one node, in a drawing of its own size, and its
      // panel no taller than its heading, that drawing and its array.
      assert.ok(drawn.height <= 90, `the finished heap's drawing is ${drawn.height} px high`);
      assert.ok(drawn.panel <= 220, `the finished heap's panel is ${drawn.panel} px high`);
    }
    widths.add(drawn.w);
    assert.ok(drawn.scale <= 1.001, `step ${k}: drawn ${drawn.scale} times life size`);
    assert.ok(drawn.label >= (k > count - 10 ? 12.9 : 10), `step ${k}: a label ${drawn.label} px high`);
  }
  assert.equal(sizes.size, 1, `the element keeps its size: ${[...sizes]}`);
  assert.ok(widths.size >= 3, `the drawing follows the heap's size: ${[...widths]}`);
  await context.close();
});

test('each edge of the heap tree runs from its parent slot, below the text under the parent\'s node, to its slot; the saved SVG numbers the slots', async () => {
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(stepperPage([5, 3, 8, 1, 9, 2, 7]));
  const counts = await page.evaluate(() => window.HuffmanStepper.microSteps().map((list) => list.length));
  for (const [k, count] of counts.entries()) {
    for (let j = 0; j < count; j++) {
      const problems = await page.evaluate(([k, j]) => {
        window.HuffmanStepper.go(k, j);
        const svg = document.getElementById('heap-svg');
        const halos = [...svg.querySelectorAll('[data-slot] .halo')].map((halo) => ['cx', 'cy'].map((name) => Number(halo.getAttribute(name))));
        const found = [];
        [...svg.querySelectorAll('.edges line')].forEach((line, edge) => {
          const [slot, parent] = [edge + 1, edge >> 1];
          const [x1, y1, x2, y2] = ['x1', 'y1', 'x2', 'y2'].map((name) => Number(line.getAttribute(name)));
          const node = svg.querySelector(`.nodes [data-at^="${parent}/"]`);
          const below = node.querySelector('text.name, text.caption') !== null;
          const [px, py] = halos[parent];
          const [cx, cy] = halos[slot];
          if (x1 !== px || x2 !== cx || y2 !== cy || (below ? !(y1 > py && y1 < cy) : y1 !== py)) {
            found.push(`edge to slot ${slot}: ${[x1, y1, x2, y2]} from ${[px, py]}${below ? ' (text under it)' : ''} to ${[cx, cy]}`);
          }
        });
        const saved = document.createElement('div');
        saved.innerHTML = window.HuffmanStepper.drawingSvg();
        for (const slot of saved.querySelectorAll('g.slot[data-slot]')) {
          if (slot.querySelector('text.small:not(.name)')?.textContent !== slot.dataset.slot) found.push(`saved slot ${slot.dataset.slot} unnumbered`);
        }
        return found;
      }, [k, j]);
      assert.deepEqual(problems, [], `step ${k}.${j}`);
    }
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

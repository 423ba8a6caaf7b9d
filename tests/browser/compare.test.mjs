// "Why a heap?" ([data-compare]) on the page of huffman-trace --html, in
// chromium: its table against huffman-trace --compare --json, the merge of
// every step by every method against the record, the plot's cursor by keys
// and pointer, both languages, axe-core, paper, the saved drawing, and a page
// without steps.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  accessibilityProblems, browser, hundred, json, launchForTests, openAtTopSpeed, pageFile, pageLists, stepperPage, textPage, trace, watchedPage,
} from './support.mjs';
import { waitQuestion } from './practice_support.mjs';
import { compareInView, compareTable } from './compare_support.mjs';

launchForTests();

/// A node of a method's tree written out whole (a leaf by its id, a merged
/// node as its two children), to tell whether two merges joined the same.
function written(method, id, n) {
  if (id < n) return String(id);
  const [first, second] = method.merges[id - n];
  return `(${written(method, first, n)} ${written(method, second, n)})`;
}

const inputs = {
  ...Object.fromEntries(Object.entries(pageLists).map(([name, weights]) => [name, ['--', ...weights.map(String)]])),
  'a text': ['--text=abracadabra'],
};

test('the table is huffman-trace --compare --json, and the trees that differ are named', async () => {
  const { page, context, seen } = await watchedPage(browser);
  for (const [name, args] of Object.entries(inputs)) {
    await page.goto(pageFile(trace(['--html', ...args])));
    const shown = await compareTable(page);
    assert.deepEqual(shown.methods, JSON.parse(trace(['--compare', '--json', ...args])).methods, name);
    const record = JSON.parse(trace(['--json', ...args]));
    assert.deepEqual(shown.trees, record.compare.methods.map((method) => (method.heapTree ? 'heap' : 'other')), name);
    const others = record.compare.methods.filter((method) => !method.heapTree).length;
    assert.match(shown.note, others ? /: another tree than the heap's, with the same WPL/ : /^All four build the same tree/, name);
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('step by step: what each method did for the merge of the step and what it cost, as the record counts it', async () => {
  const weights = [0, 1, 2, 3, 4, 5, 6];
  const record = json(weights);
  const n = weights.length;
  const heap = record.compare.methods[0];
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(stepperPage(weights));
  await page.evaluate(() => window.HuffmanStepper.go(0));  // the load's end, its sifts done
  await compareInView(page);
  for (let k = 0; k < record.steps.length; k++) {
    if (k > 0) await page.keyboard.press('ArrowRight');
    const shown = await page.evaluate(() => ({
      title: document.querySelector('[data-compare-step-title]').textContent,
      rows: [...document.querySelectorAll('#compare-merge tbody tr')].map((row) => ({
        method: row.dataset.method,
        cost: [Number(row.querySelector('[data-comparisons]').dataset.comparisons), Number(row.querySelector('[data-moves]').dataset.moves)],
        soFar: row.querySelector('[data-so-far]').dataset.soFar,
        other: row.classList.contains('other-nodes'),
        did: row.querySelector('td').textContent,
      })),
      compares: Number(document.documentElement.dataset.compares),
    }));
    const m = k === 0 ? -1 : Math.floor((k - 1) / 3);
    assert.equal(shown.title, m < 0 ? 'Before the first merge' : `Merge ${m + 1} of ${n - 1}: ${record.tree.nodes[n + m].weight} = ${record.tree.nodes[heap.merges[m][0]].weight} + ${record.tree.nodes[heap.merges[m][1]].weight}`);
    assert.deepEqual(shown.rows.map((row) => row.method), ['heap', 'sorted', 'scan', 'queues']);
    record.compare.methods.forEach((method, i) => {
      const row = shown.rows[i];
      const cost = m < 0 ? [method.setup.comparisons, method.setup.moves] : method.merges[m].slice(2);
      assert.deepEqual(row.cost, cost, `${row.method} at step ${k}`);
      const merges = method.merges.slice(0, m + 1);
      const soFar = [method.setup.comparisons + merges.reduce((sum, merge) => sum + merge[2], 0), method.setup.moves + merges.reduce((sum, merge) => sum + merge[3], 0)];
      assert.equal(row.soFar, soFar.join(' '), `${row.method} so far at step ${k}`);
      const other = m >= 0 && (written(method, method.merges[m][0], n) !== written(heap, heap.merges[m][0], n) || written(method, method.merges[m][1], n) !== written(heap, heap.merges[m][1], n));
      assert.equal(row.other, other, `${row.method} takes other nodes at step ${k}`);
      assert.equal(/The heap took/.test(row.did), other, `${row.method} says so at step ${k}`);
    });
    // What each method did for the merge 3 = 1 + 2 (steps 4 to 6), worked
    // out by hand: the sorted list holds 1 2 3 4 5 6 (the 1 a sum) and puts
    // the 3 after the leaf 3; the scan holds 2 3 4 5 6 1, the sum 1 last.
    if (m === 1) {
      assert.deepEqual(shown.rows.map((row) => row.did), [
        'Took merged 1, then leaf 2, from the root, sifting the last node down each time; sifted 3 up from slot 4.',
        'Took merged 1 and leaf 2 from the front; 3 passed 1 and went in before 3, shifting them back.',
        'Scanned 6 weights for merged 1, 5 for leaf 2; closing the gaps shifted 4; appended 3.',
        'Took merged 1 from the sums and leaf 2 from the leaves; appended 3 to the sums.',
      ]);
    }
    // After a merge's insertion the heap's count so far is the tally's.
    if (k === 0 || record.steps[k].kind === 'insertion') assert.equal(Number(shown.rows[0].soFar.split(' ')[0]), shown.compares, `step ${k}`);
  }
  // 0 to 6: the combined 3 climbs above the leaf 3, which the rivals take first.
  assert.ok(record.compare.methods.slice(1).every((method) => !method.heapTree));
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('off the screen the merge waits, and on coming into view it is the merge of the step shown', async () => {
  const record = json(hundred);
  const heap = record.compare.methods[0];
  const { page, context, seen } = await watchedPage(browser, { viewport: { width: 1280, height: 900 } });
  await page.goto(`${stepperPage(hundred)}#step=150`);
  assert.ok(await page.evaluate(() => document.getElementById('compare').getBoundingClientRect().top > innerHeight), 'below the drawings');
  for (const key of ['ArrowRight', 'ArrowRight', 'PageDown']) await page.keyboard.press(key);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.step), '153');
  await compareInView(page);
  const m = Math.floor((153 - 1) / 3);
  const title = `Merge ${m + 1} of 99: ${record.tree.nodes[100 + m].weight} = ${record.tree.nodes[heap.merges[m][0]].weight} + ${record.tree.nodes[heap.merges[m][1]].weight}`;
  assert.equal(await page.textContent('[data-compare-step-title]'), title);
  assert.equal(await page.getAttribute('#compare-merge tbody tr[data-method="scan"] [data-comparisons]', 'data-comparisons'), String(record.compare.methods[2].merges[m][2]));
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('while a merge question waits, the merge of the step by each method is hidden: it would name the roots', async () => {
  const { page, context, seen } = await openAtTopSpeed(`${stepperPage([5, 2, 9, 1, 1, 4])}#practice=merge`);
  await waitQuestion(page, 0);
  await page.locator('#compare').scrollIntoViewIfNeeded();
  const shown = () => page.evaluate(() => ['[data-compare-step]', '[data-compare-table]', '#compare-svg'].map((selector) => getComputedStyle(document.querySelector(selector)).display !== 'none'));
  assert.deepEqual(await shown(), [false, true, true]);
  assert.doesNotMatch(await page.evaluate(() => document.getElementById('compare').innerText), /Merge \d+ of/);
  await page.goto('about:blank');
  await page.goto(`${stepperPage([5, 2, 9, 1, 1, 4])}#step=4`);
  assert.deepEqual(await shown(), [true, true, true], 'shown without practice');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// The plot's cursor, readout and the step shown.
const plotState = (page) =>
  page.evaluate(() => ({
    cursor: Number(document.getElementById('compare-svg').dataset.cursor),
    drawn: document.querySelector('[data-plot-cursor]').dataset.plotCursor,
    readout: document.getElementById('compare-readout').textContent,
    step: document.documentElement.dataset.step,
  }));

test('the plot: a line a method and the two guides, a cursor moved by the keys and the pointer, read out', async () => {
  const weights = [5, 2, 9, 1, 1, 4, 7];
  const record = json(weights);
  const plot = record.compare.plot;
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(`${stepperPage(weights)}#step=4`);
  const lines = await page.$$eval('#compare-svg polyline', (all) => all.map((line) => line.getAttribute('points').split(' ').length));
  assert.deepEqual(lines, Array(6).fill(99), 'the two guides and the four methods, n = 2 to 100');
  assert.deepEqual(await page.$$eval('#compare-svg [data-plot-method]', (all) => all.map((g) => g.dataset.plotMethod)), ['heap', 'sorted', 'scan', 'queues']);
  assert.equal(await page.getAttribute('[data-plot-current]', 'data-plot-current'), '7', 'the weights shown are ringed at their n');
  assert.equal((await plotState(page)).cursor, 7, 'the cursor starts at the weights shown');
  const at = (n) => `n = ${n}, comparisons: heap ${plot.comparisons.heap[n - 2]}, sorted ${plot.comparisons.sorted[n - 2]}, scan ${plot.comparisons.scan[n - 2]}, queues ${plot.comparisons.queues[n - 2]}`;
  // Tab reaches it (from the rules' summary before it); the keys move the
  // cursor and step nothing.
  await page.focus('.compare-rules summary');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'compare-svg');
  for (const [key, n] of [['ArrowRight', 8], ['PageUp', 18], ['End', 100], ['ArrowRight', 100], ['PageDown', 90], ['ArrowLeft', 89], ['Home', 2], ['ArrowLeft', 2]]) {
    await page.keyboard.press(key);
    const now = await plotState(page);
    assert.equal(now.cursor, n, key);
    assert.equal(now.drawn, String(n), key);
    assert.ok(now.readout.startsWith(at(n)), `${key}: ${now.readout}`);
    assert.equal(now.step, '4', `${key} steps nothing`);
  }
  assert.match((await plotState(page)).readout, /n log₂ n = 2, n² = 4$/);
  // The pointer over the plot moves the cursor to the n under it.
  await compareInView(page);
  const box = await page.locator('#compare-svg').boundingBox();
  const x50 = await page.evaluate(() => Number(document.querySelector('[data-plot-method="heap"] polyline').getAttribute('points').split(' ')[48].split(',')[0]));
  await page.mouse.move(box.x + (x50 / 640) * box.width, box.y + box.height / 2);
  assert.equal((await plotState(page)).cursor, 50);
  assert.equal(await page.getAttribute('#compare-svg', 'tabindex'), '0');
  assert.equal(await page.getAttribute('#compare-svg', 'aria-describedby'), 'compare-readout');
  assert.equal(await page.getAttribute('#compare-readout', 'aria-live'), 'polite');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('both languages: the table, the step, the readout and the sentence on what the plot shows', async () => {
  const { page, context, seen } = await watchedPage(browser, { locale: 'en-US' });
  await page.goto(`${stepperPage([0, 1, 2, 3, 4, 5, 6])}#step=9`);
  await compareInView(page);
  const said = () =>
    page.evaluate(() => ['#compare-title', '#compare-step-title', '#compare-readout', '#compare-sentence', '#compare-trees'].map((id) => document.querySelector(id).textContent));
  const english = await said();
  assert.equal(english[0], 'Why a heap? The same build by four methods');
  assert.equal(english[1], 'Merge 3 of 6: 6 = 3 + 3');
  assert.match(english[3], /^Comparisons for 2 to 100 random weights \(1 to 20, seed 7\), log scales/);
  assert.match(english[3], /The scan makes \(n − 1\)², on the n² guide/);
  await page.click('#lang');
  const chinese = await said();
  assert.equal(chinese[0], '为什么用堆？四种方法做同一次构造');
  assert.equal(chinese[1], '第 3 次合并，共 6 次：6 = 3 + 3');
  assert.match(chinese[2], /^n = 7，比较次数：堆 /);
  assert.match(chinese[3], /两轴都是对数刻度/);
  assert.match(chinese[4], /WPL 相同/);
  assert.equal(await page.$eval('#compare-table tbody th', (th) => th.textContent), '最小堆（本程序）');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('axe-core finds nothing serious in the section, its rules open, in both languages, at 1280 and 390 px', async () => {
  for (const viewport of [{ width: 1280, height: 900 }, { width: 390, height: 800 }]) {
    const { page, context } = await watchedPage(browser, { viewport });
    await page.goto(`${stepperPage([0, 1, 2, 3, 4, 5, 6])}#step=5`);
    await page.click('.compare-rules summary');
    for (const lang of ['en', 'zh']) {
      assert.deepEqual(await accessibilityProblems(page), [], `${viewport.width} px, ${lang}`);
      assert.ok((await page.evaluate(() => document.documentElement.scrollWidth)) <= viewport.width, `${viewport.width} px: no sideways scroll`);
      await page.click('#lang');
    }
    await context.close();
  }
});

test('on paper and in the saved drawing: the table, every merge, the plot and its sentence', async () => {
  const weights = [0, 1, 2, 3, 4, 5, 6];
  const record = json(weights);
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(stepperPage(weights));
  await page.emulateMedia({ media: 'print' });
  await page.waitForFunction(() => document.querySelector('#print-steps [data-print-compare]'));
  const paper = await page.evaluate(() => {
    const section = document.querySelector('#print-steps [data-print-compare]');
    return {
      totals: [...section.querySelectorAll('.print-compare-totals tbody tr')].map((row) => Number(row.querySelector('[data-comparisons]').dataset.comparisons)),
      merges: section.querySelectorAll('.print-compare-merges tbody tr').length,
      methods: [...section.querySelectorAll('svg[data-plot] [data-plot-method]')].map((g) => g.dataset.plotMethod),
      visible: getComputedStyle(section).display !== 'none' && section.getBoundingClientRect().height > 0,
      text: section.textContent,
    };
  });
  assert.deepEqual(paper.totals, record.compare.methods.map((method) => method.comparisons));
  assert.equal(paper.merges, weights.length, 'before the merges, then each merge');
  assert.deepEqual(paper.methods, ['heap', 'sorted', 'scan', 'queues']);
  assert.ok(paper.visible);
  assert.match(paper.text, /The scan makes \(n − 1\)², on the n² guide/);
  await page.emulateMedia({ media: 'screen' });
  const saved = await page.evaluate(() => {
    const svg = new DOMParser().parseFromString(window.HuffmanStepper.drawingSvg(), 'image/svg+xml').documentElement;
    return { root: svg.tagName, methods: [...svg.querySelectorAll('[data-plot-method] polyline')].length, guides: svg.querySelectorAll('polyline').length };
  });
  assert.deepEqual(saved, { root: 'svg', methods: 4, guides: 6 });
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a page without steps shows the table and the plot, not a merge of a step', async () => {
  const text = Array.from({ length: 150 }, (_, i) => String.fromCodePoint(0x4e00 + i).repeat(1 + (i % 7))).join('');
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(textPage(text));
  await page.waitForSelector('[data-steps-left-out-note]:not([hidden])');
  await compareInView(page);
  const shown = await compareTable(page);
  assert.deepEqual(shown.methods, JSON.parse(trace(['--compare', '--json', `--text=${text}`])).methods);
  assert.equal(await page.isVisible('[data-compare-step]'), false);
  assert.equal(await page.isVisible('#compare-svg'), true);
  assert.equal(await page.$$eval('[data-plot-current]', (all) => all.length), 0, '150 is past the plot');
  // The same page, given a record with steps (the WebAssembly page's hook), shows the step's merge.
  await page.evaluate((record) => window.HuffmanStepper.show(record), json(hundred));
  await compareInView(page);
  assert.equal(await page.isVisible('[data-compare-step]'), true);
  assert.deepEqual((await compareTable(page)).methods, JSON.parse(trace(['--compare', '--json', '--', ...hundred.map(String)])).methods);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

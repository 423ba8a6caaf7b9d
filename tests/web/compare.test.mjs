// The comparison of the heap with its rivals as the page reads it
// (model/compare.js), its words (model/compare_words.js) and its plot
// (views/compare_plot.js): the heap's counts are the page's own micro-steps',
// a rival's merge is marked as the heap's exactly when it joins the same
// subtrees, and the plot's labels and cursor stand where its scales say.
// The manual's picture (docs/compare-plot.svg) is the plot the page draws:
// HUFFMAN_WRITE_PLOT=1 writes it anew.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { complete } from '../../web/stepper/model/model.js';
import { unfold } from '../../web/stepper/model/micro.js';
import { METHODS, comparisonOf, costSoFar, mergeOfStep, methodOf, plotCounts, plotFacts, tookHeapsNodes } from '../../web/stepper/model/compare.js';
import { COMPARE_TEXT } from '../../web/stepper/model/compare_words.js';
import { PLOT_HEIGHT, PLOT_WIDTH, cursorBody, nAt, plotBody, plotScales, plotSvg } from '../../web/stepper/views/compare_plot.js';
import * as records from './records.mjs';

const named = Object.keys(records.inputs).flatMap((name) => [name, `${name}Compact`]);

for (const name of named) {
  test(`the heap's counts are the page's own count of its micro-steps, its merges the tree's: ${name}`, () => {
    const data = complete(structuredClone(records[name]));
    const compare = comparisonOf(data);
    assert.ok(compare, 'the record carries the comparison');
    const heap = methodOf(compare, 'heap');
    const last = unfold(data).at(-1).at(-1);
    assert.equal(heap.comparisons, last.totalCompares);
    assert.equal(heap.moves, last.totalMoves);
    const n = data.weights.length;
    heap.merges.forEach(([first, second], m) => assert.deepEqual([first, second], [data.tree.nodes[n + m].left, data.tree.nodes[n + m].right], `merge ${m}`));
    for (const method of METHODS) {
      const build = methodOf(compare, method);
      assert.equal(build.merges.length, n - 1, method);
      assert.deepEqual(costSoFar(build, n - 2), [build.comparisons, build.moves], method);
      assert.deepEqual(costSoFar(build, -1), [build.setup.comparisons, build.setup.moves], method);
    }
  });
}

test('a step belongs to the merge of its removals and insertion; the load to none', () => {
  assert.deepEqual([0, 1, 2, 3, 4, 6, 7].map(mergeOfStep), [-1, 0, 0, 0, 1, 1, 2]);
});

/// A node of a method's tree written out whole: a leaf by its id, a merged
/// node as its two children in brackets.
function written(method, id, n) {
  if (id < n) return String(id);
  const [first, second] = method.merges[id - n];
  return `(${written(method, first, n)} ${written(method, second, n)})`;
}

for (const name of Object.keys(records.inputs)) {
  test(`a rival's merge is the heap's when it joins the same two subtrees, on the same sides: ${name}`, () => {
    const compare = comparisonOf(structuredClone(records[name]));
    const n = records[name].weights.length;
    const heap = methodOf(compare, 'heap');
    const took = tookHeapsNodes(compare, n);
    let differing = 0;
    for (const method of METHODS) {
      const build = methodOf(compare, method);
      build.merges.forEach(([first, second], m) => {
        const same = written(build, first, n) === written(heap, heap.merges[m][0], n) && written(build, second, n) === written(heap, heap.merges[m][1], n);
        assert.equal(took[method][m], same, `${method} merge ${m}`);
        if (!same) differing++;
      });
      assert.equal(build.heapTree, written(build, 2 * n - 2, n) === written(heap, 2 * n - 2, n), `${method}'s tree`);
    }
    // Each of these lists has a tie that the heap breaks another way.
    assert.ok(differing > 0, 'some merge takes other nodes than the heap');
  });
}

/// A plot of n = 2 … 8 with the counts given, by method.
const smallPlot = (comparisons) => ({ seed: 1, first: 2, last: 8, largestWeight: 20, comparisons });

test('what the plot shows: growth, the multiple of n log2 n, and from where on the heap makes the fewest', () => {
  const facts = plotFacts(
    smallPlot({ heap: [1, 3, 5, 9, 12, 14, 16], sorted: [1, 3, 4, 10, 13, 15, 17], scan: [1, 4, 9, 16, 25, 36, 49], queues: [2, 4, 6, 10, 13, 20, 30] })
  );
  assert.equal(facts.half, 4);
  assert.equal(facts.heapGrowth, (16 / 5).toFixed(1));
  assert.equal(facts.scanGrowth, (49 / 9).toFixed(1));
  assert.equal(facts.ratio, (16 / 24).toFixed(1));
  assert.equal(facts.fewestFrom, 5, 'fewer than all from n = 5, not at 4 where sorted makes fewer');
  // A tie with a rival is not "the fewest"; nor is a heap beaten at the end.
  assert.equal(plotFacts(smallPlot({ heap: [1, 1, 1, 1, 1, 1, 5], sorted: [2, 2, 2, 2, 2, 2, 5], scan: [9, 9, 9, 9, 9, 9, 9], queues: [9, 9, 9, 9, 9, 9, 9] })).fewestFrom, null);
  assert.equal(plotFacts(smallPlot({ heap: [1, 1, 1, 1, 1, 1, 1], sorted: [2, 2, 2, 2, 2, 2, 2], scan: [9, 9, 9, 9, 9, 9, 9], queues: [9, 9, 9, 9, 9, 9, 9] })).fewestFrom, 2);
});

const plot = records.ties.compare.plot;

test("the plot's scales: n and counts on log axes, n read back from x, the counts at n", () => {
  const { x, y, decades } = plotScales(plot);
  assert.equal(decades, 4, 'up to 10 000: n² at n = 100');
  for (let n = plot.first; n <= plot.last; n++) assert.equal(nAt(plot, x(n)), n);
  assert.equal(nAt(plot, -50), plot.first);
  assert.equal(nAt(plot, PLOT_WIDTH + 50), plot.last);
  // A factor of ten is the same height anywhere: the axis is logarithmic.
  assert.ok(Math.abs(y(1) - y(10) - (y(1000) - y(10000))) < 0.2);
  assert.ok(Math.abs(x(2) - x(4) - (x(50) - x(100))) < 0.2);
  assert.equal(y(1), PLOT_HEIGHT - 52);
  assert.deepEqual(plotCounts(plot, 2), { heap: 1, sorted: 1, scan: 1, queues: 1 });
  assert.equal(plotCounts(plot, 100).scan, 99 * 99);
});

/// The labels at the plot's right end, as [text, y].
const rightLabels = (body) =>
  [...body.matchAll(/<text x="([\d.]+)" y="([\d.]+)"[^>]*>([^<]+)<\/text>/g)]
    .filter(([, x]) => Number(x) > PLOT_WIDTH - 96)
    .map(([, , y, text]) => [text, Number(y)]);

test('every line is named at its right end, the names clear of one another; the weights shown are ringed when on the plot', () => {
  for (const lang of ['en', 'zh']) {
    const words = COMPARE_TEXT[lang];
    const labels = rightLabels(plotBody(plot, words, null).body);
    assert.deepEqual(labels.map(([text]) => text).sort(), [...METHODS.map((name) => words.short[name]), words.nLogN, words.nSquared].sort());
    const ys = labels.map(([, y]) => y).sort((a, b) => a - b);
    for (let i = 1; i < ys.length; i++) assert.ok(ys[i] - ys[i - 1] >= 13.9, `${lang}: labels ${ys}`);
  }
  const counts = { heap: 30, sorted: 20, scan: 40, queues: 10 };
  for (const [n, ringed] of [[1, false], [2, true], [7, true], [100, true], [101, false]]) {
    const body = plotBody(plot, COMPARE_TEXT.en, { n, counts }).body;
    assert.equal(body.includes(`data-plot-current="${n}"`), ringed, `n = ${n}`);
  }
  const cursor = cursorBody(plot, 37);
  assert.match(cursor, /data-plot-cursor="37"/);
  assert.equal((cursor.match(/<circle/g) || []).length, METHODS.length + 2, 'a dot on every line and guide');
});

test('both languages have every word, and a count of one is never plural', () => {
  const shape = (value) =>
    typeof value === 'function' ? 'function' : value && typeof value === 'object' ? Object.fromEntries(Object.entries(value).map(([k, v]) => [k, shape(v)])) : typeof value;
  assert.deepEqual(shape(COMPARE_TEXT.zh), shape(COMPARE_TEXT.en));
  const en = COMPARE_TEXT.en;
  const said = [
    en.setupDid.heap(1, 1), en.setupDid.sorted(1), en.setupDid.queues(1), en.setupDid.heap(2, 1),
    en.readout(2, { heap: 1, sorted: 1, scan: 1, queues: 1 }, 2, 4),
    en.mergeDid.sorted('leaf 1', 'leaf 2', 3, 1, 0), en.treesOther(['sorted list'], 7),
  ];
  for (const sentence of said) assert.doesNotMatch(sentence, /\b1 (weights|leaves|comparisons|moves|sift-downs)\b|undefined/, sentence);
  assert.match(en.treesOther(['a', 'b', 'c'], 5), /^a, b and c: another tree/);
  assert.match(COMPARE_TEXT.zh.treesOther(['甲', '乙', '丙'], 5), /^甲、乙和丙：建出/);
});

test("the manual's picture is the plot the page draws", () => {
  const file = new URL('../../docs/compare-plot.svg', import.meta.url);
  const drawn = `${plotSvg(plot, COMPARE_TEXT.en, null)}\n`;
  if (process.env.HUFFMAN_WRITE_PLOT) writeFileSync(file, drawn);
  assert.equal(readFileSync(file, 'utf8'), drawn, 'HUFFMAN_WRITE_PLOT=1 node --test tests/web/compare.test.mjs writes it anew');
});

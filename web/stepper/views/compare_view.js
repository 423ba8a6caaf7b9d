// web/stepper/views/compare_view.js - "Why a heap?": the build of the weights shown by the heap and by its rivals.
//
// The section [data-compare] under the drawings: a table of the four methods
// (what each cost before the merges and in them, its totals, its WPL and
// whether its tree is the heap's), the methods' rules, the merge of the step
// shown as each method did it, and the plot of comparisons against n with
// its readout, the table of the counts as n doubles and the sentence that
// says what it shows. Every figure is the program's (the record's
// `compare`, model/compare.js); the plot is compare_plot.js's.

import { $, escapeXml, setText } from '../base.js';
import { describe, nodeOf, state } from '../model/model.js';
import { COMPARE_TEXT } from '../model/compare_words.js';
import { DOUBLINGS, METHODS, comparisonOf, costSoFar, mergeOfStep, methodOf, plotCounts, plotFacts, tookHeapsNodes } from '../model/compare.js';
import { PLOT_HEIGHT, PLOT_WIDTH, cursorBody, guidesAt, nAt, plotBody, plotSvg } from './compare_plot.js';

/// The words of the language shown.
const words = () => COMPARE_TEXT[state.lang];

/// The n the plot's cursor stands at, for the record shown.
const plotView = { cursor: null, data: null };

/// Whether the section is on the screen. The merge of the step shown is
/// written only then, and at once when the section comes into view: off the
/// screen its table would be laid out anew at every merge for no one.
const inView = { on: typeof IntersectionObserver === 'undefined' };

/// Heading cells of \p headings, each escaped; a [text, small] pair has a
/// second line in small type.
const headCells = (headings) =>
  headings.map((h) => `<th scope="col">${Array.isArray(h) ? `${escapeXml(h[0])}<br><small>${escapeXml(h[1])}</small>` : escapeXml(h)}</th>`).join('');

/// A table's markup: its heading cells and its rows.
const tableMarkup = (headings, rows) => `<thead><tr>${headCells(headings)}</tr></thead><tbody>${rows.join('')}</tbody>`;

/// The weights on screen as the plot rings them.
function current(compare) {
  return { n: state.data.weights.length, counts: Object.fromEntries(METHODS.map((name) => [name, methodOf(compare, name).comparisons])) };
}

/// A node of a method's tree as a sentence names it: a leaf by its weight
/// (and symbol), a merged node by its weight (every method's merge m makes
/// the weight of the record's node n + m).
function nodeName(id) {
  return id < state.data.weights.length ? words().leaf(describe(id)) : words().merged(nodeOf(id).weight);
}

/// The table of the methods' totals: a row a method, its figures in
/// data-comparisons, data-moves and data-wpl.
function totalsMarkup(compare) {
  const text = words();
  const rows = METHODS.map((name) => {
    const { comparisons, moves, wpl, heapTree, setup } = methodOf(compare, name);
    const tree = name === 'heap' ? text.treeOwn : heapTree ? text.treeSame : text.treeOther;
    return (
      `<tr data-method="${name}"${heapTree ? '' : ' class="other-tree"'}><th scope="row">${escapeXml(text.names[name])}</th>` +
      `<td>${text.cost(setup.comparisons, setup.moves)}</td><td>${text.cost(comparisons - setup.comparisons, moves - setup.moves)}</td>` +
      `<td data-comparisons="${comparisons}">${comparisons}</td><td data-moves="${moves}">${moves}</td><td data-wpl="${wpl}">${wpl}</td>` +
      `<td data-tree="${heapTree ? 'heap' : 'other'}">${escapeXml(tree)}</td></tr>`
    );
  });
  const cost = text.costHeading;
  return tableMarkup([text.method, [text.setup, cost], [text.merges, cost], text.comparisons, text.moves, text.wpl, text.tree], rows);
}

/// The sentence under the table on the trees: which methods build another
/// tree than the heap's, with the same WPL.
function treesSentence(compare) {
  const text = words();
  const others = METHODS.filter((name) => !methodOf(compare, name).heapTree).map((name) => text.names[name]);
  return others.length ? text.treesOther(others, methodOf(compare, 'heap').wpl) : text.treesSame;
}

/// What \p name did for merge \p m (-1: before the merges), as a sentence.
function didSentence(compare, name, m) {
  const text = words();
  const data = state.data;
  const n = data.weights.length;
  if (m < 0) return text.setupDid[name](n, data.steps.length ? (data.steps[0].sifts || []).length : Math.floor(n / 2));
  const [first, second, comparisons, moves] = methodOf(compare, name).merges[m];
  const [a, b] = [nodeName(first), nodeName(second)];
  const sum = nodeOf(n + m).weight;
  const size = n - m; // the nodes held before the merge
  const queue = (id) => text.queue[id < n ? 'leaf' : 'sum'];
  const said = {
    heap: () => text.mergeDid.heap(a, b, sum, size - 2),
    // The sum passes every weight not greater and is compared once more with
    // the first greater, if any; the sum and the greater ones move.
    sorted: () => text.mergeDid.sorted(a, b, sum, comparisons - (moves > 1 ? 1 : 0), moves - 1),
    scan: () => text.mergeDid.scan(a, b, sum, size, moves - 1),
    queues: () => text.mergeDid.queues(a, queue(first), b, queue(second), sum),
  }[name]();
  if (name === 'heap' || tookHeapsNodes(compare, n)[name][m]) return said;
  const heap = methodOf(compare, 'heap').merges[m];
  return `${said} ${text.otherNodes(nodeName(heap[0]), nodeName(heap[1]))}`;
}

/// The merge of step \p k by every method: what each did, what it cost,
/// and its counts so far.
export function showCompareStep(k) {
  const compare = state.data && comparisonOf(state.data);
  if (!inView.on || !compare || !state.data.steps.length || !methodOf(compare, 'heap').merges) return;
  const text = words();
  const m = mergeOfStep(k);
  const n = state.data.weights.length;
  const [first, second] = m < 0 ? [] : methodOf(compare, 'heap').merges[m] || [];
  if (m >= 0 && first === undefined) return;
  setText($('compare-step-title'), m < 0 ? text.stepSetup : text.stepMerge(m + 1, n - 1, nodeOf(n + m).weight, nodeOf(first).weight, nodeOf(second).weight));
  const table = $('compare-merge');
  if (table.dataset.shown === `${m} ${state.lang}`) return;
  table.dataset.shown = `${m} ${state.lang}`;
  const took = tookHeapsNodes(compare, n);
  const rows = METHODS.map((name) => {
    const method = methodOf(compare, name);
    const [comparisons, moves] = m < 0 ? [method.setup.comparisons, method.setup.moves] : method.merges[m].slice(2);
    const soFar = costSoFar(method, m);
    return (
      `<tr data-method="${name}"${m >= 0 && !took[name][m] ? ' class="other-nodes"' : ''}><th scope="row">${escapeXml(text.names[name])}</th>` +
      `<td>${escapeXml(didSentence(compare, name, m))}</td><td data-comparisons="${comparisons}" data-moves="${moves}">${text.cost(comparisons, moves)}</td>` +
      `<td data-so-far="${soFar.join(' ')}">${text.cost(...soFar)}</td></tr>`
    );
  });
  table.innerHTML = tableMarkup([text.method, text.did, [text.thisStep, text.costHeading], [text.soFar, text.costHeading]], rows);
}

/// The table beside the plot: the counts at n = 2, 4, 8, … and the last,
/// beside the guides.
function doublingMarkup(plot) {
  const text = words();
  const rows = DOUBLINGS.filter((n) => n >= plot.first && n <= plot.last).map((n) => {
    const counts = plotCounts(plot, n);
    const { nLogN, nSquared } = guidesAt(n);
    return `<tr data-n="${n}"><th scope="row">${n}</th>${METHODS.map((name) => `<td>${counts[name]}</td>`).join('')}<td>${nLogN}</td><td>${nSquared}</td></tr>`;
  });
  return tableMarkup([text.n, ...METHODS.map((name) => text.short[name]), text.nLogN, text.nSquared], rows);
}

/// Moves the plot's cursor to \p n (clamped to the plot) and reads its
/// counts out.
function moveCursor(n) {
  const plot = comparisonOf(state.data).plot;
  plotView.cursor = Math.max(plot.first, Math.min(plot.last, Math.round(n)));
  const { nLogN, nSquared } = guidesAt(plotView.cursor);
  $('compare-cursor').innerHTML = cursorBody(plot, plotView.cursor);
  setText($('compare-readout'), words().readout(plotView.cursor, plotCounts(plot, plotView.cursor), nLogN, nSquared));
  $('compare-svg').dataset.cursor = String(plotView.cursor);
}

/// Writes the whole section for the record shown, in the language shown
/// (the merge of the step follows when the step is shown, show.js); hides
/// it for a record without a comparison.
export function showCompare() {
  const section = $('compare');
  const compare = state.data && comparisonOf(state.data);
  section.hidden = !compare;
  if (!compare) return;
  const text = words();
  for (const element of section.querySelectorAll('[data-compare-words]')) setText(element, text[element.dataset.compareWords]);
  $('compare-table').innerHTML = totalsMarkup(compare);
  setText($('compare-trees'), treesSentence(compare));
  $('compare-rules').innerHTML = [...METHODS.map((name) => `<li><b>${escapeXml(text.names[name])}</b>: ${escapeXml(text.rules[name])}</li>`), `<li>${escapeXml(text.movesRule)}</li>`].join('');
  $('compare-merge').dataset.shown = '';
  const plot = compare.plot;
  const svg = $('compare-svg');
  svg.setAttribute('viewBox', `0 0 ${PLOT_WIDTH} ${PLOT_HEIGHT}`);
  svg.setAttribute('aria-label', text.plotLabel);
  svg.innerHTML = `${plotBody(plot, text, current(compare)).body}<g id="compare-cursor"></g>`;
  $('compare-doubling').innerHTML = doublingMarkup(plot);
  setText($('compare-sentence'), text.sentence(plotFacts(plot)));
  if (plotView.data !== state.data) {
    plotView.data = state.data;
    const n = state.data.weights.length;
    plotView.cursor = n >= plot.first && n <= plot.last ? n : plot.last;
  }
  moveCursor(plotView.cursor);
}

/// Hides the section (no record shown).
export function hideCompare() {
  $('compare').hidden = true;
  plotView.data = null;
}

/// The plot's keys: ← → (and ↓ ↑) one n, PageUp / PageDown ten, Home / End
/// the ends. Handled keys go no further (they step the build everywhere else).
function onPlotKey(event) {
  const compare = state.data && comparisonOf(state.data);
  if (!compare || event.altKey || event.ctrlKey || event.metaKey) return;
  const { first, last } = compare.plot;
  const by = { ArrowLeft: -1, ArrowRight: 1, ArrowDown: -1, ArrowUp: 1, PageDown: -10, PageUp: 10 }[event.key];
  const n = by !== undefined ? plotView.cursor + by : { Home: first, End: last }[event.key];
  if (n === undefined) return;
  event.preventDefault();
  event.stopPropagation();
  moveCursor(n);
}

/// A pointer over the plot moves the cursor to the n under it.
function onPlotPointer(event) {
  const compare = state.data && comparisonOf(state.data);
  const box = event.currentTarget.getBoundingClientRect();
  if (compare && box.width) moveCursor(nAt(compare.plot, ((event.clientX - box.left) / box.width) * PLOT_WIDTH));
}

let wired = false;
/// Wires the plot's keys and pointer, and the writing of the step's merge
/// when the section comes into view, once.
export function wireCompare() {
  if (wired) return;
  wired = true;
  if (!inView.on) {
    new IntersectionObserver((entries) => {
      inView.on = entries.some((entry) => entry.isIntersecting);
      if (inView.on && state.data && state.data.steps.length) showCompareStep(state.step);
    }).observe($('compare'));
  }
  const svg = $('compare-svg');
  svg.addEventListener('keydown', onPlotKey);
  for (const name of ['pointermove', 'pointerdown']) svg.addEventListener(name, onPlotPointer);
}

/// The plot as a standalone SVG, \p width px wide, or null without a
/// comparison (the saved drawing, the printout).
export function compareSvg(width) {
  const compare = state.data && comparisonOf(state.data);
  return compare ? plotSvg(compare.plot, words(), current(compare), width) : null;
}

/// Every merge by every method goes on paper for builds of at most this
/// many weights; a bigger one's totals and plot say it in less room.
const PRINT_MERGES_WEIGHTS = 24;

/// The section for paper: the totals, the note on the trees, every merge by
/// every method (comparisons / moves) for a small build, the plot, its
/// sentence and the counts as n doubles.
export function comparePrintMarkup() {
  const compare = state.data && comparisonOf(state.data);
  if (!compare) return '';
  const text = words();
  const n = state.data.weights.length;
  const merges = methodOf(compare, 'heap').merges || [];
  let table = '';
  if (merges.length && n <= PRINT_MERGES_WEIGHTS) {
    const took = tookHeapsNodes(compare, n);
    const row = (label, what, cost) => `<tr><th>${label}</th><td>${what}</td>${METHODS.map(cost).join('')}</tr>`;
    const rows = [row(0, escapeXml(text.stepSetup), (name) => `<td>${text.cost(methodOf(compare, name).setup.comparisons, methodOf(compare, name).setup.moves)}</td>`)];
    merges.forEach(([first, second], m) => {
      const what = `${nodeOf(n + m).weight} = ${nodeOf(first).weight} + ${nodeOf(second).weight}`;
      rows.push(row(m + 1, what, (name) => `<td${took[name][m] ? '' : ' class="other-nodes"'}>${text.cost(...methodOf(compare, name).merges[m].slice(2))}</td>`));
    });
    table = `<table class="print-compare-merges">${tableMarkup(['#', text.merge, ...METHODS.map((name) => text.short[name])], rows)}</table>`;
  }
  return (
    `<section class="print-compare" data-print-compare><h2>${escapeXml(text.title)}</h2>` +
    `<table class="print-compare-totals">${totalsMarkup(compare)}</table><p>${escapeXml(treesSentence(compare))}</p>${table}` +
    `<div class="print-compare-plot">${compareSvg(PLOT_WIDTH)}</div><p>${escapeXml(text.sentence(plotFacts(compare.plot)))}</p>` +
    `<table class="print-compare-doubling">${doublingMarkup(compare.plot)}</table></section>`
  );
}

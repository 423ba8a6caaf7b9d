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

/// The weights on screen as the plot marks them, when their n is on it.
function current(compare) {
  const n = state.data.weights.length;
  const counts = Object.fromEntries(METHODS.map((name) => [name, methodOf(compare, name).comparisons]));
  return { n, counts };
}

/// A node of a method's tree as a sentence names it: a leaf by its weight
/// (and symbol), a merged node by its weight.
function nodeName(id) {
  const text = words();
  return id < state.data.weights.length ? text.leaf(describe(id)) : text.merged(nodeOf(id).weight);
}

/// The table of the methods' totals: a row a method, its figures in
/// data-comparisons, data-moves and data-wpl.
function totalsMarkup(compare) {
  const text = words();
  const head =
    `<thead><tr><th scope="col">${escapeXml(text.method)}</th><th scope="col">${escapeXml(text.setup)}<br><small>${escapeXml(text.costHeading)}</small></th>` +
    `<th scope="col">${escapeXml(text.merges)}<br><small>${escapeXml(text.costHeading)}</small></th><th scope="col">${escapeXml(text.comparisons)}</th>` +
    `<th scope="col">${escapeXml(text.moves)}</th><th scope="col">${escapeXml(text.wpl)}</th><th scope="col">${escapeXml(text.tree)}</th></tr></thead>`;
  const rows = METHODS.map((name) => {
    const method = methodOf(compare, name);
    const { comparisons, moves } = method.setup;
    const tree = name === 'heap' ? text.treeOwn : method.heapTree ? text.treeSame : text.treeOther;
    return (
      `<tr data-method="${name}"${method.heapTree ? '' : ' class="other-tree"'}><th scope="row">${escapeXml(text.names[name])}</th>` +
      `<td>${text.cost(comparisons, moves)}</td><td>${text.cost(method.comparisons - comparisons, method.moves - moves)}</td>` +
      `<td data-comparisons="${method.comparisons}">${method.comparisons}</td><td data-moves="${method.moves}">${method.moves}</td>` +
      `<td data-wpl="${method.wpl}">${method.wpl}</td><td data-tree="${method.heapTree ? 'heap' : 'other'}">${escapeXml(tree)}</td></tr>`
    );
  });
  return `${head}<tbody>${rows.join('')}</tbody>`;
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
  const method = methodOf(compare, name);
  if (m < 0) {
    const sifts = data.steps.length ? (data.steps[0].sifts || []).length : Math.floor(n / 2);
    return text.setupDid[name](n, sifts);
  }
  const [first, second, comparisons, moves] = method.merges[m];
  const [a, b] = [nodeName(first), nodeName(second)];
  const sum = nodeOf(n + m).weight;
  const size = n - m; // the nodes held before the merge
  const said = {
    heap: () => text.mergeDid.heap(a, b, sum, size - 2),
    // The sum passes every weight not greater and is compared once more
    // with the first greater, if any; the greater ones shift back.
    sorted: () => {
      const shifted = moves - 1;
      return text.mergeDid.sorted(a, b, sum, comparisons - (shifted > 0 ? 1 : 0), shifted);
    },
    scan: () => text.mergeDid.scan(a, b, sum, size, moves - 1),
    queues: () => text.mergeDid.queues(a, text.queue[first < n ? 'leaf' : 'sum'], b, text.queue[second < n ? 'leaf' : 'sum'], sum),
  }[name]();
  if (name === 'heap' || tookHeapsNodes(compare, n)[name][m]) return said;
  const heap = methodOf(compare, 'heap').merges[m];
  return `${said} ${text.otherNodes(nodeName(heap[0]), nodeName(heap[1]))}`;
}

/// The merge of step \p k by every method: what each did, what it cost,
/// and its counts so far.
export function showCompareStep(k) {
  const compare = state.data && comparisonOf(state.data);
  if (!compare || !state.data.steps.length || !methodOf(compare, 'heap').merges) return;
  const text = words();
  const m = mergeOfStep(k);
  const n = state.data.weights.length;
  const heap = methodOf(compare, 'heap');
  if (m >= heap.merges.length) return;
  const title = m < 0 ? text.stepSetup : text.stepMerge(m + 1, n - 1, nodeOf(n + m).weight, nodeOf(heap.merges[m][0]).weight, nodeOf(heap.merges[m][1]).weight);
  setText($('compare-step-title'), title);
  const took = tookHeapsNodes(compare, n);
  const rows = METHODS.map((name) => {
    const method = methodOf(compare, name);
    const [comparisons, moves] = m < 0 ? [method.setup.comparisons, method.setup.moves] : method.merges[m].slice(2);
    const [totalComparisons, totalMoves] = costSoFar(method, m);
    const other = m >= 0 && !took[name][m];
    return (
      `<tr data-method="${name}"${other ? ' class="other-nodes"' : ''}><th scope="row">${escapeXml(text.names[name])}</th>` +
      `<td>${escapeXml(didSentence(compare, name, m))}</td><td data-comparisons="${comparisons}" data-moves="${moves}">${text.cost(comparisons, moves)}</td>` +
      `<td data-so-far="${totalComparisons} ${totalMoves}">${text.cost(totalComparisons, totalMoves)}</td></tr>`
    );
  });
  const markup =
    `<thead><tr><th scope="col">${escapeXml(text.method)}</th><th scope="col">${escapeXml(text.did)}</th>` +
    `<th scope="col">${escapeXml(text.thisStep)}<br><small>${escapeXml(text.costHeading)}</small></th>` +
    `<th scope="col">${escapeXml(text.soFar)}<br><small>${escapeXml(text.costHeading)}</small></th></tr></thead><tbody>${rows.join('')}</tbody>`;
  const table = $('compare-merge');
  if (table.dataset.shown !== `${m} ${state.lang}`) {
    table.innerHTML = markup;
    table.dataset.shown = `${m} ${state.lang}`;
  }
}

/// The table beside the plot: the counts at n = 2, 4, 8, … and the last,
/// beside the guides.
function doublingMarkup(plot) {
  const text = words();
  const sizes = DOUBLINGS.filter((n) => n >= plot.first && n <= plot.last);
  const head = [text.n, ...METHODS.map((name) => text.short[name]), text.nLogN, text.nSquared].map((h) => `<th scope="col">${escapeXml(h)}</th>`);
  const rows = sizes.map((n) => {
    const counts = plotCounts(plot, n);
    const guides = guidesAt(n);
    return (
      `<tr data-n="${n}"><th scope="row">${n}</th>${METHODS.map((name) => `<td data-method="${name}">${counts[name]}</td>`).join('')}` +
      `<td>${guides.nLogN}</td><td>${guides.nSquared}</td></tr>`
    );
  });
  return `<thead><tr>${head.join('')}</tr></thead><tbody>${rows.join('')}</tbody>`;
}

/// Moves the plot's cursor to \p n (clamped to the plot) and reads its
/// counts out.
function moveCursor(n) {
  const compare = comparisonOf(state.data);
  if (!compare) return;
  const plot = compare.plot;
  plotView.cursor = Math.max(plot.first, Math.min(plot.last, Math.round(n)));
  const guides = guidesAt(plotView.cursor);
  $('compare-cursor').innerHTML = cursorBody(plot, plotView.cursor);
  setText($('compare-readout'), words().readout(plotView.cursor, plotCounts(plot, plotView.cursor), guides.nLogN, guides.nSquared));
  $('compare-svg').dataset.cursor = String(plotView.cursor);
}

/// Writes the whole section for the record shown, in the language shown;
/// hides it for a record without a comparison.
export function showCompare() {
  const section = $('compare');
  const compare = state.data && comparisonOf(state.data);
  section.hidden = !compare;
  if (!compare) return;
  const text = words();
  for (const element of section.querySelectorAll('[data-compare-words]')) setText(element, text[element.dataset.compareWords]);
  const table = $('compare-table');
  table.innerHTML = totalsMarkup(compare);
  table.setAttribute('aria-label', text.tableLabel);
  setText($('compare-trees'), treesSentence(compare));
  $('compare-rules').innerHTML = [...METHODS.map((name) => `<li><b>${escapeXml(text.names[name])}</b>: ${escapeXml(text.rules[name])}</li>`), `<li>${escapeXml(text.movesRule)}</li>`].join('');
  $('compare-merge').setAttribute('aria-label', text.stepLabel);
  $('compare-merge').dataset.shown = '';
  const plot = compare.plot;
  const svg = $('compare-svg');
  svg.setAttribute('viewBox', `0 0 ${PLOT_WIDTH} ${PLOT_HEIGHT}`);
  svg.setAttribute('aria-label', text.plotLabel);
  svg.innerHTML = `${plotBody(plot, text, current(compare)).body}<g id="compare-cursor"></g>`;
  const doubling = $('compare-doubling');
  doubling.innerHTML = doublingMarkup(plot);
  doubling.setAttribute('aria-label', text.doublingLabel);
  setText($('compare-sentence'), text.sentence(plotFacts(plot)));
  if (plotView.data !== state.data) {
    plotView.data = state.data;
    const n = state.data.weights.length;
    plotView.cursor = n >= plot.first && n <= plot.last ? n : plot.last;
  }
  moveCursor(plotView.cursor);
  // The merge of the step shown follows when the step is shown (show.js).
}

/// Hides the section (no record shown).
export function hideCompare() {
  $('compare').hidden = true;
  plotView.data = null;
}

/// The plot's keys: ← → one n, PageUp / PageDown ten, Home / End the ends.
/// Handled keys go no further (they step the build everywhere else).
function onPlotKey(event) {
  const compare = state.data && comparisonOf(state.data);
  if (!compare || event.altKey || event.ctrlKey || event.metaKey) return;
  const { first, last } = compare.plot;
  const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowDown: -1, ArrowUp: 1, PageDown: -10, PageUp: 10 };
  let n = null;
  if (event.key in moves) n = plotView.cursor + moves[event.key];
  else if (event.key === 'Home') n = first;
  else if (event.key === 'End') n = last;
  if (n === null) return;
  event.preventDefault();
  event.stopPropagation();
  moveCursor(n);
}

/// A pointer over the plot moves the cursor to the n under it.
function onPlotPointer(event) {
  const compare = state.data && comparisonOf(state.data);
  if (!compare) return;
  const svg = event.currentTarget;
  const box = svg.getBoundingClientRect();
  if (!box.width) return;
  moveCursor(nAt(compare.plot, ((event.clientX - box.left) / box.width) * PLOT_WIDTH));
}

let wired = false;
/// Wires the plot's keys and pointer, once.
export function wireCompare() {
  if (wired) return;
  wired = true;
  const svg = $('compare-svg');
  svg.addEventListener('keydown', onPlotKey);
  svg.addEventListener('pointermove', onPlotPointer);
  svg.addEventListener('pointerdown', onPlotPointer);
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
  const heap = methodOf(compare, 'heap');
  let merges = '';
  if (heap.merges && heap.merges.length && state.data.weights.length <= PRINT_MERGES_WEIGHTS) {
    const n = state.data.weights.length;
    const head = `<tr><th>#</th><th>${escapeXml(text.merge)}</th>${METHODS.map((name) => `<th>${escapeXml(text.short[name])}</th>`).join('')}</tr>`;
    const setup = `<tr><th>0</th><td>${escapeXml(text.stepSetup)}</td>${METHODS.map((name) => `<td>${text.cost(methodOf(compare, name).setup.comparisons, methodOf(compare, name).setup.moves)}</td>`).join('')}</tr>`;
    const rows = heap.merges.map(([first, second], m) => {
      const cells = METHODS.map((name) => {
        const [, , c, mv] = methodOf(compare, name).merges[m];
        return `<td${name !== 'heap' && !tookHeapsNodes(compare, n)[name][m] ? ' class="other-nodes"' : ''}>${text.cost(c, mv)}</td>`;
      });
      return `<tr><th>${m + 1}</th><td>${nodeOf(n + m).weight} = ${nodeOf(first).weight} + ${nodeOf(second).weight}</td>${cells.join('')}</tr>`;
    });
    merges = `<table class="print-compare-merges"><thead>${head}</thead><tbody>${setup}${rows.join('')}</tbody></table>`;
  }
  return (
    `<section class="print-compare" data-print-compare><h2>${escapeXml(text.title)}</h2>` +
    `<table class="print-compare-totals">${totalsMarkup(compare)}</table><p>${escapeXml(treesSentence(compare))}</p>${merges}` +
    `<div class="print-compare-plot">${compareSvg(PLOT_WIDTH)}</div><p>${escapeXml(text.sentence(plotFacts(compare.plot)))}</p>` +
    `<table class="print-compare-doubling">${doublingMarkup(compare.plot)}</table></section>`
  );
}


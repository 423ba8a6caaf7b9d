// web/stepper/views/export.js - The page off the screen: the SVG download and the printout.
//
// drawingSvg() writes the current step as one SVG document (console line, heap
// tree, array and forest, with its own style, and the plot of the methods'
// comparisons under them), save() downloads it, and
// renderPrint() lays every step one after the other for printing. While
// practice runs, both wait for its end (model/hold.js): every step's result
// would answer its questions.

import { $, escapeXml } from '../base.js';
import { nodeOf, state, t, visits } from '../model/model.js';
import { ask, hides } from '../model/hold.js';
import { sentence } from '../model/sentences.js';
import { SVG_NS, svgMarkup, textWidth } from './drawing.js';
import { heapDrawing } from './heap_markup.js';
import { forestDrawing } from './forest_view.js';
import { codeRowMarkup, codesHeadMarkup, levelOrderLine } from './codes_view.js';
import { textNote, textSymbolsMarkup, textTotalsMarkup } from './text_view.js';
import { comparePrintMarkup, compareSvg } from './compare_view.js';

/// A colour of the page's style (web/style/page.css), so that the saved
/// drawing has the colours the page shows.
const colour = (name) => getComputedStyle(document.documentElement).getPropertyValue(name).trim();

/// The current drawing as one SVG document: heap tree, array and forest.
export function drawingSvg() {
  const step = state.data.steps[state.step];
  const width = 800;
  const heap = heapDrawing(step);
  const forest = forestDrawing(state.step);
  // A cell as wide as the widest weight of the step needs, 44 at least; the
  // cells start a pixel in, so that the first column's outline is not cut.
  const cell = Math.max(44, Math.ceil(step.heap.reduce((most, weight) => Math.max(most, textWidth(weight)), 0) + 10));
  const perRow = Math.max(1, Math.floor(width / cell));
  const order = visits(step);
  const cells = step.heap.map((weight, i) => {
    const x = (i % perRow) * cell;
    const y = Math.floor(i / perRow) * cell;
    const fillColour = order.has(i) ? colour('--visited') : '#fff';
    return (
      `<rect x="${x}" y="${y}" width="${cell - 2}" height="${cell - 2}" fill="${fillColour}" stroke="#1d232b"/>` +
      `<text x="${x + cell / 2}" y="${y + cell / 2}"${order.has(i) ? ` fill="${colour('--on-visited')}"` : ''}>${weight}</text><text class="small" x="${x + 8}" y="${y + 8}">${i}</text>`
    );
  });
  const arrayHeight = Math.max(1, Math.ceil(step.heap.length / perRow)) * cell;
  const heapScale = Math.min(1, width / heap.width);
  const forestScale = Math.min(1, width / forest.width);
  const heapHeight = heap.height * heapScale;
  // The page's fonts and sizes, so that the captions measured for the page
  // (drawing.js) fit here too.
  const family = getComputedStyle(document.documentElement).fontFamily.replace(/"/g, "'");
  const style =
    `text{font:13px ${family};text-anchor:middle;dominant-baseline:central}.small{font-size:10px;fill:${colour('--muted')}}` +
    `.caption{font-size:10px;font-style:italic}.caption.beside{text-anchor:start}.caption.beside.before{text-anchor:end}` +
    `circle,ellipse{fill:#fff;stroke:${colour('--ink')}}rect{stroke:${colour('--ink')}}.leaf rect{fill:${colour('--leaf')}}` +
    `.combined circle,.combined ellipse{fill:${colour('--combined')}}.visited circle,.visited ellipse{fill:${colour('--visited')}}` +
    `.visited text:not(.small){fill:${colour('--on-visited')}}` +
    `.moved circle,.moved ellipse,.moved rect{stroke:${colour('--moved')};stroke-width:3}line{stroke:${colour('--muted')}}` +
    '.held circle,.held ellipse,.held rect{stroke-dasharray:4 3}.bit{fill:#3a0ca3;font-weight:bold}';
  // The console line in rows that fit the width, broken between numbers.
  const rows = wrapLine(step.line || '', width - 16);
  const top = 10 + 18 * rows.length;
  const lines = rows.map((row, i) => `<text x="${width / 2}" y="${14 + 18 * i}" xml:space="preserve">${escapeXml(row)}</text>`);
  const plot = compareSvg(width);
  const plotTop = top + heapHeight + 20 + arrayHeight + forest.height * forestScale + 10;
  const plotHeight = plot ? Number(/height="(\d+)"/.exec(plot)[1]) + 10 : 0;
  const total = top + heapHeight + 10 + arrayHeight + 10 + forest.height * forestScale + plotHeight;
  return (
    `<svg xmlns="${SVG_NS}" viewBox="0 0 ${width} ${total}" width="${width}" height="${total}">` +
    `<style>${style}</style>${lines.join('')}` +
    `<g transform="translate(0 ${top}) scale(${heapScale})">${heap.body}</g>` +
    `<g transform="translate(1 ${top + heapHeight + 10})">${cells.join('')}</g>` +
    `<g transform="translate(0 ${top + heapHeight + 20 + arrayHeight}) scale(${forestScale})">${forest.body}</g>` +
    (plot ? `<g transform="translate(0 ${plotTop})">${plot}</g>` : '') +
    '</svg>'
  );
}

/// \p line in rows at most \p width px wide (by textWidth), broken at its
/// spaces only, so that no number is split.
function wrapLine(line, width) {
  const rows = [];
  let row = '';
  for (const word of line.split(' ')) {
    const next = row ? `${row} ${word}` : word;
    if (row && textWidth(next) > width) {
      rows.push(row);
      row = word;
    } else row = next;
  }
  if (row || !rows.length) rows.push(row);
  return rows;
}

export function save() {
  if (!ask('save')) return;
  const blob = new Blob([drawingSvg()], { type: 'image/svg+xml' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = `huffman-step-${state.step}.svg`;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

/// Drawings on paper only while they stay readable: the heap of a build of
/// at most this many weights at every step, the finished tree of at most
/// this many leaves (above, its code table and listing say what it is).
const PRINT_HEAP_WEIGHTS = 10;
/// The finished tree on paper: a tree wider than PRINT_SLICE units is drawn
/// in slices of that width, one after the other, each overlapping the next
/// by PRINT_OVERLAP so that every leaf stands whole in one of them; a slice
/// fills the paper's width at about two thirds of its size on the screen.
const PRINT_SLICE = 1100;
const PRINT_OVERLAP = 120;

/// The finished tree for paper: its drawing, or its slices (PRINT_SLICE).
function printTree(count) {
  const tree = forestDrawing(count - 1);
  if (tree.width <= PRINT_SLICE) return svgMarkup(tree, 'drawing');
  const slices = [];
  for (let x = 0; x < tree.width - PRINT_OVERLAP; x += PRINT_SLICE - PRINT_OVERLAP) {
    const width = Math.min(PRINT_SLICE, tree.width - x);
    slices.push(
      `<svg xmlns="${SVG_NS}" class="drawing slice" viewBox="${x} 0 ${width} ${tree.height}" width="${width}" height="${tree.height}">${tree.body}</svg>`
    );
  }
  return slices.join('');
}

/// A text's part of the printout: its head with each symbol's code, the
/// note on a cut head and the totals, as the screen shows them.
function printText(text) {
  if (!state.data.text) return '';
  return (
    `<section class="print-text" data-print-text><h2>${escapeXml(text.textTitle)}</h2>` +
    `<ol class="text-symbols">${textSymbolsMarkup()}</ol><p class="shown">${escapeXml(textNote())}</p>` +
    `<ul class="totals">${textTotalsMarkup()}</ul></section>`
  );
}

/// The markup of \p step's console line for paper: the label, then each
/// weight, those on the sift's path marked visited and an insertion's
/// resting slot marked moved, so that its text stays the line itself.
function printLine(step, line = step.line || '') {
  const weights = step.heap.map((weight) => `${weight} `).join('');
  if (!line.endsWith(weights)) return escapeXml(line);
  const order = visits(step);
  const rest = step.kind === 'insertion' && step.path.length ? step.path[step.path.length - 1] : -1;
  const cells = step.heap.map((weight, i) => {
    const marks = [order.has(i) ? 'visited' : '', i === rest ? 'moved' : ''].join(' ').trim();
    return marks ? `<span class="${marks}" data-slot="${i}">${weight}</span> ` : `${weight} `;
  });
  return escapeXml(line.slice(0, line.length - weights.length)) + cells.join('');
}

/// The code table for paper: in blocks of rows side by side.
function printCodes() {
  // The columns named as on the screen (codes_view.js).
  const head = codesHeadMarkup();
  const rows = state.data.codes.map(codeRowMarkup);
  const blocks = [];
  for (let i = 0; i < rows.length; i += 25) {
    blocks.push(`<table><thead><tr>${head}</tr></thead><tbody>${rows.slice(i, i + 25).join('')}</tbody></table>`);
  }
  return `<div class="print-codes">${blocks.join('')}</div>`;
}

/// The whole build for printing: a title, the input, every step as its
/// console line (the path in bold) and sentence, small drawings for small
/// builds, then the finished tree, its codes, the WPL and the listing.
export function renderPrint() {
  if (!state.data || state.printed === state.data) return;
  const data = state.data;
  const text = t();
  if (hides('paper')) {
    // Printed again once the practice ends (the hold's change clears printed).
    $('print-steps').innerHTML = `<h1>${escapeXml(text.title)}</h1><p class="print-input" data-print-held>${escapeXml(text.printHeld)}</p>`;
    state.printed = data;
    return;
  }
  const count = data.steps.length;
  if (data.stepsLeftOut) {
    // No steps and no drawing of a tree of hundreds of leaves: the note, the
    // codes, the WPL, the listing and the text, as the screen shows them.
    $('print-steps').innerHTML =
      `<h1>${escapeXml(text.title)}</h1><p class="print-input">${escapeXml($('left-out').textContent)}</p>` +
      `<section class="print-tree" data-print-tree><h2>${escapeXml(text.codes)}</h2>${printCodes()}` +
      `<p>${escapeXml(text.wpl(data.wpl))}</p><p class="listing">${escapeXml(text.listing)} <code>${levelOrderLine()}</code></p></section>` +
      printText(text) +
      comparePrintMarkup();
    state.printed = data;
    return;
  }
  const input = data.symbols
    ? `${text.printText}: ${data.symbols.map((symbol, i) => `${symbol} ×${data.weights[i]}`).join(', ')}`
    : `${text.printWeights(data.weights.length)}: ${data.weights.join(' ')}`;
  // A small build gets each step's sentence and heap drawing; a large one a
  // row a step: the line, and for an insertion the merge it made.
  const small = data.weights.length <= PRINT_HEAP_WEIGHTS;
  const sections = data.steps.map((step, k) => {
    const head = `<h3>${escapeXml(text.counter(k, count))}</h3>`;
    const loaded = step.heap.map((weight) => `${weight} `).join('');
    // The load has no console line: its heap is shown beside the empty one.
    const line =
      `<p class="trace"><code>${printLine(step)}</code></p>` +
      (step.kind === 'load' ? `<p class="print-array"><code>${printLine(step, loaded)}</code></p>` : '');
    if (!small) {
      const node = step.kind === 'insertion' ? nodeOf(step.node) : null;
      const merge = node ? `<p class="merge">${node.weight} = ${nodeOf(node.left).weight} + ${nodeOf(node.right).weight}</p>` : '';
      return `<section class="print-step compact" data-print-step="${k}">${head}${merge}${line}</section>`;
    }
    return (
      `<section class="print-step" data-print-step="${k}">${svgMarkup(heapDrawing(step), 'drawing')}${head}` +
      `<p>${escapeXml(sentence(k))}</p>${line}</section>`
    );
  });
  const finished = data.tree.root !== null;
  const tree = finished
    ? `<section class="print-tree" data-print-tree><h2>${escapeXml(text.printTree)}</h2>${printTree(count)}` +
      `${printCodes()}<p>${escapeXml(text.wpl(data.wpl))}</p>` +
      `<p class="listing">${escapeXml(text.listing)} <code>${levelOrderLine()}</code></p></section>${printText(text)}`
    : '';
  $('print-steps').innerHTML =
    `<h1>${escapeXml(text.title)}</h1><p class="print-input">${escapeXml(text.printInput(input))}</p>` +
    `<p>${escapeXml(text.printKey)}</p><h2>${escapeXml(text.printSteps)}</h2>${sections.join('')}${tree}${comparePrintMarkup()}`;
  state.printed = data;
}

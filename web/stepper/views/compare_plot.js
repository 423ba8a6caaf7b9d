// web/stepper/views/compare_plot.js - The plot of comparisons against n: log-log axes, a line a method, the two guides.
//
// Drawn from the record's plot (the program's counts for n = first … last
// random weights): each method's line, marked at the doubling sizes with a
// shape of its own (so that it reads in black and white too), the guides
// n log₂ n and n² dashed, every line named at its right end, and the
// counts of the weights on screen as rings at their n. The markup carries its
// colours, fonts and alignment in style attributes, which no stylesheet
// around it overrides, so the same SVG stands in the page, the saved drawing
// (whose style sets every circle and text of its own), the printout and the
// manual. The cursor (a line at one n
// with a dot on each line) is drawn apart, as it moves with the keys.
// Writes markup only; it touches no page.

import { escapeXml } from '../base.js';
import { DOUBLINGS, METHODS, nLogN } from '../model/compare.js';

export const PLOT_WIDTH = 640;
export const PLOT_HEIGHT = 400;
const LEFT = 64;
const RIGHT = 96;
const TOP = 18;
const BOTTOM = 52;
const FONT = "system-ui, 'Noto Sans CJK SC', 'Noto Sans SC', sans-serif";
const INK = '#1d232b';
const MUTED = '#5b6675';
const GRID = 'stroke:#c8ced6';
/// Each method's colour (3:1 or more against white) and the shape of its marks.
export const METHOD_STYLE = {
  heap: { colour: '#1f5fbf', shape: 'circle' },
  sorted: { colour: '#b45309', shape: 'square' },
  scan: { colour: '#b91c1c', shape: 'triangle' },
  queues: { colour: '#15803d', shape: 'diamond' },
};
/// Labels at the right end stand at least this far apart.
const LABEL_GAP = 14;

const round = (value) => Math.round(value * 10) / 10;

/// The plot's scales: n and comparisons to x and y, both logarithmic; the y
/// axis from 1 up to the power of ten at or above every count and n².
export function plotScales(plot) {
  const { first, last } = plot;
  const most = Math.max(last * last, ...METHODS.flatMap((name) => plot.comparisons[name]));
  const decades = Math.max(1, Math.ceil(Math.log10(most) - 1e-9));
  const x = (n) => round(LEFT + ((Math.log(n) - Math.log(first)) / (Math.log(last) - Math.log(first))) * (PLOT_WIDTH - LEFT - RIGHT));
  const y = (count) => round(PLOT_HEIGHT - BOTTOM - (Math.log10(Math.max(1, count)) / decades) * (PLOT_HEIGHT - TOP - BOTTOM));
  return { x, y, decades, first, last };
}

/// The n whose line stands nearest to \p x (the inverse of plotScales' x),
/// within the plot.
export function nAt(plot, x) {
  const { first, last } = plot;
  const fraction = Math.max(0, Math.min(1, (x - LEFT) / (PLOT_WIDTH - LEFT - RIGHT)));
  return Math.round(Math.exp(Math.log(first) + fraction * (Math.log(last) - Math.log(first))));
}

/// A mark of \p shape centred at (x, y).
function mark(shape, x, y, colour, size = 3.5) {
  switch (shape) {
    case 'square':
      return `<rect x="${round(x - size)}" y="${round(y - size)}" width="${2 * size}" height="${2 * size}" style="stroke:none;fill:${colour}"/>`;
    case 'triangle':
      return `<path d="M${x} ${round(y - size * 1.2)}L${round(x + size * 1.1)} ${round(y + size * 0.8)}H${round(x - size * 1.1)}Z" style="stroke:none;fill:${colour}"/>`;
    case 'diamond':
      return `<path d="M${x} ${round(y - size * 1.3)}L${round(x + size * 1.3)} ${y}L${x} ${round(y + size * 1.3)}L${round(x - size * 1.3)} ${y}Z" style="stroke:none;fill:${colour}"/>`;
    default:
      return `<circle cx="${x}" cy="${y}" r="${size}" style="stroke:none;fill:${colour}"/>`;
  }
}

/// Moves the labels \p labels ({ y }) apart, in their order from the top,
/// to LABEL_GAP at least, keeping them inside the plot.
function spread(labels) {
  labels.sort((a, b) => a.y - b.y);
  for (let i = 1; i < labels.length; i++) labels[i].y = Math.max(labels[i].y, labels[i - 1].y + LABEL_GAP);
  const overflow = labels.length ? labels[labels.length - 1].y - (PLOT_HEIGHT - BOTTOM) : 0;
  if (overflow > 0) for (const label of labels) label.y -= overflow;
  return labels;
}

/// A text at (x, y), its baseline there: aligned by \p anchor, \p size px,
/// in \p colour, bold or not, with the further attributes \p extra.
const text = (x, y, said, { anchor = 'start', size = 12, colour = INK, bold = false, extra = '' } = {}) =>
  `<text x="${x}" y="${y}"${extra} style="dominant-baseline:auto;text-anchor:${anchor};font-size:${size}px;font-weight:${bold ? 'bold' : 'normal'};fill:${colour}">${escapeXml(said)}</text>`;

/// A line from (x1, y1) to (x2, y2) drawn in \p style.
const line = (x1, y1, x2, y2, style) => `<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}" style="${style}"/>`;

/// The plot's body (everything but the cursor) for \p plot in the words
/// \p words (compare_words.js), with rings at \p current ({ n, counts } of
/// the weights on screen, or null): { body, width, height }.
export function plotBody(plot, words, current) {
  const { x, y, decades, first, last } = plotScales(plot);
  const sizes = Array.from({ length: last - first + 1 }, (_, i) => first + i);
  const bottom = PLOT_HEIGHT - BOTTOM;
  const right = PLOT_WIDTH - RIGHT;
  const middle = round((TOP + bottom) / 2);
  const parts = [];
  // The grid and the axes' numbers: n at 1-2-5 steps, counts at powers of ten.
  for (const n of [2, 5, 10, 20, 50, 100, 200, 500, 1000].filter((n) => n >= first && n <= last)) {
    parts.push(line(x(n), TOP, x(n), bottom, GRID), text(x(n), bottom + 16, n, { anchor: 'middle' }));
  }
  for (let power = 0; power <= decades; power++) {
    const at = y(10 ** power);
    parts.push(line(LEFT, at, right, at, GRID), text(LEFT - 6, at + 4, (10 ** power).toLocaleString('en'), { anchor: 'end' }));
  }
  parts.push(
    `<path d="M${LEFT} ${TOP}V${bottom}H${right}" style="fill:none;stroke:${INK}"/>`,
    text(round((LEFT + right) / 2), PLOT_HEIGHT - 12, words.axisN, { anchor: 'middle', size: 13 }),
    text(16, middle, words.axisComparisons, { anchor: 'middle', size: 13, extra: ` transform="rotate(-90 16 ${middle})"` })
  );
  const polyline = (values, colour, extra) =>
    `<polyline points="${sizes.map((n, i) => `${x(n)},${y(values[i])}`).join(' ')}" style="fill:none;stroke:${colour};${extra}"/>`;
  const labels = [];
  // The guides, dashed and grey.
  for (const [name, of] of [[words.nLogN, (n) => n * Math.log2(n)], [words.nSquared, (n) => n * n]]) {
    parts.push(polyline(sizes.map(of), MUTED, 'stroke-width:1.5;stroke-dasharray:6 4'));
    labels.push({ said: name, y: y(of(last)), colour: MUTED });
  }
  for (const name of METHODS) {
    const { colour, shape } = METHOD_STYLE[name];
    const values = plot.comparisons[name];
    parts.push(`<g data-plot-method="${name}">${polyline(values, colour, 'stroke-width:2.5;stroke-linejoin:round')}`);
    for (const n of DOUBLINGS.filter((n) => n >= first && n <= last)) parts.push(mark(shape, x(n), y(values[n - first]), colour));
    parts.push('</g>');
    labels.push({ said: words.short[name], y: y(values[values.length - 1]), colour, shape });
  }
  for (const label of spread(labels)) {
    const at = right + 8;
    if (label.shape) parts.push(mark(label.shape, at + 4, label.y, label.colour, 3));
    parts.push(text(label.shape ? at + 12 : at, round(label.y + 4), label.said, { colour: label.colour }));
  }
  // The weights on screen, when their n is on the plot: a ring on each line.
  if (current && current.n >= first && current.n <= last) {
    const at = x(current.n);
    parts.push(`<g data-plot-current="${current.n}">`, line(at, TOP, at, bottom, `stroke:${INK};stroke-dasharray:2 3`));
    for (const name of METHODS) {
      parts.push(`<circle cx="${at}" cy="${y(current.counts[name])}" r="6" style="fill:none;stroke:${METHOD_STYLE[name].colour};stroke-width:2"/>`);
    }
    // Its name above the plot, clear of every line and grid line; near the
    // right end, left of its line.
    const end = at > PLOT_WIDTH - RIGHT - 60;
    parts.push(text(end ? at - 4 : at + 4, TOP - 5, words.yours(current.n), { size: 11, anchor: end ? 'end' : 'start' }), '</g>');
  }
  return { body: `<g style="font-family:${FONT}">${parts.join('')}</g>`, width: PLOT_WIDTH, height: PLOT_HEIGHT };
}

/// The cursor at \p n: a line across the plot, a dot on each line and on
/// each guide, and n beside it.
export function cursorBody(plot, n) {
  const { x, y } = plotScales(plot);
  const at = x(n);
  const dots = METHODS.map(
    (name) => `<circle cx="${at}" cy="${y(plot.comparisons[name][n - plot.first])}" r="4.5" style="fill:#fff;stroke:${METHOD_STYLE[name].colour};stroke-width:2.5"/>`
  );
  const guides = [n * Math.log2(n), n * n].map((value) => `<circle cx="${at}" cy="${y(value)}" r="3" style="stroke:none;fill:${MUTED}"/>`);
  const end = at > PLOT_WIDTH - RIGHT - 40;
  return (
    `<g data-plot-cursor="${n}" style="font-family:${FONT}">${line(at, TOP, at, PLOT_HEIGHT - BOTTOM, `stroke:${INK}`)}${guides.join('')}${dots.join('')}` +
    `${text(end ? at - 5 : at + 5, TOP + 24, `n = ${n}`, { anchor: end ? 'end' : 'start', bold: true })}</g>`
  );
}

/// The plot as one standalone SVG document, \p width px wide. O(points).
export function plotSvg(plot, words, current, width = PLOT_WIDTH) {
  const { body, height } = plotBody(plot, words, current);
  const scaled = Math.round((height * width) / PLOT_WIDTH);
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${PLOT_WIDTH} ${height}" width="${width}" height="${scaled}" data-plot="">` +
    `<rect width="${PLOT_WIDTH}" height="${height}" style="stroke:none;fill:#fff"/>${body}</svg>`
  );
}

/// The guides' values at \p n, as the readout says them.
export const guidesAt = (n) => ({ nLogN: nLogN(n), nSquared: n * n });

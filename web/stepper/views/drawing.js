// web/stepper/views/drawing.js - What the drawings share: sizes and SVG plumbing.
//
// The spacing of slots and levels and the node radius every drawing lays out
// with, how wide a node grows for its label, making an SVG element, and
// writing a drawing ({ body, width, height }) as a standalone <svg> element
// (the printout).

import { state } from '../model/model.js';

export const SLOT_GAP = 40;
export const LEVEL_GAP = 56;
export const RADIUS = 16;
/// Above this many nodes the drawings leave out slot numbers and input
/// positions (the array and the code table show them): text is what costs
/// most to lay out.
export const SMALL_HEAP = 31;
/// Above this many weights the forest has a row of the page to itself from
/// the start: its first forest, every leaf a root, would be drawn too small
/// in a third of the page.
export const WIDE_FOREST = 8;
export const SVG_NS = 'http://www.w3.org/2000/svg';
/// Room around a drawing's slots: for the halo of a slot at the edge and the
/// slot number right of it.
export const MARGIN = 12;
/// The font size of a node's label (web/style/drawings.css, .drawing text),
/// and of the small texts beside it: captions, input positions, slot
/// numbers.
export const LABEL_SIZE = 13;
export const SMALL_SIZE = 10;
/// The advance of a character, in em, plain and bold, where no canvas can
/// measure it (node's unit tests): at least a digit's in the fonts the page
/// names; a wide (CJK) character a whole em.
const CHAR_EM = 0.64;
const BOLD_CHAR_EM = 0.72;

/// The widths measured so far, by font and text, and the canvas measuring
/// them: text is measured, never laid out (a drawing of 100 nodes cannot
/// afford a layout read per node), in the page's own fonts.
const measured = new Map();
let measurer;
function measureContext() {
  if (measurer === undefined) {
    measurer = null;
    if (typeof document !== 'undefined' && document.createElement) {
      const context = document.createElement('canvas').getContext('2d');
      if (context) measurer = { context, family: getComputedStyle(document.documentElement).fontFamily || 'sans-serif', font: '' };
    }
  }
  return measurer;
}

/// The width of \p text at \p size px, bold or italic as asked, in the
/// page's font (kept per text and font); counted by characters where there
/// is no canvas. O(length) the first time, O(1) after.
export function textWidth(text, size = LABEL_SIZE, bold = false, italic = false) {
  const string = String(text);
  const m = measureContext();
  if (!m) {
    let ems = 0;
    for (const ch of string) ems += ch.codePointAt(0) >= 0x2e80 ? 1 : bold ? BOLD_CHAR_EM : CHAR_EM;
    return ems * size;
  }
  const font = `${italic ? 'italic ' : ''}${bold ? 'bold ' : ''}${size}px ${m.family}`;
  const key = `${font}\u0000${string}`;
  let width = measured.get(key);
  if (width === undefined) {
    if (m.font !== font) m.context.font = m.font = font;
    width = Math.ceil(m.context.measureText(string).width * 10) / 10;
    measured.set(key, width);
  }
  return width;
}

/// Half the width of a node whose label is \p label: RADIUS while the label
/// fits a circle, more for a wider one. A round node (\p round) grows into
/// an ellipse whose rim clears the corners of the label's box (the box half
/// a line high, 7.6 px of the 16 px half height: 1.14 times the half width
/// of the label); a leaf's box grows to the label and a little padding.
export function nodeHalfWidth(label, round, bold = false) {
  const half = textWidth(label, LABEL_SIZE, bold) / 2;
  return Math.max(RADIUS, Math.ceil(round ? half * 1.14 + 1.5 : half + 4));
}

/// The markup of a round node's shape around (0, 0), \p half wide each side:
/// a circle, or an ellipse for a wide label.
export const roundMarkup = (half) => (half > RADIUS ? `<ellipse rx="${half}" ry="${RADIUS}"/>` : `<circle r="${RADIUS}"/>`);

/// The same shape as an element, for the drawings kept on the page.
export const roundElement = (half) =>
  half > RADIUS ? svgElement('ellipse', { rx: half, ry: RADIUS }) : svgElement('circle', { r: RADIUS });

/// How far from a node's centre, in the direction (\p ux, \p uy) (a unit
/// vector), its rim is: an ellipse's (a circle's) when \p round, else a box's.
export function rimDistance(half, round, ux, uy) {
  if (round) return 1 / Math.hypot(ux / half, uy / RADIUS);
  return Math.min(Math.abs(ux) > 1e-9 ? half / Math.abs(ux) : Infinity, Math.abs(uy) > 1e-9 ? RADIUS / Math.abs(uy) : Infinity);
}

/// The spacing of the record's drawings: the widest half of a node (round,
/// the wider shape of the two, bold) and the gap between neighbouring slots
/// and leaves, at least SLOT_GAP and room for two of the widest nodes side
/// by side. Worked out once per record.
let spacingOf = { data: null, half: RADIUS, gap: SLOT_GAP };
export function nodeSpacing() {
  if (spacingOf.data !== state.data) {
    const widest = state.data.tree.nodes.reduce((most, node) => Math.max(most, nodeHalfWidth(node.weight, true, true)), RADIUS);
    spacingOf = { data: state.data, half: widest, gap: Math.max(SLOT_GAP, 2 * widest + 8) };
  }
  return spacingOf;
}

/// A new SVG element \p name with \p attributes.
export function svgElement(name, attributes = {}) {
  const element = document.createElementNS(SVG_NS, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  return element;
}

export function svgMarkup(drawing, className) {
  return (
    `<svg xmlns="${SVG_NS}" class="${className}" viewBox="0 0 ${drawing.width} ${drawing.height}" ` +
    `width="${drawing.width}" height="${drawing.height}">${drawing.body}</svg>`
  );
}

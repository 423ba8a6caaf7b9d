// web/stepper/drawing.js - What the drawings share: sizes and SVG plumbing.
//
// The spacing of slots and levels and the node radius every drawing lays out
// with, making an SVG element, and writing a drawing ({ body, width, height })
// as a standalone <svg> element (the printout).

const SLOT_GAP = 40;
const LEVEL_GAP = 56;
const RADIUS = 16;
/// Above this many nodes the drawings leave out slot numbers and input
/// positions (the array and the code table show them): text is what costs
/// most to lay out.
const SMALL_HEAP = 31;
const SVG_NS = 'http://www.w3.org/2000/svg';

/// A new SVG element \p name with \p attributes.
function svgElement(name, attributes = {}) {
  const element = document.createElementNS(SVG_NS, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  return element;
}

function svgMarkup(drawing, className) {
  return (
    `<svg xmlns="${SVG_NS}" class="${className}" viewBox="0 0 ${drawing.width} ${drawing.height}" ` +
    `width="${drawing.width}" height="${drawing.height}">${drawing.body}</svg>`
  );
}

// web/stepper/drawing.js - What the drawings share: sizes and SVG plumbing.
//
// The spacing of slots and levels and the node radius every drawing lays out
// with, and the two ways a drawing ({ body, width, height }) reaches the page:
// filled into an <svg> on it, or written as a standalone <svg> element.

const SLOT_GAP = 40;
const LEVEL_GAP = 56;
const RADIUS = 16;
/// Above this many nodes the drawings leave out slot numbers and input
/// positions (the array and the code table show them): text is what costs
/// most to lay out.
const SMALL_HEAP = 31;
const SVG_NS = 'http://www.w3.org/2000/svg';

function fill(svg, drawing) {
  svg.setAttribute('viewBox', `0 0 ${drawing.width} ${drawing.height}`);
  svg.setAttribute('width', drawing.width);
  svg.setAttribute('height', drawing.height);
  svg.innerHTML = drawing.body;
}

function svgMarkup(drawing, className) {
  return (
    `<svg xmlns="${SVG_NS}" class="${className}" viewBox="0 0 ${drawing.width} ${drawing.height}" ` +
    `width="${drawing.width}" height="${drawing.height}">${drawing.body}</svg>`
  );
}

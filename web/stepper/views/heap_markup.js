// web/stepper/views/heap_markup.js - The heap tree of a whole step as SVG markup, for the printout and the saved drawing.
//
// The slots as the page draws them (heap_view.js), each with the node
// standing in it, its marks (class visited with data-visit, class moved) and
// its label for a screen reader, and after a removal the node taken out
// beside the root; where they stand is heap_layout.js's.

import { escapeXml } from '../base.js';
import { nodeOf, t, visits } from '../model/model.js';
import { nodeLabel } from '../model/sentences.js';
import { nodeCaption } from '../model/caption.js';
import { MARGIN, nodeHalfWidth, RADIUS, roundMarkup, SMALL_HEAP } from './drawing.js';
import { BELOW_Y, edgeAt, MARGIN_Y, nodeBelow, NUMBER_Y, numberAt, slotAt, takenAt, treeHalf, treeShape } from './heap_layout.js';

/// The whole heap after \p step as a binary tree: the markup of an <svg>
/// and its size, MARGIN either side of the slots and MARGIN_Y above and
/// below (for the printout and the saved SVG).
export function heapDrawing(step) {
  const size = step.heap.length;
  const ids = step.kind === 'removal' ? step.nodes.concat([step.node]) : step.nodes;
  const numbered = size <= SMALL_HEAP;
  const shape = treeShape(size, ids.reduce((most, id) => Math.max(most, treeHalf(id, true)), RADIUS), numbered);
  const order = visits(step);
  const rest = step.path.length ? step.path[step.path.length - 1] : -1;
  const parts = [];
  for (let i = 1; i < size; i++) {
    const [x1, y1, x2, y2] = edgeAt(i, shape, nodeBelow(step.nodes[(i - 1) >> 1]) !== '');
    parts.push(`<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}"/>`);
  }
  for (let i = 0; i < size; i++) {
    const [x, y] = slotAt(i, shape);
    const node = nodeOf(step.nodes[i]);
    const classes = ['slot', node.position === undefined ? 'combined' : 'leaf'];
    const visit = order.has(i) ? ` data-visit="${order.get(i)}"` : '';
    if (order.has(i)) classes.push('visited');
    if (step.kind === 'insertion' && i === rest) classes.push('moved');
    const marks = classes.filter((name) => name === 'visited' || name === 'moved');
    const said = escapeXml(nodeLabel(step.nodes[i], i, marks));
    const half = nodeHalfWidth(step.heap[i], true, order.has(i)); // bold on paper
    const [nx, ny] = numberAt(i, shape);
    parts.push(
      `<g class="${classes.join(' ')}" data-slot="${i}"${visit} role="img" aria-label="${said}" transform="translate(${x} ${y})">` +
        `${roundMarkup(half)}<text>${step.heap[i]}</text>` +
        belowMarkup(step.nodes[i]) +
        (numbered ? `<text class="small" x="${nx - x}" y="${ny - y}">${i}</text>` : '') +
        '</g>'
    );
  }
  if (step.kind === 'removal') {
    const [x, y] = takenAt(shape);
    const weight = nodeOf(step.node).weight;
    parts.push(
      `<g class="taken moved held" role="img" aria-label="${escapeXml(t().takenNode(weight))}" transform="translate(${x} ${y})">` +
        `${roundMarkup(nodeHalfWidth(weight, true))}<text>${weight}</text>${belowMarkup(step.node)}` +
        `<text class="small" y="${NUMBER_Y}">${escapeXml(t().taken)}</text></g>`
    );
  }
  return {
    body: `<g transform="translate(${MARGIN} ${MARGIN_Y})">${parts.join('')}</g>`,
    width: shape.width + 2 * MARGIN,
    height: shape.height + 2 * MARGIN_Y,
  };
}

/// The markup of what stands under node \p id (nodeBelow): a caption in
/// italics, an input position as a small name.
function belowMarkup(id) {
  const below = nodeBelow(id);
  if (!below) return '';
  return `<text class="${nodeCaption(id) ? 'caption' : 'small name'}" y="${BELOW_Y}">${escapeXml(below)}</text>`;
}

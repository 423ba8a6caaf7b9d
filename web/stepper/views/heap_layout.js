// web/stepper/views/heap_layout.js - Where the heap tree's slots, their texts and edges stand, and how much room its nodes take.
//
// A heap of n slots is drawn level by level, each slot centred over its
// children; from STAGGER_LEVELS levels on the deepest level stands in two
// rows. The room between slots comes from the widest node a step shows
// (its weight and what is written under it, measured), rounded to whole
// steps so that the tree is spaced anew only when a node a digit wider
// comes or goes. Shapes are kept per record.
//
// Every text stands clear of every edge, node and other text: what is
// written under a node (its input position or symbols) stands below the
// ring that marks a slot, an edge leaves a node from below that text, a
// slot's number stands above its node on the side away from the edge that
// comes down to it, and the node taken out stands left of the root, above
// the root's edge to slot 1 and clear of slot 1's number.

import { nodeOf, state } from '../model/model.js';
import { nodeCaption } from '../model/caption.js';
import { MARGIN, nodeHalfWidth, RADIUS, SMALL_HEAP, SMALL_SIZE, textWidth } from './drawing.js';

/// How many levels a heap of \p size slots fills (one at least).
function treeLevels(size) {
  return Math.max(1, Math.floor(Math.log2(Math.max(1, size))) + 1);
}

/// The distance between two rows of the tree, centre to centre: a node, the
/// ring round a marked slot (RADIUS + 7), the text under it, and the ring of
/// the slot below.
export const ROW_GAP = 60;
/// Where the text under a node stands (its middle), below the ring of a
/// marked slot; and where an edge leaves a node with a text under it, below
/// that text (a node with none is left from its centre, under its shape).
export const BELOW_Y = RADIUS + 14;
export const EDGE_DROP = BELOW_Y + 8;
/// Where a slot's number stands (its middle): above its node's ring, and
/// NUMBER_OUT to the side away from its parent, where no edge runs.
export const NUMBER_Y = -(RADIUS + 15);
const NUMBER_OUT = 8;
/// Half the height of a small text's box, and the room kept round one.
const TEXT_HALF = 6.5;
/// The room above the top row and below the bottom one (MARGIN is the
/// room either side): the text above the top row's nodes, the text under
/// the bottom row's, and no more.
export const MARGIN_Y = Math.ceil(TEXT_HALF - NUMBER_Y - ROW_GAP / 2 + 1);
const CLEAR = 2;
/// The room between two neighbouring nodes of the tree, shape to shape; in
/// a staggered tree more, for the edge that runs down between two nodes of
/// the upper of its two deepest rows.
const HEAP_PAD = 4;
const STAGGER_PAD = 6;
/// The room of the tree's slots grows and shrinks by this much at a time.
const HALF_STEP = 5;
/// From this many levels on, the deepest level stands in two rows, so that
/// its nodes have twice the room: a heap of 64 or more draws its widest
/// level at 32 nodes a row. Each right child stands in the upper row, half
/// a slot right of its parent; each left child a row lower, right under
/// its parent, its edge running straight down between two upper nodes.
const STAGGER_LEVELS = 7;

/// Whether the tree of the record shown numbers its slots (up to SMALL_HEAP
/// weights; the array shows the numbers of a larger heap).
export const numberedSlots = () => state.data.weights.length <= SMALL_HEAP;

/// What is drawn under node \p id in the tree: a text's caption (its
/// symbols), else a leaf's input position (#n); '' for a combined node of
/// weights.
export function nodeBelow(id) {
  const caption = nodeCaption(id);
  if (caption) return caption;
  const node = nodeOf(id);
  return node.position === undefined ? '' : `#${node.position}`;
}

/// Half the room node \p id takes in the tree: its shape (bold, on paper,
/// with \p bold) and what is drawn under it, by measured widths. Kept per
/// record.
export function treeHalf(id, bold = false) {
  const data = state.data;
  if (!data.treeHalves) data.treeHalves = new Map();
  const key = bold ? -1 - id : id;
  let half = data.treeHalves.get(key);
  if (half === undefined) {
    half = measureTreeHalf(id, bold);
    data.treeHalves.set(key, half);
  }
  return half;
}

function measureTreeHalf(id, bold) {
  const below = nodeBelow(id);
  const caption = nodeCaption(id) !== '';
  const under = below ? Math.ceil(textWidth(below, SMALL_SIZE, false, caption) / 2) : 0;
  return Math.max(nodeHalfWidth(nodeOf(id).weight, true, bold), under);
}

/// The tree's geometry for a heap of \p size slots whose widest node is
/// \p half, its slots numbered when \p numbered: the gap between
/// neighbouring slots, the levels, whether its deepest level is staggered,
/// the width of the slots' rows (span) and the room left of them for the
/// node taken out (left), the drawing's width and height, and where the
/// node taken out stands (taken, from the left of the drawing).
export function treeShape(size, half, numbered = false) {
  const levels = treeLevels(size);
  const staggered = levels >= STAGGER_LEVELS;
  const gap = 2 * half + (staggered ? STAGGER_PAD : HEAP_PAD);
  const across = Math.max(4, 2 ** (levels - (staggered ? 2 : 1)));
  const span = across * gap;
  // The node taken out, with the text under it and "out" above it, stands
  // left of the root: a gap and a half away, and farther where the root's
  // edge to slot 1 (from the root's centre, its steepest) would run through
  // its box, or slot 1's number would stand beside it.
  const root = span / 2;
  const low = ROW_GAP / 2 + BELOW_Y + TEXT_HALF + CLEAR; // the bottom of its box, and room
  let taken = Math.min(root - 1.5 * gap, root - half - ((low - ROW_GAP / 2) / ROW_GAP) * (root - span / 4));
  if (numbered) taken = Math.min(taken, span / 4 - NUMBER_OUT - textWidth('88', SMALL_SIZE) / 2 - CLEAR - half);
  // Room on the left of the slots when it would stand past the margin, and
  // on the right for the right child of a full staggered level's last
  // parent, half a slot right of it.
  const left = Math.max(0, Math.ceil(half + CLEAR - MARGIN - taken));
  const right = staggered && size >= 2 ** levels - 1 ? gap / 2 : 0;
  return {
    gap,
    levels,
    staggered,
    numbered,
    span,
    left,
    taken: taken + left,
    width: span + left + right,
    height: (levels + (staggered ? 1 : 0)) * ROW_GAP,
  };
}

/// The shape of the tree as step \p k draws it: the most slots and the
/// widest node of any of its micro-steps (the node taken out too), so that
/// the tree is scaled to the heap it draws now and keeps its shape through
/// the step. Kept per record.
export function stepShape(k) {
  const data = state.data;
  if (!data.heapShapes) data.heapShapes = new Map();
  if (data.heapShapes.has(k)) return data.heapShapes.get(k);
  // Every micro-step of a step holds the nodes of the step's end, in some
  // order, and the node it takes out or puts in.
  const step = data.steps[k];
  let size = Math.max(1, step.nodes.length);
  let half = step.node === null || step.node === undefined ? RADIUS : treeHalf(step.node);
  for (const micro of state.micro[k]) size = Math.max(size, micro.nodes.length);
  for (const id of step.nodes) half = Math.max(half, treeHalf(id));
  // The room rounded up to whole steps of HALF_STEP, about a digit's: the
  // tree is spaced anew (every node gliding) when a node a digit wider
  // comes in or the last of them goes, not for every node a little wider.
  const shape = treeShape(size, RADIUS + Math.ceil((half - RADIUS) / HALF_STEP) * HALF_STEP, numberedSlots());
  data.heapShapes.set(k, shape);
  return shape;
}

/// The largest drawing of any step: the size the element on the page keeps,
/// so that the page around it never moves. O(steps × nodes) once a record.
export function biggestShape() {
  const data = state.data;
  if (!data.heapBiggest) {
    let width = 0;
    let height = 0;
    for (let k = 0; k < data.steps.length; k++) {
      const shape = stepShape(k);
      width = Math.max(width, shape.width);
      height = Math.max(height, shape.height);
    }
    data.heapBiggest = { width, height };
  }
  return data.heapBiggest;
}

/// The centre of slot \p i in a tree of \p shape (treeShape).
export function slotAt(i, shape) {
  const level = Math.floor(Math.log2(i + 1));
  if (shape.staggered && level === shape.levels - 1) {
    const [px, py] = slotAt((i - 1) >> 1, shape);
    return i % 2 === 0 ? [px + shape.gap / 2, py + ROW_GAP] : [px, py + 2 * ROW_GAP];
  }
  const index = i + 1 - 2 ** level;
  return [shape.left + ((index + 0.5) * shape.span) / 2 ** level, level * ROW_GAP + ROW_GAP / 2];
}

/// Where the edge from slot \p i's parent down to slot \p i starts and
/// ends, as [x1, y1, x2, y2]: from below what is written under the parent's
/// node when \p below (else from its centre) to slot \p i's centre.
export function edgeAt(i, shape, below) {
  const [x1, y1] = slotAt((i - 1) >> 1, shape);
  const [x2, y2] = slotAt(i, shape);
  return [x1, below ? y1 + EDGE_DROP : y1, x2, y2];
}

/// Where slot \p i's number stands (its middle): above the slot, to the
/// left for a left child, else to the right.
export function numberAt(i, shape) {
  const [x, y] = slotAt(i, shape);
  return [i % 2 === 1 ? x - NUMBER_OUT : x + NUMBER_OUT, y + NUMBER_Y];
}

/// Where the node a removal took out stands: left of the root.
export const takenAt = (shape) => [shape.taken, ROW_GAP / 2];

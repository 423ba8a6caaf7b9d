// web/stepper/views/heap_layout.js - Where the heap tree's slots stand, and how much room its nodes take.
//
// A heap of n slots is drawn level by level, each slot centred over its
// children; from STAGGER_LEVELS levels on the deepest level stands in two
// rows. The room between slots comes from the widest node a step shows
// (its weight and what is written under it, measured), rounded to whole
// steps so that the tree is spaced anew only when a node a digit wider
// comes or goes. Shapes are kept per record.

import { nodeOf, state } from '../model/model.js';
import { nodeCaption } from '../model/caption.js';
import { LEVEL_GAP, nodeHalfWidth, RADIUS, SMALL_SIZE, textWidth } from './drawing.js';

/// How many levels a heap of \p size slots fills (one at least).
function treeLevels(size) {
  return Math.max(1, Math.floor(Math.log2(Math.max(1, size))) + 1);
}

/// The room between two neighbouring nodes of the tree, shape to shape.
const HEAP_PAD = 4;
/// The room of the tree's slots grows and shrinks by this much at a time.
const HALF_STEP = 5;
/// From this many levels on, the deepest level stands in two rows (each
/// right child a row lower), so that its nodes have twice the room: a
/// heap of 64 or more draws its widest level at 32 nodes a row.
const STAGGER_LEVELS = 7;
/// How far below its left sibling a right child of a staggered level stands.
const SUB_ROW = 48;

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
/// \p half: the gap between neighbouring slots, the levels, the width and
/// height of the slots' drawing, and whether its deepest level is staggered.
export function treeShape(size, half) {
  const levels = treeLevels(size);
  const gap = 2 * half + HEAP_PAD;
  const staggered = levels >= STAGGER_LEVELS;
  const across = Math.max(4, 2 ** (levels - (staggered ? 2 : 1)));
  return { gap, levels, staggered, width: across * gap, height: levels * LEVEL_GAP + (staggered ? SUB_ROW : 0) };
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
  const shape = treeShape(size, RADIUS + Math.ceil((half - RADIUS) / HALF_STEP) * HALF_STEP);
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
    // Each pair of children under its parent, the right one a row lower.
    const [px, py] = slotAt((i - 1) >> 1, shape);
    const right = i % 2 === 0;
    const spread = (0.375 * shape.width) / 2 ** (level - 1);
    return [px + (right ? spread : -spread), py + LEVEL_GAP + (right ? SUB_ROW : 0)];
  }
  const index = i + 1 - 2 ** level;
  return [((index + 0.5) * shape.width) / 2 ** level, level * LEVEL_GAP + LEVEL_GAP / 2];
}

/// Where the node a removal took out stands: left of the root.
export const takenAt = (shape) => [shape.width / 2 - 1.5 * shape.gap, LEVEL_GAP / 2];

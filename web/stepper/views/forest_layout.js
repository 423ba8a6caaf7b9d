// web/stepper/views/forest_layout.js - Where every node of the forest stands after a step, and the final tree.
//
// Every subtree is laid out tidily: each combined node above the middle of
// its two children, the right child's subtree packed as close to the left
// one as their outlines allow, level by level. A subtree's shape therefore
// never changes once it is built, whatever forest it stands in. The roots
// stand in the order the heap will take them out (by weight, ties as the
// heap breaks them): the nodes taken out and held come first, then the one
// that will join them, then the rest. Each root has a slot as wide as its
// leaves in a row, so the slot of a join is the slots of the pair: only the
// roots between the pair and the new node shift, all by one offset. (While
// practice asks which roots a merge joins, they stand by input order.) After
// the last step the forest is the finished tree alone, as wide as its own
// layout. Geometry only: forest_view.js draws it.

import { forestRoots, nodeOf, state } from '../model/model.js';
import { hides } from '../model/hold.js';
import { LEVEL_GAP, nodeHalfWidth, SLOT_GAP, SMALL_SIZE, textWidth } from './drawing.js';
import { nodeCaption } from '../model/caption.js';

/// The least room between two neighbouring nodes of a level (shape to
/// shape, labels included), and between two roots' slots.
const NODE_PAD = 10;
const ROOT_GAP = 16;

/// The name drawn under a leaf of the forest: its symbol, or #n, its input
/// position (forest_view.js draws it).
export function leafName(id) {
  const data = state.data;
  const node = nodeOf(id);
  return data.symbols ? data.symbols[node.position] : `#${node.position}`;
}

/// The horizontal extent of node \p id's drawing around its centre, as
/// [left, right] in whole units: a leaf's box and the name under it, a combined node's
/// circle (an ellipse for a wide label) and a text's caption beside it, as
/// forest_view.js draws them, by measured text widths.
export function forestNodeExtent(id) {
  const node = nodeOf(id);
  if (node.position !== undefined) {
    const half = Math.max(nodeHalfWidth(node.weight, false), Math.ceil(textWidth(leafName(id), SMALL_SIZE) / 2));
    return [-half, half];
  }
  const half = nodeHalfWidth(node.weight, true);
  const caption = nodeCaption(id);
  return [-half, caption ? half + 2 + Math.ceil(textWidth(caption, SMALL_SIZE, false, true)) : half];
}

/// What the forest of a record derives once: for each node, the offset of
/// its children from it and the horizontal extent of its subtree (tidy
/// layout: neighbours of a level NODE_PAD apart, shape to shape), the width
/// of its slot, and the step that takes it out of the heap. Cached on the
/// record; O(nodes × depth).
function forestPlan() {
  const data = state.data;
  if (data.forestPlan) return data.forestPlan;
  const nodes = data.tree.nodes;
  const half = new Map(); // id -> half the distance between its children
  const extent = new Map(); // id -> [leftmost, rightmost] edge of its subtree, from the node
  const slot = new Map();
  const outlines = new Map();
  // Returns the subtree's outline: per depth, [leftmost, rightmost] edge.
  const lay = (id) => {
    if (outlines.has(id)) return outlines.get(id);
    const node = nodes[id];
    const own = forestNodeExtent(id);
    let outline;
    if (node.position !== undefined) {
      slot.set(id, own[1] - own[0] + NODE_PAD);
      outline = [own];
    } else {
      const left = lay(node.left);
      const right = lay(node.right);
      let apart = SLOT_GAP;
      for (let d = 0; d < Math.min(left.length, right.length); d++) {
        apart = Math.max(apart, left[d][1] - right[d][0] + NODE_PAD);
      }
      const h = Math.ceil(apart / 2); // whole units: a subtree's shape is exact
      half.set(id, h);
      slot.set(id, slot.get(node.left) + ROOT_GAP + slot.get(node.right));
      outline = [own];
      for (let d = 0; d < Math.max(left.length, right.length); d++) {
        const parts = [];
        if (d < left.length) parts.push(left[d][0] - h, left[d][1] - h);
        if (d < right.length) parts.push(right[d][0] + h, right[d][1] + h);
        outline.push([Math.min(...parts), Math.max(...parts)]);
      }
    }
    extent.set(id, [Math.min(...outline.map((o) => o[0])), Math.max(...outline.map((o) => o[1]))]);
    outlines.set(id, outline);
    return outline;
  };
  const removedAt = new Map();
  data.steps.forEach((step, k) => {
    if (step.kind === 'removal') removedAt.set(step.node, k);
  });
  const plan = { half, extent, slot, removedAt, width: 0 };
  // Every root of every forest of the build is laid out: the leaves and
  // each combined node (the tree's root among them).
  for (let id = 0; id < nodes.length; id++) lay(id);
  let leaves = 0;
  let width = 0;
  for (let id = 0; id < nodes.length; id++) {
    if (nodes[id].position === undefined) continue;
    width += slot.get(id);
    leaves++;
  }
  plan.width = Math.max(2 * SLOT_GAP, width + Math.max(0, leaves - 1) * ROOT_GAP);
  data.forestPlan = plan;
  return plan;
}

/// The roots of the forest after step k in the order they are drawn: the
/// held ones in the order they were taken out, then the heap's in the order
/// the heap will take them out (the tree's root, never taken out, last).
/// While practice hides the take-out order (merges: hides('order')), the
/// heap's roots stand by id instead (leaves in input order, then combined
/// nodes as they were made), so their places do not give the answer away.
function orderedRoots(k) {
  const plan = forestPlan();
  const byInput = hides('order');
  const when = (root) =>
    root.held ? -1 : byInput ? root.id : plan.removedAt.has(root.id) ? plan.removedAt.get(root.id) : Infinity;
  return forestRoots(k).sort((a, b) => {
    if (a.held && b.held) return plan.removedAt.get(a.id) - plan.removedAt.get(b.id);
    return when(a) - when(b);
  });
}

/// Every node of the forest after step k: { id, parent (an item or null),
/// x, y (in the drawing), rel: [dx, dy] from its parent (or its place in the
/// drawing for a root), up: [dx, dy] to its parent or null, bit, held,
/// marked }, and the drawing's size.
export function forestLayout(k) {
  const data = state.data;
  const plan = forestPlan();
  const finished = k === data.steps.length - 1 && data.tree.root !== null;
  const marked = data.steps[k].node;
  const roots = finished ? [{ id: data.tree.root, held: false }] : orderedRoots(k);
  const items = [];
  let deepest = 0;
  const place = (id, x, depth, held, parent, bit) => {
    const node = nodeOf(id);
    deepest = Math.max(deepest, depth);
    const y = depth * LEVEL_GAP + LEVEL_GAP / 2;
    const item = { id, x, y, held, marked: id === marked && depth === 0, parent, bit };
    item.rel = parent ? [x - parent.x, LEVEL_GAP] : [x, y];
    item.up = parent ? [parent.x - x, -LEVEL_GAP] : null;
    items.push(item);
    if (node.position === undefined) {
      const h = plan.half.get(id);
      place(node.left, x - h, depth + 1, held, item, '0');
      place(node.right, x + h, depth + 1, held, item, '1');
    }
  };
  let width;
  if (finished) {
    const [low, high] = plan.extent.get(data.tree.root);
    width = Math.max(2 * SLOT_GAP, high - low + NODE_PAD);
    place(data.tree.root, NODE_PAD / 2 - low, 0, false, null, null);
  } else {
    width = plan.width;
    let start = 0;
    for (const root of roots) {
      const [low, high] = plan.extent.get(root.id);
      const room = plan.slot.get(root.id);
      place(root.id, start + room / 2 - (low + high) / 2, 0, root.held, null, null);
      start += room + ROOT_GAP;
    }
  }
  return { items, finished, width, height: (deepest + 1) * LEVEL_GAP + 12 };
}

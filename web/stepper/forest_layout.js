// web/stepper/forest_layout.js - Where every node of the forest stands after a step, and the final tree.
//
// Every subtree is laid out tidily: each combined node above the middle of
// its two children, the right child's subtree packed as close to the left
// one as their outlines allow, level by level. A subtree's shape therefore
// never changes once it is built, whatever forest it stands in. The roots
// stand in the order the heap will take them out (by weight, ties as the
// heap breaks them): the nodes taken out and held come first, then the one
// that will join them, then the rest. Each root has a slot as wide as its
// leaves in a row, so the slot of a join is the slots of the pair: only the
// roots between the pair and the new node shift, all by one offset. After
// the last step the forest is the finished tree alone, as wide as its own
// layout. Geometry only: forest_view.js draws it.

import { forestRoots, nodeOf, state } from './model.js';
import { LEVEL_GAP, nodeSpacing, SLOT_GAP } from './drawing.js';

/// Horizontal room of one node: its width and the gap to its neighbour, room
/// for two of the record's widest nodes side by side.
const nodeRoom = () => Math.max(SLOT_GAP + 6, nodeSpacing().gap + 2);

/// What the forest of a record derives once: for each node, the offset of
/// its children from it and the horizontal extent of its subtree (tidy
/// layout), the width of its slot, and the step that takes it out of the
/// heap. Cached on the record; O(nodes × depth).
function forestPlan() {
  const data = state.data;
  if (data.forestPlan) return data.forestPlan;
  const nodes = data.tree.nodes;
  const half = new Map(); // id -> half the distance between its children
  const extent = new Map(); // id -> [leftmost, rightmost] centre, from the node
  const slot = new Map();
  const room = nodeRoom();
  const rootGap = room / 2; // between two roots' slots
  // Returns the subtree's outline: per depth, [leftmost, rightmost] centre.
  const lay = (id) => {
    const node = nodes[id];
    if (node.position !== undefined) {
      extent.set(id, [0, 0]);
      slot.set(id, room);
      return [[0, 0]];
    }
    const left = lay(node.left);
    const right = lay(node.right);
    let apart = room;
    for (let d = 0; d < Math.min(left.length, right.length); d++) {
      apart = Math.max(apart, left[d][1] - right[d][0] + room);
    }
    const h = apart / 2;
    half.set(id, h);
    slot.set(id, slot.get(node.left) + rootGap + slot.get(node.right));
    const outline = [[0, 0]];
    for (let d = 0; d < Math.max(left.length, right.length); d++) {
      const parts = [];
      if (d < left.length) parts.push(left[d][0] - h, left[d][1] - h);
      if (d < right.length) parts.push(right[d][0] + h, right[d][1] + h);
      outline.push([Math.min(...parts), Math.max(...parts)]);
    }
    extent.set(id, [Math.min(...outline.map((o) => o[0])), Math.max(...outline.map((o) => o[1]))]);
    return outline;
  };
  const removedAt = new Map();
  data.steps.forEach((step, k) => {
    if (step.kind === 'removal') removedAt.set(step.node, k);
  });
  const plan = { half, extent, slot, removedAt, room, width: 0 };
  // Every root of every forest of the build is laid out: the leaves and
  // each combined node (the tree's root among them).
  for (let id = 0; id < nodes.length; id++) if (!extent.has(id)) lay(id);
  const n = data.weights.length;
  plan.width = Math.max(2 * SLOT_GAP, n * room + (n - 1) * rootGap);
  data.forestPlan = plan;
  return plan;
}

/// The roots of the forest after step k in the order they are drawn: the
/// held ones in the order they were taken out, then the heap's in the order
/// the heap will take them out (the tree's root, never taken out, last).
function orderedRoots(k) {
  const plan = forestPlan();
  const when = (root) => (root.held ? -1 : plan.removedAt.has(root.id) ? plan.removedAt.get(root.id) : Infinity);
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
    width = Math.max(2 * SLOT_GAP, high - low + plan.room);
    place(data.tree.root, plan.room / 2 - low, 0, false, null, null);
  } else {
    width = plan.width;
    let start = 0;
    for (const root of roots) {
      const [low, high] = plan.extent.get(root.id);
      const room = plan.slot.get(root.id);
      place(root.id, start + room / 2 - (low + high) / 2, 0, root.held, null, null);
      start += room + plan.room / 2;
    }
  }
  return { items, finished, width, height: (deepest + 1) * LEVEL_GAP + 12 };
}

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
import { LABEL_SIZE, LEVEL_GAP, nodeHalfWidth, RADIUS, SLOT_GAP, SMALL_SIZE, textWidth } from './drawing.js';
import { nodeCaption } from '../model/caption.js';

/// The least room between two neighbouring nodes of a level (shape to
/// shape, labels included), and between two roots' slots.
const NODE_PAD = 10;
const ROOT_GAP = 16;
/// The room between a combined node's shape and its caption beside it.
export const CAPTION_GAP = 2;

/// The name drawn under a leaf of the forest: its symbol, or #n, its input
/// position (forest_view.js draws it).
export function leafName(id) {
  const data = state.data;
  const node = nodeOf(id);
  return data.symbols ? data.symbols[node.position] : `#${node.position}`;
}

/// The horizontal extent of node \p id's drawing around its centre, as
/// [left, right] in whole units: a leaf's box and the name under it, a
/// combined node's circle (an ellipse for a wide label) and a text's caption
/// beside it, as forest_view.js draws them, by measured text widths. The
/// caption stands on the side away from the node's parent (\p side: 'left'
/// for a left child, else right), clear of the edge that comes down to it.
export function forestNodeExtent(id, side = 'right') {
  const node = nodeOf(id);
  if (node.position !== undefined) {
    const half = Math.max(nodeHalfWidth(node.weight, false), Math.ceil(textWidth(leafName(id), SMALL_SIZE) / 2));
    return [-half, half];
  }
  const half = nodeHalfWidth(node.weight, true);
  const caption = nodeCaption(id);
  const beside = caption ? CAPTION_GAP + Math.ceil(textWidth(caption, SMALL_SIZE, false, true)) : 0;
  return side === 'left' ? [-half - beside, half] : [-half, half + beside];
}

/// How far down from the upper row to the lower one the lowest text
/// between them reaches, as a fraction of the way: the bottom of a caption,
/// which forest_view.js draws RADIUS - 2 above its node (an edge's part
/// below it meets no text); and how far a text keeps off an edge (or a bit
/// written beside one) of a neighbour.
const TEXT_BOTTOM = (LEVEL_GAP - RADIUS + 2 + 6.5) / LEVEL_GAP;
const TEXT_ROOM = 2;
/// Where the finished tree writes an edge's bit: this far beside the
/// edge's middle, on the side of the child (forest_view.js).
export const BIT_OFFSET = 8;

/// What the forest of a record derives once: for each node, the offset of
/// its children from it and the horizontal extent of its subtree (tidy
/// layout: neighbours of a level NODE_PAD apart, shape to shape), the width
/// of its slot, and the step that takes it out of the heap. Cached on the
/// record; O(nodes × depth).
///
/// A subtree's outline holds, per depth, the leftmost and rightmost edge of
/// the nodes drawn there (nodes), and for the band down to the next depth,
/// of the texts that stand in it (texts: a leaf's name, under the leaf, and
/// a caption, above its node; for a leaf its box too) and of the edges and
/// bits at those texts' heights (edges). Two neighbours stand so that their
/// nodes are NODE_PAD apart and no text of one meets an edge or a bit of
/// the other.
function forestPlan() {
  const data = state.data;
  if (data.forestPlan) return data.forestPlan;
  const nodes = data.tree.nodes;
  const half = new Map(); // id -> half the distance between its children
  const extent = new Map(); // id -> [leftmost, rightmost] edge of its subtree as a root, from the node
  const slot = new Map();
  const bands = new Map(); // id -> its subtree's outline, but for the nodes of its own row
  const bit = Math.ceil(textWidth('0', LABEL_SIZE, true) / 2);
  const shift = (range, by) => range && [range[0] + by, range[1] + by];
  const join = (a, b) => (a && b ? [Math.min(a[0], b[0]), Math.max(a[1], b[1])] : a || b);
  // The subtree's outline, per depth, as a child on \p side or as a root.
  const outline = (id, side) => {
    lay(id);
    const [first, ...rest] = bands.get(id);
    return [{ ...first, nodes: forestNodeExtent(id, side) }, ...rest];
  };
  // How far apart two neighbours of a row must stand: shape to shape, and
  // each one's texts clear of the other's edges.
  const apartOf = (l, r) => {
    let most = -Infinity;
    for (const [a, b, pad] of [[l.nodes, r.nodes, NODE_PAD], [l.texts, r.edges, TEXT_ROOM], [l.edges, r.texts, TEXT_ROOM]]) {
      if (a && b) most = Math.max(most, a[1] - b[0] + pad);
    }
    return most;
  };
  const lay = (id) => {
    if (bands.has(id)) return;
    const node = nodes[id];
    if (node.position !== undefined) {
      const own = forestNodeExtent(id);
      slot.set(id, own[1] - own[0] + NODE_PAD);
      bands.set(id, [{ texts: own, edges: null }]);
      return;
    }
    const left = outline(node.left, 'left');
    const right = outline(node.right, 'right');
    let apart = SLOT_GAP;
    for (let d = 0; d < Math.min(left.length, right.length); d++) apart = Math.max(apart, apartOf(left[d], right[d]));
    const h = Math.ceil(apart / 2); // whole units: a subtree's shape is exact
    half.set(id, h);
    slot.set(id, slot.get(node.left) + ROOT_GAP + slot.get(node.right));
    // The band down to the children: their captions, and the two edges
    // with their bits.
    const caption = (child, side, at) => {
      if (!nodeCaption(child)) return null;
      const [low, high] = forestNodeExtent(child, side);
      const shape = nodeHalfWidth(nodes[child].weight, true);
      return shift(side === 'left' ? [low, -shape] : [shape, high], at);
    };
    const edges = [-h * TEXT_BOTTOM, h * TEXT_BOTTOM];
    const bits = [-h / 2 - BIT_OFFSET - bit, h / 2 + BIT_OFFSET + bit];
    const rows = [{ texts: join(caption(node.left, 'left', -h), caption(node.right, 'right', h)), edges: join(edges, bits) }];
    for (let d = 0; d < Math.max(left.length, right.length); d++) {
      const [l, r] = [left[d] || {}, right[d] || {}];
      rows.push({
        nodes: join(shift(l.nodes, -h), shift(r.nodes, h)),
        texts: join(shift(l.texts, -h), shift(r.texts, h)),
        edges: join(shift(l.edges, -h), shift(r.edges, h)),
      });
    }
    bands.set(id, rows);
  };
  const removedAt = new Map();
  data.steps.forEach((step, k) => {
    if (step.kind === 'removal') removedAt.set(step.node, k);
  });
  const plan = { half, extent, slot, removedAt, width: 0 };
  // Every root of every forest of the build is laid out: the leaves and
  // each combined node (the tree's root among them).
  for (let id = 0; id < nodes.length; id++) {
    const ranges = outline(id, 'right').map((row) => row.nodes).filter(Boolean);
    extent.set(id, [Math.min(...ranges.map((range) => range[0])), Math.max(...ranges.map((range) => range[1]))]);
  }
  let leaves = 0;
  let width = 0;
  for (let id = 0; id < nodes.length; id++) {
    if (nodes[id].position !== undefined) {
      width += slot.get(id);
      leaves++;
    }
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

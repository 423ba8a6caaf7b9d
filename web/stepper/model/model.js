// web/stepper/model/model.js - The build record the page shows, and what it is showing.
//
// The record is the document huffman-trace --json writes (docs/json.md): the
// steps, each with its heap as node ids and its sift path, and the tree's
// nodes by id. This file holds the page's state, the lookups of nodes by id,
// the completion of a compact record (the page's own, smaller form), and what a step's drawings and sentence
// derive from it (the slots visited, the roots of the forest, a node's name).

import { TEXT } from './strings.js';

/// What the page is showing: the record, its micro-steps (micro.js), the
/// step and micro-step shown, and the language.
export const state = {
  data: null,
  micro: [],
  step: 0,
  sub: 0,
  shownStep: null,
  codeLine: null,
  lang: 'en',  // the reader's, once the page starts (page.js)
  timer: null,
  printed: null,
};

/// The strings of the language shown (strings.js).
export const t = () => TEXT[state.lang];

export function nodeOf(id) {
  return state.data.tree.nodes[id];
}

/// A node as the sentences name it: its weight, and its symbol for a leaf.
export function describe(id) {
  const node = nodeOf(id);
  const symbols = state.data.symbols;
  return symbols && node.position !== undefined ? `${node.weight} (${symbols[node.position]})` : String(node.weight);
}

/// The symbols of a text's leaves under node \p id, left to right, as
/// huffman-trace names them. Kept per record; O(nodes under id) the first time.
export function leafNames(id) {
  const data = state.data;
  if (!data.leafNames) data.leafNames = new Map();
  if (data.leafNames.has(id)) return data.leafNames.get(id);
  const names = [];
  const walk = (nodeId) => {
    const node = nodeOf(nodeId);
    if (node.position !== undefined) names.push(data.symbols[node.position]);
    else {
      walk(node.left);
      walk(node.right);
    }
  };
  walk(id);
  data.leafNames.set(id, names);
  return names;
}

/// The slots a step highlights, as slot -> order of the visit.
export function visits(step) {
  const order = new Map();
  step.path.forEach((slot, i) => order.set(slot, i));
  return order;
}

/// The roots of the forest after step k: the nodes in the heap, and the ones
/// taken out since the last insertion (held, about to be joined).
export function forestRoots(k) {
  const steps = state.data.steps;
  const held = [];
  for (let i = k; i > 0 && steps[i].kind === 'removal'; i--) held.unshift(steps[i].node);
  const roots = steps[k].nodes.map((id) => ({ id, held: false }));
  return roots.concat(held.map((id) => ({ id, held: true }))).sort((a, b) => a.id - b.id);
}

/// The console's label of each step kind, as huffman-trace prints it.
export const LABELS = { removal: 'GetMinNode()后得到的堆：', insertion: '插入父节点之后的堆：' };

/// Fills in what a compact record leaves out: each step's node ids, from the
/// step before and the slots that changed (`size`, `set`), its heap weights,
/// from its node ids, and its console line (label, then every weight and a
/// space).
export function complete(data) {
  let before = [];
  for (const step of data.steps) {
    if (!step.nodes) {
      step.nodes = before.slice(0, step.size);
      for (const [slot, id] of step.set) step.nodes[slot] = id;
    }
    before = step.nodes;
    if (!step.heap) step.heap = step.nodes.map((id) => data.tree.nodes[id].weight);
    if (step.line === undefined && step.kind !== 'load') {
      step.line = LABELS[step.kind] + step.heap.map((weight) => `${weight} `).join('');
    }
  }
  return data;
}

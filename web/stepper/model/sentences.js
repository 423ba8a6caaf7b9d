// web/stepper/model/sentences.js - The sentence that says what a step did.
//
// Picks the string of strings.js that fits the step (a load, a removal that
// sifts or stays, an insertion that climbs or stays, the last step) and fills
// it with the record's weights, symbols and slots.

import { describe, leafNames, nodeOf, state, t } from './model.js';

/// The sentence of step \p k, nodes named by \p named (by default as the
/// sentences name them: describe; practice names them so that none can be
/// mistaken).
export function sentence(k, named = describe) {
  const data = state.data;
  const step = data.steps[k];
  const text = t();
  let said;
  if (step.kind === 'load') {
    said = text.load(data.weights.length);
  } else if (step.kind === 'removal') {
    const taken = named(step.node);
    if (step.heap.length === 0) said = text.emptied(taken);
    else if (step.path.length === 1) said = text.rootStays(taken);
    else said = text.removal(taken, step.path.join(' → '));
  } else {
    const node = nodeOf(step.node);
    const parts = [named(step.node), named(node.left), named(node.right), step.path[0]];
    said = step.path.length === 1 ? text.stays(...parts) : text.insertion(...parts, step.path.join(' → '));
  }
  return k === data.steps.length - 1 && data.steps.length > 1 ? said + text.done : said;
}

/// What a screen reader says for a node of a drawing: its slot (in the heap
/// tree and array; null in the forest), weight, symbol or "combined node",
/// and the marks it carries (keys of TEXT.marks, or [key, value] pairs), so
/// that a drawing reads as nodes, not as a run of digits.
export function nodeLabel(id, slot, marks) {
  const text = t();
  const node = nodeOf(id);
  const symbols = state.data.symbols;
  // A text's combined node is named by the symbols under it.
  const combined = symbols ? text.combinedOf(leafNames(id)) : null;
  const symbol =
    node.position === undefined ? combined : symbols ? text.symbolOf(symbols[node.position]) : text.leaf(node.position);
  const said = marks.map((mark) => (Array.isArray(mark) ? text.marks[mark[0]](mark[1]) : text.marks[mark]));
  const tail = said.map((mark) => (state.lang === 'zh' ? `，${mark}` : `, ${mark}`)).join('');
  return slot === null ? text.treeNode(node.weight, symbol, tail) : text.slotNode(slot, node.weight, symbol, tail);
}

/// The code of the leaf \p id in the finished tree. O(leaves).
export function leafCode(id) {
  const position = nodeOf(id).position;
  return state.data.codes.find((leaf) => leaf.position === position).code;
}

/// The sentence on one micro-step (micro.js): the weights compared, the
/// outcome the record gives, and the tie rule when equal weights decided it;
/// nodes named by \p named, as sentence() takes it.
export function microSentence(micro, named = describe) {
  const data = state.data;
  const text = t();
  const name = (slot) => named(micro.nodes[slot]);
  const [a, b] = micro.lit;
  switch (micro.action) {
    case 'input':
      return text.input(data.weights.length);
    case 'take': {
      if (micro.moving === null) return text.emptied(named(micro.taken));
      const said = text.take(named(micro.taken), named(micro.moving));
      return micro.nodes.length === 1 ? said + text.noChild : said;
    }
    case 'arrive': {
      const node = nodeOf(micro.moving);
      const said = text.arrive(named(micro.moving), named(node.left), named(node.right), micro.hole);
      return micro.hole === 0 ? said + text.atRoot : said;
    }
    case 'children': {
      const from = micro.sift && micro.compares === micro.sift.first ? text.siftFrom(micro.sift.start) : '';
      const hole = (a - 1) / 2;
      if (micro.tie) return from + text.childrenTie(hole, name(a), a, b);
      return from + text.children(hole, name(a), a, name(b), b, micro.chosen);
    }
    case 'down': {
      const from = micro.sift && micro.compares === micro.sift.first ? text.siftFrom(micro.sift.start) : '';
      // Before a move the node sifted stood at a, the child at b; after it
      // they have changed places.
      const [x, c] = micro.moved ? [name(b), name(a)] : [name(a), name(b)];
      const said = text.against(x, a, c, b);
      if (micro.moved) return from + said + text.downMove(x, a, c, b);
      return from + said + (micro.tie ? text.downTie(x, a) : text.downStop(x, a));
    }
    default: {
      const [x, p] = micro.moved ? [name(a), name(b)] : [name(b), name(a)];
      const said = text.parent(x, b, p, a);
      if (!micro.moved) return said + text.upStop(x, b);
      return said + (micro.tie ? text.upTie(x, b, p, a) : text.upMove(x, b, p, a));
    }
  }
}

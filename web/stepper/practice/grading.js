// web/stepper/practice/grading.js - Practice's answers and reasons for the Huffman half: merges, codes, decoding.
//
// No DOM and no language: each function reads a build record (docs/json.md,
// completed by model.js's complete()) and gives the right answer or the rule
// a wrong one breaks, as a key of practice_words.js's strings and the values they
// name. The right answers come from the record (the node each removal took,
// the tree's links); weights are looked at only to say why an answer is
// wrong. The unit tests (tests/web/grading.test.mjs) hold them to the heap's
// and the tree's rules.

import { mulberry32 } from './seeded.js';

/// The merge question of removal step \p k of \p data: the forest's roots
/// offered (after step k - 1: the heap's nodes and any node taken out and
/// not yet joined, held), the one the heap takes (its root), and whether it
/// is the first of the two a merge takes (the left child) or the second.
/// O(heap size).
export function mergeQuestion(data, k) {
  const steps = data.steps;
  const held = steps[k - 1].kind === 'removal' ? [steps[k - 1].node] : [];
  return { k, right: steps[k].node, heap: steps[k - 1].nodes.slice(), held, first: held.length === 0 };
}

/// Why root \p given is not the one merge question \p question takes: a
/// rule (a key of practice_words.js's strings) and its values. 'taken': the node
/// was taken out already and waits to be joined; 'lightest': it weighs more
/// than the heap's root; 'heapTie': it weighs the same, and the heap's own
/// order (its tie rules), not the input's, puts the other at the root.
export function rootReason(data, question, given) {
  const weight = (id) => data.tree.nodes[id].weight;
  const right = question.right;
  if (question.held.includes(given)) return { rule: 'taken', values: [weight(given)] };
  if (weight(given) > weight(right)) return { rule: 'lightest', values: [weight(given), weight(right)] };
  return { rule: 'heapTie', values: [weight(given)] };
}

/// Each leaf's code by input position, read off the tree: 0 for a left
/// edge, 1 for a right one (a tree of one leaf codes it 0). O(nodes).
export function treeCodes(data) {
  const codes = [];
  const nodes = data.tree.nodes;
  if (data.tree.root === null) return codes;
  const walk = (id, code) => {
    const node = nodes[id];
    if (node.position !== undefined) codes[node.position] = code || '0';
    else {
      walk(node.left, `${code}0`);
      walk(node.right, `${code}1`);
    }
  };
  walk(data.tree.root, '');
  return codes;
}

/// The code written for the leaf at input position \p position, \p given
/// (white space ignored), graded: null when right, else the rule it breaks
/// and its values. 'codeBits': not a string of 0s and 1s; 'codeOne': a tree
/// of one leaf codes it 0; 'codeLong': the bits reach this very leaf before
/// they end (its code, and how many bits too many); 'codePast': they reach
/// another leaf first (its weight and position, and the bits up to it);
/// 'codeShort': they end at a joined node (its weight and id), above any
/// leaf; 'codeOther': they lead to another leaf (its weight and position).
/// O(code length).
export function codeReason(data, position, given) {
  const bits = given.replace(/\s+/g, '');
  if (!/^[01]+$/.test(bits)) return { rule: 'codeBits', values: [] };
  const nodes = data.tree.nodes;
  let at = nodes[data.tree.root];
  if (at.position !== undefined) return bits === '0' ? null : { rule: 'codeOne', values: [] };
  for (let i = 0; i < bits.length; i++) {
    if (at.position === position) return { rule: 'codeLong', values: [bits.slice(0, i), bits.length - i] };
    if (at.position !== undefined) return { rule: 'codePast', values: [at.weight, at.position, bits.slice(0, i)] };
    at = nodes[bits[i] === '0' ? at.left : at.right];
  }
  if (at.position === undefined) return { rule: 'codeShort', values: [at.weight, at.id] };
  return at.position === position ? null : { rule: 'codeOther', values: [at.weight, at.position] };
}

/// Whether the code field holding \p written is unanswered (empty, or
/// white space alone): Check asks for it, and counts it neither right nor
/// wrong. O(length).
export const unanswered = (written) => written.replace(/\s+/g, '') === '';

/// How many symbols a decoding practice asks for, at most.
export const DECODE_SYMBOLS = 5;

/// The symbols (input positions) a decoding practice of text record \p data
/// decodes: the text's first DECODE_SYMBOLS, or with \p seed (a number) a
/// word of as many drawn by mulberry32 from the text's symbols. O(symbols).
export function decodeWord(data, seed = null) {
  const head = data.text.head;
  if (seed === null) return head.slice(0, DECODE_SYMBOLS);
  const next = mulberry32(seed);
  return Array.from({ length: Math.min(DECODE_SYMBOLS, head.length) }, () => Math.floor(next() * data.symbols.length));
}

/// The child of node \p at that bit \p bit ('0' or '1') leads to: 0 left,
/// 1 right. O(1).
export function childFor(data, at, bit) {
  const node = data.tree.nodes[at];
  return bit === '0' ? node.left : node.right;
}

// The Huffman half of practice (grading.js): which root a merge takes and why
// another is wrong, the codes read off the tree and why a written code is
// wrong, the bits of a decoding and where each leads; and the worksheet's
// answers (sheet.js) and seeds (seeded.js). The right answers here are
// worked out from the weights and the tree's links, not from the record's
// codes or steps; the records are huffman-trace's (records.mjs).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { complete } from '../../web/stepper/model/model.js';
import { childFor, codeReason, DECODE_SYMBOLS, decodeWord, mergeQuestion, rootReason, treeCodes, unanswered } from '../../web/stepper/practice/grading.js';
import { buildSheet } from '../../web/stepper/practice/sheet.js';
import { mulberry32, seededWeights, seedOf } from '../../web/stepper/practice/seeded.js';
import * as records from './records.mjs';

const record = (name) => complete(structuredClone(records[name]));

// Each removal takes a lightest node of the heap (which of equal ones is the
// heap's order, the micro-steps' tests' concern), and the merge joins the
// first taken as its left child: checked from the weights and the tree's links.
for (const name of ['ties', 'equal', 'text']) {
  test(`each removal takes the lightest root, and a merge joins the first as its left child: ${name}`, () => {
    const data = record(name);
    const nodes = data.tree.nodes;
    let asked = 0;
    for (let k = 1; k < data.steps.length; k += 3) {
      const first = mergeQuestion(data, k);
      const second = mergeQuestion(data, k + 1);
      assert.deepEqual([first.first, second.first], [true, false]);
      assert.deepEqual(first.held, []);
      assert.deepEqual(second.held, [first.right]);
      const lightest = Math.min(...first.heap.map((id) => nodes[id].weight));
      assert.equal(nodes[first.right].weight, lightest, `step ${k}`);
      assert.ok(!second.heap.includes(first.right));
      assert.equal(nodes[second.right].weight, Math.min(...second.heap.map((id) => nodes[id].weight)));
      const joined = nodes[data.steps[k + 2].node];
      assert.deepEqual([joined.left, joined.right], [first.right, second.right], `the merge after step ${k}`);
      asked += 2;
    }
    assert.equal(asked, 2 * (data.weights.length - 1));
  });
}

test('a wrong root is told why: taken out already, heavier than the lightest, or an equal weight the heap orders', () => {
  const data = record('ties');
  const nodes = data.tree.nodes;
  const seen = new Set();
  for (let k = 1; k < data.steps.length; k++) {
    if (data.steps[k].kind !== 'removal') continue;
    const question = mergeQuestion(data, k);
    for (const given of question.heap.concat(question.held)) {
      if (given === question.right) continue;
      const { rule, values } = rootReason(data, question, given);
      seen.add(rule);
      if (question.held.includes(given)) assert.deepEqual([rule, values], ['taken', [nodes[given].weight]]);
      else if (nodes[given].weight > nodes[question.right].weight) {
        assert.deepEqual([rule, values], ['lightest', [nodes[given].weight, nodes[question.right].weight]]);
      } else {
        assert.equal(nodes[given].weight, nodes[question.right].weight);
        assert.deepEqual([rule, values], ['heapTie', [nodes[given].weight]]);
      }
    }
  }
  assert.deepEqual([...seen].sort(), ['heapTie', 'lightest', 'taken']);
  // The first merge of 5 2 9 1 1 4: two leaves of weight 1, #3 and #4; the
  // heap's load leaves #3 at its root.
  const first = mergeQuestion(data, 1);
  assert.equal(first.right, 3);
  assert.equal(rootReason(data, first, 4).rule, 'heapTie');
});

/// Each leaf's code found by walking every bit string up to the tree's
/// height: the one that reaches the leaf from the root.
function codesByWalking(data) {
  const codes = [];
  const nodes = data.tree.nodes;
  const walk = (id, code) => {
    if (nodes[id].position !== undefined) codes[nodes[id].position] = code;
    else ['0', '1'].forEach((bit) => walk(bit === '0' ? nodes[id].left : nodes[id].right, code + bit));
  };
  walk(data.tree.root, '');
  return codes;
}

for (const name of ['ties', 'equal', 'text']) {
  test(`the codes are read off the tree, 0 left and 1 right, and agree with the program's: ${name}`, () => {
    const data = record(name);
    const codes = treeCodes(data);
    assert.deepEqual(codes, codesByWalking(data));
    for (const leaf of data.codes) assert.equal(codes[leaf.position], leaf.code);
  });
}

test('a written code is graded: right (spaces ignored), not bits, past its own leaf, past another, short of one, another leaf', () => {
  const data = record('ties');
  // ties: 9 (#2) 0, 5 (#0) 10, 1 (#3) 11000, 1 (#4) 11001, 2 (#1) 1101, 4 (#5) 111.
  const cases = [
    { position: 3, given: '11000', reason: null },
    { position: 3, given: ' 110 00 ', reason: null },
    { position: 2, given: '0', reason: null },
    { position: 3, given: '', reason: { rule: 'codeBits', values: [] } },
    { position: 3, given: '11a00', reason: { rule: 'codeBits', values: [] } },
    { position: 3, given: '11002', reason: { rule: 'codeBits', values: [] } },
    { position: 3, given: '1100', reason: { rule: 'codeShort', values: [2, 6] } },
    { position: 3, given: '1', reason: { rule: 'codeShort', values: [13, 9] } },
    { position: 3, given: '11001', reason: { rule: 'codeOther', values: [1, 4] } },
    { position: 3, given: '10', reason: { rule: 'codeOther', values: [5, 0] } },
    // Past its own leaf: said of that leaf, with the bits too many.
    { position: 2, given: '01', reason: { rule: 'codeLong', values: ['0', 1] } },
    { position: 3, given: '110001', reason: { rule: 'codeLong', values: ['11000', 1] } },
    { position: 5, given: '11100', reason: { rule: 'codeLong', values: ['111', 2] } },
    // Past another leaf: said of the leaf the bits reached.
    { position: 3, given: '1110', reason: { rule: 'codePast', values: [4, 5, '111'] } },
    { position: 0, given: '01', reason: { rule: 'codePast', values: [9, 2, '0'] } },
  ];
  for (const { position, given, reason } of cases) assert.deepEqual(codeReason(data, position, given), reason, `#${position} ${JSON.stringify(given)}`);
  // A tree of one leaf codes it 0, and nothing else.
  const one = { tree: { root: 0, nodes: [{ id: 0, weight: 4, position: 0 }] } };
  assert.deepEqual(['0', '00', '1'].map((given) => codeReason(one, 0, given)), [null, { rule: 'codeOne', values: [] }, { rule: 'codeOne', values: [] }]);
});

test('an empty code field is unanswered, not wrong', () => {
  for (const [written, empty] of [['', true], ['  ', true], ['\t\n', true], ['0', false], [' 1 ', false], ['x', false]]) {
    assert.equal(unanswered(written), empty, JSON.stringify(written));
  }
});

test("a decoding walks the text's first symbols, or a seeded word of its symbols, and each bit to its child", () => {
  const data = record('text');
  assert.deepEqual(decodeWord(data), data.text.head.slice(0, DECODE_SYMBOLS));
  const seeded = decodeWord(data, 42);
  const next = mulberry32(42);
  assert.deepEqual(seeded, Array.from({ length: DECODE_SYMBOLS }, () => Math.floor(next() * data.symbols.length)));
  assert.deepEqual(decodeWord(data, 42), seeded, 'the same seed, the same word');
  assert.notDeepEqual(decodeWord(data, 43), seeded);
  // Walking each symbol's code from the root, bit by bit, ends at its leaf.
  const codes = codesByWalking(data);
  for (const position of seeded.concat(data.text.head)) {
    let at = data.tree.root;
    for (const bit of codes[position]) {
      const node = data.tree.nodes[at];
      const child = childFor(data, at, bit);
      assert.equal(child, bit === '0' ? node.left : node.right);
      at = child;
    }
    assert.equal(data.tree.nodes[at].position, position);
  }
});

test('a seed in the address: its number and size, n kept from 2 to 31, 7 without it', () => {
  const cases = [
    ['worksheet&seed=5&n=9', { seed: 5, n: 9 }],
    ['seed=12&practice', { seed: 12, n: 7 }],
    ['seed=4000000000&n=40', { seed: 4000000000, n: 31 }],
    ['n=1&seed=3', { seed: 3, n: 2 }],
    ['seed=x&n=5', null],
    ['seed=4294967295', { seed: 4294967295, n: 7 }],
    ['seed=4294967296', null],
    ['seed=9999999999', null],
    ['w=1,2&n=5', null],
  ];
  for (const [fragment, expected] of cases) assert.deepEqual(seedOf(fragment), expected, fragment);
  const weights = seededWeights(5, 9);
  assert.equal(weights.length, 9);
  assert.ok(weights.every((w) => Number.isInteger(w) && w >= 1 && w <= 20));
  assert.deepEqual(seededWeights(5, 9), weights);
});

/// The worksheet's answers against a record: the heap after the load, its
/// lines after step 0, the tree's links, the listing in breadth-first
/// order, the codes and the WPL.
function sheetMatches(sheet, data) {
  assert.deepEqual(sheet.load, data.steps[0].heap);
  assert.deepEqual(sheet.lines.map((line) => [line.kind, line.heap]), data.steps.slice(1).map((step) => [step.kind, step.heap]));
  assert.deepEqual(sheet.nodes.map((node) => [node.weight, node.left, node.right]), data.tree.nodes.map((node) => [node.weight, node.left, node.right]));
  assert.equal(sheet.root, data.tree.root);
  const listing = [];
  const queue = [data.tree.root];
  for (let i = 0; i < queue.length; i++) {
    const node = data.tree.nodes[queue[i]];
    listing.push(node.weight);
    if (node.position === undefined) queue.push(node.left, node.right);
  }
  assert.deepEqual(sheet.listing, listing);
  const codes = [];
  for (const leaf of data.codes) codes[leaf.position] = leaf.code;
  assert.deepEqual(sheet.codes, codes);
  assert.equal(sheet.wpl, data.wpl);
}

for (const name of ['ties', 'equal', 'text']) {
  test(`a worksheet's answers are the build's: ${name}`, () => {
    const data = record(name);
    sheetMatches(buildSheet(data.weights), data);
  });
}

const traceBin = process.env.HUFFMAN_TRACE_BIN;
test('a worksheet of a seed is what huffman-trace builds of its weights', { skip: !traceBin && 'no HUFFMAN_TRACE_BIN' }, () => {
  for (const [seed, n] of [[1, 2], [7, 7], [12345, 9], [99, 15], [4000000000, 31], [2024, 12]]) {
    const weights = seededWeights(seed, n);
    const data = complete(JSON.parse(execFileSync(traceBin, ['--json', '--', ...weights.map(String)], { encoding: 'utf8' })));
    sheetMatches(buildSheet(weights), data);
  }
});

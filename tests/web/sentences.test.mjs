// The sentences (sentences.js): what a step and a micro-step did, and what a
// screen reader hears for a node, in both languages, from the record.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { complete, state } from '../../web/stepper/model/model.js';
import { unfold } from '../../web/stepper/model/micro.js';
import { leafCode, microSentence, nodeLabel, sentence } from '../../web/stepper/model/sentences.js';
import * as records from './records.mjs';

function showing(name, lang) {
  state.data = complete(structuredClone(records[name]));
  state.micro = unfold(state.data);
  state.lang = lang;
  return state.data;
}

const STEPS = [
  // [record, step, English, Chinese]
  ['ties', 0, 'Loaded 6 weights and ordered them into a min-heap.', '载入 6 个权值，调整为最小堆。'],
  [
    'ties', 1,
    'Took the lightest node, 1, from the root; the last slot\'s node moved to the root and sifted down through slots 0 → 1 → 3.',
    '取出堆顶的最小节点 1；末尾节点移到堆顶，下沉经过槽位 0 → 1 → 3。',
  ],
  [
    'ties', 3,
    'Inserted the combined node 2 = 1 + 1 at slot 4; it climbed through slots 4 → 1 → 0.',
    '在槽位 4 插入合并节点 2 = 1 + 1，上浮经过槽位 4 → 1 → 0。',
  ],
  ['ties', 9, 'Inserted the combined node 8 = 4 + 4 at slot 2, where it stays.', '在槽位 2 插入合并节点 8 = 4 + 4，它留在原处。'],
  [
    'ties', 10,
    'Took the lightest node, 5, from the root; the last slot\'s node moved to the root and stays there.',
    '取出堆顶的最小节点 5；末尾节点移到堆顶，留在原处。',
  ],
  ['ties', 14, 'Took the last node, 13; the heap is empty.', '取出最后一个节点 13，堆已空。'],
  [
    'ties', 15,
    'Inserted the combined node 22 = 9 + 13 at slot 0, where it stays. The tree is complete.',
    '在槽位 0 插入合并节点 22 = 9 + 13，它留在原处。树已建成。',
  ],
  [
    'text', 1,
    'Took the lightest node, 1 (d), from the root; the last slot\'s node moved to the root and sifted down through slots 0 → 2.',
    '取出堆顶的最小节点 1 (d)；末尾节点移到堆顶，下沉经过槽位 0 → 2。',
  ],
  [
    'text', 12,
    'Inserted the combined node 11 = 5 (a) + 6 at slot 0, where it stays. The tree is complete.',
    '在槽位 0 插入合并节点 11 = 5 (a) + 6，它留在原处。树已建成。',
  ],
];

test('the sentence of a step says what it did, with the weights, symbols and slots', () => {
  for (const [name, k, english, chinese] of STEPS) {
    showing(name, 'en');
    assert.equal(sentence(k), english, `${name} step ${k}`);
    state.lang = 'zh';
    assert.equal(sentence(k), chinese, `${name} step ${k}`);
  }
});

const MICRO = [
  // [record, step, micro-step, English, Chinese]
  [
    'ties', 0, 0,
    'The 6 weights go into slots 0 to 5 in input order; the sifts that follow make them a min-heap.', null,
  ],
  [
    'ties', 0, 1,
    'Sift down from slot 2. Compared 9 (slot 2) with the child 4 (slot 5): the child is lighter, so it rises to slot 2 and 9 goes down to slot 5.', null,
  ],
  [
    'ties', 1, 0,
    'Took the lightest node, 1, from the root; the last slot\'s node, 9, moved into the root.', null,
  ],
  ['ties', 3, 0, 'Put the combined node 2 = 1 + 1 into the new last slot, 4.', null],
  [
    'ties', 3, 1,
    'Compared 2 (slot 4) with its parent 5 (slot 1): the parent is heavier, so it comes down to slot 4 and 2 climbs to slot 1.', null,
  ],
  // The three tie rules.
  [
    'ties', 3, 2,
    'Compared 2 (slot 1) with its parent 2 (slot 0): equal. A parent of equal weight is passed on the way up: 2 comes down to slot 1 and 2 climbs to slot 0.',
    '比较 2（槽位 1）与父节点 2（槽位 0）：相等。上浮时越过相等的父节点：2 下移到槽位 1，2 上浮到槽位 0。',
  ],
  // The lighter of two children on the right: the slot named is the one chosen.
  [
    'ties', 5, 1,
    'Compared the two children of slot 0: 5 in slot 1 and 4 in slot 2; the lighter is in slot 2.',
    '比较槽位 0 的两个孩子：槽位 1 的 5 与槽位 2 的 4；较轻的在槽位 2。',
  ],
  [
    'equal', 0, 1,
    'Sift down from slot 1. Compared the two children of slot 1: 3 in slot 3 and 3 in slot 4, equal. Of two equal children the left is taken: slot 3.',
    '从槽位 1 下沉。比较槽位 1 的两个孩子：槽位 3 与槽位 4 都是 3，相等。两个孩子相等时取左孩子：槽位 3。',
  ],
  [
    'equal', 0, 2,
    'Compared 3 (slot 1) with the child 3 (slot 3): equal. A child of equal weight stops the descent: 3 stays in slot 1.',
    '比较 3（槽位 1）与孩子 3（槽位 3）：相等。相等的孩子使下沉停止：3 留在槽位 1。',
  ],
];

test('the sentence of a micro-step says what was compared and why it moved or stayed', () => {
  for (const [name, k, j, english, chinese] of MICRO) {
    showing(name, 'en');
    assert.equal(microSentence(state.micro[k][j]), english, `${name} ${k}.${j}`);
    if (chinese === null) continue;
    state.lang = 'zh';
    assert.equal(microSentence(state.micro[k][j]), chinese, `${name} ${k}.${j}`);
  }
});

test('a node is heard as its slot, weight, symbol and marks', () => {
  const data = showing('text', 'en');
  const root = data.tree.root;
  assert.equal(nodeLabel(0, 3, ['visited', ['code', '01']]), 'slot 3: weight 5, symbol a, on the path, code 01');
  assert.equal(nodeLabel(root, null, []), 'combined node of a r d c b, weight 11');
  assert.equal(nodeLabel(5, null, ['held']), 'combined node of d c, weight 2, waiting to be joined');
  state.lang = 'zh';
  assert.equal(nodeLabel(0, 3, ['visited', ['code', '01']]), '槽位 3：权值 5，符号 a，在路径上，编码 01');
  assert.equal(nodeLabel(root, null, []), '合并节点，含 a r d c b，权值 11');
  showing('ties', 'en');
  assert.equal(nodeLabel(0, null, []), 'leaf #0, weight 5');
  assert.equal(nodeLabel(0, 2, ['moved']), 'slot 2: weight 5, leaf #0, moved');
});

test("a leaf's code is the record's code of its position", () => {
  const data = showing('text', 'en');
  for (let id = 0; id < data.weights.length; id++) {
    const position = data.tree.nodes[id].position;
    assert.equal(leafCode(id), data.codes.find((leaf) => leaf.position === position).code);
  }
  assert.equal(leafCode(0), '0');
  assert.equal(leafCode(2), '1101');
});

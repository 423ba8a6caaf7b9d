// The record model (model.js): a compact record completed is the full one,
// and what steps derive from a record (the forest's roots, the slots
// visited, a node's name, the symbols under a node).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { complete, describe, forestRoots, leafNames, state, visits } from '../../web/stepper/model/model.js';
import * as records from './records.mjs';

/// Shows a fresh copy of the record \p name (the page caches on it).
function showing(name) {
  state.data = complete(structuredClone(records[name]));
  return state.data;
}

for (const name of Object.keys(records.inputs)) {
  test(`a compact record completed is the full record: ${name}`, () => {
    const full = records[name];
    const completed = complete(structuredClone(records[`${name}Compact`]));
    assert.equal(completed.steps.length, full.steps.length);
    completed.steps.forEach((step, k) => {
      assert.deepEqual(step.nodes, full.steps[k].nodes, `nodes of step ${k}`);
      assert.deepEqual(step.heap, full.steps[k].heap, `heap of step ${k}`);
      // The load's line is the program's own (the input's weights).
      if (step.kind !== 'load') assert.equal(step.line, full.steps[k].line, `line of step ${k}`);
    });
    assert.deepEqual(completed.tree, full.tree);
    assert.deepEqual(completed.codes, full.codes);
  });

  test(`the forest after each step is the heap and the nodes held: ${name}`, () => {
    const data = showing(name);
    const held = [];
    data.steps.forEach((step, k) => {
      if (step.kind === 'removal') held.push(step.node);
      if (step.kind === 'insertion') held.length = 0;
      const roots = forestRoots(k);
      const expected = [...step.nodes.map((id) => ({ id, held: false })), ...held.map((id) => ({ id, held: true }))];
      assert.deepEqual(roots, expected.sort((a, b) => a.id - b.id), `roots after step ${k}`);
    });
  });
}

test('the slots visited are the path in order', () => {
  const order = visits({ path: [4, 1, 0] });
  assert.deepEqual([...order], [[4, 0], [1, 1], [0, 2]]);
  assert.equal(visits({ path: [] }).size, 0);
});

test('a node is named by its weight, and a leaf of a text by its symbol too', () => {
  const weights = showing('ties');
  const combined = weights.tree.root;
  assert.equal(describe(0), '5');
  assert.equal(describe(combined), '22');
  const text = showing('text');
  // abracadabra: a 5, b 2, c 1, d 1, r 2; the symbols in input order.
  assert.deepEqual(text.symbols, ['a', 'b', 'c', 'd', 'r']);
  assert.equal(describe(0), '5 (a)');
  assert.equal(describe(4), '2 (r)');
  assert.equal(describe(text.tree.root), '11');
});

test('the symbols under a node are its leaves left to right', () => {
  const data = showing('text');
  const expected = (id) => {
    const node = data.tree.nodes[id];
    return node.position !== undefined ? [data.symbols[node.position]] : [...expected(node.left), ...expected(node.right)];
  };
  for (let id = 0; id < data.tree.nodes.length; id++) assert.deepEqual(leafNames(id), expected(id), `node ${id}`);
  assert.deepEqual([...leafNames(data.tree.root)].sort(), ['a', 'b', 'c', 'd', 'r']);
});

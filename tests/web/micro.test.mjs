// The micro-steps (micro.js): every step unfolded into the heap's actions,
// read off the record alone, agree with the record's steps and with the
// heap's own rules.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { complete } from '../../web/stepper/model/model.js';
import { unfold } from '../../web/stepper/model/micro.js';
import * as records from './records.mjs';

const COMPARING = ['children', 'down', 'up'];
const FIRST = { load: 'input', removal: 'take', insertion: 'arrive' };

for (const name of Object.keys(records.inputs)) {
  test(`each step's micro-steps end in the step's heap and compare what it compared: ${name}`, () => {
    const data = complete(structuredClone(records[name]));
    const micro = unfold(data);
    assert.equal(micro.length, data.steps.length);
    let total = 0;
    let totalMoves = 0;
    data.steps.forEach((step, k) => {
      const list = micro[k];
      assert.equal(list[0].action, FIRST[step.kind], `first action of step ${k}`);
      assert.deepEqual(list.at(-1).nodes, step.nodes, `heap after step ${k}`);
      list.forEach((m, j) => {
        assert.equal(m.step, k);
        assert.equal(m.index, j);
      });
      const comparing = list.filter((m) => COMPARING.includes(m.action));
      assert.deepEqual(comparing.map((m) => m.lit), step.compares, `pairs compared in step ${k}`);
      assert.deepEqual(comparing.map((m) => m.compares), step.compares.map((_, i) => i + 1));
      if (step.kind !== 'load') assert.deepEqual(list.at(-1).visited, step.path, `path of step ${k}`);
      total += step.compares.length;
      assert.equal(list.at(-1).totalCompares, total);
      // A move puts one node into another slot: the last node into the
      // root, the new node into its slot, each swap of the sift.
      const swaps = list.filter((m) => m.moved).length;
      const placed = step.kind === 'insertion' || (step.kind === 'removal' && step.nodes.length > 0) ? 1 : 0;
      assert.equal(list.at(-1).moves, swaps + placed, `moves of step ${k}`);
      totalMoves += swaps + placed;
      assert.equal(list.at(-1).totalMoves, totalMoves);
    });
  });

  test(`every decision follows the heap's rules, ties included: ${name}`, () => {
    const data = complete(structuredClone(records[name]));
    const weight = (id) => data.tree.nodes[id].weight;
    let decisions = 0;
    for (const list of unfold(data)) {
      list.forEach((m, j) => {
        if (!COMPARING.includes(m.action)) return;
        const before = list[j - 1].nodes;
        const [a, b] = m.lit;
        if (m.action === 'children') {
          // The lighter child is chosen, the left one of two equal.
          assert.equal(m.chosen, weight(before[b]) < weight(before[a]) ? b : a);
          assert.equal(m.tie, weight(before[a]) === weight(before[b]) ? 'left' : null);
          assert.deepEqual(m.nodes, before);
          return;
        }
        decisions++;
        // Down: the sifted node in a against its child in b, kept on a tie.
        // Up: the node in b against its parent in a, passing an equal one.
        const [node, other] = m.action === 'down' ? [before[a], before[b]] : [before[b], before[a]];
        const moves = m.action === 'down' ? weight(other) < weight(node) : weight(other) >= weight(node);
        assert.equal(m.moved, moves, `step ${m.step}, micro-step ${j}`);
        assert.equal(m.moving, node);
        const tie = weight(node) === weight(other) ? (m.action === 'down' ? 'stop' : 'pass') : null;
        assert.equal(m.tie, tie);
        const after = before.slice();
        if (moves) [after[a], after[b]] = [before[b], before[a]];
        assert.deepEqual(m.nodes, after);
        assert.equal(m.hole, moves ? (m.action === 'down' ? b : a) : m.action === 'down' ? a : b);
      });
    }
    assert.ok(decisions > 5, `${decisions} decisions`);
  });
}

test('the load lays the weights out in input order, then sifts each parent from the last', () => {
  const data = complete(structuredClone(records.ties));
  const load = unfold(data)[0];
  assert.deepEqual(load[0].nodes, [0, 1, 2, 3, 4, 5]);
  assert.deepEqual(load[0].visited, []);
  assert.deepEqual(
    load.map((m) => m.action),
    ['input', 'down', 'children', 'down', 'children', 'down', 'children', 'down']
  );
  // Each comparison knows its sift: where it started, and its first compare.
  assert.deepEqual(
    load.slice(1).map((m) => [m.sift.index, m.sift.start, m.sift.first]),
    [[0, 2, 1], [1, 1, 2], [1, 1, 2], [2, 0, 4], [2, 0, 4], [2, 0, 4], [2, 0, 4]]
  );
  assert.equal(load[0].sift, null);
});

test('a removal that empties the heap and an insertion at the root have one micro-step', () => {
  const data = complete(structuredClone(records.ties));
  const micro = unfold(data);
  const last = data.steps.length - 1;
  assert.deepEqual(micro[last - 1].map((m) => [m.action, m.moving, m.hole]), [['take', null, -1]]);
  assert.deepEqual(micro[last].map((m) => [m.action, m.hole]), [['arrive', 0]]);
  assert.equal(micro[last][0].moving, data.tree.root);
});

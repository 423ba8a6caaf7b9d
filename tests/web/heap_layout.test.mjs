// The heap tree's geometry (heap_layout.js): where each slot stands, the
// deepest level of a big heap in two rows, and the room a step gives its
// nodes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { state } from '../../web/stepper/model/model.js';
import { slotAt, stepShape, treeHalf, treeShape } from '../../web/stepper/views/heap_layout.js';
import { LEVEL_GAP, RADIUS } from '../../web/stepper/views/drawing.js';

test('a deepest level in two rows stands each right child a row below its left sibling, the pair under its parent', () => {
  for (const size of [64, 65, 100, 127]) {
    const shape = treeShape(size, RADIUS);
    assert.ok(shape.staggered, `${size} slots`);
    const first = 2 ** (shape.levels - 1) - 1;  // the deepest level's first slot, a left child
    for (let left = first; left + 1 < size; left += 2) {
      const [lx, ly] = slotAt(left, shape);
      const [rx, ry] = slotAt(left + 1, shape);
      const [px, py] = slotAt((left - 1) >> 1, shape);
      assert.equal(ly, py + LEVEL_GAP, `slot ${left}, a left child, a level below its parent`);
      assert.ok(ry > ly && ry <= shape.height - RADIUS, `slot ${left + 1}, a right child, a row lower, in the drawing`);
      assert.ok(lx < px && px - lx === rx - px, `slots ${left} and ${left + 1} either side of their parent`);
    }
    // No two nodes of a row overlap.
    const rows = new Map();
    for (let i = 0; i < size; i++) {
      const [x, y] = slotAt(i, shape);
      rows.set(y, (rows.get(y) || []).concat(x));
    }
    for (const [y, xs] of rows) xs.forEach((x, j) => j === 0 || assert.ok(x - xs[j - 1] >= 2 * RADIUS, `row ${y}`));
  }
});

test('a step gives every node it draws room enough, whatever its width', () => {
  const pad = treeShape(1, RADIUS).gap - 2 * RADIUS;  // the room between two nodes' shapes
  for (const weight of [5, 100, 12345, 1234567, 123456789, 2147483647]) {
    // A step of two leaves, the wide one first: all stepShape reads.
    state.data = { steps: [{ nodes: [0, 1], node: null }], tree: { nodes: [{ weight, position: 0 }, { weight: 1, position: 1 }] } };
    state.micro = [[{ nodes: [0, 1] }]];
    const half = treeHalf(0);
    assert.ok(stepShape(0).gap - pad >= 2 * half, `a node of ${weight}, ${half} each side`);
  }
  state.data = null;
  state.micro = [];
});

// The heap tree's geometry (heap_layout.js): where each slot stands, the
// deepest level of a big heap in two rows, the room a step gives its
// nodes, and where the node taken out stands.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { state } from '../../web/stepper/model/model.js';
import { BELOW_Y, MARGIN_Y, NUMBER_Y, numberAt, ROW_GAP, slotAt, stepShape, takenAt, treeHalf, treeShape } from '../../web/stepper/views/heap_layout.js';
import { MARGIN, RADIUS } from '../../web/stepper/views/drawing.js';

test('a deepest level in two rows stands each right child half a slot right of its parent, each left child a row lower right under it', () => {
  for (const size of [64, 65, 100, 127]) {
    const shape = treeShape(size, RADIUS);
    assert.ok(shape.staggered, `${size} slots`);
    const first = 2 ** (shape.levels - 1) - 1;  // the deepest level's first slot, a left child
    for (let left = first; left < size; left += 2) {
      const [lx, ly] = slotAt(left, shape);
      const [px, py] = slotAt((left - 1) >> 1, shape);
      assert.deepEqual([lx, ly], [px, py + 2 * ROW_GAP], `slot ${left}, a left child, two rows below its parent, right under it`);
      assert.ok(ly <= shape.height - RADIUS, `slot ${left} in the drawing`);
      if (left + 1 >= size) continue;
      const [rx, ry] = slotAt(left + 1, shape);
      assert.deepEqual([rx, ry], [px + shape.gap / 2, py + ROW_GAP], `slot ${left + 1}, a right child, a row below its parent and half a slot right`);
      assert.ok(rx + RADIUS <= shape.width, `slot ${left + 1} in the drawing`);
      // The left child's edge runs straight down between two nodes of the
      // upper row, clear of their shapes.
      const [before] = left - 1 > first ? slotAt(left - 1, shape) : [-Infinity];
      assert.ok(rx - lx - RADIUS >= 2 && lx - before - RADIUS >= 2, `slot ${left}'s edge between the upper row's nodes`);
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
    state.data = { weights: [weight, 1], steps: [{ nodes: [0, 1], node: null }], tree: { nodes: [{ weight, position: 0 }, { weight: 1, position: 1 }] } };
    state.micro = [[{ nodes: [0, 1] }]];
    const half = treeHalf(0);
    assert.ok(stepShape(0).gap - pad >= 2 * half, `a node of ${weight}, ${half} each side`);
  }
  state.data = null;
  state.micro = [];
});

test('the node taken out stands beside the root, inside the drawing, clear of the root\'s edge to slot 1 and of slot 1\'s number', () => {
  for (const size of [2, 3, 7, 8, 15, 20, 31, 32, 64, 100]) {
    for (const half of [RADIUS, 26]) {
      const numbered = size <= 31;
      const shape = treeShape(size, half, numbered);
      const [tx, ty] = takenAt(shape);
      // Its box: "out" above it, its shape, the text under it.
      const box = { left: tx - half, right: tx + half, top: ty + NUMBER_Y - 6.5, bottom: ty + BELOW_Y + 6.5 };
      const [rx, ry] = slotAt(0, shape);
      const [sx, sy] = slotAt(1, shape);
      const what = `${size} slots, ${half} each side`;
      assert.equal(ty, ry, `${what}: on the root's row`);
      assert.ok(box.right < rx - half, `${what}: left of the root`);
      assert.ok(box.left >= -MARGIN && box.top >= -MARGIN_Y, `${what}: inside the drawing`);
      // The root's edge to slot 1 at its steepest, from the root's centre,
      // below the box where it passes it.
      const edgeY = (x) => ry + ((sy - ry) * (rx - x)) / (rx - sx);
      assert.ok(edgeY(box.right) > box.bottom, `${what}: above the root's edge`);
      if (numbered) {
        const [nx, ny] = numberAt(1, shape);
        assert.ok(nx - 7 > box.right || ny - 6.5 > box.bottom, `${what}: clear of slot 1's number`);
      }
    }
  }
});

// The forest's layout (forest_layout.js): where every node stands after each
// step. Children hang a level below their parent, one each side; no two
// nodes of a level overlap; a subtree keeps its shape once built; the roots
// stand in the order the heap takes them out; at a join only the roots
// between the pair and the new node move, all by one offset.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { complete, forestRoots, state } from '../../web/stepper/model/model.js';
import { forestLayout } from '../../web/stepper/views/forest_layout.js';
import { LEVEL_GAP, SLOT_GAP } from '../../web/stepper/views/drawing.js';
import * as records from './records.mjs';

function showing(name) {
  state.data = complete(structuredClone(records[name]));
  return state.data;
}
const rootsOf = (layout) => layout.items.filter((item) => item.parent === null);

for (const name of Object.keys(records.inputs)) {
  test(`every node hangs below its parent and no two of a level overlap: ${name}`, () => {
    const data = showing(name);
    data.steps.forEach((step, k) => {
      const layout = forestLayout(k);
      const finished = k === data.steps.length - 1;
      assert.equal(layout.finished, finished);
      const expectedRoots = finished ? [data.tree.root] : forestRoots(k).map((root) => root.id);
      assert.deepEqual(rootsOf(layout).map((item) => item.id).sort((a, b) => a - b), expectedRoots.sort((a, b) => a - b));
      // Each node once, and every node under a root.
      const ids = layout.items.map((item) => item.id);
      assert.equal(new Set(ids).size, ids.length, `step ${k}: a node twice`);
      const byId = new Map(layout.items.map((item) => [item.id, item]));
      let deepest = 0;
      for (const item of layout.items) {
        const node = data.tree.nodes[item.id];
        if (node.position === undefined) {
          const [left, right] = [byId.get(node.left), byId.get(node.right)];
          assert.equal(left.parent, item);
          assert.equal(right.parent, item);
          assert.deepEqual([left.bit, right.bit], ['0', '1']);
          assert.ok(left.x < item.x && item.x < right.x, `step ${k}: node ${item.id} between its children`);
          assert.ok(Math.abs(item.x - left.x - (right.x - item.x)) < 1e-9, `step ${k}: node ${item.id} above their middle`);
        }
        if (item.parent) {
          assert.equal(item.y, item.parent.y + LEVEL_GAP);
          assert.deepEqual(item.rel, [item.x - item.parent.x, LEVEL_GAP]);
          assert.deepEqual(item.up, [item.parent.x - item.x, -LEVEL_GAP]);
          assert.equal(item.held, item.parent.held);
        } else {
          assert.equal(item.y, LEVEL_GAP / 2);
          assert.deepEqual(item.rel, [item.x, item.y]);
          assert.equal(item.up, null);
        }
        assert.ok(item.x > 0 && item.x < layout.width, `step ${k}: node ${item.id} inside the drawing`);
        deepest = Math.max(deepest, (item.y - LEVEL_GAP / 2) / LEVEL_GAP);
      }
      assert.equal(layout.height, (deepest + 1) * LEVEL_GAP + 12);
      const levels = new Map();
      for (const item of layout.items) levels.set(item.y, [...(levels.get(item.y) || []), item.x]);
      for (const [y, xs] of levels) {
        xs.sort((a, b) => a - b);
        for (let i = 1; i < xs.length; i++) assert.ok(xs[i] - xs[i - 1] >= SLOT_GAP, `step ${k}: overlap at y ${y}`);
      }
      // The node the step moved is marked, as a root.
      for (const item of layout.items) assert.equal(item.marked, item.id === step.node && item.parent === null);
    });
  });

  test(`a subtree keeps its shape, and the roots their order, from step to step: ${name}`, () => {
    const data = showing(name);
    const shapes = new Map();
    const removedAt = new Map();
    data.steps.forEach((step, k) => {
      if (step.kind === 'removal') removedAt.set(step.node, k);
    });
    let width = null;
    data.steps.forEach((step, k) => {
      const layout = forestLayout(k);
      for (const item of layout.items) {
        if (!item.parent) continue;
        if (shapes.has(item.id)) assert.deepEqual(item.rel, shapes.get(item.id), `step ${k}: node ${item.id} moved under its parent`);
        shapes.set(item.id, item.rel);
      }
      if (layout.finished) return;
      // One width for the whole build.
      width ??= layout.width;
      assert.equal(layout.width, width);
      // Held roots first, in the order taken out, then the heap's in the
      // order the heap takes them out (the last root never, last).
      const roots = rootsOf(layout).sort((a, b) => a.x - b.x);
      const when = (root) => (removedAt.has(root.id) ? removedAt.get(root.id) : Infinity);
      const held = roots.filter((root) => root.held);
      assert.deepEqual(roots.slice(0, held.length), held, `step ${k}: held roots first`);
      for (let i = 1; i < roots.length; i++) {
        if (roots[i - 1].held === roots[i].held) assert.ok(when(roots[i - 1]) < when(roots[i]), `step ${k}: roots in removal order`);
      }
    });
  });

  test(`at a join only the roots between the pair and the new node move, by one offset: ${name}`, () => {
    const data = showing(name);
    let joins = 0;
    data.steps.forEach((step, k) => {
      if (step.kind !== 'insertion' || k === data.steps.length - 1) return;
      joins++;
      const before = new Map(rootsOf(forestLayout(k - 1)).map((item) => [item.id, item.x]));
      const after = rootsOf(forestLayout(k));
      const shifts = new Set();
      // Every root the join leaves alone kept its place, or all those that
      // moved moved together.
      for (const item of after) if (before.has(item.id) && before.get(item.id) !== item.x) shifts.add(item.x - before.get(item.id));
      assert.ok(shifts.size <= 1, `step ${k}: roots moved by ${[...shifts]}`);
      // The new node is a root of the forest after its join.
      const joined = rootsOf(forestLayout(k)).find((item) => item.id === step.node);
      assert.ok(joined, `step ${k}: the new node is a root`);
    });
    assert.ok(joins > 0);
  });
}

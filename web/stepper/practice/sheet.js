// web/stepper/practice/sheet.js - A worksheet's answers, worked out from its weights alone.
//
// A worksheet (worksheet.js) is printed for a seed's weights, which need not
// be the build the page shows, and the native page has no program to run:
// so the answer key is worked out here, by the same binary min-heap the
// programs use (the load sifts down from the last parent to the root; the
// lighter child is taken, the left of two equal ones; a child of equal
// weight stops the descent; the climb passes a parent of equal weight), and
// the same joining (the first node taken out becomes the left child). No
// DOM: the unit tests and the browser tests hold it to huffman-trace --json.

/// Sifts the node in slot \p start of \p slots (nodes with a weight) down
/// within slots 0..m. O(log m).
function siftDown(slots, start, m) {
  let i = start;
  let j = 2 * i + 1;
  const moving = slots[i];
  while (j <= m) {
    if (j < m && slots[j].weight > slots[j + 1].weight) j++;
    if (moving.weight <= slots[j].weight) break;
    slots[i] = slots[j];
    i = j;
    j = 2 * j + 1;
  }
  slots[i] = moving;
}

/// Sifts the node in slot \p start of \p slots up. O(log start).
function siftUp(slots, start) {
  let j = start;
  const moving = slots[j];
  while (j > 0) {
    const i = (j - 1) >> 1;
    if (slots[i].weight < moving.weight) break;
    slots[j] = slots[i];
    j = i;
  }
  slots[j] = moving;
}

/// The build of \p weights (2 or more integers): the heap's weights after
/// the load (load) and after each removal and each insertion, in trace
/// order (lines, { kind, heap }); the tree's nodes by id (leaves 0..n-1 by
/// input position, then each joined node as it is made, { id, weight,
/// position } or { id, weight, left, right }); its root; the weights in
/// breadth-first order (the listing); each leaf's code (0 left, 1 right) by
/// input position; and the weighted path length (wpl: each leaf's weight
/// times its code's length, summed). O(n log n). The caller owns the
/// object returned.
export function buildSheet(weights) {
  const nodes = weights.map((weight, position) => ({ id: position, weight, position }));
  const slots = nodes.slice();
  for (let pos = (slots.length - 2) >> 1; pos >= 0; pos--) siftDown(slots, pos, slots.length - 1);
  const load = slots.map((node) => node.weight);
  const lines = [];
  const take = () => {
    const last = slots.length - 1;
    [slots[0], slots[last]] = [slots[last], slots[0]];
    const node = slots.pop();
    if (slots.length) siftDown(slots, 0, slots.length - 1);
    lines.push({ kind: 'removal', heap: slots.map((node) => node.weight) });
    return node;
  };
  while (slots.length > 1) {
    const left = take();
    const right = take();
    const joined = { id: nodes.length, weight: left.weight + right.weight, left: left.id, right: right.id };
    nodes.push(joined);
    slots.push(joined);
    siftUp(slots, slots.length - 1);
    lines.push({ kind: 'insertion', heap: slots.map((node) => node.weight) });
  }
  const root = slots[0].id;
  const listing = [];
  const codes = [];
  let wpl = 0;
  const queue = [[root, '']];
  for (let i = 0; i < queue.length; i++) {
    const [id, code] = queue[i];
    const node = nodes[id];
    listing.push(node.weight);
    if (node.position !== undefined) {
      codes[node.position] = code || '0';
      wpl += node.weight * code.length;
    } else queue.push([node.left, `${code}0`], [node.right, `${code}1`]);
  }
  return { load, lines, nodes, root, listing, codes, wpl };
}

// web/stepper/views/heap_view.js - The heap of a micro-step: as a binary tree and as an array.
//
// Slots and nodes are drawn apart: a slot (data-slot) stays where it is and
// shows whether the sift visited it (class visited, data-visit the order of
// the visit) and whether it is one of the two compared (class lit); a node
// (data-node, its weight) stands on its slot and glides to another when it
// moves, the node being sifted marked with data-moving. After a removal the
// node taken out stands beside the root. The drawings on the page are kept
// and changed where a micro-step changed them (drawHeap, which has the array
// drawn by array_view.js, and the slots and edges kept by heap_slots.js);
// heap_markup.js writes a whole step's tree as markup, for the printout and
// the SVG. Where the slots stand is heap_layout.js's.

import { $, setText } from '../base.js';
import { nodeOf, state, t } from '../model/model.js';
import { nodeCaption } from '../model/caption.js';
import { nodeHalfWidth, roundElement, svgElement } from './drawing.js';
import { BELOW_Y, nodeBelow, NUMBER_Y, slotAt, stepShape, takenAt } from './heap_layout.js';
import { fitSlots, forgetTree, heapView, labelSlots, sizeTree } from './heap_slots.js';
import { drawArray } from './array_view.js';

/// Forgets the drawings (after the page was cleared or a new record shown).
export function resetHeapView() {
  $('heap-svg').textContent = '';
  $('heap-array').textContent = '';
  heapView.svg = null;
  forgetTree();
  heapView.items = [];
  heapView.marked = [];
  heapView.key = null;
  heapView.shape = null;
  heapView.box = null;
  heapView.grid = null;
}

/// The tree's drawing of node \p id, made the first time it is shown.
function treeNode(id) {
  let group = heapView.nodes.get(id);
  if (!group) {
    const node = nodeOf(id);
    const kind = node.position === undefined ? 'combined' : 'leaf';
    group = svgElement('g', { class: `node ${kind}`, 'data-node': id, 'aria-hidden': 'true' });
    group.appendChild(roundElement(nodeHalfWidth(node.weight, true)));
    group.appendChild(svgElement('text')).textContent = String(node.weight);
    const below = nodeBelow(id);
    if (below) group.appendChild(svgElement('text', { class: nodeCaption(id) ? 'caption' : 'small name', y: BELOW_Y })).textContent = below;
    heapView.layers[2].appendChild(group);
    heapView.nodes.set(id, group);
  }
  return group;
}

/// Shows micro-step \p micro in the tree and the array; with \p glide the
/// nodes that changed slot glide there in \p glide ms.
export function drawHeap(micro, glide) {
  const view = heapView;
  const size = micro.nodes.length;
  const shape = stepShape(micro.step);
  view.finished = micro.step === state.data.steps.length - 1 && state.data.tree.root !== null;
  sizeTree(size, shape);
  const width = view.key;
  const shown = new Set(micro.nodes);
  if (micro.taken !== null) shown.add(micro.taken);
  for (const [id, group] of view.nodes) {
    if (!shown.has(id)) {
      group.remove();
      view.nodes.delete(id);
      view.at.delete(id);
    }
  }
  // Each node's place (data-at: its slot or "out", with the shape's key)
  // and where it stands, kept in view.at as written.
  const put = (id, at, [x, y]) => {
    const group = treeNode(id);
    const was = view.at.get(id);
    if (was && was.at === at) return;
    view.at.set(id, { at, x, y });
    group.dataset.at = at;
    if (!at.startsWith('out') && group.classList.contains('taken')) {
      group.classList.remove('taken', 'held');
      group.removeAttribute('role');
      group.removeAttribute('aria-label');
      group.setAttribute('aria-hidden', 'true');
    }
    group.setAttribute('transform', `translate(${x} ${y})`);
    if (glide && was) {
      group.animate([{ transform: `translate(${was.x}px, ${was.y}px)` }, { transform: `translate(${x}px, ${y}px)` }], {
        duration: glide,
        easing: 'ease-in-out',
      });
    }
  };
  micro.nodes.forEach((id, i) => put(id, `${i}/${width}`, slotAt(i, shape)));
  if (micro.taken !== null) {
    put(micro.taken, `out/${width}`, takenAt(shape));
    const taken = view.nodes.get(micro.taken);
    const label = t().takenNode(nodeOf(micro.taken).weight);
    if (taken.getAttribute('aria-label') !== label) {
      taken.classList.add('taken', 'held');
      taken.removeAttribute('aria-hidden');
      taken.setAttribute('role', 'img');
      taken.setAttribute('aria-label', label);
    }
    const [x, y] = takenAt(shape);
    if (view.label.getAttribute('x') !== String(x)) view.label.setAttribute('x', x);
    if (view.label.getAttribute('y') !== String(y + NUMBER_Y)) view.label.setAttribute('y', y + NUMBER_Y);
    setText(view.label, t().taken);
  }
  const display = micro.taken === null ? 'none' : '';
  if (view.label.style.display !== display) view.label.style.display = display;
  fitSlots(micro);
  for (const element of view.marked) {
    element.classList.remove('visited', 'lit', 'moved');
    element.removeAttribute('data-visit');
    element.removeAttribute('data-moving');
  }
  view.marked = [];
  drawArray(view, micro, glide);
  const mark = (element, name) => {
    element.classList.add(name);
    view.marked.push(element);
  };
  micro.visited.forEach((slot, order) => {
    for (const element of [view.slots[slot], view.items[slot]]) {
      mark(element, 'visited');
      element.dataset.visit = String(order);
    }
  });
  // The slot an insertion's node came to rest in, once the step is complete.
  if (micro.action !== 'input' && state.data.steps[micro.step].kind === 'insertion') {
    if (micro.index === state.micro[micro.step].length - 1) {
      mark(view.slots[micro.hole], 'moved');
      mark(view.items[micro.hole], 'moved');
    }
  }
  for (const slot of micro.lit) {
    mark(view.slots[slot], 'lit');
    mark(view.items[slot], 'lit');
  }
  if (micro.moving !== null) {
    for (const element of [view.nodes.get(micro.moving), view.items[micro.hole].lastChild]) {
      element.dataset.moving = '';
      view.marked.push(element);
    }
  }
  labelSlots(micro);
}

/// The points a zoomed view of the tree (and its frame) follows at
/// \p micro: those it must show (the two slots compared, the slot of the
/// node being sifted, and the node taken out only as it is taken, beside
/// the root: after that it stays where it is, and following it would keep
/// a deep sift out of view), and more where they fit (the slots the sifted
/// node may go to next, its children on the way down or its parent on the
/// way up: where practice asks it to be put).
export function heapFocus(micro) {
  const shape = heapView.shape;
  const focus = { must: [], more: [] };
  if (!shape) return focus;
  focus.must = micro.lit.map((slot) => slotAt(slot, shape));
  const hole = micro.hole;
  if (hole >= 0) {
    focus.must.push(slotAt(hole, shape));
    const up = state.data.steps[micro.step].kind === 'insertion';
    const next = up ? (hole > 0 ? [(hole - 1) >> 1] : []) : [2 * hole + 1, 2 * hole + 2].filter((slot) => slot < micro.nodes.length);
    focus.more = next.map((slot) => slotAt(slot, shape));
  }
  if (micro.taken !== null && micro.action === 'take') focus.must.push(takenAt(shape));
  return focus;
}

// web/stepper/views/heap_view.js - The heap of a micro-step: as a binary tree and as an array.
//
// Slots and nodes are drawn apart: a slot (data-slot) stays where it is and
// shows whether the sift visited it (class visited, data-visit the order of
// the visit) and whether it is one of the two compared (class lit); a node
// (data-node, its weight) stands on its slot and glides to another when it
// moves, the node being sifted marked with data-moving. After a removal the
// node taken out stands beside the root. The drawings on the page are kept
// and changed where a micro-step changed them (drawHeap, which has the array
// drawn by array_view.js); heapDrawing() writes a whole step's tree as
// markup, for the printout and the SVG. Where the slots stand is
// heap_layout.js's.

import { $, escapeXml, setText } from '../base.js';
import { nodeOf, state, t, visits } from '../model/model.js';
import { nodeLabel } from '../model/sentences.js';
import { nodeCaption } from '../model/caption.js';
import { MARGIN, nodeHalfWidth, RADIUS, roundElement, roundMarkup, SMALL_HEAP, svgElement } from './drawing.js';
import {
  BELOW_Y, biggestShape, edgeAt, MARGIN_Y, nodeBelow, NUMBER_Y, numberAt, numberedSlots, slotAt, stepShape, takenAt, treeHalf,
  treeShape,
} from './heap_layout.js';
import { applyZoom } from './zoom.js';
import { sizeDrawing } from './frame.js';
import { drawArray } from './array_view.js';

/// The whole heap after \p step as a binary tree: the markup of an <svg>
/// and its size, MARGIN either side of the slots and MARGIN_Y above and
/// below (for the printout and the saved SVG).
export function heapDrawing(step) {
  const size = step.heap.length;
  const ids = step.kind === 'removal' ? step.nodes.concat([step.node]) : step.nodes;
  const numbered = size <= SMALL_HEAP;
  const shape = treeShape(size, ids.reduce((most, id) => Math.max(most, treeHalf(id, true)), RADIUS), numbered);
  const order = visits(step);
  const rest = step.path.length ? step.path[step.path.length - 1] : -1;
  const parts = [];
  for (let i = 1; i < size; i++) {
    const [x1, y1, x2, y2] = edgeAt(i, shape, nodeBelow(step.nodes[(i - 1) >> 1]) !== '');
    parts.push(`<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}"/>`);
  }
  for (let i = 0; i < size; i++) {
    const [x, y] = slotAt(i, shape);
    const node = nodeOf(step.nodes[i]);
    const classes = ['slot', node.position === undefined ? 'combined' : 'leaf'];
    const visit = order.has(i) ? ` data-visit="${order.get(i)}"` : '';
    if (order.has(i)) classes.push('visited');
    if (step.kind === 'insertion' && i === rest) classes.push('moved');
    const marks = classes.filter((name) => name === 'visited' || name === 'moved');
    const said = escapeXml(nodeLabel(step.nodes[i], i, marks));
    const half = nodeHalfWidth(step.heap[i], true, order.has(i)); // bold on paper
    const [nx, ny] = numberAt(i, shape);
    parts.push(
      `<g class="${classes.join(' ')}" data-slot="${i}"${visit} role="img" aria-label="${said}" transform="translate(${x} ${y})">` +
        `${roundMarkup(half)}<text>${step.heap[i]}</text>` +
        belowMarkup(step.nodes[i]) +
        (numbered ? `<text class="small" x="${nx - x}" y="${ny - y}">${i}</text>` : '') +
        '</g>'
    );
  }
  if (step.kind === 'removal') {
    const [x, y] = takenAt(shape);
    const weight = nodeOf(step.node).weight;
    parts.push(
      `<g class="taken moved held" role="img" aria-label="${escapeXml(t().takenNode(weight))}" transform="translate(${x} ${y})">` +
        `${roundMarkup(nodeHalfWidth(weight, true))}<text>${weight}</text>${belowMarkup(step.node)}` +
        `<text class="small" y="${NUMBER_Y}">${escapeXml(t().taken)}</text></g>`
    );
  }
  return {
    body: `<g transform="translate(${MARGIN} ${MARGIN_Y})">${parts.join('')}</g>`,
    width: shape.width + 2 * MARGIN,
    height: shape.height + 2 * MARGIN_Y,
  };
}

/// The markup of what stands under node \p id (nodeBelow): a caption in
/// italics, an input position as a small name.
function belowMarkup(id) {
  const below = nodeBelow(id);
  if (!below) return '';
  return `<text class="${nodeCaption(id) ? 'caption' : 'small name'}" y="${BELOW_Y}">${escapeXml(below)}</text>`;
}

/// The drawings on the page, kept between micro-steps: the tree's layers,
/// slots (with the half width each one's halo is sized to, the node it was
/// sized for, and whether that node has a text under it, which the edges
/// down from the slot start below), edges and node groups by id (with the
/// place each was put at); the array's items; what is marked.
export const heapView = {
  svg: null,
  slots: [],
  halves: [],
  fits: [],
  belows: [],
  edges: [],
  nodes: new Map(),
  at: new Map(),
  items: [],
  marked: [],
  // The shape the slots are placed in (its key), the viewBox written, and
  // the element's width on the screen (an observer's).
  key: null,
  shape: null,
  box: null,
  shownWidth: 0,
  watchTree: null,
  // Whether the step shown is the last, the finished tree's.
  finished: false,
  // The grid the array's items stand on (arrayPlace), null until read, and
  // the observer that reads it again when the list's width changes.
  grid: null,
  watch: null,
};

/// Forgets the tree's slots, edges and nodes (their drawing is gone).
function forgetTree() {
  Object.assign(heapView, { slots: [], halves: [], fits: [], belows: [], edges: [], nodes: new Map(), at: new Map() });
}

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

/// The viewBox of the tree drawn in \p shape: its slots and MARGIN and
/// MARGIN_Y round them, widened to the element's proportions (the element
/// keeps the build's biggest size, biggestShape, so that the page around it
/// never moves; after the last step, the finished heap's own, which gives
/// the room of a tree of one node back) and to no fewer units than the
/// element has pixels, so that a small heap is drawn no larger than life,
/// centred. Written into the element, with its size; true when it changed.
function writeTreeBox(shape) {
  const view = heapView;
  const svg = view.svg;
  const biggest = view.finished ? shape : biggestShape();
  const [bw, bh] = [biggest.width + 2 * MARGIN, biggest.height + 2 * MARGIN_Y];
  sizeDrawing(svg, bw, bh);
  const [w, h] = [shape.width + 2 * MARGIN, shape.height + 2 * MARGIN_Y];
  const shown = view.shownWidth > 0 ? Math.min(view.shownWidth, bw) : bw;
  const across = Math.max(w, (h * bw) / bh, shown);
  const box = `${-MARGIN - (across - w) / 2} ${-MARGIN_Y} ${across} ${(across * bh) / bw}`;
  if (box === view.box) return false;
  view.box = box;
  svg.setAttribute('viewBox', box);
  return true;
}

/// Makes the tree drawing hold \p size slots and edges placed in \p shape.
function sizeTree(size, shape) {
  const view = heapView;
  const svg = $('heap-svg');
  if (view.svg !== svg || !svg.firstChild) {
    svg.textContent = '';
    view.layers = ['edges', 'slots', 'nodes'].map((name) => svg.appendChild(svgElement('g', { class: name })));
    view.label = svg.appendChild(svgElement('text', { class: 'small taken-label' }));
    forgetTree();
    view.svg = svg;
    view.box = null;
    view.key = null;
    // The element's width on the screen, read by an observer (never by a
    // layout read of the page's own): a new width writes the box again.
    if (!view.watchTree && typeof ResizeObserver !== 'undefined') {
      view.watchTree = new ResizeObserver((entries) => {
        const width = entries[entries.length - 1].contentRect.width;
        if (Math.abs(width - (heapView.shownWidth || 0)) < 0.5) return;
        heapView.shownWidth = width;
        if (heapView.shape && heapView.svg && writeTreeBox(heapView.shape)) applyZoom();
      });
      view.watchTree.observe(svg);
    }
  }
  const key = `${shape.width}/${shape.left}/${shape.height}/${shape.levels}`;
  // A slot's halo, number and edge stand where the shape puts them (no
  // transform: slots seldom move, and a transform is a layer to composite
  // every frame).
  const placeSlot = (i) => {
    const [x, y] = slotAt(i, shape);
    const slot = view.slots[i];
    slot.firstChild.setAttribute('cx', x);
    slot.firstChild.setAttribute('cy', y);
    if (slot.lastChild !== slot.firstChild) {
      const [nx, ny] = numberAt(i, shape);
      slot.lastChild.setAttribute('x', nx);
      slot.lastChild.setAttribute('y', ny);
    }
    if (i > 0) placeEdge(i);
  };
  while (view.slots.length > size) {
    view.slots.pop().remove();
    view.halves.pop();
    view.fits.pop();
    view.belows.pop();
  }
  while (view.edges.length > Math.max(0, size - 1)) view.edges.pop().remove();
  const shapeChanged = key !== view.key;
  view.key = key;
  view.shape = shape;
  while (view.slots.length < size) {
    const i = view.slots.length;
    const slot = svgElement('g', { class: 'slot', 'data-slot': i, role: 'img' });
    // The halo is sized to the node in the slot, and the edge down to the
    // slot starts below its parent's text (fitSlots).
    slot.appendChild(svgElement('ellipse', { class: 'halo', rx: RADIUS + 5, ry: RADIUS + 5 }));
    if (numberedSlots()) slot.appendChild(svgElement('text', { class: 'small' })).textContent = String(i);
    view.slots.push(view.layers[1].appendChild(slot));
    view.halves.push(RADIUS);
    view.fits.push(null);
    view.belows.push(false);
    if (i > 0) view.edges.push(view.layers[0].appendChild(svgElement('line')));
    if (!shapeChanged) placeSlot(i);
  }
  if (shapeChanged) for (let i = 0; i < size; i++) placeSlot(i);
  writeTreeBox(shape);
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

/// Sizes each slot's halo for the node standing in it, so that it clears a
/// node widened for its label, and starts the edges down from the slot
/// below what is written under that node.
function fitSlots(micro) {
  const view = heapView;
  micro.nodes.forEach((id, i) => {
    if (view.fits[i] === id) return;
    view.fits[i] = id;
    const below = nodeBelow(id) !== '';
    if (view.belows[i] !== below) {
      view.belows[i] = below;
      for (const child of [2 * i + 1, 2 * i + 2]) if (child < view.slots.length) placeEdge(child);
    }
    const half = nodeHalfWidth(nodeOf(id).weight, true);
    if (view.halves[i] === half) return;
    view.halves[i] = half;
    view.slots[i].firstChild.setAttribute('rx', half + 5);
  });
}

/// Places the edge from slot \p i's parent down to slot \p i, from below
/// the text under the parent's node if it has one (heapView.belows).
function placeEdge(i) {
  const view = heapView;
  const [x1, y1, x2, y2] = edgeAt(i, view.shape, view.belows[(i - 1) >> 1]);
  const line = view.edges[i - 1];
  line.setAttribute('x1', x1);
  line.setAttribute('y1', y1);
  line.setAttribute('x2', x2);
  line.setAttribute('y2', y2);
}

/// Names every slot of the tree and the array for a screen reader: its slot,
/// weight, symbol and marks (the node drawings themselves are left unread;
/// the action line says what is being compared and moved).
function labelSlots(micro) {
  const view = heapView;
  // A slot's label is written again only when what it says changed: its
  // node, its marks or the language (kept per element in saidBy).
  micro.nodes.forEach((id, i) => {
    const slot = view.slots[i];
    const marks = ['visited', 'moved'].filter((name) => slot.classList.contains(name));
    const said = `${id}/${marks.join(' ')}/${state.lang}`;
    const item = view.items[i];
    if (saidBy.get(slot) === said && saidBy.get(item) === said) return;
    const label = nodeLabel(id, i, marks);
    for (const element of [slot, item]) {
      if (element.getAttribute('aria-label') !== label) element.setAttribute('aria-label', label);
      saidBy.set(element, said);
    }
  });
}

/// What each slot's and item's label was written for (labelSlots).
const saidBy = new WeakMap();

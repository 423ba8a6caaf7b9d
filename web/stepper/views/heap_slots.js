// web/stepper/views/heap_slots.js - The heap tree's slots and edges on the page, kept between micro-steps.
//
// heapView holds the drawings on the page (the array's items too, which
// array_view.js draws). A slot (data-slot) is made once and stays where the
// step's shape puts it, its halo, number and edge placed without a
// transform; the tree's box keeps the build's biggest size. A slot's halo
// is sized for the node standing in it, the edges down from it start below
// what is written under that node, and every slot of the tree and the array
// is labelled for a screen reader (heap_view.js draws the nodes on them).

import { $ } from '../base.js';
import { nodeOf, state } from '../model/model.js';
import { nodeLabel } from '../model/sentences.js';
import { MARGIN, nodeHalfWidth, RADIUS, svgElement } from './drawing.js';
import { biggestShape, edgeAt, MARGIN_Y, nodeBelow, numberAt, numberedSlots, slotAt } from './heap_layout.js';
import { applyZoom } from './zoom.js';
import { sizeDrawing } from './frame.js';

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
export function forgetTree() {
  Object.assign(heapView, { slots: [], halves: [], fits: [], belows: [], edges: [], nodes: new Map(), at: new Map() });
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
export function sizeTree(size, shape) {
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

/// Sizes each slot's halo for the node standing in it, so that it clears a
/// node widened for its label, and starts the edges down from the slot
/// below what is written under that node.
export function fitSlots(micro) {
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
export function labelSlots(micro) {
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

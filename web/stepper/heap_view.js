// web/stepper/heap_view.js - The heap of a micro-step: as a binary tree and as an array.
//
// Slots and nodes are drawn apart: a slot (data-slot) stays where it is and
// shows whether the sift visited it (class visited, data-visit the order of
// the visit) and whether it is one of the two compared (class lit); a node
// (data-node, its weight) stands on its slot and glides to another when it
// moves, the node being sifted marked with data-moving. After a removal the
// node taken out stands beside the root. The drawings on the page are kept
// and changed where a micro-step changed them (drawHeap, which has the array
// drawn by array_view.js); heapDrawing() writes a whole step's tree as
// markup, for the printout and the SVG.

import { $, escapeXml } from './base.js';
import { nodeOf, state, t, visits } from './model.js';
import { nodeLabel } from './sentences.js';
import { nodeCaption } from './caption.js';
import { LEVEL_GAP, MARGIN, nodeHalfWidth, nodeSpacing, RADIUS, roundElement, roundMarkup, SMALL_HEAP, svgElement } from './drawing.js';
import { drawArray } from './array_view.js';

function treeLevels(size) {
  return Math.max(1, Math.floor(Math.log2(Math.max(1, size))) + 1);
}

/// The width of the tree drawing of \p size slots: room for the widest
/// level, and for the node taken out beside the root, the slots as far apart
/// as the record's widest node needs.
function treeWidth(size) {
  return Math.max(4, 2 ** (treeLevels(size) - 1)) * nodeSpacing().gap;
}

/// The centre of slot \p i in a tree drawing \p width wide.
function slotAt(i, width) {
  const level = Math.floor(Math.log2(i + 1));
  const index = i + 1 - 2 ** level;
  return [((index + 0.5) * width) / 2 ** level, level * LEVEL_GAP + LEVEL_GAP / 2];
}

/// Where the node a removal took out stands: left of the root.
const takenAt = (width) => [width / 2 - 1.5 * nodeSpacing().gap, LEVEL_GAP / 2];

/// The whole heap after \p step as a binary tree: the markup of an <svg>
/// and its size, MARGIN around the slots (for the printout and the saved SVG).
export function heapDrawing(step) {
  const size = step.heap.length;
  const width = treeWidth(size);
  const order = visits(step);
  const rest = step.path.length ? step.path[step.path.length - 1] : -1;
  const parts = [];
  for (let i = 1; i < size; i++) {
    const [x1, y1] = slotAt(Math.floor((i - 1) / 2), width);
    const [x2, y2] = slotAt(i, width);
    parts.push(`<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}"/>`);
  }
  for (let i = 0; i < size; i++) {
    const [x, y] = slotAt(i, width);
    const node = nodeOf(step.nodes[i]);
    const classes = ['slot', node.position === undefined ? 'combined' : 'leaf'];
    const visit = order.has(i) ? ` data-visit="${order.get(i)}"` : '';
    if (order.has(i)) classes.push('visited');
    if (step.kind === 'insertion' && i === rest) classes.push('moved');
    const marks = classes.filter((name) => name === 'visited' || name === 'moved');
    const said = escapeXml(nodeLabel(step.nodes[i], i, marks));
    const half = nodeHalfWidth(step.heap[i], true, order.has(i)); // bold on paper
    parts.push(
      `<g class="${classes.join(' ')}" data-slot="${i}"${visit} role="img" aria-label="${said}" transform="translate(${x} ${y})">` +
        `${roundMarkup(half)}<text>${step.heap[i]}</text>` +
        (nodeCaption(step.nodes[i]) ? `<text class="caption" y="${RADIUS + 9}">${escapeXml(nodeCaption(step.nodes[i]))}</text>` : '') +
        (size <= SMALL_HEAP ? `<text class="small" x="${half + 6}" y="${-RADIUS}">${i}</text>` : '') +
        '</g>'
    );
  }
  if (step.kind === 'removal') {
    const [x, y] = takenAt(width);
    const weight = nodeOf(step.node).weight;
    parts.push(
      `<g class="taken moved held" role="img" aria-label="${escapeXml(t().takenNode(weight))}" transform="translate(${x} ${y})">` +
        `${roundMarkup(nodeHalfWidth(weight, true))}<text>${weight}</text>` +
        `<text class="small" y="${RADIUS + 9}">${escapeXml(t().taken)}</text></g>`
    );
  }
  return {
    body: `<g transform="translate(${MARGIN} ${MARGIN})">${parts.join('')}</g>`,
    width: width + 2 * MARGIN,
    height: treeLevels(size) * LEVEL_GAP + 2 * MARGIN,
  };
}

/// The drawings on the page, kept between micro-steps: the tree's layers,
/// slots, edges and node groups by id; the array's items; what is marked.
export const heapView = {
  svg: null,
  width: 0,
  slots: [],
  edges: [],
  nodes: new Map(),
  items: [],
  marked: [],
  // The grid the array's items stand on (arrayPlace), null until read, and
  // the observer that reads it again when the list's width changes.
  grid: null,
  watch: null,
};

/// Forgets the drawings (after the page was cleared or a new record shown).
export function resetHeapView() {
  $('heap-svg').textContent = '';
  $('heap-array').textContent = '';
  heapView.svg = null;
  heapView.slots = [];
  heapView.edges = [];
  heapView.nodes = new Map();
  heapView.items = [];
  heapView.marked = [];
  heapView.width = 0;
  heapView.grid = null;
}

/// Makes the tree drawing hold \p size slots and edges, \p width wide.
function sizeTree(size) {
  const view = heapView;
  const svg = $('heap-svg');
  if (view.svg !== svg || !svg.firstChild) {
    svg.textContent = '';
    view.layers = ['edges', 'slots', 'nodes'].map((name) => svg.appendChild(svgElement('g', { class: name })));
    view.label = svg.appendChild(svgElement('text', { class: 'small taken-label' }));
    view.svg = svg;
  }
  // As wide and as tall as the build's biggest heap (the load's) needs: a
  // drawing that keeps its size keeps every slot in place, so a heap that
  // grows or shrinks past a power of two moves no node.
  const biggest = Math.max(size, state.data.weights.length);
  const width = treeWidth(biggest);
  const placeSlot = (i) => {
    const [x, y] = slotAt(i, width);
    view.slots[i].setAttribute('transform', `translate(${x} ${y})`);
    if (i > 0) {
      const [x1, y1] = slotAt(Math.floor((i - 1) / 2), width);
      const line = view.edges[i - 1];
      line.setAttribute('x1', x1);
      line.setAttribute('y1', y1);
      line.setAttribute('x2', x);
      line.setAttribute('y2', y);
    }
  };
  while (view.slots.length > size) view.slots.pop().remove();
  while (view.edges.length > Math.max(0, size - 1)) view.edges.pop().remove();
  const widthChanged = width !== view.width;
  view.width = width;
  while (view.slots.length < size) {
    const i = view.slots.length;
    const slot = svgElement('g', { class: 'slot', 'data-slot': i, role: 'img' });
    // The halo and the number are sized to the node in the slot (fitSlots).
    slot.appendChild(svgElement('ellipse', { class: 'halo', rx: RADIUS + 5, ry: RADIUS + 5 }));
    if (state.data.weights.length <= SMALL_HEAP) {
      const number = slot.appendChild(svgElement('text', { class: 'small', x: RADIUS + 6, y: -RADIUS }));
      number.textContent = String(i);
    }
    view.slots.push(view.layers[1].appendChild(slot));
    if (i > 0) view.edges.push(view.layers[0].appendChild(svgElement('line')));
    if (!widthChanged) placeSlot(i);
  }
  if (widthChanged) {
    for (let i = 0; i < size; i++) placeSlot(i);
    const height = treeLevels(biggest) * LEVEL_GAP;
    svg.setAttribute('viewBox', `${-MARGIN} ${-MARGIN} ${width + 2 * MARGIN} ${height + 2 * MARGIN}`);
    svg.setAttribute('width', width + 2 * MARGIN);
    svg.setAttribute('height', height + 2 * MARGIN);
  }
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
    const caption = nodeCaption(id);
    if (caption) group.appendChild(svgElement('text', { class: 'caption', y: RADIUS + 9 })).textContent = caption;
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
  const before = new Map();
  if (glide) for (const [id, group] of view.nodes) before.set(id, group.dataset.at);
  sizeTree(size);
  const width = view.width;
  const shown = new Set(micro.nodes);
  if (micro.taken !== null) shown.add(micro.taken);
  for (const [id, group] of view.nodes) {
    if (!shown.has(id)) {
      group.remove();
      view.nodes.delete(id);
    }
  }
  const put = (id, at, [x, y]) => {
    const group = treeNode(id);
    if (group.dataset.at === at) return;
    const was = group.getAttribute('transform');
    group.dataset.at = at;
    if (!at.startsWith('out') && group.classList.contains('taken')) {
      group.classList.remove('taken', 'held');
      group.removeAttribute('role');
      group.removeAttribute('aria-label');
      group.setAttribute('aria-hidden', 'true');
    }
    group.setAttribute('transform', `translate(${x} ${y})`);
    if (glide && before.has(id) && was) {
      const from = was.replace(/translate\(([^ ]+) ([^)]+)\)/, 'translate($1px, $2px)');
      group.animate([{ transform: from }, { transform: `translate(${x}px, ${y}px)` }], { duration: glide, easing: 'ease-in-out' });
    }
  };
  micro.nodes.forEach((id, i) => put(id, `${i}/${width}`, slotAt(i, width)));
  if (micro.taken !== null) {
    put(micro.taken, `out/${width}`, takenAt(width));
    const taken = view.nodes.get(micro.taken);
    taken.classList.add('taken', 'held');
    taken.removeAttribute('aria-hidden');
    taken.setAttribute('role', 'img');
    taken.setAttribute('aria-label', t().takenNode(nodeOf(micro.taken).weight));
    const [x, y] = takenAt(width);
    view.label.setAttribute('x', x);
    view.label.setAttribute('y', y + RADIUS + 9);
    view.label.textContent = t().taken;
  }
  view.label.style.display = micro.taken === null ? 'none' : '';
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

/// Sizes each slot's halo and places its number for the node standing in
/// it, so that both clear a node widened for its label.
function fitSlots(micro) {
  micro.nodes.forEach((id, i) => {
    const half = nodeHalfWidth(nodeOf(id).weight, true);
    const slot = heapView.slots[i];
    if (slot.dataset.half === String(half)) return;
    slot.dataset.half = String(half);
    slot.firstChild.setAttribute('rx', half + 5);
    if (slot.lastChild !== slot.firstChild) slot.lastChild.setAttribute('x', half + 6);
  });
}

/// Names every slot of the tree and the array for a screen reader: its slot,
/// weight, symbol and marks (the node drawings themselves are left unread;
/// the action line says what is being compared and moved).
function labelSlots(micro) {
  const view = heapView;
  micro.nodes.forEach((id, i) => {
    const slot = view.slots[i];
    const marks = ['visited', 'moved'].filter((name) => slot.classList.contains(name));
    const label = nodeLabel(id, i, marks);
    for (const element of [slot, view.items[i]]) {
      if (element.getAttribute('aria-label') !== label) element.setAttribute('aria-label', label);
    }
  });
}

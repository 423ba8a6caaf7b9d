// web/stepper/views/array_view.js - The heap of a micro-step as an array, slot by slot.
//
// An item per slot with its index and the node in it; the items share one
// width and stand on a grid, so a node glides between two items with no
// layout read. drawArray() keeps the page's list (its state is the heap
// view's, given by heap_view.js, which marks the items with the tree's
// slots); arrayMarkup()
// writes a whole step as markup, for the printout.

import { $, escapeXml } from '../base.js';
import { nodeOf, state, visits } from '../model/model.js';
import { nodeLabel } from '../model/sentences.js';
import { nodeCaption } from '../model/caption.js';

/// A whole step's array as the markup of its items: index, weight, caption,
/// the marks of the sift and a screen reader's label.
function arrayMarkup(step) {
  const order = visits(step);
  const rest = step.path.length ? step.path[step.path.length - 1] : -1;
  return step.heap
    .map((weight, i) => {
      const classes = [];
      if (order.has(i)) classes.push('visited');
      if (step.kind === 'insertion' && i === rest) classes.push('moved');
      const visit = order.has(i) ? ` data-visit="${order.get(i)}"` : '';
      const said = escapeXml(nodeLabel(step.nodes[i], i, classes));
      const caption = nodeCaption(step.nodes[i]);
      const shown = caption ? `${weight}<small class="caption">${escapeXml(caption)}</small>` : weight;
      return `<li data-slot="${i}"${visit} class="${classes.join(' ')}" aria-label="${said}"><small>${i}</small>${shown}</li>`;
    })
    .join('');
}

/// The array: an item per slot, its index and the node in it (data-node),
/// its items kept in \p view (the heap view's state).
/// Every item is as wide as the widest weight of the build needs (--cell),
/// so the items stand on a grid that no micro-step changes: with \p glide, a
/// node that changed slot glides from the item it stood in to its new one,
/// both placed by arrayPlace() with no layout read.
export function drawArray(view, micro, glide) {
  const list = $('heap-array');
  const size = micro.nodes.length;
  if (!view.items.length) list.style.setProperty('--cell', String(widestWeight()));
  const from = new Map();
  if (glide) view.items.forEach((item, i) => from.set(item.lastChild.dataset.node, i));
  while (view.items.length > size) view.items.pop().remove();
  while (view.items.length < size) {
    const i = view.items.length;
    const item = document.createElement('li');
    item.dataset.slot = String(i);
    item.appendChild(document.createElement('small')).textContent = String(i);
    item.appendChild(document.createElement('span'));
    view.items.push(list.appendChild(item));
  }
  micro.nodes.forEach((id, i) => {
    const span = view.items[i].lastChild;
    const key = String(id);
    if (span.dataset.node === key) return;
    span.dataset.node = key;
    span.textContent = String(nodeOf(id).weight);
    const caption = nodeCaption(id);
    if (caption) span.dataset.caption = caption;
    if (!from.has(key)) return;
    const [x1, y1] = arrayPlace(view, from.get(key));
    const [x2, y2] = arrayPlace(view, i);
    span.animate([{ transform: `translate(${x1 - x2}px, ${y1 - y2}px)` }, { transform: 'none' }], {
      duration: glide,
      easing: 'ease-in-out',
    });
  });
}

/// How many characters the widest weight of the build takes.
function widestWeight() {
  return state.data.tree.nodes.reduce((widest, node) => Math.max(widest, String(node.weight).length), 1);
}

/// Where item \p i of the array (its items in \p view) stands from the first, on the grid of the
/// items: an item's size, the gap and the list's width, read once and
/// again when the list's width changes (in the observer, after a layout,
/// where reading costs nothing).
function arrayPlace(view, i) {
  const list = $('heap-array');
  if (!view.watch && window.ResizeObserver) {
    view.watch = new ResizeObserver(() => {
      view.grid = null;
      if (view.items.length) arrayPlace(view, 0);
    });
    view.watch.observe(list);
  }
  if (!view.grid) {
    // Fractions of a pixel count: rounded sizes would add up along a row.
    const box = view.items[0].getBoundingClientRect();
    const style = getComputedStyle(list);
    const across = box.width + (parseFloat(style.columnGap) || 0);
    view.grid = {
      across,
      down: box.height + (parseFloat(style.rowGap) || 0),
      columns: Math.max(1, Math.floor((list.getBoundingClientRect().width + across - box.width + 0.5) / across)),
    };
  }
  const grid = view.grid;
  return [(i % grid.columns) * grid.across, Math.floor(i / grid.columns) * grid.down];
}

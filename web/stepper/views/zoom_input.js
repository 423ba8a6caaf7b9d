// web/stepper/views/zoom_input.js - The keys, wheel, pointers and buttons that zoom and pan the drawings.
//
// Ctrl+wheel (a touchpad's pinch) and two fingers zoom about the pointer, a
// plain wheel scrolls the page; dragging pans; with the drawing focused,
// + and - zoom, 0 fits and the arrows pan; the bar above each drawing has
// the same as buttons. A click that does not drag stays a click (practice
// answers with slots): the pointer is captured only once it drags, and the
// click that ends a drag goes to the captured drawing, not a slot. + and -
// (keys and buttons) zoom about the view's centre, and the view then
// follows the step's nodes (zoom.js, which keeps the view).

import { $ } from '../base.js';
import { state } from '../model/model.js';
import { scrollFrameBy } from './frame.js';
import { drawingPoint, fitDrawing, naturalBox, panBy, shownBox, shownWidths, writeView, zoomBy, zoomViews } from './zoom.js';

/// One press of + or -, or one button click, zooms by this factor.
const ZOOM_STEP = 1.25;
/// A press on the drawing that moves less than this many pixels is a click.
const DRAG_SLOP = 4;

/// The keys of a focused drawing: + and - zoom, 0 fits, the arrows pan a
/// tenth of the view (not zoomed, ← and → scroll its frame, where it is
/// wider than that: a phone's). Handled keys go no further (the arrows step
/// the build everywhere else); keys pressed on a slot inside the drawing
/// (practice) are the slot's.
function onZoomKey(event) {
  const id = event.currentTarget.id;
  if (event.target !== event.currentTarget || event.altKey || event.ctrlKey || event.metaKey) return;
  if (!state.data || !naturalBox(id)) return;
  const zoomed = shownBox(zoomViews.get(id)) !== null;
  const box = shownBox(zoomViews.get(id)) || zoomViews.get(id).natural;
  const actions = {
    '+': () => zoomBy(id, ZOOM_STEP),
    '=': () => zoomBy(id, ZOOM_STEP),
    '-': () => zoomBy(id, 1 / ZOOM_STEP),
    _: () => zoomBy(id, 1 / ZOOM_STEP),
    0: () => fitDrawing(id),
    ArrowLeft: () => (zoomed ? panBy(id, -box.w / 10, 0) : scrollFrameBy(id, -0.1)),
    ArrowRight: () => (zoomed ? panBy(id, box.w / 10, 0) : scrollFrameBy(id, 0.1)),
    ArrowUp: () => panBy(id, 0, -box.h / 10),
    ArrowDown: () => panBy(id, 0, box.h / 10),
  };
  const action = actions[event.key];
  if (!action) return;
  event.preventDefault();
  event.stopPropagation();
  action();
}

/// Ctrl+wheel, and a touchpad's pinch (which the browser sends as one),
/// zoom about the pointer; a plain wheel is left to scroll the page.
function onZoomWheel(event) {
  const id = event.currentTarget.id;
  if (!event.ctrlKey || !state.data || !naturalBox(id)) return;
  event.preventDefault();
  const lines = event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? 400 : 1;
  zoomBy(id, Math.exp((-event.deltaY * lines) / 300), drawingPoint(id, event.clientX, event.clientY));
}

/// Pointers: one pans once it moved past DRAG_SLOP (before that its press
/// is a click, left to the slot under it); two pinch, zooming by the change
/// of their distance about their midpoint, and pan with the midpoint.
function onZoomPointer(event) {
  const svg = event.currentTarget;
  const id = svg.id;
  const zoom = zoomViews.get(id);
  const pointers = zoom.pointers;
  if (event.type === 'pointerdown') {
    if (event.button !== 0 || !state.data) return;
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY, startX: event.clientX, startY: event.clientY });
    if (pointers.size === 2) {
      for (const pointerId of pointers.keys()) if (svg.hasPointerCapture && !svg.hasPointerCapture(pointerId)) capture(svg, pointerId);
      zoom.dragged = true;
    }
    return;
  }
  const pointer = pointers.get(event.pointerId);
  if (!pointer) return;
  if (event.type === 'pointermove') {
    if (!naturalBox(id)) return;
    // A fitted drawing has nowhere to pan: one pointer on it only clicks.
    if (!zoom.dragged && (!zoom.view || Math.hypot(event.clientX - pointer.startX, event.clientY - pointer.startY) < DRAG_SLOP)) {
      return;
    }
    if (!zoom.dragged) {
      zoom.dragged = true;
      capture(svg, event.pointerId);
    }
    const rect = svg.getBoundingClientRect();
    if (pointers.size >= 2) {
      const [a, b] = [...pointers.values()];
      const before = { mid: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, span: Math.hypot(a.x - b.x, a.y - b.y) };
      pointer.x = event.clientX;
      pointer.y = event.clientY;
      const after = { mid: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, span: Math.hypot(a.x - b.x, a.y - b.y) };
      if (before.span > 0 && after.span > 0) zoomBy(id, after.span / before.span, drawingPoint(id, before.mid.x, before.mid.y));
      const box = shownBox(zoom) || zoom.natural;
      panBy(id, ((before.mid.x - after.mid.x) * box.w) / rect.width, ((before.mid.y - after.mid.y) * box.h) / rect.height);
    } else {
      const box = shownBox(zoom) || zoom.natural;
      panBy(id, ((pointer.x - event.clientX) * box.w) / rect.width, ((pointer.y - event.clientY) * box.h) / rect.height);
      pointer.x = event.clientX;
      pointer.y = event.clientY;
    }
    return;
  }
  // pointerup, pointercancel.
  pointers.delete(event.pointerId);
  if (!pointers.size) {
    zoom.dragged = false;
    svg.classList.remove('dragging');
  }
}

function capture(svg, pointerId) {
  svg.classList.add('dragging');
  try {
    svg.setPointerCapture(pointerId);
  } catch {
    // A pointer already gone cannot be captured; the drag goes on without.
  }
}

/// Wires the drawings and their bars once: the buttons (data-zoom = in, out
/// or fit, data-zoom-for the drawing), keys, wheel and pointers.
export function wireZoom() {
  const watch =
    typeof ResizeObserver === 'undefined'
      ? null
      : new ResizeObserver((entries) => {
          for (const entry of entries) shownWidths.set(entry.target.id, entry.contentRect.width);
          if (state.data) writeView('forest-svg');
        });
  for (const id of zoomViews.keys()) {
    const svg = $(id);
    if (watch) watch.observe(svg);
    svg.addEventListener('keydown', onZoomKey);
    svg.addEventListener('wheel', onZoomWheel, { passive: false });
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) svg.addEventListener(type, onZoomPointer);
  }
  for (const button of document.querySelectorAll('[data-zoom]')) {
    button.addEventListener('click', () => {
      const id = button.dataset.zoomFor;
      if (!state.data || !naturalBox(id)) return;
      if (button.dataset.zoom === 'fit') fitDrawing(id);
      else zoomBy(id, button.dataset.zoom === 'in' ? ZOOM_STEP : 1 / ZOOM_STEP);
    });
  }
}

// web/stepper/views/zoom.js - Zoom and pan on the drawings of the heap tree and the forest: the view each shows.
//
// Each drawing is zoomed by its viewBox alone: the drawing code sets the
// whole drawing's box (its natural viewBox) and never hears of the zoom;
// after every step applyZoom() puts the learner's view back on it, a
// rectangle of the drawing's own units with the natural box's proportions,
// so the element keeps its size on the page and only the content scales.
// A step keeps the view, a new record fits. A zoomed view follows the nodes
// a step works on (the focus show.js gives after each micro-step): it pans
// the least that brings them in, and where they do not fit at the
// learner's scale it shows them at the largest scale that holds them,
// going back to the learner's as soon as they fit again; a zoom about the
// view's centre follows too. The keys, wheel, pointers and buttons that
// zoom and pan are zoom_input.js's. The printout and the saved SVG draw
// from the record, never from this view.

import { $ } from '../base.js';
import { state } from '../model/model.js';
import { showInFrame } from './frame.js';

/// How far in a drawing zooms: up to this many times its fitted size.
const MAX_ZOOM = 12;

/// The points a view follows (in the drawing's units): those it must show,
/// and more where they fit with them. None to begin with.
const NO_FOCUS = { must: [], more: [] };

/// The zoomable drawings by id: the natural box (what the drawing code set),
/// the learner's view (null while fitted), the box shown when the focus
/// did not fit the learner's (else null), the focus, the viewBox written
/// last, the record the view belongs to, and the pointers pressed on the
/// drawing.
export const zoomViews = new Map(
  ['heap-svg', 'forest-svg'].map((id) => [
    id,
    { natural: null, view: null, shown: null, focus: NO_FOCUS, written: null, data: null, pointers: new Map() },
  ])
);

const parseBox = (text) => {
  const [x, y, w, h] = String(text || '').split(/[\s,]+/).map(Number);
  return w > 0 && h > 0 ? { x, y, w, h } : null;
};

/// Reads the natural box of drawing \p id, unless the viewBox is the one
/// this file wrote (then the drawing code has not changed it since).
export function naturalBox(id) {
  const zoom = zoomViews.get(id);
  const current = $(id).getAttribute('viewBox');
  if (current !== zoom.written) zoom.natural = parseBox(current);
  if (zoom.data !== state.data) {
    Object.assign(zoom, { view: null, shown: null, focus: NO_FOCUS });
    zoom.data = state.data;
  }
  return zoom.natural;
}

/// What drawing \p id shows now: the box the focus needed, the learner's
/// view, or (null) the whole drawing. A learner's zoom or pan starts from it.
export const shownBox = (zoom) => zoom.shown || zoom.view;

/// \p view moved and sized to lie within \p natural, at most MAX_ZOOM
/// times in and no further out than the whole drawing (then null: fitted).
function clampView(view, natural) {
  const w = Math.max(natural.w / MAX_ZOOM, view.w);
  if (w >= natural.w - 1e-6) return null;
  const h = (w * natural.h) / natural.w;
  const x = Math.min(natural.x + natural.w - w, Math.max(natural.x, view.x));
  const y = Math.min(natural.y + natural.h - h, Math.max(natural.y, view.y));
  return { x, y, w, h };
}

/// Writes drawing \p id's viewBox: the learner's view clamped to the
/// natural box, or the natural box itself. Cost: a few attribute reads.
export function writeView(id) {
  const zoom = zoomViews.get(id);
  const svg = $(id);
  const natural = naturalBox(id);
  if (!natural) return;
  if (zoom.view) zoom.view = clampView(zoom.view, natural);
  if (zoom.shown) zoom.shown = clampView(zoom.shown, natural) || natural;
  const box = shownBox(zoom) || natural;
  const text = `${box.x} ${box.y} ${box.w} ${box.h}`;
  if (svg.getAttribute('viewBox') !== text) svg.setAttribute('viewBox', text);
  zoom.written = text;
  markNames(svg, box);
  // Written only when changed: a step that keeps the view restyles nothing.
  if (svg.classList.contains('zoomed') !== (zoom.view !== null)) svg.classList.toggle('zoomed', zoom.view !== null);
}

/// Room kept round the nodes a zoomed view follows, in the drawing's units,
/// where the view holds it; and round two or more that the view must hold
/// (a node's shape and a little) where it does not.
const FOLLOW_ROOM = 36;
const NODE_ROOM = 24;

/// The extent [left, right, top, bottom] of \p points.
const extentOf = (points) => {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  return [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
};

/// Pans drawing \p id's zoomed view, its scale kept, the least that brings
/// every point of its focus FOLLOW_ROOM inside it (or NODE_ROOM; the points
/// it must show alone where all of them are too far apart for that), or
/// centres them. Two or more points it must show that do not fit even so
/// (two nodes compared must both be seen) are shown at the largest scale
/// that holds them (zoom.shown), the learner's view kept centred on them
/// for the steps after. Nothing for a fitted view. O(points).
function follow(id) {
  const zoom = zoomViews.get(id);
  zoom.shown = null;
  const { must, more } = zoom.focus;
  const view = zoom.view;
  if (!view || must.length + more.length === 0) return;
  const fits = (points, room) => {
    const [left, right, top, bottom] = extentOf(points);
    return right - left + 2 * room <= view.w && bottom - top + 2 * room <= view.h;
  };
  // All of them with room round them, else with the least room, else
  // those it must show.
  const all = must.concat(more);
  let [points, room] = [all, FOLLOW_ROOM];
  if (!fits(all, FOLLOW_ROOM) && fits(all, NODE_ROOM)) room = NODE_ROOM;
  else if (!fits(all, FOLLOW_ROOM) && must.length) points = must;
  const [left, right, top, bottom] = extentOf(points);
  const fit = (low, high, start, size) => {
    const [a, b] = [low - room, high + room];
    if (b - a > size) return (a + b) / 2 - size / 2;
    if (a < start) return a;
    if (b > start + size) return b - size;
    return start;
  };
  const x = fit(left, right, view.x, view.w);
  const y = fit(top, bottom, view.y, view.h);
  if (x !== view.x || y !== view.y) zoom.view = clampView({ ...view, x, y }, zoom.natural);
  if (must.length < 2 || fits(must, NODE_ROOM)) return;
  const [mustLeft, mustRight, mustTop, mustBottom] = extentOf(must);
  const w = Math.max(mustRight - mustLeft + 2 * NODE_ROOM, ((mustBottom - mustTop + 2 * NODE_ROOM) * view.w) / view.h);
  const h = (w * view.h) / view.w;
  const box = { x: (mustLeft + mustRight) / 2 - w / 2, y: (mustTop + mustBottom) / 2 - h / 2, w, h };
  zoom.shown = clampView(box, zoom.natural) || zoom.natural;
}

/// Puts the learner's view back on every drawing after a step was drawn
/// (a new record is shown whole); a zoomed view follows the points
/// \p focus names for it by drawing id (the nodes lit and moving), kept
/// for the zoom keys and buttons until the next step, and so does the
/// drawing's frame where the drawing is wider than it (frame.js).
export function applyZoom(focus = {}) {
  for (const id of zoomViews.keys()) {
    const zoom = zoomViews.get(id);
    if (focus[id] && naturalBox(id)) {
      zoom.focus = focus[id];
      follow(id);
    }
    writeView(id);
    if (focus[id]) showInFrame(id, focus[id], shownBox(zoom) || zoom.natural);
  }
}

/// Scrolls drawing \p id's frame to the points of \p focus (the drawing's
/// units, as applyZoom takes them) where the drawing is wider than its
/// frame, its view as it is.
export function scrollToPoints(id, focus) {
  const zoom = zoomViews.get(id);
  if (naturalBox(id)) showInFrame(id, focus, shownBox(zoom) || zoom.natural);
}

/// The drawings' widths on the screen, by id, read by an observer
/// (zoom_input.js).
export const shownWidths = new Map();

/// Above this many weights the forest shows its leaves' names only where
/// the zoom draws them at least NAME_PX pixels high (display: none costs
/// no layout while hidden).
const NAMED_WEIGHTS = 31;
const NAME_PX = 8;
const NAME_SIZE = 10;

/// Marks the forest's drawing with data-names="shown" or "hidden" for the
/// view written (\p box) at its width on the screen.
function markNames(svg, box) {
  if (svg.id !== 'forest-svg' || !state.data) return;
  const width = shownWidths.get(svg.id) || box.w;
  const names = state.data.weights.length <= NAMED_WEIGHTS || (NAME_SIZE * width) / box.w >= NAME_PX ? 'shown' : 'hidden';
  if (svg.dataset.names !== names) svg.dataset.names = names;
}

/// The point of drawing \p id under the client point (\p cx, \p cy), in the
/// drawing's units; its centre when no point is given.
export function drawingPoint(id, cx, cy) {
  const zoom = zoomViews.get(id);
  const box = shownBox(zoom) || zoom.natural;
  if (cx === undefined) return { x: box.x + box.w / 2, y: box.y + box.h / 2 };
  const rect = $(id).getBoundingClientRect();
  return { x: box.x + ((cx - rect.left) / rect.width) * box.w, y: box.y + ((cy - rect.top) / rect.height) * box.h };
}

/// Zooms drawing \p id by \p factor (above 1 in) about the drawing point
/// \p at, which stays where it is on the screen (a pointer's); with no
/// point, about the view's centre, and the view then follows the focus.
export function zoomBy(id, factor, at) {
  const zoom = zoomViews.get(id);
  if (!naturalBox(id)) return;
  const box = shownBox(zoom) || zoom.natural;
  const point = at || drawingPoint(id);
  const w = box.w / factor;
  const scale = w / box.w;
  zoom.view = clampView(
    { x: point.x - (point.x - box.x) * scale, y: point.y - (point.y - box.y) * scale, w, h: (w * box.h) / box.w },
    zoom.natural
  );
  zoom.shown = null;
  if (!at) follow(id);
  writeView(id);
}

/// Pans drawing \p id by (\p dx, \p dy) in the drawing's units, from what
/// it shows.
export function panBy(id, dx, dy) {
  const zoom = zoomViews.get(id);
  const box = shownBox(zoom);
  if (!naturalBox(id) || !box) return;
  zoom.view = clampView({ ...box, x: box.x + dx, y: box.y + dy }, zoom.natural);
  zoom.shown = null;
  writeView(id);
}

/// Shows drawing \p id whole again.
export function fitDrawing(id) {
  Object.assign(zoomViews.get(id), { view: null, shown: null });
  writeView(id);
}

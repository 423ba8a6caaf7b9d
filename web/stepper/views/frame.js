// web/stepper/views/frame.js - A drawing in its frame: readable on a phone, scrolling sideways there.
//
// Each drawing (the heap tree, the forest) stands in a frame as wide as its
// panel. On a narrow screen a drawing is never drawn at less than READABLE
// of its size, so that a weight stays READABLE × 13 px high (10 px and more)
// whatever the build: a drawing wider than that scrolls sideways in its
// frame, which scrolls itself to keep the nodes a step works on in sight.
// (One drawing at a time would not do: the heap tree of 20 weights alone
// is wider than a phone at that size.) The page around never scrolls
// sideways, and the learner scrolls a frame as any other box. Sizes are
// known from the drawing's attributes and an observer's widths: nothing is
// laid out to find them.

import { $ } from '../base.js';

/// The least scale of a drawing on a narrow screen.
export const READABLE = 0.8;
/// A screen at most this wide is narrow (web/style/page.css lays the page
/// out in one column there too).
const NARROW = '(max-width: 720px)';
/// Room kept round the points a frame scrolls to, in pixels: a node and
/// the caption beside it.
const ROOM = 60;

/// Per drawing id: its frame, the frame's width (an observer's), the
/// scroll the frame stands at (written here, or the learner's, heard), and
/// the drawing's width as its attribute says.
const frames = new Map();
let narrow = null;

function frameOf(id) {
  let entry = frames.get(id);
  if (!entry) {
    const frame = $(id).parentNode;
    entry = { frame, width: 0, scroll: 0, drawing: 0 };
    frames.set(id, entry);
    frame.addEventListener('scroll', () => {
      entry.scroll = frame.scrollLeft;
    }, { passive: true });
    if (typeof ResizeObserver !== 'undefined') {
      new ResizeObserver((entries) => {
        entry.width = entries[entries.length - 1].contentRect.width;
      }).observe(frame);
    }
  }
  return entry;
}

/// Whether the screen is narrow; the drawings are sized again when that
/// changes.
function isNarrow() {
  if (narrow === null) {
    narrow = typeof matchMedia === 'undefined' ? { matches: false } : matchMedia(NARROW);
    if (narrow.addEventListener) {
      narrow.addEventListener('change', () => {
        for (const [id, entry] of frames) floor($(id), entry.drawing);
      });
    }
  }
  return narrow.matches;
}

/// Keeps drawing \p svg at READABLE of its \p width or more on a narrow
/// screen (its frame then scrolls), as wide as its frame allows elsewhere.
function floor(svg, width) {
  const least = isNarrow() && width > 0 ? `${Math.ceil(width * READABLE)}px` : '';
  if (svg.style.minWidth !== least) svg.style.minWidth = least;
}

/// Gives drawing \p svg (in its frame) the size \p width × \p height, in
/// its attributes, and its least width on a narrow screen. Written only
/// when it changed.
export function sizeDrawing(svg, width, height) {
  const entry = frameOf(svg.id);
  if (svg.getAttribute('width') !== String(width) || svg.getAttribute('height') !== String(height)) {
    svg.setAttribute('width', width);
    svg.setAttribute('height', height);
  }
  entry.drawing = width;
  floor(svg, width);
}

/// Scrolls drawing \p id's frame the least that brings the points of
/// \p focus (in the drawing's units, shown in the box \p box, the viewBox)
/// ROOM inside it: all of them, or those it must show where all are too
/// far apart; centred where even those are. Nothing while the drawing fits
/// its frame.
export function showInFrame(id, focus, box) {
  const entry = frames.get(id);
  if (!entry || !box || focus.must.length + focus.more.length === 0) return;
  // Before the observer has told it (the first step shown), read once.
  if (!entry.width) entry.width = entry.frame.clientWidth;
  // The drawing's width on the screen: its attribute's, no wider than the
  // frame, no narrower than its floor.
  const least = isNarrow() ? Math.ceil(entry.drawing * READABLE) : 0;
  const drawn = Math.max(least, Math.min(entry.drawing, entry.width));
  if (drawn <= entry.width + 1) return;
  const span = (points) => {
    const xs = points.map(([x]) => ((x - box.x) * drawn) / box.w);
    return [Math.min(...xs) - ROOM, Math.max(...xs) + ROOM];
  };
  let [low, high] = span(focus.must.concat(focus.more));
  if (high - low > entry.width && focus.must.length) [low, high] = span(focus.must);
  let left = entry.scroll;
  if (high - low > entry.width) left = (low + high) / 2 - entry.width / 2;
  else if (low < left) left = low;
  else if (high > left + entry.width) left = high - entry.width;
  left = Math.round(Math.max(0, Math.min(drawn - entry.width, left)));
  if (Math.abs(left - entry.scroll) < 1) return;
  entry.scroll = left;
  entry.frame.scrollLeft = left;
}

/// Scrolls drawing \p id's frame sideways by \p share of its width: the
/// arrow keys on a drawing that is not zoomed. Nothing where it fits.
export function scrollFrameBy(id, share) {
  const entry = frames.get(id);
  if (entry) entry.frame.scrollBy({ left: share * (entry.width || entry.frame.clientWidth) });
}

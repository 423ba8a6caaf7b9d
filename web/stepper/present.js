// web/stepper/present.js - The view for a projector: one drawing, big, with the step's words beside it.
//
// `#present` in the address (or the Projector button) sets data-present on
// the root element: the page takes the whole window, shows one drawing at a
// time (the heap's tree or the forest, data-present-drawing; the buttons
// switch, a practice question shows the drawing it asks about) with the
// console line, the sentence, the micro-step and practice's question beside
// it, and hides the rest (web/style/present.css). The drawing is drawn so
// that its labels stand at least PRESENT_LABEL_PX high: as large as its
// place allows, and larger when that is not enough, its place then
// scrolling to keep what the step marks in sight. The keys step as before;
// Escape leaves the view.

import { $ } from './base.js';
import { state, t } from './model/model.js';
import { LABEL_SIZE } from './views/drawing.js';
import { flushFragment } from './show.js';


/// The least height of a drawing's labels in the view, in CSS pixels: read
/// from the back of a classroom.
export const PRESENT_LABEL_PX = 24;
/// The least scale of a drawing, pixels per unit of its own: its labels
/// are LABEL_SIZE units high (and a little more, against rounding).
const LEAST_SCALE = (PRESENT_LABEL_PX + 0.25) / LABEL_SIZE;

/// The view's state: the drawing the reader chose (the question waiting
/// may show the other), and the observers that size the drawing.
const present = { on: false, chosen: 'heap', watch: null, sizes: null };

/// The drawings of the view by name: the SVG element and its section.
const DRAWINGS = { heap: 'heap-svg', forest: 'forest-svg' };

/// The address's parts, a step still waiting to be written in them.
const parts = () => {
  flushFragment();
  return location.hash.slice(1).split('&').filter(Boolean);
};

/// Adds the view's buttons to the controls and wires them, the address and
/// Escape.
export function wirePresent() {
  const controls = document.querySelector('.controls');
  const toggle = document.createElement('button');
  toggle.type = 'button';
  toggle.id = 'present-toggle';
  toggle.dataset.presentToggle = '';
  toggle.setAttribute('aria-pressed', 'false');
  controls.appendChild(toggle);
  const group = document.createElement('span');
  group.className = 'present-drawings';
  group.setAttribute('role', 'group');
  for (const name of Object.keys(DRAWINGS)) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = `present-${name}`;
    button.dataset.presentShow = name;
    button.setAttribute('aria-pressed', 'false');
    button.addEventListener('click', () => {
      present.chosen = name;
      showDrawing();
    });
    group.appendChild(button);
  }
  controls.appendChild(group);
  toggle.addEventListener('click', () => setPresent(!present.on));
  document.addEventListener('keydown', (event) => {
    if (present.on && event.key === 'Escape' && !event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      setPresent(false);
      $('present-toggle').focus();
    }
  });
  window.addEventListener('hashchange', applyPresent);
  // A question asked shows the drawing it is about; a step shown has what
  // it marks kept in sight.
  // A record with steps to draw, or none, may enter the view or leave it.
  new MutationObserver((records) => {
    const named = (name) => records.some((record) => record.attributeName === name);
    if (named('data-steps') || named('data-steps-left-out')) applyPresent();
    if (!present.on) return;
    if (named('data-practice-ask')) showDrawing();
    else if (named('lang')) labelPresent();
    else keepInSight();
  }).observe(document.documentElement, {
    attributes: true,
    attributeFilter: ['data-practice-ask', 'data-step', 'data-substep', 'lang', 'data-steps', 'data-steps-left-out'],
  });
  labelPresent();
  applyPresent();
}

/// The view's buttons in the page's language (strings.js).
function labelPresent() {
  const text = t();
  $('present-toggle').textContent = text.presentToggle;
  document.querySelector('.present-drawings').setAttribute('aria-label', text.presentDrawing);
  $('present-heap').textContent = text.presentHeap;
  $('present-forest').textContent = text.presentForest;
}

/// Enters the view (\p on) or leaves it, in the address too.
function setPresent(on) {
  const rest = parts().filter((part) => part !== 'present');
  if (on) rest.push('present');
  history.replaceState(null, '', `#${rest.join('&')}`);
  applyPresent();
}

/// Whether there are steps to draw: a record without them (above the
/// drawing limit), or no record, has nothing for the view to show.
const drawn = () => state.data !== null && state.data.steps.length > 0;

/// Shows the view when the address asks for it and there are steps to
/// draw, or the page as it was.
function applyPresent() {
  const on = location.hash.slice(1).split('&').includes('present') && drawn();
  labelPresent();
  $('present-toggle').disabled = !drawn();
  if (on === present.on) return;
  present.on = on;
  const root = document.documentElement.dataset;
  $('present-toggle').setAttribute('aria-pressed', String(on));
  if (on) {
    root.present = '';
    watchSizes(true);
    showDrawing();
  } else {
    delete root.present;
    delete root.presentDrawing;
    watchSizes(false);
    for (const id of Object.values(DRAWINGS)) {
      $(id).style.removeProperty('width');
      $(id).style.removeProperty('height');
    }
  }
}

/// The drawing the view shows: the one a waiting question is about (the
/// heap's for a sift, the forest's for the rest), else the reader's.
function drawingShown() {
  const asked = document.documentElement.dataset.practiceAsk;
  if (asked === undefined) return present.chosen;
  return asked === 'down' || asked === 'up' ? 'heap' : 'forest';
}

function showDrawing() {
  const shown = drawingShown();
  document.documentElement.dataset.presentDrawing = shown;
  for (const name of Object.keys(DRAWINGS)) $(`present-${name}`).setAttribute('aria-pressed', String(name === shown));
  sizeDrawing(shown);
  keepInSight();
}

/// Watches, while the view is on, the room of the drawings' places and the
/// sizes the drawing code gives the drawings, to size the one shown again.
function watchSizes(on) {
  if (!on) {
    present.watch?.disconnect();
    present.sizes?.disconnect();
    present.watch = present.sizes = null;
    return;
  }
  if (typeof ResizeObserver !== 'undefined') {
    present.watch = new ResizeObserver(() => sizeDrawing(drawingShown()));
    for (const id of Object.values(DRAWINGS)) present.watch.observe($(id).closest('.view'));
  }
  present.sizes = new MutationObserver(() => sizeDrawing(drawingShown()));
  for (const id of Object.values(DRAWINGS)) present.sizes.observe($(id), { attributes: true, attributeFilter: ['width', 'height'] });
}

/// Sizes drawing \p name to its place: its own proportions, as large as the
/// place holds, and never so small that its labels stand below
/// PRESENT_LABEL_PX (the place scrolls then).
function sizeDrawing(name) {
  const svg = $(DRAWINGS[name]);
  const width = Number(svg.getAttribute('width'));
  const height = Number(svg.getAttribute('height'));
  if (!present.on || !(width > 0 && height > 0)) return;
  const place = svg.closest('.view');
  const style = getComputedStyle(place);
  // The room from the drawing's top (under its bar) to the place's end.
  const top = svg.getBoundingClientRect().top - place.getBoundingClientRect().top + place.scrollTop;
  const across = place.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const down = place.clientHeight - parseFloat(style.paddingBottom) - top;
  const scale = Math.max(LEAST_SCALE, Math.min(across / width, down / height));
  const [w, h] = [`${Math.floor(width * scale)}px`, `${Math.floor(height * scale)}px`];
  if (svg.style.width !== w) svg.style.width = w;
  if (svg.style.height !== h) svg.style.height = h;
}

/// What a step marks in the drawing shown: the slots compared and where an
/// inserted node came to rest, the node taken out; in the forest the nodes
/// the step moved and the node a decoding reached; in either the answer
/// focused.
const MARKED = {
  heap: '#heap-svg .slot.lit, #heap-svg .slot.moved, #heap-svg .taken, #heap-svg :focus',
  forest: '#forest-svg [data-node].moved, #forest-svg [data-practice-at], #forest-svg .decode-leaf, #forest-svg :focus',
};

/// Scrolls the drawing's place the least that brings what the step marks
/// into sight (centred when it cannot all be).
function keepInSight() {
  if (!present.on || !state.data) return;
  const name = drawingShown();
  const marked = [...document.querySelectorAll(MARKED[name])];
  if (!marked.length) return;
  const place = $(DRAWINGS[name]).closest('.view');
  const box = place.getBoundingClientRect();
  const rects = marked.map((element) => element.getBoundingClientRect());
  const room = 24;
  const fit = (low, high, start, end) => {
    const [a, b] = [low - room, high + room];
    if (b - a > end - start) return (a + b) / 2 - (start + end) / 2;
    if (a < start) return a - start;
    if (b > end) return b - end;
    return 0;
  };
  const dx = fit(Math.min(...rects.map((r) => r.left)), Math.max(...rects.map((r) => r.right)), box.left, box.right);
  const dy = fit(Math.min(...rects.map((r) => r.top)), Math.max(...rects.map((r) => r.bottom)), box.top, box.bottom);
  if (dx || dy) place.scrollBy({ left: dx, top: dy, behavior: 'instant' });
}

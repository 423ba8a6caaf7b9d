// web/stepper/views/forest_view.js - The drawing of the forest after a step, and of the final tree.
//
// Draws what forestLayout() (forest_layout.js) places: leaves as squares,
// combined nodes as circles, nodes taken out and not yet joined as held, and
// after the last step the finished tree with its bits on its edges (0 left,
// 1 right). drawForest() keeps the page's drawing, a group per subtree nested
// like the tree (so a subtree glides as one piece), and moves what moved;
// forestDrawing() writes the whole of it as markup, for the saved SVG and
// the printout.

import { $, escapeXml } from '../base.js';
import { nodeOf, state } from '../model/model.js';
import { hides } from '../model/hold.js';
import { leafCode, nodeLabel } from '../model/sentences.js';
import { nodeCaption } from '../model/caption.js';
import { nodeHalfWidth, RADIUS, rimDistance, roundMarkup, svgElement } from './drawing.js';
import { BIT_OFFSET, CAPTION_GAP, forestLayout, leafName } from './forest_layout.js';
import { sizeDrawing } from './frame.js';

/// The markup of one forest node, drawn around (0, 0): its edge up to its
/// parent (stopping at both rims), its shape, weight and name, and its bit.
function forestNodeMarkup(item, finished) {
  const node = nodeOf(item.id);
  const round = node.position === undefined;
  const half = nodeHalfWidth(node.weight, round);
  let edge = '';
  let bit = '';
  if (item.up) {
    const [dx, dy] = item.up;
    const length = Math.hypot(dx, dy);
    const [ux, uy] = [dx / length, dy / length];
    const near = rimDistance(half, round, ux, uy);
    const far = rimDistance(nodeHalfWidth(nodeOf(item.parent.id).weight, true), true, ux, uy);
    edge = `<line x1="${ux * near}" y1="${uy * near}" x2="${dx - ux * far}" y2="${dy - uy * far}"/>`;
    if (finished) bit = `<text class="bit" aria-hidden="true" x="${dx / 2 + (item.bit === '0' ? -BIT_OFFSET : BIT_OFFSET)}" y="${dy / 2}">${item.bit}</text>`;
  }
  const label = `<text>${node.weight}</text>`;
  if (round) {
    // A text's symbols under it, beside the circle, on the side away from
    // its parent: clear of the edge that comes down to it.
    const caption = nodeCaption(item.id);
    const left = item.bit === '0';
    const beside = caption
      ? `<text class="caption beside${left ? ' before' : ''}" x="${left ? -half - CAPTION_GAP : half + CAPTION_GAP}" y="${-RADIUS + 2}">${escapeXml(caption)}</text>`
      : '';
    return `${edge}${roundMarkup(half)}${label}${beside}${bit}`;
  }
  // Every leaf is named; above SMALL_HEAP weights the page shows the names
  // only where the zoom makes them readable (zoom.js, data-names).
  return (
    `${edge}<rect x="${-half}" y="${-RADIUS}" width="${2 * half}" height="${2 * RADIUS}" rx="3"/>${label}` +
    `<text class="small name" y="${RADIUS + 8}">${escapeXml(leafName(item.id))}</text>${bit}`
  );
}

/// What a screen reader says for a forest node: weight, symbol, its marks,
/// and a leaf's code once the tree is finished (unless practice hides the
/// codes: hides('codes')).
function forestLabel(item, finished) {
  const marks = [];
  if (item.marked) marks.push('moved');
  if (item.held) marks.push('held');
  if (finished && !hides('codes') && nodeOf(item.id).position !== undefined) marks.push(['code', leafCode(item.id)]);
  return nodeLabel(item.id, null, marks);
}

function forestClasses(item) {
  const classes = [nodeOf(item.id).position === undefined ? 'combined' : 'leaf'];
  if (item.held) classes.push('held');
  if (item.marked) classes.push('moved');
  return classes.join(' ');
}

/// The forest after step k as the markup of an <svg> and its size, every
/// node placed in the drawing's own coordinates.
export function forestDrawing(k) {
  const layout = forestLayout(k);
  const body = layout.items.map(
    (item) =>
      `<g class="${forestClasses(item)}" data-node="${item.id}" role="img" ` +
      `aria-label="${escapeXml(forestLabel(item, layout.finished))}" transform="translate(${item.x} ${item.y})">` +
      `${forestNodeMarkup(item, layout.finished)}</g>`
  );
  return { body: body.join(''), width: layout.width, height: layout.height };
}

/// The forest's drawing on the page: per node id its subtree's group (a
/// child's nested in its parent's) and its own group (data-node: its shape,
/// labels and edge, read as one image), and where each stood in the
/// drawing; the band (a group holding a run of neighbouring roots, which
/// glide together as one animation) and its glide; drawnFor: what the
/// hold hid when it was drawn (the roots' order, the codes). Practice makes
/// the node groups it offers as answers focusable buttons (data-offered).
export const forestView = {
  svg: null,
  subs: new Map(),
  nodes: new Map(),
  at: new Map(),
  // Per node id what was last written into its groups (shape, marks,
  // label's key, offset), kept here so that a step reads nothing back from
  // the page to find what changed.
  written: new Map(),
  band: null,
  glide: null,
  drawnFor: '',
};

/// What the hold hides that the forest's drawing shows: its roots' order and
/// the codes its leaves say. A change draws it again.
export const forestHeld = () => `${hides('order')}/${hides('codes')}`;

/// Whether two offsets are the same, to a hundredth of a unit.
const near = (a, b) => Math.abs(a[0] - b[0]) <= 0.01 && Math.abs(a[1] - b[1]) <= 0.01;

/// The translate() of \p [x, y] as an attribute and in CSS pixels.
const attrTranslate = ([x, y]) => `translate(${x} ${y})`;
const cssTranslate = ([x, y]) => `translate(${x}px, ${y}px)`;

/// The root group drawn right before \p sub (null for the first): the
/// drawing holds root groups and the band, whose roots count in their place.
function rootBefore(sub) {
  const band = forestView.band;
  let before = sub.previousElementSibling;
  if (!before && sub.parentNode === band) before = band.previousElementSibling;
  if (before === band && band) before = band.lastElementChild || rootBefore(band);
  return before;
}

/// Shows the forest after step k, changing only what changed; with \p glide
/// the subtrees that moved glide there in \p glide ms (the roots that move
/// by one offset in one group, as one animation), and new nodes fade in.
export function drawForest(k, glide) {
  const svg = $('forest-svg');
  const view = forestView;
  if (view.svg !== svg) {
    svg.textContent = '';
    Object.assign(view, { svg, subs: new Map(), nodes: new Map(), at: new Map(), written: new Map(), band: null, glide: null });
  }
  // The band's last glide ends where it was going; the band stays, with no
  // offset of its own, so that its roots need not be moved out of it.
  if (view.glide) view.glide.cancel();
  view.glide = null;
  const layout = forestLayout(k);
  view.drawnFor = forestHeld();
  svg.closest('.view').classList.toggle('whole', layout.finished);
  const present = new Set(layout.items.map((item) => item.id));
  // Where each node starts its glide: where it stood, or (new) where it goes.
  const start = new Map(layout.items.map((item) => [item.id, view.at.get(item.id) || [item.x, item.y]]));
  const roots = [];
  for (const item of layout.items) {
    let sub = view.subs.get(item.id);
    let group = view.nodes.get(item.id);
    const fresh = !sub;
    if (fresh) {
      sub = svgElement('g', { class: 'sub' });
      group = sub.appendChild(svgElement('g', { 'data-node': item.id, role: 'img' }));
      view.subs.set(item.id, sub);
      view.nodes.set(item.id, group);
      view.written.set(item.id, {});
    }
    // Each piece is written again only when what it is drawn from changed,
    // compared as numbers and flags (no strings built for what stays).
    const written = view.written.get(item.id);
    const [upX, upY] = item.up || [null, null];
    if (written.upX !== upX || written.upY !== upY || written.finished !== layout.finished) {
      Object.assign(written, { upX, upY, finished: layout.finished });
      group.innerHTML = forestNodeMarkup(item, layout.finished);
    }
    // The decoding's marks (text_view.js) are added to these classes after
    // each drawing, and taken off before the next.
    const marks = (item.held ? 1 : 0) | (item.marked ? 2 : 0);
    if (written.marks !== marks) {
      written.marks = marks;
      group.setAttribute('class', forestClasses(item));
    }
    // Its label, written again only when what it says changed.
    const said = `${marks}/${layout.finished}/${hides('codes')}/${state.lang}`;
    if (written.said !== said) {
      written.said = said;
      const label = forestLabel(item, layout.finished);
      if (group.getAttribute('aria-label') !== label) group.setAttribute('aria-label', label);
    }
    if (written.relX !== item.rel[0] || written.relY !== item.rel[1]) {
      [written.relX, written.relY] = item.rel;
      sub.setAttribute('transform', attrTranslate(item.rel));
    }
    if (item.parent) {
      // A child's group follows its parent's own group, left child first.
      const parent = view.subs.get(item.parent.id);
      const after = item.bit === '0' ? view.nodes.get(item.parent.id) : view.subs.get(nodeOf(item.parent.id).left);
      if (sub.parentNode !== parent || sub.previousSibling !== after) parent.insertBefore(sub, after.nextSibling);
      if (glide) {
        const [x0, y0] = start.get(item.id);
        const [px, py] = start.get(item.parent.id);
        const from = [x0 - px, y0 - py];
        if (!near(from, item.rel)) {
          sub.animate([{ transform: cssTranslate(from) }, { transform: cssTranslate(item.rel) }], {
            duration: glide,
            easing: 'ease-in-out',
          });
        }
      }
    } else {
      roots.push(item);
    }
    if (fresh && glide) group.animate([{ opacity: 0 }, { opacity: 0, offset: 0.6 }, { opacity: 1 }], { duration: glide });
  }
  // The roots in their order: each one right after the one before it.
  let before = null;
  for (const item of roots) {
    const sub = view.subs.get(item.id);
    if (!sub.parentNode || sub.parentNode.classList.contains('sub') || rootBefore(sub) !== before) {
      if (before) before.parentNode.insertBefore(sub, before.nextSibling);
      else svg.insertBefore(sub, svg.firstChild);
    }
    before = sub;
  }
  for (const [id, sub] of view.subs) {
    if (!present.has(id)) {
      sub.remove();
      view.subs.delete(id);
      view.nodes.delete(id);
      view.at.delete(id);
      view.written.delete(id);
    }
  }
  if (glide) glideRoots(roots, start, glide);
  for (const item of layout.items) view.at.set(item.id, [item.x, item.y]);
  if (svg.getAttribute('width') !== String(layout.width) || svg.getAttribute('height') !== String(layout.height)) {
    svg.setAttribute('viewBox', `0 0 ${layout.width} ${layout.height}`);
  }
  sizeDrawing(svg, layout.width, layout.height);
}

/// The points a zoomed view of the forest (and its frame) follows after
/// step \p k: the node the step took out or put in, where it stands.
export function forestFocus(k) {
  const at = forestView.at.get(state.data.steps[k].node);
  return { must: at ? [at] : [], more: [] };
}

/// Makes the band hold exactly the root groups \p run (neighbours, in
/// order), moving only the roots at its ends that join or leave it: the
/// run of one join is mostly the run of the join before.
function bandAround(run) {
  const view = forestView;
  let band = view.band;
  if (!band || !band.parentNode) {
    band = view.band = svgElement('g', { class: 'band' });
    run[0].parentNode.insertBefore(band, run[0]);
  }
  const inside = new Set(run);
  // Roots of the band not in the run leave it, to their places beside it.
  while (band.firstElementChild && !inside.has(band.firstElementChild)) band.parentNode.insertBefore(band.firstElementChild, band);
  while (band.lastElementChild && !inside.has(band.lastElementChild)) band.parentNode.insertBefore(band.lastElementChild, band.nextSibling);
  if (!band.firstElementChild) run[0].parentNode.insertBefore(band, run[0]);
  // Roots of the run outside the band join it at its ends.
  const first = run.indexOf(band.firstElementChild);
  for (let i = first - 1; i >= 0; i--) band.insertBefore(run[i], band.firstElementChild);
  for (let i = Math.max(first, 0) + band.childElementCount; i < run.length; i++) band.appendChild(run[i]);
  return band;
}

/// Glides the roots that moved from where they stood (\p start): the
/// longest run of neighbours moved by one offset glides in the band, as one
/// animation and one layer whatever its length; any other root on its own.
function glideRoots(roots, start, glide) {
  const view = forestView;
  const offset = (item) => [item.x - start.get(item.id)[0], item.y - start.get(item.id)[1]];
  const runs = [];
  for (let i = 0; i < roots.length; ) {
    let j = i + 1;
    while (j < roots.length && near(offset(roots[j]), offset(roots[i]))) j++;
    if (!near(offset(roots[i]), [0, 0])) runs.push(roots.slice(i, j));
    i = j;
  }
  const longest = runs.reduce((best, run) => (run.length > (best ? best.length : 1) ? run : best), null);
  const timing = { duration: glide, easing: 'ease-in-out' };
  for (const run of runs) {
    if (run === longest) {
      const band = bandAround(run.map((item) => view.subs.get(item.id)));
      const moved = offset(run[0]);
      view.glide = band.animate([{ transform: cssTranslate([-moved[0], -moved[1]]) }, { transform: 'translate(0px, 0px)' }], timing);
      continue;
    }
    for (const item of run) {
      const sub = view.subs.get(item.id);
      // A root in the band stands in it, with no offset of the band's own.
      sub.animate([{ transform: cssTranslate(start.get(item.id)) }, { transform: cssTranslate(item.rel) }], timing);
    }
  }
}

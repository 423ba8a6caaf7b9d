// web/stepper/forest_view.js - The forest of subtrees after a step, and the final tree.
//
// Every subtree is drawn with a tidy layout: each combined node above the
// middle of its two children, the right child's subtree packed as close to
// the left one as their outlines allow, level by level. A subtree's shape
// therefore never changes once it is built, whatever forest it stands in.
// The roots stand in the order the heap will take them out (by weight, ties
// as the heap breaks them): the nodes taken out and held come first, then
// the one that will join them, then the rest. Each root has a slot as wide
// as its leaves in a row, so the slot of a join is the slots of the pair:
// only the roots between the pair and the new node shift, all by one offset.
// After the last step the forest is the finished tree alone, as wide as its
// own layout, and its edges carry their bits (0 left, 1 right).
//
// forestLayout() places the nodes; drawForest() keeps the page's drawing,
// a group per subtree nested like the tree (so a subtree glides as one
// piece), and moves what moved; forestDrawing() writes the whole of it as
// markup, for the saved SVG and the printout.

/// Horizontal room of one node: its width and the gap to its neighbour, room
/// for two of the record's widest nodes side by side.
const nodeRoom = () => Math.max(SLOT_GAP + 6, nodeSpacing().gap + 2);

/// What the forest of a record derives once: for each node, the offset of
/// its children from it and the horizontal extent of its subtree (tidy
/// layout), the width of its slot, and the step that takes it out of the
/// heap. Cached on the record; O(nodes × depth).
function forestPlan() {
  const data = state.data;
  if (data.forestPlan) return data.forestPlan;
  const nodes = data.tree.nodes;
  const half = new Map(); // id -> half the distance between its children
  const extent = new Map(); // id -> [leftmost, rightmost] centre, from the node
  const slot = new Map();
  const room = nodeRoom();
  const rootGap = room / 2; // between two roots' slots
  // Returns the subtree's outline: per depth, [leftmost, rightmost] centre.
  const lay = (id) => {
    const node = nodes[id];
    if (node.position !== undefined) {
      extent.set(id, [0, 0]);
      slot.set(id, room);
      return [[0, 0]];
    }
    const left = lay(node.left);
    const right = lay(node.right);
    let apart = room;
    for (let d = 0; d < Math.min(left.length, right.length); d++) {
      apart = Math.max(apart, left[d][1] - right[d][0] + room);
    }
    const h = apart / 2;
    half.set(id, h);
    slot.set(id, slot.get(node.left) + rootGap + slot.get(node.right));
    const outline = [[0, 0]];
    for (let d = 0; d < Math.max(left.length, right.length); d++) {
      const parts = [];
      if (d < left.length) parts.push(left[d][0] - h, left[d][1] - h);
      if (d < right.length) parts.push(right[d][0] + h, right[d][1] + h);
      outline.push([Math.min(...parts), Math.max(...parts)]);
    }
    extent.set(id, [Math.min(...outline.map((o) => o[0])), Math.max(...outline.map((o) => o[1]))]);
    return outline;
  };
  const removedAt = new Map();
  data.steps.forEach((step, k) => {
    if (step.kind === 'removal') removedAt.set(step.node, k);
  });
  const plan = { half, extent, slot, removedAt, room, width: 0 };
  // Every root of every forest of the build is laid out: the leaves and
  // each combined node (the tree's root among them).
  for (let id = 0; id < nodes.length; id++) if (!extent.has(id)) lay(id);
  const n = data.weights.length;
  plan.width = Math.max(2 * SLOT_GAP, n * room + (n - 1) * rootGap);
  data.forestPlan = plan;
  return plan;
}

/// The roots of the forest after step k in the order they are drawn: the
/// held ones in the order they were taken out, then the heap's in the order
/// the heap will take them out (the tree's root, never taken out, last).
function orderedRoots(k) {
  const plan = forestPlan();
  const when = (root) => (root.held ? -1 : plan.removedAt.has(root.id) ? plan.removedAt.get(root.id) : Infinity);
  return forestRoots(k).sort((a, b) => {
    if (a.held && b.held) return plan.removedAt.get(a.id) - plan.removedAt.get(b.id);
    return when(a) - when(b);
  });
}

/// Every node of the forest after step k: { id, parent (an item or null),
/// x, y (in the drawing), rel: [dx, dy] from its parent (or its place in the
/// drawing for a root), up: [dx, dy] to its parent or null, bit, held,
/// marked }, and the drawing's size.
function forestLayout(k) {
  const data = state.data;
  const plan = forestPlan();
  const finished = k === data.steps.length - 1 && data.tree.root !== null;
  const marked = data.steps[k].node;
  const roots = finished ? [{ id: data.tree.root, held: false }] : orderedRoots(k);
  const items = [];
  let deepest = 0;
  const place = (id, x, depth, held, parent, bit) => {
    const node = nodeOf(id);
    deepest = Math.max(deepest, depth);
    const y = depth * LEVEL_GAP + LEVEL_GAP / 2;
    const item = { id, x, y, held, marked: id === marked && depth === 0, parent, bit };
    item.rel = parent ? [x - parent.x, LEVEL_GAP] : [x, y];
    item.up = parent ? [parent.x - x, -LEVEL_GAP] : null;
    items.push(item);
    if (node.position === undefined) {
      const h = plan.half.get(id);
      place(node.left, x - h, depth + 1, held, item, '0');
      place(node.right, x + h, depth + 1, held, item, '1');
    }
  };
  let width;
  if (finished) {
    const [low, high] = plan.extent.get(data.tree.root);
    width = Math.max(2 * SLOT_GAP, high - low + plan.room);
    place(data.tree.root, plan.room / 2 - low, 0, false, null, null);
  } else {
    width = plan.width;
    let start = 0;
    for (const root of roots) {
      const [low, high] = plan.extent.get(root.id);
      const room = plan.slot.get(root.id);
      place(root.id, start + room / 2 - (low + high) / 2, 0, root.held, null, null);
      start += room + plan.room / 2;
    }
  }
  return { items, finished, width, height: (deepest + 1) * LEVEL_GAP + 12 };
}

/// The markup of one forest node, drawn around (0, 0): its edge up to its
/// parent (stopping at both rims), its shape, weight and name, and its bit.
function forestNodeMarkup(item, finished) {
  const data = state.data;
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
    if (finished) bit = `<text class="bit" aria-hidden="true" x="${dx / 2 + (item.bit === '0' ? -8 : 8)}" y="${dy / 2}">${item.bit}</text>`;
  }
  const label = `<text>${node.weight}</text>`;
  if (round) {
    const caption = nodeCaption(item.id);  // a text's symbols under it, beside the circle
    const beside = caption ? `<text class="caption beside" x="${half + 2}" y="${-RADIUS + 2}">${escapeXml(caption)}</text>` : '';
    return `${edge}${roundMarkup(half)}${label}${beside}${bit}`;
  }
  const name = data.symbols ? data.symbols[node.position] : `#${node.position}`;
  const named = data.symbols || data.weights.length <= SMALL_HEAP;
  return (
    `${edge}<rect x="${-half}" y="${-RADIUS}" width="${2 * half}" height="${2 * RADIUS}" rx="3"/>${label}` +
    (named ? `<text class="small" y="${RADIUS + 8}">${escapeXml(name)}</text>` : '') +
    bit
  );
}

/// What a screen reader says for a forest node: weight, symbol, its marks,
/// and a leaf's code once the tree is finished.
function forestLabel(item, finished) {
  const marks = [];
  if (item.marked) marks.push('moved');
  if (item.held) marks.push('held');
  if (finished && nodeOf(item.id).position !== undefined) marks.push(['code', leafCode(item.id)]);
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
function forestDrawing(k) {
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
/// glide together as one animation) and its glide.
const forestView = { svg: null, subs: new Map(), nodes: new Map(), at: new Map(), band: null, glide: null };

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
function drawForest(k, glide) {
  const svg = $('forest-svg');
  const view = forestView;
  if (view.svg !== svg) {
    svg.textContent = '';
    Object.assign(view, { svg, subs: new Map(), nodes: new Map(), at: new Map(), band: null, glide: null });
  }
  // The band's last glide ends where it was going; the band stays, with no
  // offset of its own, so that its roots need not be moved out of it.
  if (view.glide) view.glide.cancel();
  view.glide = null;
  const layout = forestLayout(k);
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
    }
    const shape = `${item.up ? item.up.join(',') : ''}/${layout.finished}`;
    if (group.dataset.shape !== shape) {
      group.dataset.shape = shape;
      group.innerHTML = forestNodeMarkup(item, layout.finished);
    }
    const classes = forestClasses(item);
    if (group.getAttribute('class') !== classes) group.setAttribute('class', classes);
    const label = forestLabel(item, layout.finished);
    if (group.getAttribute('aria-label') !== label) group.setAttribute('aria-label', label);
    const at = attrTranslate(item.rel);
    if (sub.getAttribute('transform') !== at) sub.setAttribute('transform', at);
    if (item.parent) {
      // A child's group follows its parent's own group, left child first.
      const parent = view.subs.get(item.parent.id);
      const after = item.bit === '0' ? view.nodes.get(item.parent.id) : view.subs.get(nodeOf(item.parent.id).left);
      if (sub.parentNode !== parent || sub.previousSibling !== after) parent.insertBefore(sub, after.nextSibling);
      if (glide) {
        const [x0, y0] = start.get(item.id);
        const [px, py] = start.get(item.parent.id);
        const from = [x0 - px, y0 - py];
        if (Math.abs(from[0] - item.rel[0]) > 0.01 || Math.abs(from[1] - item.rel[1]) > 0.01) {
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
    }
  }
  if (glide) glideRoots(roots, start, glide);
  for (const item of layout.items) view.at.set(item.id, [item.x, item.y]);
  if (svg.getAttribute('width') !== String(layout.width) || svg.getAttribute('height') !== String(layout.height)) {
    svg.setAttribute('viewBox', `0 0 ${layout.width} ${layout.height}`);
    svg.setAttribute('width', layout.width);
    svg.setAttribute('height', layout.height);
  }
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
  const same = (a, b) => Math.abs(a[0] - b[0]) <= 0.01 && Math.abs(a[1] - b[1]) <= 0.01;
  const runs = [];
  for (let i = 0; i < roots.length; ) {
    let j = i + 1;
    while (j < roots.length && same(offset(roots[j]), offset(roots[i]))) j++;
    if (!same(offset(roots[i]), [0, 0])) runs.push(roots.slice(i, j));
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
      const from = [start.get(item.id)[0], start.get(item.id)[1]];
      // A root in the band stands in it, with no offset of the band's own.
      sub.animate([{ transform: cssTranslate(from) }, { transform: cssTranslate(item.rel) }], timing);
    }
  }
}

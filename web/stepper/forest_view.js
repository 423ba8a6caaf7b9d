// web/stepper/forest_view.js - The forest of subtrees after a step, and the final tree.
//
// Every subtree laid out with its leaves side by side and each combined node
// above the middle of its children; nodes taken out and not yet joined are
// drawn as held. After the last step the forest is the finished tree, and its
// edges carry their bits (0 left, 1 right). forestLayout() places the nodes;
// drawForest() keeps the page's drawing and moves what moved (a node's group
// holds its edge up to its parent, so a subtree glides as one piece);
// forestDrawing() writes the whole of it as markup, for the saved SVG.

/// Every node of the forest after step k: { id, x, y, up: [dx, dy] to its
/// parent or null, bit, held, marked }, and the drawing's size.
function forestLayout(k) {
  const data = state.data;
  const finished = k === data.steps.length - 1 && data.tree.root !== null;
  const marked = data.steps[k].node;
  const roots = finished ? [{ id: data.tree.root, held: false }] : forestRoots(k);
  const items = [];
  let nextLeaf = 0;
  let deepest = 0;
  const place = (id, depth, held, parent, bit) => {
    const node = nodeOf(id);
    deepest = Math.max(deepest, depth);
    const item = { id, y: depth * LEVEL_GAP + LEVEL_GAP / 2, held, marked: id === marked && depth === 0, parent, bit };
    items.push(item);
    if (node.position !== undefined) {
      item.x = (nextLeaf++ + 0.5) * leafGap();
    } else {
      const left = place(node.left, depth + 1, held, item, '0');
      const right = place(node.right, depth + 1, held, item, '1');
      item.x = (left.x + right.x) / 2;
    }
    return item;
  };
  for (const root of roots) {
    place(root.id, 0, root.held, null, null);
    nextLeaf += 0.5;
  }
  for (const item of items) item.up = item.parent ? [item.parent.x - item.x, item.parent.y - item.y] : null;
  return {
    items,
    finished,
    width: Math.max(2 * SLOT_GAP, nextLeaf * leafGap()),
    height: (deepest + 1) * LEVEL_GAP + 12,
  };
}

/// The distance between neighbouring leaves: room for two of the record's
/// widest nodes side by side.
const leafGap = () => Math.max(SLOT_GAP + 6, nodeSpacing().gap + 2);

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
  if (round) return `${edge}${roundMarkup(half)}${label}${bit}`;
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

/// The forest after step k as the markup of an <svg> and its size.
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

/// The forest's drawing on the page: a group per node id, and the step shown.
const forestView = { svg: null, nodes: new Map() };

/// Shows the forest after step k, changing only what changed; with \p glide
/// the nodes that moved glide there in \p glide ms, and new ones fade in.
function drawForest(k, glide) {
  const svg = $('forest-svg');
  const view = forestView;
  if (view.svg !== svg) {
    svg.textContent = '';
    view.svg = svg;
    view.nodes = new Map();
  }
  const layout = forestLayout(k);
  // As wide as the widest forest of the build (the load's, every leaf a
  // root), the forest centred in it: a drawing that keeps its width keeps
  // its scale on the page, so a step changes no text's size.
  const width = Math.max(layout.width, (1.5 * state.data.weights.length + 0.5) * leafGap());
  const shift = (width - layout.width) / 2;
  const present = new Set();
  for (const item of layout.items) {
    present.add(item.id);
    let group = view.nodes.get(item.id);
    const fresh = !group;
    if (fresh) {
      group = svgElement('g', { 'data-node': item.id, role: 'img' });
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
    const x = item.x + shift;
    const at = `translate(${x} ${item.y})`;
    const was = group.getAttribute('transform');
    if (was !== at) {
      group.setAttribute('transform', at);
      if (glide && was) {
        const from = was.replace(/translate\(([^ ]+) ([^)]+)\)/, 'translate($1px, $2px)');
        group.animate([{ transform: from }, { transform: `translate(${x}px, ${item.y}px)` }], {
          duration: glide,
          easing: 'ease-in-out',
        });
      }
    }
    if (fresh) {
      svg.appendChild(group);
      if (glide) group.animate([{ opacity: 0 }, { opacity: 0, offset: 0.6 }, { opacity: 1 }], { duration: glide });
    }
  }
  for (const [id, group] of view.nodes) {
    if (!present.has(id)) {
      group.remove();
      view.nodes.delete(id);
    }
  }
  if (svg.getAttribute('width') !== String(width) || svg.getAttribute('height') !== String(layout.height)) {
    svg.setAttribute('viewBox', `0 0 ${width} ${layout.height}`);
    svg.setAttribute('width', width);
    svg.setAttribute('height', layout.height);
  }
}

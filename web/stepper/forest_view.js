// web/stepper/forest_view.js - The forest of subtrees after a step, and the final tree.
//
// Every subtree laid out with its leaves side by side and each combined node
// above the middle of its children; nodes taken out and not yet joined are
// drawn as held. After the last step the forest is the finished tree, and its
// edges carry their bits (0 left, 1 right).

/// The forest: every subtree laid out with its leaves side by side and each
/// combined node above the middle of its children.
function forestDrawing(k) {
  const data = state.data;
  const finished = k === data.steps.length - 1 && data.tree.root !== null;
  const lastStep = data.steps[k];
  const marked = lastStep.node;
  const roots = finished ? [{ id: data.tree.root, held: false }] : forestRoots(k);
  const parts = [];
  const edges = [];
  let nextLeaf = 0;
  let deepest = 0;
  const place = (id, depth, held) => {
    const node = nodeOf(id);
    deepest = Math.max(deepest, depth);
    let x;
    if (node.position !== undefined) {
      x = (nextLeaf++ + 0.5) * (SLOT_GAP + 6);
    } else {
      const left = place(node.left, depth + 1, held);
      const right = place(node.right, depth + 1, held);
      x = (left.x + right.x) / 2;
      edges.push({ from: [x, depth], to: [left.x, depth + 1], bit: '0' });
      edges.push({ from: [x, depth], to: [right.x, depth + 1], bit: '1' });
    }
    const y = depth * LEVEL_GAP + LEVEL_GAP / 2;
    const classes = [node.position === undefined ? 'combined' : 'leaf'];
    if (held) classes.push('held');
    if (id === marked && depth === 0) classes.push('moved');
    const label = `<text x="${x}" y="${y}">${node.weight}</text>`;
    const marks = classes.filter((name) => name === 'moved' || name === 'held');
    if (finished && node.position !== undefined) marks.push(['code', leafCode(id)]);
    const said = ` role="img" aria-label="${escapeXml(nodeLabel(id, null, marks))}"`;
    if (node.position === undefined) {
      parts.push(`<g class="${classes.join(' ')}" data-node="${id}"${said}><circle cx="${x}" cy="${y}" r="${RADIUS}"/>${label}</g>`);
    } else {
      const name = data.symbols ? data.symbols[node.position] : `#${node.position}`;
      parts.push(
        `<g class="${classes.join(' ')}" data-node="${id}"${said}><rect x="${x - RADIUS}" y="${y - RADIUS}" width="${2 * RADIUS}" height="${2 * RADIUS}" rx="3"/>${label}` +
          (data.symbols || data.weights.length <= SMALL_HEAP
            ? `<text class="small" x="${x}" y="${y + RADIUS + 8}">${escapeXml(name)}</text>`
            : '') +
          '</g>'
      );
    }
    return { x };
  };
  for (const root of roots) {
    place(root.id, 0, root.held);
    nextLeaf += 0.5;
  }
  const lines = edges.map(({ from, to, bit }) => {
    const y1 = from[1] * LEVEL_GAP + LEVEL_GAP / 2;
    const y2 = to[1] * LEVEL_GAP + LEVEL_GAP / 2;
    const label = finished
      ? `<text class="bit" aria-hidden="true" x="${(from[0] + to[0]) / 2 + (bit === '0' ? -8 : 8)}" y="${(y1 + y2) / 2}">${bit}</text>`
      : '';
    return `<line x1="${from[0]}" y1="${y1}" x2="${to[0]}" y2="${y2}"/>${label}`;
  });
  return {
    body: lines.join('') + parts.join(''),
    width: Math.max(2 * SLOT_GAP, nextLeaf * (SLOT_GAP + 6)),
    height: (deepest + 1) * LEVEL_GAP + 12,
  };
}

// web/stepper/heap_view.js - The heap of a step: as a binary tree and as an array.
//
// Both mark the slots the step's sift visited (data-visit is the order of the
// visit) and the slot where an inserted node came to rest; after a removal the
// tree also shows the node taken out, beside the root.

/// The heap as a binary tree: the markup of an <svg> and its size.
function heapDrawing(step) {
  const size = step.heap.length;
  const levels = Math.max(1, Math.floor(Math.log2(Math.max(1, size))) + 1);
  const width = Math.max(2, 2 ** (levels - 1)) * SLOT_GAP;
  const height = levels * LEVEL_GAP + (step.kind === 'removal' ? LEVEL_GAP : 0);
  const top = step.kind === 'removal' ? LEVEL_GAP : 0;
  const order = visits(step);
  const rest = step.path.length ? step.path[step.path.length - 1] : -1;
  const at = (i) => {
    const level = Math.floor(Math.log2(i + 1));
    const index = i + 1 - 2 ** level;
    return [((index + 0.5) * width) / 2 ** level, top + level * LEVEL_GAP + LEVEL_GAP / 2];
  };
  const parts = [];
  for (let i = 1; i < size; i++) {
    const [x1, y1] = at(Math.floor((i - 1) / 2));
    const [x2, y2] = at(i);
    parts.push(`<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}"/>`);
  }
  for (let i = 0; i < size; i++) {
    const [x, y] = at(i);
    const node = nodeOf(step.nodes[i]);
    const classes = ['slot', node.position === undefined ? 'combined' : 'leaf'];
    const visit = order.has(i) ? ` data-visit="${order.get(i)}"` : '';
    if (order.has(i)) classes.push('visited');
    if (step.kind === 'insertion' && i === rest) classes.push('moved');
    const marks = classes.filter((name) => name === 'visited' || name === 'moved');
    const said = escapeXml(nodeLabel(step.nodes[i], i, marks));
    parts.push(
      `<g class="${classes.join(' ')}" data-slot="${i}"${visit} role="img" aria-label="${said}">` +
        `<circle cx="${x}" cy="${y}" r="${RADIUS}"/>` +
        `<text x="${x}" y="${y}">${step.heap[i]}</text>` +
        (size <= SMALL_HEAP ? `<text class="small" x="${x + RADIUS + 2}" y="${y - RADIUS}">${i}</text>` : '') +
        '</g>'
    );
  }
  if (step.kind === 'removal') {
    const x = RADIUS + 4;
    const y = LEVEL_GAP / 2;
    parts.push(
      `<g class="taken moved held" role="img" aria-label="${escapeXml(t().takenNode(nodeOf(step.node).weight))}"><circle cx="${x}" cy="${y}" r="${RADIUS}"/>` +
        `<text x="${x}" y="${y}">${nodeOf(step.node).weight}</text>` +
        `<text class="small" x="${x + RADIUS + 14}" y="${y}">${escapeXml(t().taken)}</text></g>`
    );
  }
  return { body: parts.join(''), width, height };
}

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
      return `<li data-slot="${i}"${visit} class="${classes.join(' ')}" aria-label="${said}"><small>${i}</small>${weight}</li>`;
    })
    .join('');
}

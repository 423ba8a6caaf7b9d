// web/stepper/sentences.js - The sentence that says what a step did.
//
// Picks the string of strings.js that fits the step (a load, a removal that
// sifts or stays, an insertion that climbs or stays, the last step) and fills
// it with the record's weights, symbols and slots.

function sentence(k) {
  const data = state.data;
  const step = data.steps[k];
  const text = t();
  let said;
  if (step.kind === 'load') {
    said = text.load(data.weights.length);
  } else if (step.kind === 'removal') {
    const taken = describe(step.node);
    if (step.heap.length === 0) said = text.emptied(taken);
    else if (step.path.length === 1) said = text.rootStays(taken);
    else said = text.removal(taken, step.path.join(' → '));
  } else {
    const node = nodeOf(step.node);
    const parts = [describe(step.node), describe(node.left), describe(node.right), step.path[0]];
    said = step.path.length === 1 ? text.stays(...parts) : text.insertion(...parts, step.path.join(' → '));
  }
  return k === data.steps.length - 1 && data.steps.length > 1 ? said + text.done : said;
}

/// What a screen reader says for a node of a drawing: its slot (in the heap
/// tree and array; null in the forest), weight, symbol or "combined node",
/// and the marks it carries (keys of TEXT.marks, or [key, value] pairs), so
/// that a drawing reads as nodes, not as a run of digits.
function nodeLabel(id, slot, marks) {
  const text = t();
  const node = nodeOf(id);
  const symbols = state.data.symbols;
  const symbol =
    node.position === undefined ? null : symbols ? text.symbolOf(symbols[node.position]) : text.leaf(node.position);
  const said = marks.map((mark) => (Array.isArray(mark) ? text.marks[mark[0]](mark[1]) : text.marks[mark]));
  const tail = said.map((mark) => (state.lang === 'zh' ? `，${mark}` : `, ${mark}`)).join('');
  return slot === null ? text.treeNode(node.weight, symbol, tail) : text.slotNode(slot, node.weight, symbol, tail);
}

/// The code of the leaf \p id in the finished tree. O(leaves).
function leafCode(id) {
  const position = nodeOf(id).position;
  return state.data.codes.find((leaf) => leaf.position === position).code;
}

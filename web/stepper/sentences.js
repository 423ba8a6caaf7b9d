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

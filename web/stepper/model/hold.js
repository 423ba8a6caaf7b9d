// web/stepper/model/hold.js - What practice holds back: the one place every view and every input asks while it runs.
//
// A practice under way, and the question it has waiting, register here what
// they hide and which moves they allow (practice/practice_rules.js says it
// for each kind). Every view asks hides() before it shows something that
// could answer the question; every input asks ask() before it moves the
// page, and a move refused is said by the note the practice listens with.
// With nothing registered, nothing is hidden and every move is allowed. No
// DOM: the views and inputs read it, the practice writes it.
//
// What a view may hide:
//   heap      the heap's tree and array (their weights, slot by slot)
//   told      what the page says of the last step: the console line, the
//             step's sentence and the action's
//   actions   how many actions the step has (the micro-step counter's total)
//   order     the forest's roots in the order the heap takes them out (they
//             stand by input order instead)
//   codes     the code table, the text's codes, the codes the leaves say
//   decoding  the text's own decoding of its bits
//   key       a worksheet's answer key
//   paper     the steps of the printout (every step's result)
//   right     the right answer of the question waiting, in its log
// The moves an input asks for:
//   step      anything that moves the build: the step buttons, the keys, the
//             slider, a step named in the address
//   decode    the text's own decoding's buttons and keys
//   key       showing a worksheet's answer key
//   save      saving the drawing (of the step's end)
//   check     checking a trace written by hand (the WebAssembly page's)
//   zoom, speed, lang: the zoom, the speed of play, the language

const held = { rules: null, refusals: [], changes: [] };

/// Registers \p rules ({ hides, allows }: arrays of the names above) as
/// what is held back now, in place of any before, and tells the views.
export function hold(rules) {
  held.rules = { hides: new Set(rules.hides), allows: new Set(rules.allows) };
  for (const listener of held.changes) listener();
}

/// Holds nothing back any more (the practice ended or was left).
export function release() {
  if (held.rules === null) return;
  held.rules = null;
  for (const listener of held.changes) listener();
}

/// Whether anything is held back: a practice is under way.
export const holding = () => held.rules !== null;

/// Whether \p what (a view's name above) is hidden now.
export const hides = (what) => held.rules !== null && held.rules.hides.has(what);

/// Whether \p move (an input's name above) is allowed now.
export const allows = (move) => held.rules === null || held.rules.allows.has(move);

/// Asks for \p move: true when it is allowed; when it is not, the refusal
/// is said (to every listener of onRefusal) and false is returned.
export function ask(move) {
  if (allows(move)) return true;
  for (const listener of held.refusals) listener(move);
  return false;
}

/// Calls \p listener(move) for each move refused.
export function onRefusal(listener) {
  held.refusals.push(listener);
}

/// Calls \p listener() whenever what is held back changes.
export function onHoldChange(listener) {
  held.changes.push(listener);
}

// web/stepper/practice/practice_rules.js - What each kind of practice hides and allows, while it runs and while its question waits.
//
// No DOM: the table that practice registers with the hold (model/hold.js,
// which names what each word means). Whatever the kind, the answer key and
// the printout's steps wait for the practice's end, the right answer of the
// question waiting stays out of the log, and only the zoom, the speed and
// the language move; the rest is the kind's own.

/// What every practice holds back while it runs.
const EVERY = { hides: ['key', 'paper'], allows: ['zoom', 'speed', 'lang'] };

/// Each kind's own: what it hides while it runs (between questions too),
/// and what more while a question waits.
///   sift    the micro-step counter's total would say how many comparisons
///           are left, and so when a node stays;
///   merge   the heap's slot 0 and what the page says of the last step name
///           the root taken out next, and the forest's take-out order does;
///   codes, decode   the code table, the text's codes and its own decoding
///           give the bits away.
const KINDS = {
  sift: { running: ['actions'], waiting: [] },
  merge: { running: ['order'], waiting: ['heap', 'told'] },
  codes: { running: [], waiting: ['codes', 'decoding'] },
  decode: { running: [], waiting: ['codes', 'decoding'] },
};

/// What practice of \p kind holds back while it runs (\p waiting: and a
/// question waits), as the hold takes it: { hides, allows }. O(1).
export function practiceHold(kind, waiting) {
  const own = KINDS[kind];
  const hides = [...EVERY.hides, ...own.running, ...(waiting ? [...own.waiting, 'right'] : [])];
  return { hides, allows: [...EVERY.allows] };
}

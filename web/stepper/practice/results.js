// web/stepper/practice/results.js - A finished practice as a result a teacher collects: its JSON and its file's name.
//
// No DOM. A result (docs/results.md, "format": 1) says who practised what:
// the name, the kind, the weights (or a text's symbols and counts) and the
// seed that drew them, every answer of the practice's log in order with what
// was asked, the figures counted from the log, the start and end, and the
// program that made the page. huffman-trace --grade grades it again from its
// answers alone; results_panel.js keeps, lists and saves it.

import { seededWeights } from './seeded.js';

/// The result format written; --grade refuses a later one than it reads.
export const RESULT_FORMAT = 1;

/// The program's name and version, as the build puts it into the page.
export const PROGRAM = typeof HUFFMAN_VERSION === 'string' ? `huffman-trace ${HUFFMAN_VERSION}` : 'huffman-trace';

/// The seed a practice of \p kind on record \p data came from, as the
/// address names it (\p seeded: { seed, n } or null): for weights, only
/// when the seed draws exactly the weights built; for a text, the seed of
/// the word decoded. O(n).
export function seedOfPractice(data, kind, seeded) {
  if (!seeded) return null;
  if (data.symbols) return kind === 'decode' ? { seed: seeded.seed } : null;
  const drawn = seededWeights(seeded.seed, seeded.n);
  return drawn.length === data.weights.length && drawn.every((weight, i) => weight === data.weights[i]) ? seeded : null;
}

/// The result of a practice: \p name (the learner's), \p kind, \p data (the
/// record built), \p seed ({ seed, n } or { seed } or null, seedOfPractice),
/// \p entries (the log's, in order), \p counted (practice_log.js's tally of
/// them), \p started and \p finished (ms since 1970). A new object, which
/// the caller owns. O(entries).
export function practiceResult({ name, kind, data, seed, entries, counted, started, finished, program = PROGRAM }) {
  const result = { format: RESULT_FORMAT, program, name, kind, weights: data.weights.slice() };
  if (seed) {
    result.seed = seed.seed;
    if (seed.n !== undefined) result.n = seed.n;
  }
  if (data.symbols) result.text = { unit: data.text.unit, symbols: data.symbols.slice(), head: data.text.head.slice() };
  result.started = new Date(started).toISOString();
  result.finished = new Date(finished).toISOString();
  result.answers = entries.map(({ question, answered, right, verdict, rule, hint, time }) => ({
    question: { ...question },
    answered,
    right,
    verdict,
    rule,
    hint,
    time,
  }));
  result.questions = counted.questions;
  result.mistakes = counted.mistakes;
  result.hints = counted.hints;
  result.shown = counted.shown;
  result.rules = { ...counted.rules };
  return result;
}

/// \p name made safe for a file's name on every system: what a file name
/// may not hold (/ \ : * ? " < > |, controls) and white space become _, no
/// dot or _ at its ends, at most 40 characters; "anonymous" when nothing is
/// left. O(length).
export function safeName(name) {
  const safe = [...String(name).replace(/[\s/\\:*?"<>|\u0000-\u001f\u007f]+/gu, '_').replace(/^[._]+|[._]+$/g, '')]
    .slice(0, 40)
    .join('');
  return safe.replace(/[._]+$/, '') || 'anonymous';
}

/// The file a result is saved as: result-NAME-KIND-SEED.json, or
/// result-NAME-KIND.json without a seed. O(length of the name).
export function resultFileName(result) {
  const seed = result.seed === undefined ? '' : `-${result.seed}`;
  return `result-${safeName(result.name)}-${result.kind}${seed}.json`;
}

/// A result as its file holds it: JSON, two spaces a level, a newline at
/// its end.
export const resultText = (result) => `${JSON.stringify(result, null, 2)}\n`;

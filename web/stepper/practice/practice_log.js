// web/stepper/practice/practice_log.js - Practice's record of answers: one entry per answer, and what a summary counts from them.
//
// No DOM and no language. An entry says what was asked, what the learner
// answered, the right answer, the verdict, whether a hint was asked for
// first, and when, as plain data that a summary on the page, or a result a
// teacher collects, is made from. The page keeps beside each entry its words
// (practice_state.js); here are only the facts and their counts.

/// The kinds of practice, in the panel's order: the fragment's word for
/// each (`practice` alone is the sifts).
export const PRACTICE_KINDS = ['sift', 'merge', 'codes', 'decode'];

/// An answer's verdict: right, wrong, or shown by "Show me" (a miss).
export const VERDICTS = ['right', 'wrong', 'shown'];

/// The kinds of step a question of the build belongs to.
export const STEP_KINDS = ['load', 'removal', 'insertion'];

/// The answers as an entry holds them (and the log's data-answered and
/// data-right): a slot, "it stays", a node of the tree by id, or a code.
export const STAYS = 'stays';
export const slotAnswer = (slot) => `slot ${slot}`;
export const nodeAnswer = (id) => `#${id}`;

/// The slot of an answer written by slotAnswer, or null for another.
export function slotOf(answer) {
  const match = /^slot (\d+)$/.exec(answer ?? '');
  return match ? Number(match[1]) : null;
}

/// The node id of an answer written by nodeAnswer, or null for another.
export function nodeOfAnswer(answer) {
  const match = /^#(\d+)$/.exec(answer ?? '');
  return match ? Number(match[1]) : null;
}

const fail = (why) => {
  throw new TypeError(`practice log entry: ${why}`);
};

/// A new entry of the log, checked and frozen. \p kind: one of
/// PRACTICE_KINDS. \p question: { number (the question's count from 1, the
/// same for every answer to it), for a sift or a merge its step of the build
/// and stepKind (of STEP_KINDS), and what the kind asks about: sift { slot, node, direction
/// ('down' or 'up') }; merge { first (the left child, or the right) };
/// codes { leaf (input position), node }; decode { bit (from 0), of, value
/// ('0' or '1'), at (the node walked from) } }, node names as the page says
/// them. \p answered: the learner's answer (null for "Show me"); \p right:
/// the right one; \p verdict: of VERDICTS; \p rule: the rule a wrong answer
/// breaks (a key of the summary's rules), else null; \p hint: whether a hint
/// was asked for before it; \p time: ms since the practice started. O(1).
export function logEntry({ kind, question, answered = null, right, verdict, rule = null, hint = false, time }) {
  if (!PRACTICE_KINDS.includes(kind)) fail(`kind ${kind}`);
  if (!VERDICTS.includes(verdict)) fail(`verdict ${verdict}`);
  if (!question || !Number.isInteger(question.number) || question.number < 1) fail('a question needs its number');
  // A sift or a merge is a step of the build; codes and decoding are of
  // the finished tree, whose steps they do not name.
  const building = kind === 'sift' || kind === 'merge';
  if (building ? !Number.isInteger(question.step) || !STEP_KINDS.includes(question.stepKind) : 'step' in question || 'stepKind' in question) {
    fail(building ? 'a question of the build needs its step' : 'a question of the finished tree names no step');
  }
  if (typeof right !== 'string' || right === '') fail('the right answer');
  if (verdict === 'shown' ? answered !== null : typeof answered !== 'string' || answered === '') fail('the answer given');
  if ((verdict === 'wrong') !== (typeof rule === 'string')) fail('a wrong answer, and it alone, names its rule');
  if (verdict === 'right' && answered !== right) fail('a right answer is the right one');
  if (verdict === 'wrong' && answered === right) fail('a wrong answer is not the right one');
  if (!Number.isFinite(time) || time < 0) fail('the time');
  return Object.freeze({
    kind,
    question: Object.freeze({ ...question }),
    answered,
    right,
    verdict,
    rule,
    hint: Boolean(hint),
    time: Math.round(time),
  });
}

/// Whether \p answered was given to question \p number already (a repeat
/// grades nothing again). O(entries).
export const triedBefore = (entries, number, answered) =>
  entries.some((entry) => entry.question.number === number && entry.answered === answered);

/// Whether question \p number has been missed: answered wrong or shown.
/// O(entries).
export const missed = (entries, number) => entries.some((entry) => entry.question.number === number && entry.verdict !== 'right');

/// What a summary counts from \p entries: the questions answered; the
/// mistakes (each question answered wrong or shown counts once, however many
/// tries it took); the wrong tries and the answers shown; the answers given
/// after a hint; the wrong tries per rule (and 'shown' per answer shown); the
/// mistakes per kind of step and the steps of the mistakes, once each, in
/// order (of the questions of the build). O(entries).
export function tally(entries) {
  const questions = new Map();
  const rules = {};
  let wrong = 0;
  let shown = 0;
  let hints = 0;
  for (const entry of entries) {
    const number = entry.question.number;
    if (!questions.has(number)) questions.set(number, { question: entry.question, missed: false });
    if (entry.verdict !== 'right') questions.get(number).missed = true;
    if (entry.verdict === 'wrong') {
      wrong++;
      rules[entry.rule] = (rules[entry.rule] || 0) + 1;
    }
    if (entry.verdict === 'shown') {
      shown++;
      rules.shown = (rules.shown || 0) + 1;
    }
    if (entry.hint) hints++;
  }
  const stepKinds = { load: 0, removal: 0, insertion: 0 };
  const revisit = new Set();
  let mistakes = 0;
  for (const { question, missed: wasMissed } of questions.values()) {
    if (!wasMissed) continue;
    mistakes++;
    if (question.stepKind === undefined) continue;
    stepKinds[question.stepKind]++;
    revisit.add(question.step);
  }
  return { questions: questions.size, mistakes, wrong, shown, hints, rules, stepKinds, revisit: [...revisit].sort((a, b) => a - b) };
}

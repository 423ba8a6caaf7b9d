// web/stepper/practice/practice_sift.js - Practice of the heap's sifts: where a sifted node goes, and why an answer is wrong.
//
// Before each decision of a sift (the comparison that moves the sifted node
// or keeps it: a 'down' micro-step, with the 'children' one before it, or
// an 'up') the learner answers with a slot of the tree or the array
// (data-slot) or with "it stays" (data-practice-stay); the node's own slot
// means it stays. The right answer is the decision's moved flag; weights are
// looked at only to say why a wrong answer is wrong.

import { nodeOf, state, t } from '../model/model.js';
import { microSentence } from '../model/sentences.js';
import { heapView } from '../views/heap_slots.js';
import { slotAt } from '../views/heap_layout.js';
import { applyZoom } from '../views/zoom.js';
import { go } from '../show.js';
import { closeQuestion, entries, feedback, finish, logAnswer, nodeName, offer, openQuestion, practice, practicePace, pt } from './practice_state.js';
import { slotAnswer, STAYS, triedBefore } from './practice_log.js';

/// Plays on from the micro-step shown until the next question, or the end.
export function playOn() {
  clearTimeout(practice.timer);
  practice.timer = setTimeout(() => {
    const list = state.micro[state.step];
    const next = state.sub < list.length - 1 ? [state.step, state.sub + 1] : [state.step + 1, 0];
    if (next[0] >= state.micro.length) return finish();
    const question = questionAt(...next);
    if (question) return ask(question);
    go(...next, true);
    playOn();
  }, practicePace());
}

/// The question micro-step j of step k opens, or null: a comparison of
/// children and its decision, or a decision alone. Its hole, direction, the
/// right answer (a slot or 'stay'), and the weights and names (nodeName) of
/// the slots before it.
export function questionAt(k, j) {
  const list = state.micro[k];
  const first = list[j];
  // Play never stops at the decision after a comparison of children: the
  // question opened at the comparison has played it.
  if (!['children', 'down', 'up'].includes(first.action)) return null;
  const decide = first.action === 'children' ? list[j + 1] : first;
  const down = decide.action === 'down';
  const [a, b] = decide.lit;
  const before = list[j - 1].nodes;
  return {
    kind: 'sift',
    k,
    j,
    decide,
    down,
    hole: down ? a : b,
    right: decide.moved ? (down ? b : a) : 'stay',
    size: before.length,
    weight: (slot) => nodeOf(before[slot]).weight,
    name: (slot) => nodeName(before[slot]),
  };
}

/// What the log keeps of sift question \p question (practice_log.js).
const asked = (question) => ({
  number: question.number,
  step: question.k,
  stepKind: state.data.steps[question.k].kind,
  slot: question.hole,
  node: question.name(question.hole),
  direction: question.down ? 'down' : 'up',
});

/// The right answer of \p question as the log writes it.
const rightOf = (question) => (question.right === 'stay' ? STAYS : slotAnswer(question.right));

function ask(question) {
  const { down, hole, name } = question;
  question.say = () => (down ? pt().askDown : pt().askUp)(name(hole), hole);
  markSifted(question);
  offer(document.querySelectorAll('#heap-svg [data-slot], #heap-array [data-slot]'));
  // A zoomed tree follows the node to place and the slots it may go to.
  const choices = down ? [2 * hole + 1, 2 * hole + 2].filter((slot) => slot < question.size) : [(hole - 1) >> 1];
  applyZoom({ 'heap-svg': { must: [hole, ...choices].map((slot) => slotAt(slot, heapView.shape)), more: [] } });
  // The first answer: the first slot the node may go to.
  const first = down ? 2 * hole + 1 : (hole - 1) >> 1;
  openQuestion(question, down ? 'down' : 'up', [heapView.items[first], heapView.slots[first]]);
}

/// Marks the node sift question \p question places as the one sifted (the
/// micro-step shown may belong to the sift before, in the load); again after
/// the heap is drawn anew (in another language, say).
export function markSifted(question) {
  for (const element of document.querySelectorAll('[data-moving]')) delete element.dataset.moving;
  const group = heapView.nodes.get(state.micro[question.k][question.j - 1].nodes[question.hole]);
  for (const element of [group, heapView.items[question.hole].lastChild]) {
    element.dataset.moving = '';
    heapView.marked.push(element);
  }
}

/// The rule \p given breaks as the answer to sift question \p question
/// (a key of the strings' rules), and why, in the heap's terms.
export function siftReason(question, given) {
  const text = pt();
  const rules = t();
  const { down, hole, size, weight } = question;
  const x = question.name(hole);
  if (!down) {
    const p = (hole - 1) >> 1;
    if (given !== 'stay' && given !== p) return { rule: 'onlyParent', said: text.notParent(x, hole, p) };
    if (given === p) return { rule: 'lighterParent', said: text.parentStops(weight(p), p, x) };
    const pass = weight(p) === weight(hole);
    return { rule: pass ? 'pass' : 'heavierParent', said: text.parentMoves(weight(p), p, x, pass ? lower(rules.rulePass) : text.heavierMoves) };
  }
  const kids = [2 * hole + 1, 2 * hole + 2].filter((slot) => slot < size);
  if (given !== 'stay' && !kids.includes(given)) return { rule: 'onlyChild', said: text.notChild(x, hole, kids) };
  const c = question.decide.lit[1];
  if (given !== 'stay' && given !== c) {
    const [a, b] = kids;
    if (weight(a) === weight(b)) return { rule: 'left', said: text.otherEqualChild(weight(a), a, b, lower(rules.ruleLeft), c) };
    return { rule: 'lighterChild', said: text.otherChild(weight(a), a, weight(b), b, c, x) };
  }
  // "The lighter child" only of two; of one, "its only child".
  const one = kids.length === 1;
  if (given === 'stay') return { rule: 'rises', said: text.childRises(weight(c), c, x, one) };
  const stop = weight(c) === weight(hole);
  return { rule: stop ? 'stop' : 'heavierChild', said: text.childStops(weight(c), c, x, stop ? lower(rules.ruleStop) : text.heavierStops, one) };
}

/// A rule's words in the middle of a sentence: English loses its capital.
const lower = (words) => (state.lang === 'en' ? words.charAt(0).toLowerCase() + words.slice(1) : words);

/// Why \p given is not the answer to \p question, in the heap's terms.
export const whyWrong = (question, given) => siftReason(question, given).said;

/// What the learner meant by \p given (a slot or 'stay') at \p question:
/// the sifted node's own slot is where it stays.
export const meant = (question, given) => (given === question.hole ? 'stay' : given);

/// Grades \p given (a slot or 'stay') as the answer to the sift question
/// waiting: a right one plays the decision, a wrong one is logged (once, if
/// given again) and said why.
export function answer(given) {
  const question = practice.ask;
  if (!question || question.kind !== 'sift') return;
  const choice = meant(question, given);
  if (choice === question.right) {
    playDecision(question, 'right');
    return;
  }
  const answered = choice === 'stay' ? STAYS : slotAnswer(choice);
  const { rule } = siftReason(question, choice);
  const said = () => pt().wrong + whyWrong(question, choice);
  feedback(said);
  if (triedBefore(entries(), question.number, answered)) return;
  logAnswer({ question: asked(question), answered, right: rightOf(question), verdict: 'wrong', rule }, said);
}

/// Plays the question's micro-steps (the children compared, then the
/// decision), says what the decision did (after the words of \p result,
/// 'right' or 'shown'), and plays on.
export function playDecision(question, result) {
  const said = () => pt()[result] + microSentence(question.decide, nodeName);
  feedback(said);
  const right = rightOf(question);
  logAnswer({ question: asked(question), answered: result === 'shown' ? null : right, right, verdict: result }, said);
  closeQuestion();
  go(question.k, question.j, true);
  const decided = () => {
    go(question.k, question.decide.index, true);
    playOn();
  };
  if (question.decide.index > question.j) practice.timer = setTimeout(decided, practicePace());
  else decided();
}

// web/stepper/practice/practice_sift.js - Practice of the heap's sifts: where a sifted node goes, and why an answer is wrong.
//
// Before each decision of a sift (the comparison that moves the sifted node
// or keeps it: a 'down' micro-step, with the 'children' one before it, or
// an 'up') the learner answers with a slot of the tree or the array
// (data-slot) or with "it stays" (data-practice-stay). The right answer is
// the decision's moved flag; weights are looked at only to say why a wrong
// answer is wrong.

import { nodeOf, state, t } from '../model/model.js';
import { microSentence } from '../model/sentences.js';
import { heapView } from '../views/heap_view.js';
import { slotAt } from '../views/heap_layout.js';
import { applyZoom } from '../views/zoom.js';
import { go } from '../show.js';
import { closeQuestion, feedback, finish, logAnswer, miss, offer, openQuestion, practice, practicePace, pt } from './practice_state.js';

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
/// right answer (a slot or 'stay') and the weights before it.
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
  };
}

function ask(question) {
  const { down, hole, weight } = question;
  question.say = () => (down ? pt().askDown : pt().askUp)(weight(hole), hole);
  // The node to place is marked as the one sifted (the micro-step shown
  // may belong to the sift before, in the load).
  for (const element of document.querySelectorAll('[data-moving]')) delete element.dataset.moving;
  const group = heapView.nodes.get(state.micro[question.k][question.j - 1].nodes[hole]);
  for (const element of [group, heapView.items[hole].lastChild]) {
    element.dataset.moving = '';
    heapView.marked.push(element);
  }
  offer(document.querySelectorAll('#heap-svg [data-slot], #heap-array [data-slot]'));
  // A zoomed tree follows the node to place and the slots it may go to.
  const choices = down ? [2 * hole + 1, 2 * hole + 2].filter((slot) => slot < question.size) : [(hole - 1) >> 1];
  applyZoom({ 'heap-svg': { must: [hole, ...choices].map((slot) => slotAt(slot, heapView.shape)), more: [] } });
  // The first answer: the first slot the node may go to.
  const first = down ? 2 * hole + 1 : (hole - 1) >> 1;
  openQuestion(question, down ? 'down' : 'up', heapView.items[first]);
}

/// The rule \p given breaks as the answer to sift question \p question
/// (a key of the strings' rules), and why, in the heap's terms.
export function siftReason(question, given) {
  const text = pt();
  const rules = t();
  const { down, hole, size, weight } = question;
  const x = weight(hole);
  if (!down) {
    const p = (hole - 1) >> 1;
    if (given !== 'stay' && given !== p) return { rule: 'onlyParent', said: text.notParent(x, hole, p) };
    if (given === p) return { rule: 'lighterParent', said: text.parentStops(weight(p), p, x) };
    const pass = weight(p) === x;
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
  if (given === 'stay') return { rule: 'rises', said: text.childRises(weight(c), c, x) };
  const stop = weight(c) === x;
  return { rule: stop ? 'stop' : 'heavierChild', said: text.childStops(weight(c), c, x, stop ? lower(rules.ruleStop) : text.heavierStops) };
}

/// A rule's words in the middle of a sentence: English loses its capital.
const lower = (words) => (state.lang === 'en' ? words.charAt(0).toLowerCase() + words.slice(1) : words);

/// Why \p given is not the answer to \p question, in the heap's terms.
export const whyWrong = (question, given) => siftReason(question, given).said;

/// Grades \p given (a slot or 'stay') as the answer to the sift question
/// waiting: a right one plays the decision, a wrong one is counted and said why.
export function answer(given) {
  const question = practice.ask;
  if (!question || question.kind !== 'sift') return;
  if (given === question.right) {
    playDecision(question, 'right');
    return;
  }
  const { rule } = siftReason(question, given);
  miss(rule, question.k);
  const said = () => pt().wrong + whyWrong(question, given);
  feedback(said);
  logAnswer('wrong', () => pt().logStep(question.k), said);
}

/// Plays the question's micro-steps (the children compared, then the
/// decision), says what the decision did (after the words of \p result,
/// 'right' or 'shown'), and plays on.
export function playDecision(question, result) {
  closeQuestion();
  const said = () => pt()[result] + microSentence(question.decide);
  feedback(said);
  logAnswer(result, () => pt().logStep(question.k), said);
  go(question.k, question.j, true);
  const decided = () => {
    go(question.k, question.decide.index, true);
    playOn();
  };
  if (question.decide.index > question.j) practice.timer = setTimeout(decided, practicePace());
  else decided();
}

// web/stepper/practice/practice_merge.js - Practice of the merges: which roots each merge joins.
//
// Before each removal, a root of the forest (data-node), the one the heap
// takes out; the right answer is read off the record (the node each removal
// took; grading.js).

import { $ } from '../base.js';
import { forestRoots, nodeOf, state } from '../model/model.js';
import { sentence } from '../model/sentences.js';
import { forestView } from '../views/forest_view.js';
import { go } from '../show.js';
import { mergeQuestion, rootReason } from './grading.js';
import { nodeAnswer, triedBefore } from './practice_log.js';
import { closeQuestion, entries, feedback, finish, logAnswer, nodeName, offer, offeredBeside, openQuestion, practice, pt } from './practice_state.js';

/// What the log keeps of merge question \p question.
const mergeAsked = (question) => ({ number: question.number, step: question.k, stepKind: 'removal', first: question.first });

/// Asks which root removal step \p k takes out, with the build shown after
/// step k - 1: the forest's roots are offered (drawn by input order: the
/// hold hides the take-out order for the whole practice).
export function askMerge(k) {
  const question = { kind: 'merge', ...mergeQuestion(state.data, k) };
  question.say = () => (question.first ? pt().askFirst : pt().askSecond(nodeName(question.held[0])));
  const ids = forestRoots(k - 1).map((root) => root.id);
  const groups = ids.map((id) => forestView.nodes.get(id)).filter(Boolean);
  offer(groups);
  const ordered = groups.length ? offeredBeside(groups[0]) : [];
  openQuestion(question, 'merge', ordered[0]);
}

/// Grades root \p given as the answer to merge question \p question: a
/// right one is taken out, a wrong one logged (once, if given again) and
/// said why.
export function answerRoot(question, given) {
  if (given === question.right) {
    takeRoot(question, 'right');
    return;
  }
  const { rule } = rootReason(state.data, question, given);
  // Each node named so that equal weights are told apart.
  const names = rule === 'lightest' ? [nodeName(given), nodeName(question.right)] : rule === 'heapTie' ? [nodeName(given), nodeOf(given).weight] : [nodeName(given)];
  const said = () => pt().wrong + pt()[rule](...names);
  feedback(said);
  if (triedBefore(entries(), question.number, nodeAnswer(given))) return;
  logAnswer({ question: mergeAsked(question), answered: nodeAnswer(given), right: nodeAnswer(question.right), verdict: 'wrong', rule }, said);
}

/// Plays removal step question.k (the root taken out) and, after the
/// second of a merge, its insertion; then asks the next merge, or ends.
/// \p result: 'right' or 'shown'.
export function takeRoot(question, result) {
  const k = question.k;
  const said = () => pt()[result] + sentence(k, nodeName);
  feedback(said);
  const right = nodeAnswer(question.right);
  logAnswer({ question: mergeAsked(question), answered: result === 'shown' ? null : right, right, verdict: result }, said);
  closeQuestion();
  go(k, Infinity, true);
  practice.timer = setTimeout(() => {
    if (question.first) {
      askMerge(k + 1);
      return;
    }
    go(k + 1, Infinity, true);
    practice.timer = setTimeout(() => (k + 2 < state.data.steps.length ? askMerge(k + 2) : finish()), Number($('speed').value));
  }, Number($('speed').value));
}

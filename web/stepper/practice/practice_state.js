// web/stepper/practice/practice_state.js - The practice under way: its state, the question open and its answer controls, the log, the summary.
//
// What every kind of practice shares (practice_sift.js, practice_merge.js,
// practice_codes.js, practice_decode.js, the panel in practice.js): a
// question is opened with its answer controls offered (data-offered) and
// closed, and registers with the hold (model/hold.js) what it hides and
// allows (practice_rules.js); each answer goes into the log
// (data-practice-log) as an entry of practice_log.js with its words, and the
// mistakes are counted from the log (data-mistakes on the root); at the end the root carries data-practice-done and the panel sums
// up the questions, the wrong tries by rule (and the mistakes by kind of
// step) and the steps to revisit.

import { $ } from '../base.js';
import { describe, nodeOf, state } from '../model/model.js';
import { nodeCaption } from '../model/caption.js';
import { hold, release } from '../model/hold.js';
import { PRACTICE_TEXT } from './practice_words.js';
import { logEntry, nodeOfAnswer, slotOf, STAYS, tally } from './practice_log.js';
import { practiceHold } from './practice_rules.js';

/// The practice under way: on (the mode), kind (one of PRACTICE_KINDS), done
/// (the build finished), ask (the question waiting, or null), timer (the
/// play-on), the questions opened, said (the feedback as a function of the
/// language), noted (the note on a move refused, the same), log (each answer:
/// its entry and its words), started (performance.now() at its start) and
/// hinted (a hint was asked for since the last answer).
export const practice = {
  on: false,
  kind: 'sift',
  done: false,
  ask: null,
  timer: null,
  questions: 0,
  said: null,
  noted: null,
  log: [],
  started: 0,
  hinted: false,
};
/// Practice's words in the page's language.
export const pt = () => PRACTICE_TEXT[state.lang];

/// Says \p said (a function of the language, or null for nothing) in the
/// panel's feedback, again when the language changes.
export function feedback(said) {
  practice.said = said;
  $('practice-feedback').textContent = said ? said() : '';
}

/// Says \p said (as feedback takes it) in the note beside the question: why
/// a move was refused.
export function note(said) {
  practice.noted = said;
  $('practice-note').textContent = said ? said() : '';
}

/// The most leaves a combined node's name lists one by one; above, its
/// first two, an ellipsis and its last, which tell it from any other node.
const NAMED_LEAVES = 3;

/// A node as practice names it, so that no two nodes of the forest can be
/// mistaken: its weight and, as the drawings show them, a leaf's symbol or
/// input position (#P), a combined node's caption (a text's symbols under
/// it) or the positions of the leaves under it.
export function nodeName(id) {
  const node = nodeOf(id);
  if (node.position !== undefined) return state.data.symbols ? describe(id) : `${node.weight} (#${node.position})`;
  if (state.data.symbols) return `${node.weight} (${nodeCaption(id)})`;
  const leaves = [];
  const walk = (at) => {
    const here = nodeOf(at);
    if (here.position !== undefined) leaves.push(`#${here.position}`);
    else {
      walk(here.left);
      walk(here.right);
    }
  };
  walk(id);
  const shown = leaves.length <= NAMED_LEAVES ? leaves : [leaves[0], leaves[1], '…', leaves[leaves.length - 1]];
  return `${node.weight} (${shown.join(' ')})`;
}

/// The leaf at input position \p position as practice names it.
export function leafName(position) {
  return nodeName(state.data.tree.nodes.findIndex((node) => node.position === position));
}

/// Half a tick of the speed chosen between the micro-steps played on.
export const practicePace = () => Number($('speed').value) / 2;

/// The answer controls offered: focusable buttons (data-offered), the
/// arrows moving among them, or none.
export function offer(elements) {
  for (const element of document.querySelectorAll('[data-offered]')) {
    delete element.dataset.offered;
    if (element.tagName === 'BUTTON') continue;
    element.removeAttribute('tabindex');
    if (element.tagName !== 'LI') element.setAttribute('role', 'img');
  }
  for (const element of elements) {
    element.dataset.offered = '';
    if (element.tagName === 'BUTTON') continue;
    element.setAttribute('tabindex', '0');
    // The heap tree's slots (shapes alone) become buttons; a forest node
    // stays an image named by its label, which says more than the figures
    // drawn inside it (a button's name would have to start with them).
    if (element.tagName !== 'LI' && element.dataset.slot !== undefined) element.setAttribute('role', 'button');
  }
}

/// The offered controls of the drawing or list holding \p element, in
/// reading order: the forest's (or the children offered beside a walk) from
/// left to right; the array's or the heap tree's by slot, then "It stays
/// here" (from which the arrows go to the array).
export function offeredBeside(element) {
  const box = element.closest('#heap-svg, #heap-array, #forest-svg, #practice-children') || $('heap-array');
  const offered = [...box.querySelectorAll('[data-offered]')];
  if (box.id === 'forest-svg' || box.id === 'practice-children') {
    const at = (item) => item.getBoundingClientRect();
    return offered.sort((a, b) => at(a).left - at(b).left || at(a).top - at(b).top);
  }
  const slot = (item) => Number(item.dataset.slot ?? parseInt(item.dataset.at, 10));
  return offered.sort((a, b) => slot(a) - slot(b)).concat($('practice-stay'));
}

/// The arrows on an offered control move to the one after it (→ ↓) or
/// before it (← ↑), round the ends.
export function arrowAmongOffered(event) {
  const moves = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };
  const element = event.target.closest && event.target.closest('[data-offered], #practice-stay');
  if (!practice.ask || !element || !moves[event.key] || event.altKey || event.ctrlKey || event.metaKey) return;
  event.preventDefault();
  event.stopPropagation();
  const list = offeredBeside(element);
  const at = list.indexOf(element);
  list[(at + moves[event.key] + list.length) % list.length].focus();
}

/// Registers what the practice holds back now: the kind's while it runs,
/// and more while a question waits (\p waiting).
export function holdFor(waiting) {
  hold(practiceHold(practice.kind, waiting));
}

/// Opens \p question (its number the next question's, \p count questions
/// counted, its count: a codes question asks for every leaf's): the root's
/// data-practice-ask is \p asked, the question is said, the hold is told,
/// and after an answer the focus goes to \p first (its first answer control;
/// of a list, the first of them laid out: the projector's view shows the
/// heap's tree without its array).
export function openQuestion(question, asked, first, count = 1) {
  practice.ask = question;
  question.number = practice.questions + 1;
  question.count = count;
  practice.questions += count;
  practice.hinted = false;
  const root = document.documentElement.dataset;
  root.practiceAsk = asked;
  root.practiceAsked = String(practice.questions);
  $('practice-question').textContent = question.say();
  for (const id of ['practice-stay', 'practice-hint', 'practice-show']) $(id).disabled = false;
  note(null);
  holdFor(true);
  // The focus follows the questions unless the reader has put it elsewhere
  // (a field, the speed, another control) since the last answer.
  const active = document.activeElement;
  const practising = !active || active === document.body || active.closest('#practice, #heap-svg, #heap-array, #forest-svg');
  const shown = Array.isArray(first) ? first.find((element) => element && element.getClientRects().length > 0) : first;
  if (shown && practising) shown.focus();
}

/// Closes the question waiting, if any: nothing is offered any more, and
/// the hold is the run's again.
export function closeQuestion() {
  const closed = practice.ask;
  practice.ask = null;
  delete document.documentElement.dataset.practiceAsk;
  $('practice-question').textContent = '';
  offer([]);
  for (const id of ['practice-stay', 'practice-hint', 'practice-show']) $(id).disabled = true;
  if (practice.on && !practice.done) holdFor(false);
  if (closed) rewriteAnswers((number) => number >= closed.number && number < closed.number + (closed.count ?? 1));
}

/// Writes again the log's items of the questions \p which(number) picks:
/// a question no longer waiting shows its right answer.
export function rewriteAnswers(which) {
  for (const record of practice.log) if (which(record.entry.question.number)) writeLogItem(record);
}

/// Adds an answer to the log: \p fields as practice_log.js's logEntry takes
/// them but for the kind, the hint and the time, which the practice knows,
/// and \p said, the feedback's words as a function of the language. The
/// root's data-mistakes counts the questions missed so far.
export function logAnswer(fields, said) {
  const entry = logEntry({ kind: practice.kind, hint: practice.hinted, time: performance.now() - practice.started, ...fields });
  practice.hinted = false;
  const record = { entry, said, item: $('practice-log').appendChild(document.createElement('li')) };
  practice.log.push(record);
  writeLogItem(record);
  showLogShown();
  document.documentElement.dataset.mistakes = String(tally(practice.log.map((item) => item.entry)).mistakes);
}

/// The entries of the log, for practice_log.js's counts.
export const entries = () => practice.log.map((item) => item.entry);

/// An answer of an entry (practice_log.js's form) in words.
function answerWords(answer) {
  const text = pt();
  if (answer === STAYS) return text.stays;
  const slot = slotOf(answer);
  if (slot !== null) return text.slot(slot);
  const id = nodeOfAnswer(answer);
  return id !== null ? nodeName(id) : answer;
}

/// What a log item says and carries: the question, the answer given (and,
/// once the question is no longer waiting, the right one), then the
/// feedback's words. The right answer of the question waiting stays out of it.
function writeLogItem({ entry, said, item }) {
  const text = pt();
  const waiting = !practice.done && isWaiting(entry.question.number);
  item.dataset.practiceResult = entry.verdict;
  if (entry.answered === null) delete item.dataset.answered;
  else item.dataset.answered = entry.answered;
  if (waiting) delete item.dataset.right;
  else item.dataset.right = entry.right;
  const given =
    entry.verdict === 'shown'
      ? text.logShown(answerWords(entry.right))
      : entry.verdict === 'wrong' && !waiting
        ? text.logWrong(answerWords(entry.answered), answerWords(entry.right))
        : text.logGiven(answerWords(entry.answered));
  item.textContent = text.logLine(askedWords(text, entry), given, said());
}

/// What question an entry answered, in words (\p text: the language's).
function askedWords(text, { kind, question: q }) {
  if (kind === 'sift') return text.logAsked.sift(q.step, q.node, q.slot);
  if (kind === 'merge') return text.logAsked.merge(q.step, q.first);
  if (kind === 'codes') return text.logAsked.codes(q.node);
  return text.logAsked.decode(q.bit + 1, q.of, q.value, q.at);
}

/// Whether question \p number is still waiting for its answer (a codes
/// question waits for each leaf not yet right).
function isWaiting(number) {
  const ask = practice.ask;
  if (!ask) return false;
  if (ask.kind === 'codes') return ask.open.has(number);
  return ask.number === number;
}

/// Shows the log's box once it holds an answer (the same in either language).
function showLogShown() {
  $('practice-log-box').hidden = practice.log.length === 0;
  $('practice-log-count').textContent = String(practice.log.length);
}

/// Writes the log again, every answer in the page's language.
export function writeLog() {
  const list = $('practice-log');
  list.textContent = '';
  for (const record of practice.log) {
    record.item = list.appendChild(document.createElement('li'));
    writeLogItem(record);
  }
  showLogShown();
}

/// Ends practice: the question closed, nothing held back any more, the
/// codes form put away, data-practice-done on the root and the summary written.
export function finish() {
  practice.done = true;
  closeQuestion();
  release();
  $('practice-codes').hidden = true;
  document.documentElement.dataset.practiceDone = '';
  summarize();
}

/// The summary: the questions and the mistakes (one a question missed; for
/// the build's questions, by kind of step, those of none left out), the
/// answers after a hint, the wrong tries per rule, and for the build's
/// questions a link to each step a mistake was made in, once each (the
/// fragment kept but for practice and the step).
export function summarize() {
  const text = pt();
  const counted = tally(entries());
  const rest = location.hash
    .slice(1)
    .split('&')
    .filter((part) => part && !/^practice(?:=|$)/.test(part) && !part.startsWith('step=') && !part.startsWith('sub='));
  const box = $('practice-summary');
  box.textContent = '';
  const building = practice.kind === 'sift' || practice.kind === 'merge';
  const kinds = building ? Object.entries(counted.stepKinds).filter(([, n]) => n > 0) : [];
  box.appendChild(document.createElement('p')).textContent =
    text.done(counted.questions, counted.mistakes) +
    (kinds.length ? text.kindsOfStep(kinds.map(([kind, n]) => text.stepKind[kind](n))) : '') +
    (counted.hints ? text.hints(counted.hints) : '') +
    text.stop;
  const rules = Object.keys(counted.rules);
  if (rules.length) {
    const line = box.appendChild(document.createElement('p'));
    line.append(text.byRule);
    const list = box.appendChild(document.createElement('ul'));
    list.dataset.practiceRules = '';
    for (const rule of rules) {
      const item = list.appendChild(document.createElement('li'));
      item.dataset.rule = rule;
      item.dataset.count = String(counted.rules[rule]);
      item.textContent = text.rule(text.rules[rule], counted.rules[rule]);
    }
  }
  // Codes and decoding are of the finished tree: no step to go back to.
  if (!building) {
    writeLog();
    return;
  }
  const line = box.appendChild(document.createElement('p'));
  line.textContent = counted.revisit.length ? text.revisit : text.nothing;
  for (const k of counted.revisit) {
    const link = line.appendChild(document.createElement('a'));
    link.setAttribute('href', `#${rest.concat(`step=${k}`).join('&')}`);
    link.textContent = text.stepLink(k);
    line.append(' ');
  }
  writeLog();
}

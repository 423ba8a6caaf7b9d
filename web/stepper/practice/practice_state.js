// web/stepper/practice/practice_state.js - The practice under way: its state, the question open and its answer controls, the log, the summary.
//
// What every kind of practice shares (practice_sift.js, practice_huffman.js,
// the panel in practice.js): a question is opened with its answer controls
// offered (data-offered) and closed; a mistake is counted by rule and step
// (data-mistakes on the root); each answer goes into the log
// (data-practice-log); at the end the root carries data-practice-done and
// the panel sums up the questions, the mistakes by rule (and by kind of
// step) and the steps to revisit.

import { $ } from '../base.js';
import { describe, nodeOf, state } from '../model/model.js';
import { drawForest, forestView } from '../views/forest_view.js';
import { enableControls } from '../play.js';
import { PRACTICE_TEXT } from './practice_words.js';

/// The practice under way: on (the mode), kind (one of PRACTICE_KINDS), done
/// (the build finished), ask (the question waiting, or null), timer (the
/// play-on), the questions asked, the mistakes in all, per rule and per
/// kind of step, the steps they were made in, said (the feedback as a
/// function of the language), and log (each answer: its result and words).
export const practice = {
  on: false,
  kind: 'sift',
  done: false,
  ask: null,
  timer: null,
  questions: 0,
  mistakes: 0,
  rules: {},
  kinds: {},
  revisit: new Set(),
  said: null,
  log: [],
};
/// Practice's words in the page's language.
export const pt = () => PRACTICE_TEXT[state.lang];

/// Says \p said (a function of the language, or null for nothing) in the
/// panel's feedback, again when the language changes.
export function feedback(said) {
  practice.said = said;
  $('practice-feedback').textContent = said ? said() : '';
}

/// A leaf as practice names it: its weight and symbol, or its weight and
/// input position (#P), so that equal weights are told apart.
export function leafName(position) {
  const id = state.data.tree.nodes.findIndex((node) => node.position === position);
  return state.data.symbols ? describe(id) : `${nodeOf(id).weight} (#${position})`;
}

/// A node of the forest as practice names it.
export const nodeName = (id) => (nodeOf(id).position === undefined ? String(nodeOf(id).weight) : leafName(nodeOf(id).position));

/// Half a tick of the speed chosen between the micro-steps played on.
export const practicePace = () => Number($('speed').value) / 2;

/// The answer controls offered: focusable buttons (data-offered), the
/// arrows moving among them, or none.
export function offer(elements) {
  for (const element of document.querySelectorAll('[data-offered]')) {
    delete element.dataset.offered;
    element.removeAttribute('tabindex');
    if (element.tagName !== 'LI') element.setAttribute('role', 'img');
  }
  for (const element of elements) {
    element.dataset.offered = '';
    element.setAttribute('tabindex', '0');
    // The heap tree's slots (shapes alone) become buttons; a forest node
    // stays an image named by its label, which says more than the figures
    // drawn inside it (a button's name would have to start with them).
    if (element.tagName !== 'LI' && element.dataset.slot !== undefined) element.setAttribute('role', 'button');
  }
}

/// The offered controls of the drawing or list holding \p element, in
/// reading order: the forest's from left to right; the array's or the
/// heap tree's by slot, then "It stays here" (from which the arrows go to
/// the array).
export function offeredBeside(element) {
  const box = element.closest('#heap-svg, #heap-array, #forest-svg') || $('heap-array');
  const offered = [...box.querySelectorAll('[data-offered]')];
  if (box.id === 'forest-svg') {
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

/// Opens \p question: the root's data-practice-ask is \p asked, the
/// question is said, and after an answer the focus goes to \p first (its
/// first answer control).
export function openQuestion(question, asked, first) {
  practice.ask = question;
  practice.questions++;
  const root = document.documentElement.dataset;
  root.practiceAsk = asked;
  root.practiceAsked = String(practice.questions);
  $('practice-question').textContent = question.say();
  for (const id of ['practice-stay', 'practice-hint', 'practice-show']) $(id).disabled = false;
  // The focus follows the questions unless the reader has put it elsewhere
  // (a field, the speed, another control) since the last answer.
  const active = document.activeElement;
  const practising = !active || active === document.body || active.closest('#practice, #heap-svg, #heap-array, #forest-svg');
  if (first && practising) first.focus();
}

/// Draws the forest's roots by input order while a merge question waits
/// (\p on), or in the order the heap takes them out: the order the build
/// shows would say which roots come out next.
export function showRootsByInput(on) {
  if (state.rootsByInput === on) return;
  state.rootsByInput = on;
  if (state.data && state.data.steps.length && forestView.svg) drawForest(state.step, 0);
}

/// Closes the question waiting, if any: nothing is offered any more.
export function closeQuestion() {
  showRootsByInput(false);
  practice.ask = null;
  delete document.documentElement.dataset.practiceAsk;
  $('practice-question').textContent = '';
  offer([]);
  for (const id of ['practice-stay', 'practice-hint', 'practice-show']) $(id).disabled = true;
}

/// The steps a mistake was made in, each once, in the build's order.
export const stepsToRevisit = () => [...practice.revisit].sort((a, b) => a - b);

/// Counts a mistake against \p rule, in step \p k.
export function miss(rule, k) {
  practice.mistakes++;
  practice.rules[rule] = (practice.rules[rule] || 0) + 1;
  practice.kinds[state.data.steps[k].kind]++;
  practice.revisit.add(k);
  document.documentElement.dataset.mistakes = String(practice.mistakes);
}

/// Hides the answers of a codes or decoding question while it waits: the
/// code table (style) and the codes the forest's leaves say.
export function hideCodes(hidden) {
  if (forestView.codesHidden === hidden) return;
  forestView.codesHidden = hidden;
  if (state.data && state.data.steps.length && forestView.svg) drawForest(state.step, 0);
}

/// Adds an answer to the log: \p result ('right', 'wrong' or 'shown'), what
/// was asked and what was said, as functions of the language.
export function logAnswer(result, asked, said) {
  practice.log.push({ result, asked, said });
  const item = $('practice-log').appendChild(document.createElement('li'));
  writeLogItem(item, practice.log[practice.log.length - 1]);
}

function writeLogItem(item, { result, asked, said }) {
  item.dataset.practiceResult = result;
  item.textContent = pt().named(asked(), said());
}

/// Writes the log again, every answer in the page's language (hidden while empty).
export function writeLog() {
  const list = $('practice-log');
  list.textContent = '';
  for (const entry of practice.log) writeLogItem(list.appendChild(document.createElement('li')), entry);
  $('practice-log-title').hidden = practice.log.length === 0;
  list.hidden = practice.log.length === 0;
}

/// Ends practice: the question closed, the codes shown again, the controls
/// enabled, data-practice-done on the root and the summary written.
export function finish() {
  closeQuestion();
  practice.done = true;
  hideCodes(false);
  $('practice-codes').hidden = true;
  document.documentElement.dataset.practiceDone = '';
  enableControls(true);
  summarize();
}

/// The summary: the questions and mistakes in all (per kind of step for the
/// build's questions), the mistakes per rule, and a link to each step they
/// were made in, once each (the fragment kept but for practice and the
/// step).
export function summarize() {
  const text = pt();
  const { load, removal, insertion } = practice.kinds;
  const rest = location.hash
    .slice(1)
    .split('&')
    .filter((part) => part && !/^practice(?:=|$)/.test(part) && !part.startsWith('step=') && !part.startsWith('sub='));
  const box = $('practice-summary');
  box.textContent = '';
  const building = practice.kind === 'sift' || practice.kind === 'merge';
  box.appendChild(document.createElement('p')).textContent =
    text.done(practice.questions, practice.mistakes) + (building ? text.kindsOfStep(load, removal, insertion) : '') + (state.lang === 'zh' ? '。' : '.');
  const rules = Object.keys(practice.rules);
  if (rules.length) {
    const line = box.appendChild(document.createElement('p'));
    line.append(text.byRule);
    const list = box.appendChild(document.createElement('ul'));
    list.dataset.practiceRules = '';
    for (const rule of rules) {
      const item = list.appendChild(document.createElement('li'));
      item.dataset.rule = rule;
      item.dataset.count = String(practice.rules[rule]);
      item.textContent = text.rule(text.rules[rule], practice.rules[rule]);
    }
  }
  const line = box.appendChild(document.createElement('p'));
  line.textContent = practice.revisit.size ? text.revisit : text.nothing;
  for (const k of stepsToRevisit()) {
    const link = line.appendChild(document.createElement('a'));
    link.setAttribute('href', `#${rest.concat(`step=${k}`).join('&')}`);
    link.textContent = text.stepLink(k);
    line.append(' ');
  }
  writeLog();
}


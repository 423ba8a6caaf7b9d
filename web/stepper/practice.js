// web/stepper/practice.js - Practice: the learner decides every move of a sift and is graded.
//
// With the button or the fragment's `practice` part, the page plays the build
// micro-step by micro-step and stops before each decision of a sift (the
// comparison that moves the sifted node or keeps it: a 'down' micro-step,
// with the 'children' one before it, or an 'up'). The learner answers with a
// slot of the tree or the array (data-slot, focusable, Enter/Space) or with
// "it stays" (data-practice-stay). The right answer is read off the record
// (the decision's moved flag), like every other micro-step; weights are
// looked at only to say why a wrong answer is wrong. A right answer plays
// the decision; a wrong one is counted (data-mistakes on the root) and said
// why in heap terms. At the end the root carries data-practice-done and the
// panel sums up the mistakes per kind of step, with links to their steps.

import { $ } from './base.js';
import { nodeOf, state, t } from './model.js';
import { microSentence } from './sentences.js';
import { heapView } from './heap_view.js';
import { go } from './show.js';
import { enableControls, stop } from './play.js';

export const PRACTICE_TEXT = {
  en: {
    toggle: 'Practice',
    stay: 'It stays here',
    hint: 'Hint',
    showMe: 'Show me',
    askDown: (x, h) => `Where does ${x} (slot ${h}) go next? Choose a child's slot, or “It stays here”.`,
    askUp: (x, h) => `Where does ${x} (slot ${h}) go next? Choose its parent's slot, or “It stays here”.`,
    hintTwo: (a, b, h) => `Compare the children in slots ${a} and ${b}, then the lighter with slot ${h}.`,
    hintOne: (h, c) => `Compare slot ${h} with its only child, slot ${c}.`,
    hintUp: (h, p) => `Compare slot ${h} with its parent, slot ${p}.`,
    right: 'Right. ',
    wrong: 'Not that. ',
    shown: 'Shown (counted as a miss). ',
    notChild: (x, h, kids) => `Going down, ${x} in slot ${h} can move only to a child (slot ${kids}) or stay.`,
    notParent: (x, h, p) => `Going up, ${x} in slot ${h} can move only to its parent, slot ${p}, or stay.`,
    otherChild: (wa, a, wb, b, rule, c) => `The children weigh ${wa} (slot ${a}) and ${wb} (slot ${b}): ${rule}, slot ${c}.`,
    lighterChild: 'the lighter child is the one compared',
    childRises: (wc, c, x) => `The lighter child, ${wc} in slot ${c}, is lighter than ${x}: the lighter child rises, ${x} goes down to slot ${c}.`,
    childStops: (wc, c, x, rule) => `The lighter child, ${wc} in slot ${c}, against ${x}: ${rule}.`,
    heavierStops: 'a heavier child stops the descent',
    parentStops: (wp, p, x) => `The parent, ${wp} in slot ${p}, is lighter than ${x}: a lighter parent stops the climb.`,
    parentMoves: (wp, p, x, rule) => `The parent, ${wp} in slot ${p}, against ${x}: ${rule}, ${x} climbs to slot ${p}.`,
    heavierMoves: 'a heavier parent moves down',
    done: (m) => `Done: ${m} mistake${m === 1 ? '' : 's'}`,
    kinds: (load, removal, insertion) => ` (load ${load}, removals ${removal}, insertions ${insertion}).`,
    revisit: 'Steps to revisit: ',
    nothing: 'Nothing to revisit.',
    stepLink: (k) => `step ${k}`,
  },
  zh: {
    toggle: '练习',
    stay: '留在这里',
    hint: '提示',
    showMe: '演示',
    askDown: (x, h) => `${x}（槽位 ${h}）下一步去哪里？选择一个孩子的槽位，或“留在这里”。`,
    askUp: (x, h) => `${x}（槽位 ${h}）下一步去哪里？选择其父节点的槽位，或“留在这里”。`,
    hintTwo: (a, b, h) => `比较槽位 ${a} 和槽位 ${b} 的两个孩子，再把较轻者与槽位 ${h} 比较。`,
    hintOne: (h, c) => `把槽位 ${h} 与它唯一的孩子槽位 ${c} 比较。`,
    hintUp: (h, p) => `把槽位 ${h} 与它的父节点槽位 ${p} 比较。`,
    right: '正确。',
    wrong: '不对。',
    shown: '已演示（记为一次错误）。',
    notChild: (x, h, kids) => `下沉时，槽位 ${h} 的 ${x} 只能移到孩子（槽位 ${kids}）或留下。`,
    notParent: (x, h, p) => `上浮时，槽位 ${h} 的 ${x} 只能移到父节点槽位 ${p} 或留下。`,
    otherChild: (wa, a, wb, b, rule, c) => `两个孩子的权值为 ${wa}（槽位 ${a}）和 ${wb}（槽位 ${b}）：${rule}，即槽位 ${c}。`,
    lighterChild: '参与比较的是较轻的孩子',
    childRises: (wc, c, x) => `较轻的孩子（槽位 ${c} 的 ${wc}）比 ${x} 轻：较轻的孩子上移，${x} 下沉到槽位 ${c}。`,
    childStops: (wc, c, x, rule) => `较轻的孩子（槽位 ${c} 的 ${wc}）与 ${x} 比较：${rule}。`,
    heavierStops: '较重的孩子使下沉停止',
    parentStops: (wp, p, x) => `父节点（槽位 ${p} 的 ${wp}）比 ${x} 轻：较轻的父节点使上浮停止。`,
    parentMoves: (wp, p, x, rule) => `父节点（槽位 ${p} 的 ${wp}）与 ${x} 比较：${rule}，${x} 上浮到槽位 ${p}。`,
    heavierMoves: '较重的父节点下移',
    done: (m) => `完成：${m} 次错误`,
    kinds: (load, removal, insertion) => `（载入 ${load}，取出 ${removal}，插入 ${insertion}）。`,
    revisit: '需要复习的步骤：',
    nothing: '没有需要复习的步骤。',
    stepLink: (k) => `第 ${k} 步`,
  },
};

/// The practice under way: on (the mode), done (the build finished), ask
/// (the question waiting for an answer, or null), timer (the play-on), the
/// mistakes in all and per kind of step, the steps they were made in, and
/// said (the feedback as a function of the language).
export const practice = { on: false, done: false, ask: null, timer: null, mistakes: 0, kinds: {}, revisit: new Set(), said: null };
const pt = () => PRACTICE_TEXT[state.lang];
const practiceWanted = () => /(?:^|&)practice(?:&|$)/.test(location.hash.slice(1));

export function makePracticePanel() {
  const toggle = document.createElement('button');
  toggle.type = 'button';
  toggle.id = 'practice-toggle';
  toggle.dataset.practiceToggle = '';
  toggle.setAttribute('aria-pressed', 'false');
  document.querySelector('.controls').appendChild(toggle);
  const panel = document.createElement('section');
  panel.id = 'practice';
  panel.className = 'practice';
  panel.hidden = true;
  panel.innerHTML =
    '<p id="practice-feedback" data-practice-feedback aria-live="polite"></p>' +
    '<p><button type="button" id="practice-stay" data-practice-stay></button> ' +
    '<button type="button" id="practice-hint" data-practice-hint></button> ' +
    '<button type="button" id="practice-show" data-practice-show></button></p>' +
    '<div id="practice-summary" data-practice-summary></div>';
  document.querySelector('.slider-row').before(panel);
  toggle.addEventListener('click', () => {
    const rest = location.hash.slice(1).split('&').filter((part) => part && part !== 'practice');
    if (!practice.on) rest.unshift('practice');
    history.replaceState(null, '', `#${rest.join('&')}`);
    practiceOnShow();
  });
  $('practice-stay').addEventListener('click', () => answer('stay'));
  $('practice-hint').addEventListener('click', () => practice.ask && feedback(() => hintOf(practice.ask)));
  $('practice-show').addEventListener('click', showMe);
  const onSlot = (event) => {
    if (!practice.ask) return;
    if (event.type === 'keydown' && event.key !== 'Enter' && event.key !== ' ') return;
    const element = event.target.closest('[data-slot], g[data-node]');
    if (!element) return;
    // A click on a node's drawing in the tree is a click on its slot.
    const slot = parseInt(element.dataset.slot ?? element.dataset.at, 10);
    if (Number.isNaN(slot)) return;
    event.preventDefault();
    answer(slot);
  };
  for (const id of ['heap-svg', 'heap-array']) {
    $(id).addEventListener('click', onSlot);
    $(id).addEventListener('keydown', onSlot);
  }
  window.addEventListener('hashchange', () => {
    if (state.data && practiceWanted() !== practice.on) practiceOnShow();
  });
  new MutationObserver(labelPractice).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
  labelPractice();
}

function labelPractice() {
  const text = pt();
  for (const [id, key] of [['practice-toggle', 'toggle'], ['practice-stay', 'stay'], ['practice-hint', 'hint'], ['practice-show', 'showMe']]) {
    $(id).textContent = text[key];
  }
  $('practice-feedback').textContent = practice.said ? practice.said() : '';
  if (practice.done) summarize();
}

function feedback(said) {
  practice.said = said;
  $('practice-feedback').textContent = said ? said() : '';
}

/// Starts practice when the fragment asks for it and there is a build, and
/// ends it otherwise (called when a record is shown or the page cleared).
export function practiceOnShow() {
  const root = document.documentElement.dataset;
  clearTimeout(practice.timer);
  practice.ask = null;
  delete root.practiceAsk;
  const wanted = practiceWanted() && state.data !== null && state.data.steps.length > 0;
  $('practice-toggle').disabled = !state.data || !state.data.steps.length;
  $('practice-toggle').setAttribute('aria-pressed', String(wanted));
  if (!wanted) {
    // A finished practice keeps its summary, to follow its links.
    $('practice').hidden = !practice.done;
    practice.on = false;
    answerable(false);
    enableControls(Boolean(state.data && state.data.steps.length));
    return;
  }
  stop();
  Object.assign(practice, { on: true, done: false, mistakes: 0, kinds: { load: 0, removal: 0, insertion: 0 }, revisit: new Set() });
  root.mistakes = '0';
  delete root.practiceDone;
  $('practice-summary').textContent = '';
  $('practice').hidden = false;
  feedback(null);
  enableControls(false);
  $('speed').disabled = false;  // it sets the pace of the play between answers
  answerable(false);
  go(0, 0);
  playOn();
}

/// Half a tick of the speed chosen between the micro-steps played on.
const practicePace = () => Number($('speed').value) / 2;

/// Plays on from the micro-step shown until the next question, or the end.
function playOn() {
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

/// Makes the slots answers (focusable, buttons in the tree) or not, and the
/// answer buttons usable or not.
function answerable(on) {
  for (const element of document.querySelectorAll('#heap-svg [data-slot], #heap-array [data-slot]')) {
    if (on) element.setAttribute('tabindex', '0');
    else element.removeAttribute('tabindex');
    if (element.tagName !== 'LI') element.setAttribute('role', on ? 'button' : 'img');
  }
  for (const id of ['practice-stay', 'practice-hint', 'practice-show']) $(id).disabled = !on;
}

function ask(question) {
  practice.ask = question;
  const { down, hole, weight } = question;
  document.documentElement.dataset.practiceAsk = down ? 'down' : 'up';
  // The node to place is marked as the one sifted (the micro-step shown
  // may belong to the sift before, in the load).
  for (const element of document.querySelectorAll('[data-moving]')) delete element.dataset.moving;
  const group = heapView.nodes.get(state.micro[question.k][question.j - 1].nodes[hole]);
  for (const element of [group, heapView.items[hole].lastChild]) {
    element.dataset.moving = '';
    heapView.marked.push(element);
  }
  answerable(true);
  feedback(() => (down ? pt().askDown : pt().askUp)(weight(hole), hole));
}

export function hintOf({ down, hole, size }) {
  const text = pt();
  if (!down) return text.hintUp(hole, (hole - 1) >> 1);
  return 2 * hole + 2 < size ? text.hintTwo(2 * hole + 1, 2 * hole + 2, hole) : text.hintOne(hole, 2 * hole + 1);
}

/// Why \p given is not the answer to \p question, in the heap's terms.
export function whyWrong(question, given) {
  const text = pt();
  const rules = t();
  const { down, hole, size, weight } = question;
  const x = weight(hole);
  if (!down) {
    const p = (hole - 1) >> 1;
    if (given !== 'stay' && given !== p) return text.notParent(x, hole, p);
    if (given === p) return text.parentStops(weight(p), p, x);
    return text.parentMoves(weight(p), p, x, weight(p) === x ? rules.rulePass.toLowerCase() : text.heavierMoves);
  }
  const kids = [2 * hole + 1, 2 * hole + 2].filter((slot) => slot < size);
  if (given !== 'stay' && !kids.includes(given)) return text.notChild(x, hole, kids.join(', '));
  const c = question.decide.lit[1];
  if (given !== 'stay' && given !== c) {
    const [a, b] = kids;
    const tie = weight(a) === weight(b);
    return text.otherChild(weight(a), a, weight(b), b, tie ? rules.ruleLeft.toLowerCase() : text.lighterChild, c);
  }
  if (given === 'stay') return text.childRises(weight(c), c, x);
  return text.childStops(weight(c), c, x, weight(c) === x ? rules.ruleStop.toLowerCase() : text.heavierStops);
}

function answer(given) {
  const question = practice.ask;
  if (!question) return;
  if (given === question.right) {
    playDecision(question, pt().right);
    return;
  }
  miss(question);
  feedback(() => pt().wrong + whyWrong(question, given));
}

function miss(question) {
  practice.mistakes++;
  practice.kinds[state.data.steps[question.k].kind]++;
  practice.revisit.add(question.k);
  document.documentElement.dataset.mistakes = String(practice.mistakes);
}

function showMe() {
  if (!practice.ask) return;
  miss(practice.ask);
  playDecision(practice.ask, pt().shown);
}

/// Plays the question's micro-steps (the children compared, then the
/// decision), says what the decision did, and plays on.
function playDecision(question, opening) {
  practice.ask = null;
  delete document.documentElement.dataset.practiceAsk;
  answerable(false);
  feedback(() => opening + microSentence(question.decide));
  go(question.k, question.j, true);
  const decided = () => {
    go(question.k, question.decide.index, true);
    playOn();
  };
  if (question.decide.index > question.j) practice.timer = setTimeout(decided, practicePace());
  else decided();
}

function finish() {
  practice.done = true;
  document.documentElement.dataset.practiceDone = '';
  feedback(null);
  enableControls(true);
  summarize();
}

/// The summary: mistakes in all and per kind, and a link to each step they
/// were made in (the fragment kept but for practice and the step).
function summarize() {
  const text = pt();
  const { load, removal, insertion } = practice.kinds;
  const rest = location.hash
    .slice(1)
    .split('&')
    .filter((part) => part && part !== 'practice' && !part.startsWith('step=') && !part.startsWith('sub='));
  const box = $('practice-summary');
  box.textContent = '';
  box.appendChild(document.createElement('p')).textContent = text.done(practice.mistakes) + text.kinds(load, removal, insertion);
  const line = box.appendChild(document.createElement('p'));
  line.textContent = practice.revisit.size ? text.revisit : text.nothing;
  for (const k of [...practice.revisit].sort((a, b) => a - b)) {
    const link = line.appendChild(document.createElement('a'));
    link.setAttribute('href', `#${rest.concat(`step=${k}`).join('&')}`);
    link.textContent = text.stepLink(k);
    line.append(' ');
  }
}


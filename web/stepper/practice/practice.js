// web/stepper/practice/practice.js - Practice's panel and its wiring: the learner decides the build's moves and is graded.
//
// With the button or the fragment's `practice` part, the page plays the build
// and stops at each decision of the kind chosen (the practice panel's
// select, or the fragment: `practice` the heap's sifts, `practice=merge`
// which roots a merge joins, `practice=codes` the finished tree's codes,
// `practice=decode` a text's bits walked down the tree). Sifts: before each
// decision of a sift (the comparison that moves the sifted node or keeps it:
// a 'down' micro-step, with the 'children' one before it, or an 'up') the
// learner answers with a slot of the tree or the array (data-slot) or with
// "it stays" (data-practice-stay). Merges: before each removal, a root of
// the forest (data-node), the one the heap takes out. Codes: a field per
// leaf. Decoding: for each bit, the child of the tree it leads to. The
// right answers are read off the record (the decision's moved flag, the
// node each removal took, the tree's links; grading.js); weights are looked
// at only to say why a wrong answer is wrong. A right answer plays on; a
// wrong one is counted (data-mistakes on the root) and said why. While it
// runs, practice holds back what would answer its questions (model/hold.js,
// practice_rules.js): every view and input asks there, and a move refused is
// said in the note beside the question. Each answer goes into the log
// (data-practice-log). At the end the root carries data-practice-done and
// the panel sums up the questions, the mistakes (by kind of step), the wrong
// tries by rule and the steps to revisit. On a page without steps (more
// symbols than the page draws) decoding alone is practised, beside the walk.
// The sifts' questions are practice_sift.js, the merges' practice_merge.js,
// the codes' practice_codes.js, decoding's practice_decode.js, what they
// share (the state, the question open, the log, the summary)
// practice_state.js, the words practice_words.js.

import { $ } from '../base.js';
import { state } from '../model/model.js';
import { onRefusal, release } from '../model/hold.js';
import { flushFragment, go } from '../show.js';
import { stop } from '../play.js';
import { arrowAmongOffered, closeQuestion, feedback, holdFor, note, practice, pt, summarize, writeLog } from './practice_state.js';
import { answer, markSifted, playDecision, playOn } from './practice_sift.js';
import { PRACTICE_KINDS } from './practice_log.js';
import { answerRoot, askMerge, takeRoot } from './practice_merge.js';
import { askCodes, labelCodes, showCodes, submitCodes } from './practice_codes.js';
import { answerBit, askDecode, labelWalk, walkBit } from './practice_decode.js';

export { PRACTICE_KINDS };

/// The kind of practice the fragment asks for (`practice` or
/// `practice=KIND`), or null for none.
export function kindWanted(fragment = location.hash.slice(1)) {
  const match = /(?:^|&)practice(?:=([a-z]+))?(?:&|$)/.exec(fragment);
  if (!match) return null;
  return PRACTICE_KINDS.includes(match[1]) ? match[1] : 'sift';
}

/// The fragment without its practice part and, with \p kind, with the
/// practice of that kind first.
function fragmentFor(kind) {
  flushFragment();  // a step still waiting to be written
  const rest = location.hash
    .slice(1)
    .split('&')
    .filter((part) => part && !/^practice(?:=|$)/.test(part));
  if (kind) rest.unshift(kind === 'sift' ? 'practice' : `practice=${kind}`);
  return `#${rest.join('&')}`;
}

/// Adds the practice button to the controls (and one to practise decoding
/// beside the text's decoding) and the practice panel above the slider: the
/// kind, the sticky line of the question with its buttons, the feedback and
/// the note on a move refused, the bits of a decoding, the walk of a page
/// without steps, the code fields, the summary and the log. Wires them, the
/// drawings' answers, the fragment and the hold's refusals.
export function makePracticePanel() {
  const toggle = document.createElement('button');
  toggle.type = 'button';
  toggle.id = 'practice-toggle';
  toggle.dataset.practiceToggle = '';
  toggle.setAttribute('aria-pressed', 'false');
  document.querySelector('.controls').appendChild(toggle);
  const decoding = document.createElement('button');
  decoding.type = 'button';
  decoding.id = 'practice-decode-start';
  decoding.dataset.practiceDecodeStart = '';
  document.querySelector('#decode-panel .controls').appendChild(decoding);
  const panel = document.createElement('section');
  panel.id = 'practice';
  panel.className = 'practice';
  panel.hidden = true;
  panel.innerHTML =
    '<p class="practice-kind"><label for="practice-kind" id="practice-kind-label"></label> <select id="practice-kind" data-practice-kind>' +
    PRACTICE_KINDS.map((kind) => `<option value="${kind}"></option>`).join('') +
    '</select></p>' +
    '<div id="practice-bar" class="practice-bar" data-practice-bar>' +
    '<p id="practice-question" class="question" data-practice-question aria-live="polite"></p>' +
    '<div id="practice-decode" hidden><p><span id="practice-bits-label"></span> ' +
    '<span id="practice-bits" class="decode-bits" data-practice-bits></span></p>' +
    '<p><span id="practice-decoded-label"></span> <output id="practice-decoded" class="decoded" data-practice-decoded></output></p></div>' +
    '<p><button type="button" id="practice-stay" data-practice-stay></button> ' +
    '<button type="button" id="practice-hint" data-practice-hint></button> ' +
    '<button type="button" id="practice-show" data-practice-show></button></p>' +
    '<p id="practice-feedback" class="feedback" data-practice-feedback aria-live="polite"></p>' +
    '<p id="practice-note" class="note" data-practice-note role="status"></p></div>' +
    '<div id="practice-walk-box" hidden><h3 id="practice-walk-title"></h3><ol id="practice-walk" class="practice-walk decode-walk" data-practice-walk></ol>' +
    '<div id="practice-children" class="practice-children" role="group" aria-labelledby="practice-question" data-practice-children></div></div>' +
    '<form id="practice-codes" class="practice-codes" hidden><ul id="practice-code-rows" class="code-fields"></ul>' +
    '<p><button type="submit" id="practice-submit" data-practice-submit></button></p></form>' +
    '<div id="practice-summary" data-practice-summary></div>' +
    '<details id="practice-log-box" class="practice-log-box" hidden><summary><span id="practice-log-title"></span> (<span id="practice-log-count">0</span>)</summary>' +
    '<ol id="practice-log" class="practice-log" data-practice-log aria-labelledby="practice-log-title"></ol></details>';
  document.querySelector('.slider-row').before(panel);
  toggle.addEventListener('click', () => {
    history.replaceState(null, '', fragmentFor(practice.on ? null : $('practice-kind').value));
    practiceOnShow();
  });
  decoding.addEventListener('click', () => {
    history.replaceState(null, '', fragmentFor('decode'));
    practiceOnShow();
  });
  $('practice-kind').addEventListener('change', () => {
    history.replaceState(null, '', fragmentFor($('practice-kind').value));
    practiceOnShow();
  });
  $('practice-stay').addEventListener('click', () => answer('stay'));
  $('practice-hint').addEventListener('click', () => {
    if (!practice.ask) return;
    practice.hinted = true;
    feedback(() => hintOf(practice.ask));
  });
  $('practice-show').addEventListener('click', showMe);
  $('practice-codes').addEventListener('submit', (event) => {
    event.preventDefault();
    if (practice.ask && practice.ask.kind === 'codes') submitCodes(practice.ask);
  });
  const onSlot = (event) => {
    if (!practice.ask || practice.ask.kind !== 'sift') return;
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
  const onNode = (event) => {
    const ask = practice.ask;
    if (!ask || (ask.kind !== 'merge' && ask.kind !== 'decode')) return;
    if (event.type === 'keydown' && event.key !== 'Enter' && event.key !== ' ') return;
    const element = event.target.closest('[data-node][data-offered]');
    // A button beside the walk answers by its own click (Enter and Space make one).
    if (!element || (event.type === 'keydown' && element.tagName === 'BUTTON')) return;
    event.preventDefault();
    if (ask.kind === 'merge') answerRoot(ask, Number(element.dataset.node));
    else answerBit(ask, Number(element.dataset.node));
  };
  for (const id of ['forest-svg', 'practice-children']) {
    $(id).addEventListener('click', onNode);
    $(id).addEventListener('keydown', onNode);
  }
  for (const id of ['heap-svg', 'heap-array', 'forest-svg', 'practice-stay', 'practice-children']) $(id).addEventListener('keydown', arrowAmongOffered);
  window.addEventListener('hashchange', () => {
    if (state.data && kindWanted() !== (practice.on ? practice.kind : null)) {
      practiceOnShow();
      flushFragment();  // the step the new practice shows, before the stepping's own listener reads the address
    }
  });
  // A move the hold refuses is said beside the question, in the page's language.
  onRefusal((move) => note(() => pt().refused[move] || pt().refused.step));
  keepBarInSight();
  new MutationObserver(labelPractice).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
  labelPractice();
}

/// Scrolling to an answer stops short of the sticky question line, so that
/// the line never covers the answer focused (the page's scroll padding is
/// the line's height while it is shown).
function keepBarInSight() {
  if (typeof ResizeObserver === 'undefined') return;
  new ResizeObserver(() => {
    const bar = $('practice-bar');
    const height = $('practice').hidden ? 0 : Math.ceil(bar.getBoundingClientRect().height);
    document.documentElement.style.scrollPaddingTop = height ? `${height + 8}px` : '';
  }).observe($('practice-bar'));
}

function labelPractice() {
  const text = pt();
  const ids = [
    ['practice-toggle', 'toggle'],
    ['practice-decode-start', 'decodeStart'],
    ['practice-kind-label', 'kind'],
    ['practice-stay', 'stay'],
    ['practice-hint', 'hint'],
    ['practice-show', 'showMe'],
    ['practice-submit', 'submit'],
    ['practice-log-title', 'logTitle'],
    ['practice-bits-label', 'bits'],
    ['practice-decoded-label', 'decoded'],
    ['practice-walk-title', 'walkTitle'],
  ];
  for (const [id, key] of ids) $(id).textContent = text[key];
  for (const option of $('practice-kind').options) option.textContent = text.kinds[option.value];
  labelCodes();
  labelWalk();
  $('practice-feedback').textContent = practice.said ? practice.said() : '';
  $('practice-note').textContent = practice.noted ? practice.noted() : '';
  $('practice-question').textContent = practice.ask ? practice.ask.say() : '';
  // The heap drawn anew in the new language: its node to place marked again.
  if (practice.ask && practice.ask.kind === 'sift') markSifted(practice.ask);
  writeLog();
  if (practice.done) summarize();
}

/// Why practice of \p kind cannot run on the record shown, or null when it
/// can: decoding needs a text; a page without steps practises decoding alone.
function cannotPractise(kind) {
  if (kind === 'decode' && !state.data.text) return 'needsText';
  if (kind !== 'decode' && state.data.stepsLeftOut) return 'needsSteps';
  return null;
}

/// Starts practice when the fragment asks for it and there is a build, and
/// ends it otherwise (called when a record is shown or the page cleared).
export function practiceOnShow() {
  const root = document.documentElement.dataset;
  clearTimeout(practice.timer);
  // The same practice asked for again (a new build, say) starts anew, and says so.
  const again = practice.on && !practice.done && practice.log.length > 0 ? practice.kind : null;
  practice.on = false;
  closeQuestion();
  release();
  $('practice-codes').hidden = true;
  $('practice-decode').hidden = true;
  $('practice-walk-box').hidden = true;
  $('practice-children').innerHTML = '';
  const built = state.data !== null && state.data.tree.root !== null && (state.data.steps.length > 0 || Boolean(state.data.stepsLeftOut));
  const kind = built ? kindWanted() : null;
  if (kind) $('practice-kind').value = kind;
  const refused = kind ? cannotPractise(kind) : null;
  const wanted = kind !== null && !refused;
  $('practice-toggle').disabled = !built || Boolean(state.data.stepsLeftOut);
  $('practice-toggle').setAttribute('aria-pressed', String(wanted));
  if (!wanted) {
    // A finished practice keeps its summary and log, to follow its links.
    $('practice').hidden = !practice.done && !refused;
    if (refused) feedback(() => pt()[refused]);
    return;
  }
  stop();
  Object.assign(practice, { on: true, kind, done: false, questions: 0, log: [], started: performance.now(), hinted: false });
  root.mistakes = '0';
  root.practiceAsked = '0';
  delete root.practiceDone;
  $('practice-summary').textContent = '';
  $('practice').hidden = false;
  $('practice-stay').hidden = kind !== 'sift';
  $('practice-kind').disabled = Boolean(state.data.stepsLeftOut);
  feedback(again === kind ? () => pt().restarted : null);
  note(null);
  writeLog();
  holdFor(false);
  if (kind === 'sift') {
    go(0, 0);
    playOn();
  } else if (kind === 'merge') {
    go(0);
    askMerge(1);
  } else {
    go(Infinity);
    if (kind === 'codes') askCodes();
    else askDecode();
  }
}

/// The hint for \p question, of any kind, in the page's language.
export function hintOf(question) {
  const text = pt();
  if (question.kind === 'merge') return text.hintMerge;
  if (question.kind === 'codes') return text.hintCodes;
  if (question.kind === 'decode') return text.hintDecode(question.bit);
  const { down, hole, size } = question;
  if (!down) return text.hintUp(hole, (hole - 1) >> 1);
  return 2 * hole + 2 < size ? text.hintTwo(2 * hole + 1, 2 * hole + 2, hole) : text.hintOne(hole, 2 * hole + 1);
}

/// "Show me": the answer played (or the codes filled in), logged as shown.
function showMe() {
  const question = practice.ask;
  if (!question) return;
  if (question.kind === 'sift') playDecision(question, 'shown');
  else if (question.kind === 'merge') takeRoot(question, 'shown');
  else if (question.kind === 'codes') showCodes(question);
  else walkBit(question, question.right, 'shown');
}

// web/stepper/practice/practice_huffman.js - Practice of the tree's building and use: which roots a merge joins, the codes, decoding.
//
// Merges: before each removal, a root of the forest (data-node), the one
// the heap takes out. Codes: a field per leaf. Decoding: for each bit, the
// child of the tree it leads to, in the finished tree's drawing or, on a
// page without steps (no drawing), among the two children offered beside
// the walk so far. The right answers are read off the record (the node each
// removal took, the tree's links; grading.js).

import { $ } from '../base.js';
import { forestRoots, nodeOf, state } from '../model/model.js';
import { sentence } from '../model/sentences.js';
import { forestView } from '../views/forest_view.js';
import { walkMarkup } from '../views/text_view.js';
import { go } from '../show.js';
import { childFor, codeReason, decodeWord, mergeQuestion, rootReason, treeCodes, unanswered } from './grading.js';
import { seedOf } from './seeded.js';
import { nodeAnswer, triedBefore } from './practice_log.js';
import {
  closeQuestion,
  entries,
  feedback,
  finish,
  leafName,
  logAnswer,
  nodeName,
  offer,
  offeredBeside,
  openQuestion,
  practice,
  pt,
  rewriteAnswers,
} from './practice_state.js';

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

/// The question number of the code field of leaf \p position.
const fieldNumber = (question, position) => question.number + position;

/// What the log keeps of the code field of leaf \p position.
const codeAsked = (question, position) => ({ number: fieldNumber(question, position), leaf: position, node: leafName(position) });

/// Asks for every leaf's code, the finished tree shown (its code table, the
/// text's decoding and the forest's spoken codes hidden while the question
/// waits): each leaf's field is a question of its own.
export function askCodes() {
  const data = state.data;
  const positions = data.weights.map((_, position) => position);
  const rows = positions.map(
    (position) =>
      `<li><label for="code-${position}" data-code-label="${position}"></label>` +
      `<input id="code-${position}" class="code" data-code-for="${position}" inputmode="numeric" autocomplete="off" spellcheck="false">` +
      `<span class="why" id="code-why-${position}"></span></li>`
  );
  $('practice-code-rows').innerHTML = rows.join('');
  $('practice-codes').hidden = false;
  const question = { kind: 'codes', codes: treeCodes(data), reasons: new Map(), say: () => pt().askCodes };
  openQuestion(question, 'codes', $('code-0'), positions.length);
  question.open = new Set(positions.map((position) => fieldNumber(question, position)));
  labelCodes();
  $('code-0').focus();
}

/// Names each leaf's code field in the page's language and says again, beside
/// it, why the code given is wrong or that it is missing (while a codes
/// question waits).
export function labelCodes() {
  const text = pt();
  for (const label of document.querySelectorAll('#practice-code-rows [data-code-label]')) {
    const position = Number(label.dataset.codeLabel);
    label.textContent = text.codeFor(leafName(position));
    const reason = practice.ask && practice.ask.reasons && practice.ask.reasons.get(position);
    $(`code-why-${position}`).textContent = reason ? codeWords(reason, position) : '';
  }
}

/// Marks the field of leaf \p position with \p reason (a rule and its
/// values, or 'empty'), or clears it (null).
function markField(input, position, reason) {
  const why = $(`code-why-${position}`);
  practice.ask.reasons.delete(position);
  input.removeAttribute('aria-invalid');
  input.removeAttribute('aria-describedby');
  why.textContent = '';
  if (!reason) return;
  practice.ask.reasons.set(position, reason);
  if (reason !== 'empty') input.setAttribute('aria-invalid', 'true');
  input.setAttribute('aria-describedby', why.id);
  why.textContent = codeWords(reason, position);
}

/// Grades every leaf's code field of codes question \p question: an empty
/// field is asked for and counts nothing; a wrong code is logged (once,
/// while it stays as it is) and said why beside its field; a right one
/// closes its leaf's question; all right ends practice.
export function submitCodes(question) {
  const text = () => pt();
  const empty = [];
  let wrong = 0;
  for (const input of document.querySelectorAll('#practice-code-rows [data-code-for]')) {
    const position = Number(input.dataset.codeFor);
    const number = fieldNumber(question, position);
    const given = input.value.replace(/\s+/g, '');
    if (!question.open.has(number) && given === question.codes[position]) continue;
    if (unanswered(given)) {
      empty.push(position);
      markField(input, position, 'empty');
      continue;
    }
    const reason = codeReason(state.data, position, given);
    if (!reason) {
      markField(input, position, null);
      if (question.open.has(number)) {
        const code = question.codes[position];
        logAnswer({ question: codeAsked(question, position), answered: code, right: code, verdict: 'right' }, () => text().right + code);
        question.open.delete(number);
        rewriteAnswers((n) => n === number);
      }
      continue;
    }
    wrong++;
    markField(input, position, reason);
    // A code left as it was, checked again, is the same answer, not a new one.
    if (triedBefore(entries(), number, given)) continue;
    const said = () => text().wrong + codeWords(reason, position);
    logAnswer({ question: codeAsked(question, position), answered: given, right: question.codes[position], verdict: 'wrong', rule: 'edges' }, said);
  }
  if (wrong === 0 && empty.length === 0) {
    feedback(() => text().right);
    finish();
    return;
  }
  const reasons = [...question.reasons].filter(([, reason]) => reason !== 'empty');
  feedback(() => {
    const words = reasons.map(([position, reason]) => text().named(leafName(position), codeWords(reason, position)));
    if (empty.length) words.push(text().codesEmpty(empty.map(leafName)));
    return (reasons.length ? text().wrong : '') + words.join(' ');
  });
  document.querySelector('#practice-code-rows [aria-describedby]').focus();
}

/// What a code's rule says beside the field of leaf \p position (the leaf
/// unnamed unless the bits run past it).
function codeWords(reason, position) {
  const text = pt();
  if (reason === 'empty') return text.codeEmpty;
  const { rule, values } = reason;
  if (rule === 'codeBits') return text.codeBits;
  if (rule === 'codeOne') return text.codeOne;
  if (rule === 'codeShort') return text.codeShort(nodeName(values[1]));
  if (rule === 'codeLong') return text.codeLong(values[0], leafName(position), values[1]);
  if (rule === 'codePast') return text.codePast(values[2], leafName(values[1]));
  return text.codeOther(leafName(values[1]));
}

/// Show me for the codes: a field written right and not yet checked is
/// graded right; every other field not yet right gets its code and is logged
/// as shown (a field tried wrong first is still one mistake).
export function showCodes(question) {
  for (const input of document.querySelectorAll('#practice-code-rows [data-code-for]')) {
    const position = Number(input.dataset.codeFor);
    const number = fieldNumber(question, position);
    if (!question.open.has(number)) continue;
    const code = question.codes[position];
    const given = input.value.replace(/\s+/g, '');
    markField(input, position, null);
    if (given === code) {
      logAnswer({ question: codeAsked(question, position), answered: code, right: code, verdict: 'right' }, () => pt().right + code);
      continue;
    }
    input.value = code;
    logAnswer({ question: codeAsked(question, position), right: code, verdict: 'shown' }, () => pt().shown + code);
  }
  question.open.clear();
  feedback(() => pt().shown);
  finish();
}

/// Starts the decoding of a text's bits (its first symbols, or a word the
/// fragment's seed draws), at the root of the finished tree.
export function askDecode() {
  const data = state.data;
  const seeded = seedOf(location.hash.slice(1));
  const word = decodeWord(data, seeded ? seeded.seed : null);
  const codes = treeCodes(data);
  const walk = { word, bits: word.map((position) => codes[position]).join(''), at: data.tree.root, path: [data.tree.root], read: 0, from: 0, decoded: [] };
  $('practice-bits').innerHTML = [...walk.bits].map((bit, i) => `<span data-bit="${i}">${bit}</span>`).join('');
  $('practice-decoded').textContent = '';
  $('practice-decode').hidden = false;
  askBit(walk);
}

/// The children of node \p id as answers beside the walk, on a page without
/// the tree's drawing: a button each, left then right.
function childButtons(node) {
  const box = $('practice-children');
  box.innerHTML = '';
  return [
    [node.left, 'childLeft'],
    [node.right, 'childRight'],
  ].map(([id, words]) => {
    const button = box.appendChild(document.createElement('button'));
    button.type = 'button';
    button.dataset.node = String(id);
    button.dataset.side = words;
    button.textContent = pt()[words](nodeName(id));
    return button;
  });
}

/// Names the children offered beside the walk, and lists the walk so far,
/// in the page's language.
export function labelWalk() {
  const ask = practice.ask;
  for (const button of document.querySelectorAll('#practice-children button')) button.textContent = pt()[button.dataset.side](nodeName(Number(button.dataset.node)));
  if (ask && ask.kind === 'decode' && state.data.stepsLeftOut) {
    $('practice-walk').innerHTML = walkMarkup(ask.walk.path, ask.walk.bits.slice(ask.walk.from, ask.walk.read));
  }
}

/// Asks where the next bit of \p walk leads from the node it is at: the
/// node's two children are offered, in the tree's drawing or beside the
/// walk listed.
function askBit(walk) {
  const data = state.data;
  const i = walk.read;
  const bit = walk.bits[i];
  const node = nodeOf(walk.at);
  const question = { kind: 'decode', walk, bit, i, right: childFor(data, walk.at, bit) };
  question.say = () => (data.stepsLeftOut ? pt().askDecodeWalk : pt().askDecode)(i, walk.bits.length, bit);
  for (const span of $('practice-bits').children) {
    span.classList.toggle('walked', Number(span.dataset.bit) < i);
    span.classList.toggle('current', Number(span.dataset.bit) === i);
  }
  let children;
  if (data.stepsLeftOut) {
    children = childButtons(node);
    $('practice-walk-box').hidden = false;
  } else {
    for (const element of document.querySelectorAll('#forest-svg [data-practice-at]')) delete element.dataset.practiceAt;
    forestView.nodes.get(walk.at).dataset.practiceAt = '';
    children = [node.left, node.right].map((id) => forestView.nodes.get(id));
  }
  offer(children);
  openQuestion(question, 'decode', children[0]);
  labelWalk();
}

/// What the log keeps of decoding question \p question.
const decodeAsked = (question) => ({
  number: question.number,
  bit: question.i,
  of: question.walk.bits.length,
  value: question.bit,
  at: nodeName(question.walk.at),
});

/// Grades child \p given as the answer to decoding question \p question: a
/// right one is walked to, a wrong one logged (once) and said why.
export function answerBit(question, given) {
  if (given === question.right) {
    walkBit(question, given, 'right');
    return;
  }
  const w = nodeName(question.walk.at);
  const said = () => pt().wrong + pt().bitSide(question.bit, w);
  feedback(said);
  if (triedBefore(entries(), question.number, nodeAnswer(given))) return;
  logAnswer({ question: decodeAsked(question), answered: nodeAnswer(given), right: nodeAnswer(question.right), verdict: 'wrong', rule: 'bitSide' }, said);
}

/// Walks question's bit to \p child: a leaf writes its symbol and the walk
/// starts again at the root; then the next bit, or the end. \p result:
/// 'right' or 'shown'.
export function walkBit(question, child, result) {
  const { walk, bit } = question;
  const node = nodeOf(child);
  const symbol = node.position !== undefined ? state.data.symbols[node.position] : null;
  const name = nodeName(child);
  const said = () => pt()[result] + pt().bitRight(bit, name) + (symbol === null ? '' : pt().leafReached(symbol));
  feedback(said);
  const right = nodeAnswer(question.right);
  logAnswer({ question: decodeAsked(question), answered: result === 'shown' ? null : right, right, verdict: result }, said);
  closeQuestion();
  walk.read++;
  walk.at = child;
  walk.path.push(child);
  if (symbol !== null) {
    walk.decoded.push(symbol);
    walk.at = state.data.tree.root;
    walk.path = [walk.at];
    walk.from = walk.read;
    $('practice-decoded').textContent = walk.decoded.join('');
  }
  if (walk.read === walk.bits.length) {
    for (const element of document.querySelectorAll('#forest-svg [data-practice-at]')) delete element.dataset.practiceAt;
    for (const span of $('practice-bits').children) span.classList.replace('current', 'walked');
    $('practice-children').innerHTML = '';
    finish();
    return;
  }
  askBit(walk);
}

// web/stepper/practice/practice_huffman.js - Practice of the tree's building and use: which roots a merge joins, the codes, decoding.
//
// Merges: before each removal, a root of the forest (data-node), the one
// the heap takes out. Codes: a field per leaf. Decoding: for each bit, the
// child of the tree it leads to. The right answers are read off the record
// (the node each removal took, the tree's links; grading.js).

import { $ } from '../base.js';
import { forestRoots, nodeOf, state } from '../model/model.js';
import { sentence } from '../model/sentences.js';
import { forestView } from '../views/forest_view.js';
import { go } from '../show.js';
import { childFor, codeReason, decodeWord, mergeQuestion, rootReason, treeCodes } from './grading.js';
import { seedOf } from './seeded.js';
import {
  closeQuestion,
  feedback,
  finish,
  hideCodes,
  leafName,
  logAnswer,
  miss,
  nodeName,
  offer,
  offeredBeside,
  openQuestion,
  practice,
  pt,
  showRootsByInput,
} from './practice_state.js';

/// Asks which root removal step \p k takes out, with the build shown after
/// step k - 1: the forest's roots are offered.
export function askMerge(k) {
  showRootsByInput(true);
  const question = { kind: 'merge', ...mergeQuestion(state.data, k) };
  question.say = () => (question.first ? pt().askFirst : pt().askSecond(nodeName(question.held[0])));
  const ids = forestRoots(k - 1).map((root) => root.id);
  const groups = ids.map((id) => forestView.nodes.get(id)).filter(Boolean);
  offer(groups);
  const ordered = groups.length ? offeredBeside(groups[0]) : [];
  openQuestion(question, 'merge', ordered[0]);
}

/// Grades root \p given as the answer to merge question \p question: a
/// right one is taken out, a wrong one counted and said why.
export function answerRoot(question, given) {
  if (given === question.right) {
    takeRoot(question, 'right');
    return;
  }
  const { rule } = rootReason(state.data, question, given);
  // A tie is said by the weight alone: more than one root has it.
  const names = rule === 'lightest' ? [nodeName(given), nodeName(question.right)] : rule === 'heapTie' ? [nodeOf(given).weight] : [nodeName(given)];
  miss(rule, question.k);
  const said = () => pt().wrong + pt()[rule](...names);
  feedback(said);
  logAnswer('wrong', () => pt().logStep(question.k), said);
}

/// Plays removal step question.k (the root taken out) and, after the
/// second of a merge, its insertion; then asks the next merge, or ends.
/// \p result: 'right' or 'shown'.
export function takeRoot(question, result) {
  closeQuestion();
  const k = question.k;
  const said = () => pt()[result] + sentence(k);
  feedback(said);
  logAnswer(result, () => pt().logStep(k), said);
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

/// Asks for every leaf's code, the finished tree shown (its code table and
/// the forest's spoken codes hidden while the question waits).
export function askCodes() {
  const data = state.data;
  const positions = data.weights.map((_, position) => position);
  const rows = positions.map(
    (position) =>
      `<tr><th scope="row"><label for="code-${position}" data-code-label="${position}"></label></th>` +
      `<td><input id="code-${position}" class="code" data-code-for="${position}" inputmode="numeric" autocomplete="off" spellcheck="false"></td>` +
      '<td><span class="why" id="code-why-' + position + '"></span></td></tr>'
  );
  $('practice-code-rows').innerHTML = rows.join('');
  $('practice-codes').hidden = false;
  hideCodes(true);
  const question = { kind: 'codes', k: data.steps.length - 1, codes: treeCodes(data), graded: new Set(), say: () => pt().askCodes };
  openQuestion(question, 'codes', $('code-0'));
  // Each leaf's code is a question of its own.
  practice.questions += positions.length - 1;
  labelCodes();
  $('code-0').focus();
}

/// Names each leaf's code field in the page's language and says again, beside
/// it, why the code given is wrong (while a codes question waits).
export function labelCodes() {
  const text = pt();
  for (const label of document.querySelectorAll('#practice-code-rows [data-code-label]')) {
    const position = Number(label.dataset.codeLabel);
    label.textContent = text.codeFor(leafName(position));
    const reason = practice.ask && practice.ask.reasons && practice.ask.reasons.get(position);
    $(`code-why-${position}`).textContent = reason ? codeWords(reason) : '';
  }
}

/// Grades every leaf's code field of codes question \p question: a wrong
/// code is counted and said why beside its field; all right ends practice.
export function submitCodes(question) {
  const text = () => pt();
  let wrong = 0;
  question.reasons = new Map();
  for (const input of document.querySelectorAll('#practice-code-rows [data-code-for]')) {
    const position = Number(input.dataset.codeFor);
    const given = input.value;
    const reason = codeReason(state.data, position, given);
    const why = $(`code-why-${position}`);
    if (!reason) {
      input.removeAttribute('aria-invalid');
      input.removeAttribute('aria-describedby');
      why.textContent = '';
      if (!question.graded.has(position)) {
        question.graded.add(position);
        const code = question.codes[position];
        logAnswer('right', () => text().codeFor(leafName(position)), () => text().right + code);
      }
      continue;
    }
    wrong++;
    input.setAttribute('aria-invalid', 'true');
    input.setAttribute('aria-describedby', why.id);
    miss('edges', question.k);
    question.reasons.set(position, reason);
    const said = () => codeWords(reason);
    why.textContent = said();
    logAnswer('wrong', () => text().codeFor(leafName(position)), () => text().wrong + said());
  }
  if (wrong === 0) {
    feedback(() => text().right);
    finish();
    return;
  }
  const reasons = [...question.reasons];
  feedback(() => text().wrong + reasons.map(([position, reason]) => text().named(leafName(position), codeWords(reason))).join(' '));
  document.querySelector('#practice-code-rows [aria-invalid]').focus();
}

/// What a code's rule says (beside the leaf's field: the leaf unnamed).
function codeWords({ rule, values }) {
  const text = pt();
  if (rule === 'codeBits') return text.codeBits;
  if (rule === 'codeShort') return text.codeShort(values[0]);
  if (rule === 'codePast') return text.codePast(values[2], leafName(values[1]));
  return text.codeOther(leafName(values[1]));
}

/// Show me for the codes: every field not yet right gets its code, each one
/// counted as a miss.
export function showCodes(question) {
  for (const input of document.querySelectorAll('#practice-code-rows [data-code-for]')) {
    const position = Number(input.dataset.codeFor);
    if (!codeReason(state.data, position, input.value)) continue;
    miss('shown', question.k);
    input.value = question.codes[position];
    if (question.reasons) question.reasons.delete(position);
    input.removeAttribute('aria-invalid');
    input.removeAttribute('aria-describedby');
    $(`code-why-${position}`).textContent = '';
    question.graded.add(position);
    const code = question.codes[position];
    logAnswer('shown', () => pt().codeFor(leafName(position)), () => pt().shown + code);
  }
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
  const walk = { word, bits: word.map((position) => codes[position]).join(''), at: data.tree.root, read: 0, decoded: [] };
  $('practice-bits').innerHTML = [...walk.bits].map((bit, i) => `<span data-bit="${i}">${bit}</span>`).join('');
  $('practice-decoded').textContent = '';
  $('practice-decode').hidden = false;
  hideCodes(true);
  askBit(walk);
}

/// Asks where the next bit of \p walk leads from the node it is at: the
/// node's two children are offered.
function askBit(walk) {
  const data = state.data;
  const i = walk.read;
  const bit = walk.bits[i];
  const node = nodeOf(walk.at);
  const question = { kind: 'decode', k: data.steps.length - 1, walk, bit, i, right: childFor(data, walk.at, bit) };
  question.say = () => pt().askDecode(i, walk.bits.length, bit);
  for (const span of $('practice-bits').children) {
    span.classList.toggle('walked', Number(span.dataset.bit) < i);
    span.classList.toggle('current', Number(span.dataset.bit) === i);
  }
  for (const element of document.querySelectorAll('#forest-svg [data-practice-at]')) delete element.dataset.practiceAt;
  forestView.nodes.get(walk.at).dataset.practiceAt = '';
  const children = [node.left, node.right].map((id) => forestView.nodes.get(id));
  offer(children);
  openQuestion(question, 'decode', children[0]);
}

/// Grades child \p given as the answer to decoding question \p question: a
/// right one is walked to, a wrong one counted and said why.
export function answerBit(question, given) {
  if (given === question.right) {
    walkBit(question, given, 'right');
    return;
  }
  miss('bitSide', question.k);
  const w = nodeName(question.walk.at);
  const said = () => pt().wrong + pt().bitSide(question.bit, w);
  feedback(said);
  logAnswer('wrong', () => pt().logBit(question.i), said);
}

/// Walks question's bit to \p child: a leaf writes its symbol and the walk
/// starts again at the root; then the next bit, or the end. \p result:
/// 'right' or 'shown'.
export function walkBit(question, child, result) {
  const { walk, bit } = question;
  closeQuestion();
  const node = nodeOf(child);
  const symbol = node.position !== undefined ? state.data.symbols[node.position] : null;
  const name = nodeName(child);
  const said = () => pt()[result] + pt().bitRight(bit, name) + (symbol === null ? '' : pt().leafReached(symbol));
  feedback(said);
  logAnswer(result, () => pt().logBit(question.i), said);
  walk.read++;
  walk.at = child;
  if (symbol !== null) {
    walk.decoded.push(symbol);
    walk.at = state.data.tree.root;
    $('practice-decoded').textContent = walk.decoded.join('');
  }
  if (walk.read === walk.bits.length) {
    for (const element of document.querySelectorAll('#forest-svg [data-practice-at]')) delete element.dataset.practiceAt;
    for (const span of $('practice-bits').children) span.classList.replace('current', 'walked');
    finish();
    return;
  }
  askBit(walk);
}

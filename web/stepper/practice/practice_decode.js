// web/stepper/practice/practice_decode.js - Practice of decoding: for each bit, the child of the tree it leads to.
//
// The children are offered in the finished tree's drawing or, on a page
// without steps (no drawing), as two buttons beside the walk so far. The
// right answers are read off the tree's links (grading.js).

import { $ } from '../base.js';
import { nodeOf, state } from '../model/model.js';
import { forestView } from '../views/forest_view.js';
import { walkMarkup } from '../views/text_view.js';
import { childFor, decodeWord, treeCodes } from './grading.js';
import { seedOf } from './seeded.js';
import { nodeAnswer, triedBefore } from './practice_log.js';
import { closeQuestion, entries, feedback, finish, logAnswer, nodeName, offer, openQuestion, practice, pt } from './practice_state.js';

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

// web/stepper/practice.js - Practice: the learner decides the build's moves and is graded.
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
// wrong one is counted (data-mistakes on the root) and said why. While a
// question waits, nothing but practice's own buttons and the zoom moves the
// page; each answer goes into the log (data-practice-log). At the end the
// root carries data-practice-done and the panel sums up the questions, the
// mistakes by rule (and by kind of step) and the steps to revisit.

import { $ } from './base.js';
import { describe, forestRoots, nodeOf, state, t } from './model.js';
import { microSentence, sentence } from './sentences.js';
import { heapView } from './heap_view.js';
import { drawForest, forestView } from './forest_view.js';
import { flushFragment, go } from './show.js';
import { enableControls, stop } from './play.js';
import { childFor, codeReason, decodeWord, mergeQuestion, rootReason, treeCodes } from './grading.js';
import { seedOf } from './seeded.js';

/// The kinds of practice, in the panel's order: the fragment's word for
/// each (`practice` alone is the sifts).
export const PRACTICE_KINDS = ['sift', 'merge', 'codes', 'decode'];

/// "1 question", "2 questions".
const count = (n, noun) => `${n} ${noun}${n === 1 ? '' : 's'}`;

export const PRACTICE_TEXT = {
  en: {
    toggle: 'Practice',
    kind: 'Practise',
    kinds: { sift: 'where a sifted node goes', merge: 'which roots a merge joins', codes: 'the codes', decode: 'decoding bits' },
    stay: 'It stays here',
    hint: 'Hint',
    showMe: 'Show me',
    submit: 'Check the codes',
    logTitle: 'Answers',
    bits: 'Bits to decode',
    decoded: 'Decoded:',
    askDown: (x, h) => `Where does ${x} (slot ${h}) go next? Choose a child's slot, or “It stays here”.`,
    askUp: (x, h) => `Where does ${x} (slot ${h}) go next? Choose its parent's slot, or “It stays here”.`,
    hintTwo: (a, b, h) => `Compare the children in slots ${a} and ${b}, then the lighter with slot ${h}.`,
    hintOne: (h, c) => `Compare slot ${h} with its only child, slot ${c}.`,
    hintUp: (h, p) => `Compare slot ${h} with its parent, slot ${p}.`,
    right: 'Right. ',
    wrong: 'Not that. ',
    shown: 'Shown (counted as a miss). ',
    notChild: (x, h, kids) =>
      `Going down, ${x} in slot ${h} can only move to ` +
      `${kids.length === 1 ? `its one child, in slot ${kids[0]}` : `one of its children, in slots ${kids[0]} and ${kids[1]}`}` +
      ', or stay where it is.',
    notParent: (x, h, p) => `Going up, ${x} in slot ${h} can only move to its parent, in slot ${p}, or stay where it is.`,
    otherChild: (wa, a, wb, b, c, x) =>
      `Its children weigh ${wa} (slot ${a}) and ${wb} (slot ${b}): only the lighter child, in slot ${c}, is compared with ${x}.`,
    otherEqualChild: (w, a, b, rule, c) => `Its children both weigh ${w} (slots ${a} and ${b}): ${rule}, in slot ${c}.`,
    childRises: (wc, c, x) => `The lighter child, ${wc} in slot ${c}, is lighter than ${x}, so it rises and ${x} goes down to slot ${c}.`,
    childStops: (wc, c, x, rule) => `The lighter child, ${wc} in slot ${c}, is not lighter than ${x}: ${rule}, and ${x} stays where it is.`,
    heavierStops: 'a heavier child stops the descent',
    parentStops: (wp, p, x) => `The parent, ${wp} in slot ${p}, is lighter than ${x}: a lighter parent stops the climb, and ${x} stays where it is.`,
    parentMoves: (wp, p, x, rule) => `The parent, ${wp} in slot ${p}, is not lighter than ${x}: ${rule}, and ${x} climbs to slot ${p}.`,
    heavierMoves: 'a heavier parent moves down',
    askFirst: 'Which root does the heap take out first? It becomes the left child: choose it in the forest.',
    askSecond: (w) => `${w} is out. Which root does the heap take out next? It becomes the right child: choose it in the forest.`,
    hintMerge: 'The heap takes out its root, slot 0: the lightest node still in the heap.',
    taken: (w) => `${w} is out of the heap already, waiting to be joined: choose a root that is still in the heap.`,
    lightest: (w, r) => `${w} is heavier than ${r}: the heap's root is always its lightest node, and the root is what it takes out.`,
    heapTie: (w) =>
      `More than one root weighs ${w}: of equal weights the heap takes the one its sifts left at its root (slot 0), ` +
      'which need not be the first in the input.',
    askCodes: 'Write each leaf’s code, read off the finished tree (0 for a left edge, 1 for a right one), then check them.',
    codeFor: (name) => `Code of ${name}`,
    hintCodes: 'Follow the edges from the root down to each leaf: write 0 for every left edge and 1 for every right one.',
    codeBits: 'A code is written in 0s and 1s only.',
    codePast: (prefix, leaf) => `After ${prefix} the path has reached the leaf ${leaf} already, and a code ends at its leaf.`,
    codeShort: (w) => `These bits end at a joined node, ${w}, above the leaves; a code goes on down to its leaf.`,
    codeOther: (leaf) => `These bits lead to the leaf ${leaf}, not to this one (0 goes left, 1 goes right).`,
    named: (name, said) => `${name}: ${said}`,
    askDecode: (i, total, bit) => `Bit ${i + 1} of ${total} is ${bit}: choose the child it leads to in the tree.`,
    hintDecode: (bit) => (bit === '0' ? 'A 0 goes to the left child.' : 'A 1 goes to the right child.'),
    bitSide: (bit, w) => `Bit ${bit} leads to the ${bit === '0' ? 'left' : 'right'} child of ${w}: 0 goes left, 1 goes right.`,
    bitRight: (bit, name) => `${bit} leads to ${name}.`,
    leafReached: (symbol) => ` It is the leaf of “${symbol}”: the symbol is written, and the walk starts again at the root.`,
    needsText: 'Decoding is practised on the page of a text (huffman-trace --html --text=TEXT).',
    logStep: (k) => `Step ${k}`,
    logBit: (i) => `Bit ${i + 1}`,
    done: (q, m) => `Done: ${count(q, 'question')}, ${count(m, 'mistake')}`,
    kindsOfStep: (load, removal, insertion) => ` (load ${load}, removals ${removal}, insertions ${insertion})`,
    byRule: 'Mistakes by rule: ',
    rule: (words, n) => `${words} (${n})`,
    rules: {
      onlyChild: 'going down, a node moves only to a child',
      onlyParent: 'going up, a node moves only to its parent',
      lighterChild: 'only the lighter child is compared',
      left: 'of two equal children the left is taken',
      rises: 'a lighter child rises',
      heavierChild: 'a heavier child stops the descent',
      stop: 'a child of equal weight stops the descent',
      heavierParent: 'a heavier parent moves down',
      lighterParent: 'a lighter parent stops the climb',
      pass: 'a parent of equal weight is passed on the way up',
      taken: 'a node taken out waits to be joined',
      lightest: 'the heap takes out its lightest node',
      heapTie: 'equal weights go by the heap’s order',
      edges: 'a code reads the edges down to its leaf: 0 left, 1 right',
      bitSide: 'a bit leads to a child: 0 left, 1 right',
      shown: 'shown by “Show me”',
    },
    revisit: 'Steps to revisit: ',
    nothing: 'Nothing to revisit.',
    stepLink: (k) => `step ${k}`,
  },
  zh: {
    toggle: '练习',
    kind: '练习内容',
    kinds: { sift: '筛选中节点去哪里', merge: '合并哪两个根', codes: '编码', decode: '解码' },
    stay: '留在这里',
    hint: '提示',
    showMe: '演示',
    submit: '检查编码',
    logTitle: '作答记录',
    bits: '要解码的位',
    decoded: '已解码：',
    askDown: (x, h) => `${x}（槽位 ${h}）下一步去哪里？选择一个孩子的槽位，或“留在这里”。`,
    askUp: (x, h) => `${x}（槽位 ${h}）下一步去哪里？选择其父节点的槽位，或“留在这里”。`,
    hintTwo: (a, b, h) => `比较槽位 ${a} 和槽位 ${b} 的两个孩子，再把较轻者与槽位 ${h} 比较。`,
    hintOne: (h, c) => `把槽位 ${h} 与它唯一的孩子槽位 ${c} 比较。`,
    hintUp: (h, p) => `把槽位 ${h} 与它的父节点槽位 ${p} 比较。`,
    right: '正确。',
    wrong: '不对。',
    shown: '已演示（记为一次错误）。',
    notChild: (x, h, kids) =>
      `下沉时，槽位 ${h} 的 ${x} 只能移到${kids.length === 1 ? `它唯一的孩子槽位 ${kids[0]}` : `它的一个孩子（槽位 ${kids[0]} 或槽位 ${kids[1]}）`}，或者留在原处。`,
    notParent: (x, h, p) => `上浮时，槽位 ${h} 的 ${x} 只能移到它的父节点槽位 ${p}，或者留在原处。`,
    otherChild: (wa, a, wb, b, c, x) => `它的两个孩子是 ${wa}（槽位 ${a}）和 ${wb}（槽位 ${b}）：只有较轻的孩子（槽位 ${c}）才与 ${x} 比较。`,
    otherEqualChild: (w, a, b, rule, c) => `它的两个孩子都是 ${w}（槽位 ${a} 和槽位 ${b}）：${rule}，即槽位 ${c}。`,
    childRises: (wc, c, x) => `较轻的孩子（槽位 ${c} 的 ${wc}）比 ${x} 轻，所以它上移，${x} 下沉到槽位 ${c}。`,
    childStops: (wc, c, x, rule) => `较轻的孩子（槽位 ${c} 的 ${wc}）不比 ${x} 轻：${rule}，${x} 留在原处。`,
    heavierStops: '较重的孩子使下沉停止',
    parentStops: (wp, p, x) => `父节点（槽位 ${p} 的 ${wp}）比 ${x} 轻：较轻的父节点使上浮停止，${x} 留在原处。`,
    parentMoves: (wp, p, x, rule) => `父节点（槽位 ${p} 的 ${wp}）不比 ${x} 轻：${rule}，${x} 上浮到槽位 ${p}。`,
    heavierMoves: '较重的父节点下移',
    askFirst: '堆先取出哪个根？它将成为左孩子：请在森林中选择。',
    askSecond: (w) => `${w} 已取出。堆接下来取出哪个根？它将成为右孩子：请在森林中选择。`,
    hintMerge: '堆取出的是它的根（槽位 0）：堆中最轻的节点。',
    taken: (w) => `${w} 已经从堆中取出，正等待合并：请选择仍在堆中的根。`,
    lightest: (w, r) => `${w} 比 ${r} 重：堆的根总是堆中最轻的节点，而堆取出的正是它的根。`,
    heapTie: (w) => `不止一个根的权值是 ${w}：权值相等时，堆取出的是筛选后留在根（槽位 0）的那个，它不一定是输入中靠前的那个。`,
    askCodes: '根据完成的树写出每个叶子的编码（左边为 0，右边为 1），然后检查。',
    codeFor: (name) => `${name} 的编码`,
    hintCodes: '从根沿着边往下走到每个叶子：每条左边写 0，每条右边写 1。',
    codeBits: '编码只能由 0 和 1 组成。',
    codePast: (prefix, leaf) => `走完 ${prefix} 时路径已经到达叶子 ${leaf}，而编码在它自己的叶子处结束。`,
    codeShort: (w) => `这些位停在合并节点 ${w} 上，还没到叶子；编码要一直走到它的叶子。`,
    codeOther: (leaf) => `这些位通向叶子 ${leaf}，而不是这个叶子（0 向左，1 向右）。`,
    named: (name, said) => `${name}：${said}`,
    askDecode: (i, total, bit) => `第 ${i + 1} 位（共 ${total} 位）是 ${bit}：请在树中选择它通向的孩子。`,
    hintDecode: (bit) => (bit === '0' ? '0 通向左孩子。' : '1 通向右孩子。'),
    bitSide: (bit, w) => `位 ${bit} 通向 ${w} 的${bit === '0' ? '左' : '右'}孩子：0 向左，1 向右。`,
    bitRight: (bit, name) => `${bit} 通向 ${name}。`,
    leafReached: (symbol) => `这是“${symbol}”的叶子：写下这个符号，再从根重新开始。`,
    needsText: '解码练习需要文本的页面（huffman-trace --html --text=TEXT）。',
    logStep: (k) => `第 ${k} 步`,
    logBit: (i) => `第 ${i + 1} 位`,
    done: (q, m) => `完成：${q} 道题，${m} 次错误`,
    kindsOfStep: (load, removal, insertion) => `（载入 ${load}，取出 ${removal}，插入 ${insertion}）`,
    byRule: '按规则统计的错误：',
    rule: (words, n) => `${words}（${n}）`,
    rules: {
      onlyChild: '下沉时节点只能移到孩子',
      onlyParent: '上浮时节点只能移到父节点',
      lighterChild: '只有较轻的孩子参与比较',
      left: '两个孩子相等时取左孩子',
      rises: '较轻的孩子上移',
      heavierChild: '较重的孩子使下沉停止',
      stop: '相等的孩子使下沉停止',
      heavierParent: '较重的父节点下移',
      lighterParent: '较轻的父节点使上浮停止',
      pass: '上浮时越过相等的父节点',
      taken: '已取出的节点等待合并',
      lightest: '堆取出最轻的节点',
      heapTie: '权值相等时按堆的顺序',
      edges: '编码沿边走到叶子：左 0 右 1',
      bitSide: '每一位通向一个孩子：0 左 1 右',
      shown: '用“演示”给出',
    },
    revisit: '需要复习的步骤：',
    nothing: '没有需要复习的步骤。',
    stepLink: (k) => `第 ${k} 步`,
  },
};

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
const pt = () => PRACTICE_TEXT[state.lang];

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
    '<p><label for="practice-kind" id="practice-kind-label"></label> <select id="practice-kind" data-practice-kind>' +
    PRACTICE_KINDS.map((kind) => `<option value="${kind}"></option>`).join('') +
    '</select></p>' +
    '<p id="practice-question" class="question" data-practice-question aria-live="polite"></p>' +
    '<p id="practice-feedback" data-practice-feedback aria-live="polite"></p>' +
    '<div id="practice-decode" hidden><p><span id="practice-bits-label"></span> ' +
    '<span id="practice-bits" class="decode-bits" data-practice-bits></span></p>' +
    '<p><span id="practice-decoded-label"></span> <output id="practice-decoded" class="decoded" data-practice-decoded></output></p></div>' +
    '<form id="practice-codes" class="practice-codes" hidden><table><tbody id="practice-code-rows"></tbody></table>' +
    '<p><button type="submit" id="practice-submit" data-practice-submit></button></p></form>' +
    '<p><button type="button" id="practice-stay" data-practice-stay></button> ' +
    '<button type="button" id="practice-hint" data-practice-hint></button> ' +
    '<button type="button" id="practice-show" data-practice-show></button></p>' +
    '<div id="practice-summary" data-practice-summary></div>' +
    '<h3 id="practice-log-title"></h3><ol id="practice-log" class="practice-log" data-practice-log aria-labelledby="practice-log-title"></ol>';
  document.querySelector('.slider-row').before(panel);
  toggle.addEventListener('click', () => {
    history.replaceState(null, '', fragmentFor(practice.on ? null : $('practice-kind').value));
    practiceOnShow();
  });
  $('practice-kind').addEventListener('change', () => {
    history.replaceState(null, '', fragmentFor($('practice-kind').value));
    practiceOnShow();
  });
  $('practice-stay').addEventListener('click', () => answer('stay'));
  $('practice-hint').addEventListener('click', () => practice.ask && feedback(() => hintOf(practice.ask)));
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
    const element = event.target.closest('g[data-node][data-offered]');
    if (!element) return;
    event.preventDefault();
    if (ask.kind === 'merge') answerRoot(ask, Number(element.dataset.node));
    else answerBit(ask, Number(element.dataset.node));
  };
  $('forest-svg').addEventListener('click', onNode);
  $('forest-svg').addEventListener('keydown', onNode);
  for (const id of ['heap-svg', 'heap-array', 'forest-svg', 'practice-stay']) $(id).addEventListener('keydown', arrowAmongOffered);
  window.addEventListener('hashchange', () => {
    if (state.data && kindWanted() !== (practice.on ? practice.kind : null)) practiceOnShow();
  });
  new MutationObserver(labelPractice).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
  labelPractice();
}

function labelPractice() {
  const text = pt();
  const ids = [
    ['practice-toggle', 'toggle'],
    ['practice-kind-label', 'kind'],
    ['practice-stay', 'stay'],
    ['practice-hint', 'hint'],
    ['practice-show', 'showMe'],
    ['practice-submit', 'submit'],
    ['practice-log-title', 'logTitle'],
    ['practice-bits-label', 'bits'],
    ['practice-decoded-label', 'decoded'],
  ];
  for (const [id, key] of ids) $(id).textContent = text[key];
  for (const option of $('practice-kind').options) option.textContent = text.kinds[option.value];
  for (const label of document.querySelectorAll('#practice-code-rows [data-code-label]')) {
    const position = Number(label.dataset.codeLabel);
    label.textContent = text.codeFor(leafName(position));
    const reason = practice.ask && practice.ask.reasons && practice.ask.reasons.get(position);
    $(`code-why-${position}`).textContent = reason ? codeWords(reason) : '';
  }
  $('practice-feedback').textContent = practice.said ? practice.said() : '';
  $('practice-question').textContent = practice.ask ? practice.ask.say() : '';
  writeLog();
  if (practice.done) summarize();
}

function feedback(said) {
  practice.said = said;
  $('practice-feedback').textContent = said ? said() : '';
}

/// A leaf as practice names it: its weight and symbol, or its weight and
/// input position (#P), so that equal weights are told apart.
function leafName(position) {
  const id = state.data.tree.nodes.findIndex((node) => node.position === position);
  return state.data.symbols ? describe(id) : `${nodeOf(id).weight} (#${position})`;
}

/// A node of the forest as practice names it.
const nodeName = (id) => (nodeOf(id).position === undefined ? String(nodeOf(id).weight) : leafName(nodeOf(id).position));

/// The controls that move the build wait while practice runs (play.js's,
/// the micro-steps' too); the zoom, the speed (the pace of the play between
/// answers) and saving stay.
function holdControls() {
  enableControls(false);
  for (const element of document.querySelectorAll('[data-zoom], #speed, #save')) element.disabled = false;
}

/// Starts practice when the fragment asks for it and there is a build, and
/// ends it otherwise (called when a record is shown or the page cleared).
export function practiceOnShow() {
  const root = document.documentElement.dataset;
  clearTimeout(practice.timer);
  closeQuestion();
  $('practice-codes').hidden = true;
  $('practice-decode').hidden = true;
  hideCodes(false);
  const built = state.data !== null && state.data.steps.length > 0;
  const kind = built ? kindWanted() : null;
  if (kind) $('practice-kind').value = kind;
  const textless = kind === 'decode' && !state.data.text;
  const wanted = kind !== null && !textless;
  $('practice-toggle').disabled = !built;
  $('practice-toggle').setAttribute('aria-pressed', String(wanted));
  if (!wanted) {
    // A finished practice keeps its summary and log, to follow its links.
    $('practice').hidden = !practice.done && !textless;
    practice.on = false;
    if (textless) feedback(() => pt().needsText);
    enableControls(built);
    return;
  }
  stop();
  Object.assign(practice, {
    on: true,
    kind,
    done: false,
    questions: 0,
    mistakes: 0,
    rules: {},
    kinds: { load: 0, removal: 0, insertion: 0 },
    revisit: new Set(),
    log: [],
  });
  root.mistakes = '0';
  root.practiceAsked = '0';
  delete root.practiceDone;
  $('practice-summary').textContent = '';
  $('practice').hidden = false;
  $('practice-stay').hidden = kind !== 'sift';
  feedback(null);
  writeLog();
  holdControls();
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

/// The answer controls offered: focusable buttons (data-offered), the
/// arrows moving among them, or none.
function offer(elements) {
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
function offeredBeside(element) {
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
function arrowAmongOffered(event) {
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
function openQuestion(question, asked, first) {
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
function showRootsByInput(on) {
  if (state.rootsByInput === on) return;
  state.rootsByInput = on;
  if (state.data && state.data.steps.length && forestView.svg) drawForest(state.step, 0);
}

/// Closes the question waiting, if any: nothing is offered any more.
function closeQuestion() {
  showRootsByInput(false);
  practice.ask = null;
  delete document.documentElement.dataset.practiceAsk;
  $('practice-question').textContent = '';
  offer([]);
  for (const id of ['practice-stay', 'practice-hint', 'practice-show']) $(id).disabled = true;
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
  // The first answer: the first slot the node may go to.
  const first = down ? 2 * hole + 1 : (hole - 1) >> 1;
  openQuestion(question, down ? 'down' : 'up', heapView.items[first]);
}

export function hintOf(question) {
  const text = pt();
  if (question.kind === 'merge') return text.hintMerge;
  if (question.kind === 'codes') return text.hintCodes;
  if (question.kind === 'decode') return text.hintDecode(question.bit);
  const { down, hole, size } = question;
  if (!down) return text.hintUp(hole, (hole - 1) >> 1);
  return 2 * hole + 2 < size ? text.hintTwo(2 * hole + 1, 2 * hole + 2, hole) : text.hintOne(hole, 2 * hole + 1);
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

function answer(given) {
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

/// Counts a mistake against \p rule, in step \p k.
function miss(rule, k) {
  practice.mistakes++;
  practice.rules[rule] = (practice.rules[rule] || 0) + 1;
  practice.kinds[state.data.steps[k].kind]++;
  practice.revisit.add(k);
  document.documentElement.dataset.mistakes = String(practice.mistakes);
}

function showMe() {
  const question = practice.ask;
  if (!question) return;
  if (question.kind === 'sift') {
    miss('shown', question.k);
    playDecision(question, 'shown');
  } else if (question.kind === 'merge') {
    miss('shown', question.k);
    takeRoot(question, 'shown');
  } else if (question.kind === 'codes') {
    showCodes(question);
  } else {
    miss('shown', question.k);
    walkBit(question, question.right, 'shown');
  }
}

/// Plays the question's micro-steps (the children compared, then the
/// decision), says what the decision did (after the words of \p result,
/// 'right' or 'shown'), and plays on.
function playDecision(question, result) {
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

/// Asks which root removal step \p k takes out, with the build shown after
/// step k - 1: the forest's roots are offered.
function askMerge(k) {
  showRootsByInput(true);
  const question = { kind: 'merge', ...mergeQuestion(state.data, k) };
  question.say = () => (question.first ? pt().askFirst : pt().askSecond(nodeName(question.held[0])));
  const ids = forestRoots(k - 1).map((root) => root.id);
  const groups = ids.map((id) => forestView.nodes.get(id)).filter(Boolean);
  offer(groups);
  const ordered = groups.length ? offeredBeside(groups[0]) : [];
  openQuestion(question, 'merge', ordered[0]);
}

function answerRoot(question, given) {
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
function takeRoot(question, result) {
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
function askCodes() {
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
  labelPractice();
  $('code-0').focus();
}

/// Hides the answers of a codes or decoding question while it waits: the
/// code table (style) and the codes the forest's leaves say.
function hideCodes(hidden) {
  if (forestView.codesHidden === hidden) return;
  forestView.codesHidden = hidden;
  if (state.data && state.data.steps.length && forestView.svg) drawForest(state.step, 0);
}

function submitCodes(question) {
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
function showCodes(question) {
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
function askDecode() {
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

function answerBit(question, given) {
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
function walkBit(question, child, result) {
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

/// Adds an answer to the log: \p result ('right', 'wrong' or 'shown'), what
/// was asked and what was said, as functions of the language.
function logAnswer(result, asked, said) {
  practice.log.push({ result, asked, said });
  const item = $('practice-log').appendChild(document.createElement('li'));
  writeLogItem(item, practice.log[practice.log.length - 1]);
}

function writeLogItem(item, { result, asked, said }) {
  item.dataset.practiceResult = result;
  item.textContent = pt().named(asked(), said());
}

function writeLog() {
  const list = $('practice-log');
  list.textContent = '';
  for (const entry of practice.log) writeLogItem(list.appendChild(document.createElement('li')), entry);
  $('practice-log-title').hidden = practice.log.length === 0;
  list.hidden = practice.log.length === 0;
}

function finish() {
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
function summarize() {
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
  for (const k of [...practice.revisit].sort((a, b) => a - b)) {
    const link = line.appendChild(document.createElement('a'));
    link.setAttribute('href', `#${rest.concat(`step=${k}`).join('&')}`);
    link.textContent = text.stepLink(k);
    line.append(' ');
  }
  writeLog();
}

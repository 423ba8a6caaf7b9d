// Shared by the practice tests of both pages: what a practice question shows,
// waiting for the next one, and the heap's rules worked out from the weights
// drawn in the array (the page's own record is not asked).
import assert from 'node:assert/strict';
import { accessibilityProblems, forestNodes, unfoldInputs } from './support.mjs';

/// What the page shows while practising: the step and micro-step, the kind
/// of step, the question's direction ('down', 'up' or null), the slot of the
/// node to place (marked as the one sifted), and the array's weights.
export async function practiceState(page) {
  return page.evaluate(() => {
    const root = document.documentElement.dataset;
    const moving = document.querySelector('#heap-array [data-moving]');
    const step = Number(root.step);
    return {
      step,
      sub: Number(root.substep),
      direction: root.practiceAsk ?? null,
      done: root.practiceDone !== undefined,
      hole: moving ? Number(moving.parentNode.dataset.slot) : -1,
      kind: step === 0 ? 'load' : ['insertion', 'removal', 'removal'][step % 3],
      weights: [...document.querySelectorAll('#heap-array [data-slot] span')].map((span) => Number(span.textContent)),
    };
  });
}

/// Runs \p act (if any), then waits for the question after \p previous (a
/// state of practiceState, or null for the first): its state, or null once
/// the practice is done.
export async function nextQuestion(page, previous, act = null) {
  if (act) await act();
  const key = previous ? `${previous.step}/${previous.sub}` : '';
  await page.waitForFunction(
    (before) => {
      const root = document.documentElement.dataset;
      return root.practiceDone !== undefined || (root.practiceAsk && `${root.step}/${root.substep}` !== before);
    },
    key,
    { timeout: 20000 }
  );
  const now = await practiceState(page);
  if (now.done) return null;
  assert.ok(now.hole >= 0, 'the node to place is marked');
  return now;
}

/// Runs \p act (an answer) and gives what the feedback says first after
/// it, caught as the page writes it: after a right answer the practice plays
/// on and says the next question, as soon as half a tick later, which a
/// read after the click may already see.
export async function feedbackAfter(page, act) {
  await page.evaluate(() => {
    const box = document.querySelector('[data-practice-feedback]');
    window.feedbackSaid = [];
    window.feedbackWatch?.disconnect();
    window.feedbackWatch = new MutationObserver(() => window.feedbackSaid.push(box.textContent));
    window.feedbackWatch.observe(box, { childList: true, characterData: true, subtree: true });
  });
  await act();
  await page.waitForFunction(() => window.feedbackSaid.length > 0);
  return page.evaluate(() => {
    window.feedbackWatch.disconnect();
    return window.feedbackSaid[0];
  });
}

const children = ({ hole, weights }) => [2 * hole + 1, 2 * hole + 2].filter((slot) => slot < weights.length);

/// The slot the node goes to, or 'stay', by the heap's rules: going down,
/// the lighter child (the left of two equal) rises when lighter than the
/// node; going up, a parent heavier than the node or equal to it comes down.
export function rightAnswer(question) {
  const { hole, weights } = question;
  if (question.direction === 'up') {
    const parent = (hole - 1) >> 1;
    return weights[parent] >= weights[hole] ? parent : 'stay';
  }
  const [left, right] = children(question);
  const child = right !== undefined && weights[right] < weights[left] ? right : left;
  return weights[child] < weights[hole] ? child : 'stay';
}

/// Every wrong answer of \p question worth giving, with the rule that makes
/// it wrong: [answer, rule] pairs.
export function wrongAnswers(question) {
  const { hole, weights } = question;
  const right = rightAnswer(question);
  const out = [];
  if (question.direction === 'up') {
    const parent = (hole - 1) >> 1;
    if (right === 'stay') out.push([parent, 'lighterParent']);
    else out.push(['stay', weights[parent] === weights[hole] ? 'pass' : 'heavierParent']);
    const other = hole === weights.length - 1 ? 0 : weights.length - 1;
    if (other !== parent && other !== hole) out.push([other, 'onlyParent']);
    return out;
  }
  const [left, second] = children(question);
  const child = second !== undefined && weights[second] < weights[left] ? second : left;
  if (second !== undefined) out.push([child === left ? second : left, weights[left] === weights[second] ? 'left' : 'lighterChild']);
  if (right === 'stay') out.push([child, weights[child] === weights[hole] ? 'stop' : 'heavierChild']);
  else out.push(['stay', 'rises']);
  if (hole > 0) out.push([0, 'onlyChild']);
  return out;
}

/// The words of each rule in the feedback, in English and Chinese (the
/// summary counts mistakes under the same names, data-rule).
export const RULE_WORDS = {
  left: { en: 'of two equal children the left is taken', zh: '两个孩子相等时取左孩子' },
  stop: { en: 'a child of equal weight stops the descent', zh: '相等的孩子使下沉停止' },
  pass: { en: 'a parent of equal weight is passed on the way up', zh: '上浮时越过相等的父节点' },
  lighterChild: { en: 'only the lighter child, in slot', zh: '只有较轻的孩子' },
  rises: { en: 'so it rises and', zh: '所以它上移' },
  heavierChild: { en: 'a heavier child stops the descent', zh: '较重的孩子使下沉停止' },
  heavierParent: { en: 'a heavier parent moves down', zh: '较重的父节点下移' },
  lighterParent: { en: 'a lighter parent stops the climb', zh: '较轻的父节点使上浮停止' },
  onlyChild: { en: 'Going down, ', zh: '下沉时' },
  onlyParent: { en: 'can only move to its parent', zh: '只能移到它的父节点' },
};

/// The step controls, which wait while a question does.
export const STEP_CONTROLS = ['#first', '#prev', '#subprev', '#play', '#subnext', '#next', '#last', '#slider'];

/// Waits for the question after question number \p after (the root's
/// data-practice-asked counts them): { ask, number, step }, or null once
/// the practice is done.
export async function waitQuestion(page, after = 0) {
  await page.waitForFunction(
    (n) => {
      const root = document.documentElement.dataset;
      return root.practiceDone !== undefined || (root.practiceAsk !== undefined && Number(root.practiceAsked) > n);
    },
    after,
    { timeout: 20000 }
  );
  return page.evaluate(() => {
    const root = document.documentElement.dataset;
    if (root.practiceDone !== undefined) return null;
    return { ask: root.practiceAsk, number: Number(root.practiceAsked), step: Number(root.step), sub: Number(root.substep) };
  });
}

/// Checks that while a question waits nothing moves the build: the step
/// controls are disabled, the page's keys step nothing, and practice's own
/// buttons, the zoom and leaving practice stay usable.
export async function assertHeld(page) {
  for (const selector of STEP_CONTROLS) assert.equal(await page.isDisabled(selector), true, `${selector} waits`);
  for (const selector of ['[data-practice-hint]', '[data-practice-show]', '[data-practice-toggle]', '[data-practice-kind]', '[data-zoom="in"]', '[data-zoom="fit"]']) {
    assert.equal(await page.isDisabled(selector), false, `${selector} stays`);
  }
  const read = () =>
    page.evaluate(() => {
      const root = document.documentElement.dataset;
      return [root.step, root.substep, root.practiceAsk, root.practiceAsked, root.mistakes];
    });
  const before = await read();
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  for (const key of ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp', 'End', 'Home', 'PageDown', 'PageUp', ' ']) await page.keyboard.press(key);
  assert.deepEqual(await read(), before, 'the keys move nothing while a question waits');
}

/// The practice's log: each entry's result, the answer given and the right
/// one (data-answered, data-right: null where there is none) and its words.
export async function practiceLog(page) {
  return page.$$eval('[data-practice-log] li', (items) =>
    items.map((item) => ({
      result: item.dataset.practiceResult,
      answered: item.dataset.answered ?? null,
      right: item.dataset.right ?? null,
      said: item.textContent,
    }))
  );
}

/// The summary's mistakes per rule: { rule: count }.
export async function summaryRules(page) {
  const pairs = await page.$$eval('[data-practice-summary] [data-rule]', (items) => items.map((item) => [item.dataset.rule, Number(item.dataset.count)]));
  return Object.fromEntries(pairs);
}

/// mulberry32, as docs/web-page.md describes the exercises' weights and words: a
/// generator of numbers in [0, 1).
export function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let r = Math.imul(a ^ (a >>> 15), a | 1);
    r ^= r + Math.imul(r ^ (r >>> 7), r | 61);
    return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
  };
}

/// The \p n weights of the exercise \p seed: 1 + floor(20 * next()).
export function exercise(seed, n) {
  const next = mulberry32(seed);
  return Array.from({ length: n }, () => 1 + Math.floor(next() * 20));
}

/// The weight drawn on forest node \p id, to click: a node's group spans
/// its edge up to its parent too, whose middle may be empty paper.
export const nodeShape = (id) => `#forest-svg [data-node="${id}"] > text:first-of-type`;

/// The forest's roots offered at merge question \p k (a removal step of
/// \p record, the JSON record): the heap's nodes before it and a node taken
/// out and not yet joined. The right one is the node step k takes out.
export function mergeRoots(record, k) {
  const held = record.steps[k - 1].kind === 'removal' ? [record.steps[k - 1].node] : [];
  return { heap: record.steps[k - 1].nodes, held, right: record.steps[k].node };
}

/// The wrong roots of merge question \p k worth giving, with their rule:
/// one taken out already, one heavier than the heap's root, one of equal
/// weight that the heap did not put at its root.
export function wrongRoots(record, k) {
  const weight = (id) => record.tree.nodes[id].weight;
  const { heap, held, right } = mergeRoots(record, k);
  const out = [];
  if (held.length) out.push([held[0], 'taken']);
  const heavier = heap.find((id) => weight(id) > weight(right));
  if (heavier !== undefined) out.push([heavier, 'lightest']);
  const equal = heap.find((id) => id !== right && weight(id) === weight(right));
  if (equal !== undefined) out.push([equal, 'heapTie']);
  return out;
}

/// The words of the merge rules in the feedback.
export const ROOT_WORDS = {
  taken: { en: 'is out of the heap already', zh: '已经从堆中取出' },
  lightest: { en: "the heap's root is always its lightest node", zh: '堆的根总是堆中最轻的节点' },
  heapTie: { en: 'of equal weights the heap takes the one its sifts left at its root', zh: '权值相等时，堆取出的是筛选后留在根' },
};

/// Each leaf's code by input position, from the JSON record.
export function recordCodes(record) {
  const codes = [];
  for (const leaf of record.codes) codes[leaf.position] = leaf.code;
  return codes;
}

/// The bits a decoding practice of text record \p record walks: the codes
/// of the text's first five symbols, or of a word of five symbols drawn by
/// mulberry32 from \p seed over the text's symbols.
export function decodeBits(record, seed = null) {
  const codes = recordCodes(record);
  let word = record.text.head.slice(0, 5);
  if (seed !== null) {
    const next = mulberry32(seed);
    word = Array.from({ length: Math.min(5, record.text.head.length) }, () => Math.floor(next() * record.symbols.length));
  }
  return { word, bits: word.map((position) => codes[position]).join('') };
}

/// Answers every merge question of \p record right, by a click on the root
/// or (\p keys) from the keyboard; before each right answer, \p before(k)
/// may answer wrong. Returns the number of questions.
export async function answerMerges(page, record, { keys = false, before = null } = {}) {
  let asked = 0;
  for (let question = await waitQuestion(page, 0); question; question = await waitQuestion(page, question.number)) {
    assert.equal(question.ask, 'merge');
    asked++;
    const k = question.step + 1;
    assert.equal(record.steps[k].kind, 'removal', `merge question after step ${question.step}`);
    const { heap, held, right } = mergeRoots(record, k);
    const weight = (id) => record.tree.nodes[id].weight;
    assert.equal(weight(right), Math.min(...heap.map(weight)), 'the heap takes a lightest root');
    const offered = await page.$$eval('#forest-svg [data-offered]', (groups) => groups.map((group) => Number(group.dataset.node)));
    assert.deepEqual(offered.sort((a, b) => a - b), heap.concat(held).sort((a, b) => a - b), 'the roots are offered');
    // Their places say nothing of the answer: the held root first, then the
    // heap's by input order (the order of their ids), not the heap's order.
    const drawn = (await forestNodes(page)).filter((node) => offered.includes(node.id)).sort((a, b) => a.x - b.x);
    assert.deepEqual(drawn.map((node) => node.id), [...held, ...[...heap].sort((a, b) => a - b)], 'roots drawn by input order');
    if (before) await before(k, question);
    if (!keys) {
      await page.click(nodeShape(right));
      continue;
    }
    // The focus waits on the leftmost root; the arrows go round the roots.
    await page.waitForFunction(() => document.activeElement.matches('#forest-svg [data-offered]'), null, { timeout: 5000 });
    for (let presses = 0; Number(await page.evaluate(() => document.activeElement.dataset.node)) !== right; presses++) {
      assert.ok(presses < offered.length, `the arrows never reached root ${right}`);
      await page.keyboard.press('ArrowRight');
    }
    await page.keyboard.press(asked % 2 ? 'Enter' : ' ');
  }
  return asked;
}

/// Walks \p bits of a decoding practice down \p record's tree, a click on
/// each child; \p wrongAt: the bits at which the other child is tried first.
/// Returns the symbols decoded.
export async function walkBits(page, record, bits, wrongAt = new Set()) {
  const nodes = record.tree.nodes;
  let at = record.tree.root;
  const decoded = [];
  let mistakes = Number(await page.getAttribute('html', 'data-mistakes'));
  let question = await waitQuestion(page, 0);
  for (let i = 0; i < bits.length; i++) {
    assert.ok(question, `bit ${i} is asked`);
    assert.equal(question.ask, 'decode');
    const child = bits[i] === '0' ? nodes[at].left : nodes[at].right;
    const other = bits[i] === '0' ? nodes[at].right : nodes[at].left;
    if (wrongAt.has(i)) {
      await page.click(nodeShape(other));
      mistakes++;
      assert.equal(await page.getAttribute('html', 'data-mistakes'), String(mistakes));
      const said = await page.textContent('[data-practice-feedback]');
      assert.ok(said.includes(`Bit ${bits[i]} leads to the ${bits[i] === '0' ? 'left' : 'right'} child`), said);
    }
    await page.click(nodeShape(child));
    at = child;
    if (nodes[at].position !== undefined) {
      decoded.push(record.symbols[nodes[at].position]);
      at = record.tree.root;
    }
    question = await waitQuestion(page, question.number);
  }
  assert.equal(question, null, 'done after the last bit');
  return decoded;
}

/// What a waiting question is: its kind, number, the step and micro-step
/// shown, the mistakes, the answers logged, the bits decoded so far and the
/// address's step; the same after a channel is tried means it still waits,
/// unanswered and unmoved.
export async function waitingState(page) {
  return page.evaluate(() => {
    const root = document.documentElement.dataset;
    return {
      ask: root.practiceAsk ?? null,
      asked: root.practiceAsked,
      step: root.step,
      sub: root.substep,
      mistakes: root.mistakes,
      logged: document.querySelectorAll('[data-practice-log] li').length,
      decoded: document.querySelector('[data-practice-decoded]')?.textContent ?? null,
      textDecoded: document.querySelector('[data-decoded]')?.textContent ?? null,
    };
  });
}

/// The note beside the question, once it says something after \p act.
async function noteAfter(page, act) {
  await page.evaluate(() => {
    document.querySelector('[data-practice-note]').textContent = '';
  });
  await act();
  await page.waitForFunction(() => document.querySelector('[data-practice-note]').textContent !== '', null, { timeout: 5000 });
  return page.textContent('[data-practice-note]');
}

/// The words of the notes on a move refused, in each language.
const REFUSED = {
  step: { en: 'The build moves by your answers', zh: '构造只随你的回答前进' },
  decode: { en: 'decoding waits until the practice ends', zh: '才能使用文本自身的解码' },
  key: { en: 'The answer key waits', zh: '练习结束后才显示答案' },
  save: { en: 'Saving waits', zh: '练习结束后才能保存' },
  check: { en: 'The trace check waits', zh: '练习结束后才能检查轨迹' },
};

/// Tries every channel that could answer or strand the question waiting
/// on \p page, in \p lang (the page's language now), by mouse and by
/// keyboard, and checks after each that the question still waits as it
/// was: the step controls, the keys, the slider, a step named in the
/// address, the text's own decoding, the worksheet's answer key (address,
/// button, key), saving, the printout, the micro-step counter; while merge
/// roots are picked, the heap and the words of the last step; on the
/// WebAssembly page (\p web), the trace check. Leaves the page as it found it.
export async function assertChannelsShut(page, lang, { web = false } = {}) {
  const before = await waitingState(page);
  assert.ok(before.ask, 'a question waits');
  const still = async (channel) => assert.deepEqual(await waitingState(page), before, `${before.ask}, ${lang}: ${channel} left the question waiting`);
  const words = (move) => REFUSED[move][lang];
  // The step controls wait; the keys, pressed anywhere, move nothing and say why.
  for (const selector of STEP_CONTROLS) assert.equal(await page.isDisabled(selector), true, `${selector} waits`);
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  for (const key of ['ArrowRight', 'ArrowDown', 'End', 'PageDown', ' ', 'ArrowLeft', 'Home']) {
    assert.ok((await noteAfter(page, () => page.keyboard.press(key))).includes(words('step')), `${key}: the note`);
  }
  await still('the keys');
  // The slider, moved by a script as a drag would: put back, and said.
  assert.ok((await noteAfter(page, () => page.evaluate(() => {
    const slider = document.getElementById('slider');
    slider.value = slider.max;
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }))).includes(words('step')));
  assert.equal(await page.inputValue('#slider'), before.step, 'the slider is put back');
  await still('the slider');
  // A step named in the address by hand: refused, and the address names the step shown again.
  const named = Number(before.step) + 2;
  assert.ok((await noteAfter(page, () => page.evaluate((k) => {
    location.hash = `${location.hash.replace(/&?(?:step|sub)=\d+/g, '')}&step=${k}&sub=1`;
  }, named))).includes(words('step')));
  await page.waitForFunction((k) => !new RegExp(`step=${k}&sub=1`).test(location.hash), named, { timeout: 5000 });
  await still('a step in the address');
  // The micro-step counter says no total that would tell when a sifted node stays.
  if (before.ask === 'down' || before.ask === 'up') assert.doesNotMatch(await page.textContent('#subcounter'), /of \d|共/, 'no total of actions');
  // The text's own decoding: out of sight, and its buttons, clicked by a script, refused.
  if (await page.$('#text-view')) {
    assert.equal(await page.isVisible('#decode-panel'), false, "the text's decoding is out of sight");
    for (const id of ['decode-next', 'decode-last']) {
      assert.ok((await noteAfter(page, () => page.evaluate((button) => document.getElementById(button).click(), id))).includes(words('decode')), id);
    }
    await still("the text's decoding");
  }
  // The answer key: named in the address, the sheet says it waits; its button, by mouse and by key, is refused.
  await page.evaluate(() => {
    location.hash += '&worksheet&key';
  });
  await page.waitForSelector('[data-worksheet-key-held]');
  assert.equal(await page.$('[data-worksheet-key]'), null, 'no answer key');
  await page.evaluate(() => {
    history.replaceState(null, '', location.hash.replace('&key', ''));
    window.dispatchEvent(new HashChangeEvent('hashchange'));
  });
  await page.waitForFunction(() => !document.querySelector('[data-worksheet-key-held]'));
  assert.ok((await noteAfter(page, () => page.click('[data-worksheet-action="key"]'))).includes(words('key')));
  assert.ok((await noteAfter(page, async () => {
    await page.focus('[data-worksheet-action="key"]');
    await page.keyboard.press('Enter');
  })).includes(words('key')));
  assert.equal(await page.$('[data-worksheet-key]'), null, 'still no answer key');
  assert.deepEqual(await accessibilityProblems(page), [], `${before.ask}, ${lang}: axe-core with the sheet`);
  await page.click('[data-worksheet-action="close"]');
  await still('the worksheet');
  // Saving: said, nothing saved.
  let saved = 0;
  const count = () => saved++;
  page.on('download', count);
  assert.ok((await noteAfter(page, () => page.click('#save'))).includes(words('save')));
  page.off('download', count);
  assert.equal(saved, 0, 'nothing saved');
  // The printout: a note in place of the steps.
  await page.emulateMedia({ media: 'print' });
  await page.waitForSelector('#print-steps [data-print-held]', { state: 'attached' });
  assert.equal(await page.$('#print-steps [data-print-step]'), null, 'no step on paper');
  await page.emulateMedia({ media: 'screen' });
  // Merge roots: the heap and what the page says of the last step are out of sight.
  if (before.ask === 'merge') {
    for (const selector of ['#heap-svg', '#heap-array']) assert.equal(await page.isVisible(selector), false, `${selector} is hidden`);
    assert.equal(await page.isVisible('[data-hold-note="heap"]'), true, 'the note in its place');
    for (const selector of ['[data-trace-line]', '#sentence', '[data-action]']) assert.equal(await page.textContent(selector), '', `${selector} says nothing`);
  }
  // The trace check of the WebAssembly page: refused, its report never shown.
  if (web) {
    await unfoldInputs(page);
    await page.fill('[data-check-trace]', '1 2 3\n');
    assert.ok((await noteAfter(page, () => page.click('#check-run'))).includes(words('check')));
    assert.equal(await page.getAttribute('[data-check-result]', 'data-check-status'), null, 'the check did not run');
    assert.ok(await page.$('[data-check-result] [data-check-held]'), 'the check says it waits');
  }
  await still('every channel');
  assert.deepEqual(await accessibilityProblems(page), [], `${before.ask}, ${lang}: axe-core while the question waits`);
}

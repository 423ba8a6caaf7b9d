// Shared by the practice tests of both pages: what a practice question shows,
// waiting for the next one, and the heap's rules worked out from the weights
// drawn in the array (the page's own record is not asked).
import assert from 'node:assert/strict';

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

/// The words of each rule in the feedback, in English and Chinese.
export const RULE_WORDS = {
  left: { en: 'of two equal children the left is taken', zh: '两个孩子相等时取左孩子' },
  stop: { en: 'a child of equal weight stops the descent', zh: '相等的孩子使下沉停止' },
  pass: { en: 'a parent of equal weight is passed on the way up', zh: '上浮时越过相等的父节点' },
  lighterChild: { en: 'the lighter child is the one compared', zh: '参与比较的是较轻的孩子' },
  rises: { en: 'the lighter child rises', zh: '较轻的孩子上移' },
  heavierChild: { en: 'a heavier child stops the descent', zh: '较重的孩子使下沉停止' },
  heavierParent: { en: 'a heavier parent moves down', zh: '较重的父节点下移' },
  lighterParent: { en: 'a lighter parent stops the climb', zh: '较轻的父节点使上浮停止' },
  onlyChild: { en: 'can move only to a child', zh: '只能移到孩子' },
  onlyParent: { en: 'can move only to its parent', zh: '只能移到父节点' },
};

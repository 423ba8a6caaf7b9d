// Practice's grading (practice_sift.js, the hint practice.js): the question each decision of a sift
// asks, its right answer by the heap's rules, the hint, and why every wrong
// answer is wrong.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { complete, state } from '../../web/stepper/model/model.js';
import { unfold } from '../../web/stepper/model/micro.js';
import { hintOf, kindWanted, PRACTICE_KINDS } from '../../web/stepper/practice/practice.js';
import { questionAt, siftReason, whyWrong } from '../../web/stepper/practice/practice_sift.js';
import { practice, stepsToRevisit } from '../../web/stepper/practice/practice_state.js';
import { PRACTICE_TEXT } from '../../web/stepper/practice/practice_words.js';
import { TEXT } from '../../web/stepper/model/strings.js';
import * as records from './records.mjs';

/// The rule of the summary each reason counts against.
const RULE_OF = {
  notParent: 'onlyParent', parentStops: 'lighterParent', parentPasses: 'pass', parentMoves: 'heavierParent',
  notChild: 'onlyChild', otherEqualChild: 'left', otherChild: 'lighterChild', childRises: 'rises',
  childEqualStops: 'stop', childStops: 'heavierChild',
};

function showing(name, lang = 'en') {
  state.data = complete(structuredClone(records[name]));
  state.micro = unfold(state.data);
  state.lang = lang;
  return state.data;
}

/// Every question of the build shown: a comparison of children, or a
/// decision that no comparison of children opened.
function questions() {
  const found = [];
  state.micro.forEach((list, k) =>
    list.forEach((m, j) => {
      const opens = m.action === 'children' || ((m.action === 'down' || m.action === 'up') && list[j - 1].action !== 'children');
      if (opens) found.push({ k, j, before: list[j - 1].nodes, question: questionAt(k, j) });
    })
  );
  return found;
}

test('no question opens at a micro-step that decides nothing', () => {
  showing('ties');
  state.micro.forEach((list, k) =>
    list.forEach((m, j) => {
      if (!['children', 'down', 'up'].includes(m.action)) assert.equal(questionAt(k, j), null, `${k}.${j} ${m.action}`);
    })
  );
});

for (const name of ['ties', 'equal', 'text']) {
  test(`each question's right answer is the heap's move, ties included: ${name}`, () => {
    const data = showing(name);
    const w = (before, slot) => data.tree.nodes[before[slot]].weight;
    const found = questions();
    assert.ok(found.length > 5);
    for (const { k, j, before, question } of found) {
      const m = state.micro[k][j];
      const down = m.action !== 'up';
      // The node decided on: a comparison of children is of the hole's two
      // children; down, it is against a child, up against its parent.
      const hole = m.action === 'children' ? (m.lit[0] - 1) / 2 : down ? m.lit[0] : m.lit[1];
      assert.equal(question.down, down);
      assert.equal(question.hole, hole, `${k}.${j}`);
      assert.equal(question.size, before.length);
      let right;
      if (down) {
        const kids = [2 * hole + 1, 2 * hole + 2].filter((slot) => slot < before.length);
        const lighter = kids.length === 2 && w(before, kids[1]) < w(before, kids[0]) ? kids[1] : kids[0];
        right = w(before, lighter) < w(before, hole) ? lighter : 'stay';
      } else {
        const parent = (hole - 1) >> 1;
        right = w(before, parent) >= w(before, hole) ? parent : 'stay';
      }
      assert.equal(question.right, right, `${k}.${j}`);
      for (let slot = 0; slot < before.length; slot++) assert.equal(question.weight(slot), w(before, slot));
    }
  });
}

test('the hint names the slots to compare', () => {
  showing('ties');
  const text = PRACTICE_TEXT.en;
  const kinds = new Set();
  for (const { question } of questions()) {
    const { down, hole, size } = question;
    let expected;
    if (!down) expected = text.hintUp(hole, (hole - 1) >> 1);
    else if (2 * hole + 2 < size) expected = text.hintTwo(2 * hole + 1, 2 * hole + 2, hole);
    else expected = text.hintOne(hole, 2 * hole + 1);
    kinds.add(!down ? 'up' : 2 * hole + 2 < size ? 'two' : 'one');
    assert.equal(hintOf(question), expected);
  }
  assert.deepEqual([...kinds].sort(), ['one', 'two', 'up']);
  assert.equal(hintOf({ down: true, hole: 1, size: 5 }), 'Compare the children in slots 3 and 4, then the lighter with slot 1.');
  assert.equal(hintOf({ down: true, hole: 1, size: 4 }), 'Compare slot 1 with its only child, slot 3.');
  assert.equal(hintOf({ down: false, hole: 4, size: 5 }), 'Compare slot 4 with its parent, slot 1.');
});

test('every wrong answer is told why, in the heap\'s terms', () => {
  const text = PRACTICE_TEXT.en;
  const rules = TEXT.en;
  const seen = new Set();
  for (const name of ['ties', 'equal', 'text']) {
    showing(name);
    for (const { question } of questions()) {
      const { down, hole, size, right, weight } = question;
      const x = weight(hole);
      const answers = ['stay', ...Array.from({ length: size }, (_, slot) => slot)].filter((given) => given !== right);
      for (const given of answers) {
        let kind;
        let expected;
        if (!down) {
          const p = (hole - 1) >> 1;
          if (given !== 'stay' && given !== p) [kind, expected] = ['notParent', text.notParent(x, hole, p)];
          else if (given === p) [kind, expected] = ['parentStops', text.parentStops(weight(p), p, x)];
          else {
            const why = weight(p) === x ? rules.rulePass.toLowerCase() : text.heavierMoves;
            [kind, expected] = [weight(p) === x ? 'parentPasses' : 'parentMoves', text.parentMoves(weight(p), p, x, why)];
          }
        } else {
          const kids = [2 * hole + 1, 2 * hole + 2].filter((slot) => slot < size);
          const c = kids.length === 2 && weight(kids[1]) < weight(kids[0]) ? kids[1] : kids[0];
          if (given !== 'stay' && !kids.includes(given)) [kind, expected] = ['notChild', text.notChild(x, hole, kids)];
          else if (given !== 'stay' && given !== c) {
            const tie = weight(kids[0]) === weight(kids[1]);
            [kind, expected] = tie
              ? ['otherEqualChild', text.otherEqualChild(weight(kids[0]), kids[0], kids[1], rules.ruleLeft.toLowerCase(), c)]
              : ['otherChild', text.otherChild(weight(kids[0]), kids[0], weight(kids[1]), kids[1], c, x)];
          } else if (given === 'stay') [kind, expected] = ['childRises', text.childRises(weight(c), c, x)];
          else {
            const why = weight(c) === x ? rules.ruleStop.toLowerCase() : text.heavierStops;
            [kind, expected] = [weight(c) === x ? 'childEqualStops' : 'childStops', text.childStops(weight(c), c, x, why)];
          }
        }
        seen.add(kind);
        assert.equal(whyWrong(question, given), expected, `${name} ${question.k}.${question.j} answered ${given}`);
        // The summary counts the mistake against the rule it breaks.
        assert.equal(siftReason(question, given).rule, RULE_OF[kind], `${name} ${question.k}.${question.j} answered ${given}`);
      }
    }
  }
  // Every reason is met by some wrong answer of these builds.
  assert.deepEqual(
    [...seen].sort(),
    [
      'childEqualStops', 'childRises', 'childStops', 'notChild', 'notParent', 'otherChild', 'otherEqualChild',
      'parentMoves', 'parentPasses', 'parentStops',
    ]
  );
});

test('a wrong answer is told in the language shown', () => {
  showing('ties', 'en');
  const question = questionAt(0, 2);
  assert.equal(whyWrong(question, 4), 'Its children both weigh 1 (slots 3 and 4): of two equal children the left is taken, in slot 3.');
  assert.equal(whyWrong(question, 0), 'Going down, 2 in slot 1 can only move to one of its children, in slots 3 and 4, or stay where it is.');
  state.lang = 'zh';
  assert.equal(whyWrong(question, 4), '它的两个孩子都是 1（槽位 3 和槽位 4）：两个孩子相等时取左孩子，即槽位 3。');
  assert.equal(whyWrong(question, 0), '下沉时，槽位 1 的 2 只能移到它的一个孩子（槽位 3 或槽位 4），或者留在原处。');
});

test('the kind of practice the address asks for', () => {
  const cases = [
    ['practice', 'sift'],
    ['practice=merge', 'merge'],
    ['w=1,2,3&practice=codes&step=3', 'codes'],
    ['t=abc&practice=decode&seed=4', 'decode'],
    ['practice=bogus', 'sift'],
    ['practices', null],
    ['step=1&practiced=merge', null],
    ['', null],
  ];
  for (const [fragment, kind] of cases) assert.equal(kindWanted(fragment), kind, fragment);
  assert.deepEqual(PRACTICE_KINDS, ['sift', 'merge', 'codes', 'decode']);
});

test('the summary lists the steps to revisit in the build\'s order, each once', () => {
  practice.revisit = new Set([10, 9, 100, 2, 9]);
  assert.deepEqual(stepsToRevisit(), [2, 9, 10, 100]);
  practice.revisit = new Set();
});

test('every rule the summary counts has its words in both languages, and every kind its name', () => {
  const rules = [...new Set(Object.values(RULE_OF))].concat(['taken', 'lightest', 'heapTie', 'edges', 'bitSide', 'shown']);
  for (const lang of ['en', 'zh']) {
    assert.deepEqual(Object.keys(PRACTICE_TEXT[lang].rules).sort(), rules.sort(), lang);
    for (const rule of rules) assert.ok(PRACTICE_TEXT[lang].rules[rule].length > 3, `${lang} ${rule}`);
    for (const kind of PRACTICE_KINDS) assert.ok(PRACTICE_TEXT[lang].kinds[kind], `${lang} ${kind}`);
  }
  assert.deepEqual(Object.keys(PRACTICE_TEXT.en).sort(), Object.keys(PRACTICE_TEXT.zh).sort());
});

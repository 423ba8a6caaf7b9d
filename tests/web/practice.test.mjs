// Practice's grading (practice_sift.js, the hint practice.js): the question each decision of a sift
// asks, its right answer by the heap's rules, the hint, why every wrong
// answer is wrong, what the learner meant, and how practice names a node.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { complete, state } from '../../web/stepper/model/model.js';
import { unfold } from '../../web/stepper/model/micro.js';
import { hintOf, kindWanted, PRACTICE_KINDS } from '../../web/stepper/practice/practice.js';
import { meant, questionAt, siftReason, whyWrong } from '../../web/stepper/practice/practice_sift.js';
import { nodeName } from '../../web/stepper/practice/practice_state.js';
import { microSentence } from '../../web/stepper/model/sentences.js';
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
      // The sifted node is named as practice names nodes: its weight and leaves.
      const x = question.name(hole);
      const w = weight(hole);
      const answers = ['stay', ...Array.from({ length: size }, (_, slot) => slot)].filter((given) => given !== right);
      for (const given of answers) {
        let kind;
        let expected;
        if (!down) {
          const p = (hole - 1) >> 1;
          if (given !== 'stay' && given !== p) [kind, expected] = ['notParent', text.notParent(x, hole, p)];
          else if (given === p) [kind, expected] = ['parentStops', text.parentStops(weight(p), p, x)];
          else {
            const why = weight(p) === w ? rules.rulePass.toLowerCase() : text.heavierMoves;
            [kind, expected] = [weight(p) === w ? 'parentPasses' : 'parentMoves', text.parentMoves(weight(p), p, x, why)];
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
          } else if (given === 'stay') [kind, expected] = ['childRises', text.childRises(weight(c), c, x, kids.length === 1)];
          else {
            const why = weight(c) === w ? rules.ruleStop.toLowerCase() : text.heavierStops;
            [kind, expected] = [weight(c) === w ? 'childEqualStops' : 'childStops', text.childStops(weight(c), c, x, why, kids.length === 1)];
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
  assert.equal(whyWrong(question, 0), 'Going down, 2 (#1) in slot 1 can only move to one of its children, in slots 3 and 4, or stay where it is.');
  state.lang = 'zh';
  assert.equal(whyWrong(question, 4), '它的两个孩子都是 1（槽位 3 和槽位 4）：两个孩子相等时取左孩子，即槽位 3。');
  assert.equal(whyWrong(question, 0), '下沉时，槽位 1 的 2 (#1) 只能移到它的一个孩子（槽位 3 或槽位 4），或者留在原处。');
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

test('every rule the summary counts has its words in both languages, and every kind its name', () => {
  const rules = [...new Set(Object.values(RULE_OF))].concat(['taken', 'lightest', 'heapTie', 'edges', 'bitSide', 'shown']);
  for (const lang of ['en', 'zh']) {
    assert.deepEqual(Object.keys(PRACTICE_TEXT[lang].rules).sort(), rules.sort(), lang);
    for (const rule of rules) assert.ok(PRACTICE_TEXT[lang].rules[rule].length > 3, `${lang} ${rule}`);
    for (const kind of PRACTICE_KINDS) assert.ok(PRACTICE_TEXT[lang].kinds[kind], `${lang} ${kind}`);
  }
  assert.deepEqual(Object.keys(PRACTICE_TEXT.en).sort(), Object.keys(PRACTICE_TEXT.zh).sort());
});

test("the sifted node's own slot means it stays: right where it stays, and graded as staying where it moves", () => {
  for (const name of ['ties', 'equal', 'text']) {
    showing(name);
    for (const { question } of questions()) {
      assert.equal(meant(question, question.hole), 'stay', `${name} ${question.k}.${question.j}`);
      assert.equal(meant(question, 'stay'), 'stay');
      for (let slot = 0; slot < question.size; slot++) if (slot !== question.hole) assert.equal(meant(question, slot), slot);
      // Where the node moves, its own slot is graded as "it stays".
      if (question.right !== 'stay') assert.equal(siftReason(question, meant(question, question.hole)).rule, question.down ? 'rises' : siftReason(question, 'stay').rule);
    }
  }
});

test('"the lighter child" is said only of two children; of one, "its only child", in both languages', () => {
  let one = 0;
  let two = 0;
  for (const name of ['ties', 'equal', 'text']) {
    for (const lang of ['en', 'zh']) {
      showing(name, lang);
      for (const { question } of questions()) {
        if (!question.down) continue;
        const kids = [2 * question.hole + 1, 2 * question.hole + 2].filter((slot) => slot < question.size);
        const given = question.right === 'stay' ? kids.find((slot) => slot === question.decide.lit[1]) : 'stay';
        const said = whyWrong(question, given);
        const [lighter, only] = lang === 'en' ? ['lighter child', 'Its only child'] : ['较轻的孩子', '它唯一的孩子'];
        if (kids.length === 1) {
          one++;
          assert.ok(said.startsWith(only) && !said.includes(lighter), said);
        } else {
          two++;
          assert.ok(said.includes(lighter) && !said.includes(only), said);
        }
      }
    }
  }
  assert.ok(one > 0 && two > 0, `${one} of one child, ${two} of two`);
});

test('a node is named so that it cannot be mistaken: its weight with its leaves, as the drawings show them', () => {
  showing('ties');
  // 2 (#3 #4) is the join of the two 1s; the root lists its first two leaves, then its last.
  assert.deepEqual([0, 3, 6, 7, 10].map(nodeName), ['5 (#0)', '1 (#3)', '2 (#3 #4)', '4 (#3 #4 #1)', '22 (#2 #0 … #5)']);
  showing('text');
  assert.deepEqual([0, 5, 8].map(nodeName), ['5 (a)', '2 (dc)', '11 (ardc…)']);
  // No two nodes of a build share a name, whatever their weights.
  for (const name of ['ties', 'equal', 'text']) {
    const data = showing(name);
    const names = data.tree.nodes.map((node) => nodeName(node.id));
    assert.equal(new Set(names).size, names.length, `${name}: ${names}`);
  }
  // The equal parent passed on the way up is told from the node climbing.
  const data = showing('equal');
  const tie = state.micro.flat().find((micro) => micro.action === 'up' && micro.tie === 'pass');
  if (tie) {
    const said = microSentence(tie, nodeName);
    const [a, b] = tie.lit;
    assert.ok(said.includes(nodeName(tie.nodes[a])) && said.includes(nodeName(tie.nodes[b])) && nodeName(tie.nodes[a]) !== nodeName(tie.nodes[b]), said);
  }
  assert.ok(data.tree.nodes.length > 5);
});

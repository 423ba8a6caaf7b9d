// Practice's record of answers (practice_log.js): what an entry may hold, and
// what a summary counts from the entries: one mistake a question however
// many tries, a repeated answer graded once, the tries by rule, the steps.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  logEntry, missed, nodeAnswer, nodeOfAnswer, slotAnswer, slotOf, STAYS, tally, triedBefore,
} from '../../web/stepper/practice/practice_log.js';

const sift = (number, step, stepKind = 'removal') => ({ number, step, stepKind, slot: 1, node: '5 (#0)', direction: 'down' });
const entry = (fields) => logEntry({ kind: 'sift', right: STAYS, time: 10, ...fields });

test('an entry holds its facts, frozen, and refuses what cannot be', () => {
  const made = entry({ question: sift(1, 4), answered: slotAnswer(3), verdict: 'wrong', rule: 'rises', hint: 1, time: 1234.6 });
  assert.deepEqual(
    { ...made, question: { ...made.question } },
    { kind: 'sift', question: sift(1, 4), answered: 'slot 3', right: 'stays', verdict: 'wrong', rule: 'rises', hint: true, time: 1235 }
  );
  assert.ok(Object.isFrozen(made) && Object.isFrozen(made.question));
  const refused = [
    ['a kind of its own', { kind: 'heaps', question: sift(1, 4), answered: STAYS, verdict: 'right' }],
    ['a verdict of its own', { question: sift(1, 4), answered: STAYS, verdict: 'maybe' }],
    ['no question number', { question: { ...sift(1, 4), number: 0 }, answered: STAYS, verdict: 'right' }],
    ['no kind of step', { question: { ...sift(1, 4), stepKind: 'merge' }, answered: STAYS, verdict: 'right' }],
    ['a right answer that is not the right one', { question: sift(1, 4), answered: 'slot 3', verdict: 'right' }],
    ['a wrong answer that is the right one', { question: sift(1, 4), answered: STAYS, verdict: 'wrong', rule: 'rises' }],
    ['a wrong answer without its rule', { question: sift(1, 4), answered: 'slot 3', verdict: 'wrong' }],
    ['a rule on a right answer', { question: sift(1, 4), answered: STAYS, verdict: 'right', rule: 'rises' }],
    ['an answer beside "Show me"', { question: sift(1, 4), answered: STAYS, verdict: 'shown' }],
    ['an empty answer', { question: sift(1, 4), answered: '', verdict: 'wrong', rule: 'rises' }],
    ['no right answer', { question: sift(1, 4), answered: STAYS, verdict: 'right', right: '' }],
    ['a time before the start', { question: sift(1, 4), answered: STAYS, verdict: 'right', time: -1 }],
  ];
  for (const [name, fields] of refused) assert.throws(() => entry(fields), TypeError, name);
  assert.equal(entry({ question: sift(2, 4), verdict: 'shown' }).answered, null, '"Show me" answers nothing');
});

test('the answers written and read back: slots, nodes, codes', () => {
  assert.deepEqual([slotAnswer(0), slotAnswer(12), nodeAnswer(7)], ['slot 0', 'slot 12', '#7']);
  assert.deepEqual([slotOf('slot 12'), slotOf(STAYS), slotOf('#7'), slotOf(null)], [12, null, null, null]);
  assert.deepEqual([nodeOfAnswer('#7'), nodeOfAnswer('slot 7'), nodeOfAnswer('0110')], [7, null, null]);
});

test('a summary counts a question once however many tries, and "Show me" after a wrong try adds no mistake', () => {
  const entries = [
    entry({ question: sift(1, 0, 'load'), answered: STAYS, verdict: 'right' }),
    // Two wrong tries, a hint, then Show me: one mistake, two tries by rule.
    entry({ question: sift(2, 1), answered: 'slot 3', verdict: 'wrong', rule: 'lighterChild' }),
    entry({ question: sift(2, 1), answered: 'slot 0', verdict: 'wrong', rule: 'onlyChild', hint: true }),
    entry({ question: sift(2, 1), verdict: 'shown', hint: true }),
    // Shown without a try: a mistake of its own.
    entry({ question: sift(3, 3, 'insertion'), verdict: 'shown' }),
    // Wrong, then right: a mistake, its step to revisit.
    entry({ question: sift(4, 1), answered: STAYS, right: 'slot 4', verdict: 'wrong', rule: 'rises' }),
    entry({ question: sift(4, 1), answered: 'slot 4', right: 'slot 4', verdict: 'right' }),
  ];
  assert.deepEqual(tally(entries), {
    questions: 4,
    mistakes: 3,
    wrong: 3,
    shown: 2,
    hints: 2,
    rules: { lighterChild: 1, onlyChild: 1, shown: 2, rises: 1 },
    stepKinds: { load: 0, removal: 2, insertion: 1 },
    revisit: [1, 3],
  });
  assert.deepEqual(tally([]), { questions: 0, mistakes: 0, wrong: 0, shown: 0, hints: 0, rules: {}, stepKinds: { load: 0, removal: 0, insertion: 0 }, revisit: [] });
  assert.equal(triedBefore(entries, 2, 'slot 3'), true, 'the same answer to the same question');
  assert.equal(triedBefore(entries, 1, 'slot 3'), false, 'another question');
  assert.equal(triedBefore(entries, 2, 'slot 4'), false, 'another answer');
  assert.deepEqual([1, 2, 3, 4, 5].map((number) => missed(entries, number)), [false, true, true, true, false]);
});

test('the codes: a question a leaf, each code given in its bits alone', () => {
  const leaf = (number, position) => ({ number, leaf: position, node: `1 (#${position})` });
  const entries = [
    logEntry({ kind: 'codes', question: leaf(1, 0), answered: '10', right: '10', verdict: 'right', time: 0 }),
    logEntry({ kind: 'codes', question: leaf(2, 1), answered: '11010', right: '1101', verdict: 'wrong', rule: 'codeLong', time: 5 }),
    logEntry({ kind: 'codes', question: leaf(2, 1), right: '1101', verdict: 'shown', time: 9 }),
  ];
  const counted = tally(entries);
  assert.deepEqual([counted.questions, counted.mistakes, counted.wrong, counted.shown], [2, 1, 1, 1]);
  assert.deepEqual([counted.stepKinds, counted.revisit], [{ load: 0, removal: 0, insertion: 0 }, []], 'no step to revisit');
  assert.throws(() => logEntry({ kind: 'codes', question: { ...leaf(3, 2), step: 12, stepKind: 'insertion' }, answered: '0', right: '0', verdict: 'right', time: 1 }), TypeError);
  assert.throws(() => logEntry({ kind: 'merge', question: { number: 1, first: true }, answered: '#1', right: '#1', verdict: 'right', time: 1 }), TypeError);
  assert.throws(() => logEntry({ kind: 'codes', question: leaf(3, 2), answered: '11 01', right: '1101', verdict: 'right', time: 1 }), TypeError, 'written with a space, a right code is logged as its bits');
});

test("the steps to revisit stand in the build's order, each once, as numbers (step 10 after step 9)", () => {
  const entries = [10, 9, 100, 2, 9].map((step, i) =>
    entry({ question: sift(i + 1, step), answered: 'slot 3', verdict: 'wrong', rule: 'rises' }));
  assert.deepEqual(tally(entries).revisit, [2, 9, 10, 100]);
});

// A practice's result as the page writes it (web/stepper/practice/results.js):
// its fields from a record and a log, the seed it names, and its file's name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { practiceResult, resultFileName, safeName, seedOfPractice } from '../../web/stepper/practice/results.js';
import { seededWeights } from '../../web/stepper/practice/seeded.js';
import { complete } from '../../web/stepper/model/model.js';
import { ties, text } from './records.mjs';

const entry = (number, answered, right, verdict, rule = null, hint = false, time = 10 * number) =>
  Object.freeze({ kind: 'merge', question: Object.freeze({ number, step: number, stepKind: 'removal', first: number % 2 === 1 }), answered, right, verdict, rule, hint, time });

test('a result holds the record\'s weights, every answer as logged, the counts and the times', () => {
  const entries = [entry(1, '#3', '#3', 'right'), entry(2, '#1', '#4', 'wrong', 'lightest', true), entry(2, null, '#4', 'shown')];
  const counted = { questions: 2, mistakes: 1, hints: 1, shown: 1, rules: { lightest: 1, shown: 1 } };
  const data = complete(ties);
  const result = practiceResult({ name: 'Wang Fang', kind: 'merge', data, seed: null, entries, counted, started: Date.UTC(2027, 0, 2, 9), finished: Date.UTC(2027, 0, 2, 9, 4, 31, 250), program: 'huffman-trace 1.0.0' });
  assert.deepEqual(result, {
    format: 1,
    program: 'huffman-trace 1.0.0',
    name: 'Wang Fang',
    kind: 'merge',
    weights: [5, 2, 9, 1, 1, 4],
    started: '2027-01-02T09:00:00.000Z',
    finished: '2027-01-02T09:04:31.250Z',
    answers: entries.map(({ question, answered, right, verdict, rule, hint, time }) => ({ question: { ...question }, answered, right, verdict, rule, hint, time })),
    questions: 2,
    mistakes: 1,
    hints: 1,
    shown: 1,
    rules: { lightest: 1, shown: 1 },
  });
  // Its own copies: the record's weights and the log may change after.
  assert.notEqual(result.weights, data.weights);
  assert.ok(!Object.isFrozen(result.answers[0].question));
  assert.equal(JSON.parse(JSON.stringify(result)).answers[2].answered, null, '"Show me" has no answer');
});

test('a text\'s result holds its symbols and the head of the text, and a seed only where it drew what was built', () => {
  const data = complete(text);
  const counted = { questions: 0, mistakes: 0, hints: 0, shown: 0, rules: {} };
  const result = practiceResult({ name: 'x', kind: 'decode', data, seed: { seed: 7 }, entries: [], counted, started: 0, finished: 0 });
  assert.deepEqual(result.text, { unit: 'codePoint', symbols: ['a', 'b', 'c', 'd', 'r'], head: [0, 1, 4, 0, 2, 0, 3, 0, 1, 4, 0] });
  assert.equal(result.seed, 7);
  assert.equal('n' in result, false);
  assert.match(result.program, /^huffman-trace/);
  assert.deepEqual(seedOfPractice(data, 'decode', { seed: 7, n: 7 }), { seed: 7 });
  assert.equal(seedOfPractice(data, 'sift', { seed: 7, n: 7 }), null, 'a text\'s weights are its counts');
  const seeded = { weights: seededWeights(2024, 9), steps: [], tree: { root: null, nodes: [] } };
  assert.deepEqual(seedOfPractice(seeded, 'merge', { seed: 2024, n: 9 }), { seed: 2024, n: 9 });
  assert.equal(seedOfPractice(seeded, 'merge', { seed: 2025, n: 9 }), null, 'another seed');
  assert.equal(seedOfPractice(seeded, 'merge', { seed: 2024, n: 8 }), null, 'another size');
  assert.equal(seedOfPractice(seeded, 'merge', null), null);
});

test('a result\'s file is named by the learner, the kind and the seed, the name made safe for any system', () => {
  for (const [name, safe] of [
    ['Wang Fang', 'Wang_Fang'],
    ['王芳', '王芳'],
    ['a/b\\c:d*e?f"g<h>i|j', 'a_b_c_d_e_f_g_h_i_j'],
    ['..hidden.', 'hidden'],
    ['  ', 'anonymous'],
    ['tab\there\nnew', 'tab_here_new'],
    ['x'.repeat(50), 'x'.repeat(40)],
    ['😀'.repeat(41), '😀'.repeat(40)],
  ]) {
    assert.equal(safeName(name), safe, name);
  }
  assert.equal(resultFileName({ name: 'Li Wei', kind: 'merge', seed: 2024 }), 'result-Li_Wei-merge-2024.json');
  assert.equal(resultFileName({ name: 'Li Wei', kind: 'codes', seed: 0 }), 'result-Li_Wei-codes-0.json');
  assert.equal(resultFileName({ name: '', kind: 'sift' }), 'result-anonymous-sift.json');
});

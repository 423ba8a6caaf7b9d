// The page's words, one for each thing in both languages: in Chinese 父节点
// is only the heap's parent (the combined node is 合并节点), a slot is always
// 槽位 and the load 载入; and the pseudocode's lines enclosing each line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { TEXT } from '../../web/stepper/model/strings.js';
import { PRACTICE_TEXT } from '../../web/stepper/practice/practice_words.js';
import { COMPARE_TEXT } from '../../web/stepper/model/compare_words.js';
import { enclosingLines } from '../../web/stepper/model/pseudocode.js';

/// Every string of a table, functions called with marks (a list for combinedOf).
function strings(table) {
  const found = [];
  const walk = (key, value) => {
    if (typeof value === 'function') {
      const args = ['combinedOf', 'codesEmpty', 'kindsOfStep'].includes(key) ? [['a', 'b']] : Array.from({ length: value.length }, (_, i) => `⟨${i}⟩`);
      walk(key, value(...args));
    } else if (Array.isArray(value)) value.forEach((item) => walk(key, item));
    else if (value !== null && typeof value === 'object') for (const [k, v] of Object.entries(value)) walk(k, v);
    else if (typeof value === 'string') found.push([key, value]);
  };
  walk('', table);
  return found;
}

/// The Chinese strings that speak of the heap's parent, by key: comparing
/// with it, its coming down, passing an equal one, the climb's stop.
const PARENT = /^(parent|upMove|upTie|upStop|rulePass|lines|askUp|hintUp|notParent|parentStops|parentMoves|heavierMoves|pass|heavierParent|lighterParent|onlyParent)$/;

test('in Chinese, 父节点 is the heap\'s parent only, the combined node 合并节点, a slot 槽位, the load 载入', () => {
  const zh = [...strings(TEXT.zh), ...strings(PRACTICE_TEXT.zh), ...strings(COMPARE_TEXT.zh)];
  for (const [key, said] of zh) {
    if (said.includes('父节点')) assert.match(key, PARENT, `${key}: ${said}`);
    assert.doesNotMatch(said, /槽(?!位)/, `${key}: ${said}`);
    assert.doesNotMatch(said, /装入/, `${key}: ${said}`);
  }
  const combined = ['insertion', 'stays', 'arrive', 'legendCombined', 'combinedOf'];
  for (const key of combined) {
    assert.ok(strings({ [key]: TEXT.zh[key] }).some(([, said]) => said.includes('合并节点')), key);
  }
  // A node with no symbol (null) is a combined one.
  assert.equal(TEXT.zh.slotNode(0, 7, null, ''), '槽位 0：权值 7，合并节点');
  assert.equal(TEXT.zh.treeNode(7, null, ''), '合并节点，权值 7');
  assert.match(TEXT.zh.load(3), /^载入/);
});

test('the legend tells the ring of a resting slot from the outline of the node being sifted, in both languages', () => {
  for (const lang of ['en', 'zh']) {
    const [put, moving] = [TEXT[lang].legendPut, TEXT[lang].legendMoving];
    assert.notEqual(put.split(/[:：]/)[0], moving.split(/[:：]/)[0], lang);
  }
  assert.match(TEXT.en.legendPut, /^red ring/);
  assert.match(TEXT.en.legendMoving, /^red outline/);
});

test('the lines enclosing each line of the pseudocode, by the kind of step', () => {
  const cases = [
    ['load', 'input', ['build']],
    ['load', 'children', ['build', 'heapify', 'siftDown', 'whileDown']],
    ['load', 'downMove', ['build', 'heapify', 'siftDown', 'whileDown']],
    ['removal', 'take', ['build', 'loop', 'merge', 'removeMin']],
    ['removal', 'downStop', ['build', 'loop', 'merge', 'removeMin', 'callDown', 'siftDown', 'whileDown']],
    ['insertion', 'arrive', ['build', 'loop', 'merge', 'insert']],
    ['insertion', 'upMove', ['build', 'loop', 'merge', 'insert', 'whileUp']],
    ['insertion', null, []],
    ['nothing', 'take', []],
  ];
  const names = new Set(TEXT.en.lines.map(([line]) => line));
  for (const [kind, line, expected] of cases) {
    const enclosing = enclosingLines(line, kind);
    assert.deepEqual(enclosing, expected, `${kind} ${line}`);
    for (const name of enclosing) assert.ok(names.has(name), `${name} is a line of the pseudocode`);
  }
});

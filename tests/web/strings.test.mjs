// The pages' strings tables: both languages have the same keys and the same
// kinds of values, and a string that takes values shows the same ones in
// either language; every key the markup names is there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { TEXT } from '../../web/stepper/model/strings.js';
import { PRACTICE_TEXT } from '../../web/stepper/practice/practice_words.js';
import { INPUT_TEXT } from '../../web/input_words.js';
import { CHECK_TEXT } from '../../web/practice_input.js';
import { WORKSHEET_TEXT } from '../../web/stepper/practice/worksheet.js';
import { RESULT_TEXT } from '../../web/stepper/practice/results_panel.js';

/// The stepper's words, practice's, the worksheets', the results', and the
/// WebAssembly page's input's and trace check's.
const tables = { TEXT, PRACTICE_TEXT, WORKSHEET_TEXT, RESULT_TEXT, INPUT_TEXT, CHECK_TEXT };

/// The shape of a value: its kind, a function's number of parameters, an
/// array's items and an object's keys, in order.
function shape(value) {
  if (typeof value === 'function') return `function/${value.length}`;
  if (Array.isArray(value)) return value.map(shape);
  if (value !== null && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, shape(item)]));
  }
  return typeof value;
}

/// Arguments a function of a table is called with: marks that can be found
/// in what it returns (a list of symbols for the one that takes a list).
const marksFor = (count) => Array.from({ length: count }, (_, i) => `⟨${i}⟩`);
const LISTS = ['combinedOf', 'codesEmpty', 'kindsOfStep'];
const argumentsFor = (key, count) => (LISTS.includes(key) ? [marksFor(3)] : marksFor(count));

/// Every function of \p table with its path ("marks.code").
function functionsOf(table, prefix = '') {
  return Object.entries(table).flatMap(([key, value]) => {
    if (typeof value === 'function') return [[prefix + key, key, value]];
    if (value !== null && typeof value === 'object' && !Array.isArray(value)) return functionsOf(value, `${prefix}${key}.`);
    return [];
  });
}
const at = (table, path) => path.split('.').reduce((value, key) => value[key], table);

for (const [name, table] of Object.entries(tables)) {
  test(`${name} holds English and Chinese, of one shape`, () => {
    assert.deepEqual(Object.keys(table), ['en', 'zh']);
    assert.deepEqual(shape(table.zh), shape(table.en));
    assert.ok(Object.keys(table.en).length > 5);
  });

  test(`${name}: every string of either language is words, and every function gives words`, () => {
    for (const lang of ['en', 'zh']) {
      const strings = JSON.stringify(table[lang], (key, value) => value);
      assert.doesNotMatch(strings, /""/, `${lang}: an empty string`);
      for (const [path, key, f] of functionsOf(table[lang])) {
        const said = f(...argumentsFor(key, f.length));
        assert.equal(typeof said, 'string', `${lang}.${path}`);
        assert.notEqual(said.trim(), '', `${lang}.${path}`);
      }
    }
  });

  test(`${name}: a string that takes values shows the same ones in both languages`, () => {
    for (const [path, key, english] of functionsOf(table.en)) {
      const chinese = at(table.zh, path);
      const args = argumentsFor(key, english.length);
      const shown = (said) => marksFor(8).filter((mark) => said.includes(mark));
      assert.deepEqual(shown(chinese(...args)), shown(english(...args)), path);
    }
  });
}

test('the pseudocode lines name the same lines at the same depth in both languages', () => {
  const outline = (lang) => TEXT[lang].lines.map(([line, indent]) => [line, indent]);
  assert.deepEqual(outline('zh'), outline('en'));
  assert.equal(new Set(outline('en').map(([line]) => line)).size, TEXT.en.lines.length, 'each line named once');
});

test('every key the markup names (data-i18n, data-i18n-label) is a string of both languages', () => {
  const markup = readFileSync(new URL('../../web/stepper.html', import.meta.url), 'utf8');
  const keys = [...markup.matchAll(/data-i18n(?:-label)?="([^"]+)"/g)].map((match) => match[1]);
  assert.ok(keys.length > 10, `found the keys: ${keys}`);
  for (const key of keys) {
    for (const lang of ['en', 'zh']) assert.equal(typeof TEXT[lang][key], 'string', `${lang}.${key}`);
  }
});

// [key, arguments, English, Chinese]: each string that counts, at one and at more.
const COUNTS = [
  ['counter', [0, 2], 'Start (the load), 1 step to go', '开始（载入），共 1 步'],
  ['counter', [0, 4], 'Start (the load), 3 steps to go', '开始（载入），共 3 步'],
  ['load', [1], 'Loaded 1 weight: on its own it is a min-heap.', '载入 1 个权值：单独一个就是最小堆。'],
  ['input', [1], 'The 1 weight goes into slot 0: on its own it is a min-heap.', '把 1 个权值放入槽位 0：单独一个就是最小堆。'],
  [
    'tally', [1, 1, 1, 2, 2, '2.0'],
    'This step: 1 comparison, 1 move · so far: 1 comparison, 2 moves · n log₂ n = 2.0 for n = 2',
    '本步：比较 1 次，移动 1 次 · 累计：比较 1 次，移动 2 次 · n log₂ n = 2.0（n = 2）',
  ],
  ['printWeights', [1], '1 weight', '1 个权值'],
  ['printWeights', [2], '2 weights', '2 个权值'],
  ['textHead', [1, 1], "The first 1 of the text's 1 symbol; the totals count them all.", '文本共 1 个符号，这里显示前 1 个；合计按全部符号计算。'],
  ['totalHuffman', [1], 'Huffman: 1 bit', '哈夫曼编码：1 位'],
  ['totalFixed', [1, 1, 1], 'fixed-length: 1 bit (1 bit for each of 1 symbol)', '定长编码：1 位（每个符号 1 位，共 1 个符号）'],
  ['totalFixed', [4, 2, 2], 'fixed-length: 4 bits (2 bits for each of 2 symbols)', '定长编码：4 位（每个符号 2 位，共 2 个符号）'],
  ['totalText', [8, 1], 'text: 8 bits (1 byte)', '原文：8 位（1 字节）'],
  ['decodeBit', [0, 1], 'Start at the root; 1 bit to read.', '从根出发；共 1 位待读。'],
  ['decodeBit', [0, 3], 'Start at the root; 3 bits to read.', '从根出发；共 3 位待读。'],
];

test('a count of one takes the singular, more the plural, in both languages', () => {
  for (const [key, args, english, chinese] of COUNTS) {
    assert.equal(TEXT.en[key](...args), english, `en.${key}(${args})`);
    assert.equal(TEXT.zh[key](...args), chinese, `zh.${key}(${args})`);
  }
  // Every English string that takes values, given ones, counts no "1 bits".
  for (const [name, table] of Object.entries(tables)) {
    for (const [path, key, f] of functionsOf(table.en)) {
      if (LISTS.includes(key)) continue;
      const said = f(...Array(f.length).fill(1));
      assert.doesNotMatch(said, /\b1 (?:weights|nodes|steps|actions|comparisons|moves|bits|bytes|symbols|slots|mistakes|lines)\b/, `${name}.en.${path}`);
    }
  }
});

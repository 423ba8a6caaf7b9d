// The pages' strings tables: both languages have the same keys and the same
// kinds of values, and a string that takes values shows the same ones in
// either language; every key the markup names is there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { TEXT } from '../../web/stepper/strings.js';
import { PRACTICE_TEXT } from '../../web/stepper/practice.js';
import { INPUT_TEXT } from '../../web/input_words.js';
import { CHECK_TEXT } from '../../web/practice_input.js';

/// The stepper's words, practice's, and the WebAssembly page's input's and
/// trace check's.
const tables = { TEXT, PRACTICE_TEXT, INPUT_TEXT, CHECK_TEXT };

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
const argumentsFor = (key, count) => (key === 'combinedOf' ? [marksFor(3)] : marksFor(count));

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

// The decoding's walk listed node by node (text_view.js's walkMarkup), for a
// page that does not draw the finished tree: the root, then each bit and the
// node it leads to, a leaf named by its symbol, weight and code, in both
// languages.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { complete, state } from '../../web/stepper/model/model.js';
import { walkMarkup } from '../../web/stepper/views/text_view.js';
import * as records from './records.mjs';

/// Each item of \p markup: its node and its text, the bit's span unwrapped.
const items = (markup) =>
  [...markup.matchAll(/<li data-node="(\d+)"( class="leaf")?>(.*?)<\/li>/g)].map(([, id, leaf, body]) => [
    Number(id),
    Boolean(leaf),
    body.replace(/<span class="bit">([01])<\/span>/, '$1'),
  ]);

// abracadabra's tree: root 8 (11) → 0 a | 7 (6) → 4 r | 6 (4) → 1 b | 5 (2) → 3 d | 2 c.
const cases = [
  { lang: 'en', path: [8], bits: '', want: [[8, false, 'the root, 11']] },
  { lang: 'en', path: [8, 0], bits: '0', want: [[8, false, 'the root, 11'], [0, true, '0 → the leaf a (5), code 0']] },
  {
    lang: 'en',
    path: [8, 7, 6],
    bits: '11',
    want: [[8, false, 'the root, 11'], [7, false, '1 → a node of 6'], [6, false, '1 → a node of 4']],
  },
  {
    lang: 'en',
    path: [8, 7, 6, 5, 2],
    bits: '1101',
    want: [[8, false, 'the root, 11'], [7, false, '1 → a node of 6'], [6, false, '1 → a node of 4'], [5, false, '0 → a node of 2'], [2, true, '1 → the leaf c (1), code 1101']],
  },
  { lang: 'zh', path: [8, 7, 4], bits: '10', want: [[8, false, '根，11'], [7, false, '1 → 节点 6'], [4, true, '0 → 叶子 r（2），编码 10']] },
];

for (const { lang, path, bits, want } of cases) {
  test(`the walk of ${bits || 'no bit'} in ${lang}`, () => {
    state.data = complete(structuredClone(records.text));
    state.lang = lang;
    assert.deepEqual(items(walkMarkup(path, bits)), want);
  });
}

test('a symbol is escaped in the walk', () => {
  state.data = complete(structuredClone(records.text));
  state.data.symbols = state.data.symbols.map((symbol) => (symbol === 'a' ? '<&>' : symbol));
  state.lang = 'en';
  assert.match(walkMarkup([8, 0], '0'), /the leaf &#60;&#38;&#62; \(5\)/);
});

test('a tree of one leaf: its root is the leaf, code 0', () => {
  state.data = { weights: [4], symbols: ['a'], steps: [], tree: { root: 0, nodes: [{ id: 0, weight: 4, position: 0 }] }, codes: [{ weight: 4, position: 0, code: '0', length: 1, canonical: '0' }] };
  state.lang = 'en';
  assert.deepEqual(items(walkMarkup([0], '0')), [[0, true, 'the leaf a (4), code 0']]);
  assert.deepEqual(items(walkMarkup([0], '')), [[0, true, 'the leaf a (4), code 0']]);
});

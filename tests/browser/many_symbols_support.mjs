// Shared by the native and the WebAssembly page's tests of a record without
// steps: a text of a few hundred distinct characters, and the checks of what
// such a page shows against huffman-trace's own output.
import assert from 'node:assert/strict';
import { shownText, decodePath, accessibilityProblems } from './support.mjs';

/// 300 distinct Chinese characters, the i-th (i * 7 mod 300) + 1 times
/// (more than the 1000 symbols the page holds), in an order of their own.
export const chineseText = Array.from({ length: 300 }, (_, i) => String.fromCodePoint(0x4e00 + ((i * 37) % 300)).repeat(1 + ((i * 7) % 300) % 9)).join('');

/// The stepping parts of the page, which a record without steps hides.
const STEPPING = ['#heap-svg', '#forest-svg', '#heap-array', '[data-pseudocode]', '#slider', '#first', '#play', '#next', '#trace-line', '#practice-toggle', '#save', '[data-zoom]', '[data-legend]'];

/// How the page names a symbol in the text's view.
const STAND_IN = { 'U+0020': '␣', 'U+0009': '⇥', 'U+000A': '↵', 'U+000D': '␍' };
const short = (name) => STAND_IN[name] || name;

/// Checks \p page, showing \p record (huffman-trace --json of a text of
/// more distinct symbols than the page draws), against \p report (its
/// totals and bits as the command line writes them, textReport()): the note
/// in both languages, nothing that steps, the code table, the totals, the
/// text, decoding bit by bit with the walk listed, keys that move nothing,
/// and axe-core in both languages.
export async function checkLeftOutPage(page, record, report) {
  const n = record.codes.length;
  await page.waitForSelector('[data-steps-left-out-note]:not([hidden])');
  assert.equal(record.stepsLeftOut, true);
  assert.deepEqual(record.steps, []);
  assert.equal(await page.getAttribute('html', 'data-steps-left-out'), '');
  assert.equal(
    await page.textContent('[data-steps-left-out-note]'),
    `${n} symbols: the page draws the steps of at most 100; here are the codes, the totals and the text.`
  );
  for (const selector of STEPPING) {
    for (const element of await page.$$(selector)) assert.equal(await element.isVisible(), false, `${selector} is hidden`);
  }
  // The code table: every leaf, left to right, with its code, length and
  // canonical code.
  const rows = await page.$$eval('#codes tbody tr', (trs) => trs.map((tr) => [...tr.children].map((td) => td.textContent)));
  assert.deepEqual(
    rows,
    record.codes.map((leaf) => [record.symbols[leaf.position], String(leaf.weight), String(leaf.position), leaf.code, String(leaf.length), leaf.canonical])
  );
  assert.equal(await page.textContent('#wpl'), `Weighted path length (WPL): ${record.wpl}`);
  let now = await shownText(page);
  assert.equal(now.visible, true);
  assert.deepEqual(now.totals, report.totals, 'the totals as the command line writes them');
  const head = record.text.head;
  assert.equal(now.cells.length, head.length);
  assert.deepEqual(now.cells.map(([symbol]) => symbol), head.map((position) => short(record.symbols[position])));
  const codes = [];
  for (const leaf of record.codes) codes[leaf.position] = leaf.code;
  const bits = head.map((position) => codes[position]).join('');
  assert.ok(report.bits.startsWith(bits), 'the codes under the symbols are the start of the bits');
  assert.deepEqual(now.cells.map(([, code]) => code), head.map((position) => codes[position]));
  if (head.length < record.text.symbols) assert.match(now.note, new RegExp(`first ${head.length} of the text's ${record.text.symbols} symbols`));
  assert.equal(now.row, bits);
  // Decoding: by button and by key, through the first three symbols; the
  // path is listed node by node, the leaf reached named.
  const through = codes[head[0]].length + codes[head[1]].length + codes[head[2]].length;
  for (let walked = 0; walked <= through; walked++) {
    if (walked > 0 && walked % 2) await page.click('[data-decode-next]');
    else if (walked > 0) {
      await page.focus('[data-decode-row]');
      await page.keyboard.press('ArrowRight');
    }
    now = await shownText(page);
    const expected = decodePath(record, bits, walked);
    assert.equal(now.bit, walked);
    assert.equal(now.path, expected.path, `the path after ${walked} bits`);
    assert.equal(now.decoded, expected.read.map(short).join(''));
    assert.equal(now.leaf !== '', expected.atLeaf);
    const walk = await page.$$eval('[data-decode-walk] li', (items) => items.map((item) => [item.dataset.node, item.textContent]));
    assert.deepEqual(walk.map(([id]) => id).join(' '), expected.path, `the walk listed after ${walked} bits`);
    const ids = expected.path.split(' ');
    const last = record.tree.nodes[ids[ids.length - 1]];
    if (expected.atLeaf) {
      const code = codes[last.position];
      assert.equal(walk[walk.length - 1][1], `${code[code.length - 1]} → the leaf ${short(record.symbols[last.position])} (${last.weight}), code ${code}`);
    } else if (ids.length > 1) {
      assert.equal(walk[walk.length - 1][1], `${bits[walked - 1]} → a node of ${last.weight}`);
    } else {
      assert.equal(walk[0][1], `the root, ${record.tree.nodes[record.tree.root].weight}`);
    }
  }
  assert.equal(now.lit + now.litLeaf, '', 'no drawing to light');
  // The stepper's keys move nothing and write no step into the address.
  await page.evaluate(() => document.activeElement.blur());
  for (const key of ['ArrowRight', 'End', ' ', 'PageDown', 'ArrowDown']) await page.keyboard.press(key);
  assert.equal(await page.getAttribute('html', 'data-step'), null);
  assert.doesNotMatch(await page.evaluate(() => location.hash), /step=/);
  assert.equal((await shownText(page)).bit, through, 'nor do they move the decoding');
  assert.deepEqual(await accessibilityProblems(page), [], 'axe in English');
  await page.click('#lang');
  assert.equal(
    await page.textContent('[data-steps-left-out-note]'),
    `${n} 个符号：本页最多画出 100 个符号的构造步骤；这里给出编码、合计和文本。`
  );
  assert.equal(await page.textContent('#codes th:nth-last-child(2)'), '码长');
  assert.equal(await page.textContent('#codes th:last-child'), '范式编码');
  now = await shownText(page);
  assert.equal(now.bit, through, 'the decoding stays where it was');
  assert.deepEqual(await accessibilityProblems(page), [], 'axe in Chinese');
}

// The page of a text in chromium: its symbols beside every node, the text
// with its codes, the command line's totals, the decoding of its bits, the
// code table's position column named for a text, and one distinct symbol.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, watchedPage, pageFile, trace, textReport, numbersOf, shownText, decodePath, accessibilityProblems } from './support.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

/// How the page shows a symbol's name in a caption or a cell.
const STAND_IN = { 'U+0020': '␣', 'U+0009': '⇥', 'U+000A': '↵', 'U+000D': '␍' };
const short = (name) => STAND_IN[name] || name;

/// The caption of node \p id: its symbols left to right, as many as fit in
/// four characters, then an ellipsis when some are left out.
function caption(record, id) {
  const names = [];
  const walk = (nodeId) => {
    const node = record.tree.nodes[nodeId];
    if (node.position !== undefined) names.push(short(record.symbols[node.position]));
    else {
      walk(node.left);
      walk(node.right);
    }
  };
  walk(id);
  let said = names[0];
  let shown = 1;
  while (shown < names.length && [...said].length + [...names[shown]].length <= 4) said += names[shown++];
  return shown < names.length ? `${said}…` : said;
}

const long = 'abc哈'.repeat(300);  // 1200 symbols: the page holds the first 1000
const texts = [
  { name: 'a short text', source: ['--text=abracadabra'], rank: 'Rank in code point order' },
  { name: 'Chinese, spaces and a newline', source: ['--text=哈夫曼 树\n哈夫曼'], rank: 'Rank in code point order' },
  { name: 'bytes', source: ['--bytes', '--text=héé'], rank: 'Rank in byte order' },
  { name: 'one distinct symbol', source: ['--text=aaaa'], rank: 'Rank in code point order' },
  { name: 'a long text', source: [`--text=${long}`], rank: 'Rank in code point order', head: 1000 },
];

for (const { name, source, rank, head } of texts) {
  test(`the text with its codes, the totals and the decoding: ${name}`, async () => {
    const record = JSON.parse(trace(['--json', ...source]));
    const report = textReport(source);
    const { page, context, seen } = await watchedPage(browser);
    await page.goto(pageFile(trace(['--html', ...source])));
    await page.keyboard.press('End');
    let now = await shownText(page);
    assert.equal(now.visible, true);
    // The totals: the numbers of the command line's four lines, in order.
    assert.deepEqual(now.totals.map(numbersOf), report.totals.map(numbersOf));
    // Each symbol with its code beneath: together, the command line's bits.
    const shownBits = now.cells.map(([, code]) => code).join('');
    assert.equal(now.cells.length, head ?? record.text.symbols);
    if (head) {
      assert.ok(report.bits.startsWith(shownBits), 'the head codes the start of the text');
      assert.match(now.note, new RegExp(`first ${head} of the text's ${record.text.symbols} symbols`));
    } else {
      assert.equal(shownBits, report.bits);
      assert.equal(now.note, '');
    }
    assert.deepEqual(
      now.cells.map(([symbol]) => symbol),
      record.text.head.map((position) => short(record.symbols[position]))
    );
    assert.equal(now.headings[2], rank);
    // The decoding walks the bits, by button and by key, lighting the path.
    assert.equal(now.row, shownBits);
    assert.equal(now.bits, shownBits.length);
    const walks = head ? [1, 2, 3, 4, 5, 6, 7, 8, shownBits.length] : Array.from({ length: shownBits.length + 1 }, (_, i) => i);
    for (const walked of walks) {
      if (walked === shownBits.length && head) await page.click('[data-decode-last]');
      else if (walked > 0 && walked % 2) await page.click('[data-decode-next]');
      else if (walked > 0) {
        await page.focus('[data-decode-row]');
        await page.keyboard.press('ArrowRight');
      }
      now = await shownText(page);
      const expected = decodePath(record, shownBits, walked);
      assert.equal(now.bit, walked);
      assert.equal(now.path, expected.path, `the path after ${walked} bits`);
      const ids = expected.path.split(' ');
      assert.equal(now.lit, (expected.atLeaf ? ids.slice(0, -1) : ids).join(' '), `lit after ${walked} bits`);
      assert.equal(now.litLeaf, expected.atLeaf ? ids[ids.length - 1] : '');
      assert.equal(now.decoded, expected.read.map(short).join(''));
      assert.equal(now.leaf !== '', expected.atLeaf);
      assert.deepEqual(now.disabled, [walked === 0, walked === 0, walked === shownBits.length, walked === shownBits.length]);
    }
    assert.equal(await page.getAttribute('html', 'data-step'), String(record.steps.length - 1), 'the keys of the bits move no step');
    await page.focus('[data-decode-row]');
    await page.keyboard.press('Home');
    now = await shownText(page);
    assert.equal(now.bit, 0);
    assert.equal(now.path, String(record.tree.root));
    // In Chinese: the same numbers, the column named, the buttons in Chinese.
    await page.click('#lang');
    now = await shownText(page);
    assert.deepEqual(now.totals.map(numbersOf), report.totals.map(numbersOf));
    assert.equal(now.headings[2], rank.includes('byte') ? '按字节顺序的序号' : '按码点顺序的序号');
    assert.equal(await page.textContent('[data-decode-next]'), '下一位');
    // Leaving the last step hides the section and takes the marks off the
    // forest (a bit walked first, so that the path holds a node of the
    // forest before the end).
    if (record.steps.length > 1) {
      await page.click('[data-decode-next]');
      await page.keyboard.press('ArrowLeft');
      now = await shownText(page);
      assert.equal(now.visible, false);
      assert.equal(now.lit + now.litLeaf, '');
      // Nor do the micro-steps of an earlier step put them back.
      await page.evaluate(() => window.HuffmanStepper.go(0, 0));
      await page.evaluate(() => window.HuffmanStepper.substep(1));
      assert.equal(await page.locator('#forest-svg .decode-path, #forest-svg .decode-leaf').count(), 0, 'no path lit during the load');
    }
    assert.deepEqual(seen.errors, []);
    await context.close();
  });
}

test('every node of the heap tree, the array and the forest shows its symbols beside its count', async () => {
  const source = ['--text=abracadabra 哈夫曼'];
  const record = JSON.parse(trace(['--json', ...source]));
  const { page, context } = await watchedPage(browser);
  await page.goto(pageFile(trace(['--html', ...source])) + '#step=0');
  for (let k = 0; k < record.steps.length; k++) {
    if (k > 0) await page.keyboard.press('ArrowRight');
    const drawn = await page.evaluate(() => ({
      array: [...document.querySelectorAll('#heap-array [data-slot] span')].map((span) => [span.textContent, span.dataset.caption]),
      tree: [...document.querySelectorAll('#heap-svg .node')].map((group) => [
        Number(group.dataset.node),
        group.querySelector('text').textContent,
        group.querySelector('text.caption')?.textContent,
      ]),
      forest: [...document.querySelectorAll('#forest-svg [data-node]')].map((group) => [
        Number(group.dataset.node),
        group.querySelector(group.classList.contains('leaf') ? 'text.small' : 'text.caption')?.textContent,
      ]),
    }));
    const step = record.steps[k];
    assert.deepEqual(
      drawn.array,
      step.nodes.map((id) => [String(record.tree.nodes[id].weight), caption(record, id)]),
      `the array at step ${k}`
    );
    for (const [id, weight, said] of drawn.tree) {
      assert.deepEqual([weight, said], [String(record.tree.nodes[id].weight), caption(record, id)], `tree node ${id} at step ${k}`);
    }
    for (const [id, said] of drawn.forest) {
      const node = record.tree.nodes[id];
      const expected = node.position === undefined ? caption(record, id) : record.symbols[node.position];
      assert.equal(said, expected, `forest node ${id} at step ${k}`);
    }
  }
  // The screen reader's name of a slot names the leaf's symbol.
  await page.keyboard.press('Home');
  const label = await page.getAttribute('#heap-array [data-slot="0"]', 'aria-label');
  const first = record.tree.nodes[record.steps[0].nodes[0]];
  assert.ok(label.includes(`weight ${first.weight}, symbol ${record.symbols[first.position]}`), label);
  await context.close();
});

test('one distinct symbol: code 0, and every count in the singular where it is one', async () => {
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(pageFile(trace(['--html', '--text=a'])));
  const words = async () => page.evaluate(() => document.getElementById('stepper').innerText);
  assert.equal(await page.textContent('#codes tbody td.code'), '0');
  for (const lang of ['en', 'zh']) {
    const said = await words();
    assert.doesNotMatch(said, /\b1 (weights|symbols|bits|bytes|comparisons|moves|steps)\b/, `${lang}: ${said}`);
    if (lang === 'en') {
      assert.match(said, /Loaded 1 weight\b/);
      assert.match(said, /fixed-length: 1 bit \(1 bit for each of 1 symbol\)/);
    } else {
      assert.match(said, /载入 1 个权值/);
    }
    await page.click('#lang');
  }
  await page.click('[data-decode-next]');
  const now = await shownText(page);
  assert.equal(now.decoded, 'a');
  assert.equal(now.litLeaf, '0');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('axe-core finds nothing serious in the text and its decoding, in either language', async () => {
  const { page, context } = await watchedPage(browser);
  await page.goto(pageFile(trace(['--html', '--text=abracadabra'])));
  await page.keyboard.press('End');
  await page.click('[data-decode-next]');
  for (const lang of ['en', 'zh']) {
    assert.deepEqual(await accessibilityProblems(page), [], lang);
    await page.click('#lang');
  }
  await context.close();
});

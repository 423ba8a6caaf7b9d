// The page of a text of more distinct symbols than the page draws the steps
// of (256 bytes, a few hundred Chinese characters): the note in place of the
// stepper, the code table, the totals and the text of the command line, the
// decoding's walk without a drawing, the keys, the print layout, 390 px,
// decoding practised beside the walk, and axe-core in both languages.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, watchedPage, pageFile, trace, textReport, shownText, accessibilityProblems } from './support.mjs';
import { checkLeftOutPage, chineseText } from './many_symbols_support.mjs';
import { decodeBits, waitQuestion } from './practice_support.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Every byte, each a different number of times (1 to 7), in no order.
// A folder of its own: a name made of the process id alone can be another
// run's on a machine shared by several of them.
const folder = mkdtempSync(path.join(tmpdir(), 'huffman-256-bytes-'));
const bytesFile = path.join(folder, 'bytes.bin');
const bytes = [];
for (let i = 0; i < 256; i++) for (let r = 0; r <= i % 7; r++) bytes.push((i * 151) % 256);
writeFileSync(bytesFile, Buffer.from(bytes));
process.on('exit', () => rmSync(folder, { recursive: true, force: true }));

const sources = [
  { name: '256 distinct bytes', source: ['--bytes', `--file=${bytesFile}`], symbols: 256 },
  { name: 'a few hundred distinct Chinese characters', source: [`--text=${chineseText}`], symbols: 300 },
];

for (const { name, source, symbols } of sources) {
  test(`a page without steps: ${name}`, async () => {
    const record = JSON.parse(trace(['--json', ...source]));
    assert.equal(record.codes.length, symbols);
    const { page, context, seen } = await watchedPage(browser);
    await page.goto(pageFile(trace(['--html', ...source])));
    await checkLeftOutPage(page, record, textReport(source));
    assert.deepEqual(seen.errors, []);
    assert.deepEqual(seen.requests, []);
    await context.close();
  });
}

test('a page without steps prints its codes and text, not a tree, and fits 390 px', async () => {
  const source = [`--text=${chineseText}`];
  const record = JSON.parse(trace(['--json', ...source]));
  const { page, context, seen } = await watchedPage(browser, { viewport: { width: 390, height: 800 } });
  await page.goto(pageFile(trace(['--html', ...source])));
  await page.waitForSelector('[data-steps-left-out-note]:not([hidden])');
  for (const language of ['en', 'zh']) {
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= 390, `${language}: ${wide} px wide`);
    assert.deepEqual(await accessibilityProblems(page), [], `axe at 390 px in ${language}`);
    if (language === 'en') await page.click('#lang');
  }
  await page.emulateMedia({ media: 'print' });
  await page.waitForFunction(() => document.querySelector('#print-steps [data-print-text]'));
  const paper = await page.evaluate(() => ({
    rows: document.querySelectorAll('#print-steps .print-codes tbody tr').length,
    columns: document.querySelectorAll('#print-steps .print-codes table:first-child th').length,
    drawings: document.querySelectorAll('#print-steps svg:not([data-plot])').length,  // the methods' plot is no tree
    steps: document.querySelectorAll('#print-steps [data-print-step]').length,
    note: document.querySelector('#print-steps .print-input').textContent,
    symbols: document.querySelectorAll('#print-steps [data-print-text] .text-symbols li').length,
  }));
  assert.equal(paper.rows, record.codes.length, 'every code on paper');
  assert.equal(paper.columns, 6, 'symbol, weight, rank, code, length, canonical');
  assert.equal(paper.drawings, 0, 'no drawing of the tree of hundreds of leaves');
  assert.equal(paper.steps, 0);
  assert.match(paper.note, /300 个符号/);
  assert.equal(paper.symbols, record.text.head.length);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a page with steps after one without them (the hook the WebAssembly page calls) draws them again', async () => {
  const big = JSON.parse(trace(['--json', `--text=${chineseText}`]));
  const small = JSON.parse(trace(['--json', '--text=abracadabra']));
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(pageFile(trace(['--html', '--text=abracadabra'])));
  await page.evaluate((record) => window.HuffmanStepper.show(record), big);
  await page.waitForSelector('html[data-steps-left-out]');
  assert.equal(await page.isVisible('#heap-svg'), false);
  await page.evaluate((record) => window.HuffmanStepper.show(record), small);
  assert.equal(await page.getAttribute('html', 'data-steps-left-out'), null);
  assert.equal(await page.isVisible('[data-steps-left-out-note]'), false);
  assert.equal(await page.isVisible('#heap-svg'), true);
  assert.equal(await page.isVisible('#slider'), true);
  await page.keyboard.press('End');
  assert.equal(await page.getAttribute('html', 'data-step'), String(small.steps.length - 1));
  await page.click('[data-decode-next]');
  const now = await shownText(page);
  assert.equal(now.lit, String(small.tree.root), 'the finished tree is drawn and lit again');
  assert.equal(await page.isVisible('[data-decode-walk]'), false, 'the walk is only for a page without the drawing');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a worksheet is of a seed\'s weights only beside a page without steps', async () => {
  const { page, context, seen } = await watchedPage(browser);
  const file = pageFile(trace(['--html', `--text=${chineseText}`]));
  await page.goto(`${file}#worksheet`);
  await page.waitForSelector('[data-steps-left-out-note]:not([hidden])');
  assert.equal(await page.getAttribute('html', 'data-worksheet-shown'), null, 'no sheet of 300 weights');
  await page.goto(`${file}#worksheet&seed=5&n=7`);
  await page.reload();
  await page.waitForSelector('[data-worksheet]');
  assert.equal(await page.getAttribute('[data-worksheet]', 'data-n'), '7');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a link\'s step is taken out of the address of a page without steps, the rest kept', async () => {
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(`${pageFile(trace(['--html', `--text=${chineseText}`]))}#step=5&sub=2&lang`);
  await page.waitForSelector('[data-steps-left-out-note]:not([hidden])');
  assert.equal(await page.evaluate(() => location.hash), '#lang');
  assert.equal(await page.getAttribute('html', 'data-step'), null);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a page without steps: the code table sorts by tree order, symbol, count and code length, finds a symbol, and sets symbols in a monospaced face', async () => {
  // More than 100 distinct symbols, among them I, i, l, L and 1 and a space.
  const text = `${chineseText} Illl 1111 IIIII iL`;
  const record = JSON.parse(trace(['--json', `--text=${text}`]));
  assert.equal(record.stepsLeftOut, true);
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(pageFile(trace(['--html', `--text=${text}`])));
  await page.waitForSelector('[data-codes-tools]:not([hidden])');
  const rows = () =>
    page.$$eval('#codes tbody tr:not([hidden])', (trs) => trs.map((tr) => [...tr.children].map((td) => td.textContent)));
  const asRow = (leaf) => [record.symbols[leaf.position], String(leaf.weight), String(leaf.position), leaf.code, String(leaf.length), leaf.canonical];
  const bySymbol = (a, b) => a.position - b.position;
  const orders = {
    tree: record.codes,
    symbol: [...record.codes].sort(bySymbol),
    count: [...record.codes].sort((a, b) => b.weight - a.weight || bySymbol(a, b)),
    length: [...record.codes].sort((a, b) => a.length - b.length || bySymbol(a, b)),
  };
  assert.deepEqual(await rows(), orders.tree.map(asRow), 'tree order to begin with');
  for (const [order, codes] of Object.entries(orders)) {
    await page.selectOption('[data-codes-sort]', order);
    assert.deepEqual(await rows(), codes.map(asRow), `sorted by ${order}`);
  }
  // From the keyboard: the order chosen with the arrows.
  await page.focus('[data-codes-sort]');
  await page.keyboard.press('Home');
  assert.deepEqual(await rows(), orders.tree.map(asRow), 'Home in the order: tree order');
  // Finding: a letter by its case, a space by its name, a part of names, nothing.
  const find = async (query) => {
    await page.fill('[data-codes-find]', query);
    return { symbols: (await rows()).map((row) => row[0]), said: await page.textContent('[data-codes-found]') };
  };
  const n = record.codes.length;
  assert.deepEqual(await find('I'), { symbols: ['I'], said: `1 of ${n} symbols` });
  assert.deepEqual(await find('l'), { symbols: ['l'], said: `1 of ${n} symbols` });
  assert.deepEqual((await find(' ')).symbols, ['U+0020']);
  assert.deepEqual((await find('U+0')).symbols, ['U+0020']);
  assert.deepEqual(await find('龘'), { symbols: [], said: 'no symbol matches “龘”' });
  await page.selectOption('[data-codes-sort]', 'count');
  assert.deepEqual((await find('1')).symbols, ['1'], 'the search holds in another order');
  await page.click('#lang');
  assert.equal(await page.textContent('[data-codes-found]'), `${n} 个符号中的 1 个`, 'in Chinese, the order and the search kept');
  assert.deepEqual((await rows()).map((row) => row[0]), ['1']);
  assert.deepEqual((await find('')).symbols, orders.count.map((leaf) => record.symbols[leaf.position]), 'an empty search shows every row');
  // A monospaced face: I, l and 1 take the same room.
  const faces = await page.evaluate(() => {
    const cells = [...document.querySelectorAll('#codes td.symbol')];
    const advance = (symbol) => {
      const cell = cells.find((td) => td.textContent === symbol);
      const range = document.createRange();
      range.selectNodeContents(cell);
      return range.getBoundingClientRect().width;
    };
    return { family: getComputedStyle(cells[0]).fontFamily, widths: ['I', 'l', '1'].map(advance) };
  });
  assert.match(faces.family, /monospace/);
  assert.ok(Math.max(...faces.widths) - Math.min(...faces.widths) < 0.01, `I, l and 1 as wide: ${faces.widths}`);
  assert.deepEqual(await accessibilityProblems(page), []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('decoding is practised on a page without steps: the walk listed, the two children offered beside it, by mouse and by key', async () => {
  const source = [`--text=${chineseText}`];
  const record = JSON.parse(trace(['--json', ...source]));
  const { page, context, seen } = await watchedPage(browser);
  await page.goto(pageFile(trace(['--html', ...source])));
  await page.waitForSelector('[data-steps-left-out-note]:not([hidden])');
  await page.click('[data-practice-decode-start]');
  assert.match(await page.evaluate(() => location.hash), /practice=decode/);
  const { word, bits } = decodeBits(record);
  assert.equal(await page.textContent('[data-practice-bits]'), bits);
  for (const selector of ['#codes', '#decode-panel', '#text-symbols']) assert.equal(await page.isVisible(selector), false, `${selector} waits`);
  const nodes = record.tree.nodes;
  let at = record.tree.root;
  let question = await waitQuestion(page, 0);
  const decoded = [];
  for (let i = 0; i < bits.length; i++) {
    assert.equal(question.ask, 'decode');
    const offered = await page.$$eval('#practice-children [data-offered]', (buttons) => buttons.map((button) => Number(button.dataset.node)));
    assert.deepEqual(offered, [nodes[at].left, nodes[at].right], 'the two children, left then right');
    const walked = await page.$$eval('[data-practice-walk] li', (items) => items.map((item) => Number(item.dataset.node)));
    assert.equal(walked[0], record.tree.root, 'the walk starts at the root');
    const child = bits[i] === '0' ? nodes[at].left : nodes[at].right;
    if (i === 0) {
      // A wrong child first: counted and said, the question still waits.
      await page.click(`#practice-children [data-node="${bits[i] === '0' ? nodes[at].right : nodes[at].left}"]`);
      assert.equal(await page.getAttribute('html', 'data-mistakes'), '1');
      assert.match(await page.textContent('[data-practice-feedback]'), /^Not that\. Bit \d leads to the (left|right) child/);
      assert.deepEqual(await accessibilityProblems(page), [], 'axe-core while a bit is asked');
    }
    if (i % 2) {
      // From the keyboard: the focus waits on the left child; → goes to the right one.
      await page.waitForFunction(() => document.activeElement.matches('#practice-children [data-offered]'));
      if (bits[i] === '1') await page.keyboard.press('ArrowRight');
      await page.keyboard.press(i % 4 === 1 ? 'Enter' : ' ');
    } else await page.click(`#practice-children [data-node="${child}"]`);
    at = child;
    if (nodes[at].position !== undefined) {
      decoded.push(record.symbols[nodes[at].position]);
      at = record.tree.root;
    }
    question = await waitQuestion(page, question.number);
  }
  assert.equal(question, null, 'done after the last bit');
  assert.deepEqual(decoded, word.map((position) => record.symbols[position]));
  assert.equal(await page.textContent('[data-practice-decoded]'), decoded.join(''));
  assert.match(await page.textContent('[data-practice-summary]'), new RegExp(`^Done: ${bits.length} questions, 1 mistake\\.`));
  assert.equal(await page.isVisible('#codes'), true, 'the code table is back');
  await page.click('#lang');
  assert.match(await page.textContent('[data-practice-summary]'), new RegExp(`^完成：${bits.length} 道题，1 次错误。`));
  assert.deepEqual(await accessibilityProblems(page), [], 'axe-core on the summary, in Chinese');
  // Another kind asks for steps this page does not draw.
  await page.goto(`${page.url().split('#')[0]}#practice=merge`);
  await page.reload();
  await page.waitForSelector('[data-steps-left-out-note]:not([hidden])');
  assert.match(await page.textContent('[data-practice-feedback]'), /decoding alone is practised here|这里只能练习解码/);
  assert.equal(await page.getAttribute('html', 'data-practice-ask'), null);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

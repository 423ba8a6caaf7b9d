// The page of a text of more distinct symbols than the page draws the steps
// of (256 bytes, a few hundred Chinese characters): the note in place of the
// stepper, the code table, the totals and the text of the command line, the
// decoding's walk without a drawing, the keys, the print layout, 390 px and
// axe-core in both languages.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, watchedPage, pageFile, trace, textReport, shownText, accessibilityProblems } from './support.mjs';
import { checkLeftOutPage, chineseText } from './many_symbols_support.mjs';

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

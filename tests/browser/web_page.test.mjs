// The WebAssembly page (build/web/huffman.html) in chromium: what it shows for
// typed lists, step by step, against the native huffman-trace --json of the
// same list; its messages for bad input against the command line's; and the
// address that reproduces a state.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { launch, watchedPage, traceBin, json, shown, pageLists } from './support.mjs';

const pagePath = process.env.HUFFMAN_WEB_PAGE;
const skip = pagePath ? false : 'HUFFMAN_WEB_PAGE names no web page (build the web preset)';
const pageUrl = `file://${pagePath}`;

let browser;
before(async () => {
  if (!skip) browser = await launch();
});
after(async () => {
  await browser?.close();
});

/// Opens the page at \p hash and waits until its module is ready.
async function open(hash = '', options = {}) {
  const watched = await watchedPage(browser, options);
  await watched.page.goto(pageUrl + hash);
  await watched.page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  return watched;
}

/// Types \p weights into the field and builds.
async function typeWeights(page, text) {
  await page.fill('#weights', text);
  await page.press('#weights', 'Enter');
}

/// Every step of the page against the native program's record of \p weights.
async function expectSameSteps(page, record) {
  const count = Number(await page.getAttribute('html', 'data-steps'));
  assert.equal(count, record.steps.length);
  await page.evaluate(() => document.activeElement.blur());  // keys in the field edit it, not the step
  await page.keyboard.press('Home');
  for (let k = 0; k < count; k++) {
    if (k > 0) await page.keyboard.press('ArrowRight');
    const now = await shown(page);
    assert.equal(now.step, k);
    assert.equal(now.line, record.steps[k].line ?? '', `line of step ${k}`);
    assert.deepEqual(now.arrayPath, record.steps[k].path, `path of step ${k}`);
  }
  const codes = await page.$$eval('#codes tbody tr', (rows) => rows.map((row) => row.lastChild.textContent));
  assert.deepEqual(codes, record.codes.map((leaf) => leaf.code));
}

const lists = { 'the fixed weights, as the page opens': null, ...pageLists };

test('typed lists show what the program prints', { skip }, async () => {
  const { page, context, seen } = await open();
  for (const [name, weights] of Object.entries(lists)) {
    if (weights) await typeWeights(page, weights.join(name.includes('negative') ? ', ' : ' '));
    await expectSameSteps(page, json(weights ?? [0, 1, 2, 3, 4, 5, 6]));
    assert.equal(await page.textContent('#input-error'), '', name);
  }
  assert.deepEqual(seen.requests, []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('bad input shows the command line\'s message and draws nothing', { skip }, async () => {
  const cases = ['1 abc', '1.5 2', '0x10 2', '+5 2', '2147483648 1', '-2147483649 1', '5', '', '2147483647 1',
    '-2147483648 -1', '--help', Array.from({ length: 101 }, (_, i) => i).join(' ')];
  const { page, context, seen } = await open();
  for (const input of cases) {
    const words = input.split(/[\s,]+/).filter(Boolean);
    let message = '';
    try {
      execFileSync(traceBin, ['--json', '--', ...words], { stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (error) {
      assert.equal(error.status, 2);
      message = error.stderr.toString().replace(/^huffman-trace: /, '').trimEnd();
    }
    assert.notEqual(message, '', `the program refuses '${input}'`);
    await typeWeights(page, input);
    assert.equal(await page.textContent('#input-error'), message, input);
    assert.equal(await page.getAttribute('html', 'data-steps'), '0');
    assert.equal(await page.locator('#heap-array [data-slot], #forest-svg *').count(), 0, `nothing drawn for '${input}'`);
  }
  await typeWeights(page, '5 2');  // and a good list draws again
  assert.equal(await page.getAttribute('html', 'data-steps'), '4');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a text is counted by the same code', { skip }, async () => {
  const { page, context } = await open();
  await page.fill('#text', 'abracadabra 哈夫曼');
  await page.click('#build-text');
  const record = JSON.parse(execFileSync(traceBin, ['--json', '--text', 'abracadabra 哈夫曼'], { encoding: 'utf8' }));
  await expectSameSteps(page, record);
  assert.match(await page.textContent('#codes'), /哈/);
  await page.fill('#text', '');
  await page.click('#build-text');
  assert.equal(await page.textContent('#input-error'), 'empty text');
  await context.close();
});

test('a link opens the same list at the same step', { skip }, async () => {
  const record = json([1, 1, 1, 1, 2]);
  const { page, context } = await open('#w=1,1,1,1,2&step=7');
  assert.equal(await page.inputValue('#weights'), '1 1 1 1 2');
  assert.equal((await shown(page)).line, record.steps[7].line);
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('ArrowRight');
  assert.equal((await shown(page)).hash, '#w=1,1,1,1,2&step=8');
  await typeWeights(page, '4, 2 9');
  assert.equal((await shown(page)).hash, '#w=4,2,9&step=0');
  const text = await open(`#t=${encodeURIComponent('aab')}&step=3`);
  assert.equal(await text.page.inputValue('#text'), 'aab');
  assert.equal(await text.page.getAttribute('html', 'data-steps'), '4');
  assert.equal((await shown(text.page)).step, 3);
  await text.context.close();
  await context.close();
});

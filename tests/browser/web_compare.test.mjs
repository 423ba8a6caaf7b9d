// "Why a heap?" on the WebAssembly page, in chromium: for typed weights and
// a typed text the module computes the comparison, and the page's table is
// the native huffman-trace --compare --json of the same input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, launchForTests, openWebPage, trace, webPageSkip } from './support.mjs';
import { compareTable } from './compare_support.mjs';

const skip = webPageSkip;
launchForTests(skip);

test('typed weights and a typed text: the table is the program\'s comparison, the plot drawn', { skip }, async () => {
  const { page, context, seen } = await openWebPage(browser);
  const cases = [
    ['#weights', '5 2 9 1 1 4', ['--', '5', '2', '9', '1', '1', '4']],
    ['#weights', '3, 3, 3, 3, 3', ['--', '3', '3', '3', '3', '3']],
    ['#text', '哈夫曼树的编码，abracadabra', ['--text=哈夫曼树的编码，abracadabra']],
  ];
  for (const [field, typed, args] of cases) {
    await page.fill(field, typed);
    await page.click(field === '#weights' ? '#build-weights' : '#build-text');
    await page.waitForFunction((count) => document.querySelectorAll('[data-compare-table] tbody tr').length === 4 && document.documentElement.dataset.steps === String(count), 3 * (JSON.parse(trace(['--json', ...args])).weights.length - 1) + 1);
    const shown = await compareTable(page);
    assert.deepEqual(shown.methods, JSON.parse(trace(['--compare', '--json', ...args])).methods, typed);
    assert.equal(await page.$$eval('#compare-svg [data-plot-method] polyline', (lines) => lines.length), 4, typed);
  }
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.requests, []);
  await context.close();
});

// A worksheet on paper, in chromium: its heap lines laid out on A4 up to 31
// weights, the forest's room on one page and the answer key on a page of
// its own, measured in the print layout and in the PDF chromium prints.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, launchForTests, pdfPageContents, stepperPage, watchedPage } from './support.mjs';

launchForTests();

/// A4's width less the page's margins of 12 mm each side, in CSS pixels:
/// the width a printed sheet is laid out in.
const A4_CONTENT = Math.floor(((210 - 2 * 12) * 96) / 25.4);

/// Every heap line of the sheet shown, as laid out now: its name and each
/// box's slot, its rectangle and the rectangle of the number it shows.
async function laidOutLines(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('[data-worksheet-line]')].map((line) => ({
      line: line.dataset.worksheetLine,
      boxes: [...line.querySelectorAll('.box')].map((box) => {
        const { left, top, right, bottom, width } = box.getBoundingClientRect();
        const number = box.querySelector('.box-number').getBoundingClientRect();
        return { slot: Number(box.dataset.slot), left, top, right, bottom, width, number };
      }),
    }))
  );
}

test('printed on A4, a heap line of up to 31 weights keeps its numbered boxes in aligned rows of 16 within the page', async () => {
  const url = stepperPage([1, 2, 3]);
  const { page, context } = await watchedPage(browser, { viewport: { width: A4_CONTENT, height: 1000 } });
  await page.emulateMedia({ media: 'print' });
  for (const n of [7, 16, 17, 31]) {
    await page.goto(`${url}#worksheet&seed=4000000000&n=${n}`);
    await page.reload();
    await page.waitForSelector('[data-worksheet]');
    // The printout's rules come after the screen's, which they override.
    const frame = await page.$eval('#worksheet', (sheet) => [getComputedStyle(sheet).paddingLeft, getComputedStyle(sheet).borderBottomWidth]);
    assert.deepEqual(frame, ['0px', '0px'], `${n} weights: on paper the sheet has no padding and no rule under it`);
    const width = await page.evaluate(() => document.querySelector('[data-worksheet]').getBoundingClientRect().right);
    assert.ok(width <= A4_CONTENT + 0.5, `${n} weights: the sheet is ${width} px wide`);
    const weightsRight = await page.$eval('[data-worksheet-weights]', (table) => table.getBoundingClientRect().right);
    assert.ok(weightsRight <= A4_CONTENT + 0.5, `${n} weights: the weights' table ends at ${weightsRight} px`);
    const lines = await laidOutLines(page);
    assert.equal(lines[0].line, 'load');
    assert.equal(lines[0].boxes.length, n);
    for (const { line, boxes } of lines) {
      for (const box of boxes) {
        const where = `${n} weights, line ${line}, slot ${box.slot}`;
        assert.ok(box.right <= A4_CONTENT + 0.5, `${where}: ends at ${box.right} px`);
        assert.ok(box.width >= (7 * 96) / 25.4, `${where}: ${box.width} px wide, less than 7 mm`);
        assert.ok(box.number.left >= box.left && box.number.right <= box.right && box.number.bottom <= box.bottom, `${where}: its number inside it`);
        const row = Math.floor(box.slot / 16);
        const first = boxes[row * 16];
        assert.ok(Math.abs(box.top - first.top) < 0.5, `${where}: in the row of slot ${row * 16}`);
        if (box.slot >= 16) {
          const above = boxes[box.slot - 16];
          assert.ok(Math.abs(box.left - above.left) < 0.5 && box.top >= above.bottom, `${where}: under slot ${box.slot - 16}`);
        } else if (box.slot > 0) {
          assert.ok(box.left >= boxes[box.slot - 1].right, `${where}: right of slot ${box.slot - 1}`);
        }
      }
    }
  }
  await context.close();
});

/// The pages of the PDF chromium prints of \p page on A4, each as the
/// drawing operators of its content.
async function printedPages(page) {
  return pdfPageContents(await page.pdf({ format: 'A4' }));
}

/// The pages whose content strokes lines: the forest's room, whose dashed
/// border chromium draws as path segments (the boxes and rules are
/// rectangles), is the only thing of the sheet that does.
const strokedPages = (pages) => pages.flatMap((content, i) => (/ l\n/.test(content) ? [i] : []));

test('printed, the forest\'s room stands whole on one page and the answer key starts a page of its own', async () => {
  const url = stepperPage([1, 2, 3]);
  const { page, context } = await watchedPage(browser);
  // At these sizes, a page break falls inside the room (7, 31) or the key
  // would fit under the sheet's end (5), were they not kept apart.
  for (const n of [5, 7, 31]) {
    await page.goto(`${url}#worksheet&seed=7&n=${n}`);
    await page.reload();
    await page.waitForSelector('[data-worksheet]');
    const sheet = await printedPages(page);
    assert.equal(strokedPages(sheet).length, 1, `${n} weights: the forest's room on pages ${strokedPages(sheet)}`);
    await page.goto(`${url}#worksheet&seed=7&n=${n}&key`);
    await page.reload();
    await page.waitForSelector('[data-worksheet-key]');
    const withKey = await printedPages(page);
    assert.equal(strokedPages(withKey).length, 1, `${n} weights, with the key: the forest's room on pages ${strokedPages(withKey)}`);
    // The key printed alone takes as many pages as it adds to the sheet:
    // it shares none with the sheet.
    await page.addStyleTag({ content: '.worksheet > :not([data-worksheet-key]) { display: none !important; }' });
    const keyAlone = await printedPages(page);
    assert.equal(withKey.length, sheet.length + keyAlone.length, `${n} weights: ${withKey.length} pages, the sheet's ${sheet.length} and the key's ${keyAlone.length}`);
  }
  await context.close();
});

// Shared by the browser tests of both pages' "Why a heap?": the section's
// table as the page shows it.

/// The rows of [data-compare-table] as --compare --json gives the methods,
/// each method's tree as the table marks it ('heap' or 'other'), and the
/// sentence on the trees.
export async function compareTable(page) {
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll('[data-compare-table] tbody tr')];
    const number = (row, name) => Number(row.querySelector(`[data-${name}]`).dataset[name]);
    return {
      methods: rows.map((row) => ({ method: row.dataset.method, comparisons: number(row, 'comparisons'), moves: number(row, 'moves'), wpl: number(row, 'wpl') })),
      trees: rows.map((row) => row.querySelector('[data-tree]').dataset.tree),
      note: document.querySelector('[data-compare-trees]').textContent,
    };
  });
}

/// Brings the section into view, where the browser lays it out (it is not
/// laid out off the screen) and the page writes the merge of the step shown
/// (only on the screen), and waits until both are done.
export async function compareInView(page) {
  await page.locator('#compare').scrollIntoViewIfNeeded();
  await page.waitForFunction(() => {
    const root = document.documentElement.dataset;
    const written = root.stepsLeftOut !== undefined || Number(root.steps) === 0 || document.getElementById('compare-merge').dataset.shown !== '';
    return written && document.getElementById('compare-svg').getBoundingClientRect().height > 0;
  });
}

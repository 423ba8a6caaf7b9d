// Shared by the browser tests: the system's chromium through playwright-core,
// runs of the native huffman-trace, and pages written to a scratch folder.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const traceBin = process.env.HUFFMAN_TRACE_BIN;

/// 100 weights from 0 to 999, in no order.
export const hundred = Array.from({ length: 100 }, (_, i) => (i * 7919) % 1000);

/// The lists every page is checked with: each tie rule of the heap, the
/// smallest list, negatives, the 32-bit edge and the largest list.
export const pageLists = {
  'left child on equal children': [0, 0, 0, 1],
  'descent stops at an equal child': [1, 1, 1, 2],
  'climb passes an equal parent': [1, 1, 1, 1, 2],
  'two weights': [5, 2],
  'negative weights': [-3, 4, -1],
  'near the 32-bit edge': [2147483646, 1, -2147483647, -1],
  '100 weights': hundred,
};
const browserPath = process.env.CHROMIUM_BIN || '/usr/bin/chromium';

/// Runs huffman-trace with \p args and returns its stdout.
export function trace(args) {
  return execFileSync(traceBin, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
}

/// The console lines of the build of \p weights, UTF-8 labels: line k is step k.
export function traceLines(weights) {
  const lines = trace(['--encoding=utf-8', '--', ...weights.map(String)]).split('\n');
  return ['', ...lines.slice(0, 3 * (weights.length - 1))];
}

export function json(weights) {
  return JSON.parse(trace(['--json', '--', ...weights.map(String)]));
}

const scratch = mkdtempSync(path.join(tmpdir(), 'huffman-pages-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
let pages = 0;

/// Writes \p html to a file of its own and returns its file:// URL.
export function pageFile(html) {
  const file = path.join(scratch, `page-${pages++}.html`);
  writeFileSync(file, html);
  return `file://${file}`;
}

/// The step-by-step page of \p weights as a file:// URL.
export function stepperPage(weights) {
  return pageFile(trace(['--html', '--', ...weights.map(String)]));
}

export async function launch() {
  return chromium.launch({
    executablePath: browserPath,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

/// A new page that records every request beyond its own document and every
/// error it logs.
export async function watchedPage(browser, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1200, height: 900 }, ...options });
  const page = await context.newPage();
  const seen = { requests: [], errors: [] };
  page.on('request', (request) => {
    const ownDocument = request.isNavigationRequest() && request.frame() === page.mainFrame();
    if (!ownDocument && !request.url().startsWith('blob:')) {
      seen.requests.push(request.url());
    }
  });
  page.on('console', (message) => {
    if (message.type() === 'error') seen.errors.push(message.text());
  });
  page.on('pageerror', (error) => seen.errors.push(error.message));
  return { page, context, seen };
}

/// What the page shows now: the step, the console line and the highlighted
/// slots of the array and of the tree drawing, in the order visited.
export async function shown(page) {
  return page.evaluate(() => {
    const visited = (selector) =>
      [...document.querySelectorAll(selector)]
        .sort((a, b) => Number(a.dataset.visit) - Number(b.dataset.visit))
        .map((element) => Number(element.dataset.slot));
    return {
      step: Number(document.getElementById('slider').value),
      line: document.querySelector('[data-trace-line]').textContent,
      arrayPath: visited('#heap-array [data-slot].visited'),
      treePath: visited('#heap-svg [data-slot].visited'),
      slots: document.querySelectorAll('#heap-array [data-slot]').length,
      hash: location.hash,
    };
  });
}

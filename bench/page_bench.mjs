// Measures the step-by-step page of huffman-trace --html in headless chromium,
// at 7 and at 100 weights: its size, the time from opening it to the first
// step drawn, and the mean time per step when stepping through every step
// (each step drawn and laid out). A benchmark: it prints figures and the
// goals beside them, and asserts nothing.
//
// Usage: node bench/page_bench.mjs [path/to/huffman-trace]   (after npm ci)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const trace = process.argv[2] || 'build/release/app/huffman-trace';
const lists = {
  '7 weights (0..6)': [0, 1, 2, 3, 4, 5, 6],
  '100 weights': Array.from({ length: 100 }, (_, i) => (i * 7919) % 1000),
};
const rounds = 5;
const scratch = mkdtempSync(path.join(tmpdir(), 'huffman-bench-'));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_BIN || '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
try {
  console.log('page                 size     open→first step   per step (mean)');
  for (const [name, weights] of Object.entries(lists)) {
    const html = execFileSync(trace, ['--html', '--', ...weights.map(String)]);
    const file = path.join(scratch, `${weights.length}.html`);
    writeFileSync(file, html);
    const firstStep = [];
    const perStep = [];
    for (let round = 0; round < rounds; round++) {
      const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
      await page.goto(`file://${file}`);
      firstStep.push(await page.evaluate(() => performance.getEntriesByName('huffman-first-step')[0].startTime));
      perStep.push(
        await page.evaluate(() => {
          const count = Number(document.documentElement.dataset.steps);
          const start = performance.now();
          for (let k = 0; k < count; k++) {
            window.HuffmanStepper.go(k);
            void document.body.offsetHeight; // lay it out, as a frame would
          }
          return (performance.now() - start) / count;
        })
      );
      await page.close();
    }
    const kb = (html.length / 1024).toFixed(1);
    console.log(
      `${name.padEnd(20)} ${`${kb} KB`.padEnd(8)} ${`${median(firstStep).toFixed(1)} ms`.padEnd(17)} ` +
        `${median(perStep).toFixed(2)} ms`
    );
  }
  console.log('goals: at most 200 KB at 100 weights, at most 16 ms per step (one frame at 60 Hz)');
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

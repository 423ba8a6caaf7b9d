// Measures the step-by-step page of huffman-trace --html in headless chromium,
// at 7 and at 100 weights: its size, the time from opening it to the first
// step drawn, and the mean time per step when stepping through every step
// (each step drawn and laid out), and the longest task of the page's main
// thread while micro-steps glide, and the most script, style and layout in
// one of its tasks. A benchmark: it prints figures and the
// goals beside them, and asserts nothing.
//
// With the web preset built, it measures the WebAssembly page
// (build/web/huffman.html) too, at the same two lists through its address:
// there the first step waits for the module to start and build the tree;
// and the time its check of a pasted trace takes to answer at the 1 MiB limit.
//
// Usage: node bench/page_bench.mjs [path/to/huffman-trace] [path/to/huffman.html]   (after npm ci)
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const trace = process.argv[2] || 'build/release/app/huffman-trace';
const webPage = path.resolve(process.argv[3] || 'build/web/huffman.html');
const lists = {
  '7 weights (0..6)': [0, 1, 2, 3, 4, 5, 6],
  '100 weights': Array.from({ length: 100 }, (_, i) => (i * 7919) % 1000),
};
const rounds = 5;
const motion = [];
const scratch = mkdtempSync(path.join(tmpdir(), 'huffman-bench-'));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_BIN || '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/// The main thread's trace events of \p page while \p act runs: its tasks
/// (RunTask) and the work inside them the browser counts as script, style,
/// layout and paint (each counted event not inside another one).
const work = /^(FunctionCall|EventDispatch|EvaluateScript|TimerFire|FireAnimationFrame|RunMicrotasks|UpdateLayoutTree|Layout|PrePaint|Paint|Layerize|UpdateLayer|HitTest|ParseHTML)$/;
async function traced(page, act) {
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  await act();
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const main = events.find((event) => event.name === 'thread_name' && event.args.name === 'CrRendererMain');
  const onMain = events.filter((event) => event.ph === 'X' && event.tid === main?.tid && event.pid === main?.pid);
  const tasks = onMain.filter((event) => /RunTask$/.test(event.name));
  const parts = onMain.filter((event) => work.test(event.name)).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  let end = -1;
  let counted = 0;
  for (const event of parts) {
    if (event.ts + event.dur <= end) continue;
    counted += event.dur - Math.max(0, end - event.ts);
    end = Math.max(end, event.ts + event.dur);
  }
  return { longest: Math.max(0, ...tasks.map((event) => (event.dur || 0) / 1000)), counted: counted / 1000 };
}

/// Two frames after the page's own state says \p ready.
const settle = (page, ready, arg) =>
  page
    .waitForFunction(ready, arg)
    .then(() => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))));

/// The speeds a learner feels: the longest main-thread task when End is
/// pressed on a page of a 2 KB text, and while a 100-weight build plays at
/// 5×; the main thread's work of a whole step at 100 weights (← and →,
/// reduced motion), less a blank page's for the same key. Medians of runs.
async function speeds() {
  const text = 'It was the best of times, it was the worst of times; 哈夫曼编码，逐位解码。 '.repeat(28).slice(0, 2048);
  const textFile = path.join(scratch, 'text.html');
  writeFileSync(textFile, execFileSync(trace, ['--html', `--text=${text}`]));
  const hundredFile = path.join(scratch, '100.html');
  const blankFile = path.join(scratch, 'blank.html');
  writeFileSync(blankFile, '<!doctype html><title>blank</title><p>blank</p>');
  const endTask = [];
  const playTask = [];
  const stepWork = [];
  for (let run = 0; run < 3; run++) {
    const endPage = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await endPage.goto(`file://${textFile}`);
    const last = Number(await endPage.evaluate(() => document.documentElement.dataset.steps)) - 1;
    endTask.push(
      (await traced(endPage, async () => {
        await endPage.keyboard.press('End');
        await settle(endPage, (k) => document.documentElement.dataset.step === String(k), last);
      })).longest
    );
    await endPage.close();
    const playPage = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await playPage.goto(`file://${hundredFile}#step=100`);
    await playPage.selectOption('#speed', '150');
    playTask.push(
      (await traced(playPage, async () => {
        await playPage.click('#play');
        await playPage.waitForTimeout(4000);
        await playPage.click('#play');
      })).longest
    );
    await playPage.close();
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, reducedMotion: 'reduce' });
    const presses = 20;
    const perPress = async (file, hash, stepped) => {
      const page = await context.newPage();
      await page.goto(`file://${file}${hash}`);
      const { counted } = await traced(page, async () => {
        for (let i = 0; i < presses; i++) {
          await page.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight');
          if (stepped) await settle(page, (k) => document.documentElement.dataset.step === String(k), 150 + ((i + 1) % 2));
          else await settle(page, () => true);
        }
      });
      await page.close();
      return counted / presses;
    };
    stepWork.push((await perPress(hundredFile, '#step=150', true)) - (await perPress(blankFile, '', false)));
    await context.close();
  }
  console.log('\nspeed                                        median of 3');
  console.log(`End on a 2 KB text: longest task            ${median(endTask).toFixed(1)} ms`);
  console.log(`100 weights playing at 5×: longest task     ${median(playTask).toFixed(1)} ms`);
  console.log(`a whole step at 100 weights (← →): work     ${median(stepWork).toFixed(2)} ms`);
  console.log('goals: no task over 50 ms; at most 5 ms of work a step (script, style, layout, paint, less a blank page\'s)');
}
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
    motion.push([name, file]);
  }
  console.log('goals: at most 200 KB at 100 weights, at most 4 ms per step');
  // Motion: micro-steps one after the other, each gliding for its 320 ms,
  // traced; the longest task of the page's main thread (its script, style,
  // layout and paint of one frame, or the micro-step's own work) is what a
  // frame costs at worst, and the most script, style and layout in one task
  // is the part of it the page's own code decides (paint, layers and the
  // wait for the compositor are the browser's). Median of three runs.
  const counted = /^(FunctionCall|EvaluateScript|TimerFire|FireAnimationFrame|UpdateLayoutTree|Layout)$/;
  console.log('\npage                 micro-steps   longest main-thread task   most script+style+layout in a task');
  for (const [name, file] of motion) {
    const longest = [];
    const own = [];
    for (let run = 0; run < 3; run++) {
      const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
      await page.goto(`file://${file}#step=${Math.min(30, 3 * (name.startsWith('7') ? 6 : 99))}`);
      const count = 24;
      await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
      for (let i = 0; i < count; i++) {
        await page.evaluate(() => window.HuffmanStepper.substep(1));
        await page.waitForTimeout(340);
      }
      const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
      const main = events.find((event) => event.name === 'thread_name' && event.args.name === 'CrRendererMain');
      const onMain = events.filter((event) => event.ph === 'X' && event.tid === main?.tid && event.pid === main?.pid);
      const tasks = onMain.filter((event) => /RunTask$/.test(event.name));
      longest.push(Math.max(...tasks.map((event) => (event.dur || 0) / 1000)));
      // Each counted event not inside another counted one, summed per task.
      const parts = onMain.filter((event) => counted.test(event.name)).sort((a, b) => a.ts - b.ts);
      const outer = parts.filter((event, i) => !parts.slice(0, i).some((o) => o.ts + o.dur >= event.ts + event.dur));
      own.push(
        Math.max(
          ...tasks.map(
            (task) =>
              outer
                .filter((event) => event.ts >= task.ts && event.ts + event.dur <= task.ts + task.dur)
                .reduce((sum, event) => sum + event.dur, 0) / 1000
          )
        )
      );
      await page.close();
    }
    console.log(
      `${name.padEnd(20)} ${'24'.padEnd(13)} ${`${median(longest).toFixed(2)} ms`.padEnd(26)} ${median(own).toFixed(2)} ms`
    );
  }
  console.log('goal: at most 8 ms');
  await speeds();
  // Records of more leaves than the page draws: no steps, the codes, totals
  // and text of 256 bytes and of 3000 distinct characters.
  console.log('\npage without steps    size       open→shown (median of 5)');
  const chinese = Array.from({ length: 3000 }, (_, i) => String.fromCodePoint(0x4e00 + ((i * 7919) % 3000)).repeat(1 + (i % 5))).join('');
  const bytesFile = path.join(scratch, 'bytes.bin');
  writeFileSync(bytesFile, Buffer.from(Array.from({ length: 1024 }, (_, i) => (i * 37) % 256)));
  const leftOut = { '256 bytes': ['--bytes', `--file=${bytesFile}`], '3000 characters': [`--text=${chinese}`] };
  for (const [name, source] of Object.entries(leftOut)) {
    const html = execFileSync(trace, ['--html', ...source], { stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 64 << 20 });
    const file = path.join(scratch, `${name.replace(/ /g, '-')}.html`);
    writeFileSync(file, html);
    const shown = [];
    for (let round = 0; round < rounds; round++) {
      const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
      await page.goto(`file://${file}`);
      await page.waitForFunction(() => performance.getEntriesByName('huffman-first-step').length > 0);
      shown.push(await page.evaluate(() => performance.getEntriesByName('huffman-first-step')[0].startTime));
      await page.close();
    }
    console.log(`${name.padEnd(20)} ${`${(html.length / 1024).toFixed(1)} KB`.padEnd(10)} ${median(shown).toFixed(1)} ms`);
  }
  console.log('goal: at most 300 ms to the first view');
  if (existsSync(webPage)) {
    const kb = (readFileSync(webPage).length / 1024).toFixed(1);
    console.log(`\nWebAssembly page ${webPage}: ${kb} KB`);
    for (const [name, weights] of Object.entries(lists)) {
      const firstStep = [];
      for (let round = 0; round < rounds; round++) {
        const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
        await page.goto(`file://${webPage}#w=${weights.join(',')}`);
        await page.waitForFunction(() => performance.getEntriesByName('huffman-first-step').length > 0);
        firstStep.push(await page.evaluate(() => performance.getEntriesByName('huffman-first-step')[0].startTime));
        await page.close();
      }
      console.log(`${name.padEnd(20)} open→first step ${median(firstStep).toFixed(1)} ms`);
    }
    console.log('goals: at most 400 KB, at most 300 ms to the first step');
    // The check of a pasted trace at the 1 MiB limit: from the click on
    // Check to the frame that shows the answer (the module's run, the lines
    // around the one marked, and their style and layout). Median of three.
    const weights = lists['100 weights'];
    const right = execFileSync(trace, ['--encoding=utf-8', '--', ...weights.map(String)], { encoding: 'utf8' })
      .trimEnd()
      .split('\n')
      .slice(0, 3 * 99);
    const wrong = [...right.slice(0, 150), right[150].replace(/(\d+) (\d+) $/, '$2 $1 '), ...right.slice(151)].join('\n');
    const limit = 1024 * 1024;
    const pasted = {
      '1 Mi blank lines': '\n'.repeat(limit),
      '512 Ki lines "1"': '1\n'.repeat(limit / 2),
      'blank lines, then a wrong line amid the heap\'s': '\n'.repeat(limit - Buffer.byteLength(wrong) - 1) + wrong + '\n',
    };
    console.log('\ncheck of a pasted trace (1 MiB)                    lines      paste→drawn  click→answer drawn  language→drawn');
    for (const [name, text] of Object.entries(pasted)) {
      const times = [];
      const pastes = [];
      const switches = [];
      for (let round = 0; round < 3; round++) {
        const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
        await page.goto(`file://${webPage}#w=${weights.join(',')}`);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        // The field's own layout of what was pasted (the browser's), then the check.
        // Then the page's language switched with the answer and the pasted
        // text on screen.
        const [paste, check, language] = await page.evaluate(async (written) => {
          const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
          const timed = async (act) => {
            const start = performance.now();
            act();
            await frame();
            return performance.now() - start;
          };
          return [
            await timed(() => {
              document.querySelector('[data-check-trace]').value = written;
            }),
            await timed(() => document.getElementById('check-run').click()),
            await timed(() => document.getElementById('lang').click()),
          ];
        }, text);
        pastes.push(paste);
        times.push(check);
        switches.push(language);
        await page.close();
      }
      const lines = text.split('\n').length - 1;
      console.log(
        `${name.padEnd(50)} ${String(lines).padEnd(10)} ${`${median(pastes).toFixed(0)} ms`.padEnd(12)} ` +
          `${`${median(times).toFixed(0)} ms`.padEnd(19)} ${median(switches).toFixed(0)} ms`
      );
    }
    console.log('goal: at most 2000 ms from the click');
  }
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

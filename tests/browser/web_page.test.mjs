// The WebAssembly page (build/web/huffman.html) in chromium: what it shows for
// typed lists, step by step, against the native huffman-trace --json of the
// same list; its messages for bad input against the command line's; and the
// address that reproduces a state.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { launch, watchedPage, traceBin, trace, json, shown, policyRefusals, pageLists } from './support.mjs';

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

/// Opens the page at \p hash and waits until its module is ready; with
/// options.fakeRun, every run of the module gives window.fakeRun instead
/// when that is set.
async function open(hash = '', options = {}) {
  const { fakeRun, ...contextOptions } = options;
  const watched = await watchedPage(browser, contextOptions);
  if (fakeRun) {
    await watched.page.addInitScript(() => {
      let factory;
      Object.defineProperty(window, 'HuffmanWasm', {
        set(value) {
          factory = value;
        },
        get() {
          return () => factory().then((module) => ({ run: (args) => window.fakeRun ?? module.run(args) }));
        },
      });
    });
  }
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
  await typeWeights(page, '5 2');  // and a good list draws again, with no message left
  assert.equal(await page.getAttribute('html', 'data-steps'), '4');
  assert.equal(await page.textContent('#input-error'), '');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a text is counted by the same code', { skip }, async () => {
  const { page, context, seen } = await open();
  await page.fill('#text', 'abracadabra 哈夫曼');
  await page.click('#build-text');
  const record = JSON.parse(execFileSync(traceBin, ['--json', '--text', 'abracadabra 哈夫曼'], { encoding: 'utf8' }));
  await expectSameSteps(page, record);
  assert.match(await page.textContent('#codes'), /哈/);
  await page.fill('#text', '');
  await page.click('#build-text');
  assert.equal(await page.textContent('#input-error'), 'empty text');
  assert.deepEqual(seen.errors, [], 'the forms build by script, not by being sent');
  await context.close();
});

test('a text that reads like an option is a text', { skip }, async () => {
  const { page, context, seen } = await open();
  for (const text of ['--help', '--version', '--json', '--=--', '-5', '--text']) {
    await page.fill('#text', text);
    await page.click('#build-text');
    assert.equal(await page.textContent('#input-error'), '', text);
    assert.equal((await shown(page)).hash, `#t=${encodeURIComponent(text)}&step=0`);
    const record = JSON.parse(trace(['--json', `--text=${text}`]));
    assert.deepEqual(record.symbols, [...new Set(text)].sort(), `the native record codes ${text}`);
    await expectSameSteps(page, record);
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a run whose output is no build record is said, and nothing is drawn', { skip }, async () => {
  const cases = [
    { run: { status: 0, out: 'Usage: huffman-trace [OPTION]... WEIGHT...\nBuild a tree\n', err: '' },
      message: 'huffman-trace wrote no build record: "Usage: huffman-trace [OPTION]... WEIGHT..."' },
    { run: { status: 0, out: '{"weights": [1, 2]}\n', err: '' },
      message: 'huffman-trace wrote no build record: "{\\"weights\\": [1, 2]}"' },
    { run: { status: 0, out: 'null', err: '' }, message: 'huffman-trace wrote no build record: "null"' },
    { run: { status: 2, out: '', err: '' }, message: 'huffman-trace ended with status 2 and no message' },
  ];
  const { page, context, seen } = await open('', { fakeRun: true });
  for (const { run, message } of cases) {
    await typeWeights(page, '5 2');
    assert.equal(await page.getAttribute('html', 'data-steps'), '4');
    await page.evaluate((fake) => {
      window.fakeRun = fake;
    }, run);
    await typeWeights(page, '5 2 7');
    assert.equal(await page.textContent('#input-error'), message);
    assert.equal(await page.getAttribute('html', 'data-steps'), '0');
    assert.equal(await page.locator('#heap-array [data-slot], #forest-svg *').count(), 0, `nothing drawn for ${run.out}`);
    await page.evaluate(() => {
      window.fakeRun = undefined;
    });
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a malformed escape in the address is said, and the page stays usable', { skip }, async () => {
  const cases = [
    { hash: '#t=%', field: '#text', part: '%' },
    { hash: '#w=1,2%', field: '#weights', part: '1,2%' },
    { hash: '#t=%E0%A4%A&step=2', field: '#text', part: '%E0%A4%A' },
    { hash: '#w=%ZZ', field: '#weights', part: '%ZZ' },
    { hash: '#t=%ED%A0%80', field: '#text', part: '%ED%A0%80' },  // a surrogate's bytes, not UTF-8
  ];
  for (const { hash, field, part } of cases) {
    const { page, context, seen } = await open(hash);
    assert.equal(await page.textContent('#input-error'), `the address holds a malformed %-escape: "${part}"`, hash);
    assert.equal(await page.textContent('#sentence'), '', `no "Loading…" left for ${hash}`);
    assert.equal(await page.inputValue(field), part, 'the field holds the part as written, to be mended');
    assert.equal(await page.getAttribute('html', 'data-steps'), '0');
    await typeWeights(page, '5 2');
    assert.equal(await page.getAttribute('html', 'data-steps'), '4', `a list builds after ${hash}`);
    assert.equal(await page.textContent('#input-error'), '', `no message left after ${hash}`);
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
});

test('a lone surrogate in a field is said, and the old drawing goes', { skip }, async () => {
  const cases = [
    { field: '#text', value: 'a\uD83Db', message: 'the text holds a lone surrogate U+D83D, half of a character: paste the whole character' },
    { field: '#text', value: '\uDE00', message: 'the text holds a lone surrogate U+DE00, half of a character: paste the whole character' },
    { field: '#weights', value: '1 2\uDFFF', message: 'the weights hold a lone surrogate U+DFFF, half of a character: paste the whole character' },
    { field: '#text', value: 'a\uD83D\uDE00b', message: '', steps: '7' },  // a whole pair is a character
  ];
  const { page, context, seen } = await open();
  for (const { field, value, message, steps = '0' } of cases) {
    await typeWeights(page, '5 2');
    await page.evaluate(([id, text]) => {
      document.querySelector(id).value = text;
    }, [field, value]);
    await page.click(field === '#text' ? '#build-text' : '#build-weights');
    assert.equal(await page.textContent('#input-error'), message, JSON.stringify(value));
    assert.equal(await page.getAttribute('html', 'data-steps'), steps, JSON.stringify(value));
  }
  assert.deepEqual(seen.errors, []);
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

test('a link gives back exactly what was typed, and what it showed', { skip }, async () => {
  // What is typed, and what the field shows when the link is opened: the
  // same words (weights come back with single spaces between them).
  const cases = [
    { field: '#weights', typed: '1 2 %', back: '1 2 %' },
    { field: '#weights', typed: '3 & 4', back: '3 & 4' },
    { field: '#weights', typed: '5 #6 7', back: '5 #6 7' },
    { field: '#weights', typed: '%41 7', back: '%41 7' },  // an escape typed is not undone
    { field: '#weights', typed: '5,  2 7&step=3', back: '5 2 7&step=3' },
    { field: '#weights', typed: '8 9', back: '8 9' },
    { field: '#text', typed: 'a&b#c%d e+f=g', back: 'a&b#c%d e+f=g' },
    { field: '#text', typed: 'x&step=9', back: 'x&step=9' },
    { field: '#text', typed: '哈夫曼 %E5', back: '哈夫曼 %E5' },
    { field: '#text', typed: ' two\nlines ', back: ' two\nlines ' },
  ];
  const { page, context, seen } = await open();
  for (const { field, typed, back } of cases) {
    await page.fill(field, typed);
    await page.click(field === '#text' ? '#build-text' : '#build-weights');
    const built = {
      hash: (await shown(page)).hash,
      message: await page.textContent('#input-error'),
      steps: await page.getAttribute('html', 'data-steps'),
    };
    assert.match(built.hash, /&step=0$/, typed);
    const link = await open(built.hash);
    assert.equal(await link.page.inputValue(field), back, `the field of the link of ${JSON.stringify(typed)}`);
    assert.deepEqual(
      {
        hash: (await shown(link.page)).hash,
        message: await link.page.textContent('#input-error'),
        steps: await link.page.getAttribute('html', 'data-steps'),
      },
      built,
      `the link of ${JSON.stringify(typed)} shows the same`
    );
    assert.deepEqual(link.seen.errors, []);
    await link.context.close();
  }
  // A link opened on the page itself changes only the address's fragment.
  await page.evaluate(() => {
    location.hash = '#w=3,4,5&step=2';
  });
  await page.waitForFunction(() => document.getElementById('weights').value === '3 4 5');
  assert.equal((await shown(page)).line, json([3, 4, 5]).steps[2].line);
  await page.evaluate(() => {
    location.hash = '#t=%';
  });
  await page.waitForFunction(() => document.getElementById('input-error').textContent !== '');
  assert.equal(await page.getAttribute('html', 'data-steps'), '0');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the labels and the page\'s own messages follow the language', { skip }, async () => {
  const labels = {
    '#weights-label': ['Weights (spaces or commas between them)', '权值（以空格或逗号分隔）'],
    '#text-label': ['Or a text: its symbols are counted', '或者一段文本：统计其中的符号'],
    '#build-weights': ['Build from weights', '用权值构造'],
    '#build-text': ['Build from text', '用文本构造'],
  };
  const said = (page) => page.evaluate((ids) => ids.map((id) => document.querySelector(id).textContent), Object.keys(labels));
  const english = Object.values(labels).map(([en]) => en);
  const chinese = Object.values(labels).map(([, zh]) => zh);
  const { page, context } = await open('#t=%', { locale: 'zh-CN' });
  assert.deepEqual(await said(page), chinese, 'a Chinese browser gets Chinese labels');
  assert.equal(await page.textContent('#input-error'), '地址中的 %-转义有误："%"');
  await page.click('#lang');
  assert.deepEqual(await said(page), english);
  assert.equal(await page.textContent('#input-error'), 'the address holds a malformed %-escape: "%"', 'the message is said again');
  await typeWeights(page, '5 x');  // the program's own words stay as it wrote them
  await page.click('#lang');
  assert.deepEqual(await said(page), chinese);
  assert.equal(await page.textContent('#input-error'), "weight 'x' is not a decimal integer");
  await page.evaluate(() => {
    document.getElementById('text').value = '\uD800';
  });
  await page.click('#build-text');
  assert.equal(await page.textContent('#input-error'), '文本含有孤立的代理项 U+D800，只是半个字符：请粘贴完整的字符');
  await typeWeights(page, '5 2');
  await page.click('#lang');
  assert.equal(await page.textContent('#input-error'), '', 'no message comes back with the language');
  await context.close();
});

test('the policy refuses a base address and sending a form; the page\'s forms still build', { skip }, async () => {
  const { page, context } = await open();
  await typeWeights(page, '5 2');
  assert.equal(await page.getAttribute('html', 'data-steps'), '4');
  await page.fill('#text', 'aab');
  await page.click('#build-text');
  assert.equal(await page.getAttribute('html', 'data-steps'), '4');
  assert.equal((await shown(page)).hash, '#t=aab&step=0');
  // Last: the refused form leaves the page waiting for a navigation that
  // never comes.
  assert.deepEqual(await policyRefusals(page), { violated: ['base-uri', 'form-action'], baseURI: pageUrl });
  await context.close();
});

test('the module carries no second copy of the page, so --html is refused', { skip }, async () => {
  const { page, context } = await open();
  const run = await page.evaluate(async () => {
    const module = await window.HuffmanWasm();
    const { status, out, err } = module.run(['--html', '1', '2']);
    return { status, out, err };
  });
  assert.deepEqual(run, { status: 2, out: '', err: "huffman-trace: '--html' is not available in the page\n" });
  await context.close();
});

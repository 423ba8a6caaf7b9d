// The WebAssembly page (build/web/huffman.html) in chromium: what it shows for
// typed lists, step by step, against the native huffman-trace --json of the
// same list; its messages for bad input against the command line's; and the
// address that reproduces a state.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  launch, watchedPage, openWebPage, webPageSkip, webPageUrl, traceBin, trace, json, shown, pausedHash, policyRefusals, pageLists, accessibilityProblems,
  keepRefusals, scriptPolicy, injectedScripts,
  textReport, numbersOf, shownText, decodePath, hundred, unfoldInputs, declaredNames, assertNoneGlobal,
} from './support.mjs';
import { checkZoomAndPan, viewBox } from './zoom_support.mjs';
import { checkLeftOutPage, chineseText } from './many_symbols_support.mjs';

const skip = webPageSkip;
const pageUrl = webPageUrl;

let browser;
before(async () => {
  if (!skip) browser = await launch();
});
after(async () => {
  await browser?.close();
});

const open = (hash, options) => openWebPage(browser, hash, options);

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
  const codes = await page.$$eval('#codes tbody tr', (rows) => rows.map((row) => ['code', 'length', 'canonical'].map((name) => row.querySelector(`td.${name}`).textContent).join(' ')));
  assert.deepEqual(codes, record.codes.map((leaf) => `${leaf.code} ${leaf.length} ${leaf.canonical}`));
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

test('bad input shows the command line\'s message, tied to its field, and keeps the last good build', { skip }, async () => {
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
    assert.equal(await page.getAttribute('#weights', 'aria-invalid'), 'true', input);
    assert.equal(await page.getAttribute('#weights', 'aria-describedby'), 'input-error', input);
    assert.equal(await page.getAttribute('#text', 'aria-invalid'), null, input);
    assert.equal(await page.getAttribute('html', 'data-steps'), '19', `the fixed weights stay drawn after '${input}'`);
    assert.equal(await page.locator('#heap-array [data-slot]').count(), 7);
    assert.equal(await page.textContent('#input-shown'), 'Shown: the build of the weights 0 1 2 3 4 5 6');
  }
  await typeWeights(page, '5 2');  // and a good list draws, with no message left
  assert.equal(await page.getAttribute('html', 'data-steps'), '4');
  assert.equal(await page.textContent('#input-error'), '');
  assert.equal(await page.getAttribute('#weights', 'aria-invalid'), null);
  assert.equal(await page.textContent('#input-shown'), 'Shown: the build of the weights 5 2');
  await page.fill('#text', '');
  await page.click('#build-text');
  assert.equal(await page.getAttribute('#text', 'aria-invalid'), 'true', 'the text field is the one refused');
  assert.equal(await page.getAttribute('#weights', 'aria-invalid'), null);
  assert.equal(await page.textContent('#input-shown'), 'Shown: the build of the weights 5 2', 'says which field built the drawing');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a refusal is said under the field it is about: weights under the weights, a text under the text, an address\'s seed under both', { skip }, async () => {
  const { page, context, seen } = await open();
  /// Where the message stands: the form it is in, and its box against the fields'.
  const where = () =>
    page.evaluate(() => {
      const error = document.getElementById('input-error');
      const [box, weights, text] = [error, document.getElementById('weights'), document.getElementById('text')].map((element) => element.getBoundingClientRect());
      return {
        form: error.closest('form')?.id ?? null,
        belowWeights: box.top >= weights.bottom,
        aboveText: box.bottom <= text.top,
        belowText: box.top >= text.bottom,
        said: error.textContent !== '',
      };
    });
  await typeWeights(page, '1 abc');
  assert.deepEqual(await where(), { form: 'weights-form', belowWeights: true, aboveText: true, belowText: false, said: true });
  await page.fill('#text', '');
  await page.click('#build-text');
  assert.deepEqual(await where(), { form: 'text-form', belowWeights: true, aboveText: false, belowText: true, said: true });
  await page.evaluate(() => {
    location.hash = '#seed=x';
  });
  await page.waitForFunction(() => /seed/.test(document.getElementById('input-error').textContent));
  assert.deepEqual(await where(), { form: null, belowWeights: true, aboveText: false, belowText: true, said: true });
  await typeWeights(page, '5 2');
  assert.equal((await where()).said, false);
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

test('a text from the field shows the command line\'s totals, the text with its codes, its symbols and its decoding', { skip }, async () => {
  const { page, context, seen } = await open();
  const texts = [
    { text: 'abracadabra 哈夫曼', rank: 'Rank in code point order' },
    { text: 'zzz', rank: 'Rank in code point order' },  // one distinct symbol
    { text: 'mississippi river\n'.repeat(60), rank: 'Rank in code point order', head: 1000 },
  ];
  for (const { text, rank, head } of texts) {
    const source = [`--text=${text}`];
    const record = JSON.parse(trace(['--json', ...source]));
    const report = textReport(source);
    await page.fill('#text', text);
    await page.click('#build-text');
    await page.evaluate(() => document.activeElement.blur());
    // A new build opens at the load's first micro-step: its end is the heap.
    assert.deepEqual(await page.evaluate(() => [document.documentElement.dataset.step, document.documentElement.dataset.substep]), ['0', '0']);
    await page.evaluate(() => window.HuffmanStepper.go(0));
    const load = await page.$$eval('#heap-array [data-slot] span', (spans) => spans.map((span) => span.dataset.caption));
    assert.deepEqual(load, record.steps[0].nodes.map((id) => record.symbols[record.tree.nodes[id].position].replace('U+0020', '␣').replace('U+000A', '↵')));
    await page.keyboard.press('End');
    let now = await shownText(page);
    assert.equal(now.visible, true, text);
    assert.deepEqual(now.totals.map(numbersOf), report.totals.map(numbersOf), text);
    const bits = now.cells.map(([, code]) => code).join('');
    assert.equal(now.cells.length, head ?? record.text.symbols);
    assert.ok(head ? report.bits.startsWith(bits) : report.bits === bits, `the codes beneath ${text}`);
    assert.equal(now.headings[2], rank);
    for (let walked = 1; walked <= Math.min(bits.length, 12); walked++) {
      await page.click('[data-decode-next]');
      now = await shownText(page);
      const expected = decodePath(record, bits, walked);
      assert.equal(now.path, expected.path, `${text}: the path after ${walked} bits`);
      assert.equal(now.decoded.length, expected.read.length);
    }
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a text that reads like an option is a text', { skip }, async () => {
  const { page, context, seen } = await open();
  for (const text of ['--help', '--version', '--json', '--=--', '-5', '--text']) {
    await page.fill('#text', text);
    await page.click('#build-text');
    assert.equal(await page.textContent('#input-error'), '', text);
    const address = `#t=${encodeURIComponent(text)}&step=0&sub=0`;
    assert.equal(await pausedHash(page, address), address);
    const record = JSON.parse(trace(['--json', `--text=${text}`]));
    assert.deepEqual(record.symbols, [...new Set(text)].sort(), `the native record codes ${text}`);
    await expectSameSteps(page, record);
  }
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a run whose output is no build record is said, and the last good build stays', { skip }, async () => {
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
    assert.equal(await page.getAttribute('html', 'data-steps'), '4', `5 2 stays drawn after ${run.out}`);
    assert.equal(await page.locator('#heap-array [data-slot]').count(), 2);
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

test('a lone surrogate in a field is said, and the old drawing stays', { skip }, async () => {
  const cases = [
    { field: '#text', value: 'a\uD83Db', message: 'the text holds a lone surrogate U+D83D, half of a character: paste the whole character' },
    { field: '#text', value: '\uDE00', message: 'the text holds a lone surrogate U+DE00, half of a character: paste the whole character' },
    { field: '#weights', value: '1 2\uDFFF', message: 'the weights hold a lone surrogate U+DFFF, half of a character: paste the whole character' },
    { field: '#text', value: 'a\uD83D\uDE00b', message: '', steps: '7' },  // a whole pair is a character
  ];
  const { page, context, seen } = await open();
  for (const { field, value, message, steps = '4' } of cases) {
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
  assert.equal(await pausedHash(page, '#w=1,1,1,1,2&step=8'), '#w=1,1,1,1,2&step=8');
  await typeWeights(page, '4, 2 9');
  assert.equal((await shown(page)).hash, '#w=4,2,9&step=0&sub=0');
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
    // A build opens at the load's first micro-step; a refused input is named alone.
    assert.match(built.hash, built.message ? /^#[wt]=[^&]*$/ : /&step=0&sub=0$/, typed);
    const link = await open(built.hash);
    assert.equal(await link.page.inputValue(field), back, `the field of the link of ${JSON.stringify(typed)}`);
    // A refused input keeps the build before it on the page; its link, with
    // no build before it, shows the same message and draws nothing.
    assert.deepEqual(
      {
        hash: (await shown(link.page)).hash,
        message: await link.page.textContent('#input-error'),
        steps: await link.page.getAttribute('html', 'data-steps'),
      },
      { ...built, steps: built.message ? '0' : built.steps },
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
  assert.equal(await page.textContent('#input-error'), 'the address holds a malformed %-escape: "%"');
  assert.equal(await page.getAttribute('html', 'data-steps'), '7', 'the build of 3 4 5 stays');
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
  await typeWeights(page, '5 x');  // the program's own words, in the page's language
  assert.equal(await page.textContent('#input-error'), "weight 'x' is not a decimal integer");
  await page.click('#lang');
  assert.deepEqual(await said(page), chinese);
  assert.equal(await page.textContent('#input-error'), "权值 'x' 不是十进制整数");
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
  assert.equal((await shown(page)).hash, '#t=aab&step=0&sub=0');
  // Last: the refused form leaves the page waiting for a navigation that
  // never comes.
  assert.deepEqual(await policyRefusals(page), { violated: ['base-uri', 'form-action'], baseURI: pageUrl });
  await context.close();
});

test('the policy runs the page\'s own scripts by their hashes and no injected script or handler', { skip }, async () => {
  const { page, context, seen } = await watchedPage(browser);
  await keepRefusals(page);
  await page.goto(`${pageUrl}#w=5,2`);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  await unfoldInputs(page);
  const policy = await scriptPolicy(page);
  // The stepper's, the module's and the input's; the binary is a data block.
  assert.equal(policy.hashes.length, 3);
  assert.deepEqual(policy.sources, [...policy.hashes, "'wasm-unsafe-eval'"]);
  assert.deepEqual(policy.handlers, []);
  // Every script ran: the module built the address's weights and a typed
  // list, and the check answers.
  assert.equal(await page.getAttribute('html', 'data-steps'), '4');
  await typeWeights(page, '3 1 2');
  assert.equal(await page.getAttribute('html', 'data-steps'), '7');
  await page.fill('#check-trace', trace(['--encoding=utf-8', '--', '3', '1', '2']));
  await page.click('#check-run');
  assert.equal(await page.getAttribute('#check-result', 'data-check-status'), '0');
  assert.deepEqual(await scriptPolicy(page).then((now) => now.handlers), []);
  assert.deepEqual(await page.evaluate(() => window.refusals), []);
  assert.deepEqual(await injectedScripts(page), {
    ran: [],
    violated: ['script-src-attr', 'script-src-attr', 'script-src-elem', 'script-src-elem'],
  });
  assert.deepEqual(seen.requests, []);
  assert.deepEqual(seen.errors.filter((error) => !/Content Security Policy/.test(error)), []);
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

test('the page runs its scripts strict and leaves no name behind but the stepper and the module', { skip }, async () => {
  const { page, context, seen } = await watchedPage(browser);
  await page.addInitScript(() => {
    window.namesBeforeThePage = Object.getOwnPropertyNames(window);
  });
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  const added = await page.evaluate(() => {
    const before = new Set(window.namesBeforeThePage);
    return Object.getOwnPropertyNames(window).filter((name) => !before.has(name) && name !== 'namesBeforeThePage');
  });
  // The stepper's hook, and the module's factory the input script starts.
  assert.deepEqual(added.sort(), ['HuffmanStepper', 'HuffmanWasm']);
  // The stepper's bundle, the module's script, the input's bundle: each
  // bundle is one strict function run at once.
  const scripts = await page.evaluate(() => [...document.scripts].filter((element) => !element.type).map((element) => element.textContent));
  assert.equal(scripts.length, 3);
  for (const script of [scripts[0], scripts[2]]) assert.match(script, /^\s*'use strict';\n\(\(\)=>\{.*\}\)\(\);\n?$/s);
  // The input's modules keep their top-level names to themselves.
  const declared = declaredNames(['input.js', 'input_words.js', 'practice_input.js'].map((file) => new URL(`../../web/${file}`, import.meta.url)));
  assert.ok(declared.length > 20, `found the declarations: ${declared}`);
  await assertNoneGlobal(page, declared);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

/// Every kind of refusal the page can meet, the program's and its own, in
/// English and in Chinese: typed weights, a text, an address, and runs
/// that give no record or a message the page does not know (kept as
/// written).
const refusals = [
  { weights: '1 abc', en: "weight 'abc' is not a decimal integer", zh: "权值 'abc' 不是十进制整数" },
  { weights: '+3 1', en: "weight '+3' has a plus sign, which weights do not take: write 3", zh: "权值 '+3' 带有正号，权值不带正号：请写 3" },
  { weights: '2147483648 1', en: "weight '2147483648' is outside the 32-bit range", zh: "权值 '2147483648' 超出 32 位范围" },
  { weights: '2147483647 1', en: 'merging these weights makes 2147483648, outside the 32-bit range', zh: '合并这些权值会得到 2147483648，超出 32 位范围' },
  { weights: '5', en: '1 weight given; 2 to 100 are needed', zh: '给出了 1 个权值；需要 2 到 100 个' },
  { weights: '', en: '0 weights given; 2 to 100 are needed', zh: '给出了 0 个权值；需要 2 到 100 个' },
  { weights: Array.from({ length: 101 }, (_, i) => i).join(' '), en: '101 weights given; 2 to 100 are needed', zh: '给出了 101 个权值；需要 2 到 100 个' },
  { text: '', en: 'empty text', zh: '文本为空' },
  { text: 'a\uD800', en: 'the text holds a lone surrogate U+D800, half of a character: paste the whole character', zh: '文本含有孤立的代理项 U+D800，只是半个字符：请粘贴完整的字符' },
  { hash: '#w=%ZZ', en: 'the address holds a malformed %-escape: "%ZZ"', zh: '地址中的 %-转义有误："%ZZ"' },
  { run: { status: 0, out: 'null', err: '' }, en: 'huffman-trace wrote no build record: "null"', zh: 'huffman-trace 没有输出构造记录："null"' },
  { run: { status: 3, out: '', err: '' }, en: 'huffman-trace ended with status 3 and no message', zh: 'huffman-trace 以状态 3 结束，没有消息' },
  { run: { status: 2, out: '', err: 'huffman-trace: something new\n' }, en: 'something new', zh: 'something new' },
];

test('every kind of refusal is said in the page\'s language', { skip }, async () => {
  for (const locale of ['en-US', 'zh-CN']) {
    const { page, context, seen } = await open('', { locale, fakeRun: true });
    const language = locale === 'zh-CN' ? 'zh' : 'en';
    for (const refusal of refusals) {
      const name = `${JSON.stringify(refusal).slice(0, 60)} in ${language}`;
      if (refusal.hash) {
        await page.evaluate((hash) => {
          location.hash = hash;
        }, refusal.hash);
        await page.waitForFunction(() => document.getElementById('input-error').textContent !== '');
      } else if (refusal.text !== undefined) {
        await page.evaluate((text) => {
          document.getElementById('text').value = text;
        }, refusal.text);
        await page.click('#build-text');
      } else {
        await page.evaluate((fake) => {
          window.fakeRun = fake;
        }, refusal.run ?? null);
        await typeWeights(page, refusal.weights ?? '5 2');
        await page.evaluate(() => {
          window.fakeRun = undefined;
        });
      }
      assert.equal(await page.textContent('#input-error'), refusal[language], name);
      await typeWeights(page, '5 2');
      assert.equal(await page.textContent('#input-error'), '', `a good list clears ${name}`);
    }
    assert.equal(await page.title(), language === 'zh' ? '哈夫曼树的逐步构造' : 'Huffman build, step by step');
    assert.deepEqual(seen.errors, []);
    await context.close();
  }
});

/// A text of more distinct symbols than the page draws the steps of, from
/// the text field: no refusal but the page without steps, its codes, totals
/// and decoding those of the native huffman-trace; 101 symbols, just past the
/// limit, and a few hundred; then a small text draws its steps again.
test('a pasted text of more than 100 distinct symbols shows its codes, totals and text without the steps', { skip }, async () => {
  const { page, context, seen } = await open();
  const justPast = Array.from({ length: 101 }, (_, i) => String.fromCodePoint(0x4e00 + i)).join('');
  for (const text of [justPast, chineseText]) {
    await page.fill('#text', text);
    await page.click('#build-text');
    await page.waitForFunction((n) => document.documentElement.dataset.stepsLeftOut === '' && document.querySelectorAll('#codes tbody tr').length === n, [...new Set(text)].length);
    assert.equal(await page.textContent('#input-error'), '');
    const source = [`--text=${text}`];
    await checkLeftOutPage(page, JSON.parse(trace(['--json', ...source])), textReport(source));
    if (text === justPast) await page.click('#lang');  // back to English for the next
  }
  await page.fill('#text', 'abracadabra');
  await page.click('#build-text');
  await page.waitForFunction(() => document.documentElement.dataset.stepsLeftOut === undefined);
  assert.equal(await page.isVisible('#heap-svg'), true);
  assert.equal(await page.isVisible('[data-steps-left-out-note]'), false);
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.requests, []);
  await context.close();
});

test('full-width separators part the weights like spaces and commas', { skip }, async () => {
  const { page, context, seen } = await open('', { locale: 'zh-CN' });
  for (const typed of ['5，2；7、1\u30003', '5,2;7 1\t3', '\u30005 ，，2、；7 1 3\u3000']) {
    await typeWeights(page, typed);
    assert.equal(await page.textContent('#input-error'), '', typed);
    assert.equal((await shown(page)).hash, '#w=5,2,7,1,3&step=0&sub=0', typed);
  }
  await expectSameSteps(page, json([5, 2, 7, 1, 3]));
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('each build is a history entry: Back and Forward give the inputs before and after', { skip }, async () => {
  const { page, context, seen } = await open();
  const now = async () => ({
    weights: await page.inputValue('#weights'),
    steps: await page.getAttribute('html', 'data-steps'),
    shown: await page.textContent('#input-shown'),
    message: await page.textContent('#input-error'),
  });
  const length = () => page.evaluate(() => history.length);
  const opened = await length();
  await typeWeights(page, '5 2');
  await typeWeights(page, '5 2');  // the same input again is no new entry
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('ArrowRight');  // nor is a step
  await page.keyboard.press('ArrowRight');
  await typeWeights(page, '4 2 9');
  await page.fill('#text', 'aab');
  await page.click('#build-text');
  await typeWeights(page, '1 x');  // a refused input is named in the address too
  assert.equal(await length(), opened + 4);
  const back = async (expected) => {
    await page.evaluate(() => history.back());
    await page.waitForFunction((hash) => location.hash.startsWith(hash), expected);
  };
  await back('#t=aab');
  assert.deepEqual(await now(), { weights: '1 x', steps: '4', shown: 'Shown: the build of the text “aab”', message: '' });
  await back('#w=4,2,9');
  assert.deepEqual(await now(), { weights: '4 2 9', steps: '7', shown: 'Shown: the build of the weights 4 2 9', message: '' });
  await back('#w=5,2');
  assert.deepEqual(await now(), { weights: '5 2', steps: '4', shown: 'Shown: the build of the weights 5 2', message: '' });
  assert.equal((await shown(page)).step, 2, 'Back keeps the step the input was left at');
  await page.evaluate(() => history.forward());
  await page.waitForFunction(() => location.hash.startsWith('#w=4,2,9'));
  assert.equal(await page.getAttribute('html', 'data-steps'), '7');
  // Editing the address by hand rebuilds.
  await page.evaluate(() => {
    location.hash = '#w=3,3,3&step=1';
  });
  await page.waitForFunction(() => document.getElementById('weights').value === '3 3 3');
  assert.equal((await shown(page)).line, json([3, 3, 3]).steps[1].line);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('with no build to show, the step controls are disabled and nothing throws', { skip }, async () => {
  const { page, context, seen } = await open('#w=1,abc');
  assert.equal(await page.getAttribute('html', 'data-steps'), '0');
  const disabled = await page.evaluate(() =>
    ['first', 'prev', 'play', 'next', 'last', 'speed', 'save', 'slider'].map((id) => document.getElementById(id).disabled)
  );
  assert.deepEqual(disabled, Array(8).fill(true));
  const zoomButtons = () => page.$$eval('[data-zoom]', (buttons) => buttons.map((button) => button.disabled));
  assert.deepEqual(await zoomButtons(), Array(6).fill(true), 'the zoom buttons of both drawings are disabled');
  for (const id of ['heap-svg', 'forest-svg']) {
    await page.focus(`#${id}`);
    for (const key of ['+', '-', '0', 'ArrowLeft']) await page.keyboard.press(key);
  }
  await page.evaluate(() => {
    for (const button of document.querySelectorAll('[data-zoom]')) button.click();
  });
  await page.evaluate(() => {
    for (const id of ['first', 'prev', 'play', 'next', 'last', 'save']) document.getElementById(id).click();
    window.HuffmanStepper.drawingSvg.length;
  });
  await page.evaluate(() => document.activeElement.blur());
  for (const key of ['ArrowRight', 'End', 'PageDown', ' ']) await page.keyboard.press(key);
  await page.emulateMedia({ media: 'print' });
  await page.emulateMedia({ media: 'screen' });
  await typeWeights(page, '5 2');
  assert.equal(await page.isDisabled('#next'), false, 'a build enables them');
  assert.deepEqual(await zoomButtons(), Array(6).fill(false), 'and the zoom buttons');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('axe-core finds nothing serious on the WebAssembly page, in either language', { skip }, async () => {
  for (const locale of ['en-US', 'zh-CN']) {
    for (const hash of ['#w=0,1,2,3,4,5,6&step=3', '#w=1,abc', '#t=abracadabra&step=30']) {
      const { page, context } = await open(hash, { locale });
      assert.deepEqual(await accessibilityProblems(page), [], `${hash} in ${locale}`);
      await context.close();
    }
  }
});

test('the drawings zoom and pan here as on the --html page, and a new build is shown whole', { skip }, async () => {
  const { page, context, seen } = await open('#w=5,2,9,1,7,3,8,6&step=7');
  for (const id of ['heap-svg', 'forest-svg']) await checkZoomAndPan(page, id);
  const whole = await viewBox(page, 'heap-svg');
  await page.focus('#heap-svg');
  await page.keyboard.press('+');
  assert.ok((await viewBox(page, 'heap-svg'))[2] < whole[2], 'zoomed in');
  await typeWeights(page, '4 1 3');
  const [, , w, h] = await viewBox(page, 'heap-svg');
  const size = await page.$eval('#heap-svg', (svg) => [Number(svg.getAttribute('width')), Number(svg.getAttribute('height'))]);
  assert.deepEqual([w, h], size, 'a new build is shown whole');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a link with no step opens at the load\'s first micro-step, a link with one at its micro-step, and Home goes back there', { skip }, async () => {
  const { page, context, seen } = await open('#w=5,2,9,1,7,3,8,6');
  const at = () => page.evaluate(() => [document.documentElement.dataset.step, document.documentElement.dataset.substep, location.hash]);
  assert.deepEqual(await at(), ['0', '0', '#w=5,2,9,1,7,3,8,6&step=0&sub=0']);
  const inOrder = await page.$$eval('#heap-array [data-slot] span', (spans) => spans.map((span) => Number(span.textContent)));
  assert.deepEqual(inOrder, [5, 2, 9, 1, 7, 3, 8, 6], 'the weights in input order, before any sift');
  await page.keyboard.press('End');
  await page.keyboard.press('Home');
  assert.deepEqual((await at()).slice(0, 2), ['0', '0']);
  const link = await open('#w=5,2,9,1,7,3,8,6&step=4&sub=1');
  assert.deepEqual(await link.page.evaluate(() => [document.documentElement.dataset.step, document.documentElement.dataset.substep]), ['4', '1']);
  assert.deepEqual([...seen.errors, ...link.seen.errors], []);
  await link.context.close();
  await context.close();
});

/// Whether the page's forms are folded away: hidden, and the button that
/// unfolds them says so.
const isFolded = (page) =>
  page.evaluate(() => {
    const [details, button] = ['[data-input-details]', '[data-input-summary]'].map((selector) => document.querySelector(selector));
    return details.hidden && button.getAttribute('aria-expanded') === 'false' ? true : !details.hidden && button.getAttribute('aria-expanded') === 'true' ? false : 'mixed';
  });

test('at 1280×900 the forms fold behind a button once a link\'s build is drawn: the heap tree and the forest\'s top above the fold', { skip }, async () => {
  const weights = hundred.slice(0, 20);
  const count = json(weights).steps.length;
  const measure = (page) =>
    page.evaluate(() => ['heap-svg', 'forest-svg'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()));
  for (const locale of ['en-US', 'zh-CN']) {
    for (const k of [0, 1, 3, Math.floor(count / 3), Math.floor(count / 2), count - 4, count - 2, count - 1]) {
      const { page, context, seen } = await open(`#w=${weights.join(',')}&step=${k}&sub=0`, {
        viewport: { width: 1280, height: 900 }, locale, folded: true,
      });
      await page.evaluate(() => document.getAnimations().forEach((glide) => glide.finish()));
      assert.equal(await isFolded(page), true, `${locale}, step ${k}: folded`);
      const [heapRect, forestRect] = await measure(page);
      assert.ok(heapRect.bottom <= 900, `${locale}, step ${k}: the heap tree ends at ${heapRect.bottom}`);
      assert.ok(forestRect.top + Math.min(100, forestRect.height) <= 900, `${locale}, step ${k}: the forest starts at ${forestRect.top}`);
      // The bar says what is shown, and its button unfolds the forms from the keyboard.
      assert.match(await page.textContent('[data-input-shown]'), locale === 'en-US' ? /weights 0 919 838/ : /权值 0 919 838/);
      if (k === 0) {
        assert.deepEqual(await accessibilityProblems(page), [], `${locale}: axe, folded`);
        await page.focus('[data-input-summary]');
        await page.keyboard.press('Enter');
        assert.equal(await isFolded(page), false, 'Enter unfolds');
        assert.ok((await measure(page))[1].top > forestRect.top + 150, 'unfolded, the forms take their room');
        // A build from the field keeps them unfolded and the focus in the field.
        await page.fill('#weights', '5 2 9');
        await page.press('#weights', 'Enter');
        assert.equal(await page.getAttribute('html', 'data-steps'), String(json([5, 2, 9]).steps.length));
        assert.equal(await isFolded(page), false, 'a field\'s build leaves them');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'weights');
        // Folded again by the keyboard, a refused address unfolds them, its message in view.
        await page.focus('[data-input-summary]');
        await page.keyboard.press('Enter');
        assert.equal(await isFolded(page), true, 'Enter folds');
        await page.evaluate(() => {
          location.hash = '#w=1,abc';
        });
        await page.waitForFunction(() => document.getElementById('input-error').textContent !== '');
        assert.equal(await isFolded(page), false, 'a refusal unfolds them');
        assert.ok(await page.isVisible('#input-error'));
        assert.equal(await page.getAttribute('#weights', 'aria-invalid'), 'true');
        // Another address's build folds them, the focus moved to the summary.
        await page.focus('#weights');
        await page.evaluate(() => {
          location.hash = '#w=4,1,3';
        });
        await page.waitForFunction(() => document.querySelector('[data-input-details]').hidden);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'input-summary', 'the focus is not lost');
      }
      assert.deepEqual(seen.errors, []);
      await context.close();
    }
  }
  // 390 px: no sideways scroll, folded or not.
  const { page, context } = await open(`#w=${weights.join(',')}&step=5`, { viewport: { width: 390, height: 800 }, folded: true });
  for (const open of [false, true]) {
    if (open) await unfoldInputs(page);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), `390 px, unfolded: ${open}`);
    assert.deepEqual(await accessibilityProblems(page), [], `390 px, unfolded: ${open}`);
  }
  await context.close();
});

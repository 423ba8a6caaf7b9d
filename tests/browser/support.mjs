// Shared by the browser tests: the system's chromium through playwright-core,
// runs of the native huffman-trace, and pages written to a scratch folder.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, writeFileSync, rmSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { inflateSync } from 'node:zlib';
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

/// The step-by-step page of the symbols of \p text as a file:// URL.
export function textPage(text) {
  return pageFile(trace(['--html', `--text=${text}`]));
}

export async function launch() {
  return chromium.launch({
    executablePath: browserPath,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

/// The chromium of the test file's tests, from launchForTests's hook on.
export let browser;

/// Launches chromium as browser before the test file's first test and closes
/// it after its last; launches none when \p skip is a reason to skip (as
/// webPageSkip is without a web page).
export function launchForTests(skip = false) {
  before(async () => {
    if (!skip) browser = await launch();
  });
  after(async () => {
    await browser?.close();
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

/// Opens \p url in a new watched page (as watchedPage) and sets the stepping
/// to its fastest speed (5x).
export async function openAtTopSpeed(url) {
  const watched = await watchedPage(browser);
  await watched.page.goto(url);
  await watched.page.selectOption('#speed', '150');
  return watched;
}

/// What the page shows now: the step, the console line, the highlighted
/// slots of the array and of the tree drawing in the order visited, the
/// slots marked as where an inserted node came to rest, the weight drawn as
/// taken out beside the heap, the forest's nodes marked as just moved, the
/// bits drawn on the forest's edges, and the sentence.
export async function shown(page) {
  return page.evaluate(() => {
    const all = (selector) => [...document.querySelectorAll(selector)];
    const visited = (selector) =>
      all(selector)
        .sort((a, b) => Number(a.dataset.visit) - Number(b.dataset.visit))
        .map((element) => Number(element.dataset.slot));
    const slots = (selector) => all(selector).map((element) => Number(element.dataset.slot));
    return {
      step: Number(document.getElementById('slider').value),
      line: document.querySelector('[data-trace-line]').textContent,
      arrayPath: visited('#heap-array [data-slot].visited'),
      treePath: visited('#heap-svg [data-slot].visited'),
      arrayRest: slots('#heap-array [data-slot].moved'),
      treeRest: slots('#heap-svg [data-slot].moved'),
      taken: all('#heap-svg .taken > text:first-of-type').map((text) => Number(text.textContent)),
      forestMoved: all('#forest-svg [data-node].moved').map((element) => Number(element.dataset.node)),
      bits: all('#forest-svg .bit').length,
      sentence: document.getElementById('sentence').textContent,
      slots: document.querySelectorAll('#heap-array [data-slot]').length,
      hash: location.hash,
    };
  });
}

/// The address's fragment once the stepping has paused: the page writes it
/// at once after a pause and a run of steps a moment after the run ends, so
/// this waits (a few seconds at most) for it to say \p expected and returns
/// what it says then.
export async function pausedHash(page, expected) {
  await page.waitForFunction((hash) => location.hash === hash, expected, { timeout: 3000 }).catch(() => {});
  return page.evaluate(() => location.hash);
}

/// The code of every leaf as the finished tree's drawing spells it, by node
/// id: the bits on the edges from the root down to the leaf. Each edge's
/// bit must say where the edge goes (0 to a child on the left, 1 to the
/// right) and sit on that side of it.
export async function drawnCodes(page) {
  return page.evaluate(() => {
    for (const glide of document.getAnimations()) glide.finish(); // where the nodes come to rest
    const svg = document.getElementById('forest-svg');
    // A point of an element's own coordinates in the drawing's coordinates,
    // whatever groups and transforms it stands in.
    const inDrawing = (element, x, y) => {
      const matrix = svg.getScreenCTM().inverse().multiply(element.getScreenCTM());
      const point = new DOMPoint(x, y).matrixTransform(matrix);
      return { x: point.x, y: point.y };
    };
    const number = (element, name) => Number(element.getAttribute(name) || 0);
    // A node's centre and its half width and height: a circle's, an
    // ellipse's (a node widened for its label) or a box's.
    const centre = (group) => {
      const round = group.querySelector('circle, ellipse');
      if (round) {
        const rx = round.tagName === 'circle' ? number(round, 'r') : number(round, 'rx');
        const ry = round.tagName === 'circle' ? rx : number(round, 'ry');
        return { round: true, rx, ry, ...inDrawing(round, number(round, 'cx'), number(round, 'cy')) };
      }
      const rect = group.querySelector('rect');
      const [rx, ry] = [number(rect, 'width') / 2, number(rect, 'height') / 2];
      return { round: false, rx, ry, ...inDrawing(rect, number(rect, 'x') + rx, number(rect, 'y') + ry) };
    };
    const nodes = [...svg.querySelectorAll('[data-node]')].map((group) => ({
      id: Number(group.dataset.node),
      leaf: group.classList.contains('leaf'),
      ...centre(group),
    }));
    // An edge ends at a node's centre or on its rim (1.5 px of slack).
    const at = ({ x, y }) =>
      nodes.find((node) =>
        node.round
          ? Math.hypot((node.x - x) / (node.rx + 1.5), (node.y - y) / (node.ry + 1.5)) <= 1
          : Math.abs(node.x - x) <= node.rx + 1.5 && Math.abs(node.y - y) <= node.ry + 1.5
      );
    const up = new Map(); // child id -> { parent id, bit }
    const wrong = [];
    for (const line of svg.querySelectorAll('line')) {
      let a = inDrawing(line, number(line, 'x1'), number(line, 'y1'));
      let b = inDrawing(line, number(line, 'x2'), number(line, 'y2'));
      if (a.y > b.y) [a, b] = [b, a]; // from the parent, above, to the child
      const next = line.nextElementSibling;
      const label = next && next.classList.contains('bit') ? next : line.parentNode.querySelector('.bit');
      const bit = label ? label.textContent : '?';
      const side = label ? inDrawing(label, number(label, 'x'), number(label, 'y')).x - (a.x + b.x) / 2 : 0;
      const where = `${a.x},${a.y}->${b.x},${b.y}: ${bit}`;
      if (bit !== (b.x < a.x ? '0' : '1') || (bit === '0' ? side >= 0 : side <= 0)) wrong.push(where);
      const [parent, child] = [at(a), at(b)];
      if (!parent || !child) wrong.push(`${where} joins no two nodes`);
      else up.set(child.id, { parent: parent.id, bit });
    }
    const codes = {};
    for (const leaf of nodes.filter((node) => node.leaf)) {
      let code = '';
      for (let id = leaf.id; up.has(id); id = up.get(id).parent) code = up.get(id).bit + code;
      codes[leaf.id] = code;
    }
    return { codes, wrong };
  });
}

/// The top-level names (const, let, function, class, exported or not) that
/// the script files at the file: URLs \p files declare.
export function declaredNames(files) {
  return files
    .flatMap((file) => [...readFileSync(file, 'utf8').matchAll(/^(?:export )?(?:const|let|function|class) ([\w$]+)/gm)])
    .map((match) => match[1]);
}

/// Asserts that none of \p names is a global binding of the scripts of
/// \p page. A name may still be the window's own (stop) or an element's id
/// (sentence): then it is no lexical binding of a script, which would hide
/// the window's, nor a function of a script put on the window.
export async function assertNoneGlobal(page, names) {
  for (const name of names) {
    const global =
      `typeof ${name} === 'undefined' || (${name} === window['${name}'] && ` +
      `(typeof ${name} !== 'function' || String(${name}).includes('[native code]')))`;
    assert.equal(await page.evaluate(global), true, name);
  }
}

/// The policy's refusals on \p page, as the directives violated: of a <base>
/// element added to the head, and of a form sent by itself (to the page's
/// own file, so that a policy that let it go asks nothing from anywhere).
export async function policyRefusals(page) {
  return page.evaluate(async () => {
    const violated = [];
    document.addEventListener('securitypolicyviolation', (event) => violated.push(event.effectiveDirective));
    const base = document.createElement('base');
    base.href = 'https://example.invalid/';
    document.head.appendChild(base);
    const baseURI = document.baseURI.split('#')[0];
    const form = document.createElement('form');
    form.action = `${location.href.split('#')[0]}?sent`;
    document.body.appendChild(form);
    form.submit();
    await new Promise((resolve) => setTimeout(resolve, 200));
    base.remove();
    form.remove();
    return { violated: violated.sort(), baseURI };
  });
}

/// Makes \p page keep every refusal of its policy from the start of each
/// document it loads, as window.refusals (the directives violated); an
/// init script, which the page's policy does not govern.
export async function keepRefusals(page) {
  await page.addInitScript(() => {
    window.refusals = [];
    document.addEventListener('securitypolicyviolation', (event) => window.refusals.push(event.effectiveDirective));
  });
}

/// The script policy of \p page: the sources of its Content-Security-Policy's
/// script-src; the 'sha256-...' source of the text of each script element
/// the page runs (one with no type: a data block is never run); and the
/// elements that carry an inline handler (an on... attribute), as
/// "tag attribute".
export async function scriptPolicy(page) {
  const { policy, scripts, handlers } = await page.evaluate(() => ({
    policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
    scripts: [...document.scripts].filter((script) => !script.hasAttribute('type')).map((script) => script.textContent),
    handlers: [...document.querySelectorAll('*')].flatMap((element) =>
      [...element.attributes].filter((a) => /^on/i.test(a.name)).map((a) => `${element.tagName} ${a.name}`)
    ),
  }));
  const directives = policy.split(';').map((directive) => directive.trim().split(/\s+/));
  const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
  return { sources: directives.find(([name]) => name === 'script-src').slice(1), hashes: scripts.map(hash), handlers };
}

/// What becomes of scripts put into \p page as an injected text would put
/// them: an image whose error runs a handler, a button's click handler, a
/// javascript: link followed and a script element. Waits until the policy
/// has refused all four (5 s at most) and returns what ran (window.injected)
/// and the directives refused.
export async function injectedScripts(page) {
  return page.evaluate(async () => {
    const violated = [];
    let refusedAll;
    const refused = new Promise((resolve) => {
      refusedAll = resolve;
    });
    const listen = (event) => {
      if (!event.effectiveDirective.startsWith('script-src')) return;
      violated.push(event.effectiveDirective);
      if (violated.length === 4) refusedAll();
    };
    document.addEventListener('securitypolicyviolation', listen);
    window.injected = [];
    const holder = document.createElement('div');
    holder.innerHTML =
      '<img src="data:," onerror="injected.push(\'image\')" alt="">' +
      '<button type="button" onclick="injected.push(\'button\')">b</button>' +
      '<a href="javascript:injected.push(\'link\')">a</a>';
    document.body.append(holder);
    holder.querySelector('button').click();
    holder.querySelector('a').click();
    const script = document.createElement('script');
    script.textContent = "injected.push('script')";
    document.body.append(script);
    await Promise.race([refused, new Promise((resolve) => setTimeout(resolve, 5000))]);
    document.removeEventListener('securitypolicyviolation', listen);
    holder.remove();
    script.remove();
    return { ran: window.injected, violated: violated.sort() };
  });
}

/// The serious and critical findings of axe-core on \p page, as
/// "rule: target" strings. The checker's script is put into the page by
/// evaluating its text, which the page's policy does not govern.
export async function accessibilityProblems(page) {
  const source = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  await page.evaluate(source);
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations
    .filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
    .flatMap((violation) => violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
}

/// The WCAG contrast ratio of two CSS colours (rgb() or rgba() as the
/// browser computes them, drawn on white when translucent).
export function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b2, alpha = 1] = colour.match(/[\d.]+/g).map(Number);
    const channel = (c) => {
      const v = (alpha * c + (1 - alpha) * 255) / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b2);
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

/// The number of pages of the PDF \p bytes.
export function pdfPages(bytes) {
  return (bytes.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
}

/// The drawing operators of each page of the PDF \p bytes (as chromium
/// writes one: a content stream per page, deflated or not), in page order,
/// as text.
export function pdfPageContents(bytes) {
  const text = bytes.toString('latin1');
  const streams = new Map();
  for (const match of text.matchAll(/(\d+) 0 obj\s*<<([^<>]*)>>\s*stream\r?\n/g)) {
    const start = match.index + match[0].length;
    const data = bytes.subarray(start, start + Number(/\/Length (\d+)/.exec(match[2])[1]));
    streams.set(Number(match[1]), (/FlateDecode/.test(match[2]) ? inflateSync(data) : data).toString('latin1'));
  }
  return [...text.matchAll(/\d+ 0 obj\s*<<\s*\/Type \/Page\b[\s\S]*?\/Contents (\d+) 0 R/g)].map((match) => streams.get(Number(match[1])));
}

/// Opens \p url, whose fragment names a step (#step=K, the step's last
/// micro-step, or #step=K&sub=J), and waits until the page shows it: when
/// only the fragment changes, the page follows it in its hashchange handler,
/// after goto has returned.
export async function gotoStep(page, url) {
  const [, step, sub] = /#step=(\d+)(?:&sub=(\d+))?/.exec(url);
  await page.goto(url);
  await page.waitForFunction(
    ([k, j]) => {
      const root = document.documentElement.dataset;
      const last = String(Number(root.substeps) - 1);
      return root.step === k && root.substep === (j ?? last);
    },
    [step, sub ?? null]
  );
}

/// What the page shows of the micro-step now: the data-* state of the root,
/// the slots lit and the moving node in the tree and the array, the
/// pseudocode lines marked current, the action's sentence and the step's, the console line and the
/// weights slot by slot in both views (a tree node stands on the slot whose
/// drawing has the same position).
export async function shownMicro(page) {
  return page.evaluate(() => {
    const root = document.documentElement.dataset;
    const slotsOf = (selector) => [...document.querySelectorAll(selector)].map((e) => Number(e.dataset.slot));
    const treeSlots = [...document.querySelectorAll('#heap-svg [data-slot]')];
    const treeNodes = [...document.querySelectorAll('#heap-svg [data-node]')];
    // A node stands where its transform puts it; a slot where its halo is.
    const slotOfNode = (node) => {
      const { e, f } = node.transform.baseVal.consolidate().matrix;
      const halo = (slot) => slot.querySelector('.halo');
      return treeSlots.findIndex((slot) => Math.hypot(halo(slot).cx.baseVal.value - e, halo(slot).cy.baseVal.value - f) < 0.01);
    };
    const treeMoving = document.querySelector('#heap-svg [data-moving]');
    const arrayMoving = document.querySelector('#heap-array [data-moving]');
    return {
      step: Number(root.step),
      substep: Number(root.substep),
      substeps: Number(root.substeps),
      compares: Number(root.compares),
      treeLit: slotsOf('#heap-svg [data-slot].lit'),
      arrayLit: slotsOf('#heap-array [data-slot].lit'),
      treeMoving: treeMoving ? { node: Number(treeMoving.dataset.node), slot: slotOfNode(treeMoving) } : null,
      arrayMoving: arrayMoving
        ? { node: Number(arrayMoving.dataset.node), slot: Number(arrayMoving.closest('[data-slot]').dataset.slot) }
        : null,
      current: [...document.querySelectorAll('[data-pseudocode] [aria-current="step"]')].map((e) => e.dataset.line),
      sentence: document.querySelector('[data-action]').textContent,
      stepSentence: document.getElementById('sentence').textContent,
      line: document.querySelector('[data-trace-line]').textContent,
      arrayWeights: [...document.querySelectorAll('#heap-array [data-slot]')].map((e) => Number(e.lastChild.textContent)),
      treeWeights: treeSlots.map((slot, i) => {
        const node = treeNodes.find((n) => slotOfNode(n) === i);
        return node ? Number(node.querySelector('text').textContent) : null;
      }),
      animations: document.getAnimations().length,
    };
  });
}

/// What each micro-step of \p record should show, worked out from the record
/// as docs/json.md reads it: per step, a list of { lit, compares, hole,
/// movingSlotBefore, line, rule } for every comparison after the step's first
/// action. rule: 'left', 'stop' or 'pass' when the pair's weights are equal.
export function expectedMicroSteps(record) {
  const weightOf = (id) => record.tree.nodes[id].weight;
  let total = 0;
  return record.steps.map((step, k) => {
    const before = k > 0 ? record.steps[k - 1].nodes : [];
    let slots;
    if (step.kind === 'load') slots = record.weights.map((_, i) => i);
    else if (step.kind === 'removal') {
      slots = before.slice(0, -1);
      if (slots.length) slots[0] = before[before.length - 1];
    } else slots = [...before, step.node];
    const first = { compares: total, lit: [], hole: step.kind === 'insertion' ? slots.length - 1 : slots.length ? 0 : -1 };
    first.line = step.kind === 'load' ? 'input' : step.kind === 'removal' ? 'take' : 'arrive';
    first.moving = step.kind === 'load' || first.hole < 0 ? null : slots[first.hole];
    if (step.kind === 'load') first.hole = -1;
    const list = [first];
    const runs = step.kind === 'load' ? step.sifts : [{ path: step.path, compares: step.compares }];
    for (const run of runs) {
      let at = 0;
      for (const [a, b] of run.compares) {
        total++;
        const hole = run.path[at];
        const moving = slots[hole];
        const equal = weightOf(slots[a]) === weightOf(slots[b]);
        const children = step.kind !== 'insertion' && a % 2 === 1 && b === a + 1;
        let line;
        let rule = null;
        if (children) {
          line = 'children';
          if (equal) rule = 'left';
        } else {
          const other = step.kind === 'insertion' ? a : b;
          const moved = run.path[at + 1] === other;
          if (moved) {
            slots[hole] = slots[other];
            slots[other] = moving;
            at++;
          }
          line = (step.kind === 'insertion' ? 'up' : 'down') + (moved ? 'Move' : 'Stop');
          if (equal) rule = step.kind === 'insertion' ? 'pass' : 'stop';
        }
        list.push({ compares: total, lit: [a, b], hole: run.path[at], moving, line, rule });
      }
    }
    return list;
  });
}

/// The WebAssembly page the web preset built, as a file:// URL, and the reason
/// its tests are skipped when there is none (false when there is one).
export const webPagePath = process.env.HUFFMAN_WEB_PAGE;
export const webPageUrl = `file://${webPagePath}`;
export const webPageSkip = webPagePath ? false : 'HUFFMAN_WEB_PAGE names no web page (build the web preset)';

/// Unfolds the WebAssembly page's forms, leaving the focus where it is.
export async function unfoldInputs(page) {
  await page.evaluate(() => {
    const button = document.querySelector('[data-input-summary]');
    if (button.getAttribute('aria-expanded') === 'false') button.click();
  });
}

/// Opens the page at \p hash and waits until its module is ready; with
/// options.fakeRun, every run of the module gives window.fakeRun instead
/// when that is set; the forms are unfolded unless options.folded.
export async function openWebPage(browser, hash = '', options = {}) {
  const { fakeRun, folded, ...contextOptions } = options;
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
  await watched.page.goto(webPageUrl + hash);
  await watched.page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  // The forms fold away once an address's build is drawn: the tests that
  // use them unfold them, as a learner would, unless \p folded is asked for.
  if (!folded) await unfoldInputs(watched.page);
  return watched;
}

/// What huffman-trace prints for a text (\p source: its options, such as
/// ['--text=abc']): the four lines of totals, and the text's bits.
export function textReport(source) {
  const lines = trace(['--encoding=utf-8', ...source, '--encode']).split('\n');
  return { totals: lines.slice(-6, -2), bits: lines[lines.length - 2] };
}

/// The numbers of a line, in order, as written ("0.697" stays a string).
export const numbersOf = (line) => line.match(/\d+(?:\.\d+)?/g) || [];

/// A text's part of the page: its section's totals, symbols with codes and
/// note, the code table's headings, and the decoding's state (bits walked,
/// the path and leaf it lit, the forest groups that carry the marks, what
/// it decoded).
export async function shownText(page) {
  return page.evaluate(() => {
    const view = document.getElementById('text-view');
    const all = (selector) => [...document.querySelectorAll(selector)];
    return {
      visible: !view.hidden,
      totals: all('[data-text-totals] li').map((li) => li.textContent),
      cells: all('[data-text-symbols] li').map((li) => [li.firstChild.textContent, li.lastChild.textContent]),
      note: view.querySelector('[data-text-note]').textContent,
      headings: all('#codes th').map((th) => th.textContent),
      bit: Number(view.dataset.decodeBit),
      bits: Number(view.dataset.decodeBits),
      row: all('[data-decode-row] [data-bit]').map((span) => span.textContent).join(''),
      path: view.dataset.decodePath,
      leaf: view.dataset.decodeLeaf,
      lit: all('#forest-svg .decode-path').map((group) => group.dataset.node).join(' '),
      litLeaf: all('#forest-svg .decode-leaf').map((group) => group.dataset.node).join(' '),
      // (The decoding's panel stands beside the finished tree it lights.)
      decoded: document.querySelector('[data-decoded]').textContent,
      status: document.querySelector('[data-decode-status]').textContent,
      disabled: all('[data-decode-first], [data-decode-prev], [data-decode-next], [data-decode-last]').map((b) => b.disabled),
    };
  });
}

/// The path the decoding of \p bits walked so far lights in the tree of
/// \p record: from the root, a child per bit of the symbol being read, back
/// at the root after each leaf (the root of a one-leaf tree is its leaf).
/// Returns the path's ids, whether it ends at a leaf, and the symbols read.
export function decodePath(record, bits, walked) {
  const nodes = record.tree.nodes;
  let path = [record.tree.root];
  let atLeaf = false;
  const read = [];
  for (let i = 0; i < walked; i++) {
    if (atLeaf) path = [record.tree.root];
    const here = nodes[path[path.length - 1]];
    if (here.position === undefined) path.push(bits[i] === '0' ? here.left : here.right);
    const node = nodes[path[path.length - 1]];
    atLeaf = node.position !== undefined;
    if (atLeaf) read.push(record.symbols[node.position]);
  }
  return { path: path.join(' '), atLeaf, read };
}

/// Every node of the forest's drawing where it stands now (with \p settle,
/// where it comes to rest once every glide ends): { id, leaf, x, y } in the
/// drawing's own coordinates, whatever groups and transforms it stands in.
export async function forestNodes(page, settle = true) {
  return page.evaluate((finish) => {
    if (finish) for (const glide of document.getAnimations()) glide.finish();
    const svg = document.getElementById('forest-svg');
    const toDrawing = svg.getScreenCTM().inverse();
    return [...svg.querySelectorAll('[data-node]')].map((group) => {
      const shape = group.querySelector('circle, ellipse, rect');
      const box = shape.getBBox();
      const point = new DOMPoint(box.x + box.width / 2, box.y + box.height / 2)
        .matrixTransform(toDrawing.multiply(shape.getScreenCTM()));
      return { id: Number(group.dataset.node), leaf: shape.tagName === 'rect', x: point.x, y: point.y };
    });
  }, settle);
}

/// The forest's roots as the record gives them after step \p k, in the order
/// the heap takes them out: the nodes taken out since the last insertion
/// (held) first, in the order taken, then the heap's by the step that will
/// take each out (the tree's root, never taken out, last).
export function rootsInRemovalOrder(record, k) {
  const removedAt = new Map();
  record.steps.forEach((step, i) => step.kind === 'removal' && removedAt.set(step.node, i));
  const held = [];
  for (let i = k; i > 0 && record.steps[i].kind === 'removal'; i--) held.unshift(record.steps[i].node);
  const later = (id) => removedAt.get(id) ?? Infinity;
  return [...held, ...[...record.steps[k].nodes].sort((a, b) => later(a) - later(b))];
}

// web/stepper/practice/worksheet.js - A worksheet to print: a seed's weights, empty boxes, and its answer key.
//
// `#worksheet&seed=N&n=M` (or the Worksheet button, which picks a seed) shows
// a sheet [data-worksheet] above the stepper, which alone is printed while
// it is shown: a line for the learner's name and the date, the weights of
// the seed (seeded.js, the same on every page), a numbered box for every
// slot of the heap after the load and of every heap line of the trace (the
// English sheet glosses the program's two Chinese labels), room for the
// forest and the finished tree kept on one page, boxes for the listing, an
// empty code per leaf and a box for the WPL. With `&key` the answer key
// [data-worksheet-key] follows on a page of its own: the heap after the
// load, the heap's lines in trace order as the program writes them, the
// listing, the codes and the WPL, worked out by sheet.js. Without a seed
// the sheet is of the weights on screen. While practice runs the key waits
// for its end (model/hold.js), and says so.

import { $, escapeXml } from '../base.js';
import { LABELS, state } from '../model/model.js';
import { ask, hides, onHoldChange } from '../model/hold.js';
import { EXERCISE_SIZE, seedOf, seededWeights } from './seeded.js';
import { buildSheet } from './sheet.js';
import { flushFragment } from '../show.js';

export const WORKSHEET_TEXT = {
  en: {
    button: 'Worksheet',
    titleSeed: (seed, n) => `Worksheet: the Huffman tree of exercise ${seed} (${n} weight${n === 1 ? '' : 's'})`,
    title: (n) => `Worksheet: the Huffman tree of ${n} weight${n === 1 ? '' : 's'}`,
    print: 'Print',
    key: 'Answer key',
    close: 'Close the worksheet',
    weights: 'The weights',
    position: 'Input position',
    weight: 'Weight',
    name: 'Name:',
    date: 'Date:',
    lines: 'The heap after the load, and after each removal and each insertion: its weights, slot by slot',
    load: 'After the load',
    boxes: (n) => (n === 0 ? 'the heap is empty' : `${n} empty box${n === 1 ? '' : 'es'}, slot 0${n === 1 ? '' : ` to ${n - 1}`}`),
    listingBoxes: (n) => `${n} empty boxes, place 1 to ${n}`,
    forest: 'The forest, merge by merge, and the finished tree (0 on each left edge, 1 on each right one)',
    listing: 'The finished tree in breadth-first order',
    codes: 'The codes',
    code: 'Code',
    wpl: 'Weighted path length (WPL)',
    keyTitle: 'Answer key',
    keyLoad: 'The heap after the load',
    keyLines: 'The heap’s lines, in trace order',
    keyListing: 'Breadth-first order',
    keyHeld: 'The answer key is shown once the practice ends: it would answer the questions.',
  },
  zh: {
    button: '练习单',
    titleSeed: (seed, n) => `练习单：练习 ${seed} 的哈夫曼树（${n} 个权值）`,
    title: (n) => `练习单：${n} 个权值的哈夫曼树`,
    print: '打印',
    key: '答案',
    close: '关闭练习单',
    weights: '权值',
    position: '输入位置',
    weight: '权值',
    name: '姓名：',
    date: '日期：',
    lines: '建堆之后、每次取出和每次插入之后的堆：逐个槽位写出其权值',
    load: '建堆之后',
    boxes: (n) => (n === 0 ? '堆为空' : `${n} 个空格，槽位 0${n === 1 ? '' : ` 到 ${n - 1}`}`),
    listingBoxes: (n) => `${n} 个空格，第 1 到 ${n} 位`,
    forest: '逐次合并的森林，以及完成的树（每条左边标 0，每条右边标 1）',
    listing: '完成的树的广度优先顺序',
    codes: '编码',
    code: '编码',
    wpl: '带权路径长度（WPL）',
    keyTitle: '答案',
    keyLoad: '建堆之后的堆',
    keyLines: '堆的各行，按轨迹的顺序',
    keyListing: '广度优先顺序',
    keyHeld: '练习结束后才显示答案：答案会直接回答练习的问题。',
  },
};
const wt = () => WORKSHEET_TEXT[state.lang];

/// The English sheet's gloss of the program's two Chinese labels (the
/// Chinese sheet needs none).
export const SHEET_GLOSS = {
  intro: 'The labels are the program’s own, in Chinese:',
  removal: 'the heap after GetMinNode(): a removal of the lightest node',
  insertion: 'the heap after the parent node is inserted: an insertion',
};

// The fragment's parts, a step still waiting to be written in them.
const parts = () => {
  flushFragment();
  return location.hash.slice(1).split('&').filter(Boolean);
};

/// Adds the Worksheet button and the sheet's place to the page, and shows
/// the sheet the address asks for.
export function wireWorksheet() {
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'worksheet-new';
  button.dataset.worksheetNew = '';
  document.querySelector('.controls').appendChild(button);
  button.addEventListener('click', () => {
    const seed = Math.floor(Math.random() * 2 ** 31);
    const size = $('exercise-size');
    const shown = seedOf(location.hash.slice(1));
    const n = size ? size.value : shown ? shown.n : EXERCISE_SIZE;
    location.hash = `#worksheet&seed=${seed}&n=${n}`;
  });
  const sheet = document.createElement('section');
  sheet.id = 'worksheet';
  sheet.className = 'worksheet';
  sheet.hidden = true;
  sheet.setAttribute('role', 'region');
  sheet.setAttribute('aria-labelledby', 'worksheet-title');
  // Beside the stepper, not in it: the printout leaves the stepper out.
  $('stepper').before(sheet);
  sheet.addEventListener('click', (event) => {
    const action = event.target.closest('[data-worksheet-action]');
    if (!action) return;
    const kind = action.dataset.worksheetAction;
    if (kind === 'print') {
      window.print();
      return;
    }
    let rest = parts();
    if (kind === 'key' && !rest.includes('key') && !ask('key')) return;
    if (kind === 'close') rest = rest.filter((part) => part !== 'worksheet' && part !== 'key');
    else rest = rest.includes('key') ? rest.filter((part) => part !== 'key') : rest.concat('key');
    history.replaceState(null, '', `#${rest.join('&')}`);
    showWorksheet();
    if (kind === 'close') button.focus();
    else $('worksheet-key-toggle').focus();
  });
  window.addEventListener('hashchange', showWorksheet);
  // The key waits for practice's end: the sheet is written again when that changes.
  let keyHeld = hides('key');
  onHoldChange(() => {
    if (hides('key') === keyHeld) return;
    keyHeld = hides('key');
    showWorksheet();
  });
  new MutationObserver(showWorksheet).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
  showWorksheet();
}

/// Shows the sheet the address asks for (`worksheet`, with a seed or for the
/// weights on screen, and `key`), or hides it.
export function showWorksheet() {
  const sheet = $('worksheet');
  const button = $('worksheet-new');
  if (!sheet) return;
  const text = wt();
  button.textContent = text.button;
  const fragment = parts();
  const seeded = seedOf(location.hash.slice(1));
  const weights = seeded ? seededWeights(seeded.seed, seeded.n) : state.data ? state.data.weights : null;
  // A record without steps has more weights than a sheet has room for.
  const wanted = fragment.includes('worksheet') && weights !== null && weights.length >= 2 && (seeded || !state.data.stepsLeftOut);
  sheet.hidden = !wanted;
  const root = document.documentElement.dataset;
  if (!wanted) {
    delete root.worksheetShown;
    delete sheet.dataset.worksheet;
    sheet.textContent = '';
    return;
  }
  root.worksheetShown = '';
  sheet.dataset.worksheet = '';
  if (seeded) Object.assign(sheet.dataset, { seed: String(seeded.seed), n: String(seeded.n) });
  else {
    delete sheet.dataset.seed;
    delete sheet.dataset.n;
  }
  const withKey = fragment.includes('key');
  sheet.innerHTML = sheetMarkup(weights, seeded, withKey && !hides('key'), withKey && hides('key'));
}

/// The most boxes a row of a heap line holds: a line of more goes on in a
/// row below, each box under the box of the slot 16 before it. At 31
/// weights (30 slots) a line takes two rows, and a row fits A4's width.
const BOX_COLUMNS = 16;

/// The numbered boxes of a heap of \p n slots ([data-slot], its number in
/// the box's corner), or of the \p n places of the listing (numbered from 1).
function boxesMarkup(n, listing = false) {
  const text = wt();
  const said = listing ? text.listingBoxes(n) : text.boxes(n);
  const box = (i) =>
    listing
      ? `<span class="box" data-place="${i + 1}"><span class="box-number">${i + 1}</span></span>`
      : `<span class="box" data-slot="${i}"><span class="box-number">${i}</span></span>`;
  const columns = Math.max(1, Math.min(BOX_COLUMNS, n));
  return (
    `<span class="boxes" role="img" aria-label="${escapeXml(said)}" style="--columns: ${columns}">` +
    Array.from({ length: n }, (_, i) => box(i)).join('') +
    '</span>'
  );
}

/// The sheet of \p weights (of \p seeded's seed, or null), with its answer
/// key when \p withKey is set, or the note that it waits when \p keyHeld
/// is, as markup.
function sheetMarkup(weights, seeded, withKey, keyHeld) {
  const text = wt();
  const built = buildSheet(weights);
  const cells = (values, tag) => values.map((value) => `<${tag}>${escapeXml(value)}</${tag}>`).join('');
  const loadLine = `<li data-worksheet-line="load" value="0"><span class="label">${text.load}</span>${boxesMarkup(built.load.length)}</li>`;
  const lines = built.lines.map(
    (line, i) =>
      `<li data-worksheet-line="${i + 1}"><span class="label" lang="zh-CN">${LABELS[line.kind]}</span>${boxesMarkup(line.heap.length)}</li>`
  );
  // The English sheet says what the two Chinese labels mean.
  const gloss =
    state.lang === 'zh'
      ? ''
      : `<div class="sheet-gloss" data-worksheet-gloss><p>${SHEET_GLOSS.intro}</p><dl>` +
        `<dt lang="zh-CN">${LABELS.removal}</dt><dd>${SHEET_GLOSS.removal}</dd>` +
        `<dt lang="zh-CN">${LABELS.insertion}</dt><dd>${SHEET_GLOSS.insertion}</dd></dl></div>`;
  const positions = weights.map((_, position) => position);
  // The weights in rows of BOX_COLUMNS, so that 31 fit A4's width.
  const weightRows = [];
  for (let first = 0; first < weights.length; first += BOX_COLUMNS) {
    const part = positions.slice(first, first + BOX_COLUMNS);
    weightRows.push(
      `<tr><th scope="row">${text.position}</th>${cells(part, 'td')}</tr>` +
        `<tr class="weights"><th scope="row">${text.weight}</th>${cells(part.map((position) => weights[position]), 'td')}</tr>`
    );
  }
  const codeRows = positions.map(
    (position) =>
      `<tr><td>${weights[position]}</td><td>${position}</td><td class="answer" data-worksheet-code-for="${position}"></td></tr>`
  );
  const codesHead = `<thead><tr><th scope="col">${text.weight}</th><th scope="col">${text.position}</th><th scope="col">${text.code}</th></tr></thead>`;
  // The forest's room grows with the leaves it has to hold, up to most of a
  // page; it is never split by a page break.
  const room = Math.min(24, 6 + 0.6 * weights.length).toFixed(1);
  let markup =
    `<h2 id="worksheet-title">${escapeXml(seeded ? text.titleSeed(seeded.seed, seeded.n) : text.title(weights.length))}</h2>` +
    `<p class="sheet-actions"><button type="button" data-worksheet-action="print">${text.print}</button> ` +
    `<button type="button" id="worksheet-key-toggle" data-worksheet-action="key" aria-pressed="${withKey || keyHeld}">${text.key}</button> ` +
    `<button type="button" data-worksheet-action="close">${text.close}</button></p>` +
    `<p class="sheet-name" data-worksheet-name><span>${text.name}</span><span class="blank"></span>` +
    `<span>${text.date}</span><span class="blank short"></span></p>` +
    `<h3>${text.weights}</h3><table class="sheet-weights" data-worksheet-weights>${weightRows.join('')}</table>` +
    `<h3>${text.lines}</h3>${gloss}<ol class="sheet-lines" start="0" data-worksheet-lines>${loadLine}${lines.join('')}</ol>` +
    `<section class="sheet-forest"><h3>${text.forest}</h3><div class="sheet-room" data-worksheet-forest style="height: ${room}cm"></div></section>` +
    `<h3>${text.listing}</h3><p class="sheet-listing">${boxesMarkup(built.listing.length, true)}</p>` +
    `<h3>${text.codes}</h3><table class="sheet-codes" data-worksheet-codes>${codesHead}<tbody>${codeRows.join('')}</tbody></table>` +
    `<p class="sheet-wpl"><span>${text.wpl} =</span><span class="box wide" data-worksheet-wpl></span></p>`;
  if (keyHeld) markup += `<p class="sheet-key-held" data-worksheet-key-held>${escapeXml(text.keyHeld)}</p>`;
  if (withKey) {
    const keyLines = built.lines.map(
      (line) => `<li lang="zh-CN" data-key-line><code>${LABELS[line.kind]}${line.heap.join(' ')}</code></li>`
    );
    const keyCodes = positions.map(
      (position) => `<tr><td>${weights[position]}</td><td>${position}</td><td><code data-key-code-for="${position}">${built.codes[position]}</code></td></tr>`
    );
    markup +=
      `<section class="sheet-key" data-worksheet-key><h3>${text.keyTitle}</h3>` +
      `<h4>${text.keyLoad}</h4><p><code data-key-load>${built.load.join(' ')}</code></p>` +
      `<h4>${text.keyLines}</h4><ol class="key-lines">${keyLines.join('')}</ol>` +
      `<h4>${text.keyListing}</h4><p><code data-key-listing>${built.listing.join(' ')}</code></p>` +
      `<h4>${text.codes}</h4><table class="sheet-codes">${codesHead}<tbody>${keyCodes.join('')}</tbody></table>` +
      `<p>${text.wpl} = <code data-key-wpl>${built.wpl}</code></p></section>`;
  }
  return markup;
}

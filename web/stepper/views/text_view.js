// web/stepper/views/text_view.js - A text with its codes, its totals, decoding.
//
// For a record of a text (its "text" key, docs/json.md), after the last
// step: the text's head with each symbol's code beneath, the totals exactly as huffman-trace --text
// writes them (the record carries its numbers), and a stepper of its own that
// walks the head's bits one by one, lighting the path in the finished tree's
// drawing (classes on forestView.nodes) and writing each symbol when a leaf is
// reached. While practice hides it (hides 'decoding': the walk would spell
// the codes asked for), nothing is lit and its buttons and keys ask first.

import { $, escapeXml, setHidden } from '../base.js';
import { nodeOf, state, t } from '../model/model.js';
import { ask, hides } from '../model/hold.js';
import { shortName } from '../model/caption.js';
import { forestView } from './forest_view.js';
import { scrollToPoints } from './zoom.js';

/// Each symbol's code, by input position.
function codesByPosition() {
  const codes = [];
  for (const leaf of state.data.codes) codes[leaf.position] = leaf.code;
  return codes;
}

/// The decoding's state: the head's bits, where each symbol's bits start,
/// how many bits have been walked, and the marked forest groups; the bits'
/// spans, how many of them are marked walked and those marked current.
export const decodeView = { bits: '', starts: [], walked: 0, path: null, reached: false, marked: [], spans: [], shownWalked: 0, current: [] };

/// The symbols of one block of the row of bits.
const BITS_BLOCK = 48;

/// The text's head as list items, each symbol with its code beneath
/// (the screen's and the printout's). O(head).
export function textSymbolsMarkup() {
  const data = state.data;
  const codes = codesByPosition();
  return data.text.head
    .map((position) => `<li><span class="symbol">${escapeXml(shortName(data.symbols[position]))}</span><code>${codes[position]}</code></li>`)
    .join('');
}

/// The note on a head cut short of the whole text, or ''.
export function textNote() {
  const text = state.data.text;
  return text.head.length < text.symbols ? t().textHead(text.head.length, text.symbols) : '';
}

/// The totals as list items, as huffman-trace --text writes them.
export function textTotalsMarkup() {
  const text = state.data.text;
  const words = t();
  return [
    words.totalHuffman(text.huffmanBits),
    words.totalFixed(text.fixedBits, text.fixedWidth, text.symbols),
    words.totalText(text.textBits, text.bytes),
    words.totalRatio(text.ratioFixed, text.ratioText),
  ]
    .map((line) => `<li>${escapeXml(line)}</li>`)
    .join('');
}

/// Shows the text's section after the last step (\p finished) or hides it:
/// the head with codes, the note on a cut head, the totals and the decoding.
export function showText(finished) {
  const data = state.data;
  const section = $('text-view');
  const text = data && data.text;
  setHidden(section, !finished || !text);
  placeDecodePanel(!section.hidden && !data.stepsLeftOut);
  setHidden($('decode-walk'), section.hidden || !data.stepsLeftOut);
  if (section.hidden) {
    unmarkDecode();
    return;
  }
  const codes = codesByPosition();
  $('text-symbols').innerHTML = textSymbolsMarkup();
  $('text-note').textContent = textNote();
  $('text-totals').innerHTML = textTotalsMarkup();
  decodeView.starts = [];
  let bits = '';
  for (const position of text.head) {
    decodeView.starts.push(bits.length);
    bits += codes[position];
  }
  decodeView.starts.push(bits.length);
  if (decodeView.bits !== bits || !decodeView.spans.length || !$('decode-bits').firstChild) {
    decodeView.bits = bits;
    decodeView.walked = 0;
    // A group per symbol, so that a row breaks only between symbols, and
    // the groups in blocks of BITS_BLOCK symbols that the browser lays out
    // only while they are scrolled into the row (content-visibility).
    const words = text.head.map((position, s) => {
      const code = codes[position];
      const from = decodeView.starts[s];
      return `<span class="word">${[...code].map((bit, i) => `<span data-bit="${from + i}">${bit}</span>`).join('')}</span>`;
    });
    const blocks = [];
    for (let i = 0; i < words.length; i += BITS_BLOCK) blocks.push(`<div class="bits-block">${words.slice(i, i + BITS_BLOCK).join('')}</div>`);
    $('decode-bits').innerHTML = blocks.join('');
    decodeView.spans = [...$('decode-bits').querySelectorAll('[data-bit]')];
    decodeView.shownWalked = 0;
    decodeView.current = [];
  }
  decodeTo(decodeView.walked);
}

/// Puts the decoding (its buttons, bits and what they decode) beside the
/// finished tree it lights, in the forest's view, while it is \p shown; back
/// in the text's section otherwise. The same elements move, listeners and all.
function placeDecodePanel(shown) {
  const panel = $('decode-panel');
  const forest = $('forest-svg').closest('.view');
  const home = shown ? forest : $('text-view');
  forest.classList.toggle('decoding', shown);
  if (panel.parentNode === home) return;
  if (shown) forest.insertBefore(panel, $('forest-svg').parentNode.nextSibling);
  else home.appendChild(panel);
}

/// The symbol whose bits hold bit \p b (0-based) of the head. O(log symbols).
function symbolAt(b) {
  const starts = decodeView.starts;
  let low = 0;
  let high = starts.length - 2;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] <= b) low = middle;
    else high = middle - 1;
  }
  return low;
}

function unmarkDecode() {
  for (const [group, name] of decodeView.marked) group.classList.remove(name);
  decodeView.marked = [];
}

/// Shows the decoding after \p walked bits: those bits marked walked and the
/// current symbol's bits marked, the path from the root through the current
/// symbol's bits lit in the finished tree, and the symbols decoded so far.
function decodeTo(walked) {
  const data = state.data;
  const view = decodeView;
  const total = view.bits.length;
  view.walked = Math.max(0, Math.min(total, walked));
  const symbol = view.walked === 0 ? 0 : symbolAt(view.walked - 1);
  const into = view.walked - view.starts[symbol];
  const reached = into === view.starts[symbol + 1] - view.starts[symbol];
  const decoded = reached ? symbol + 1 : symbol;
  // The path: the root, then a child for each of the symbol's bits walked (a
  // tree of one leaf is that leaf, whose code 0 stays at the root).
  const path = [data.tree.root];
  for (let i = 0; i < into; i++) {
    const node = nodeOf(path[path.length - 1]);
    if (node.position !== undefined) break;
    path.push(view.bits[view.starts[symbol] + i] === '0' ? node.left : node.right);
  }
  // Only the bits whose marks change are touched: those between the walk
  // shown and this one, and the current symbol's before and now.
  const [low, high] = [Math.min(view.shownWalked, view.walked), Math.max(view.shownWalked, view.walked)];
  for (let i = low; i < high; i++) view.spans[i].classList.toggle('walked', i < view.walked);
  view.shownWalked = view.walked;
  for (const span of view.current) span.classList.remove('current');
  view.current = view.walked > 0 ? view.spans.slice(view.starts[symbol], view.starts[symbol] + into) : [];
  for (const span of view.current) span.classList.add('current');
  // The row scrolls when the bits are many: keep the bit just read in sight.
  const last = view.spans[view.walked - 1];
  if (last && last.offsetParent) {
    const row = $('decode-bits');
    if (last.offsetTop < row.scrollTop || last.offsetTop + last.offsetHeight > row.scrollTop + row.clientHeight) {
      row.scrollTop = last.offsetTop - row.clientHeight / 2;
    }
  }
  view.path = path;
  view.reached = reached;
  markDecode();
  // The path lit in the finished tree in sight where it scrolls in its frame.
  if (!data.stepsLeftOut) scrollToPoints('forest-svg', { must: path.map((id) => forestView.at.get(id)).filter(Boolean), more: [] });
  if (data.stepsLeftOut) $('decode-walk-list').innerHTML = walkMarkup(path, view.bits.slice(view.starts[symbol], view.starts[symbol] + into));
  const names = data.text.head.slice(0, decoded).map((position) => shortName(data.symbols[position]));
  const out = $('decoded');
  out.textContent = names.join('');
  out.dataset.decoded = String(decoded);
  const section = $('text-view').dataset;
  section.decodeBit = String(view.walked);
  section.decodeBits = String(total);
  section.decodePath = path.join(' ');
  section.decodeLeaf = reached ? String(path[path.length - 1]) : '';
  const words = t();
  $('decode-status').textContent = reached
    ? words.decodeLeaf(view.walked, total, shortName(data.symbols[data.text.head[symbol]]))
    : words.decodeBit(view.walked, total);
  $('decode-prev').disabled = $('decode-first').disabled = view.walked === 0;
  $('decode-next').disabled = $('decode-last').disabled = view.walked === total;
}

/// The decoding's path as a list, for a page without the finished tree's
/// drawing (a record of more leaves than the page draws): the root, then for
/// each bit of \p bits the bit and the node it leads to, by weight, a leaf
/// named by its symbol and code. Items name their node (data-node). O(path).
export function walkMarkup(path, bits) {
  const data = state.data;
  const words = t();
  return path
    .map((id, i) => {
      const node = nodeOf(id);
      const leaf = node.position !== undefined;
      const what = leaf
        ? words.walkLeaf(node.weight, shortName(data.symbols[node.position]), bits || '0')
        : i === 0
          ? words.walkRoot(node.weight)
          : words.walkNode(node.weight);
      const bit = i === 0 ? '' : `<span class="bit">${bits[i - 1]}</span> → `;
      return `<li data-node="${id}"${leaf ? ' class="leaf"' : ''}>${bit}${escapeXml(what)}</li>`;
    })
    .join('');
}

/// Lights the decoding's path in the forest's drawing (the finished tree),
/// the leaf reached marked too, while the text's view is shown; the drawing
/// keeps a group per node id (called again after it is redrawn).
export function markDecode() {
  unmarkDecode();
  const { path, reached } = decodeView;
  if ($('text-view').hidden || !path || hides('decoding')) return;
  path.forEach((id, i) => {
    const group = forestView.nodes.get(id);
    if (!group) return;
    const name = reached && i === path.length - 1 ? 'decode-leaf' : 'decode-path';
    group.classList.add(name);
    decodeView.marked.push([group, name]);
  });
}

/// The decoding's buttons, and its keys inside the row of bits: ← → one
/// bit, Home and End the first and the last (the page's own keys wait
/// there).
export function wireDecode() {
  const moves = {
    'decode-first': () => 0,
    'decode-prev': () => decodeView.walked - 1,
    'decode-next': () => decodeView.walked + 1,
    'decode-last': () => decodeView.bits.length,
  };
  for (const [id, to] of Object.entries(moves)) $(id).addEventListener('click', () => ask('decode') && decodeTo(to()));
  $('decode-bits').addEventListener('keydown', (event) => {
    const keys = { ArrowLeft: 'decode-prev', ArrowRight: 'decode-next', Home: 'decode-first', End: 'decode-last' };
    if (!keys[event.key] || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    event.stopPropagation();
    if (ask('decode')) decodeTo(moves[keys[event.key]]());
  });
}

// web/stepper/views/codes_view.js - The finished tree's code table and weighted path length.
//
// Shown under the drawings after the last step: each leaf's symbol (for a
// text), weight, input position and code, the WPL, and the tree in
// breadth-first order as the program's last line writes it. On a page
// without steps the table can be sorted and searched (codes_sort_search.js).

import { $, escapeXml, setHidden } from '../base.js';
import { nodeOf, state, t } from '../model/model.js';
import { applySearch, codesInOrder, wireCodesSortSearch } from './codes_sort_search.js';

/// The finished tree's weights in breadth-first order, each followed by a
/// space, as the program's last line. O(nodes).
export function levelOrderLine() {
  const data = state.data;
  if (data.tree.root === null) return '';
  const queue = [data.tree.root];
  for (let i = 0; i < queue.length; i++) {
    const node = nodeOf(queue[i]);
    if (node.position === undefined) queue.push(node.left, node.right);
  }
  return queue.map((id) => `${nodeOf(id).weight} `).join('');
}

/// The heading of the column of input positions: for a text, what the
/// position is, the symbol's rank in code point (or byte) order.
export function positionHeading() {
  const data = state.data;
  if (!data.text) return t().position;
  return data.text.unit === 'byte' ? t().rankByte : t().rankCodePoint;
}

/// The code table's heading cells: the symbol (for a text), weight,
/// position, code, the code's length and the canonical code of the lengths,
/// as the command line's columns. Shared by the screen and the printout.
export function codesHeadMarkup() {
  const text = t();
  return (
    (state.data.symbols ? `<th>${text.symbol}</th>` : '') +
    `<th>${text.weight}</th><th>${positionHeading()}</th><th>${text.code}</th><th>${text.length}</th><th>${text.canonical}</th>`
  );
}

/// The code table's row of \p leaf (an entry of the record's codes), named
/// by its position (data-position).
export function codeRowMarkup(leaf) {
  const data = state.data;
  const symbol = data.symbols ? `<td class="symbol">${escapeXml(data.symbols[leaf.position])}</td>` : '';
  return (
    `<tr data-position="${leaf.position}">${symbol}<td>${leaf.weight}</td><td>${leaf.position}</td><td class="code">${leaf.code}</td>` +
    `<td class="length">${leaf.length}</td><td class="canonical">${leaf.canonical}</td></tr>`
  );
}

/// Writes the code table (in the order chosen on a page without steps,
/// the rows its search finds shown), the WPL and the breadth-first listing
/// of the finished tree. O(nodes log nodes).
export function showCodes() {
  const data = state.data;
  const text = t();
  const sorted = Boolean(data.stepsLeftOut && data.symbols);
  setHidden($('codes-tools'), !sorted);
  const rows = (sorted ? codesInOrder() : data.codes).map(codeRowMarkup);
  const head = codesHeadMarkup();
  $('codes').innerHTML = `<thead><tr>${head}</tr></thead><tbody>${rows.join('')}</tbody>`;
  if (sorted) applySearch();
  $('wpl').textContent = text.wpl(data.wpl);
  $('listing').innerHTML = `${escapeXml(text.listing)} <code>${levelOrderLine()}</code>`;
}

/// Wires the order and the search of the code table, once.
export const wireCodes = () => wireCodesSortSearch(showCodes);

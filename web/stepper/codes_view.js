// web/stepper/codes_view.js - The finished tree's code table and weighted path length.
//
// Shown under the drawings after the last step: each leaf's symbol (for a
// text), weight, input position and code, the WPL, and the tree in
// breadth-first order as the program's last line writes it.

import { $, escapeXml } from './base.js';
import { nodeOf, state, t } from './model.js';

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

export function showCodes() {
  const data = state.data;
  const text = t();
  const rows = data.codes.map((leaf) => {
    const symbol = data.symbols ? `<td>${escapeXml(data.symbols[leaf.position])}</td>` : '';
    return `<tr>${symbol}<td>${leaf.weight}</td><td>${leaf.position}</td><td class="code">${leaf.code}</td></tr>`;
  });
  const head = (data.symbols ? `<th>${text.symbol}</th>` : '') +
    `<th>${text.weight}</th><th>${positionHeading()}</th><th>${text.code}</th>`;
  $('codes').innerHTML = `<thead><tr>${head}</tr></thead><tbody>${rows.join('')}</tbody>`;
  $('wpl').textContent = text.wpl(data.wpl);
  $('listing').innerHTML = `${escapeXml(text.listing)} <code>${levelOrderLine()}</code>`;
}

// web/stepper/views/codes_sort_search.js - The code table of hundreds of symbols: sorted by a column, searched for a symbol.
//
// A page without steps (more leaves than the page draws) lists hundreds or
// thousands of codes: its table can be put in tree order (the leaves left
// to right, as the record lists them), by symbol (code point or byte
// order), by count (the most frequent first) or by code length (the
// shortest first, which with symbol order after it is the canonical codes'
// order), and searched for a symbol, the rows that do not match hidden.
// codes_view.js writes the rows in the order given here; the controls are
// wired once (wireCodesSortSearch).

import { $ } from '../base.js';
import { state, t } from '../model/model.js';

/// The table's order and search for the record shown (a new record starts
/// in tree order, with no search).
const tableView = { data: null, order: 'tree', query: '' };

/// The record's codes in the order chosen. O(n log n).
export function codesInOrder() {
  const data = state.data;
  if (tableView.data !== data) {
    Object.assign(tableView, { data, order: 'tree', query: '' });
    if ($('codes-sort')) $('codes-sort').value = 'tree';
    if ($('codes-find')) $('codes-find').value = '';
  }
  const codes = data.codes;
  const bySymbol = (a, b) => a.position - b.position;
  const orders = {
    tree: null,
    symbol: bySymbol,
    count: (a, b) => b.weight - a.weight || bySymbol(a, b),
    length: (a, b) => a.length - b.length || bySymbol(a, b),
  };
  const compare = orders[tableView.order];
  return compare ? [...codes].sort(compare) : codes;
}

/// Whether symbol \p name (as the record names it) is what \p query looks
/// for: the name holds it (so "U+00" finds the invisible ones), or the
/// query is the one character the name stands for (a space for U+0020, a
/// byte's character for 0x41). Letters are told apart by case.
function matches(name, query) {
  if (name.includes(query)) return true;
  const chars = [...query];
  if (chars.length !== 1) return false;
  const point = chars[0].codePointAt(0);
  return name === `U+${point.toString(16).toUpperCase().padStart(4, '0')}` || name === `0x${point.toString(16).padStart(2, '0')}`;
}

/// Shows the rows of the table (codes_view.js wrote them, each with its
/// data-position) that match the search, hides the others, and says how
/// many are shown. O(rows).
export function applySearch() {
  const data = state.data;
  const query = tableView.query;
  const rows = $('codes').tBodies[0] ? $('codes').tBodies[0].rows : [];
  let shown = 0;
  for (const row of rows) {
    const hide = query !== '' && !matches(data.symbols[Number(row.dataset.position)], query);
    if (row.hidden !== hide) row.hidden = hide;
    if (!hide) shown++;
  }
  const found = $('codes-found');
  const said = query === '' ? '' : shown === 0 ? t().foundNone(query) : t().found(shown, rows.length);
  if (found.textContent !== said) found.textContent = said;
}

/// Wires the table's order and search, once: a new order writes the rows
/// again (\p rewrite, codes_view.js's), a search shows the rows that match.
let wired = false;
export function wireCodesSortSearch(rewrite) {
  if (wired) return;
  wired = true;
  $('codes-sort').addEventListener('change', (event) => {
    tableView.order = event.target.value;
    rewrite();
  });
  $('codes-find').addEventListener('input', (event) => {
    tableView.query = event.target.value;
    applySearch();
  });
}

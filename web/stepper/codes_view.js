// web/stepper/codes_view.js - The finished tree's code table and weighted path length.
//
// Shown under the drawings after the last step: each leaf's symbol (for a
// text), weight, input position and code, and the WPL.

function showCodes() {
  const data = state.data;
  const text = t();
  const rows = data.codes.map((leaf) => {
    const symbol = data.symbols ? `<td>${escapeXml(data.symbols[leaf.position])}</td>` : '';
    return `<tr>${symbol}<td>${leaf.weight}</td><td>${leaf.position}</td><td class="code">${leaf.code}</td></tr>`;
  });
  const head = (data.symbols ? `<th>${text.symbol}</th>` : '') + `<th>${text.weight}</th><th>${text.position}</th><th>${text.code}</th>`;
  $('codes').innerHTML = `<thead><tr>${head}</tr></thead><tbody>${rows.join('')}</tbody>`;
  $('wpl').textContent = text.wpl(data.wpl);
}

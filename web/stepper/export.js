// web/stepper/export.js - The page off the screen: the SVG download and the printout.
//
// drawingSvg() writes the current step as one SVG document (console line, heap
// tree, array and forest, with its own style), save() downloads it, and
// renderPrint() lays every step one after the other for printing.

/// The current drawing as one SVG document: heap tree, array and forest.
function drawingSvg() {
  const step = state.data.steps[state.step];
  const width = 800;
  const heap = heapDrawing(step);
  const forest = forestDrawing(state.step);
  const cell = 44;
  const perRow = Math.floor(width / cell);
  const order = visits(step);
  const cells = step.heap.map((weight, i) => {
    const x = (i % perRow) * cell;
    const y = Math.floor(i / perRow) * cell;
    const fillColour = order.has(i) ? '#ffd166' : '#fff';
    return (
      `<rect x="${x}" y="${y}" width="${cell - 2}" height="${cell - 2}" fill="${fillColour}" stroke="#1d232b"/>` +
      `<text x="${x + cell / 2}" y="${y + cell / 2}">${weight}</text><text class="small" x="${x + 8}" y="${y + 8}">${i}</text>`
    );
  });
  const arrayHeight = Math.max(1, Math.ceil(step.heap.length / perRow)) * cell;
  const heapScale = Math.min(1, width / heap.width);
  const forestScale = Math.min(1, width / forest.width);
  const heapHeight = heap.height * heapScale;
  const style =
    'text{font:13px sans-serif;text-anchor:middle;dominant-baseline:central}.small{font-size:10px;fill:#5b6675}' +
    'circle{fill:#fff;stroke:#1d232b}rect{stroke:#1d232b}.leaf rect{fill:#e8f1fb}.combined circle{fill:#eaf7ee}' +
    '.visited circle{fill:#ffd166}.moved circle,.moved rect{stroke:#ef476f;stroke-width:3}line{stroke:#5b6675}' +
    '.held circle,.held rect{stroke-dasharray:4 3}.bit{fill:#3a0ca3;font-weight:bold}';
  const line = escapeXml(step.line || '');
  const total = 30 + heapHeight + 10 + arrayHeight + 10 + forest.height * forestScale;
  return (
    `<svg xmlns="${SVG_NS}" viewBox="0 0 ${width} ${total}" width="${width}" height="${total}">` +
    `<style>${style}</style><text x="${width / 2}" y="14" xml:space="preserve">${line}</text>` +
    `<g transform="translate(0 30) scale(${heapScale})">${heap.body}</g>` +
    `<g transform="translate(0 ${30 + heapHeight + 10})">${cells.join('')}</g>` +
    `<g transform="translate(0 ${30 + heapHeight + 20 + arrayHeight}) scale(${forestScale})">${forest.body}</g></svg>`
  );
}

function save() {
  const blob = new Blob([drawingSvg()], { type: 'image/svg+xml' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = `huffman-step-${state.step}.svg`;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

/// Every step one after the other, for printing.
function renderPrint() {
  if (!state.data || state.printed === state.data) return;
  const text = t();
  const sections = state.data.steps.map((step, k) => {
    return (
      `<section class="print-step" data-print-step="${k}"><h3>${escapeXml(text.step(k))}</h3>` +
      `<p class="trace"><code>${escapeXml(step.line || '')}</code></p><p>${escapeXml(sentence(k))}</p>` +
      `${svgMarkup(heapDrawing(step), 'drawing')}<ol class="array">${arrayMarkup(step)}</ol></section>`
    );
  });
  $('print-steps').innerHTML = sections.join('');
  state.printed = state.data;
}

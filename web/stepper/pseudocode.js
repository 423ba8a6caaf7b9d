// web/stepper/pseudocode.js - The build, removal and insertion as pseudocode, one line lit.
//
// The lines are strings.js's lines table, in the language shown: the build
// loop, removeMin with siftDown, insert with its climb. Each <li> carries
// data-line, the name micro-steps (micro.js) give the line they carry out;
// the line of the micro-step shown has aria-current="step", and only it;
// the lines that enclose it (the loop, the call it is inside, the merge
// line) carry data-active and a lighter mark.

import { state, t } from './model.js';

/// Writes the lines of the language shown into the [data-pseudocode] list.
export function writePseudocode() {
  const list = document.querySelector('[data-pseudocode]');
  list.textContent = '';
  for (const [line, indent, words] of t().lines) {
    const item = document.createElement('li');
    item.dataset.line = line;
    item.className = `indent-${indent}`;
    item.textContent = words;
    list.appendChild(item);
  }
  state.codeLine = null;
}

/// The lines that enclose each line, outermost first, by the kind of step
/// carrying it out: the load builds and sifts down from each parent; a
/// removal and an insertion are the merge line's calls inside the loop.
const SIFT_DOWN = ['siftDown', 'whileDown'];
const ENCLOSING = {
  load: { input: ['build'], sift: ['build', 'heapify', ...SIFT_DOWN] },
  removal: { take: ['build', 'loop', 'merge', 'removeMin'], sift: ['build', 'loop', 'merge', 'removeMin', 'callDown', ...SIFT_DOWN] },
  insertion: { arrive: ['build', 'loop', 'merge', 'insert'], sift: ['build', 'loop', 'merge', 'insert', 'whileUp'] },
};

/// The lines enclosing \p line in a step of \p kind (ENCLOSING), [] for none.
export function enclosingLines(line, kind) {
  const table = ENCLOSING[kind];
  if (!table || line === null) return [];
  return table[line] || table.sift;
}

/// Lights \p line (a data-line name), or none when null, and marks the
/// lines enclosing it in a step of \p kind as active.
export function markLine(line, kind = null) {
  const list = document.querySelector('[data-pseudocode]');
  const key = `${line}/${kind}`;
  if (state.codeLine === key && list.querySelector('[aria-current]')) return;
  for (const item of list.querySelectorAll('[aria-current]')) item.removeAttribute('aria-current');
  for (const item of list.querySelectorAll('[data-active]')) item.removeAttribute('data-active');
  state.codeLine = key;
  if (line === null) return;
  const item = list.querySelector(`[data-line="${line}"]`);
  if (item) item.setAttribute('aria-current', 'step');
  for (const name of enclosingLines(line, kind)) {
    const outer = list.querySelector(`[data-line="${name}"]`);
    if (outer) outer.setAttribute('data-active', '');
  }
}

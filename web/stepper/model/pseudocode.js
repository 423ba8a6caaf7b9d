// web/stepper/model/pseudocode.js - The build, removal and insertion as pseudocode, one line lit.
//
// The lines are strings.js's lines table, in the language shown: the build
// loop, removeMin with siftDown, insert with its climb. Each <li> carries
// data-line, the name micro-steps (micro.js) give the line they carry out;
// the line of the micro-step shown has aria-current="step", and only it;
// the lines that enclose it (the loop, the call it is inside, the merge
// line) carry data-active and a lighter mark.

import { state, t } from './model.js';

/// The list written and its lines by name, and the lines marked now (the
/// current one and those enclosing it): kept so that marking a line reads
/// nothing back from the page.
const shown = { list: null, lines: new Map(), current: null, active: new Set() };

/// Writes the lines of the language shown into the [data-pseudocode] list.
export function writePseudocode() {
  const list = document.querySelector('[data-pseudocode]');
  list.textContent = '';
  Object.assign(shown, { list, lines: new Map(), current: null, active: new Set() });
  for (const [line, indent, words] of t().lines) {
    const item = document.createElement('li');
    item.dataset.line = line;
    item.className = `indent-${indent}`;
    item.textContent = words;
    shown.lines.set(line, list.appendChild(item));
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
  if (!shown.list || !shown.list.isConnected) {
    // A list this page did not write (or not yet): read it once.
    const list = document.querySelector('[data-pseudocode]');
    const lines = new Map([...list.children].map((item) => [item.dataset.line, item]));
    const active = new Set(list.querySelectorAll('[data-active]'));
    Object.assign(shown, { list, lines, current: list.querySelector('[aria-current]'), active });
  }
  const key = `${line}/${kind}`;
  if (state.codeLine === key && shown.current) return;
  state.codeLine = key;
  // Only the lines whose marks change are touched.
  const current = line === null ? null : shown.lines.get(line) || null;
  const active = new Set(enclosingLines(line, kind).map((name) => shown.lines.get(name)).filter(Boolean));
  if (shown.current && shown.current !== current) shown.current.removeAttribute('aria-current');
  for (const item of shown.active) if (!active.has(item)) item.removeAttribute('data-active');
  if (current && current !== shown.current) current.setAttribute('aria-current', 'step');
  for (const item of active) if (!shown.active.has(item)) item.setAttribute('data-active', '');
  shown.current = current;
  shown.active = active;
}

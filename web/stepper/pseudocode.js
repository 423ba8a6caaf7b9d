// web/stepper/pseudocode.js - The build, removal and insertion as pseudocode, one line lit.
//
// The lines are strings.js's lines table, in the language shown: the build
// loop, removeMin with siftDown, insert with its climb. Each <li> carries
// data-line, the name micro-steps (micro.js) give the line they carry out;
// the line of the micro-step shown has aria-current="step", and only it.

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

/// Lights \p line (a data-line name), or none when null.
export function markLine(line) {
  const list = document.querySelector('[data-pseudocode]');
  if (state.codeLine === line && list.querySelector('[aria-current]')) return;
  for (const item of list.querySelectorAll('[aria-current]')) item.removeAttribute('aria-current');
  state.codeLine = line;
  if (line === null) return;
  const item = list.querySelector(`[data-line="${line}"]`);
  if (item) item.setAttribute('aria-current', 'step');
}

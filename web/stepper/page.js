// web/stepper/page.js - The page's start: a record or nothing shown, the public hook.
//
// show() takes a new record, clear() empties the page (showing a step is
// show.js's go()). window.HuffmanStepper is what the WebAssembly page's input
// script and the browser tests call. The bundle's entry: it wires the page
// and starts it, from the record embedded in it if any.

import { $ } from './base.js';
import { complete, state, t } from './model/model.js';
import { ask, onHoldChange } from './model/hold.js';
import { unfold } from './model/micro.js';
import { markLine } from './model/pseudocode.js';
import { WIDE_FOREST } from './views/drawing.js';
import { resetHeapView } from './views/heap_view.js';
import { forestView } from './views/forest_view.js';
import { decodeView, showText } from './views/text_view.js';
import { drawingSvg, renderPrint } from './views/export.js';
import { wireZoom } from './views/zoom_input.js';
import { hideCompare, wireCompare } from './views/compare_view.js';
import { applyLanguage, dropFragment, flushFragment, go, showHold, stepFromFragment, substep } from './show.js';
import { enableControls, stop } from './play.js';
import { makePracticePanel, practiceOnShow } from './practice/practice.js';
import { showWorksheet, wireWorksheet } from './practice/worksheet.js';
import { wireResults } from './practice/results_panel.js';
import { wire } from './controls.js';
import { wirePresent } from './present.js';

/// Shows \p data (a build record) from the step the fragment names.
function show(data) {
  stop();
  wire();
  state.data = complete(data);
  state.micro = unfold(state.data);
  state.printed = null;
  state.shownStep = null;
  Object.assign(decodeView, { bits: '', path: null });
  resetHeapView();
  forestView.svg = null;
  $('stepper').classList.toggle('large', data.weights.length > 24);
  $('stepper').classList.toggle('wide-forest', data.weights.length > WIDE_FOREST);
  document.documentElement.dataset.steps = String(data.steps.length);
  [state.step, state.sub] = stepFromFragment();
  enableControls(data.steps.length > 0);
  showLeftOut(Boolean(data.stepsLeftOut));
  applyLanguage();
  flushFragment();  // a new record's step is in the address at once
  if (!data.steps.length && !data.stepsLeftOut) $('sentence').textContent = t().empty;
  practiceOnShow();
  showWorksheet();  // a sheet without a seed is of the weights shown
}

/// Switches the page to a record without steps (\p leftOut, above the
/// drawing limit) or back: the stepping views, controls and practice are
/// hidden (the stepper's class), the drawings of a build before emptied, and
/// the codes, totals and text are shown at once (show.js writes them).
function showLeftOut(leftOut) {
  $('stepper').classList.toggle('steps-left-out', leftOut);
  const root = document.documentElement.dataset;
  if (leftOut) root.stepsLeftOut = '';
  else delete root.stepsLeftOut;
  $('left-out').hidden = !leftOut;
  if (!leftOut) return;
  for (const name of ['step', 'substep', 'substeps', 'compares']) delete root[name];
  for (const id of ['heap-svg', 'forest-svg', 'heap-array', 'print-steps']) $(id).innerHTML = '';
  markLine(null);
  // A link's step names nothing here: the address keeps the rest.
  const rest = location.hash.slice(1).split('&').filter((part) => part && !/^(?:step|sub)=/.test(part));
  if (rest.length !== location.hash.slice(1).split('&').filter(Boolean).length) history.replaceState(null, '', `#${rest.join('&')}`);
}

/// Shows nothing: no steps, no drawing (after input that cannot be built).
function clear() {
  stop();
  dropFragment();
  state.data = null;
  state.micro = [];
  state.printed = null;
  state.shownStep = null;
  resetHeapView();
  forestView.svg = null;
  const root = document.documentElement.dataset;
  root.steps = '0';
  delete root.stepsLeftOut;
  $('stepper').classList.remove('steps-left-out');
  $('left-out').hidden = true;
  for (const name of ['step', 'substep', 'substeps', 'compares']) delete root[name];
  for (const id of ['heap-svg', 'forest-svg', 'heap-array', 'print-steps']) $(id).innerHTML = '';
  for (const id of ['trace-line', 'sentence', 'action', 'tally', 'counter', 'subcounter']) $(id).textContent = '';
  markLine(null);
  $('slider').max = '0';
  $('result').hidden = true;
  showText(false);
  hideCompare();
  enableControls(false);
  practiceOnShow();
}

/// The hook of the WebAssembly page's input and of the browser tests; its
/// ask(move) is the hold's (model/hold.js), for the input's own moves (its
/// trace check) while practice runs.
window.HuffmanStepper = { show, clear, go, substep, ask, flushAddress: flushFragment, renderPrint, drawingSvg, microSteps: () => state.micro };

// The reader's language, until the language button says otherwise.
state.lang = /^zh/i.test(navigator.language || '') ? 'zh' : 'en';
wireZoom();
wireCompare();
// What practice holds back is shown, and the controls follow it, whenever it changes.
onHoldChange(() => {
  showHold();
  enableControls(Boolean(state.data && state.data.steps.length));
});
makePracticePanel();
wireResults();
wireWorksheet();
wire();
wirePresent();
enableControls(false);
applyLanguage();
const embedded = document.getElementById('huffman-data');
if (embedded && embedded.textContent.trim()) show(JSON.parse(embedded.textContent));

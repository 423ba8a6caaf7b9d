// web/stepper/page.js - Showing a step, a record or nothing; the page's public hook.
//
// go(k, j) shows micro-step j of step k in every view; substep() and stepBy()
// move from the one shown; show() takes a new record, clear() empties the
// page, applyLanguage() rewrites its words. window.HuffmanStepper
// is what the WebAssembly page's input script and the browser tests call.
// Last of the files: it starts the page, from the record embedded in it if any.

/// How long a glide lasts at the speed chosen (320 ms at 1×), or 0 when the
/// reader asked for reduced motion.
function glideTime() {
  if (window.matchMedia('(prefers-reduced-motion: reduce)').matches) return 0;
  return Math.round(Number($('speed').value) * 0.4);
}

/// Shows micro-step j of step k, both clamped (j past the end is the step's
/// last micro-step, which is the state after the step). With \p glide, the
/// nodes that moved glide to their places.
function go(k, j = Infinity, glide = false) {
  const data = state.data;
  if (!data || data.steps.length === 0) return;
  const count = data.steps.length;
  const stepBefore = state.shownStep;
  state.step = Math.max(0, Math.min(count - 1, Number.isNaN(k) ? 0 : Math.trunc(k)));
  const list = state.micro[state.step];
  state.sub = Math.max(0, Math.min(list.length - 1, Number.isNaN(j) ? 0 : Math.trunc(j)));
  const micro = list[state.sub];
  const step = data.steps[state.step];
  const complete = state.sub === list.length - 1;
  const time = glide ? glideTime() : 0;
  const root = document.documentElement.dataset;
  root.step = String(state.step);
  root.substep = String(state.sub);
  root.substeps = String(list.length);
  root.compares = String(micro.totalCompares);
  // The console line and the step's sentence tell of the last step complete:
  // until its last micro-step, of the step before. The action line tells of
  // the micro-step.
  const told = complete ? state.step : state.step - 1;
  $('trace-line').textContent = told >= 0 ? data.steps[told].line || '' : '';
  $('trace-line').parentNode.classList.toggle('pending', !complete);
  $('sentence').textContent = told >= 0 ? sentence(told) : '';
  $('sentence').classList.toggle('pending', !complete);
  $('action').textContent = microSentence(micro);
  const n = data.weights.length;
  const scale = (n * Math.log2(Math.max(1, n))).toFixed(1);
  $('tally').textContent = t().tally(micro.compares, micro.moves, micro.totalCompares, micro.totalMoves, n, scale);
  markLine(micro.line);
  drawHeap(micro, time);
  if (stepBefore !== state.step || !forestView.svg) drawForest(state.step, time);
  markDecode();
  applyZoom();
  state.shownStep = state.step;
  const slider = $('slider');
  slider.max = String(count - 1);
  slider.value = String(state.step);
  $('counter').textContent = t().counter(state.step, count);
  $('subcounter').textContent = t().action(state.sub, list.length);
  slider.setAttribute('aria-valuetext', $('counter').textContent);
  const finished = state.step === count - 1 && data.tree.root !== null;
  $('result').hidden = !finished;
  if (finished && stepBefore !== state.step) showCodes();
  if (stepBefore !== state.step) showText(finished);
  writeFragment();
  if (!performance.getEntriesByName('huffman-first-step').length) performance.mark('huffman-first-step');
}

/// Moves one micro-step forwards (+1) or backwards (-1), across the ends of
/// steps; false when there is none to go to.
function substep(delta) {
  const list = state.micro[state.step];
  if (delta > 0 && state.sub < list.length - 1) go(state.step, state.sub + 1, true);
  else if (delta > 0 && state.step < state.data.steps.length - 1) go(state.step + 1, 0, true);
  else if (delta < 0 && state.sub > 0) go(state.step, state.sub - 1, true);
  else if (delta < 0 && state.step > 0) go(state.step - 1, Infinity, true);
  else return false;
  return true;
}

/// Moves to the end of the step \p delta steps away, gliding to a neighbour.
const stepBy = (delta) => go(state.step + delta, Infinity, Math.abs(delta) === 1);

function applyLanguage() {
  const text = t();
  document.documentElement.lang = state.lang === 'zh' ? 'zh-CN' : 'en';
  document.title = text.pageTitle;
  for (const element of document.querySelectorAll('[data-i18n]')) element.textContent = text[element.dataset.i18n];
  for (const element of document.querySelectorAll('[data-i18n-label]')) {
    element.setAttribute('aria-label', text[element.dataset.i18nLabel]);
    element.title = text[element.dataset.i18nLabel];
  }
  $('lang').textContent = text.other;
  $('lang').lang = state.lang === 'zh' ? 'en' : 'zh-CN';
  state.printed = null;
  writePseudocode();
  if (state.data && state.data.steps.length) {
    if (state.step === state.data.steps.length - 1) showCodes();
    go(state.step, state.sub);
    if (forestView.svg) drawForest(state.step, 0);  // its labels, in the new language
    showText(state.step === state.data.steps.length - 1 && state.data.tree.root !== null);
    applyZoom();
  }
}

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
  applyLanguage();
  if (!data.steps.length) $('sentence').textContent = t().empty;
  practiceOnShow();
}

/// Shows nothing: no steps, no drawing (after input that cannot be built).
function clear() {
  stop();
  state.data = null;
  state.micro = [];
  state.printed = null;
  state.shownStep = null;
  resetHeapView();
  forestView.svg = null;
  const root = document.documentElement.dataset;
  root.steps = '0';
  for (const name of ['step', 'substep', 'substeps', 'compares']) delete root[name];
  for (const id of ['heap-svg', 'forest-svg', 'heap-array', 'print-steps']) $(id).innerHTML = '';
  for (const id of ['trace-line', 'sentence', 'action', 'tally', 'counter', 'subcounter']) $(id).textContent = '';
  markLine(null);
  $('slider').max = '0';
  $('result').hidden = true;
  showText(false);
  enableControls(false);
  practiceOnShow();
}

window.HuffmanStepper = { show, clear, go, substep, renderPrint, drawingSvg, microSteps: () => state.micro };

wire();
enableControls(false);
applyLanguage();
const embedded = document.getElementById('huffman-data');
if (embedded && embedded.textContent.trim()) show(JSON.parse(embedded.textContent));

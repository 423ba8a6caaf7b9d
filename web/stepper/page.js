// web/stepper/page.js - Showing a step, a record or nothing; the page's public hook.
//
// go(k) redraws every view for step k; show() takes a new record, clear()
// empties the page, applyLanguage() rewrites its words. window.HuffmanStepper
// is what the WebAssembly page's input script and the browser tests call.
// Last of the files: it starts the page, from the record embedded in it if any.

/// Shows step k (clamped to the steps there are).
function go(k) {
  const data = state.data;
  if (!data || data.steps.length === 0) return;
  const count = data.steps.length;
  state.step = Math.max(0, Math.min(count - 1, Number.isNaN(k) ? 0 : Math.trunc(k)));
  const step = data.steps[state.step];
  $('trace-line').textContent = step.line || '';
  $('sentence').textContent = sentence(state.step);
  fill($('heap-svg'), heapDrawing(step));
  $('heap-array').innerHTML = arrayMarkup(step);
  fill($('forest-svg'), forestDrawing(state.step));
  const slider = $('slider');
  slider.max = String(count - 1);
  slider.value = String(state.step);
  $('counter').textContent = t().counter(state.step, count);
  slider.setAttribute('aria-valuetext', $('counter').textContent);
  const finished = state.step === count - 1 && data.tree.root !== null;
  $('result').hidden = !finished;
  if (finished) showCodes();
  writeFragment();
  if (!performance.getEntriesByName('huffman-first-step').length) performance.mark('huffman-first-step');
}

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
  if (state.data && state.data.steps.length) go(state.step);
}

/// Shows \p data (a build record) from the step the fragment names.
function show(data) {
  stop();
  wire();
  state.data = complete(data);
  state.printed = null;
  $('stepper').classList.toggle('large', data.weights.length > 24);
  document.documentElement.dataset.steps = String(data.steps.length);
  state.step = stepFromFragment();
  enableControls(data.steps.length > 0);
  applyLanguage();
  if (!data.steps.length) $('sentence').textContent = t().empty;
}

/// Shows nothing: no steps, no drawing (after input that cannot be built).
function clear() {
  stop();
  state.data = null;
  state.printed = null;
  document.documentElement.dataset.steps = '0';
  for (const id of ['heap-svg', 'forest-svg', 'heap-array', 'print-steps']) $(id).innerHTML = '';
  $('trace-line').textContent = '';
  $('sentence').textContent = '';
  $('counter').textContent = '';
  $('slider').max = '0';
  $('result').hidden = true;
  enableControls(false);
}

window.HuffmanStepper = { show, clear, go, renderPrint, drawingSvg };

wire();
enableControls(false);
applyLanguage();
const embedded = document.getElementById('huffman-data');
if (embedded && embedded.textContent.trim()) show(JSON.parse(embedded.textContent));

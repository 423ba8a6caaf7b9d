// The web page's own input: weights or a text, checked and built by
// huffman-trace's code compiled to WebAssembly (HuffmanWasm), then drawn by
// the same stepper as huffman-trace --html. The address keeps the input
// (#w=0,1,2 or #t=TEXT) and the step, so a link shows what the learner sees.
'use strict';
(function () {
  const FIXED = '0,1,2,3,4,5,6';
  const WORDS = {
    en: {
      weights: 'Weights (spaces or commas between them)',
      text: 'Or a text: its symbols are counted',
      buildWeights: 'Build from weights',
      buildText: 'Build from text',
      loading: 'Loading…',
    },
    zh: {
      weights: '权值（以空格或逗号分隔）',
      text: '或者一段文本：统计其中的符号',
      buildWeights: '用权值构造',
      buildText: '用文本构造',
      loading: '加载中…',
    },
  };
  const $ = (id) => document.getElementById(id);
  let module = null;

  function words() {
    return WORDS[document.documentElement.lang.startsWith('zh') ? 'zh' : 'en'];
  }

  function makeForm() {
    const slot = $('input-slot');
    slot.innerHTML =
      '<form id="weights-form" class="input-form">' +
      '<label for="weights" id="weights-label"></label>' +
      '<div class="input-row"><input id="weights" name="weights" autocomplete="off" spellcheck="false">' +
      '<button type="submit" id="build-weights"></button></div></form>' +
      '<form id="text-form" class="input-form">' +
      '<label for="text" id="text-label"></label>' +
      '<div class="input-row"><textarea id="text" name="text" rows="2" spellcheck="false"></textarea>' +
      '<button type="submit" id="build-text"></button></div></form>' +
      '<p id="input-error" class="error" role="alert" data-input-error></p>';
    $('weights-form').addEventListener('submit', (event) => {
      event.preventDefault();
      build({ weights: $('weights').value }, 0);
    });
    $('text-form').addEventListener('submit', (event) => {
      event.preventDefault();
      build({ text: $('text').value }, 0);
    });
    label();
    // The stepper's language button changes the page's language: follow it.
    new MutationObserver(label).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
  }

  function label() {
    const text = words();
    $('weights-label').textContent = text.weights;
    $('text-label').textContent = text.text;
    $('build-weights').textContent = text.buildWeights;
    $('build-text').textContent = text.buildText;
  }

  /// The arguments huffman-trace gets for an input: the JSON output, then the
  /// weights after "--" (so every word is a weight), or the text.
  function argumentsFor(input) {
    return input.text !== undefined ? ['--json', '--text', input.text] : ['--json', '--', ...weightWords(input)];
  }

  /// The words of the weights field: spaces and commas separate them.
  function weightWords(input) {
    return input.weights.split(/[\s,]+/).filter((word) => word !== '');
  }

  function fragmentFor(input, step) {
    const value = input.text !== undefined ? `t=${encodeURIComponent(input.text)}` : `w=${weightWords(input).join(',')}`;
    return `#${value}&step=${step}`;
  }

  /// Builds \p input and shows it from \p step, or shows why it cannot be.
  function build(input, step) {
    const run = module.run(argumentsFor(input));
    const error = $('input-error');
    history.replaceState(null, '', fragmentFor(input, step));
    if (run.status !== 0) {
      error.textContent = run.err.replace(/^huffman-trace: /, '').replace(/\n$/, '');
      window.HuffmanStepper.clear();
      return;
    }
    error.textContent = '';
    window.HuffmanStepper.show(JSON.parse(run.out));
  }

  /// The input the address names: #w=..., #t=..., or the fixed weights.
  function inputFromFragment() {
    const fields = {};
    for (const part of location.hash.slice(1).split('&')) {
      const equals = part.indexOf('=');
      if (equals > 0) fields[part.slice(0, equals)] = part.slice(equals + 1);
    }
    const step = Number(fields.step) || 0;
    if (fields.t !== undefined) return { input: { text: decodeURIComponent(fields.t) }, step };
    const weights = { weights: decodeURIComponent(fields.w ?? FIXED) };
    return { input: { weights: weightWords(weights).join(' ') }, step };
  }

  function start() {
    const { input, step } = inputFromFragment();
    if (input.text !== undefined) $('text').value = input.text;
    else $('weights').value = input.weights;
    build(input, step);
  }

  makeForm();
  $('sentence').textContent = words().loading;
  HuffmanWasm().then((instance) => {
    module = instance;
    start();
    document.documentElement.dataset.ready = 'true';
  });
})();

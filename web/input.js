// The web page's own input: weights or a text, checked and built by
// huffman-trace's code compiled to WebAssembly (HuffmanWasm), then drawn by
// the same stepper as huffman-trace --html. The address keeps the input
// (#w=0,1,2 or #t=TEXT, every word %-encoded) and the step, so a link shows
// what the learner sees: the same drawing, or the same message.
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
      malformed: (part) => `the address holds a malformed %-escape: ${JSON.stringify(part)}`,
      surrogate: (field, unit) =>
        `the ${field === 'text' ? 'text' : 'weights'} hold${field === 'text' ? 's' : ''} a lone surrogate ` +
        `U+${unit}, half of a character: paste the whole character`,
      notRecord: (first) => `huffman-trace wrote no build record: ${JSON.stringify(first)}`,
      failed: (status) => `huffman-trace ended with status ${status} and no message`,
      noModule: (why) => `the WebAssembly module did not start: ${why}`,
    },
    zh: {
      weights: '权值（以空格或逗号分隔）',
      text: '或者一段文本：统计其中的符号',
      buildWeights: '用权值构造',
      buildText: '用文本构造',
      loading: '加载中…',
      malformed: (part) => `地址中的 %-转义有误：${JSON.stringify(part)}`,
      surrogate: (field, unit) =>
        `${field === 'text' ? '文本' : '权值'}含有孤立的代理项 U+${unit}，只是半个字符：请粘贴完整的字符`,
      notRecord: (first) => `huffman-trace 没有输出构造记录：${JSON.stringify(first)}`,
      failed: (status) => `huffman-trace 以状态 ${status} 结束，没有消息`,
      noModule: (why) => `WebAssembly 模块未能启动：${why}`,
    },
  };
  const $ = (id) => document.getElementById(id);
  let module = null;
  /// The message under the fields: the program's own words (a string, kept
  /// as they are), or the page's (a key of WORDS and its values, rewritten
  /// when the language changes). Null when there is none.
  let message = null;
  /// The fragment of the input shown last (without its step).
  let shownInput = null;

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
    // The forms never leave the page (its policy has form-action 'none'):
    // their script builds.
    $('weights-form').addEventListener('submit', (event) => {
      event.preventDefault();
      if (module) build({ weights: $('weights').value }, 0);
    });
    $('text-form').addEventListener('submit', (event) => {
      event.preventDefault();
      if (module) build({ text: $('text').value }, 0);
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
    showMessage();
  }

  /// Shows \p said (see `message`) under the fields, or nothing for null.
  function say(said) {
    message = said;
    showMessage();
  }

  function showMessage() {
    const said = message === null ? '' : typeof message === 'string' ? message : words()[message.key](...message.values);
    $('input-error').textContent = said;
  }

  /// The arguments huffman-trace gets for an input: the JSON output, then the
  /// weights after "--" (so every word is a weight), or the text joined to
  /// its option (so that no text, "--help" say, is read as an option).
  function argumentsFor(input) {
    return input.text !== undefined ? ['--json', `--text=${input.text}`] : ['--json', '--', ...weightWords(input)];
  }

  /// The words of the weights field: spaces and commas separate them.
  function weightWords(input) {
    return input.weights.split(/[\s,]+/).filter((word) => word !== '');
  }

  /// The address of an input: each weight or the text %-encoded, so that
  /// '%', '&', '#' and any other character come back as they were typed.
  function inputFragment(input) {
    return input.text !== undefined
      ? `t=${encodeURIComponent(input.text)}`
      : `w=${weightWords(input).map(encodeURIComponent).join(',')}`;
  }

  /// The first lone surrogate of \p value (a UTF-16 code unit with no
  /// partner), as four hex digits, or null: no UTF-8 and no address can
  /// hold one.
  function loneSurrogate(value) {
    const match = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/.exec(value);
    return match ? match[0].charCodeAt(0).toString(16).toUpperCase() : null;
  }

  /// The build record in \p out, or null when it is none.
  function recordIn(out) {
    let record;
    try {
      record = JSON.parse(out);
    } catch {
      return null;
    }
    const isRecord =
      record !== null &&
      typeof record === 'object' &&
      Array.isArray(record.weights) &&
      Array.isArray(record.steps) &&
      record.tree !== null &&
      typeof record.tree === 'object' &&
      Array.isArray(record.tree.nodes) &&
      Array.isArray(record.codes);
    return isRecord ? record : null;
  }

  /// Shows why nothing is drawn, and draws nothing.
  function refuse(said) {
    say(said);
    window.HuffmanStepper.clear();
  }

  /// Builds \p input and shows it from \p step, or shows why it cannot be.
  /// The address names the input either way, so that a link shows the same.
  function build(input, step) {
    const field = input.text !== undefined ? 'text' : 'weights';
    const surrogate = loneSurrogate(input[field]);
    if (surrogate !== null) {
      refuse({ key: 'surrogate', values: [field, surrogate] });
      return;
    }
    shownInput = inputFragment(input);
    history.replaceState(null, '', `#${shownInput}&step=${step}`);
    const run = module.run(argumentsFor(input));
    if (run.status !== 0) {
      const said = run.err.replace(/^huffman-trace: /, '').replace(/\n$/, '');
      refuse(said || { key: 'failed', values: [run.status] });
      return;
    }
    const record = recordIn(run.out);
    if (record === null) {
      refuse({ key: 'notRecord', values: [run.out.split('\n')[0].slice(0, 80)] });
      return;
    }
    say(null);
    window.HuffmanStepper.show(record);
  }

  /// Undoes the %-escapes of \p part, or gives null when one is malformed.
  function decoded(part) {
    try {
      return decodeURIComponent(part);
    } catch {
      return null;
    }
  }

  /// What the address names: the field (text or weights), the input and the
  /// step; for a malformed %-escape, the address's part as written instead
  /// of the input.
  function addressInput() {
    const fields = {};
    for (const part of location.hash.slice(1).split('&')) {
      const equals = part.indexOf('=');
      if (equals > 0) fields[part.slice(0, equals)] = part.slice(equals + 1);
    }
    const step = Number(fields.step) || 0;
    const field = fields.t !== undefined ? 'text' : 'weights';
    const raw = field === 'text' ? fields.t : (fields.w ?? FIXED);
    const value = decoded(raw);
    if (value === null) return { field, raw, step };
    const input = field === 'text' ? { text: value } : { weights: weightWords({ weights: value }).join(' ') };
    return { field, input, step };
  }

  /// Shows the input the address names (#w=..., #t=..., or the fixed
  /// weights) in its field and builds it; a malformed escape is said, and
  /// the field gets the address's part as written, to be mended.
  function start() {
    const { field, input, raw, step } = addressInput();
    if (!input) {
      $(field).value = raw;
      shownInput = null;
      refuse({ key: 'malformed', values: [raw] });
      return;
    }
    $(field).value = input[field];
    build(input, step);
  }

  /// A link opened on this page changes only its fragment: when the input it
  /// names is not the one shown, build that one.
  function followAddress() {
    const { input } = addressInput();
    if (!input || inputFragment(input) !== shownInput) start();
  }

  makeForm();
  $('sentence').textContent = words().loading;
  HuffmanWasm()
    .then((instance) => {
      module = instance;
      start();
      window.addEventListener('hashchange', followAddress);
    })
    .catch((error) => {
      $('sentence').textContent = '';
      say({ key: 'noModule', values: [String(error && error.message ? error.message : error)] });
    })
    .finally(() => {
      document.documentElement.dataset.ready = 'true';
    });
})();

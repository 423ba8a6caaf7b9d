// The WebAssembly page's exercises and its check of a trace written by hand.
//
// An exercise is a seed in the address (#practice&seed=N&n=M): the weights
// are those of stepper/practice/seeded.js (mulberry32), so the same link gives
// every learner the same weights. The check runs huffman-trace --check-text TRACE
// --json --language en|zh with the input on screen, through the same module
// as the builds (again when the page's language changes), and shows the
// program's report and the pasted lines around the first line that is not
// right: a wrong or extra line marked, a missing one put where it is
// missing; a lone surrogate in the pasted text is named before anything runs.

import { loneSurrogate } from './lone_surrogate.js';

export { EXERCISE_SIZE, EXERCISE_SIZES, mulberry32, seededWeights } from './stepper/practice/seeded.js';
import { EXERCISE_SIZE, EXERCISE_SIZES } from './stepper/practice/seeded.js';

/// The exercises' and the check's words, in both languages.
export const CHECK_TEXT = {
  en: {
    size: 'Weights in an exercise',
    exercise: 'New exercise',
    check: 'Check a trace written by hand, for the input shown',
    run: 'Check',
    right: 'All right: ',
    missing: (line) => `missing here: ${line}`,
    extra: ' (extra)',
    failed: (status) => `huffman-trace ended with status ${status}`,
    notVerdict: (out) => `huffman-trace gave no verdict: ${out}`,
    surrogate: (unit) => `the trace holds a lone surrogate U+${unit}, half of a character: paste the whole character`,
    window: (first, last, total) => `Lines ${first} to ${last} of ${total}:`,
    goStep: (k) => `→ step ${k}`,
    goTitle: (k) => `Show step ${k} in the drawings`,
    held: 'The check waits until the practice ends: its report would name the heap’s right lines.',
  },
  zh: {
    size: '练习的权值个数',
    exercise: '新练习',
    check: '检查手写的轨迹（针对所示的输入）',
    run: '检查',
    right: '全部正确：',
    missing: (line) => `此处缺少：${line}`,
    extra: '（多余）',
    failed: (status) => `huffman-trace 以状态 ${status} 结束`,
    notVerdict: (out) => `huffman-trace 没有给出结论：${out}`,
    surrogate: (unit) => `轨迹含有孤立的代理项 U+${unit}，只是半个字符：请粘贴完整的字符`,
    window: (first, last, total) => `第 ${first} 到 ${last} 行，共 ${total} 行：`,
    goStep: (k) => `→ 第 ${k} 步`,
    goTitle: (k) => `在图中显示第 ${k} 步`,
    held: '练习结束后才能检查轨迹：检查报告会给出堆的正确行。',
  },
};

/// The lines a check shows on either side of the one it marks.
export const CONTEXT = 10;

/// The lines of \p text as the checker counts them: each ends at CR LF, LF
/// or CR, and a line end at the very end starts no line. O(length).
export const linesOf = (text) => text.replace(/(?:\r\n|\r|\n)$/, '').split(/\r\n|\r|\n/);

/// Adds the exercise's controls and the trace check to \p slot. \p run runs
/// huffman-trace with its arguments (null before the module is ready);
/// \p input gives the arguments of the input on screen (null for none).
/// The check's verdict in \p out (huffman-trace --check-text --json), or
/// null when it is none.
export const verdictIn = (out) => {
  let verdict;
  try {
    verdict = JSON.parse(out);
  } catch {
    return null;
  }
  const isVerdict =
    verdict !== null &&
    typeof verdict === 'object' &&
    ['right', 'wrong', 'missing', 'extra'].includes(verdict.verdict) &&
    typeof verdict.message === 'string' &&
    (verdict.verdict === 'right' || Number.isInteger(verdict.line));
  return isVerdict ? verdict : null;
};

/// Adds the exercise's controls and the trace check to \p slot. \p run runs
/// huffman-trace with its arguments (null before the module is ready);
/// \p input gives the arguments of the input on screen (null for none).
export const practiceInput = (slot, run, input) => {
  const language = () => (document.documentElement.lang.startsWith('zh') ? 'zh' : 'en');
  const words = () => CHECK_TEXT[language()];
  const $ = (id) => document.getElementById(id);
  slot.insertAdjacentHTML(
    'beforeend',
    '<div class="input-form"><label for="exercise-size" id="exercise-size-label"></label>' +
      '<div class="input-row"><select id="exercise-size" data-exercise-size>' +
      EXERCISE_SIZES.map((n) => `<option${n === EXERCISE_SIZE ? ' selected' : ''}>${n}</option>`).join('') +
      '</select><button type="button" id="exercise-new" data-exercise-new></button></div></div>' +
      '<form id="check-form" class="input-form"><label for="check-trace" id="check-label"></label>' +
      // The field keeps one language (a trace's labels are the program's
      // Chinese) whatever the page's, so that switching the page's language
      // does not lay a pasted megabyte out again.
      '<div class="input-row"><textarea id="check-trace" rows="4" spellcheck="false" lang="zh-CN" data-check-trace></textarea>' +
      '<button type="submit" id="check-run"></button></div></form>' +
      '<div id="check-result" role="status" data-check-result></div>'
  );
  $('exercise-new').addEventListener('click', () => {
    const seed = Math.floor(Math.random() * 2 ** 31);
    location.hash = `#practice&seed=${seed}&n=${$('exercise-size').value}`;
  });
  /// The last check: its pasted text, the input's arguments it was checked
  /// against, and either the program's run (in the language of `said`) or
  /// the lone surrogate that kept it from running; or null.
  let checked = null;
  $('check-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const args = input();
    const text = $('check-trace').value;
    if (!args) return;
    // While practice runs, the check's report would answer its questions:
    // the stepper's hold refuses it and says why beside the question, and
    // the check says so too.
    if (window.HuffmanStepper && !window.HuffmanStepper.ask('check')) {
      checked = { text, args, result: null, surrogate: null, held: true, said: language() };
      show();
      return;
    }
    const surrogate = loneSurrogate(text);
    const result = surrogate === null ? runCheck(text, args) : null;
    if (!result && surrogate === null) return;
    checked = { text, args, result, surrogate, said: language() };
    show();
  });
  /// Runs the check of \p text against \p args in the page's language.
  function runCheck(text, args) {
    return run(['--check-text', text, '--json', '--language', language(), ...args]);
  }
  function show() {
    const box = $('check-result');
    const field = $('check-trace');
    box.textContent = '';
    delete box.dataset.checkStatus;
    field.removeAttribute('aria-invalid');
    field.removeAttribute('aria-describedby');
    if (!checked) return;
    const text = words();
    const said = box.appendChild(document.createElement('p'));
    if (checked.held) {
      said.dataset.checkHeld = '';
      said.textContent = text.held;
      return;
    }
    if (checked.surrogate !== null) {
      said.textContent = text.surrogate(checked.surrogate);
      field.setAttribute('aria-invalid', 'true');
      field.setAttribute('aria-describedby', 'check-result');
      return;
    }
    const { status, out, err } = checked.result;
    box.dataset.checkStatus = String(status);
    const verdict = status === 0 || status === 4 ? verdictIn(out) : null;
    if (verdict && status === 0) said.textContent = text.right + verdict.message;
    else if (verdict) said.textContent = verdict.message;
    else if (status === 0 || status === 4) said.textContent = text.notVerdict(out.split('\n')[0].slice(0, 80));
    else said.textContent = err.replace(/^huffman-trace: /, '').trim() || text.failed(status);
    if (status === 0 && verdict) return;
    field.setAttribute('aria-invalid', 'true');
    field.setAttribute('aria-describedby', 'check-result');
    if (verdict) showLines(box, checked.text, verdict, text);
  }
  /// The step of the drawings the line \p verdict marks stands for: the
  /// heap's trace line K is step K's, the listing the last step's; null
  /// where the heap's trace has no line there or no steps are drawn.
  function stepOf(verdict) {
    const steps = window.HuffmanStepper ? window.HuffmanStepper.microSteps().length : 0;
    if (!(verdict.traceLine >= 1) || steps === 0) return null;
    return Math.min(verdict.traceLine, steps - 1);
  }
  /// Shows the pasted lines around the line \p verdict names (counted from
  /// 1, as the program counts them), numbered: a wrong or extra line marked,
  /// a missing line added as an item of its own just above the written line
  /// it is missing before (after the last, when the trace stops early). A
  /// window of CONTEXT lines on either side (the missing item and CONTEXT
  /// lines after it), so that a pasted megabyte costs no more than a few lines.
  function showLines(box, pasted, verdict, text) {
    const lines = linesOf(pasted);
    const total = lines.length;
    const marked = verdict.line;
    const missing = verdict.verdict === 'missing';
    const first = Math.max(1, marked - CONTEXT);
    const last = Math.min(total, missing ? marked + CONTEXT - 1 : marked + CONTEXT);
    if (first > 1 || last < total) {
      const note = box.appendChild(document.createElement('p'));
      note.dataset.checkWindow = '';
      note.textContent = text.window(first, last, total);
    }
    const list = box.appendChild(document.createElement('ol'));
    list.className = 'check-lines';
    list.start = first;
    const step = stepOf(verdict);
    // The marked line: a button that shows its step in the drawings when
    // the heap's trace has one there and the drawings show the steps. (Its
    // "→ step K" is the style's, after it, so that the item's text stays
    // the line as pasted.)
    const markIn = (item, said) => {
      let holder = item;
      if (step !== null) {
        holder = item.appendChild(document.createElement('button'));
        holder.type = 'button';
        holder.className = 'check-go';
        holder.dataset.checkStep = String(step);
        holder.dataset.goText = text.goStep(step);
        holder.title = text.goTitle(step);
        holder.addEventListener('click', () => {
          window.HuffmanStepper.go(step);
          document.getElementById('trace-line').scrollIntoView({ block: 'start' });
        });
      }
      holder.appendChild(document.createElement('mark')).textContent = said;
    };
    const gap = () => {
      // The missing line has no number of the written text: the written
      // lines keep theirs.
      const item = list.appendChild(document.createElement('li'));
      item.className = 'check-missing';
      item.dataset.checkMissing = '';
      item.value = marked;
      markIn(item, text.missing(verdict.expected));
      return item;
    };
    for (let n = first; n <= last; n++) {
      if (missing && n === marked) gap();
      const item = list.appendChild(document.createElement('li'));
      item.value = n;
      if (n === marked && !missing) {
        markIn(item, lines[n - 1]);
        if (verdict.verdict === 'extra') {
          item.dataset.checkExtra = '';
          item.appendChild(document.createElement('span')).textContent = text.extra;
        } else item.dataset.checkWrong = '';
      } else item.appendChild(document.createElement('code')).textContent = lines[n - 1];
    }
    if (missing && marked > last) gap();
  }
  function label() {
    const text = words();
    $('exercise-size-label').textContent = text.size;
    $('exercise-new').textContent = text.exercise;
    $('check-label').textContent = text.check;
    $('check-run').textContent = text.run;
    // A check's report is the program's, in the language it ran in: run it
    // again in the page's new one.
    if (checked && checked.result && checked.said !== language()) {
      const result = runCheck(checked.text, checked.args);
      if (result) checked = { ...checked, result, said: language() };
    }
    show();
  }
  label();
  new MutationObserver(label).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
};

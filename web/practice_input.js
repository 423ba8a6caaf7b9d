// The WebAssembly page's exercises and its check of a trace written by hand.
//
// An exercise is a seed in the address (#practice&seed=N&n=M): the weights
// are those of stepper/seeded.js (mulberry32), so the same link gives every
// learner the same weights. The check runs huffman-trace --check-text TRACE with the input on
// screen, through the same module as the builds, and shows the pasted lines
// with the first wrong one marked and the program's reason.

export { EXERCISE_SIZE, EXERCISE_SIZES, mulberry32, seededWeights } from './stepper/seeded.js';
import { EXERCISE_SIZE, EXERCISE_SIZES } from './stepper/seeded.js';

/// The exercises' and the check's words, in both languages.
export const CHECK_TEXT = {
  en: {
    size: 'Weights in an exercise',
    exercise: 'New exercise',
    check: 'Check a trace written by hand, for the input shown',
    run: 'Check',
    right: 'All right: ',
    wrong: (n) => `Line ${n} is wrong: `,
    missing: '(missing)',
    failed: (status) => `huffman-trace ended with status ${status}`,
  },
  zh: {
    size: '练习的权值个数',
    exercise: '新练习',
    check: '检查手写的轨迹（针对所示的输入）',
    run: '检查',
    right: '全部正确：',
    wrong: (n) => `第 ${n} 行有误：`,
    missing: '（缺少）',
    failed: (status) => `huffman-trace 以状态 ${status} 结束`,
  },
};

/// Adds the exercise's controls and the trace check to \p slot. \p run runs
/// huffman-trace with its arguments (null before the module is ready);
/// \p input gives the arguments of the input on screen (null for none).
export const practiceInput = (slot, run, input) => {
  const words = () => CHECK_TEXT[document.documentElement.lang.startsWith('zh') ? 'zh' : 'en'];
  const $ = (id) => document.getElementById(id);
  slot.insertAdjacentHTML(
    'beforeend',
    '<div class="input-form"><label for="exercise-size" id="exercise-size-label"></label>' +
      '<div class="input-row"><select id="exercise-size" data-exercise-size>' +
      EXERCISE_SIZES.map((n) => `<option${n === EXERCISE_SIZE ? ' selected' : ''}>${n}</option>`).join('') +
      '</select><button type="button" id="exercise-new" data-exercise-new></button></div></div>' +
      '<form id="check-form" class="input-form"><label for="check-trace" id="check-label"></label>' +
      '<div class="input-row"><textarea id="check-trace" rows="4" spellcheck="false" data-check-trace></textarea>' +
      '<button type="submit" id="check-run"></button></div></form>' +
      '<div id="check-result" role="status" data-check-result></div>'
  );
  $('exercise-new').addEventListener('click', () => {
    const seed = Math.floor(Math.random() * 2 ** 31);
    location.hash = `#practice&seed=${seed}&n=${$('exercise-size').value}`;
  });
  /// The last check: its pasted text and the program's run, or null.
  let checked = null;
  $('check-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const args = input();
    const text = $('check-trace').value;
    const result = args && run(['--check-text', text, ...args]);
    if (!result) return;
    checked = { text, result };
    show();
  });
  function show() {
    const box = $('check-result');
    const field = $('check-trace');
    box.textContent = '';
    field.removeAttribute('aria-invalid');
    field.removeAttribute('aria-describedby');
    if (!checked) return;
    const text = words();
    const { status, out, err } = checked.result;
    const said = box.appendChild(document.createElement('p'));
    box.dataset.checkStatus = String(status);
    const wrong = status === 4 ? /^line (\d+): (.*)/.exec(out) : null;
    if (status === 0) said.textContent = text.right + out.trim();
    else if (wrong) said.textContent = text.wrong(wrong[1]) + wrong[2];
    else said.textContent = err.replace(/^huffman-trace: /, '').trim() || text.failed(status);
    if (status === 0) return;
    field.setAttribute('aria-invalid', 'true');
    field.setAttribute('aria-describedby', 'check-result');
    if (!wrong) return;
    // The pasted lines, numbered as the program counts them, the wrong one
    // marked (a line past the end is one the trace is missing).
    const lines = checked.text.replace(/\r?\n$/, '').split(/\r?\n/);
    const at = Number(wrong[1]) - 1;
    if (at >= lines.length) lines.push(null);
    const list = box.appendChild(document.createElement('ol'));
    list.className = 'check-lines';
    lines.forEach((line, i) => {
      const item = list.appendChild(document.createElement('li'));
      const code = item.appendChild(document.createElement(i === at ? 'mark' : 'code'));
      code.textContent = line === null ? text.missing : line;
      if (i === at) item.dataset.checkWrong = '';
    });
  }
  function label() {
    const text = words();
    $('exercise-size-label').textContent = text.size;
    $('exercise-new').textContent = text.exercise;
    $('check-label').textContent = text.check;
    $('check-run').textContent = text.run;
    show();
  }
  label();
  new MutationObserver(label).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
};

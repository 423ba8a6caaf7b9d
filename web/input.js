// The web page's own input: weights or a text, checked and built by
// huffman-trace's code compiled to WebAssembly (window.HuffmanWasm, the
// page's module script), then drawn by the same stepper as huffman-trace
// --html (window.HuffmanStepper). The address keeps the input
// (#w=0,1,2 or #t=TEXT, every word %-encoded) and the step, so a link shows
// what the learner sees: the same drawing, or the same message. Each input
// built from a field is an entry of the history (Back gives the one before);
// a refused input keeps the last good build on screen, and the page says
// which field built what it shows.

import { INPUT_TEXT, programChinese } from './input_words.js';
import { loneSurrogate } from './lone_surrogate.js';
import { EXERCISE_SIZE, practiceInput, seededWeights } from './practice_input.js';
import { MAX_SEED } from './stepper/practice/seeded.js';

const FIXED = '0,1,2,3,4,5,6';
const $ = (id) => document.getElementById(id);
let module = null;
/// The message under the fields: the program's own words (a string, kept
/// as they are), or the page's (a key of INPUT_TEXT and its values, rewritten
/// when the language changes). Null when there is none.
let message = null;
/// The fragment of the input the address named last (without its step).
let addressed = null;
/// The input whose build is on screen ({ weights } or { text }), or null.
let shown = null;
/// The field the message is about ('weights' or 'text'), or null.
let invalid = null;

function words() {
  return INPUT_TEXT[document.documentElement.lang.startsWith('zh') ? 'zh' : 'en'];
}

function makeForm() {
  const slot = $('input-slot');
  // The forms fold away behind a button in the title's bar (beside what is
  // shown) once an address's build is drawn, so that the drawings start
  // near the top; a refusal unfolds them, and a build from a field leaves
  // them as the learner has them.
  $('lang').insertAdjacentHTML(
    'beforebegin',
    '<div class="inputs-bar"><button type="button" id="input-summary" aria-expanded="true" aria-controls="input-details" data-input-summary></button>' +
      '<span id="input-shown" class="shown" data-input-shown></span></div>'
  );
  $('input-summary').addEventListener('click', () => fold($('input-summary').getAttribute('aria-expanded') === 'true'));
  slot.innerHTML =
    '<div id="input-details" class="inputs" data-input-details>' +
    '<form id="weights-form" class="input-form">' +
    '<label for="weights" id="weights-label"></label>' +
    '<div class="input-row"><input id="weights" name="weights" autocomplete="off" spellcheck="false">' +
    '<button type="submit" id="build-weights"></button></div></form>' +
    '<form id="text-form" class="input-form">' +
    '<label for="text" id="text-label"></label>' +
    '<div class="input-row"><textarea id="text" name="text" rows="2" spellcheck="false"></textarea>' +
    '<button type="submit" id="build-text"></button></div></form>' +
    '<p id="input-error" class="error" role="alert" data-input-error></p></div>';
  // The exercises and the trace check (practice_input.js), run by the
  // same module, for the input on screen.
  practiceInput($('input-details'), (args) => module && module.run(args), () => (shown ? argumentsFor(shown).slice(1) : null));
  // The forms never leave the page (its policy has form-action 'none'):
  // their script builds.
  $('weights-form').addEventListener('submit', (event) => {
    event.preventDefault();
    if (module) build({ weights: $('weights').value }, null, true);
  });
  $('text-form').addEventListener('submit', (event) => {
    event.preventDefault();
    if (module) build({ text: $('text').value }, null, true);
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
  $('input-summary').textContent = text.inputs;
  showMessage();
}

/// Shows \p said (see `message`) under the fields, or nothing for null,
/// and ties it to \p field, the one it is about (null: to neither).
function say(said, field = null) {
  message = said;
  invalid = said === null ? null : field;
  showMessage();
}

/// The program's message \p said in the page's language.
function programWords(said) {
  return words() === INPUT_TEXT.en ? said : programChinese(said);
}

function showMessage() {
  const text = words();
  const said = message === null ? '' : typeof message === 'string' ? programWords(message) : text[message.key](...message.values);
  // Said under the field it is about, or under both.
  const error = $('input-error');
  if (invalid !== null && error.parentNode !== $(`${invalid}-form`)) $(`${invalid}-form`).appendChild(error);
  else if (invalid === null && error.previousElementSibling !== $('text-form')) $('text-form').after(error);
  error.textContent = said;
  for (const field of ['weights', 'text']) {
    if (field === invalid) {
      $(field).setAttribute('aria-invalid', 'true');
      $(field).setAttribute('aria-describedby', 'input-error');
    } else {
      $(field).removeAttribute('aria-invalid');
      $(field).removeAttribute('aria-describedby');
    }
  }
  const brief = (value) => ([...value].length > 40 ? `${[...value].slice(0, 40).join('')}…` : value);
  $('input-shown').textContent =
    shown === null ? '' : shown.text !== undefined ? text.shownText(brief(shown.text)) : text.shownWeights(weightWords(shown).join(' '));
}

/// The arguments huffman-trace gets for an input: the JSON output, then the
/// weights after "--" (so every word is a weight), or the text joined to
/// its option (so that no text, "--help" say, is read as an option).
function argumentsFor(input) {
  return input.text !== undefined ? ['--json', `--text=${input.text}`] : ['--json', '--', ...weightWords(input)];
}

/// The words of the weights field: spaces (the ideographic one too, which
/// \s holds), commas, semicolons and the enumeration comma separate them,
/// half- or full-width.
function weightWords(input) {
  return input.weights.split(/[\s,;，；、]+/).filter((word) => word !== '');
}

/// The address of an input: each weight or the text %-encoded, so that
/// '%', '&', '#' and any other character come back as they were typed.
function inputFragment(input) {
  if (input.seed !== undefined) return `seed=${input.seed}&n=${input.n}`;
  return input.text !== undefined
    ? `t=${encodeURIComponent(input.text)}`
    : `w=${weightWords(input).map(encodeURIComponent).join(',')}`;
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

/// Says why \p field's input cannot be built; the last good build stays
/// on screen, and with none the page draws nothing.
function refuse(said, field) {
  say(said, field);
  fold(false);
  if (shown === null) window.HuffmanStepper.clear();
}

/// Builds \p input and shows it from \p step (K or K&sub=J; null: from the
/// load's first micro-step, as the stepper opens), or shows why it cannot be.
/// The address names the input either way, so that a link shows the same:
/// as a new history entry when \p push is set and the input is another.
function build(input, step, push = false) {
  const field = input.text !== undefined ? 'text' : 'weights';
  const surrogate = loneSurrogate(input[field]);
  if (surrogate !== null) {
    refuse({ key: 'surrogate', values: [field, surrogate] }, field);
    return;
  }
  // The step shown stays in the address of the build before (its history
  // entry, when this one is a new entry).
  window.HuffmanStepper.flushAddress();
  const fragment = inputFragment(input);
  // Practice (the stepper's, of its kind) and a worksheet stay on for the new
  // build; beside a text, a seed is the word its decoding practice draws.
  const kept = location.hash
    .slice(1)
    .split('&')
    .filter((part) => /^(?:practice(?:=[a-z]+)?|worksheet|key)$/.test(part) || (field === 'text' && /^seed=\d+$/.test(part)))
    .map((part) => `${part}&`)
    .join('');
  const entry = `#${kept}${fragment}${step === null ? '' : `&step=${step}`}`;
  if (push && fragment !== addressed) history.pushState(null, '', entry);
  else history.replaceState(null, '', entry);
  addressed = fragment;
  const run = module.run(argumentsFor(input));
  if (run.status !== 0) {
    const said = run.err.replace(/^huffman-trace: /, '').replace(/\n$/, '');
    refuse(said || { key: 'failed', values: [run.status] }, field);
    return;
  }
  const record = recordIn(run.out);
  if (record === null) {
    refuse({ key: 'notRecord', values: [run.out.split('\n')[0].slice(0, 80)] }, field);
    return;
  }
  shown = input;
  say(null);
  window.HuffmanStepper.show(record);
  if (!push) fold(true);
}

/// Folds the forms away (\p folded) or unfolds them; focus inside them
/// moves to the button that unfolds them, so that it is not lost with the
/// control that held it.
function fold(folded) {
  const details = $('input-details');
  const focused = folded && details.contains(document.activeElement);
  details.hidden = folded;
  $('input-summary').setAttribute('aria-expanded', String(!folded));
  if (focused) $('input-summary').focus();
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
  // The step as the stepper keeps it: K, and &sub=J inside a step.
  const sub = /^\d+$/.test(fields.sub ?? '') ? `&sub=${fields.sub}` : '';
  const step = fields.step === undefined ? null : `${Number(fields.step) || 0}${sub}`;
  const field = fields.t !== undefined ? 'text' : 'weights';
  // An exercise: the weights of a seed (practice_input.js), n of them. A
  // seed is a decimal number of 32 bits; anything else is said, not
  // replaced by the fixed weights.
  if (field === 'weights' && fields.w === undefined && fields.seed !== undefined) {
    const seed = /^\d+$/.test(fields.seed) ? Number(fields.seed) : NaN;
    if (!(seed <= MAX_SEED)) return { field, badSeed: decoded(fields.seed) ?? fields.seed, step };
    const n = Math.max(2, Math.min(31, Math.trunc(Number(fields.n)) || EXERCISE_SIZE));
    return { field, input: { weights: seededWeights(seed, n).join(' '), seed, n }, step };
  }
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
  const { field, input, raw, badSeed, step } = addressInput();
  if (badSeed !== undefined) {
    // Nothing is built; the fields stay as they are, to type an input or
    // pick a new exercise.
    addressed = null;
    refuse({ key: 'badSeed', values: [badSeed, MAX_SEED] });
    return;
  }
  if (!input) {
    $(field).value = raw;
    addressed = null;
    refuse({ key: 'malformed', values: [raw] }, field);
    return;
  }
  $(field).value = input[field];
  build(input, step);
}

/// A link opened on this page, an address edited by hand, Back and
/// Forward change only the fragment: when the input it names is not the
/// one named last, build that one.
function followAddress() {
  const { input } = addressInput();
  if (!input || inputFragment(input) !== addressed) start();
}

makeForm();
$('sentence').textContent = words().loading;
window.HuffmanWasm()
  .then((instance) => {
    module = instance;
    start();
    window.addEventListener('hashchange', followAddress);
    window.addEventListener('popstate', followAddress);
  })
  .catch((error) => {
    $('sentence').textContent = '';
    say({ key: 'noModule', values: [String(error && error.message ? error.message : error)] });
  })
  .finally(() => {
    document.documentElement.dataset.ready = 'true';
  });

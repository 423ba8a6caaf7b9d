// web/stepper/practice/practice_codes.js - Practice of the codes: a field per leaf of the finished tree.
//
// Each leaf's field is a question of its own; a wrong code is said why
// beside its field, by the rule it breaks (grading.js reads the right codes
// off the tree's links).

import { $ } from '../base.js';
import { state } from '../model/model.js';
import { codeReason, treeCodes, unanswered } from './grading.js';
import { triedBefore } from './practice_log.js';
import { entries, feedback, finish, leafName, logAnswer, nodeName, openQuestion, practice, pt, rewriteAnswers } from './practice_state.js';

/// The question number of the code field of leaf \p position.
const fieldNumber = (question, position) => question.number + position;

/// What the log keeps of the code field of leaf \p position.
const codeAsked = (question, position) => ({ number: fieldNumber(question, position), leaf: position, node: leafName(position) });

/// Asks for every leaf's code, the finished tree shown (its code table, the
/// text's decoding and the forest's spoken codes hidden while the question
/// waits): each leaf's field is a question of its own.
export function askCodes() {
  const data = state.data;
  const positions = data.weights.map((_, position) => position);
  const rows = positions.map(
    (position) =>
      `<li><label for="code-${position}" data-code-label="${position}"></label>` +
      `<input id="code-${position}" class="code" data-code-for="${position}" inputmode="numeric" autocomplete="off" spellcheck="false">` +
      `<span class="why" id="code-why-${position}"></span></li>`
  );
  $('practice-code-rows').innerHTML = rows.join('');
  $('practice-codes').hidden = false;
  const question = { kind: 'codes', codes: treeCodes(data), reasons: new Map(), say: () => pt().askCodes };
  openQuestion(question, 'codes', $('code-0'), positions.length);
  question.open = new Set(positions.map((position) => fieldNumber(question, position)));
  labelCodes();
  $('code-0').focus();
}

/// Names each leaf's code field in the page's language and says again, beside
/// it, why the code given is wrong or that it is missing (while a codes
/// question waits).
export function labelCodes() {
  const text = pt();
  for (const label of document.querySelectorAll('#practice-code-rows [data-code-label]')) {
    const position = Number(label.dataset.codeLabel);
    label.textContent = text.codeFor(leafName(position));
    const reason = practice.ask && practice.ask.reasons && practice.ask.reasons.get(position);
    $(`code-why-${position}`).textContent = reason ? codeWords(reason, position) : '';
  }
}

/// Marks the field of leaf \p position with \p reason (a rule and its
/// values, or 'empty'), or clears it (null).
function markField(input, position, reason) {
  const why = $(`code-why-${position}`);
  practice.ask.reasons.delete(position);
  input.removeAttribute('aria-invalid');
  input.removeAttribute('aria-describedby');
  why.textContent = '';
  if (!reason) return;
  practice.ask.reasons.set(position, reason);
  if (reason !== 'empty') input.setAttribute('aria-invalid', 'true');
  input.setAttribute('aria-describedby', why.id);
  why.textContent = codeWords(reason, position);
}

/// Grades every leaf's code field of codes question \p question: an empty
/// field is asked for and counts nothing; a wrong code is logged (once,
/// while it stays as it is) and said why beside its field; a right one
/// closes its leaf's question; all right ends practice.
export function submitCodes(question) {
  const text = () => pt();
  const empty = [];
  let wrong = 0;
  for (const input of document.querySelectorAll('#practice-code-rows [data-code-for]')) {
    const position = Number(input.dataset.codeFor);
    const number = fieldNumber(question, position);
    const given = input.value.replace(/\s+/g, '');
    if (!question.open.has(number) && given === question.codes[position]) continue;
    if (unanswered(given)) {
      empty.push(position);
      markField(input, position, 'empty');
      continue;
    }
    const reason = codeReason(state.data, position, given);
    if (!reason) {
      markField(input, position, null);
      if (question.open.has(number)) {
        const code = question.codes[position];
        logAnswer({ question: codeAsked(question, position), answered: code, right: code, verdict: 'right' }, () => text().right + code);
        question.open.delete(number);
        rewriteAnswers((n) => n === number);
      }
      continue;
    }
    wrong++;
    markField(input, position, reason);
    // A code left as it was, checked again, is the same answer, not a new one.
    if (triedBefore(entries(), number, given)) continue;
    const said = () => text().wrong + codeWords(reason, position);
    logAnswer({ question: codeAsked(question, position), answered: given, right: question.codes[position], verdict: 'wrong', rule: 'edges' }, said);
  }
  if (wrong === 0 && empty.length === 0) {
    feedback(() => text().right);
    finish();
    return;
  }
  const reasons = [...question.reasons].filter(([, reason]) => reason !== 'empty');
  feedback(() => {
    const words = reasons.map(([position, reason]) => text().named(leafName(position), codeWords(reason, position)));
    if (empty.length) words.push(text().codesEmpty(empty.map(leafName)));
    return (reasons.length ? text().wrong : '') + words.join(' ');
  });
  document.querySelector('#practice-code-rows [aria-describedby]').focus();
}

/// What a code's rule says beside the field of leaf \p position (the leaf
/// unnamed unless the bits run past it).
function codeWords(reason, position) {
  const text = pt();
  if (reason === 'empty') return text.codeEmpty;
  const { rule, values } = reason;
  if (rule === 'codeBits') return text.codeBits;
  if (rule === 'codeOne') return text.codeOne;
  if (rule === 'codeShort') return text.codeShort(nodeName(values[1]));
  if (rule === 'codeLong') return text.codeLong(values[0], leafName(position), values[1]);
  if (rule === 'codePast') return text.codePast(values[2], leafName(values[1]));
  return text.codeOther(leafName(values[1]));
}

/// Show me for the codes: a field written right and not yet checked is
/// graded right; every other field not yet right gets its code and is logged
/// as shown (a field tried wrong first is still one mistake).
export function showCodes(question) {
  for (const input of document.querySelectorAll('#practice-code-rows [data-code-for]')) {
    const position = Number(input.dataset.codeFor);
    const number = fieldNumber(question, position);
    if (!question.open.has(number)) continue;
    const code = question.codes[position];
    const given = input.value.replace(/\s+/g, '');
    markField(input, position, null);
    if (given === code) {
      logAnswer({ question: codeAsked(question, position), answered: code, right: code, verdict: 'right' }, () => pt().right + code);
      continue;
    }
    input.value = code;
    logAnswer({ question: codeAsked(question, position), right: code, verdict: 'shown' }, () => pt().shown + code);
  }
  question.open.clear();
  feedback(() => pt().shown);
  finish();
}

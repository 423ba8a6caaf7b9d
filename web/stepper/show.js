// web/stepper/show.js - Showing a step in every view, and the step in the address.
//
// go(k, j) shows micro-step j of step k in every view; substep() and stepBy()
// move from the one shown; applyLanguage() rewrites the page's words. The
// step shown is kept in the address's fragment (#step=K, and &sub=J for a
// micro-step before the step's end; replaced in the history, not added to
// it, and written once a run of steps pauses: flushFragment).

import { $, setHidden, setText } from './base.js';
import { state, t } from './model/model.js';
import { hides, holding } from './model/hold.js';
import { microSentence, sentence } from './model/sentences.js';
import { markLine, writePseudocode } from './model/pseudocode.js';
import { drawHeap, heapFocus } from './views/heap_view.js';
import { drawForest, forestFocus, forestHeld, forestView } from './views/forest_view.js';
import { showCodes } from './views/codes_view.js';
import { markDecode, showText } from './views/text_view.js';
import { showCompare, showCompareStep } from './views/compare_view.js';
import { applyZoom } from './views/zoom.js';

/// The most leaves whose steps a page draws (PageDrawingLimit in
/// steps/html_writer.h); a record of more comes without them.
export const PAGE_DRAWING_LIMIT = 100;

/// How long a glide lasts at the speed chosen (320 ms at 1×), or 0 when the
/// reader asked for reduced motion.
let reducedMotion = null;
function glideTime() {
  if (!reducedMotion) reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  if (reducedMotion.matches) return 0;
  return Math.round(Number($('speed').value) * 0.4);
}

/// Shows micro-step j of step k, both clamped (j past the end is the step's
/// last micro-step, which is the state after the step). With \p glide, the
/// nodes that moved glide to their places.
export function go(k, j = Infinity, glide = false) {
  const data = state.data;
  if (!data || data.steps.length === 0) return;
  const count = data.steps.length;
  const stepBefore = state.shownStep;
  state.step = Math.max(0, Math.min(count - 1, Number.isNaN(k) ? 0 : Math.trunc(k)));
  const list = state.micro[state.step];
  state.sub = Math.max(0, Math.min(list.length - 1, Number.isNaN(j) ? 0 : Math.trunc(j)));
  const micro = list[state.sub];
  const step = data.steps[state.step];
  const time = glide ? glideTime() : 0;
  const root = document.documentElement.dataset;
  root.step = String(state.step);
  root.substep = String(state.sub);
  root.substeps = String(list.length);
  root.compares = String(micro.totalCompares);
  writeTold();
  const n = data.weights.length;
  const scale = (n * Math.log2(Math.max(1, n))).toFixed(1);
  setText($('tally'), t().tally(micro.compares, micro.moves, micro.totalCompares, micro.totalMoves, n, scale));
  markLine(micro.line, step.kind);
  drawHeap(micro, time);
  if (stepBefore !== state.step || !forestView.svg) drawForest(state.step, time);
  markDecode();
  showCompareStep(state.step);
  // A zoomed view follows what moves: the heap's lit and moving nodes, the
  // forest's node of the step.
  applyZoom({ 'heap-svg': heapFocus(micro), 'forest-svg': forestFocus(state.step) });
  state.shownStep = state.step;
  const slider = $('slider');
  if (slider.max !== String(count - 1)) slider.max = String(count - 1);
  if (slider.value !== String(state.step)) slider.value = String(state.step);
  const counter = t().counter(state.step, count);
  setText($('counter'), counter);
  if (slider.getAttribute('aria-valuetext') !== counter) slider.setAttribute('aria-valuetext', counter);
  const finished = state.step === count - 1 && data.tree.root !== null;
  setHidden($('result'), !finished);
  if (finished && stepBefore !== state.step) showCodes();
  if (stepBefore !== state.step) showText(finished);
  writeFragment();
  if (!performance.getEntriesByName('huffman-first-step').length) performance.mark('huffman-first-step');
}

/// Writes what the page says of the step shown: the console line and the
/// step's sentence (of the last step complete: until its last micro-step, of
/// the step before), the action's sentence and the micro-step counter; none
/// of it while practice hides it (hides 'told'), the counter's total neither
/// (hides 'actions').
function writeTold() {
  const data = state.data;
  const list = state.micro[state.step];
  const complete = state.sub === list.length - 1;
  const quiet = hides('told');
  const told = complete ? state.step : state.step - 1;
  setText($('trace-line'), told >= 0 && !quiet ? data.steps[told].line || '' : '');
  $('trace-line').parentNode.classList.toggle('pending', !complete);
  // A sentence of the step before is marked stale (data-stale) and dimmed
  // like the console line; the load's first micro-steps have none yet.
  const said = told >= 0 && !quiet ? sentence(told) : '';
  setText($('sentence'), said);
  $('sentence').classList.toggle('pending', !complete);
  $('sentence').toggleAttribute('data-stale', !complete && said !== '');
  setText($('action'), quiet ? '' : microSentence(list[state.sub]));
  setText($('subcounter'), hides('actions') ? t().actionAlone(state.sub) : t().action(state.sub, list.length));
}

/// Shows what practice holds back now (model/hold.js), when that changes:
/// the root's data-practice-hides names it for the style, which hides the
/// heap, the code table and the text's decoding as asked; the step's words
/// and the forest are written again.
export function showHold() {
  const names = ['heap', 'told', 'actions', 'order', 'codes', 'decoding', 'key', 'paper'].filter(hides);
  const root = document.documentElement.dataset;
  if (holding()) root.practiceHides = names.join(' ');
  else delete root.practiceHides;
  state.printed = null;
  const data = state.data;
  if (!data || !data.steps.length || !state.micro[state.step]) return;
  writeTold();
  if (forestView.svg && forestView.drawnFor !== forestHeld()) drawForest(state.step, 0);
  markDecode();
}

/// Writes the step shown into the address again at once: a step named there
/// by hand that practice refused gives way to the one on the screen.
export function restoreAddress() {
  writeAddress();
}

/// Moves one micro-step forwards (+1) or backwards (-1), across the ends of
/// steps; false when there is none to go to.
export function substep(delta) {
  const list = state.micro[state.step];
  if (delta > 0 && state.sub < list.length - 1) go(state.step, state.sub + 1, true);
  else if (delta > 0 && state.step < state.data.steps.length - 1) go(state.step + 1, 0, true);
  else if (delta < 0 && state.sub > 0) go(state.step, state.sub - 1, true);
  else if (delta < 0 && state.step > 0) go(state.step - 1, Infinity, true);
  else return false;
  return true;
}

/// Moves to the end of the step \p delta steps away, gliding to a neighbour.
export const stepBy = (delta) => go(state.step + delta, Infinity, Math.abs(delta) === 1);

/// Writes every word of the page in the language chosen (state.lang) and
/// shows the step again in it.
export function applyLanguage() {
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
  showCompare();
  if (state.data && state.data.stepsLeftOut) showLeftOutRecord();
  else if (state.data && state.data.steps.length) {
    if (state.step === state.data.steps.length - 1) showCodes();
    go(state.step, state.sub);
    if (forestView.svg) drawForest(state.step, 0);  // its labels, in the new language
    showText(state.step === state.data.steps.length - 1 && state.data.tree.root !== null);
    applyZoom();
  }
}

/// Shows a record without steps (above the page's drawing limit) in the
/// language chosen: the note that says why, the code table and the text's
/// section with its totals and decoding. O(leaves + head).
function showLeftOutRecord() {
  const data = state.data;
  $('left-out').textContent = data.text
    ? t().leftOutText(data.codes.length, PAGE_DRAWING_LIMIT)
    : t().leftOutWeights(data.codes.length, PAGE_DRAWING_LIMIT);
  $('result').hidden = data.tree.root === null;
  if (data.tree.root === null) return;
  showCodes();
  showText(true);
  // The page's first view, as go() marks a page's first step.
  if (!performance.getEntriesByName('huffman-first-step').length) performance.mark('huffman-first-step');
}

/// The address follows the stepping at most this often: a step taken after a
/// pause this long is written at once, the steps of a run of them once the
/// run pauses this long (or at the latest FRAGMENT_LAG ms after the last
/// write). Writing the address costs more than a step's own script.
const FRAGMENT_PAUSE = 200;
const FRAGMENT_LAG = 1000;
// The pending write, when the last step was taken and the address written.
const fragmentWrite = { timer: 0, last: -Infinity, written: -Infinity };

/// Has the step shown written into the address's fragment: at once after a
/// pause, else once the stepping pauses (flushFragment).
function writeFragment() {
  const now = performance.now();
  if (fragmentWrite.timer) clearTimeout(fragmentWrite.timer);
  fragmentWrite.timer = 0;
  if (now - fragmentWrite.last >= FRAGMENT_PAUSE || now - fragmentWrite.written >= FRAGMENT_LAG) {
    writeAddress();
    return;
  }
  fragmentWrite.last = now;
  fragmentWrite.timer = setTimeout(writeAddress, FRAGMENT_PAUSE);
}

/// Makes a write still waiting for the stepping to pause now. The page
/// calls it when it loses focus or is hidden, so that an address copied
/// from the browser's bar names the step on the screen, and before another
/// script writes the address.
export function flushFragment() {
  if (fragmentWrite.timer) writeAddress();
}

/// Writes the step shown into the address's fragment.
function writeAddress() {
  if (fragmentWrite.timer) clearTimeout(fragmentWrite.timer);
  fragmentWrite.timer = 0;
  fragmentWrite.last = fragmentWrite.written = performance.now();
  if (!state.data || !state.micro[state.step]) return;
  const rest = location.hash
    .slice(1)
    .split('&')
    .filter((part) => part && !part.startsWith('step=') && !part.startsWith('sub='));
  rest.push(`step=${state.step}`);
  // A micro-step before the step's end is kept too; the end is the step.
  if (state.sub < state.micro[state.step].length - 1) rest.push(`sub=${state.sub}`);
  const fragment = `#${rest.join('&')}`;
  if (fragment !== location.hash) history.replaceState(null, '', fragment);
}

/// Forgets a write still waiting: the address was changed from outside the
/// page's stepping (edited, Back or Forward), and the step it names is the
/// one to follow, not the one shown before it.
export function dropFragment() {
  if (fragmentWrite.timer) clearTimeout(fragmentWrite.timer);
  fragmentWrite.timer = 0;
}
// Registered before any other script's listener of the page's, so that no
// write of a step shown before runs into the address followed.
if (typeof window !== 'undefined') for (const name of ['hashchange', 'popstate']) window.addEventListener(name, dropFragment);

/// The step and micro-step the fragment names: [K, J], J the step's last
/// micro-step (Infinity) unless sub=J says otherwise. With no step named,
/// the very first micro-step: the weights in input order, before any sift.
export function stepFromFragment() {
  const fragment = location.hash.slice(1);
  const step = /(?:^|&)step=(-?\d+)/.exec(fragment);
  const sub = /(?:^|&)sub=(\d+)/.exec(fragment);
  if (!step) return [0, sub ? Number(sub[1]) : 0];
  return [Number(step[1]), sub ? Number(sub[1]) : Infinity];
}


// web/stepper/controls.js - How the reader moves through the steps.
//
// The buttons, the keys, the slider, the speed and play, the language button,
// and following the step in the address's fragment (show.js writes it).
// Whole steps and micro-steps each have buttons and keys; every control works
// from the keyboard. Each of them asks the hold (model/hold.js) first: while
// practice runs, a move of the build is refused and said, and a step named
// in the address gives way to the one shown.

import { $ } from './base.js';
import { state } from './model/model.js';
import { ask } from './model/hold.js';
import { wireDecode } from './views/text_view.js';
import { wireCodes } from './views/codes_view.js';
import { renderPrint, save } from './views/export.js';
import { applyLanguage, flushFragment, go, restoreAddress, stepBy, stepFromFragment, substep } from './show.js';
import { play, stop, toggle } from './play.js';

/// A whole merge is a removal, a removal and an insertion: steps 3m+1..3m+3.
const nextMerge = () => go((Math.floor(state.step / 3) + 1) * 3);
const previousMerge = () => go((Math.ceil(state.step / 3) - 1) * 3);

function onKey(event) {
  // A key that answered already (practice's, on an answer offered) steps nothing.
  if (!state.data || !state.data.steps.length || event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
  const tag = event.target.tagName;
  const typing = tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT';
  if (typing && event.target.type !== 'range') return;
  // The slider moves itself by one step for the arrows, Home and End;
  // PageUp and PageDown move a whole merge there as everywhere else.
  if (typing && /^Arrow|^Home$|^End$/.test(event.key)) return;
  const actions = {
    ArrowLeft: () => stepBy(-1),
    ArrowRight: () => stepBy(1),
    ArrowUp: () => substep(-1),
    ArrowDown: () => substep(1),
    Home: () => go(0, 0),
    End: () => go(Infinity),
    PageDown: nextMerge,
    PageUp: previousMerge,
    ' ': tag === 'BUTTON' ? null : toggle,
  };
  const action = actions[event.key];
  if (action) {
    event.preventDefault();
    if (!ask('step')) return;
    if (event.key !== ' ') stop();
    action();
  }
}

let wired = false;
export function wire() {
  if (wired) return;
  wired = true;
  const stepping = (action) => () => {
    if (!ask('step')) return;
    stop();
    action();
  };
  $('first').addEventListener('click', stepping(() => go(0, 0)));
  $('prev').addEventListener('click', stepping(() => stepBy(-1)));
  $('subprev').addEventListener('click', stepping(() => substep(-1)));
  $('subnext').addEventListener('click', stepping(() => substep(1)));
  $('next').addEventListener('click', stepping(() => stepBy(1)));
  $('last').addEventListener('click', stepping(() => go(Infinity)));
  $('play').addEventListener('click', () => ask('step') && toggle());
  $('speed').addEventListener('change', () => {
    if (state.timer !== null) {
      stop();
      play();
    }
  });
  $('slider').addEventListener('input', (event) => {
    if (!ask('step')) {
      event.target.value = String(state.step);
      return;
    }
    stop();
    go(Number(event.target.value));
  });
  $('save').addEventListener('click', save);
  $('lang').addEventListener('click', () => {
    state.lang = state.lang === 'zh' ? 'en' : 'zh';
    applyLanguage();
  });
  wireDecode();
  wireCodes();
  document.addEventListener('keydown', onKey);
  window.addEventListener('hashchange', () => {
    if (!state.data || !state.data.steps.length) return;
    const [step, sub] = stepFromFragment();
    const last = state.micro[Math.max(0, Math.min(state.micro.length - 1, step))].length - 1;
    if (step === state.step && Math.min(sub, last) === state.sub) return;
    // Practice's own change of the address (another kind, leaving it) is
    // practice's to follow; a step named by hand while it holds the build
    // is refused, and the address names the step shown again.
    if (!ask('step')) {
      restoreAddress();
      return;
    }
    go(step, sub);
  });
  // The address names the step shown whenever it can be copied or kept:
  // when the page loses focus (to the browser's bar, say) or is left.
  for (const name of ['blur', 'pagehide']) window.addEventListener(name, flushFragment);
  document.addEventListener('visibilitychange', flushFragment);
  window.addEventListener('beforeprint', renderPrint);
  window.matchMedia('print').addEventListener('change', (query) => {
    if (query.matches) renderPrint();
  });
}

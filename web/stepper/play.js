// web/stepper/play.js - Playing the steps, and which controls can act.
//
// play() steps micro-step by micro-step at the speed chosen until stop() or
// the end; the controls that step, play and save are enabled only while
// there is a build to show.

import { $ } from './base.js';
import { state } from './model/model.js';
import { allows } from './model/hold.js';
import { go, substep } from './show.js';

/// Stops playing, if it was.
export function stop() {
  if (state.timer !== null) clearInterval(state.timer);
  state.timer = null;
  if ($('play').getAttribute('aria-pressed') !== 'false') $('play').setAttribute('aria-pressed', 'false');
}

/// Plays micro-step by micro-step, one each tick of the speed chosen, from
/// the start again when at the end.
export function play() {
  if (!state.data) return;
  const last = state.data.steps.length - 1;
  if (state.step >= last && state.sub >= state.micro[last].length - 1) go(0, 0);
  $('play').setAttribute('aria-pressed', 'true');
  state.timer = setInterval(() => {
    if (!substep(1)) stop();
    else if (state.step === last && state.sub === state.micro[last].length - 1) stop();
  }, Number($('speed').value));
}

/// Plays, or stops playing.
export const toggle = () => (state.timer === null ? play() : stop());

/// The controls that step (by steps and by micro-steps) and play, and the
/// speed, the zoom and saving: enabled only while there is a build to show,
/// so that none can act on nothing, and those that move the build only while
/// the hold allows it (model/hold.js: practice holds them while it runs).
/// Saving stays enabled and asks when used, to say why it waits.
const STEP_CONTROLS = ['first', 'prev', 'subprev', 'play', 'subnext', 'next', 'last', 'slider'];
export function enableControls(enabled) {
  for (const id of STEP_CONTROLS) $(id).disabled = !enabled || !allows('step');
  $('speed').disabled = !enabled || !allows('speed');
  $('save').disabled = !enabled;
  for (const button of document.querySelectorAll('[data-zoom]')) button.disabled = !enabled || !allows('zoom');
}


// web/stepper/controls.js - How the reader moves through the steps.
//
// The buttons, the keys, the slider, the speed and play, the language button,
// and the step in the address's fragment (#step=K, and &sub=J for a
// micro-step before the step's end; replaced in the history, not added to
// it). Whole steps and micro-steps each have buttons and keys; every control
// works from the keyboard.

function writeFragment() {
  const rest = location.hash
    .slice(1)
    .split('&')
    .filter((part) => part && !part.startsWith('step=') && !part.startsWith('sub='));
  rest.push(`step=${state.step}`);
  // A micro-step before the step's end is kept too; the end is the step.
  if (state.sub < state.micro[state.step].length - 1) rest.push(`sub=${state.sub}`);
  history.replaceState(null, '', `#${rest.join('&')}`);
}

function stop() {
  if (state.timer !== null) clearInterval(state.timer);
  state.timer = null;
  $('play').setAttribute('aria-pressed', 'false');
}

/// Plays micro-step by micro-step, one each tick of the speed chosen, from
/// the start again when at the end.
function play() {
  if (!state.data) return;
  const last = state.data.steps.length - 1;
  if (state.step >= last && state.sub >= state.micro[last].length - 1) go(0, 0);
  $('play').setAttribute('aria-pressed', 'true');
  state.timer = setInterval(() => {
    if (!substep(1)) stop();
    else if (state.step === last && state.sub === state.micro[last].length - 1) stop();
  }, Number($('speed').value));
}

const toggle = () => (state.timer === null ? play() : stop());
/// A whole merge is a removal, a removal and an insertion: steps 3m+1..3m+3.
const nextMerge = () => go((Math.floor(state.step / 3) + 1) * 3);
const previousMerge = () => go((Math.ceil(state.step / 3) - 1) * 3);

/// The step and micro-step the fragment names: [K, J], J the step's last
/// micro-step (Infinity) unless sub=J says otherwise.
function stepFromFragment() {
  const fragment = location.hash.slice(1);
  const step = /(?:^|&)step=(-?\d+)/.exec(fragment);
  const sub = /(?:^|&)sub=(\d+)/.exec(fragment);
  return [step ? Number(step[1]) : 0, sub ? Number(sub[1]) : Infinity];
}

function onKey(event) {
  // While practice plays or asks, keys answer (practice.js), they do not step.
  if (!state.data || (practice.on && !practice.done) || event.altKey || event.ctrlKey || event.metaKey) return;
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
    Home: () => go(0),
    End: () => go(Infinity),
    PageDown: nextMerge,
    PageUp: previousMerge,
    ' ': tag === 'BUTTON' ? null : toggle,
  };
  const action = actions[event.key];
  if (action) {
    event.preventDefault();
    if (event.key !== ' ') stop();
    action();
  }
}

/// The controls that step, play and save: enabled only while there is a
/// build to show, so that none can act on nothing.
const STEP_CONTROLS = ['first', 'prev', 'play', 'next', 'last', 'speed', 'save', 'slider'];
function enableControls(enabled) {
  for (const id of STEP_CONTROLS) $(id).disabled = !enabled;
  for (const button of document.querySelectorAll('[data-zoom]')) button.disabled = !enabled;
}

let wired = false;
function wire() {
  if (wired) return;
  wired = true;
  const stepping = (action) => () => {
    stop();
    action();
  };
  $('first').addEventListener('click', stepping(() => go(0)));
  $('prev').addEventListener('click', stepping(() => stepBy(-1)));
  $('subprev').addEventListener('click', stepping(() => substep(-1)));
  $('subnext').addEventListener('click', stepping(() => substep(1)));
  $('next').addEventListener('click', stepping(() => stepBy(1)));
  $('last').addEventListener('click', stepping(() => go(Infinity)));
  $('play').addEventListener('click', toggle);
  $('speed').addEventListener('change', () => {
    if (state.timer !== null) {
      stop();
      play();
    }
  });
  $('slider').addEventListener('input', (event) => {
    stop();
    go(Number(event.target.value));
  });
  $('save').addEventListener('click', save);
  $('lang').addEventListener('click', () => {
    state.lang = state.lang === 'zh' ? 'en' : 'zh';
    applyLanguage();
  });
  wireDecode();
  document.addEventListener('keydown', onKey);
  window.addEventListener('hashchange', () => {
    if (!state.data) return;
    const [step, sub] = stepFromFragment();
    const last = state.micro[Math.max(0, Math.min(state.micro.length - 1, step))].length - 1;
    if (step !== state.step || Math.min(sub, last) !== state.sub) go(step, sub);
  });
  window.addEventListener('beforeprint', renderPrint);
  window.matchMedia('print').addEventListener('change', (query) => {
    if (query.matches) renderPrint();
  });
}

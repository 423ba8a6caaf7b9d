// web/stepper/controls.js - How the reader moves through the steps.
//
// The buttons, the keys, the slider, the speed and play, the language button,
// and the step in the address's fragment (#step=k, replaced in the history,
// not added to it). Every control works from the keyboard.

function writeFragment() {
  const rest = location.hash
    .slice(1)
    .split('&')
    .filter((part) => part && !part.startsWith('step='));
  rest.push(`step=${state.step}`);
  history.replaceState(null, '', `#${rest.join('&')}`);
}

function stop() {
  if (state.timer !== null) clearInterval(state.timer);
  state.timer = null;
  $('play').setAttribute('aria-pressed', 'false');
}

function play() {
  if (!state.data) return;
  if (state.step >= state.data.steps.length - 1) go(0);
  $('play').setAttribute('aria-pressed', 'true');
  state.timer = setInterval(() => {
    if (state.step >= state.data.steps.length - 1) stop();
    else go(state.step + 1);
  }, Number($('speed').value));
}

const toggle = () => (state.timer === null ? play() : stop());
/// A whole merge is a removal, a removal and an insertion: steps 3m+1..3m+3.
const nextMerge = () => go((Math.floor(state.step / 3) + 1) * 3);
const previousMerge = () => go((Math.ceil(state.step / 3) - 1) * 3);

function stepFromFragment() {
  const match = /(?:^|&)step=(-?\d+)/.exec(location.hash.slice(1));
  return match ? Number(match[1]) : 0;
}

function onKey(event) {
  if (!state.data || event.altKey || event.ctrlKey || event.metaKey) return;
  const tag = event.target.tagName;
  const typing = tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT';
  if (typing && event.target.type !== 'range') return;
  // The slider moves itself by one step for the arrows, Home and End;
  // PageUp and PageDown move a whole merge there as everywhere else.
  if (typing && /^Arrow|^Home$|^End$/.test(event.key)) return;
  const actions = {
    ArrowLeft: () => go(state.step - 1),
    ArrowRight: () => go(state.step + 1),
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
  $('prev').addEventListener('click', stepping(() => go(state.step - 1)));
  $('next').addEventListener('click', stepping(() => go(state.step + 1)));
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
  document.addEventListener('keydown', onKey);
  window.addEventListener('hashchange', () => {
    if (state.data && stepFromFragment() !== state.step) go(stepFromFragment());
  });
  window.addEventListener('beforeprint', renderPrint);
  window.matchMedia('print').addEventListener('change', (query) => {
    if (query.matches) renderPrint();
  });
}

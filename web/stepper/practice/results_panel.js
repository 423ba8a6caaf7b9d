// web/stepper/practice/results_panel.js - A class's results on the page: the learner's name, the results kept, saved and copied.
//
// The practice panel gets a name field ([data-result-name], kept in the
// browser's storage). When a practice ends (data-practice-done on the root),
// its result (results.js) is kept in the browser's storage, newest first, and
// listed in [data-results], one li each, on this page and after a reload (both
// pages of this program opened from the same place share them); each can be
// downloaded as result-NAME-KIND-SEED.json ([data-result-download]), copied
// to the clipboard as JSON, or removed. Nothing is sent anywhere: a download
// is a blob made in the page. Where the storage cannot be used (a file page in
// some browsers, a private window, a full store) the page says so, and the
// results of this visit are still listed, saved and copied.

import { $ } from '../base.js';
import { state } from '../model/model.js';
import { seedOf } from './seeded.js';
import { entries, practice } from './practice_state.js';
import { tally } from './practice_log.js';
import { practiceResult, resultFileName, resultText, seedOfPractice } from './results.js';

/// The storage's keys: the results (a JSON array, newest first) and the name.
const RESULTS_KEY = 'huffman-trace.results';
const NAME_KEY = 'huffman-trace.result-name';
/// The most results kept: the oldest go first.
export const MAX_RESULTS = 100;

export const RESULT_TEXT = {
  en: {
    name: 'Your name (on your result)',
    placeholder: 'type it before you start',
    title: 'Results',
    download: 'Download',
    copy: 'Copy',
    copied: 'Copied.',
    notCopied: 'The clipboard could not be written: download the file instead.',
    remove: 'Remove',
    none: 'No results yet: a practice finished writes one.',
    noStorage: 'This browser does not let the page keep its results (its storage is off): they stay until the page is closed, so download each one.',
    full: 'The browser\u2019s storage is full: this result stays until the page is closed, so download it.',
    kinds: { sift: 'sifts', merge: 'merges', codes: 'codes', decode: 'decoding' },
    seeded: (seed) => `seed ${seed}`,
    weights: (n) => `${n} weight${n === 1 ? '' : 's'}`,
    noName: '(no name)',
    item: (name, kind, exercise, questions, mistakes, when) =>
      `${name}: ${kind}, ${exercise}, ${questions} question${questions === 1 ? '' : 's'}, ${mistakes} mistake${mistakes === 1 ? '' : 's'}, ${when}`,
    saved: (file) => `Download ${file}`,
  },
  zh: {
    name: '你的姓名（写在成绩上）',
    placeholder: '开始之前请填写',
    title: '成绩',
    download: '下载',
    copy: '复制',
    copied: '已复制。',
    notCopied: '无法写入剪贴板：请改为下载文件。',
    remove: '删除',
    none: '还没有成绩：完成一次练习就会记下一份。',
    noStorage: '此浏览器不让页面保存成绩（存储已关闭）：成绩只保留到页面关闭，请逐份下载。',
    full: '浏览器的存储已满：这份成绩只保留到页面关闭，请下载。',
    kinds: { sift: '筛选', merge: '合并', codes: '编码', decode: '解码' },
    seeded: (seed) => `种子 ${seed}`,
    weights: (n) => `${n} 个权值`,
    noName: '（无姓名）',
    item: (name, kind, exercise, questions, mistakes, when) => `${name}：${kind}，${exercise}，${questions} 道题，${mistakes} 次错误，${when}`,
    saved: (file) => `下载 ${file}`,
  },
};
const rt = () => RESULT_TEXT[state.lang];

/// The browser's storage, or null where the page may not use it: reading
/// window.localStorage itself throws there.
function storage() {
  try {
    const store = window.localStorage;
    const probe = `${RESULTS_KEY}.probe`;
    store.setItem(probe, '1');
    store.removeItem(probe);
    return store;
  } catch {
    return null;
  }
}

/// The results kept: those of the storage, and those of this visit the
/// storage could not take; what went wrong with the storage, if anything.
const kept = { results: [], unsaved: [], problem: null };

function load() {
  const store = storage();
  if (!store) {
    kept.problem = 'noStorage';
    return;
  }
  try {
    const stored = JSON.parse(store.getItem(RESULTS_KEY) || '[]');
    kept.results = Array.isArray(stored) ? stored.filter((result) => result && result.format === 1) : [];
  } catch {
    kept.results = [];
  }
}

/// Writes the results to the storage; false when it cannot take them.
function save() {
  const store = storage();
  if (!store) {
    kept.problem = 'noStorage';
    return false;
  }
  try {
    store.setItem(RESULTS_KEY, JSON.stringify(kept.results));
    return true;
  } catch {
    kept.problem = 'full';
    return false;
  }
}

/// Every result listed, newest first.
const listed = () => kept.unsaved.concat(kept.results);

/// Keeps \p result, newest first.
function keep(result) {
  kept.results.unshift(result);
  kept.results.length = Math.min(kept.results.length, MAX_RESULTS);
  if (!save()) {
    kept.results.shift();
    kept.unsaved.unshift(result);
  }
  list();
}

function remove(result) {
  kept.unsaved = kept.unsaved.filter((other) => other !== result);
  const at = kept.results.indexOf(result);
  if (at >= 0) {
    kept.results.splice(at, 1);
    save();
  }
  list();
}

/// Saves \p result as its file: a blob of the page's own, no request.
function download(result) {
  const url = URL.createObjectURL(new Blob([resultText(result)], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = resultFileName(result);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

/// Puts \p result's JSON on the clipboard (the older way where the
/// clipboard's own cannot), and says whether it went.
async function copy(result, said) {
  const text = resultText(result);
  let copied = false;
  try {
    await navigator.clipboard.writeText(text);
    copied = true;
  } catch {
    const field = document.createElement('textarea');
    field.value = text;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    copied = document.execCommand('copy');
    field.remove();
  }
  said.textContent = copied ? rt().copied : rt().notCopied;
}

/// The list again, in the page's language; the section is shown while it
/// lists a result, or while practice is shown (to say where its result goes).
function list() {
  const text = rt();
  $('results').hidden = listed().length === 0 && $('practice').hidden;
  $('results-title').textContent = text.title;
  const box = $('results-list');
  box.textContent = '';
  const note = $('results-note');
  note.textContent = kept.problem ? text[kept.problem] : listed().length ? '' : text.none;
  note.hidden = note.textContent === '';
  const when = new Intl.DateTimeFormat(state.lang === 'zh' ? 'zh-CN' : 'en', { dateStyle: 'medium', timeStyle: 'short' });
  for (const result of listed()) {
    const item = box.appendChild(document.createElement('li'));
    item.dataset.resultKind = result.kind;
    const said = item.appendChild(document.createElement('span'));
    const exercise = result.seed === undefined ? text.weights(result.weights.length) : text.seeded(result.seed);
    said.textContent = text.item(result.name || text.noName, text.kinds[result.kind], exercise, result.questions, result.mistakes, when.format(new Date(result.finished)));
    const buttons = item.appendChild(document.createElement('span'));
    buttons.className = 'result-actions';
    const button = (name, words, act) => {
      const element = buttons.appendChild(document.createElement('button'));
      element.type = 'button';
      element.dataset[name] = '';
      element.textContent = words;
      element.addEventListener('click', act);
      return element;
    };
    const status = document.createElement('span');
    status.className = 'result-status';
    status.setAttribute('role', 'status');
    button('resultDownload', text.download, () => download(result)).title = text.saved(resultFileName(result));
    button('resultCopy', text.copy, () => copy(result, status));
    button('resultRemove', text.remove, () => remove(result));
    buttons.appendChild(status);
  }
}

/// The result of the practice just finished.
function finished() {
  const data = state.data;
  const started = performance.timeOrigin + practice.started;
  const log = entries();
  return practiceResult({
    name: $('result-name').value.trim(),
    kind: practice.kind,
    data,
    seed: seedOfPractice(data, practice.kind, seedOf(location.hash.slice(1))),
    entries: log,
    counted: tally(log),
    started,
    finished: Date.now(),
  });
}

/// Adds the name field to the practice panel and the results' list after
/// it, and keeps each practice's result as it finishes.
export function wireResults() {
  const row = document.createElement('p');
  row.className = 'result-name';
  row.innerHTML = '<label for="result-name" id="result-name-label"></label> <input id="result-name" data-result-name autocomplete="name" maxlength="80">';
  $('practice').prepend(row);
  new MutationObserver(list).observe($('practice'), { attributes: true, attributeFilter: ['hidden'] });
  const section = document.createElement('section');
  section.id = 'results';
  section.className = 'results';
  section.setAttribute('aria-labelledby', 'results-title');
  section.innerHTML =
    '<h2 id="results-title"></h2><p id="results-note" class="note" role="status"></p><ul id="results-list" class="results-list" data-results></ul>';
  $('practice').after(section);
  load();
  const store = storage();
  $('result-name').value = (store && store.getItem(NAME_KEY)) || '';
  $('result-name').addEventListener('input', () => {
    try {
      storage()?.setItem(NAME_KEY, $('result-name').value);
    } catch {
      // A full store keeps the name of this visit only, in the field.
    }
  });
  // A practice ends once: the root gains data-practice-done.
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.attributeName === 'lang') labelResults();
      else if (record.oldValue === null && document.documentElement.dataset.practiceDone !== undefined) keep(finished());
    }
  }).observe(document.documentElement, { attributes: true, attributeOldValue: true, attributeFilter: ['data-practice-done', 'lang'] });
  // Another page of the program may keep a result meanwhile.
  window.addEventListener('storage', (event) => {
    if (event.key === RESULTS_KEY) {
      load();
      list();
    }
  });
  labelResults();
}

function labelResults() {
  $('result-name-label').textContent = rt().name;
  $('result-name').placeholder = rt().placeholder;
  list();
}

// The step-by-step page: reads a build record (the document huffman-trace
// --json writes) and draws each step: the heap as a tree and as an array, the
// forest of subtrees, the console line and a sentence on what happened.
'use strict';
(function () {
  const TEXT = {
    en: {
      title: 'Huffman tree, built by a min-heap',
      other: '中文',
      controls: 'Steps',
      first: 'First step (Home)',
      prev: 'Previous step (←)',
      play: 'Play or pause (Space)',
      next: 'Next step (→)',
      last: 'Last step (End)',
      speed: 'Speed',
      save: 'Save SVG',
      slider: 'Step',
      heap: 'Heap: tree and array',
      forest: 'Forest',
      codes: 'Codes',
      keys: 'Keys: ← → step, Home / End first and last, PageUp / PageDown a whole merge, Space play or pause.',
      counter: (k, n) => `Step ${k} of ${n - 1}`,
      step: (k) => `Step ${k}`,
      load: (n) => `Loaded ${n} weights and ordered them into a min-heap.`,
      removal: (w, path) =>
        `Took the lightest node, ${w}, from the root; the last slot's node moved to the root and sifted down through slots ${path}.`,
      emptied: (w) => `Took the last node, ${w}; the heap is empty.`,
      insertion: (w, a, b, start, path) =>
        `Inserted the combined node ${w} = ${a} + ${b} at slot ${start}; it climbed through slots ${path}.`,
      stays: (w, a, b, start) => `Inserted the combined node ${w} = ${a} + ${b} at slot ${start}, where it stays.`,
      rootStays: (w) => `Took the lightest node, ${w}, from the root; the last slot's node moved to the root and stays there.`,
      done: ' The tree is complete.',
      taken: 'out',
      symbol: 'Symbol',
      weight: 'Weight',
      position: 'Input position',
      code: 'Code',
      wpl: (v) => `Weighted path length (WPL): ${v}`,
      empty: 'No tree to show.',
    },
    zh: {
      title: '由最小堆构造的哈夫曼树',
      other: 'English',
      controls: '步骤',
      first: '第一步（Home）',
      prev: '上一步（←）',
      play: '播放或暂停（空格）',
      next: '下一步（→）',
      last: '最后一步（End）',
      speed: '速度',
      save: '保存 SVG',
      slider: '步骤',
      heap: '堆：树形与数组',
      forest: '森林',
      codes: '编码',
      keys: '按键：← → 单步，Home / End 第一步与最后一步，PageUp / PageDown 一次完整合并，空格 播放或暂停。',
      counter: (k, n) => `第 ${k} 步，共 ${n - 1} 步`,
      step: (k) => `第 ${k} 步`,
      load: (n) => `载入 ${n} 个权值，调整为最小堆。`,
      removal: (w, path) => `取出堆顶的最小结点 ${w}；末尾结点移到堆顶，下沉经过槽位 ${path}。`,
      emptied: (w) => `取出最后一个结点 ${w}，堆已空。`,
      insertion: (w, a, b, start, path) => `在槽位 ${start} 插入父结点 ${w} = ${a} + ${b}，上浮经过槽位 ${path}。`,
      stays: (w, a, b, start) => `在槽位 ${start} 插入父结点 ${w} = ${a} + ${b}，它留在原处。`,
      rootStays: (w) => `取出堆顶的最小结点 ${w}；末尾结点移到堆顶，留在原处。`,
      done: '树已建成。',
      taken: '取出',
      symbol: '符号',
      weight: '权值',
      position: '输入位置',
      code: '编码',
      wpl: (v) => `带权路径长度（WPL）：${v}`,
      empty: '没有可显示的树。',
    },
  };

  const SLOT_GAP = 40;
  const LEVEL_GAP = 56;
  const RADIUS = 16;
  /// Above this many nodes the drawings leave out slot numbers and input
  /// positions (the array and the code table show them): text is what costs
  /// most to lay out.
  const SMALL_HEAP = 31;
  const SVG_NS = 'http://www.w3.org/2000/svg';

  const $ = (id) => document.getElementById(id);

  function escapeXml(text) {
    return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
  }

  /// What the page is showing: the record, the step and the language.
  const state = {
    data: null,
    step: 0,
    lang: /^zh/i.test(navigator.language || '') ? 'zh' : 'en',
    timer: null,
    printed: null,
  };

  const t = () => TEXT[state.lang];

  function nodeOf(id) {
    return state.data.tree.nodes[id];
  }

  /// A node as the sentences name it: its weight, and its symbol for a leaf.
  function describe(id) {
    const node = nodeOf(id);
    const symbols = state.data.symbols;
    return symbols && node.position !== undefined ? `${node.weight} (${symbols[node.position]})` : String(node.weight);
  }

  function sentence(k) {
    const data = state.data;
    const step = data.steps[k];
    const text = t();
    let said;
    if (step.kind === 'load') {
      said = text.load(data.weights.length);
    } else if (step.kind === 'removal') {
      const taken = describe(step.node);
      if (step.heap.length === 0) said = text.emptied(taken);
      else if (step.path.length === 1) said = text.rootStays(taken);
      else said = text.removal(taken, step.path.join(' → '));
    } else {
      const node = nodeOf(step.node);
      const parts = [describe(step.node), describe(node.left), describe(node.right), step.path[0]];
      said = step.path.length === 1 ? text.stays(...parts) : text.insertion(...parts, step.path.join(' → '));
    }
    return k === data.steps.length - 1 && data.steps.length > 1 ? said + text.done : said;
  }

  /// The slots a step highlights, as slot -> order of the visit.
  function visits(step) {
    const order = new Map();
    step.path.forEach((slot, i) => order.set(slot, i));
    return order;
  }

  /// The heap as a binary tree: the markup of an <svg> and its size.
  function heapDrawing(step) {
    const size = step.heap.length;
    const levels = Math.max(1, Math.floor(Math.log2(Math.max(1, size))) + 1);
    const width = Math.max(2, 2 ** (levels - 1)) * SLOT_GAP;
    const height = levels * LEVEL_GAP + (step.kind === 'removal' ? LEVEL_GAP : 0);
    const top = step.kind === 'removal' ? LEVEL_GAP : 0;
    const order = visits(step);
    const rest = step.path.length ? step.path[step.path.length - 1] : -1;
    const at = (i) => {
      const level = Math.floor(Math.log2(i + 1));
      const index = i + 1 - 2 ** level;
      return [((index + 0.5) * width) / 2 ** level, top + level * LEVEL_GAP + LEVEL_GAP / 2];
    };
    const parts = [];
    for (let i = 1; i < size; i++) {
      const [x1, y1] = at(Math.floor((i - 1) / 2));
      const [x2, y2] = at(i);
      parts.push(`<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}"/>`);
    }
    for (let i = 0; i < size; i++) {
      const [x, y] = at(i);
      const node = nodeOf(step.nodes[i]);
      const classes = ['slot', node.position === undefined ? 'combined' : 'leaf'];
      const visit = order.has(i) ? ` data-visit="${order.get(i)}"` : '';
      if (order.has(i)) classes.push('visited');
      if (step.kind === 'insertion' && i === rest) classes.push('moved');
      parts.push(
        `<g class="${classes.join(' ')}" data-slot="${i}"${visit}><circle cx="${x}" cy="${y}" r="${RADIUS}"/>` +
          `<text x="${x}" y="${y}">${step.heap[i]}</text>` +
          (size <= SMALL_HEAP ? `<text class="small" x="${x + RADIUS + 2}" y="${y - RADIUS}">${i}</text>` : '') +
          '</g>'
      );
    }
    if (step.kind === 'removal') {
      const x = RADIUS + 4;
      const y = LEVEL_GAP / 2;
      parts.push(
        `<g class="taken moved held"><circle cx="${x}" cy="${y}" r="${RADIUS}"/>` +
          `<text x="${x}" y="${y}">${nodeOf(step.node).weight}</text>` +
          `<text class="small" x="${x + RADIUS + 14}" y="${y}">${escapeXml(t().taken)}</text></g>`
      );
    }
    return { body: parts.join(''), width, height };
  }

  function arrayMarkup(step) {
    const order = visits(step);
    const rest = step.path.length ? step.path[step.path.length - 1] : -1;
    return step.heap
      .map((weight, i) => {
        const classes = [];
        if (order.has(i)) classes.push('visited');
        if (step.kind === 'insertion' && i === rest) classes.push('moved');
        const visit = order.has(i) ? ` data-visit="${order.get(i)}"` : '';
        return `<li data-slot="${i}"${visit} class="${classes.join(' ')}"><small>${i}</small>${weight}</li>`;
      })
      .join('');
  }

  /// The roots of the forest after step k: the nodes in the heap, and the ones
  /// taken out since the last insertion (held, about to be joined).
  function forestRoots(k) {
    const steps = state.data.steps;
    const held = [];
    for (let i = k; i > 0 && steps[i].kind === 'removal'; i--) held.unshift(steps[i].node);
    const roots = steps[k].nodes.map((id) => ({ id, held: false }));
    return roots.concat(held.map((id) => ({ id, held: true }))).sort((a, b) => a.id - b.id);
  }

  /// The forest: every subtree laid out with its leaves side by side and each
  /// combined node above the middle of its children.
  function forestDrawing(k) {
    const data = state.data;
    const finished = k === data.steps.length - 1 && data.tree.root !== null;
    const lastStep = data.steps[k];
    const marked = lastStep.node;
    const roots = finished ? [{ id: data.tree.root, held: false }] : forestRoots(k);
    const parts = [];
    const edges = [];
    let nextLeaf = 0;
    let deepest = 0;
    const place = (id, depth, held) => {
      const node = nodeOf(id);
      deepest = Math.max(deepest, depth);
      let x;
      if (node.position !== undefined) {
        x = (nextLeaf++ + 0.5) * (SLOT_GAP + 6);
      } else {
        const left = place(node.left, depth + 1, held);
        const right = place(node.right, depth + 1, held);
        x = (left.x + right.x) / 2;
        edges.push({ from: [x, depth], to: [left.x, depth + 1], bit: '0' });
        edges.push({ from: [x, depth], to: [right.x, depth + 1], bit: '1' });
      }
      const y = depth * LEVEL_GAP + LEVEL_GAP / 2;
      const classes = [node.position === undefined ? 'combined' : 'leaf'];
      if (held) classes.push('held');
      if (id === marked && depth === 0) classes.push('moved');
      const label = `<text x="${x}" y="${y}">${node.weight}</text>`;
      if (node.position === undefined) {
        parts.push(`<g class="${classes.join(' ')}" data-node="${id}"><circle cx="${x}" cy="${y}" r="${RADIUS}"/>${label}</g>`);
      } else {
        const name = data.symbols ? data.symbols[node.position] : `#${node.position}`;
        parts.push(
          `<g class="${classes.join(' ')}" data-node="${id}"><rect x="${x - RADIUS}" y="${y - RADIUS}" width="${2 * RADIUS}" height="${2 * RADIUS}" rx="3"/>${label}` +
            (data.symbols || data.weights.length <= SMALL_HEAP
              ? `<text class="small" x="${x}" y="${y + RADIUS + 8}">${escapeXml(name)}</text>`
              : '') +
            '</g>'
        );
      }
      return { x };
    };
    for (const root of roots) {
      place(root.id, 0, root.held);
      nextLeaf += 0.5;
    }
    const lines = edges.map(({ from, to, bit }) => {
      const y1 = from[1] * LEVEL_GAP + LEVEL_GAP / 2;
      const y2 = to[1] * LEVEL_GAP + LEVEL_GAP / 2;
      const label = finished
        ? `<text class="bit" x="${(from[0] + to[0]) / 2 + (bit === '0' ? -8 : 8)}" y="${(y1 + y2) / 2}">${bit}</text>`
        : '';
      return `<line x1="${from[0]}" y1="${y1}" x2="${to[0]}" y2="${y2}"/>${label}`;
    });
    return {
      body: lines.join('') + parts.join(''),
      width: Math.max(2 * SLOT_GAP, nextLeaf * (SLOT_GAP + 6)),
      height: (deepest + 1) * LEVEL_GAP + 12,
    };
  }

  function fill(svg, drawing) {
    svg.setAttribute('viewBox', `0 0 ${drawing.width} ${drawing.height}`);
    svg.setAttribute('width', drawing.width);
    svg.setAttribute('height', drawing.height);
    svg.innerHTML = drawing.body;
  }

  function svgMarkup(drawing, className) {
    return (
      `<svg xmlns="${SVG_NS}" class="${className}" viewBox="0 0 ${drawing.width} ${drawing.height}" ` +
      `width="${drawing.width}" height="${drawing.height}">${drawing.body}</svg>`
    );
  }

  function showCodes() {
    const data = state.data;
    const text = t();
    const rows = data.codes.map((leaf) => {
      const symbol = data.symbols ? `<td>${escapeXml(data.symbols[leaf.position])}</td>` : '';
      return `<tr>${symbol}<td>${leaf.weight}</td><td>${leaf.position}</td><td class="code">${leaf.code}</td></tr>`;
    });
    const head = (data.symbols ? `<th>${text.symbol}</th>` : '') + `<th>${text.weight}</th><th>${text.position}</th><th>${text.code}</th>`;
    $('codes').innerHTML = `<thead><tr>${head}</tr></thead><tbody>${rows.join('')}</tbody>`;
    $('wpl').textContent = text.wpl(data.wpl);
  }

  function writeFragment() {
    const rest = location.hash
      .slice(1)
      .split('&')
      .filter((part) => part && !part.startsWith('step='));
    rest.push(`step=${state.step}`);
    history.replaceState(null, '', `#${rest.join('&')}`);
  }

  /// Shows step k (clamped to the steps there are).
  function go(k) {
    const data = state.data;
    if (!data || data.steps.length === 0) return;
    const count = data.steps.length;
    state.step = Math.max(0, Math.min(count - 1, Number.isNaN(k) ? 0 : Math.trunc(k)));
    const step = data.steps[state.step];
    $('trace-line').textContent = step.line || '';
    $('sentence').textContent = sentence(state.step);
    fill($('heap-svg'), heapDrawing(step));
    $('heap-array').innerHTML = arrayMarkup(step);
    fill($('forest-svg'), forestDrawing(state.step));
    const slider = $('slider');
    slider.max = String(count - 1);
    slider.value = String(state.step);
    $('counter').textContent = t().counter(state.step, count);
    const finished = state.step === count - 1 && data.tree.root !== null && count > 1;
    $('result').hidden = !finished;
    if (finished) showCodes();
    writeFragment();
    if (!performance.getEntriesByName('huffman-first-step').length) performance.mark('huffman-first-step');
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

  function applyLanguage() {
    const text = t();
    document.documentElement.lang = state.lang === 'zh' ? 'zh-CN' : 'en';
    for (const element of document.querySelectorAll('[data-i18n]')) element.textContent = text[element.dataset.i18n];
    for (const element of document.querySelectorAll('[data-i18n-label]')) {
      element.setAttribute('aria-label', text[element.dataset.i18nLabel]);
      element.title = text[element.dataset.i18nLabel];
    }
    $('lang').textContent = text.other;
    $('lang').lang = state.lang === 'zh' ? 'en' : 'zh-CN';
    state.printed = null;
    if (state.data && state.data.steps.length) go(state.step);
  }

  /// The current drawing as one SVG document: heap tree, array and forest.
  function drawingSvg() {
    const step = state.data.steps[state.step];
    const width = 800;
    const heap = heapDrawing(step);
    const forest = forestDrawing(state.step);
    const cell = 44;
    const perRow = Math.floor(width / cell);
    const order = visits(step);
    const cells = step.heap.map((weight, i) => {
      const x = (i % perRow) * cell;
      const y = Math.floor(i / perRow) * cell;
      const fillColour = order.has(i) ? '#ffd166' : '#fff';
      return (
        `<rect x="${x}" y="${y}" width="${cell - 2}" height="${cell - 2}" fill="${fillColour}" stroke="#1d232b"/>` +
        `<text x="${x + cell / 2}" y="${y + cell / 2}">${weight}</text><text class="small" x="${x + 8}" y="${y + 8}">${i}</text>`
      );
    });
    const arrayHeight = Math.max(1, Math.ceil(step.heap.length / perRow)) * cell;
    const heapScale = Math.min(1, width / heap.width);
    const forestScale = Math.min(1, width / forest.width);
    const heapHeight = heap.height * heapScale;
    const style =
      'text{font:13px sans-serif;text-anchor:middle;dominant-baseline:central}.small{font-size:10px;fill:#5b6675}' +
      'circle{fill:#fff;stroke:#1d232b}rect{stroke:#1d232b}.leaf rect{fill:#e8f1fb}.combined circle{fill:#eaf7ee}' +
      '.visited circle{fill:#ffd166}.moved circle,.moved rect{stroke:#ef476f;stroke-width:3}line{stroke:#5b6675}' +
      '.held circle,.held rect{stroke-dasharray:4 3}.bit{fill:#3a0ca3;font-weight:bold}';
    const line = escapeXml(step.line || '');
    const total = 30 + heapHeight + 10 + arrayHeight + 10 + forest.height * forestScale;
    return (
      `<svg xmlns="${SVG_NS}" viewBox="0 0 ${width} ${total}" width="${width}" height="${total}">` +
      `<style>${style}</style><text x="${width / 2}" y="14" xml:space="preserve">${line}</text>` +
      `<g transform="translate(0 30) scale(${heapScale})">${heap.body}</g>` +
      `<g transform="translate(0 ${30 + heapHeight + 10})">${cells.join('')}</g>` +
      `<g transform="translate(0 ${30 + heapHeight + 20 + arrayHeight}) scale(${forestScale})">${forest.body}</g></svg>`
    );
  }

  function save() {
    const blob = new Blob([drawingSvg()], { type: 'image/svg+xml' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = `huffman-step-${state.step}.svg`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  /// Every step one after the other, for printing.
  function renderPrint() {
    if (!state.data || state.printed === state.data) return;
    const text = t();
    const sections = state.data.steps.map((step, k) => {
      return (
        `<section class="print-step" data-print-step="${k}"><h3>${escapeXml(text.step(k))}</h3>` +
        `<p class="trace"><code>${escapeXml(step.line || '')}</code></p><p>${escapeXml(sentence(k))}</p>` +
        `${svgMarkup(heapDrawing(step), 'drawing')}<ol class="array">${arrayMarkup(step)}</ol></section>`
      );
    });
    $('print-steps').innerHTML = sections.join('');
    state.printed = state.data;
  }

  function stepFromFragment() {
    const match = /(?:^|&)step=(-?\d+)/.exec(location.hash.slice(1));
    return match ? Number(match[1]) : 0;
  }

  function onKey(event) {
    if (!state.data || event.altKey || event.ctrlKey || event.metaKey) return;
    const tag = event.target.tagName;
    const typing = tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT';
    if (typing && event.target.type !== 'range') return;
    if (typing && /^Arrow|^Home$|^End$|^Page/.test(event.key)) return; // the slider moves itself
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

  const LABELS = { removal: 'GetMinNode()后得到的堆：', insertion: '插入父节点之后的堆：' };

  /// Fills in what a compact record leaves out: each step's heap weights, from
  /// its node ids, and its console line (label, then every weight and a space).
  function complete(data) {
    for (const step of data.steps) {
      if (!step.heap) step.heap = step.nodes.map((id) => data.tree.nodes[id].weight);
      if (step.line === undefined && step.kind !== 'load') {
        step.line = LABELS[step.kind] + step.heap.map((weight) => `${weight} `).join('');
      }
    }
    return data;
  }

  /// Shows \p data (a build record) from the step the fragment names.
  function show(data) {
    stop();
    wire();
    state.data = complete(data);
    state.printed = null;
    $('stepper').classList.toggle('large', data.weights.length > 24);
    document.documentElement.dataset.steps = String(data.steps.length);
    state.step = stepFromFragment();
    applyLanguage();
    if (!data.steps.length) $('sentence').textContent = t().empty;
  }

  /// Shows nothing: no steps, no drawing (after input that cannot be built).
  function clear() {
    stop();
    state.data = null;
    state.printed = null;
    document.documentElement.dataset.steps = '0';
    for (const id of ['heap-svg', 'forest-svg', 'heap-array', 'print-steps']) $(id).innerHTML = '';
    $('trace-line').textContent = '';
    $('sentence').textContent = '';
    $('counter').textContent = '';
    $('slider').max = '0';
    $('result').hidden = true;
  }

  window.HuffmanStepper = { show, clear, go, renderPrint, drawingSvg };

  wire();
  applyLanguage();
  const embedded = document.getElementById('huffman-data');
  if (embedded && embedded.textContent.trim()) show(JSON.parse(embedded.textContent));
})();

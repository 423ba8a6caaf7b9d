// Shared by the browser tests of both pages: zooming and panning a drawing,
// read back from its viewBox, and what a drawing holds outside its shapes
// or its box, measured in the browser (getBBox), not worked out by the page.
import assert from 'node:assert/strict';

/// The viewBox of drawing \p id as [x, y, width, height].
export const viewBox = (page, id) =>
  page.$eval(`#${id}`, (svg) => svg.getAttribute('viewBox').split(/[\s,]+/).map(Number));

const close = (actual, expected, what, slack = 0.01) =>
  assert.ok(
    actual.every((value, i) => Math.abs(value - expected[i]) <= slack * Math.max(1, Math.abs(expected[i]))),
    `${what}: viewBox ${actual.map((v) => v.toFixed(2))} where ${expected.map((v) => v.toFixed(2))} was expected`
  );

/// The keys of a focused drawing, one after the other, each with the view
/// it must leave from the one before and the whole drawing's box n.
const KEYS = [
  ['+', ([x, y, w, h], n) => [x + (w - w / 1.25) / 2, y + (h - h / 1.25) / 2, w / 1.25, h / 1.25]],
  ['ArrowRight', ([x, y, w, h]) => [x + w / 10, y, w, h]],
  ['ArrowDown', ([x, y, w, h]) => [x, y + h / 10, w, h]],
  ['ArrowLeft', ([x, y, w, h]) => [x - w / 10, y, w, h]],
  ['ArrowUp', ([x, y, w, h]) => [x, y - h / 10, w, h]],
  ['-', (_, n) => n], // from the centred 1.25 times zoom back out is the whole drawing
  ['-', (_, n) => n], // never further out than the whole drawing
  ['=', ([x, y, w, h]) => [x + (w - w / 1.25) / 2, y + (h - h / 1.25) / 2, w / 1.25, h / 1.25]],
  ['0', (_, n) => n],
];

/// Zooms and pans drawing \p id of \p page by keys, buttons, ctrl+wheel, a
/// plain wheel and a drag, checking the viewBox after each; the step shown
/// must not change (the arrows pan a focused drawing, they do not step).
/// The keys are pressed at the load's first micro-step, where a zoomed view
/// has nothing to follow (+ and - zoom about the centre, and then follow
/// the nodes a step works on); the rest at the micro-step shown.
export async function checkZoomAndPan(page, id) {
  const [step, sub] = await page.evaluate(() => [document.documentElement.dataset.step, document.documentElement.dataset.substep]);
  await page.evaluate(() => window.HuffmanStepper.go(0, 0));
  let whole = await viewBox(page, id);
  assert.equal(await page.getAttribute(`#${id}`, 'tabindex'), '0', `${id} takes the focus`);
  await page.focus(`#${id}`);
  let before = whole;
  for (const [key, expected] of KEYS) {
    await page.keyboard.press(key);
    const now = await viewBox(page, id);
    close(now, expected(before, whole), `${id} after ${key}`);
    before = now;
  }
  assert.equal(await page.getAttribute('html', 'data-step'), '0', 'keys on a drawing do not step');
  for (let i = 0; i < 30; i++) await page.keyboard.press('+');
  const deepest = await viewBox(page, id);
  close([deepest[2]], [whole[2] / 12], `${id} zooms in 12 times at most`);
  await page.keyboard.press('0');
  await page.evaluate(([k, j]) => window.HuffmanStepper.go(Number(k), Number(j)), [step, sub]);
  whole = await viewBox(page, id);
  await page.click(`[data-zoom="fit"][data-zoom-for="${id}"]`);
  close(await viewBox(page, id), whole, `${id} after the fit button`);
  await page.click(`[data-zoom="in"][data-zoom-for="${id}"]`);
  close((await viewBox(page, id)).slice(2), [whole[2] / 1.25, whole[3] / 1.25], `${id} after the zoom-in button`);
  await page.click(`[data-zoom="out"][data-zoom-for="${id}"]`);
  close(await viewBox(page, id), whole, `${id} after the zoom-out button`);

  // A plain wheel is the page's (it may scroll it); ctrl+wheel zooms about
  // the pointer: the drawing's point under it stays.
  const place = () =>
    page.$eval(`#${id}`, (svg) => {
      svg.scrollIntoView({ block: 'center' });
      const r = svg.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
  let rect = await place();
  await page.mouse.move(rect.left + rect.width * 0.3, rect.top + rect.height * 0.6);
  await page.mouse.wheel(0, -120); // upwards: what ctrl+wheel would zoom in by
  await page.waitForTimeout(50);
  close(await viewBox(page, id), whole, `${id}: a plain wheel does not zoom`);
  rect = await place();
  // (A mouse event's clientX and clientY are whole pixels.)
  const at = { x: Math.round(rect.left + rect.width * 0.3), y: Math.round(rect.top + rect.height * 0.6) };
  const under = ([x, y, w, h]) => [x + ((at.x - rect.left) / rect.width) * w, y + ((at.y - rect.top) / rect.height) * h];
  await page.mouse.move(at.x, at.y);
  await page.keyboard.down('Control');
  await page.mouse.wheel(0, -240);
  await page.keyboard.up('Control');
  const wheeled = await viewBox(page, id);
  assert.ok(wheeled[2] < whole[2] * 0.8, `${id}: ctrl+wheel zooms in (${wheeled[2]} of ${whole[2]})`);
  close(under(wheeled), under(whole), `${id}: the point under the pointer stays`, 0.02);

  // Dragging left moves the view right by as much, in the drawing's units.
  await page.mouse.down();
  await page.mouse.move(at.x - 30, at.y - 10, { steps: 5 });
  await page.mouse.up();
  const dragged = await viewBox(page, id);
  const perPixel = wheeled[2] / rect.width;
  close(dragged, [wheeled[0] + 30 * perPixel, wheeled[1] + 10 * perPixel, wheeled[2], wheeled[3]], `${id} after a drag`, 0.02);
  await page.focus(`#${id}`);
  await page.keyboard.press('0');
  close(await viewBox(page, id), whole, `${id} after 0`);
  assert.equal(await page.getAttribute('html', 'data-step'), step, 'zooming does not step');
}

/// Every label of drawing \p selector (a node's or slot's weight) that leaves
/// its shape, and every two shapes of a row that overlap: text boxes from
/// getBBox against the ellipse, circle or box they stand in.
export async function labelsOutside(page, selector) {
  return page.evaluate((selector) => {
    const found = [];
    for (const svg of document.querySelectorAll(selector)) {
      const shapes = [];
      for (const group of svg.querySelectorAll('g[data-node], g[data-slot], g.taken')) {
        const shape = [...group.children].find((e) => ['circle', 'ellipse', 'rect'].includes(e.tagName) && !e.classList.contains('halo'));
        const label = [...group.children].find((e) => e.tagName === 'text' && !e.classList.contains('small') && !e.classList.contains('bit'));
        if (!shape || !label) continue;
        const s = shape.getBBox();
        const t = label.getBBox();
        const corners = [[t.x, t.y], [t.x + t.width, t.y], [t.x, t.y + t.height], [t.x + t.width, t.y + t.height]];
        const [cx, cy, rx, ry] = [s.x + s.width / 2, s.y + s.height / 2, s.width / 2, s.height / 2];
        const inside =
          shape.tagName === 'rect'
            ? corners.every(([x, y]) => Math.abs(x - cx) <= rx && Math.abs(y - cy) <= ry)
            : corners.every(([x, y]) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0001);
        if (!inside) found.push(`${svg.id || 'printed'}: ${label.textContent} leaves its ${shape.tagName} (${t.width.toFixed(1)} wide in ${s.width})`);
        if (group.closest('[data-node]') === group || group.dataset.slot !== undefined) {
          const r = shape.getBoundingClientRect();
          shapes.push({ name: label.textContent, left: r.left, right: r.right, row: Math.round((r.top + r.bottom) / 2) });
        }
      }
      const rows = new Map();
      for (const shape of shapes) rows.set(shape.row, [...(rows.get(shape.row) || []), shape]);
      for (const row of rows.values()) {
        row.sort((a, b) => a.left - b.left);
        for (let i = 1; i < row.length; i++) {
          if (row[i].left < row[i - 1].right - 0.5) found.push(`${svg.id || 'printed'}: ${row[i - 1].name} and ${row[i].name} overlap`);
        }
      }
    }
    return found;
  }, selector);
}

/// What of each drawing of \p selector stands outside its viewBox: every
/// shape, line and text's box (with half its stroke) in the drawing's units.
export async function clipped(page, selector) {
  return page.evaluate((selector) => {
    const found = [];
    for (const svg of document.querySelectorAll(selector)) {
      const [vx, vy, vw, vh] = svg.getAttribute('viewBox').split(/[\s,]+/).map(Number);
      const toDrawing = svg.getScreenCTM().inverse();
      for (const element of svg.querySelectorAll('circle, ellipse, rect, line, text')) {
        if (element.getClientRects().length === 0 || getComputedStyle(element).display === 'none') continue;
        const box = element.getBBox();
        if (!box.width && !box.height) continue;
        const style = getComputedStyle(element);
        const stroke = style.stroke !== 'none' ? parseFloat(style.strokeWidth) / 2 || 0 : 0;
        const matrix = toDrawing.multiply(element.getScreenCTM());
        const points = [
          [box.x - stroke, box.y - stroke],
          [box.x + box.width + stroke, box.y - stroke],
          [box.x - stroke, box.y + box.height + stroke],
          [box.x + box.width + stroke, box.y + box.height + stroke],
        ].map(([x, y]) => new DOMPoint(x, y).matrixTransform(matrix));
        const out = points.some((p) => p.x < vx - 0.5 || p.y < vy - 0.5 || p.x > vx + vw + 0.5 || p.y > vy + vh + 0.5);
        if (out) {
          const xs = points.map((p) => p.x.toFixed(1));
          const ys = points.map((p) => p.y.toFixed(1));
          found.push(`${svg.id || 'a drawing'}: <${element.tagName}> "${element.textContent}" at x ${xs[0]}..${xs[3]}, y ${ys[0]}..${ys[3]} outside ${vx} ${vy} ${vw} ${vh}`);
        }
      }
    }
    return found;
  }, selector);
}

/// Every number of the console lines of \p selector that the layout split
/// over two lines (a number's characters in more than one line box), and
/// how many lines the tallest of them takes.
export async function splitNumbers(page, selector) {
  return page.evaluate((selector) => {
    const split = [];
    let lines = 0;
    for (const element of document.querySelectorAll(selector)) {
      const height = parseFloat(getComputedStyle(element).lineHeight) || 16;
      lines = Math.max(lines, Math.round(element.getBoundingClientRect().height / height));
      const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      const texts = [];
      for (let node = walker.nextNode(); node; node = walker.nextNode()) texts.push(node);
      // A number may run over two text nodes (a marked slot's span): join
      // the text and map each character back to its node.
      const chars = texts.flatMap((node) => [...node.data].map((_, i) => [node, i]));
      const joined = texts.map((node) => node.data).join('');
      for (const match of joined.matchAll(/-?\d+/g)) {
        const tops = new Set();
        for (let i = match.index; i < match.index + match[0].length; i++) {
          const range = document.createRange();
          range.setStart(chars[i][0], chars[i][1]);
          range.setEnd(chars[i][0], chars[i][1] + 1);
          for (const r of range.getClientRects()) if (r.width > 0) tops.add(Math.round(r.top));
        }
        if (tops.size > 1) split.push(match[0]);
      }
    }
    return { split, lines };
  }, selector);
}

/// Where wide nodes spoil the marks around them: a forest edge that does
/// not stop at the rims of the two nodes it joins (it would run into a
/// widened node, or stop short of it), a heap slot's halo (the path's
/// mark) that does not stand out around the node in the slot, and a slot's
/// number that runs into it.
export async function rimProblems(page) {
  return page.evaluate(() => {
    const found = [];
    const svg = document.getElementById('forest-svg');
    const toDrawing = svg.getScreenCTM().inverse();
    const inDrawing = (element, x, y) => new DOMPoint(x, y).matrixTransform(toDrawing.multiply(element.getScreenCTM()));
    const shapes = [...svg.querySelectorAll('[data-node]')].map((group) => {
      const shape = group.querySelector('circle, ellipse, rect');
      const box = shape.getBBox();
      const centre = inDrawing(shape, box.x + box.width / 2, box.y + box.height / 2);
      return { name: group.querySelector('text').textContent, round: shape.tagName !== 'rect', x: centre.x, y: centre.y, rx: box.width / 2, ry: box.height / 2 };
    });
    // How far out on the node's rim a point is: 1 on it, below 1 inside.
    const reach = (node, p) =>
      node.round
        ? Math.hypot((p.x - node.x) / node.rx, (p.y - node.y) / node.ry)
        : Math.max(Math.abs(p.x - node.x) / node.rx, Math.abs(p.y - node.y) / node.ry);
    for (const line of svg.querySelectorAll('line')) {
      const n = (name) => Number(line.getAttribute(name));
      for (const end of [inDrawing(line, n('x1'), n('y1')), inDrawing(line, n('x2'), n('y2'))]) {
        const node = shapes.reduce((best, s) => (reach(s, end) < reach(best, end) ? s : best));
        const at = reach(node, end);
        if (Math.abs(at - 1) > 0.06) found.push(`an edge ends at ${at.toFixed(2)} of the rim of ${node.name}`);
      }
    }
    const heap = document.getElementById('heap-svg');
    for (const node of heap.querySelectorAll('[data-node]:not(.taken)')) {
      const slot = heap.querySelector(`[data-slot="${parseInt(node.dataset.at, 10)}"]`);
      const [a, b] = [slot.querySelector('.halo').getBoundingClientRect(), node.firstChild.getBoundingClientRect()];
      if (!(a.left < b.left && a.right > b.right && a.top < b.top && a.bottom > b.bottom)) {
        found.push(`the halo of slot ${slot.dataset.slot} does not stand around ${node.textContent}`);
      }
      // A slot's number (drawn up to 31 weights) stands above its node and
      // the ring that marks the slot, however wide the node.
      const number = slot.querySelector('text');
      const c = number && number.getBoundingClientRect();
      if (c && c.bottom > Math.min(a.top, b.top)) {
        found.push(`the number of slot ${slot.dataset.slot} runs into ${node.textContent}`);
      }
    }
    return found;
  });
}

/// Every text of the drawings of \p selector that runs into what a learner
/// must tell it apart from, measured in the browser (getBBox, in each
/// drawing's own units): another text; an edge (a text's own edge, the bit
/// written beside it, aside), and for a heap slot's number the whole box an
/// edge spans, so that the number reads as no edge's; a node's shape other
/// than the one it is written in; and every edge that runs through a node
/// it does not join. Slot halos and rings are marks, not nodes. Boxes may
/// touch (half a unit).
export async function drawingClashes(page, selector) {
  return page.evaluate((selector) => {
    const SLACK = 0.5;
    const found = [];
    for (const svg of document.querySelectorAll(selector)) {
      const toDrawing = svg.getScreenCTM().inverse();
      const matrixOf = (element) => toDrawing.multiply(element.getScreenCTM());
      const point = (matrix, x, y) => {
        const p = new DOMPoint(x, y).matrixTransform(matrix);
        return [p.x, p.y];
      };
      const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).display !== 'none';
      const ownerOf = (element) => element.closest('[data-node], [data-slot], .taken');
      const name = (element) => `"${element.textContent}"${ownerOf(element) ? ` of ${ownerOf(element).dataset.node ?? ownerOf(element).dataset.slot ?? 'the node taken out'}` : ''}`;
      // Node shapes, as ellipses or boxes: a slot's halo is a mark.
      const shapes = [...svg.querySelectorAll('circle, ellipse, rect')]
        .filter((shape) => shown(shape) && !shape.classList.contains('halo') && ownerOf(shape))
        .map((shape) => {
          const box = shape.getBBox();
          const m = matrixOf(shape);
          const [x0, y0] = point(m, box.x, box.y);
          const [x1, y1] = point(m, box.x + box.width, box.y + box.height);
          return { owner: ownerOf(shape), round: shape.tagName !== 'rect', cx: (x0 + x1) / 2, cy: (y0 + y1) / 2, rx: (x1 - x0) / 2, ry: (y1 - y0) / 2 };
        });
      const texts = [...svg.querySelectorAll('text')].filter(shown).map((text) => {
        const box = text.getBBox();
        const m = matrixOf(text);
        const [left, top] = point(m, box.x, box.y);
        const [right, bottom] = point(m, box.x + box.width, box.y + box.height);
        const number = text.matches('[data-slot] > text.small:not(.name)');
        return { text, number, owner: ownerOf(text), left: left + SLACK, top: top + SLACK, right: right - SLACK, bottom: bottom - SLACK };
      });
      const edges = [...svg.querySelectorAll('line')].filter(shown).map((line) => {
        const m = matrixOf(line);
        const n = (attribute) => Number(line.getAttribute(attribute));
        return { line, a: point(m, n('x1'), n('y1')), b: point(m, n('x2'), n('y2')) };
      });
      // Whether a box meets a shape: the box's point nearest the centre, in
      // the shape's own scale (an ellipse becomes the unit circle).
      const boxMeetsShape = (r, s) => {
        const nx = Math.max(r.left, Math.min(s.cx, r.right));
        const ny = Math.max(r.top, Math.min(s.cy, r.bottom));
        const [dx, dy] = [(nx - s.cx) / s.rx, (ny - s.cy) / s.ry];
        return s.round ? Math.hypot(dx, dy) < 1 : Math.abs(dx) < 1 && Math.abs(dy) < 1;
      };
      // Whether a segment meets a box (Liang–Barsky clipping).
      const segmentMeetsBox = ([x0, y0], [x1, y1], r) => {
        let [low, high] = [0, 1];
        const [dx, dy] = [x1 - x0, y1 - y0];
        for (const [p, q] of [[-dx, x0 - r.left], [dx, r.right - x0], [-dy, y0 - r.top], [dy, r.bottom - y0]]) {
          if (p === 0) {
            if (q < 0) return false;
          } else if (p < 0) low = Math.max(low, q / p);
          else high = Math.min(high, q / p);
          if (low > high) return false;
        }
        return true;
      };
      // How far out a point is, in a shape's scale: 1 on its rim.
      const reach = (s, [x, y]) => (s.round ? Math.hypot((x - s.cx) / s.rx, (y - s.cy) / s.ry) : Math.max(Math.abs(x - s.cx) / s.rx, Math.abs(y - s.cy) / s.ry));
      const segmentMeetsShape = (a, b, s) => {
        // In the shape's scale the segment's point nearest the centre.
        const [ax, ay] = [(a[0] - s.cx) / s.rx, (a[1] - s.cy) / s.ry];
        const [bx, by] = [(b[0] - s.cx) / s.rx, (b[1] - s.cy) / s.ry];
        const [dx, dy] = [bx - ax, by - ay];
        const t = Math.max(0, Math.min(1, -(ax * dx + ay * dy) / (dx * dx + dy * dy || 1)));
        const [px, py] = [ax + t * dx, ay + t * dy];
        return s.round ? Math.hypot(px, py) < 0.97 : Math.abs(px) < 0.97 && Math.abs(py) < 0.97;
      };
      for (let i = 0; i < texts.length; i++) {
        const t = texts[i];
        for (let j = i + 1; j < texts.length; j++) {
          const u = texts[j];
          if (t.left < u.right && u.left < t.right && t.top < u.bottom && u.top < t.bottom) found.push(`${svg.id || 'drawing'}: ${name(t.text)} on ${name(u.text)}`);
        }
        // A text inside its own node's shape (a weight) is that node's.
        const inside = shapes.some((s) => s.owner === t.owner && reach(s, [t.left, t.top]) <= 1 && reach(s, [t.right, t.bottom]) <= 1);
        for (const s of shapes) {
          if (s.owner !== t.owner && boxMeetsShape(t, s)) found.push(`${svg.id || 'drawing'}: ${name(t.text)} on the node ${s.owner.dataset.node ?? s.owner.dataset.slot ?? 'taken out'}`);
        }
        if (inside) continue;
        for (const e of edges) {
          if (t.text.classList.contains('bit') && e.line.parentNode === t.text.parentNode) continue; // a bit beside its own edge
          const span = { left: Math.min(e.a[0], e.b[0]), right: Math.max(e.a[0], e.b[0]), top: Math.min(e.a[1], e.b[1]), bottom: Math.max(e.a[1], e.b[1]) };
          const meets = t.number
            ? t.left < span.right && span.left < t.right && t.top < span.bottom && span.top < t.bottom
            : segmentMeetsBox(e.a, e.b, t);
          if (meets) found.push(`${svg.id || 'drawing'}: ${name(t.text)} on an edge ${e.a.map(Math.round)}→${e.b.map(Math.round)}`);
        }
      }
      for (const e of edges) {
        for (const s of shapes) {
          if (reach(s, e.a) <= 1.05 || reach(s, e.b) <= 1.05) continue; // a node it joins
          if (segmentMeetsShape(e.a, e.b, s)) found.push(`${svg.id || 'drawing'}: an edge ${e.a.map(Math.round)}→${e.b.map(Math.round)} through the node ${s.owner.dataset.node ?? s.owner.dataset.slot ?? 'taken out'}`);
        }
      }
    }
    return found;
  }, selector);
}

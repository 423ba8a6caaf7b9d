// The page's modules import one way: each folder of web/stepper/ only from the
// folders below it, and no module, through any chain, from itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, normalize, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../web/stepper/', import.meta.url));
const modules = readdirSync(root, { recursive: true }).filter((file) => file.endsWith('.js')).sort();

/// The modules `file` imports, as paths relative to web/stepper/.
function importsOf(file) {
  const text = readFileSync(join(root, file), 'utf8');
  return [...text.matchAll(/^\s*(?:import|export)\s[^;]*?from\s*'(\.[^']+)'/gms)].map((match) =>
    normalize(relative(root, join(root, dirname(file), match[1]))));
}

const graph = new Map(modules.map((file) => [file, importsOf(file)]));

// The floors, from the ground up: a module imports from its own floor or a
// lower one. The page's wiring stands on two floors: show.js and play.js
// below practice, controls.js, present.js and page.js above it.
const FLOORS = [['model/'], ['base.js'], ['views/'], ['show.js', 'play.js'], ['practice/'], ['controls.js', 'present.js'], ['page.js']];
const floorOf = (file) => FLOORS.findIndex((floor) => floor.some((part) => file === part || file.startsWith(part)));

test('every module of web/stepper/ stands on a floor, and every import resolves', () => {
  assert.ok(modules.length > 20, `found the modules: ${modules}`);
  for (const [file, imports] of graph) {
    assert.notEqual(floorOf(file), -1, `${file} stands on no floor`);
    for (const imported of imports) assert.ok(graph.has(imported), `${file} imports ${imported}, which is not a module`);
  }
});

test('a module imports from its own floor or a lower one only', () => {
  for (const [file, imports] of graph) {
    for (const imported of imports) {
      assert.ok(floorOf(imported) <= floorOf(file), `${file} imports ${imported}, which stands above it`);
    }
  }
});

test('no module imports itself through a chain of imports', () => {
  const done = new Set();
  const visit = (file, chain) => {
    assert.ok(!chain.includes(file), `a cycle: ${[...chain, file].join(' -> ')}`);
    if (done.has(file)) return;
    for (const imported of graph.get(file) ?? []) visit(imported, [...chain, file]);
    done.add(file);
  };
  for (const file of graph.keys()) visit(file, []);
});

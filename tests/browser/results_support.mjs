// Shared by the results' browser tests of both pages: a result saved by the
// page's download, huffman-trace --grade run on files, and its CSV read.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { traceBin } from './support.mjs';

const scratch = mkdtempSync(path.join(tmpdir(), 'huffman-results-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

/// The results listed on \p page: each item's words.
export const listedResults = (page) => page.$$eval('[data-results] li', (items) => items.map((item) => item.textContent));

/// Clicks the download of the result listed \p at (0 the newest) and returns
/// the file's name as the page gives it, its text and where it was saved.
export async function downloadResult(page, at = 0) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click(`[data-results] li:nth-child(${at + 1}) [data-result-download]`),
  ]);
  const file = path.join(scratch, download.suggestedFilename());
  await download.saveAs(file);
  return { name: download.suggestedFilename(), text: readFileSync(file, 'utf8'), file };
}

/// Writes \p text to a file of its own named \p name; its path.
export function resultFile(name, text) {
  const file = path.join(scratch, name);
  writeFileSync(file, text);
  return file;
}

/// The fields of the CSV \p text (RFC 4180: quoted fields, their quotes
/// doubled, CR LF between rows), row by row.
export function csvRows(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\r' && text[i + 1] === '\n') {
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
      i++;
    } else field += c;
  }
  assert.equal(field, '', 'the CSV ends with CR LF');
  return rows;
}

/// Runs huffman-trace --grade on \p files (with \p options first): its exit
/// status, the gradebook's rows as objects by the header's names, and stderr.
export function grade(files, options = []) {
  const run = spawnSync(traceBin, [...options, '--grade', ...files], { encoding: 'utf8' });
  const [header, ...rows] = run.stdout ? csvRows(run.stdout) : [[]];
  return {
    status: run.status,
    rows: rows.map((row) => Object.fromEntries(row.map((value, i) => [header[i], value]))),
    header,
    stdout: run.stdout,
    stderr: run.stderr,
  };
}

// The unit tests' records (records.mjs) are what huffman-trace writes today:
// run when HUFFMAN_TRACE_BIN names a huffman-trace of this machine.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import * as records from './records.mjs';

const trace = process.env.HUFFMAN_TRACE_BIN;
const run = (args) => execFileSync(trace, args, { encoding: 'utf8' });

for (const [name, args] of Object.entries(records.inputs)) {
  test(`the record ${name} is huffman-trace --json ${args.join(' ')}`, { skip: !trace && 'no HUFFMAN_TRACE_BIN' }, () => {
    assert.deepEqual(records[name], JSON.parse(run(['--json', ...args])));
    const page = run(['--html', ...args]);
    const embedded = /<script type="application\/json" id="huffman-data">(.*?)<\/script>/s.exec(page);
    assert.deepEqual(records[`${name}Compact`], JSON.parse(embedded[1]));
  });
}

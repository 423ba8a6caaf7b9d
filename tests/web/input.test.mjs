// The WebAssembly page's pure parts: the program's messages in Chinese
// (input_words.js) and the exercises' weights drawn from a seed
// (practice_input.js), which a shared link depends on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { programChinese } from '../../web/input_words.js';
import { EXERCISE_SIZE, EXERCISE_SIZES, linesOf, mulberry32, seededWeights } from '../../web/practice_input.js';
import { loneSurrogate } from '../../web/lone_surrogate.js';

/// Each kind of message the page can meet: huffman-trace's arguments that
/// give it (null: beyond what a test can feed it), its words without the
/// program's name, and their Chinese.
const MESSAGES = [
  [['--json', '--', '1', 'x'], "weight 'x' is not a decimal integer", "权值 'x' 不是十进制整数"],
  [['--json', '--', '+3', '1'], "weight '+3' has a plus sign, which weights do not take: write 3", "权值 '+3' 带有正号，权值不带正号：请写 3"],
  [['--json', '--', '1', '99999999999'], "weight '99999999999' is outside the 32-bit range", "权值 '99999999999' 超出 32 位范围"],
  [
    ['--json', '--', '2147483647', '1', '1'],
    'merging these weights makes 2147483649, outside the 32-bit range',
    '合并这些权值会得到 2147483649，超出 32 位范围',
  ],
  [['--json', '--', '5'], '1 weight given; 2 to 100 are needed', '给出了 1 个权值；需要 2 到 100 个'],
  [
    ['--json', '--', ...Array.from({ length: 101 }, (_, i) => String(i))],
    '101 weights given; 2 to 100 are needed',
    '给出了 101 个权值；需要 2 到 100 个',
  ],
  [['--json', '--text='], 'empty text', '文本为空'],
  [null, 'the text is not valid UTF-8 at byte 1 (--bytes counts bytes instead)', '文本在第 1 字节处不是有效的 UTF-8'],
  [null, "symbol 'a' occurs more than 2147483647 times, outside the 32-bit range", "符号 'a' 出现超过 2147483647 次，超出 32 位范围"],
  [null, 'the text holds more than 2147483647 symbols, outside the 32-bit range', '文本的符号超过 2147483647 个，超出 32 位范围'],
];

test('every message of the program the page can meet has its Chinese', () => {
  for (const [, english, chinese] of MESSAGES) assert.equal(programChinese(english), chinese);
});

test('a message no pattern knows is shown as the program wrote it', () => {
  for (const said of ['something else', "weight 'x' is not a decimal integer, and more", '']) {
    assert.equal(programChinese(said), said);
  }
});

const trace = process.env.HUFFMAN_TRACE_BIN;
test('the messages are the program\'s own', { skip: !trace && 'no HUFFMAN_TRACE_BIN' }, () => {
  for (const [args, english] of MESSAGES) {
    if (!args) continue;
    let err = '';
    try {
      execFileSync(trace, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (error) {
      err = error.stderr;
    }
    assert.equal(err, `huffman-trace: ${english}\n`, args.slice(0, 3).join(' '));
  }
});

test('an exercise\'s weights are mulberry32\'s draws of its seed, 1 to 20', () => {
  // mulberry32's first draws of seed 1, as every implementation of it gives.
  const next = mulberry32(1);
  assert.equal(next(), 0.6270739405881613);
  assert.equal(next(), 0.002735721180215478);
  assert.deepEqual(seededWeights(1, 7), [13, 1, 11, 20, 20, 6, 13]);
  assert.deepEqual(seededWeights(4294967295, 5), [18, 4, 15, 19, 17]);
  // The same link, the same weights; another seed, others.
  assert.deepEqual(seededWeights(123456, 15), seededWeights(123456, 15));
  assert.notDeepEqual(seededWeights(123456, 15), seededWeights(123457, 15));
  // A longer exercise begins with the shorter one's weights.
  assert.deepEqual(seededWeights(99, 12).slice(0, 7), seededWeights(99, 7));
  const many = seededWeights(7, 2000);
  assert.ok(many.every((w) => Number.isInteger(w) && w >= 1 && w <= 20));
  assert.deepEqual([...new Set(many)].sort((a, b) => a - b), Array.from({ length: 20 }, (_, i) => i + 1));
});

test('the exercise sizes offered include the one a seed without n= gets', () => {
  assert.ok(EXERCISE_SIZES.includes(EXERCISE_SIZE));
  assert.ok(EXERCISE_SIZES.every((n) => n >= 2 && n <= 31));
});

test('a lone surrogate is named by its code unit, the first one of a field; a whole pair is none', () => {
  const cases = [
    ['', null],
    ['1 2 5', null],
    ['\uD83D\uDE00 2', null],
    ['\uD800 2 5', 'D800'],
    ['1 2\uDC00', 'DC00'],
    ['\uDBFF\uDBFF\uDC00', 'DBFF'],
    ['\uDC00\uD800', 'DC00'],
    ['\uD83D\uDE00\uDE00', 'DE00'],
  ];
  for (const [value, unit] of cases) assert.equal(loneSurrogate(value), unit, JSON.stringify(value));
});

test('a pasted trace splits into lines as the checker counts them: CR LF, LF or CR ends one', () => {
  const cases = [
    ['a\nb\n', ['a', 'b']],
    ['a\r\nb', ['a', 'b']],
    ['a\rb\r', ['a', 'b']],
    ['a\r\rb', ['a', '', 'b']],
    ['a\n\n', ['a', '']],
    ['\r\n\n', ['', '']],
    ['', ['']],
  ];
  for (const [text, lines] of cases) assert.deepEqual(linesOf(text), lines, JSON.stringify(text));
});

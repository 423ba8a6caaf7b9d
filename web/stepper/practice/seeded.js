// web/stepper/practice/seeded.js - The weights of a seed: one exercise or worksheet for every learner.
//
// A seed in the address (seed=N&n=M) names n integers from 1 to 20 drawn by
// mulberry32 from N (each weight 1 + floor(20 * next())), so the same link
// gives every learner the same weights, on either page. Both the WebAssembly
// page's exercises (practice_input.js) and the worksheets (worksheet.js)
// draw them here; a seeded word to decode (practice_decode.js) does too.

/// mulberry32: a 32-bit state advanced by 0x6D2B79F5 and mixed; each call
/// gives a number in [0, 1). O(1) a call.
export const mulberry32 = (seed) => {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let r = Math.imul(a ^ (a >>> 15), a | 1);
    r ^= r + Math.imul(r ^ (r >>> 7), r | 61);
    return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
  };
};

/// The exercise's sizes offered, and the one a seed without n= gets.
export const EXERCISE_SIZES = [5, 7, 9, 12, 15];
export const EXERCISE_SIZE = 7;

/// The \p n weights of the exercise \p seed (a new array). O(n).
export const seededWeights = (seed, n) => {
  const next = mulberry32(seed);
  return Array.from({ length: n }, () => 1 + Math.floor(next() * 20));
};

/// The largest seed of an exercise: mulberry32's state has 32 bits.
export const MAX_SEED = 2 ** 32 - 1;

/// The seed and size an address's fragment \p fragment names (seed=N, n=M;
/// n from 2 to 31, EXERCISE_SIZE without it), or null without a seed or
/// with one that is not a whole number from 0 to MAX_SEED.
export function seedOf(fragment) {
  const fields = {};
  for (const part of fragment.split('&')) {
    const equals = part.indexOf('=');
    if (equals > 0) fields[part.slice(0, equals)] = part.slice(equals + 1);
  }
  if (!/^\d{1,10}$/.test(fields.seed ?? '') || Number(fields.seed) > MAX_SEED) return null;
  const n = Math.max(2, Math.min(31, Math.trunc(Number(fields.n)) || EXERCISE_SIZE));
  return { seed: Number(fields.seed), n };
}

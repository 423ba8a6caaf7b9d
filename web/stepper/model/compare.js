// web/stepper/model/compare.js - The record's comparison of the heap with its rivals, read for the page.
//
// The record's `compare` (docs/json.md) holds, for the heap, the sorted
// list, the scan and the two queues, what each cost before the merges and
// at every merge, with the two nodes each merge took (ids of the method's
// own tree: the leaves by input position, then its merges' nodes), and the
// plot's counts for n = first … last. Nothing here counts anything again:
// it reads the program's figures, tells which merges took other nodes than
// the heap's, and finds what the plot shows. No module here touches the page.

/// The methods, in the order of every table.
export const METHODS = ['heap', 'sorted', 'scan', 'queues'];

/// The sizes whose counts the table beside the plot lists: n doubling, and
/// the plot's last.
export const DOUBLINGS = [2, 4, 8, 16, 32, 64, 100];

/// The record's comparison, or null when it has none (a record of an older
/// program, or of no weights).
export function comparisonOf(data) {
  const compare = data && data.compare;
  return compare && Array.isArray(compare.methods) && compare.methods.length === METHODS.length ? compare : null;
}

/// The method named \p name of \p compare.
export const methodOf = (compare, name) => compare.methods[METHODS.indexOf(name)];

/// The merge step \p k belongs to: steps 3m+1 … 3m+3 are merge m; the load
/// (step 0) belongs to none (-1).
export const mergeOfStep = (k) => (k <= 0 ? -1 : Math.floor((k - 1) / 3));

/// What \p method cost up to and with merge \p m (-1: before the merges),
/// as [comparisons, moves].
export function costSoFar(method, m) {
  let comparisons = method.setup.comparisons;
  let moves = method.setup.moves;
  for (let i = 0; i <= m && i < method.merges.length; i++) {
    comparisons += method.merges[i][2];
    moves += method.merges[i][3];
  }
  return [comparisons, moves];
}

/// Whether node \p x of \p a's tree and node \p y of \p b's are one node:
/// the same leaf, or merged from one node and one node, on the same sides.
/// \p n is the number of leaves; ids from n are merges. O(nodes under them).
export function sameNode(a, x, b, y, n) {
  const pending = [[x, y]];
  while (pending.length) {
    const [p, q] = pending.pop();
    if (p < n || q < n) {
      if (p !== q) return false;
      continue;
    }
    const [pa, pb] = a.merges[p - n];
    const [qa, qb] = b.merges[q - n];
    pending.push([pa, qa], [pb, qb]);
  }
  return true;
}

/// For every method, for every merge, whether it took the heap's two nodes
/// (kept on the comparison). O(methods × merges × depth).
export function tookHeapsNodes(compare, n) {
  if (compare.tookHeaps) return compare.tookHeaps;
  const heap = methodOf(compare, 'heap');
  const took = {};
  for (const name of METHODS) {
    const method = methodOf(compare, name);
    took[name] = (method.merges || []).map(
      ([first, second], m) => sameNode(method, first, heap, heap.merges[m][0], n) && sameNode(method, second, heap, heap.merges[m][1], n)
    );
  }
  compare.tookHeaps = took;
  return took;
}

/// n log₂ n, to one decimal.
export const nLogN = (n) => Math.round(n * Math.log2(n) * 10) / 10;

/// The plot's counts at \p n, by method.
export function plotCounts(plot, n) {
  const at = n - plot.first;
  return Object.fromEntries(METHODS.map((name) => [name, plot.comparisons[name][at]]));
}

/// What the plot shows, for its sentence: its range and seed; the heap's
/// count at the last n as a multiple of n log₂ n (two digits); how the heap's
/// and the scan's counts grow from half the last n to the last (two digits);
/// and the n from which on the heap makes the fewest comparisons of all,
/// or null when it does not at the last.
export function plotFacts(plot) {
  const { first, last } = plot;
  const half = Math.max(first, Math.floor(last / 2));
  const at = (name, n) => plot.comparisons[name][n - first];
  const fewest = (n) => METHODS.every((name) => name === 'heap' || at('heap', n) < at(name, n));
  let fewestFrom = null;
  for (let n = last; n >= first && fewest(n); n--) fewestFrom = n;
  return {
    first,
    last,
    half,
    seed: plot.seed,
    largest: plot.largestWeight,
    ratio: (at('heap', last) / (last * Math.log2(last))).toFixed(1),
    heapGrowth: (at('heap', last) / at('heap', half)).toFixed(1),
    scanGrowth: (at('scan', last) / at('scan', half)).toFixed(1),
    fewestFrom,
  };
}

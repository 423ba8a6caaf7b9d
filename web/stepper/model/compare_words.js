// web/stepper/model/compare_words.js - The words of "Why a heap?", both languages in one table.
//
// The four methods' names and rules, the table's headings, what each method
// did for a merge, the plot's labels, its readout and the sentence on what
// it shows. A string that takes values is a function of them.

/// "a", "a and b", "a, b and c" (or "a、b和c"), of a name or a list of them.
const listed = (names, comma, and) => {
  const list = [].concat(names);
  return list.length < 2 ? list.join('') : `${list.slice(0, -1).join(comma)}${and}${list[list.length - 1]}`;
};

export const COMPARE_TEXT = {
  en: {
    title: 'Why a heap? The same build by four methods',
    intro: 'Each method joins the two lightest nodes, merge after merge; they differ in how they find them. Every comparison of two weights is counted, and every move.',
    names: { heap: 'min-heap (this program)', sorted: 'sorted list', scan: 'scanned unsorted list', queues: 'two queues' },
    short: { heap: 'heap', sorted: 'sorted', scan: 'scan', queues: 'queues' },
    rulesTitle: 'How each method works, and what it counts',
    rules: {
      heap: "the program's heap, counted as its trace counts it, the load's ordering included.",
      sorted: 'insertion sort of the weights, each compared from the right until one is not greater; a merge takes the two in front; the sum goes in after every weight not greater.',
      scan: 'the input order; a removal scans the whole list, taking the first of equals; the sum is appended.',
      queues: 'the leaves sorted as by the sorted list; a removal compares the two queues’ fronts, a tie taking the leaf; the sum goes to the back of the second queue.',
    },
    movesRule: 'A move puts a weight where it was not: a sum into its place, a weight shifted one place, a heap node one level up or down. Taking from a front moves nothing.',
    method: 'Method',
    setup: 'Before the merges',
    merges: 'The merges',
    costHeading: 'comparisons / moves',
    comparisons: 'Comparisons',
    moves: 'Moves',
    wpl: 'WPL',
    tree: 'Tree',
    treeOwn: '—',
    treeSame: "the heap's",
    treeOther: 'another, same WPL',
    cost: (c, m) => `${c} / ${m}`,
    treesOther: (names, wpl) =>
      `${listed(names, ', ', ' and ')}: another tree than the heap's, with the same WPL, ${wpl}. Of equal weights they take the one that came first, the heap the one its slots give.`,
    treesSame: 'All four build the same tree.',
    stepSetup: 'Before the first merge',
    stepMerge: (m, total, w, a, b) => `Merge ${m} of ${total}: ${w} = ${a} + ${b}`,
    did: 'What it did',
    merge: 'Merge',
    thisStep: 'This merge',
    soFar: 'So far',
    setupDid: {
      heap: (n, sifts) => (n === 1 ? 'One weight is a heap.' : `Ordered the ${n} weights into a heap: ${sifts} sift-down${sifts === 1 ? '' : 's'}.`),
      sorted: (n) => (n === 1 ? 'One weight is sorted.' : `Insertion-sorted the ${n} weights.`),
      scan: () => 'Nothing: the list keeps the input order.',
      queues: (n) => (n === 1 ? 'One leaf is sorted.' : `Insertion-sorted the ${n} leaves into their queue.`),
    },
    mergeDid: {
      heap: (a, b, sum, slot) => `Took ${a}, then ${b}, from the root, sifting the last node down each time; sifted ${sum} up from slot ${slot}.`,
      sorted: (a, b, sum, passed, shifted) =>
        `Took ${a} and ${b} from the front; ${sum} passed ${passed}` + (shifted === 0 ? ' and went in last.' : ` and went in before ${shifted}, shifting them back.`),
      scan: (a, b, sum, size, shifted) => `Scanned ${size} weights for ${a}, ${size - 1} for ${b}; closing the gaps shifted ${shifted}; appended ${sum}.`,
      queues: (a, fromA, b, fromB, sum) => `Took ${a} from the ${fromA} and ${b} from the ${fromB}; appended ${sum} to the sums.`,
    },
    queue: { leaf: 'leaves', sum: 'sums' },
    leaf: (w) => `leaf ${w}`,
    merged: (w) => `merged ${w}`,
    otherNodes: (a, b) => `The heap took ${a} and ${b}: a tie broken another way.`,
    plotTitle: 'Comparisons against n',
    plotLabel: "Each method's comparisons against n, both axes logarithmic; the arrow keys move along n.",
    axisN: 'n (weights)',
    axisComparisons: 'comparisons',
    nLogN: 'n log₂ n',
    nSquared: 'n²',
    yours: (n) => `your ${n}`,
    readout: (n, c, nLogN, nSquared) => `n = ${n}, comparisons: heap ${c.heap}, sorted ${c.sorted}, scan ${c.scan}, queues ${c.queues} · n log₂ n = ${nLogN}, n² = ${nSquared}`,
    sentence: (f) =>
      `Comparisons for ${f.first} to ${f.last} random weights (1 to ${f.largest}, seed ${f.seed}), log scales: a power of n is a straight line. ` +
      `The scan makes (n − 1)², on the n² guide; insertion-sorting the leaves makes the sorted list and the queues grow as n² too; the heap stays by n log₂ n (${f.ratio} times it at ${f.last}). ` +
      `From ${f.half} to ${f.last} weights the heap's count grows ${f.heapGrowth}-fold, the scan's ${f.scanGrowth}-fold` +
      (f.fewestFrom === null ? '.' : `; from n = ${f.fewestFrom} on the heap makes the fewest.`),
    doublingTitle: 'The counts as n doubles',
    n: 'n',
    plotKeys: 'On the plot (Tab): ← → one n, PageUp / PageDown ten, Home / End the ends.',
  },
  zh: {
    title: '为什么用堆？四种方法做同一次构造',
    intro: '每种方法都是一次次合并两个最轻的节点，区别在于怎样找到它们。每次两个权值的比较都计数，每次移动也计数。',
    names: { heap: '最小堆（本程序）', sorted: '有序表', scan: '无序表（扫描）', queues: '两个队列' },
    short: { heap: '堆', sorted: '有序表', scan: '扫描', queues: '两个队列' },
    rulesTitle: '每种方法怎样做、计什么',
    rules: {
      heap: '本程序的堆，按它的跟踪记录计数，包括载入后的调整。',
      sorted: '对权值做插入排序，从右端比较到第一个不大于它的为止；合并取最前面的两个；和插到所有不大于它的权值之后。',
      scan: '保持输入顺序；取出时扫描整个表，相等时取最前面的；和追加到末尾。',
      queues: '叶子按有序表的方法排序；取出时比较两个队首，相等时取叶子；和追加到第二个队列末尾。',
    },
    movesRule: '移动：把一个权值放到它原先不在的位置——和放入它的位置，权值挪动一格，堆中节点上移或下移一层。从队首或表头取出不算移动。',
    method: '方法',
    setup: '合并之前',
    merges: '各次合并',
    costHeading: '比较 / 移动',
    comparisons: '比较',
    moves: '移动',
    wpl: 'WPL',
    tree: '树',
    treeOwn: '—',
    treeSame: '与堆相同',
    treeOther: '另一棵，WPL 相同',
    cost: (c, m) => `${c} / ${m}`,
    treesOther: (names, wpl) => `${listed(names, '、', '和')}：建出的树与堆的不同，WPL 相同，都是 ${wpl}。权值相等时它们取先出现的节点，堆取它的槽位给出的节点。`,
    treesSame: '四种方法建出同一棵树。',
    stepSetup: '第一次合并之前',
    stepMerge: (m, total, w, a, b) => `第 ${m} 次合并，共 ${total} 次：${w} = ${a} + ${b}`,
    did: '做了什么',
    merge: '合并',
    thisStep: '这次合并',
    soFar: '累计',
    setupDid: {
      heap: (n, sifts) => (n === 1 ? '一个权值就是堆。' : `用 ${sifts} 次下沉把 ${n} 个权值调整为堆。`),
      sorted: (n) => (n === 1 ? '一个权值就是有序的。' : `对 ${n} 个权值做插入排序。`),
      scan: () => '什么也不做：表保持输入顺序。',
      queues: (n) => (n === 1 ? '一个叶子就是有序的。' : `对 ${n} 个叶子做插入排序，放入叶子队列。`),
    },
    mergeDid: {
      heap: (a, b, sum, slot) => `先后从堆顶取出 ${a} 和 ${b}，每次末尾节点下沉；${sum} 从槽位 ${slot} 上浮。`,
      sorted: (a, b, sum, passed, shifted) =>
        `从表头取出 ${a} 和 ${b}；${sum} 越过 ${passed} 个` + (shifted === 0 ? '，放到末尾。' : `，插到 ${shifted} 个权值之前，它们各向后挪一格。`),
      scan: (a, b, sum, size, shifted) => `扫描 ${size} 个权值找到 ${a}，${size - 1} 个找到 ${b}；填补空位挪动 ${shifted} 个；追加 ${sum}。`,
      queues: (a, fromA, b, fromB, sum) => `从${fromA}取出 ${a}，从${fromB}取出 ${b}；把 ${sum} 追加到和的队列。`,
    },
    queue: { leaf: '叶子队列', sum: '和的队列' },
    leaf: (w) => `叶子 ${w}`,
    merged: (w) => `合并节点 ${w}`,
    otherNodes: (a, b) => `堆取的是 ${a} 和 ${b}：相等的权值按另一种方式取舍。`,
    plotTitle: '比较次数随 n 的变化',
    plotLabel: '每种方法的比较次数随 n 的变化，两轴都是对数刻度；方向键沿 n 移动。',
    axisN: 'n（权值个数）',
    axisComparisons: '比较次数',
    nLogN: 'n log₂ n',
    nSquared: 'n²',
    yours: (n) => `你的 ${n} 个`,
    readout: (n, c, nLogN, nSquared) => `n = ${n}，比较次数：堆 ${c.heap}，有序表 ${c.sorted}，扫描 ${c.scan}，两个队列 ${c.queues} · n log₂ n = ${nLogN}，n² = ${nSquared}`,
    sentence: (f) =>
      `${f.first} 到 ${f.last} 个随机权值（1 到 ${f.largest}，种子 ${f.seed}）的比较次数，两轴都是对数刻度：n 的幂是直线。` +
      `扫描是 (n − 1)² 次，在 n² 参考线上；插入排序叶子使有序表和两个队列也按 n² 增长；堆紧挨 n log₂ n（n = ${f.last} 时是它的 ${f.ratio} 倍）。` +
      `从 ${f.half} 个到 ${f.last} 个权值，堆的次数增长到 ${f.heapGrowth} 倍，扫描的到 ${f.scanGrowth} 倍` +
      (f.fewestFrom === null ? '。' : `；从 n = ${f.fewestFrom} 起堆的比较最少。`),
    doublingTitle: 'n 翻倍时的次数',
    n: 'n',
    plotKeys: '在图上（Tab）：← → 移动一个 n，PageUp / PageDown 十个，Home / End 到两端。',
  },
};

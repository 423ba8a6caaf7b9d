// web/stepper/model/compare_words.js - The words of the comparison of the heap with its rivals, both languages in one table.
//
// The section "Why a heap?": the four methods' names and rules, the table's
// headings, what each method did for a merge, the plot's labels, its
// readout and the sentence that says what it shows. A string that takes
// values is a function of them.

/// "1 comparison", "2 comparisons".
const count = (n, noun) => `${n} ${noun}${n === 1 ? '' : 's'}`;

/// "a", "a and b", "a, b and c" (or "a、b和c"), of a name or a list of them.
const listed = (names, comma, and) => {
  const list = [].concat(names);
  return list.length < 2 ? list.join('') : `${list.slice(0, -1).join(comma)}${and}${list[list.length - 1]}`;
};

export const COMPARE_TEXT = {
  en: {
    title: 'Why a heap? The same build by four methods',
    intro:
      'Every method takes the two lightest nodes and joins them, merge after merge, on the weights shown; they differ in how they find the two lightest. ' +
      'Each comparison of two weights is counted, and each move of a weight into a place where it was not.',
    names: { heap: 'min-heap (this program)', sorted: 'sorted list', scan: 'scanned unsorted list', queues: 'two queues' },
    short: { heap: 'heap', sorted: 'sorted', scan: 'scan', queues: 'queues' },
    rulesTitle: 'How each method works, and what it counts',
    rules: {
      heap: "The program's heap: the load ordered by sift-downs; a removal moves the last node to the root and sifts it down; a sum is sifted up from a new last slot. Its comparisons are those of its trace.",
      sorted: 'The weights, in input order, sorted by insertion sort (each compared with the sorted part from its right end, stopping at the first not greater). A merge takes the two at the front; the sum goes in after every weight not greater than it.',
      scan: 'An unsorted list in input order. Each removal scans the whole list for the lightest weight, taking the first of equals; the sum is appended at the end.',
      queues: 'The leaves, sorted as the sorted list sorts them, in one queue, the sums appended to a second. Each removal compares the two fronts (when both hold a node) and takes the leaf on a tie: linear once the leaves are sorted.',
    },
    movesRule:
      'A move puts a weight where it was not: a sum into its place, a weight shifted one place along a list, a node of the heap one level up or down (the last node moving to the root counts one). ' +
      'The node being sifted, or the weight being sorted, travels through the hole those moves leave and is not counted again; taking from a front moves nothing.',
    tableLabel: 'Comparisons and moves of each method for the weights shown',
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
      `${listed(names, ', ', ' and ')} build${[].concat(names).length === 1 ? 's' : ''} another tree than the heap's, with the same weighted path length, ${wpl}: ` +
      'of equal weights the rivals take the node that came first (a leaf before a sum), the heap the one its slots give first.',
    treesSame: 'All four build the same tree.',
    stepTitle: 'The step shown, by every method',
    stepLabel: 'What each method did for the merge of the step shown',
    stepSetup: 'Before the first merge',
    stepMerge: (m, total, w, a, b) => `Merge ${m} of ${total}: ${w} = ${a} + ${b}`,
    did: 'What it did',
    merge: 'Merge',
    thisStep: 'This merge',
    soFar: 'So far',
    setupDid: {
      heap: (n, sifts) => (n === 1 ? 'One weight is a heap already.' : `Ordered the ${n} weights into a heap by ${count(sifts, 'sift-down')}.`),
      sorted: (n) => (n === 1 ? 'One weight is sorted already.' : `Sorted the ${n} weights by insertion sort.`),
      scan: () => 'Nothing: the list stays in input order.',
      queues: (n) => (n === 1 ? "One leaf is sorted already; it goes into the leaves' queue." : `Sorted the ${n} leaves into the leaves' queue by insertion sort.`),
    },
    mergeDid: {
      heap: (a, b, sum, slot) =>
        `Took ${a}, then ${b}, from the root (each time the last node moved there and sifted down); put ${sum} into slot ${slot} and sifted it up.`,
      sorted: (a, b, sum, passed, shifted) =>
        `Took ${a} and ${b} from the front; ${sum} ` +
        (shifted === 0 ? `passed ${passed === 1 ? 'the one weight' : `all ${passed}`} left and went in at the end.` : `passed ${passed} and went in before the ${shifted} heavier, which shifted back.`),
      scan: (a, b, sum, size, shifted) =>
        `Scanned all ${size} weights for ${a}, then the other ${size - 1} for ${b}; closing the two gaps shifted ${shifted}; appended ${sum}.`,
      queues: (a, fromA, b, fromB, sum) => `Took ${a} from the ${fromA} queue and ${b} from the ${fromB} queue; appended ${sum} to the sums' queue.`,
    },
    queue: { leaf: "leaves'", sum: "sums'" },
    leaf: (w) => `leaf ${w}`,
    merged: (w) => `merged ${w}`,
    otherNodes: (a, b) => `Here the heap took ${a} and ${b}: a tie broken another way.`,
    plotTitle: 'Comparisons against n',
    plotLabel: 'Plot of each method\'s comparisons against n, both axes logarithmic. The arrow keys move along n; the counts at n are read out below the plot.',
    axisN: 'n (weights)',
    axisComparisons: 'comparisons',
    nLogN: 'n log₂ n',
    nSquared: 'n²',
    yours: (n) => `your ${n}`,
    readout: (n, counts, nLogN, nSquared) =>
      `n = ${n}, comparisons: heap ${counts.heap}, sorted ${counts.sorted}, scan ${counts.scan}, queues ${counts.queues} · n log₂ n = ${nLogN}, n² = ${nSquared}`,
    sentence: (f) =>
      `Comparisons for ${f.first} to ${f.last} random weights (1 to ${f.largest}, drawn from seed ${f.seed}), both axes logarithmic, so that n² is a straight line twice as steep as n log₂ n. ` +
      `The scan makes (n − 1)² comparisons and runs along the n² guide; the sorted list and the two queues sort the leaves by insertion sort, which also grows as n²; the heap stays beside n log₂ n (${f.ratio} times it at n = ${f.last}). ` +
      `From ${f.half} to ${f.last} weights the heap's count grows ${f.heapGrowth}-fold, the scan's ${f.scanGrowth}-fold` +
      (f.fewestFrom === null ? '.' : `; from n = ${f.fewestFrom} on the heap makes the fewest comparisons of all four.`),
    doublingTitle: 'The counts as n doubles',
    doublingLabel: 'Comparisons of each method at n = 2, 4, 8, 16, 32, 64 and 100, beside n log₂ n and n²',
    n: 'n',
    plotKeys: 'On the plot (Tab to it): ← → one n, PageUp / PageDown ten, Home / End the first and the last.',
  },
  zh: {
    title: '为什么用堆？四种方法做同一次构造',
    intro: '四种方法都是每次取出两个最轻的节点并合并，一次接一次，用的是这里显示的权值；它们的区别在于怎样找出这两个最轻的节点。每一次两个权值的比较都计数，每一次把权值放到它原先不在的位置也计数（移动）。',
    names: { heap: '最小堆（本程序）', sorted: '有序表', scan: '无序表（扫描）', queues: '两个队列' },
    short: { heap: '堆', sorted: '有序表', scan: '扫描', queues: '两个队列' },
    rulesTitle: '每种方法怎样做、计什么',
    rules: {
      heap: '本程序的堆：载入后用下沉调整为堆；取出时把末尾节点移到堆顶再下沉；和从新的末尾槽位上浮。比较次数与它的跟踪记录相同。',
      sorted: '按输入顺序对权值做插入排序（每个权值从已排序部分的右端开始比较，遇到第一个不大于它的就停）。每次合并取最前面的两个；和插到所有不大于它的权值之后。',
      scan: '按输入顺序的无序表。每次取出都扫描整个表找最轻的权值，相等时取最前面的；和追加到末尾。',
      queues: '叶子按有序表的方法排序后放入一个队列，和依次追加到第二个队列。每次取出比较两个队首（两个队列都有节点时），相等时取叶子：叶子排好序之后是线性时间。',
    },
    movesRule: '移动：把一个权值放到它原先不在的位置——和放入它的位置，表中的权值挪动一格，堆中的节点上移或下移一层（末尾节点移到堆顶算一次）。正在下沉或排序的那个节点经过这些移动留下的空位，不再另计；从队首或表头取出不算移动。',
    tableLabel: '对这里的权值，每种方法的比较次数和移动次数',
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
    treesOther: (names, wpl) =>
      `${listed(names, '、', '和')}建出的树与堆的不同，带权路径长度相同，都是 ${wpl}：权值相等时，其他方法取先出现的节点（叶子先于和），堆取它的槽位先给出的节点。`,
    treesSame: '四种方法建出同一棵树。',
    stepTitle: '当前这一步，每种方法怎样做',
    stepLabel: '对当前这一步所属的合并，每种方法做了什么',
    stepSetup: '第一次合并之前',
    stepMerge: (m, total, w, a, b) => `第 ${m} 次合并，共 ${total} 次：${w} = ${a} + ${b}`,
    did: '做了什么',
    merge: '合并',
    thisStep: '这次合并',
    soFar: '累计',
    setupDid: {
      heap: (n, sifts) => (n === 1 ? '一个权值本身就是堆。' : `用 ${sifts} 次下沉把 ${n} 个权值调整为堆。`),
      sorted: (n) => (n === 1 ? '一个权值本身就是有序的。' : `用插入排序把 ${n} 个权值排好序。`),
      scan: () => '什么也不做：表保持输入顺序。',
      queues: (n) => (n === 1 ? '一个叶子本身就是有序的，放入叶子队列。' : `用插入排序把 ${n} 个叶子排好序放入叶子队列。`),
    },
    mergeDid: {
      heap: (a, b, sum, slot) => `先后从堆顶取出 ${a} 和 ${b}（每次末尾节点移到堆顶再下沉）；把 ${sum} 放入槽位 ${slot} 并上浮。`,
      sorted: (a, b, sum, passed, shifted) =>
        `从表头取出 ${a} 和 ${b}；${sum} ` +
        (shifted === 0 ? `越过剩下的全部 ${passed} 个权值，放到末尾。` : `越过 ${passed} 个权值，插到 ${shifted} 个更重的权值之前，它们各向后挪一格。`),
      scan: (a, b, sum, size, shifted) => `扫描全部 ${size} 个权值找到 ${a}，再扫描其余 ${size - 1} 个找到 ${b}；填补两个空位挪动了 ${shifted} 个；把 ${sum} 追加到末尾。`,
      queues: (a, fromA, b, fromB, sum) => `从${fromA}取出 ${a}，从${fromB}取出 ${b}；把 ${sum} 追加到和的队列。`,
    },
    queue: { leaf: '叶子队列', sum: '和的队列' },
    leaf: (w) => `叶子 ${w}`,
    merged: (w) => `合并节点 ${w}`,
    otherNodes: (a, b) => `这里堆取的是 ${a} 和 ${b}：相等的权值按另一种方式取舍。`,
    plotTitle: '比较次数随 n 的变化',
    plotLabel: '每种方法的比较次数随 n 变化的图，两个坐标轴都是对数刻度。方向键沿 n 移动；图下方读出该 n 的次数。',
    axisN: 'n（权值个数）',
    axisComparisons: '比较次数',
    nLogN: 'n log₂ n',
    nSquared: 'n²',
    yours: (n) => `你的 ${n} 个`,
    readout: (n, counts, nLogN, nSquared) =>
      `n = ${n}，比较次数：堆 ${counts.heap}，有序表 ${counts.sorted}，扫描 ${counts.scan}，两个队列 ${counts.queues} · n log₂ n = ${nLogN}，n² = ${nSquared}`,
    sentence: (f) =>
      `${f.first} 到 ${f.last} 个随机权值（1 到 ${f.largest}，由种子 ${f.seed} 生成）的比较次数，两个坐标轴都是对数刻度，所以 n² 是一条直线，陡度是 n log₂ n 的两倍。` +
      `扫描的比较次数是 (n − 1)²，沿着 n² 参考线；有序表和两个队列用插入排序给叶子排序，同样按 n² 增长；堆紧挨着 n log₂ n（n = ${f.last} 时是它的 ${f.ratio} 倍）。` +
      `从 ${f.half} 个到 ${f.last} 个权值，堆的次数增长到 ${f.heapGrowth} 倍，扫描的增长到 ${f.scanGrowth} 倍` +
      (f.fewestFrom === null ? '。' : `；从 n = ${f.fewestFrom} 起，堆的比较次数是四种方法中最少的。`),
    doublingTitle: 'n 翻倍时的次数',
    doublingLabel: 'n = 2、4、8、16、32、64 和 100 时每种方法的比较次数，以及 n log₂ n 和 n²',
    n: 'n',
    plotKeys: '在图上（用 Tab 选中）：← → 移动一个 n，PageUp / PageDown 移动十个，Home / End 到两端。',
  },
};

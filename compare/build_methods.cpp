//===- compare/build_methods.cpp - One build by the heap and by its rivals ===//
///
/// \file
/// The heap is run and listened to; its rivals are counted without being run
/// step by step. The three rivals take the same nodes: each takes the
/// lightest, and of equal weights the one that came first (the leaves by
/// input position, before every sum; the sums in the order made), because a
/// sorted list keeps equal weights in that order, a scan meets them in that
/// order, and the two queues hold them in that order with the leaf taken on a
/// tie. So the nodes they take come from one run of the two queues, and each
/// rival's counts follow from where its list stands, which a Fenwick tree of
/// counts tells in O(log n) a question.
///
//===----------------------------------------------------------------------===//
#include "compare/build_methods.h"

#include "heap/heap_step.h"
#include "heap/huffman_node.h"
#include "tree/huffman_builder.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

namespace {

/// Counts of marks at the places 0..size-1, with the number of marks before a
/// place in O(log size).
class PlaceCounts {
public:
  explicit PlaceCounts(std::size_t size) : tree(size + 1, 0) {}

  /// Adds \p delta marks at \p place. O(log size).
  void Add(std::size_t place, std::int64_t delta) {
    for (std::size_t i = place + 1; i < tree.size(); i += i & (~i + 1)) {
      tree[i] += delta;
    }
  }

  /// The marks at the places before \p place. O(log size).
  [[nodiscard]] std::uint64_t Before(std::size_t place) const {
    std::int64_t count = 0;
    for (std::size_t i = place; i > 0; i -= i & (~i + 1)) {
      count += tree[i];
    }
    return static_cast<std::uint64_t>(count);
  }

private:
  std::vector<std::int64_t> tree;
};

/// The rank of each of \p values among their distinct values, ascending.
/// O(n log n).
std::vector<std::size_t> Ranks(const std::vector<std::int64_t>& values) {
  std::vector<std::int64_t> distinct = values;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<std::size_t> ranks(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    ranks[i] =
        static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), values[i]) - distinct.begin());
  }
  return ranks;
}

/// What the heap did: its ordering of the load, and each merge.
struct HeapRun {
  BuildCost setup;
  std::vector<MergeCost> merges;
};

/// Runs the program's heap on \p weights and counts every step as the trace
/// records it. O(n log n).
HeapRun RunHeap(const std::vector<int>& weights) {
  const int n = static_cast<int>(weights.size());
  HeapRun run;
  run.merges.reserve(weights.size());
  // A combined node is known by its left child, a tree node that hangs from
  // it alone (as the step record knows it).
  std::unordered_map<const HuffmanNode*, int> combinedByLeftChild;
  combinedByLeftChild.reserve(weights.size());
  const auto idOf = [&combinedByLeftChild](const HuffmanNode& node) {
    return node.IsLeaf() ? node.position : combinedByLeftChild.at(node.leftChild);
  };
  BuildCost merge;
  UntracedBuild build;
  build.builder.SetListener([&](const HeapStep& step) {
    BuildCost cost{step.compares.size(), step.path.size()};
    switch (step.kind) {
    case HeapStepKind::Load:
      cost.moves = 0;
      for (const HeapSift& sift : step.sifts) {
        cost.moves += sift.path.empty() ? 0 : sift.path.size() - 1;  // a level down is one node moved up
      }
      run.setup = cost;
      break;
    case HeapStepKind::Removal:
      merge += cost;  // the last node into the root, then a level down each
      break;
    case HeapStepKind::Insertion: {
      merge += cost;  // the sum into the new slot, then a level up each
      const HuffmanNode& combined = *step.node;
      run.merges.push_back({idOf(*combined.leftChild), idOf(*combined.rightChild), merge});
      combinedByLeftChild[combined.leftChild] = n + static_cast<int>(run.merges.size()) - 1;
      merge = {};
      break;
    }
    }
  });
  build.builder.CreateTree(weights.data(), n);
  return run;
}

/// The nodes the rivals take, merge by merge, and the weight of every node.
struct RivalPicks {
  std::vector<std::int64_t> weights;  ///< by id: the leaves, then the sums
  std::vector<std::array<int, 2>> merges;
  std::vector<int> frontsCompared;  ///< per merge, the removals that found both queues holding a node
};

/// The two queues' run, which takes the nodes every rival takes. O(n log n).
RivalPicks PickLikeTheRivals(const std::vector<int>& weights) {
  const std::size_t n = weights.size();
  RivalPicks picks;
  picks.weights.reserve(2 * n);
  picks.weights.assign(weights.begin(), weights.end());
  picks.merges.reserve(n);
  picks.frontsCompared.reserve(n);
  std::vector<int> leaves(n);
  for (std::size_t i = 0; i < n; ++i) {
    leaves[i] = static_cast<int>(i);
  }
  // By weight, and of equal weights by input position: the order the sorted
  // list's insertion sort leaves them in.
  std::sort(leaves.begin(), leaves.end(), [&weights](int a, int b) {
    const int wa = weights[static_cast<std::size_t>(a)];
    const int wb = weights[static_cast<std::size_t>(b)];
    return wa != wb ? wa < wb : a < b;
  });
  std::size_t nextLeaf = 0;
  std::size_t nextSum = n;  // the id at the merge queue's front
  const auto weightOf = [&picks](std::size_t id) { return picks.weights[id]; };
  for (std::size_t m = 0; m + 1 < n; ++m) {
    int compared = 0;
    std::array<int, 2> taken{};
    for (int& node : taken) {
      const bool leafLeft = nextLeaf < n;
      const bool sumLeft = nextSum < n + m;
      compared += leafLeft && sumLeft ? 1 : 0;
      if (leafLeft && (!sumLeft || weightOf(static_cast<std::size_t>(leaves[nextLeaf])) <= weightOf(nextSum))) {
        node = leaves[nextLeaf++];
      } else {
        node = static_cast<int>(nextSum++);
      }
    }
    picks.merges.push_back(taken);
    picks.frontsCompared.push_back(compared);
    picks.weights.push_back(weightOf(static_cast<std::size_t>(taken[0])) +
                            weightOf(static_cast<std::size_t>(taken[1])));
  }
  return picks;
}

/// The insertion sort of \p weights in input order, ascending: a weight
/// passes every greater one before it (each shifted one place, a move) and
/// is compared once more with the first one not greater, if there is one.
/// O(n log n).
BuildCost InsertionSortCost(const std::vector<int>& weights) {
  const std::vector<std::size_t> ranks = Ranks(std::vector<std::int64_t>(weights.begin(), weights.end()));
  PlaceCounts sorted(weights.size());
  BuildCost cost;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const std::uint64_t greater = i - sorted.Before(ranks[i] + 1);
    cost.comparisons += greater + (greater < i ? 1 : 0);
    cost.moves += greater;
    sorted.Add(ranks[i], 1);
  }
  return cost;
}

/// The sorted list's merges: the two at the front taken with nothing
/// compared or moved; the sum compared with every weight not greater than
/// it, and with the first greater one if there is one, then put in before
/// that one, which shifts it and every weight after it one place back.
std::vector<BuildCost> SortedListMerges(const RivalPicks& picks, std::size_t n) {
  const std::vector<std::size_t> ranks = Ranks(picks.weights);
  PlaceCounts listed(picks.weights.size());
  for (std::size_t i = 0; i < n; ++i) {
    listed.Add(ranks[i], 1);
  }
  std::vector<BuildCost> costs;
  costs.reserve(picks.merges.size());
  for (std::size_t m = 0; m < picks.merges.size(); ++m) {
    for (const int taken : picks.merges[m]) {
      listed.Add(ranks[static_cast<std::size_t>(taken)], -1);
    }
    const std::size_t sum = n + m;
    const std::uint64_t left = n - m - 2;  // after the two are taken
    const std::uint64_t passed = listed.Before(ranks[sum] + 1);
    costs.push_back({passed + (passed < left ? 1 : 0), 1 + left - passed});
    listed.Add(ranks[sum], 1);
  }
  return costs;
}

/// The scan's merges: each removal compares the first weight with every
/// other (the list's size less one), and the weights after the one taken
/// shift one place forward; the sum is appended, one move.
std::vector<BuildCost> ScanMerges(const RivalPicks& picks, std::size_t n) {
  PlaceCounts listed(picks.weights.size());  // by id, which is the list's order
  for (std::size_t i = 0; i < n; ++i) {
    listed.Add(i, 1);
  }
  std::vector<BuildCost> costs;
  costs.reserve(picks.merges.size());
  for (std::size_t m = 0; m < picks.merges.size(); ++m) {
    BuildCost cost{0, 1};
    std::uint64_t size = n - m;
    for (const int taken : picks.merges[m]) {
      const auto id = static_cast<std::size_t>(taken);
      cost.comparisons += size - 1;
      cost.moves += size - 1 - listed.Before(id);
      listed.Add(id, -1);
      --size;
    }
    listed.Add(n + m, 1);
    costs.push_back(cost);
  }
  return costs;
}

/// The weighted path length of the tree whose merge m joins merges[m] (the
/// last merge is the root), over the leaf weights of \p weights; a lone leaf
/// counts once, as its one-bit code does. O(n).
std::int64_t PathLength(const std::vector<int>& weights, const std::vector<std::array<int, 2>>& merges) {
  const std::size_t n = weights.size();
  if (n == 1) {
    return weights[0];
  }
  std::vector<std::int64_t> depth(2 * n - 1, 0);
  for (std::size_t m = merges.size(); m-- > 0;) {
    for (const int child : merges[m]) {
      depth[static_cast<std::size_t>(child)] = depth[n + m] + 1;
    }
  }
  std::int64_t length = 0;
  for (std::size_t i = 0; i < n; ++i) {
    length += weights[i] * depth[i];
  }
  return length;
}

/// Whether the trees of \p a and \p b (merges as PathLength takes them, over
/// n leaves) are one tree: the same leaves under the same sides. O(n).
bool SameTree(const std::vector<std::array<int, 2>>& a, const std::vector<std::array<int, 2>>& b, std::size_t n) {
  if (a.size() != b.size()) {
    return false;
  }
  if (a.empty()) {
    return true;
  }
  std::vector<std::pair<std::size_t, std::size_t>> pending = {{n + a.size() - 1, n + b.size() - 1}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    if (x < n || y < n) {
      if (x != y) {
        return false;
      }
      continue;
    }
    for (std::size_t side = 0; side < 2; ++side) {
      pending.emplace_back(a[x - n][side], b[y - n][side]);
    }
  }
  return true;
}

}  // namespace

std::string_view MethodName(BuildMethod method) {
  switch (method) {
  case BuildMethod::Heap:
    return "heap";
  case BuildMethod::Sorted:
    return "sorted";
  case BuildMethod::Scan:
    return "scan";
  case BuildMethod::Queues:
    break;
  }
  return "queues";
}

BuildComparison CompareBuilds(const std::vector<int>& weights, bool keepMerges) {
  const std::size_t n = weights.size();
  if (n == 0 || n > static_cast<std::size_t>(MaxSizedHeapWeights) ||
      OverflowingMergeSum(weights.data(), static_cast<int>(n))) {
    return {};
  }
  const HeapRun heap = RunHeap(weights);
  const RivalPicks picks = PickLikeTheRivals(weights);
  const BuildCost sorting = InsertionSortCost(weights);
  const std::vector<BuildCost> sortedMerges = SortedListMerges(picks, n);
  const std::vector<BuildCost> scanMerges = ScanMerges(picks, n);
  std::vector<std::array<int, 2>> heapMerges;
  heapMerges.reserve(heap.merges.size());
  for (const MergeCost& merge : heap.merges) {
    heapMerges.push_back({merge.first, merge.second});
  }
  const std::int64_t rivalLength = PathLength(weights, picks.merges);
  const bool rivalsHeapTree = SameTree(picks.merges, heapMerges, n);

  BuildComparison comparison;
  comparison.mergesKept = keepMerges;
  for (const BuildMethod method : AllBuildMethods) {
    MethodBuild build;
    build.method = method;
    if (method == BuildMethod::Heap) {
      build.setup = heap.setup;
      build.merges = heap.merges;
      build.weightedPathLength = PathLength(weights, heapMerges);
    } else {
      build.setup = method == BuildMethod::Scan ? BuildCost{} : sorting;
      build.merges.reserve(picks.merges.size());
      for (std::size_t m = 0; m < picks.merges.size(); ++m) {
        const BuildCost cost = method == BuildMethod::Sorted ? sortedMerges[m]
                               : method == BuildMethod::Scan
                                   ? scanMerges[m]
                                   : BuildCost{static_cast<std::uint64_t>(picks.frontsCompared[m]), 1};
        build.merges.push_back({picks.merges[m][0], picks.merges[m][1], cost});
      }
      build.weightedPathLength = rivalLength;
      build.heapTree = rivalsHeapTree;
    }
    build.total = build.setup;
    for (const MergeCost& merge : build.merges) {
      build.total += merge.cost;
    }
    if (!keepMerges) {
      build.merges = {};
    }
    comparison.methods.push_back(std::move(build));
  }
  return comparison;
}

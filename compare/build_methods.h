//===- compare/build_methods.h - One build by the heap and by its rivals -*- C++ -*-===//
///
/// \file
/// The same Huffman build done four ways, each counted: the program's
/// min-heap, a sorted list, a scan of an unsorted list, and two queues. For
/// each, every comparison of two weights and every move of a weight into
/// another place, before the first merge and merge by merge, the tree it
/// makes and that tree's weighted path length.
///
/// The methods:
/// - heap: the program's MinHeap, counted as its trace counts it: every
///   comparison its steps record (HeapStep::compares), the load's ordering
///   included.
/// - sorted: the weights, in input order, are sorted ascending by insertion
///   sort (each weight compared with the sorted part from its right end,
///   stopping at the first weight not greater than it); each merge takes the
///   two weights at the front, and the sum is inserted by scanning from the
///   front, passing every weight not greater than it.
/// - scan: an unsorted list in input order; each removal scans the whole list
///   for the lightest weight, taking the first of equals; the sum is
///   appended at the end.
/// - queues: the leaves sorted as in sorted make the leaf queue, the sums go
///   to the back of the merge queue; each removal compares the two fronts
///   (only when both queues hold a node) and takes the leaf on a tie.
///
/// A move puts one weight into a place where it was not: a sum into its
/// place, a weight shifted one place along a list, and in the heap the last
/// node moved to the root, a child rising or a parent coming down (as the
/// page counts them). The node being sifted, or the weight being sorted,
/// travels through the hole those moves leave and is not counted again;
/// taking a weight from the front of a list or queue moves nothing, and the
/// input's own loading is counted for no method.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_COMPARE_BUILD_METHODS_H
#define HUFFMAN_COMPARE_BUILD_METHODS_H

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

/// The four ways of building, in the order every table lists them.
enum class BuildMethod { Heap, Sorted, Scan, Queues };

/// Every method, in table order.
constexpr std::array<BuildMethod, 4> AllBuildMethods = {BuildMethod::Heap, BuildMethod::Sorted, BuildMethod::Scan,
                                                        BuildMethod::Queues};

/// "heap", "sorted", "scan" or "queues". O(1).
std::string_view MethodName(BuildMethod method);

/// Comparisons of two weights and moves of weights, as counted above.
struct BuildCost {
  std::uint64_t comparisons = 0;
  std::uint64_t moves = 0;

  /// Adds \p other's counts. O(1).
  BuildCost& operator+=(const BuildCost& other) {
    comparisons += other.comparisons;
    moves += other.moves;
    return *this;
  }
};

/// One merge of one method: the two nodes it took, the first (the new node's
/// left child) and the second, as ids of its own tree (the leaf of input
/// position i is i; the node of the method's merge m is n + m for n weights),
/// and what the merge cost: its two removals and its insertion.
struct MergeCost {
  int first = -1;
  int second = -1;
  BuildCost cost;
};

/// What one method did with the weights.
struct MethodBuild {
  BuildMethod method = BuildMethod::Heap;
  BuildCost setup;                  ///< before the first merge: the heap's ordering, the sorts
  BuildCost total;                  ///< setup and every merge
  std::vector<MergeCost> merges;    ///< n - 1 of them, unless left out (CompareBuilds)
  std::int64_t weightedPathLength;  ///< of its own tree; a lone leaf counts once
  bool heapTree = true;             ///< its tree is the heap's, leaf for leaf and side for side
};

/// The four builds of one weight list, in AllBuildMethods order.
struct BuildComparison {
  std::vector<MethodBuild> methods;
  bool mergesKept = true;  ///< whether each method holds its merges
};

/// Builds \p weights by every method and counts each. Without \p keepMerges
/// each method's merges are left out (their counts are still in its total).
/// Every count is exact, found in O(n log n) without doing the O(n^2) work
/// a sorted list or a scan does, so that a text of a million distinct
/// symbols is compared as fast as it is coded. The weights must be a list
/// HuffmanBuilder builds (1 or more, merging within the range of int);
/// otherwise no method is counted (methods is empty). O(n log n); the caller
/// owns the result.
BuildComparison CompareBuilds(const std::vector<int>& weights, bool keepMerges = true);

#endif  // HUFFMAN_COMPARE_BUILD_METHODS_H

//===- heap/heap_step.h - What one step of the heap did --------*- C++ -*-===//
///
/// \file
/// HeapStep, the report a MinHeap gives its listener after loading, after each
/// removal and after each insertion (with every comparison the step made), and
/// HeapListener, the function that takes it.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_HEAP_HEAP_STEP_H
#define HUFFMAN_HEAP_HEAP_STEP_H

#include "heap/huffman_node.h"

#include <array>
#include <functional>
#include <vector>

/// The three things a heap does in a build.
enum class HeapStepKind { Load, Removal, Insertion };

/// One comparison of two weights, as the pair of slots [a, b] whose weights
/// were compared. The node being sifted counts as standing in the slot of its
/// hole: a sift down at hole i compares the children [2i+1, 2i+2] when both
/// exist, then the moving node with the lighter child, [i, c]; a sift up at
/// hole j compares the parent with the moving node, [(j-1)/2, j].
using SlotPair = std::array<int, 2>;

/// One sift down of the ordering that follows a load.
struct HeapSift {
  int start = 0;                   ///< the slot the sift started at
  std::vector<int> path;           ///< the slots it visited, start first
  std::vector<SlotPair> compares;  ///< its comparisons, in the order made
};

/// One step of the heap as it stands right after the step. Every pointer and
/// reference is the heap's own and valid only during the listener call.
struct HeapStep {
  HeapStepKind kind;
  /// The occupied slots, slot 0 first.
  const HuffmanNode* slots;
  int size;
  /// The slots the sift visited, from the slot it started at (the root after a
  /// removal, the new last slot after an insertion) to the slot where the node
  /// came to rest. Empty for the load and for the removal that empties the
  /// heap.
  const std::vector<int>& path;
  /// Every comparison of weights the step made, in order (see SlotPair): the
  /// sift's for a removal or insertion; for the load, those of all its sifts,
  /// one after the other. Empty when the step compared nothing.
  const std::vector<SlotPair>& compares;
  /// For the load, each sift down that ordered the loaded slots, in the order
  /// run (start slots (n-2)/2 down to 0, rounded toward zero); empty for a
  /// removal or insertion.
  const std::vector<HeapSift>& sifts;
  /// The value taken out or put in; null for the load.
  const HuffmanNode* node;
};

/// Called by a heap after each of its steps.
using HeapListener = std::function<void(const HeapStep&)>;

#endif  // HUFFMAN_HEAP_HEAP_STEP_H

//===- heap/heap_step.h - What one step of the heap did --------*- C++ -*-===//
///
/// \file
/// HeapStep, the report a MinHeap gives its listener after loading, after each
/// removal and after each insertion, and HeapListener, the function that takes
/// it.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_HEAP_HEAP_STEP_H
#define HUFFMAN_HEAP_HEAP_STEP_H

#include "heap/huffman_node.h"

#include <functional>
#include <vector>

/// The three things a heap does in a build.
enum class HeapStepKind { Load, Removal, Insertion };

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
  /// The value taken out or put in; null for the load.
  const HuffmanNode* node;
};

/// Called by a heap after each of its steps.
using HeapListener = std::function<void(const HeapStep&)>;

#endif  // HUFFMAN_HEAP_HEAP_STEP_H

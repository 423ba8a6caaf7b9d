//===- tree/huffman_builder.h - Heap-driven Huffman tree builder -*- C++ -*-===//
///
/// \file
/// HuffmanBuilder, which builds a Huffman tree by repeatedly merging the two
/// lightest nodes of a MinHeap, writes the heap after every step, lists the
/// finished tree level by level, and owns both heap and tree.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TREE_HUFFMAN_BUILDER_H
#define HUFFMAN_TREE_HUFFMAN_BUILDER_H

#include "heap/heap_step.h"
#include "heap/huffman_node.h"
#include "heap/labels.h"
#include "heap/minheap.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

/// The first merge sum of a Huffman build over the \p n weights of \p arr that
/// lies outside the range of int, if there is one. The sequence of sums does
/// not depend on how ties are broken, so this is known before building.
/// O(n log n); allocates O(n) scratch.
std::optional<std::int64_t> OverflowingMergeSum(const int arr[], int n);

/// Builds and owns one Huffman tree at a time, writing the build trace to the
/// stream it was made with. Not copyable: it owns the heap and every tree node.
class HuffmanBuilder {
public:
  /// An empty builder (no heap, no tree) writing to \p stream with labels in
  /// \p labels, its heap sized by \p sizing: huffman's fixed heap of
  /// HeapCapacity slots, or one sized to each list. O(1).
  explicit HuffmanBuilder(std::ostream& stream = std::cout, LabelEncoding labels = LabelEncoding::Gbk,
                          HeapSizing sizing = HeapSizing::Fixed);
  HuffmanBuilder(const HuffmanBuilder&) = delete;
  HuffmanBuilder& operator=(const HuffmanBuilder&) = delete;
  /// Releases the heap, then the tree. O(n).
  ~HuffmanBuilder();

  /// Builds the tree over the \p n weights of \p arr, releasing any earlier
  /// heap and tree first, and writes one heap line after every removal and
  /// every insertion: 3(n-1) lines (none when SetTraced(false)). One weight
  /// makes a one-leaf tree, zero weights an empty one; neither writes a line.
  /// Refuses, returning false with nothing written and the builder unchanged,
  /// when n is below 0 or above what its heap takes (HeapCapacity, or
  /// MaxSizedHeapWeights when sized to its input), or when a merged weight
  /// would leave the range of int. O(n log n) time, O(n) nodes.
  bool CreateTree(const int arr[], int n);

  /// Writes the weights of the tree in breadth-first order, left child before
  /// right, each followed by one space; no newline and no flush. Writes
  /// nothing for an empty tree. O(n).
  void LevelOrder() const;

  /// Whether later builds write their heap lines (on from the start). Off,
  /// a build of n weights costs O(n log n) instead of the trace's O(n^2)
  /// text; the listing is unaffected. O(1).
  void SetTraced(bool on) { traced = on; }

  /// Has \p onStep called for every step of the heap of every later build:
  /// the load, then each removal and insertion in trace order. O(1).
  void SetListener(HeapListener onStep) { listener = std::move(onStep); }

  /// The root of the finished tree, or null when there is none. The builder
  /// keeps ownership; the tree lives until the next CreateTree or the
  /// builder's end. O(1).
  [[nodiscard]] const HuffmanNode* Root() const { return root; }

private:
  std::unique_ptr<HuffmanNode> TakeMin();
  void Release();
  static void Destroy(HuffmanNode* node);

  std::ostream& out;
  LabelEncoding encoding;
  HeapSizing sizing;
  bool traced = true;
  HeapListener listener;
  std::unique_ptr<MinHeap> minHeap;
  HuffmanNode* root = nullptr;  // owns the tree through the child links
};

/// A builder that writes no trace, its heap sized to each list, for callers
/// that want only the tree (or the steps a listener sees). Not copyable or
/// movable: the builder holds on to the stream beside it.
struct UntracedBuild {
  /// An untraced builder. O(1).
  UntracedBuild() { builder.SetTraced(false); }
  std::ostream discard{nullptr};  // a stream without a buffer takes no text
  HuffmanBuilder builder{discard, LabelEncoding::Gbk, HeapSizing::ToInput};
};

#endif  // HUFFMAN_TREE_HUFFMAN_BUILDER_H

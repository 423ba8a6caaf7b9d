//===- heap/minheap.h - Binary min-heap of node values ---------*- C++ -*-===//
///
/// \file
/// MinHeap, a fixed-capacity binary min-heap on node weight that holds
/// HuffmanNode values in one array and writes its contents to a stream after
/// every removal.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_HEAP_MINHEAP_H
#define HUFFMAN_HEAP_MINHEAP_H

#include "heap/heap_step.h"
#include "heap/huffman_node.h"
#include "heap/labels.h"

#include <cstddef>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

/// The number of slots CreateHeap allocates: the most weights a heap is loaded
/// with, and so the most nodes it holds.
constexpr int HeapCapacity = 100;

/// How CreateHeap sizes a heap's storage.
enum class HeapSizing {
  Fixed,    ///< HeapCapacity slots, and at most HeapCapacity weights (huffman's heap)
  ToInput,  ///< as many slots as weights, and up to MaxSizedHeapWeights of them
};

/// The most weights a heap sized to its input takes: a build of n weights
/// makes 2n-1 nodes, and node counts are ints.
constexpr int MaxSizedHeapWeights = (1 << 30) - 1;

/// A binary min-heap on weight. The root is slot 0, the children of slot i are
/// slots 2i+1 and 2i+2. Ties are broken the same way every time, and each rule
/// shows in the trace: sifting down takes the left of two equal children and
/// stops at a child of equal weight; sifting up climbs past a parent of equal
/// weight, so a new node rises above every node of its weight on its path.
class MinHeap {
public:
  /// An empty heap with storage for \p sz nodes (sz >= 0), writing to \p stream
  /// with labels in \p labels; \p sizing says how CreateHeap sizes it. O(sz).
  explicit MinHeap(int sz, std::ostream& stream = std::cout, LabelEncoding labels = LabelEncoding::Gbk,
                   HeapSizing sizing = HeapSizing::Fixed);
  MinHeap(const MinHeap&) = delete;
  MinHeap& operator=(const MinHeap&) = delete;
  ~MinHeap() = default;

  /// Replaces the storage with HeapCapacity fresh slots (n slots for a heap
  /// sized to its input), loads the \p n weights of \p arr as leaves (slot i
  /// gets weight arr[i] and position i) and orders them into a heap. Refuses
  /// (returns false, changes nothing) when n is below 0 or above HeapCapacity
  /// (MaxSizedHeapWeights for a heap sized to its input). Writes nothing.
  /// O(HeapCapacity + n).
  bool CreateHeap(const int arr[], int n);

  /// Removes the lightest node, writes the removal label and the remaining
  /// heap as one line (unless lines are off, see SetWritesLines), and returns a new node holding the removed value; the
  /// caller owns it. On an empty heap returns null and writes nothing.
  /// O(log n).
  std::unique_ptr<HuffmanNode> GetMinNode();

  /// Copies the value of \p node (weight and child links) into the heap; the
  /// heap keeps no reference to \p node. Always true. Inserting into a heap
  /// whose storage is full aborts the process: nothing may be written past
  /// the slot array. O(log n).
  bool Insert(const HuffmanNode& node);

  /// Writes the weights of the occupied slots in slot order, each followed by
  /// one space, then a newline, and flushes. O(n).
  void PrintHeap() const;

  /// Whether GetMinNode writes its line (on from the start). A heap of
  /// thousands of weights leaves its lines out: each is as long as the heap.
  /// O(1).
  void SetWritesLines(bool on) { writesLines = on; }

  /// The number of occupied slots. O(1).
  [[nodiscard]] int Size() const { return currentSize; }

  /// Has \p onStep called after the load and after every removal and
  /// insertion from now on (after the removal's line is written); an empty
  /// function detaches it. Without a listener the heap records no sift paths
  /// or comparisons and its sifts run the same code as if it had none to
  /// record. O(1).
  void SetListener(HeapListener onStep) { listener = std::move(onStep); }

private:
  static std::unique_ptr<HuffmanNode[]> AllocateSlots(int count);
  void SiftDown(int start, int m);
  void SiftUp(int start);
  // The sifts themselves; with Recording they note the slots visited and the
  // slots compared for the listener, without it they are the bare algorithm.
  template <bool Recording> void SiftDownFrom(int start, int m);
  template <bool Recording> void SiftUpFrom(int start);
  bool Swap(int i, int j);
  void ClearRecord() {
    path.clear();
    compares.clear();
  }
  void Report(HeapStepKind kind, const HuffmanNode* node) const {
    if (listener) {
      listener(HeapStep{kind, heap.get(), currentSize, path, compares, sifts, node});
    }
  }
  HuffmanNode& Slot(int i) { return heap[static_cast<std::size_t>(i)]; }
  [[nodiscard]] const HuffmanNode& Slot(int i) const { return heap[static_cast<std::size_t>(i)]; }

  std::ostream& out;
  LabelEncoding encoding;
  std::unique_ptr<HuffmanNode[]> heap;
  int capacity;  // slots in heap
  HeapSizing sizing;
  bool writesLines = true;
  int currentSize = 0;
  HeapListener listener;
  // Kept only for a listener: the slots the last sift visited, the comparisons
  // of the current step, and the sifts of the load being ordered.
  std::vector<int> path;
  std::vector<SlotPair> compares;
  std::vector<HeapSift> sifts;
};

#endif  // HUFFMAN_HEAP_MINHEAP_H

//===- heap/minheap.cpp - Binary min-heap of node values ------------------===//
///
/// \file
/// The sift operations, removal, insertion and printing of MinHeap, and the
/// record of sift paths and comparisons kept for a listener.
///
//===----------------------------------------------------------------------===//
#include "heap/minheap.h"

#include "strings/write.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>

std::unique_ptr<HuffmanNode[]> MinHeap::AllocateSlots(int count) {
  assert(count >= 0);
  auto* heap = new HuffmanNode[static_cast<std::size_t>(count)];
  // clang-format off
  assert(heap!=NULL);  // NOLINT(modernize-use-nullptr): the text is the diagnostic users know
  // clang-format on
  return std::unique_ptr<HuffmanNode[]>(heap);
}

MinHeap::MinHeap(int sz, std::ostream& stream, LabelEncoding labels, HeapSizing heapSizing)
    : out(stream), encoding(labels), heap(AllocateSlots(sz)), capacity(sz), sizing(heapSizing) {}

bool MinHeap::CreateHeap(const int arr[], int n) {
  const int most = sizing == HeapSizing::Fixed ? HeapCapacity : MaxSizedHeapWeights;
  if (n < 0 || n > most) {
    return false;
  }
  // A build holds at most its n weights at once: it takes two out before it
  // puts one in.
  capacity = sizing == HeapSizing::Fixed ? HeapCapacity : n;
  heap = AllocateSlots(capacity);
  for (int i = 0; i < n; ++i) {
    Slot(i).SetWeight(arr[i]);
    Slot(i).position = i;
  }
  currentSize = n;
  ClearRecord();
  for (int pos = (currentSize - 2) / 2; pos >= 0; --pos) {
    if (listener) {
      const auto first = static_cast<std::ptrdiff_t>(compares.size());
      path.clear();
      SiftDownFrom<true>(pos, currentSize - 1);
      sifts.push_back(HeapSift{pos, path, std::vector<SlotPair>(compares.begin() + first, compares.end())});
    } else {
      SiftDownFrom<false>(pos, currentSize - 1);
    }
  }
  path.clear();  // ordering the load is not one sift; its sifts are listed apart
  Report(HeapStepKind::Load, nullptr);
  sifts.clear();
  return true;
}

void MinHeap::SiftDown(int start, int m) {
  if (listener) {
    SiftDownFrom<true>(start, m);
  } else {
    SiftDownFrom<false>(start, m);
  }
}

void MinHeap::SiftUp(int start) {
  if (listener) {
    SiftUpFrom<true>(start);
  } else {
    SiftUpFrom<false>(start);
  }
}

template <bool Recording> void MinHeap::SiftDownFrom(int start, int m) {
  int i = start;
  int j = 2 * i + 1;
  const HuffmanNode temp = Slot(i);
  if constexpr (Recording) {
    path.push_back(i);
  }
  while (j <= m) {
    if constexpr (Recording) {
      if (j < m) {
        compares.push_back({j, j + 1});
      }
    }
    if (j < m && Slot(j).weight > Slot(j + 1).weight) {
      ++j;  // the lighter child; of two equal children, the left one
    }
    if constexpr (Recording) {
      compares.push_back({i, j});  // temp stands in slot i, the hole
    }
    if (temp.weight <= Slot(j).weight) {
      break;  // a child of equal weight stops the descent
    }
    Slot(i) = Slot(j);
    i = j;
    j = 2 * j + 1;
    if constexpr (Recording) {
      path.push_back(i);
    }
  }
  Slot(i) = temp;
}

template <bool Recording> void MinHeap::SiftUpFrom(int start) {
  int j = start;
  int i = (j - 1) / 2;
  const HuffmanNode temp = Slot(j);
  if constexpr (Recording) {
    path.push_back(j);
  }
  while (j > 0) {
    if constexpr (Recording) {
      compares.push_back({i, j});  // temp stands in slot j, the hole
    }
    if (Slot(i).weight < temp.weight) {
      break;  // strict: the climb passes a parent of equal weight
    }
    Slot(j) = Slot(i);
    j = i;
    i = (i - 1) / 2;
    if constexpr (Recording) {
      path.push_back(j);
    }
  }
  Slot(j) = temp;
}

bool MinHeap::Swap(int i, int j) {
  if (i != j) {
    const HuffmanNode temp = Slot(i);
    Slot(i) = Slot(j);
    Slot(j) = temp;
  }
  return true;
}

std::unique_ptr<HuffmanNode> MinHeap::GetMinNode() {
  if (currentSize <= 0) {
    return nullptr;
  }
  Swap(0, currentSize - 1);
  --currentSize;
  ClearRecord();
  if (currentSize > 0) {  // an emptied heap has nothing to sift
    SiftDown(0, currentSize - 1);
  }
  auto node = std::make_unique<HuffmanNode>();
  *node = Slot(currentSize);
  if (writesLines) {
    WriteText(out, RemovalLabel(encoding));
    PrintHeap();
  }
  Report(HeapStepKind::Removal, node.get());
  return node;
}

bool MinHeap::Insert(const HuffmanNode& node) {
  if (currentSize >= capacity) {
    std::abort();
  }
  ++currentSize;
  Slot(currentSize - 1) = node;
  ClearRecord();
  SiftUp(currentSize - 1);
  Report(HeapStepKind::Insertion, &node);
  return true;
}

void MinHeap::PrintHeap() const {
  // The line is formatted into a local buffer and written in large pieces: a
  // stream call per weight costs more than formatting the weight.
  char line[1024];
  char* end = line;
  for (int i = 0; i < currentSize; ++i) {
    if (line + sizeof line - end < MaxWeightText + 1) {  // keep a byte for the newline
      out.write(line, end - line);
      end = line;
    }
    end = FormatWeight(end, Slot(i).weight);
  }
  *end++ = '\n';
  out.write(line, end - line);
  out.flush();
}

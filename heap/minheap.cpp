//===- heap/minheap.cpp - Binary min-heap of node values ------------------===//
///
/// \file
/// The sift operations, removal, insertion and printing of MinHeap.
///
//===----------------------------------------------------------------------===//
#include "heap/minheap.h"

#include "heap/text_output.h"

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

MinHeap::MinHeap(int sz, std::ostream& stream, LabelEncoding labels)
    : out(stream), encoding(labels), heap(AllocateSlots(sz)), capacity(sz) {}

bool MinHeap::CreateHeap(const int arr[], int n) {
  if (n < 0 || n > HeapCapacity) {
    return false;
  }
  heap = AllocateSlots(HeapCapacity);
  capacity = HeapCapacity;
  for (int i = 0; i < n; ++i) {
    Slot(i).SetWeight(arr[i]);
    Slot(i).position = i;
  }
  currentSize = n;
  for (int pos = (currentSize - 2) / 2; pos >= 0; --pos) {
    SiftDown(pos, currentSize - 1);
  }
  path.clear();  // ordering the load is not one sift
  Report(HeapStepKind::Load, nullptr);
  return true;
}

void MinHeap::SiftDown(int start, int m) {
  int i = start;
  int j = 2 * i + 1;
  const HuffmanNode temp = Slot(i);
  Visit(i);
  while (j <= m) {
    if (j < m && Slot(j).weight > Slot(j + 1).weight) {
      ++j;  // the lighter child; of two equal children, the left one
    }
    if (temp.weight <= Slot(j).weight) {
      break;  // a child of equal weight stops the descent
    }
    Slot(i) = Slot(j);
    i = j;
    j = 2 * j + 1;
    Visit(i);
  }
  Slot(i) = temp;
}

void MinHeap::SiftUp(int start) {
  int j = start;
  int i = (j - 1) / 2;
  const HuffmanNode temp = Slot(j);
  Visit(j);
  while (j > 0) {
    if (Slot(i).weight < temp.weight) {
      break;  // strict: the climb passes a parent of equal weight
    }
    Slot(j) = Slot(i);
    j = i;
    i = (i - 1) / 2;
    Visit(j);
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
  path.clear();
  if (currentSize > 0) {  // an emptied heap has nothing to sift
    SiftDown(0, currentSize - 1);
  }
  auto node = std::make_unique<HuffmanNode>();
  *node = Slot(currentSize);
  WriteText(out, RemovalLabel(encoding));
  PrintHeap();
  Report(HeapStepKind::Removal, node.get());
  return node;
}

bool MinHeap::Insert(const HuffmanNode& node) {
  if (currentSize >= capacity) {
    std::abort();
  }
  ++currentSize;
  Slot(currentSize - 1) = node;
  path.clear();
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

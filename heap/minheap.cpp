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
  }
  currentSize = n;
  for (int pos = (currentSize - 2) / 2; pos >= 0; --pos) {
    SiftDown(pos, currentSize - 1);
  }
  return true;
}

void MinHeap::SiftDown(int start, int m) {
  int i = start;
  int j = 2 * i + 1;
  const HuffmanNode temp = Slot(i);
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
  }
  Slot(i) = temp;
}

void MinHeap::SiftUp(int start) {
  int j = start;
  int i = (j - 1) / 2;
  const HuffmanNode temp = Slot(j);
  while (j > 0) {
    if (Slot(i).weight < temp.weight) {
      break;  // strict: the climb passes a parent of equal weight
    }
    Slot(j) = Slot(i);
    j = i;
    i = (i - 1) / 2;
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
  SiftDown(0, currentSize - 1);
  auto node = std::make_unique<HuffmanNode>();
  *node = Slot(currentSize);
  WriteText(out, RemovalLabel(encoding));
  PrintHeap();
  return node;
}

bool MinHeap::Insert(const HuffmanNode& node) {
  if (currentSize >= capacity) {
    std::abort();
  }
  ++currentSize;
  Slot(currentSize - 1) = node;
  SiftUp(currentSize - 1);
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

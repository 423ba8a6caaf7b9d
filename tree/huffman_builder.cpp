//===- tree/huffman_builder.cpp - Heap-driven Huffman tree builder --------===//
///
/// \file
/// Building, listing and releasing the tree of HuffmanBuilder.
///
//===----------------------------------------------------------------------===//
#include "tree/huffman_builder.h"

#include "strings/write.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <queue>
#include <vector>

std::optional<std::int64_t> OverflowingMergeSum(const int arr[], int n) {
  if (n < 2) {
    return std::nullopt;
  }
  // Leaves in ascending order, and the merged sums in the order they are made,
  // which is ascending too: the two lightest nodes are always at the front of
  // one queue or the other.
  std::vector<std::int64_t> leaves(arr, arr + n);
  std::sort(leaves.begin(), leaves.end());
  std::vector<std::int64_t> sums;
  sums.reserve(static_cast<std::size_t>(n - 1));
  std::size_t nextLeaf = 0;
  std::size_t nextSum = 0;
  auto takeLightest = [&]() {
    if (nextSum == sums.size() || (nextLeaf < leaves.size() && leaves[nextLeaf] <= sums[nextSum])) {
      return leaves[nextLeaf++];
    }
    return sums[nextSum++];
  };
  for (int merge = 1; merge < n; ++merge) {
    const std::int64_t first = takeLightest();
    const std::int64_t sum = first + takeLightest();
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) {
      return sum;
    }
    sums.push_back(sum);
  }
  return std::nullopt;
}

HuffmanBuilder::HuffmanBuilder(std::ostream& stream, LabelEncoding labels, HeapSizing heapSizing)
    : out(stream), encoding(labels), sizing(heapSizing) {}

HuffmanBuilder::~HuffmanBuilder() { Release(); }

void HuffmanBuilder::Release() {
  minHeap.reset();
  if (root != nullptr) {
    Destroy(root);
    root = nullptr;
  }
}

void HuffmanBuilder::Destroy(HuffmanNode* node) {
  if (node->leftChild != nullptr) {
    Destroy(node->leftChild);
  }
  if (node->rightChild != nullptr) {
    Destroy(node->rightChild);
  }
  delete node;  // NOLINT(cppcoreguidelines-owning-memory): tree nodes are owned through their links
}

std::unique_ptr<HuffmanNode> HuffmanBuilder::TakeMin() {
  std::unique_ptr<HuffmanNode> node = minHeap->GetMinNode();
  // A combined node comes out of the heap as a fresh copy: this copy is the
  // tree node, so its children now get it as their parent.
  if (node->leftChild != nullptr) {
    node->leftChild->parent = node.get();
  }
  if (node->rightChild != nullptr) {
    node->rightChild->parent = node.get();
  }
  return node;
}

bool HuffmanBuilder::CreateTree(const int arr[], int n) {
  const int most = sizing == HeapSizing::Fixed ? HeapCapacity : MaxSizedHeapWeights;
  if (n < 0 || n > most || OverflowingMergeSum(arr, n).has_value()) {
    return false;
  }
  Release();
  minHeap = std::make_unique<MinHeap>(n, out, encoding, sizing);
  minHeap->SetListener(listener);
  minHeap->SetWritesLines(traced);
  minHeap->CreateHeap(arr, n);
  if (n == 1) {
    root = new HuffmanNode(arr[0]);
    root->position = 0;
    return true;
  }
  const std::string_view label = InsertionLabel(encoding);
  for (int merge = 1; merge < n; ++merge) {
    std::unique_ptr<HuffmanNode> first = TakeMin();
    std::unique_ptr<HuffmanNode> second = TakeMin();
    auto parent = std::make_unique<HuffmanNode>(first->weight + second->weight);
    parent->leftChild = first.release();
    parent->rightChild = second.release();
    minHeap->Insert(*parent);
    if (traced) {
      WriteText(out, label);
      minHeap->PrintHeap();
    }
    if (merge == n - 1) {
      parent->leftChild->parent = parent.get();
      parent->rightChild->parent = parent.get();
      root = parent.release();
    }
    // Any other combined node lives on as its copy in the heap; the children
    // are linked to that copy when it comes out (TakeMin).
  }
  return true;
}

void HuffmanBuilder::LevelOrder() const {
  if (root == nullptr) {
    return;
  }
  std::queue<const HuffmanNode*> q;
  q.push(root);
  while (!q.empty()) {
    const HuffmanNode* node = q.front();
    WriteWeight(out, node->weight);
    if (node->leftChild != nullptr) {
      q.push(node->leftChild);
    }
    if (node->rightChild != nullptr) {
      q.push(node->rightChild);
    }
    q.pop();
  }
}

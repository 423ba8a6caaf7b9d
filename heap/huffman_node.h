//===- heap/huffman_node.h - The node record of heap and tree --*- C++ -*-===//
///
/// \file
/// HuffmanNode, the one record shared by the min-heap (as a slot value) and the
/// Huffman tree (as a linked node).
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_HEAP_HUFFMAN_NODE_H
#define HUFFMAN_HEAP_HUFFMAN_NODE_H

/// A weighted node. The three links are non-owning: tree nodes are released by
/// the builder that made them, heap slots with the heap's slot array.
///
/// Assignment carries a node's value (its weight, its two child links and, for
/// a leaf, its input position) and leaves the target's parent link alone, so
/// that moving a value between heap slots never moves a parent link. Copy
/// construction copies the whole record.
struct HuffmanNode {
  int weight = -1;
  HuffmanNode* leftChild = nullptr;
  HuffmanNode* rightChild = nullptr;
  HuffmanNode* parent = nullptr;
  /// For a leaf, the index of its weight in the list the heap was loaded
  /// from; -1 for a combined node. It names the leaf wherever it moves.
  int position = -1;

  /// A node of weight -1 with null links. O(1).
  HuffmanNode() = default;
  /// A node of weight \p w with null links. O(1).
  explicit HuffmanNode(int w) : weight(w) {}
  HuffmanNode(const HuffmanNode&) = default;
  ~HuffmanNode() = default;

  /// Copies \p other's child links, weight and position; the parent link
  /// stays. O(1).
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): copying four fields onto themselves is harmless
  HuffmanNode& operator=(const HuffmanNode& other) {
    leftChild = other.leftChild;
    rightChild = other.rightChild;
    weight = other.weight;
    position = other.position;
    return *this;
  }

  /// The node's weight. O(1).
  [[nodiscard]] int GetWeight() const { return weight; }
  /// Stores \p w as the weight, links untouched; always true. O(1).
  bool SetWeight(int w) {
    weight = w;
    return true;
  }
  /// True for a node without children. O(1).
  [[nodiscard]] bool IsLeaf() const { return leftChild == nullptr && rightChild == nullptr; }
};

#endif  // HUFFMAN_HEAP_HUFFMAN_NODE_H

//===- tree/tree_views.h - Codes and drawings of a finished tree -*- C++ -*-===//
///
/// \file
/// Read-only views of a finished Huffman tree: the code of every leaf, the
/// weighted path length, the listing of both, and a Graphviz drawing.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TREE_TREE_VIEWS_H
#define HUFFMAN_TREE_TREE_VIEWS_H

#include "heap/huffman_node.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

/// A leaf and its code: the path from the root, '0' for a left child and '1'
/// for a right one; and the leaf's input position.
struct LeafCode {
  int weight;
  std::string code;
  int position = -1;
};

/// The leaves of the tree under \p root from left to right with their codes;
/// empty for a null root. A one-leaf tree gets the code "0": one bit for each
/// occurrence, as a text of one distinct symbol is coded, so its weighted path
/// length is its weight. O(n * depth); the caller owns the result.
std::vector<LeafCode> LeafCodes(const HuffmanNode* root);

/// The canonical code of the same lengths as \p codes, for each of them in
/// their order: codes of one length are consecutive binary numbers in input
/// position order, and the codes of a length follow those of every shorter
/// length (the first code of a length is one past the last shorter code,
/// shifted left). The lengths alone give it, which is why a packed file
/// stores lengths and no tree. O(n log n + n * depth); the caller owns the
/// result.
std::vector<std::string> CanonicalLeafCodes(const std::vector<LeafCode>& codes);

/// The sum of weight times depth over \p codes, in 64-bit arithmetic. O(n).
std::int64_t WeightedPathLength(const std::vector<LeafCode>& codes);

/// Writes each leaf of the tree under \p root from left to right as
/// "WEIGHT CODE LENGTH CANONICAL" on a line of its own (its code, the code's
/// length and the canonical code of that length, see CanonicalLeafCodes),
/// then "WPL " and the weighted path length ("W 0 1 0" and "WPL W" for a
/// one-leaf tree). O(n log n + n * depth).
void WriteLeafCodes(std::ostream& out, const HuffmanNode* root);

/// Writes the tree under \p root as a Graphviz digraph: one node per tree node
/// labelled with its weight (leaves as boxes), and an edge from each parent to
/// each child labelled 0 (left) or 1 (right). When \p names is not empty, a
/// leaf of input position i is labelled "names[i]: weight". A null root gives
/// an empty graph. O(n).
void WriteDot(std::ostream& out, const HuffmanNode* root, const std::vector<std::string>& names = {});

#endif  // HUFFMAN_TREE_TREE_VIEWS_H

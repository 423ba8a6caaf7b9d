//===- tree/tree_views.cpp - Codes and drawings of a finished tree --------===//
///
/// \file
/// Leaf codes, weighted path length, their listing and the Graphviz writer.
///
//===----------------------------------------------------------------------===//
#include "tree/tree_views.h"

#include "strings/write.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// Turns a finished tree into text: a depth-first walk gathers the leaf codes, canonical codes and
// the weighted path length are worked out from that list, and a breadth-first walk writes the
// drawing. The listing matches codes to canonical codes by index, so both lists must keep the same
// left-to-right leaf order. The recursion here shares one path string: each step pushes a bit and
// pops it on return, so the right child starts from its parent's path. The node must not be null.
void CollectCodes(const HuffmanNode* node, std::string& path, std::vector<LeafCode>& codes) {
  if (node->IsLeaf()) {
    codes.push_back({node->weight, path, node->position});
    return;
  }
  const std::pair<const HuffmanNode*, char> children[] = {{node->leftChild, '0'}, {node->rightChild, '1'}};
  for (const auto& [child, bit] : children) {
    if (child != nullptr) {
      path.push_back(bit);
      CollectCodes(child, path, codes);
      path.pop_back();
    }
  }
}

}  // namespace

std::vector<LeafCode> LeafCodes(const HuffmanNode* root) {
  std::vector<LeafCode> codes;
  if (root != nullptr) {
    std::string path;
    CollectCodes(root, path, codes);
  }
  if (codes.size() == 1) {
    codes[0].code = "0";  // a lone leaf still takes one bit, so a text of one symbol decodes
  }
  return codes;
}

std::vector<std::string> CanonicalLeafCodes(const std::vector<LeafCode>& codes) {
  std::vector<std::size_t> order(codes.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  // Sorts indices rather than the codes themselves, so each result can be stored back at its
  // caller's index. Shorter codes come first, and position settles ties.
  std::sort(order.begin(), order.end(), [&codes](std::size_t a, std::size_t b) {
    return codes[a].code.size() != codes[b].code.size() ? codes[a].code.size() < codes[b].code.size()
                                                        : codes[a].position < codes[b].position;
  });
  std::vector<std::string> canonical(codes.size());
  std::string code;  // the last code given, as bits
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t length = codes[order[k]].code.size();
    // Adds one to the bit string in place. Lengths 1, 2, 3, 3 give 0, then 1 extended to 10, then
    // 11 extended to 110, then 111.
    if (k > 0) {  // one more: carry through the trailing 1s
      std::size_t bit = code.size();
      while (bit > 0 && code[bit - 1] == '1') {
        code[--bit] = '0';
      }
      // A code of all 1s carries out of the front, leaving bit at 0 and the string all zeros; the
      // test keeps the index from wrapping below 0.
      if (bit > 0) {
        code[bit - 1] = '1';
      }
    }
    // Lengths never decrease in sorted order, so this only appends zeros and never cuts bits off.
    code.resize(length, '0');  // a longer length shifts left
    canonical[order[k]] = code;
  }
  return canonical;
}

std::int64_t WeightedPathLength(const std::vector<LeafCode>& codes) {
  std::int64_t total = 0;
  for (const LeafCode& leaf : codes) {
    // Both factors are widened before multiplying, so the product is not computed in int.
    total += static_cast<std::int64_t>(leaf.weight) * static_cast<std::int64_t>(leaf.code.size());
  }
  return total;
}

void WriteLeafCodes(std::ostream& out, const HuffmanNode* root) {
  const std::vector<LeafCode> codes = LeafCodes(root);
  const std::vector<std::string> canonical = CanonicalLeafCodes(codes);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    WriteDecimal(out, codes[i].weight);
    out.put(' ');
    WriteText(out, codes[i].code);
    out.put(' ');
    WriteDecimal(out, static_cast<long long>(codes[i].code.size()));
    out.put(' ');
    WriteText(out, canonical[i]);
    out.put('\n');
  }
  WriteText(out, "WPL ");
  WriteDecimal(out, WeightedPathLength(codes));
  out.put('\n');
}

void WriteDot(std::ostream& out, const HuffmanNode* root, const std::vector<std::string>& names) {
  WriteText(out, "digraph huffman {\n  node [shape=circle];\n");
  // Nodes are numbered in breadth-first order; the vector doubles as the queue.
  std::vector<const HuffmanNode*> order;
  if (root != nullptr) {
    order.push_back(root);
  }
  // Uses an index because push_back in the body may reallocate the vector, which would invalidate
  // iterators.
  for (std::size_t index = 0; index < order.size(); ++index) {
    const HuffmanNode* node = order[index];
    WriteText(out, "  n");
    WriteDecimal(out, static_cast<long long>(index));
    WriteText(out, " [label=\"");
    if (node->IsLeaf() && !names.empty()) {
      // A position outside names makes at() throw std::out_of_range, after part of the graph has
      // been written.
      for (const char c : names.at(static_cast<std::size_t>(node->position))) {
        // An unescaped quote would end the DOT label early.
        if (c == '"' || c == '\\') {
          out.put('\\');
        }
        out.put(c);
      }
      WriteText(out, ": ");
    }
    WriteDecimal(out, node->weight);
    WriteText(out, node->IsLeaf() ? "\", shape=box];\n" : "\"];\n");
    const std::pair<const HuffmanNode*, const char*> children[] = {{node->leftChild, "0"}, {node->rightChild, "1"}};
    for (const auto& [child, bit] : children) {
      if (child != nullptr) {
        WriteText(out, "  n");
        WriteDecimal(out, static_cast<long long>(index));
        WriteText(out, " -> n");
        // The size before push_back is the index the child is about to get, so the edge must be
        // written first. A root with two leaves writes n0 -> n1, then n0 -> n2.
        WriteDecimal(out, static_cast<long long>(order.size()));
        WriteText(out, " [label=\"");
        WriteText(out, bit);
        WriteText(out, "\"];\n");
        order.push_back(child);
      }
    }
  }
  WriteText(out, "}\n");
}

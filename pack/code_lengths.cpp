//===- pack/code_lengths.cpp - Length-limited canonical codes -------------===//
///
/// \file
/// Code lengths from the heap-built tree, their limit and canonical codes.
///
//===----------------------------------------------------------------------===//
#include "pack/code_lengths.h"

#include "tree/huffman_builder.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

/// Records the depth of every leaf under \p node (a leaf's position indexes
/// \p bytes) into \p lengths, depths beyond 255 as 255.
void CollectDepths(const HuffmanNode* node, int depth, const std::vector<int>& bytes, CodeLengths& lengths) {
  if (node->IsLeaf()) {
    lengths[static_cast<std::size_t>(bytes[static_cast<std::size_t>(node->position)])] =
        static_cast<std::uint8_t>(std::min(depth, 255));
    return;
  }
  CollectDepths(node->leftChild, depth + 1, bytes, lengths);
  CollectDepths(node->rightChild, depth + 1, bytes, lengths);
}

/// The optimal code lengths of at most \p limit bits for \p counts (two
/// bytes or more occur, at most 2^limit), by package-merge: at each length
/// from the limit up, the bytes by count merged with the pairs of the level
/// below; the first 2n-2 items of the top level pick the code, and a byte's
/// length is the number of levels whose picked items include it. O(256 limit).
CodeLengths PackageMerge(const std::array<std::uint64_t, PackSymbols>& counts, int limit) {
  std::vector<std::pair<std::uint64_t, int>> leaves;  // count, byte; ascending
  for (int b = 0; b < PackSymbols; ++b) {
    if (counts[static_cast<std::size_t>(b)] != 0) {
      leaves.emplace_back(counts[static_cast<std::size_t>(b)], b);
    }
  }
  std::sort(leaves.begin(), leaves.end());
  const std::size_t n = leaves.size();
  // isLeaf[l][i]: item i of the list of level l (0 is the deepest) is a byte.
  std::vector<std::vector<bool>> isLeaf(static_cast<std::size_t>(limit));
  std::vector<std::uint64_t> below;  // the weights of the level below
  for (std::vector<bool>& leafAt : isLeaf) {
    std::vector<std::uint64_t> weights;
    std::size_t leaf = 0;
    std::size_t pair = 0;
    const std::size_t pairs = below.size() / 2;
    while (leaf < n || pair < pairs) {
      const bool takeLeaf = pair == pairs || (leaf < n && leaves[leaf].first <= below[2 * pair] + below[2 * pair + 1]);
      leafAt.push_back(takeLeaf);
      weights.push_back(takeLeaf ? leaves[leaf++].first : below[2 * pair] + below[2 * pair + 1]);
      pair += takeLeaf ? 0 : 1;
    }
    below = std::move(weights);
  }
  CodeLengths lengths{};
  std::size_t take = 2 * n - 2;  // items picked at the level at hand, from the top
  for (std::size_t level = isLeaf.size(); level-- > 0 && take > 0;) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < take; ++i) {
      bytes += isLeaf[level][i] ? 1 : 0;
    }
    for (std::size_t i = 0; i < bytes; ++i) {
      ++lengths[static_cast<std::size_t>(leaves[i].second)];
    }
    take = 2 * (take - bytes);
  }
  return lengths;
}

}  // namespace

CodeLengths LimitedCodeLengths(const std::array<std::uint64_t, PackSymbols>& counts, int limit) {
  assert(limit >= 1 && limit <= 15);
  CodeLengths lengths{};
  // The heap builds over int weights: counts are scaled down, never to 0, when
  // a block is too big for them (a packed block is far smaller).
  std::uint64_t most = 0;
  for (const std::uint64_t count : counts) {
    most = std::max(most, count);
  }
  int shift = 0;
  while ((most >> shift) > (std::uint64_t{1} << 22U)) {
    ++shift;
  }
  std::vector<int> weights;
  std::vector<int> bytes;  // the byte of each weight
  for (int b = 0; b < PackSymbols; ++b) {
    if (const std::uint64_t count = counts[static_cast<std::size_t>(b)]; count != 0) {
      weights.push_back(static_cast<int>(std::max<std::uint64_t>(1, count >> shift)));
      bytes.push_back(b);
    }
  }
  if (weights.size() < 2) {
    if (weights.size() == 1) {
      lengths[static_cast<std::size_t>(bytes[0])] = 1;
    }
    return lengths;
  }
  UntracedBuild build;
  build.builder.CreateTree(weights.data(), static_cast<int>(weights.size()));
  CollectDepths(build.builder.Root(), 0, bytes, lengths);

  const auto cap = static_cast<std::uint8_t>(limit);
  if (std::all_of(lengths.begin(), lengths.end(), [cap](std::uint8_t length) { return length <= cap; })) {
    return lengths;  // the tree's own code fits
  }
  return PackageMerge(counts, limit);
}

std::uint64_t KraftSum(const CodeLengths& lengths, int limit) {
  std::uint64_t sum = 0;
  for (const std::uint8_t length : lengths) {
    if (length != 0 && length <= limit) {
      sum += std::uint64_t{1} << static_cast<unsigned>(limit - length);
    }
  }
  return sum;
}

std::array<std::uint16_t, PackSymbols> CanonicalCodes(const CodeLengths& lengths) {
  std::array<std::uint32_t, 17> perLength{};
  for (const std::uint8_t length : lengths) {
    if (length != 0 && length <= 16) {
      ++perLength[length];
    }
  }
  std::array<std::uint32_t, 17> next{};
  std::uint32_t code = 0;
  for (std::size_t length = 1; length <= 16; ++length) {
    code = (code + perLength[length - 1]) << 1U;
    next[length] = code;
  }
  std::array<std::uint16_t, PackSymbols> codes{};
  for (std::size_t b = 0; b < codes.size(); ++b) {
    if (const std::uint8_t length = lengths[b]; length != 0 && length <= 16) {
      codes[b] = static_cast<std::uint16_t>(next[length]++);
    }
  }
  return codes;
}

std::uint32_t ReverseBits(std::uint32_t code, int length) {
  std::uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) {
    reversed = (reversed << 1U) | ((code >> static_cast<unsigned>(i)) & 1U);
  }
  return reversed;
}

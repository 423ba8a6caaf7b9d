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

  // Bytes from the most frequent to the rarest: lengths grow along it.
  std::vector<int> order = bytes;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const std::uint8_t la = lengths[static_cast<std::size_t>(a)];
    const std::uint8_t lb = lengths[static_cast<std::size_t>(b)];
    return la != lb ? la < lb : counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(b)];
  });
  const auto cap = static_cast<std::uint8_t>(limit);
  for (const int b : order) {
    lengths[static_cast<std::size_t>(b)] = std::min(lengths[static_cast<std::size_t>(b)], cap);
  }
  const std::uint64_t full = std::uint64_t{1} << static_cast<unsigned>(limit);
  std::uint64_t sum = KraftSum(lengths, limit);
  // Too much: lengthen the rarest code below the limit, one bit at a time; it
  // gives back the least room of any, 2^(limit - length - 1).
  while (sum > full) {
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
      std::uint8_t& length = lengths[static_cast<std::size_t>(*at)];
      if (length < cap) {
        sum -= std::uint64_t{1} << static_cast<unsigned>(limit - length - 1);
        ++length;
        break;
      }
    }
  }
  // Room left: shorten the most frequent codes that fit it. The room is a
  // multiple of what shortening the longest code takes, so it ends at 0.
  while (sum < full) {
    bool shortened = false;
    for (const int b : order) {
      std::uint8_t& length = lengths[static_cast<std::size_t>(b)];
      const std::uint64_t gain = std::uint64_t{1} << static_cast<unsigned>(limit - length);
      if (length > 1 && sum + gain <= full) {
        sum += gain;
        --length;
        shortened = true;
        break;
      }
    }
    if (!shortened) {
      break;
    }
  }
  return lengths;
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

//===- pack/code_lengths.cpp - Length-limited canonical codes -------------===//
///
/// \file
/// Optimal code lengths without allocation: the counts sorted once, the
/// Huffman lengths in place in linear time (Moffat and Katajainen's method),
/// and, where they pass the limit, the optimal lengths within it by
/// package-merge over fixed arrays; their Kraft sum and canonical codes.
///
//===----------------------------------------------------------------------===//
#include "pack/code_lengths.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

/// The bits set in \p word. O(1).
int Ones(std::uint64_t word) {
  word = word - ((word >> 1U) & 0x5555555555555555U);
  word = (word & 0x3333333333333333U) + ((word >> 2U) & 0x3333333333333333U);
  word = (word + (word >> 4U)) & 0x0F0F0F0F0F0F0F0FU;
  return static_cast<int>((word * 0x0101010101010101U) >> 56U);
}

/// The bytes that occur, as keys of their count above 8 bits and their byte
/// below, ascending (by count, then by byte); their number in \p n. A radix
/// sort of 8-bit digits, stable, a pass for each digit the counts use.
void SortedKeys(const std::array<std::uint64_t, PackSymbols>& counts, std::array<std::uint64_t, PackSymbols>& keys,
                int& n) {
  std::array<std::uint64_t, PackSymbols> other{};
  std::uint64_t most = 0;
  n = 0;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    if (counts[b] != 0) {
      keys[static_cast<std::size_t>(n++)] = (counts[b] << 8U) | b;
      most = std::max(most, counts[b]);
    }
  }
  if (n < 24) {  // few keys: inserted one by one
    for (int i = 1; i < n; ++i) {
      const std::uint64_t key = keys[static_cast<std::size_t>(i)];
      int j = i;
      for (; j > 0 && keys[static_cast<std::size_t>(j - 1)] > key; --j) {
        keys[static_cast<std::size_t>(j)] = keys[static_cast<std::size_t>(j - 1)];
      }
      keys[static_cast<std::size_t>(j)] = key;
    }
    return;
  }
  std::uint64_t* from = keys.data();
  std::uint64_t* to = other.data();
  for (unsigned shift = 8; (most >> (shift - 8)) != 0; shift += 8) {
    std::array<std::uint32_t, 256> starts{};
    for (int i = 0; i < n; ++i) {
      ++starts[(from[i] >> shift) & 0xFFU];
    }
    std::uint32_t sum = 0;
    for (std::uint32_t& start : starts) {
      const std::uint32_t here = start;
      start = sum;
      sum += here;
    }
    for (int i = 0; i < n; ++i) {
      to[starts[(from[i] >> shift) & 0xFFU]++] = from[i];
    }
    std::swap(from, to);
  }
  if (from != keys.data()) {
    std::copy(from, from + n, keys.data());
  }
}

/// The Huffman code lengths of the \p n weights at \p a (ascending, n at
/// least 2), in place: a[i] becomes the length of weight i's code. Moffat and
/// Katajainen's method ("In-place calculation of minimum-redundancy codes",
/// 1995): the tree's internal nodes made in order of weight from the front
/// of the array, each keeping its parent's index; then their depths; then
/// the leaves' depths, heaviest first. O(n).
void HuffmanLengths(std::uint64_t* a, int n) {
  // The internal nodes, made in order: a[next] takes the sum of the two
  // lightest of the leaves left (from `leaf` on) and the nodes not yet joined
  // (from `root` on, before `next`), whose places now hold their parent.
  int leaf = 2;
  int root = 0;
  a[0] += a[1];
  for (int next = 1; next < n - 1; ++next) {
    if (leaf >= n || a[root] < a[leaf]) {
      a[next] = a[root];
      a[root++] = static_cast<std::uint64_t>(next);
    } else {
      a[next] = a[leaf++];
    }
    if (leaf >= n || (root < next && a[root] < a[leaf])) {
      a[next] += a[root];
      a[root++] = static_cast<std::uint64_t>(next);
    } else {
      a[next] += a[leaf++];
    }
  }
  // Each internal node's depth, from the root (the last) down.
  a[n - 2] = 0;
  for (int next = n - 3; next >= 0; --next) {
    a[next] = a[a[next]] + 1;
  }
  // The leaves at each depth: the nodes available there less those internal.
  int available = 1;
  int depth = 0;
  root = n - 2;
  int next = n - 1;
  while (available > 0) {
    int internal = 0;
    while (root >= 0 && a[root] == static_cast<std::uint64_t>(depth)) {
      ++internal;
      --root;
    }
    for (; available > internal; --available) {
      a[next--] = static_cast<std::uint64_t>(depth);
    }
    available = 2 * internal;
    ++depth;
  }
}

/// The optimal code lengths of at most \p limit bits for the \p n weights at
/// \p w (ascending, n at least 2 and at most 2^limit), by package-merge: at
/// each length from the limit up, the weights merged with the pairs of the
/// level below; the first 2n-2 items of the top level pick the code, and a
/// weight's length is the number of levels whose picked items include it.
/// Written into \p lengths by rank. O(n limit), in fixed arrays.
void PackageMerge(const std::uint64_t* w, int n, int limit, std::uint8_t* lengths) {
  constexpr int Items = 2 * PackSymbols;  // a level's items: its weights and fewer than n pairs
  constexpr int Words = Items / 64;
  std::uint64_t lists[2][Items];
  std::uint64_t isLeaf[15][Words] = {};  // bit i of level l: item i is a weight
  int sizes[15] = {};
  // The deepest level holds the weights alone.
  std::copy(w, w + n, lists[0]);
  for (int i = 0; i < n; ++i) {
    isLeaf[0][i / 64] |= std::uint64_t{1} << static_cast<unsigned>(i % 64);
  }
  sizes[0] = n;
  for (int level = 1; level < limit; ++level) {
    const std::uint64_t* below = lists[(level - 1) % 2];
    std::uint64_t* list = lists[level % 2];
    std::uint64_t* leafBits = isLeaf[level];
    const std::ptrdiff_t pairs = sizes[level - 1] / 2;
    int leaf = 0;
    std::ptrdiff_t pair = 0;
    int size = 0;
    while (leaf < n && pair < pairs) {
      const std::uint64_t packed = below[2 * pair] + below[2 * pair + 1];
      const bool takeLeaf = w[leaf] <= packed;
      list[size] = takeLeaf ? w[leaf] : packed;
      leafBits[size / 64] |= std::uint64_t{takeLeaf} << static_cast<unsigned>(size % 64);
      leaf += takeLeaf ? 1 : 0;
      pair += takeLeaf ? 0 : 1;
      ++size;
    }
    for (; leaf < n; ++leaf, ++size) {
      list[size] = w[leaf];
      leafBits[size / 64] |= std::uint64_t{1} << static_cast<unsigned>(size % 64);
    }
    for (; pair < pairs; ++pair, ++size) {
      list[size] = below[2 * pair] + below[2 * pair + 1];
    }
    sizes[level] = size;
  }
  std::fill(lengths, lengths + n, 0);
  int take = 2 * n - 2;  // items picked at the level at hand, from the top
  for (int level = limit - 1; level >= 0 && take > 0; --level) {
    int leaves = 0;
    for (int word = 0; word * 64 < take; ++word) {
      const int bits = std::min(64, take - word * 64);
      const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << static_cast<unsigned>(bits)) - 1;
      leaves += Ones(isLeaf[level][word] & mask);
    }
    for (int i = 0; i < leaves; ++i) {
      ++lengths[i];
    }
    take = 2 * (take - leaves);
  }
}

}  // namespace

CodeLengths LimitedCodeLengths(const std::array<std::uint64_t, PackSymbols>& counts, int limit) {
  assert(limit >= 1 && limit <= 15);
  CodeLengths lengths{};
  std::array<std::uint64_t, PackSymbols> keys;
  int n = 0;
  SortedKeys(counts, keys, n);
  if (n < 2) {
    if (n == 1) {
      lengths[keys[0] & 0xFFU] = 1;
    }
    return lengths;
  }
  assert(n <= (1 << limit));
  std::array<std::uint64_t, PackSymbols> a;
  for (int i = 0; i < n; ++i) {
    a[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i)] >> 8U;
  }
  HuffmanLengths(a.data(), n);
  if (a[0] <= static_cast<std::uint64_t>(limit)) {  // the lightest weight's code is the longest
    for (int i = 0; i < n; ++i) {
      lengths[keys[static_cast<std::size_t>(i)] & 0xFFU] = static_cast<std::uint8_t>(a[static_cast<std::size_t>(i)]);
    }
    return lengths;
  }
  for (int i = 0; i < n; ++i) {
    a[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i)] >> 8U;
  }
  std::array<std::uint8_t, PackSymbols> byRank;
  PackageMerge(a.data(), n, limit, byRank.data());
  for (int i = 0; i < n; ++i) {
    lengths[keys[static_cast<std::size_t>(i)] & 0xFFU] = byRank[static_cast<std::size_t>(i)];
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

//===- pack/code_lengths.h - Length-limited canonical codes ----*- C++ -*-===//
///
/// \file
/// The code of a packed block: optimal code lengths from byte counts
/// (limited so that decoding can use one table), their Kraft sum, and the
/// canonical codes that the lengths alone determine. The lengths cost what
/// the depths of the heap-built Huffman tree cost; they are found another
/// way, without allocation, because a packer finds them for every block.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_CODE_LENGTHS_H
#define HUFFMAN_PACK_CODE_LENGTHS_H

#include <array>
#include <cstdint>
#include <vector>

/// The alphabet of a packed file: bytes.
constexpr int PackSymbols = 256;

/// A code length for each byte; 0 for a byte without a code.
using CodeLengths = std::array<std::uint8_t, PackSymbols>;

/// The lengths of an optimal code for bytes counted \p counts (0 for a byte
/// that does not occur; each below 2^56), none longer than \p limit (1 to
/// 15, with 2^limit at least the number of bytes that occur). Where the
/// Huffman code fits the limit, they are a Huffman code's, and cost (the sum
/// of count times length) what the depths of the tree HuffmanBuilder builds
/// over the counts cost; else the optimal lengths within the limit, by
/// package-merge. Of codes that cost the same, the one chosen is fixed by
/// the counts: ties go by byte value. The code is complete (KraftSum is
/// 2^limit) when two bytes or more occur; a single byte gets length 1, no
/// byte none. O(256 limit) at most, in fixed arrays: nothing is allocated.
CodeLengths LimitedCodeLengths(const std::array<std::uint64_t, PackSymbols>& counts, int limit);

/// The Kraft sum of \p lengths in units of 2^-limit: the sum of
/// 2^(limit - length) over the bytes with a code, none longer than \p limit
/// (1 to 15). 2^limit for a complete prefix code. O(256).
std::uint64_t KraftSum(const CodeLengths& lengths, int limit);

/// The canonical code of \p lengths (a prefix code: KraftSum at most
/// 2^limit): codes of one length are consecutive in byte order, and every
/// code of a length comes before the codes of the next length, as deflate
/// assigns them. codes[b] holds byte b's code, its first bit the highest of
/// its length bits. O(256).
std::array<std::uint16_t, PackSymbols> CanonicalCodes(const CodeLengths& lengths);

/// \p code's \p length low bits in reverse order: the order in which a packed
/// stream, filled from the lowest bit of each byte, carries a code. O(length).
std::uint32_t ReverseBits(std::uint32_t code, int length);

#endif  // HUFFMAN_PACK_CODE_LENGTHS_H

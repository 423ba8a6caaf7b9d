//===- pack/bit_streams.h - A coded block's four streams, written and read -*- C++ -*-===//
///
/// \file
/// The inner loops of the block coder: the codes of a block's four quarters
/// written into its four bit streams, and the four streams decoded back,
/// each four at once, without a branch per code. Each loop is built twice,
/// for the target's baseline and for BMI2 (processor.h), and the faster one
/// the processor runs is taken at run time.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_BIT_STREAMS_H
#define HUFFMAN_PACK_BIT_STREAMS_H

#include <array>
#include <cstddef>
#include <cstdint>

/// The interleaved streams of a coded block.
constexpr int PackStreams = 4;

/// The bytes past a block's last stream that decoding reads (and ignores):
/// they must be readable.
constexpr std::size_t StreamPadding = 16;

/// The bytes past a stream's end that encoding may write over (and leaves
/// meaningless): room for them must be kept.
constexpr std::size_t StreamSlack = 8;

/// A code as the encoder puts it: its bits reversed (the first bit lowest),
/// shifted left by 5, and its length in the low 5 bits. A pair entry holds
/// two codes so, the first code's bits lowest, their lengths added.
using CodeEntry = std::uint32_t;

/// The four quarters of a block to encode and where their streams go.
struct StreamsToEncode {
  std::array<const unsigned char*, PackStreams> in{};  ///< each quarter's bytes
  std::array<std::size_t, PackStreams> symbols{};      ///< their sizes; none above the first's
  std::array<unsigned char*, PackStreams> out{};       ///< each stream's room, with StreamSlack more
  /// Each byte's code entry (the limit at most 12 bits).
  const CodeEntry* codes = nullptr;
  /// The entries of every two bytes, by the second byte times 256 plus the
  /// first, or null: one byte a lookup.
  const CodeEntry* pairs = nullptr;
};

/// Writes the codes of the four quarters into the four streams, each
/// code's first bit first, from the lowest bit of each stream's first byte
/// on; the bits after a stream's last code are 0. Sets sizes[k] to the
/// bytes stream k takes (its last byte the one its last code ends in).
/// O(symbols).
void EncodeStreams(const StreamsToEncode& streams, std::array<std::size_t, PackStreams>& sizes);

/// Fills \p pairs (256 x 256 entries) with the entries of every two bytes,
/// by the second byte times 256 plus the first, from each byte's entry in
/// \p codes: the rows of the bytes \p occurs marks (nonzero), the others left
/// as they are. O(256 x the bytes that occur).
void PairCodes(const CodeEntry* codes, const std::uint64_t* occurs, CodeEntry* pairs);

/// What the next `limit` bits of a stream start with: the code's byte and
/// its length.
struct SymbolEntry {
  std::uint8_t symbol;
  std::uint8_t length;
};

/// What the next `limit` bits of a stream start with, two codes a lookup
/// where the second ends within them too: the bytes (the first in the low
/// byte; the second meaningless with one), the bits they take, and how many
/// there are, 1 or 2.
struct PairEntry {
  std::uint16_t symbols;
  std::uint8_t length;
  std::uint8_t count;
};

/// The four streams of a coded block, their tables and where their bytes go.
struct StreamsToDecode {
  /// Each stream's first byte; a stream ends where the next starts, the
  /// last at `end`, which StreamPadding readable bytes follow.
  std::array<const unsigned char*, PackStreams> starts{};
  const unsigned char* end = nullptr;
  std::array<unsigned char*, PackStreams> out{};   ///< where each stream's bytes go
  std::array<std::size_t, PackStreams> symbols{};  ///< how many each holds
  int limit = 0;                                   ///< the longest code, 1 to 12
  const SymbolEntry* singles = nullptr;            ///< 2^limit entries
  const PairEntry* pairs = nullptr;                ///< 2^limit entries, or null: one code a lookup
};

/// Decodes each stream's symbols into its place; sets taken[k] to the bits
/// stream k's codes took. Returns the first stream that ran out of its own
/// bits before its symbols did (the streams after it are not decoded), or
/// PackStreams when none did; a stream's last code may still end past its
/// end, which taken shows. Never reads beyond the padding, whatever the
/// bits. O(symbols).
int DecodeStreams(const StreamsToDecode& streams, std::array<std::uint64_t, PackStreams>& taken);

#endif  // HUFFMAN_PACK_BIT_STREAMS_H

//===- pack/bit_streams.h - A coded block's four streams, written and read -*- C++ -*-===//
///
/// \file
/// The inner loops of the block coder: the codes of a block's four quarters
/// written into its four bit streams, and the four streams decoded back,
/// each four at once, without a branch per code, with the tables they use.
/// Each loop is built twice, for the target's baseline and for AVX2 and
/// BMI2 (processor.h), and the one the processor runs is taken at run time.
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

/// The bits a lookup of several codes reads: its table has 2^MultiBits
/// entries, whatever the code's limit (at most MultiBits).
constexpr int MultiBits = 12;

/// The most codes one lookup of several gives.
constexpr int MultiCodes = 3;

/// The bytes of the table of several codes a lookup, in three parts one
/// after the other (so that one pointer reaches all three): the codes' bytes
/// of each of the 2^MultiBits entries, four each (up to MultiCodes of them,
/// the first lowest; those past the last meaningless), then each entry's
/// bits, then how many codes each holds.
constexpr std::size_t MultiTableBytes = std::size_t{4 + 1 + 1} << MultiBits;

/// The tables a block's streams are decoded with, each indexed by a
/// stream's next bits (the first bit lowest).
struct DecodeTables {
  int limit = 0;  ///< the longest code, 1 to MultiBits
  /// By the next MultiBits bits (2^MultiBits entries, whatever the limit):
  /// the byte of the code they start with, and its length.
  const std::uint8_t* symbols = nullptr;
  const std::uint8_t* lengths = nullptr;
  /// By the next MultiBits bits, the codes that end within them
  /// (MultiTableBytes), or null.
  const std::uint8_t* multiples = nullptr;
};

/// Fills the table of several codes a lookup (MultiTableBytes at
/// \p multiples) from the single ones of \p tables. O(2^MultiBits).
void BuildMultiTable(const DecodeTables& tables, std::uint8_t* multiples);

/// The four streams of a coded block, their tables and where their bytes go.
struct StreamsToDecode {
  /// Each stream's first byte; a stream ends where the next starts, the
  /// last at `end`, which StreamPadding readable bytes follow.
  std::array<const unsigned char*, PackStreams> starts{};
  const unsigned char* end = nullptr;
  std::array<unsigned char*, PackStreams> out{};   ///< where each stream's bytes go
  std::array<std::size_t, PackStreams> symbols{};  ///< how many each holds
  DecodeTables tables;                             ///< several codes a lookup when they are there
};

/// Decodes each stream's symbols into its place; sets taken[k] to the bits
/// stream k's codes took. Returns the first stream that ran out of its own
/// bits before its symbols did (the streams after it are not decoded), or
/// PackStreams when none did; a stream's last code may still end past its
/// end, which taken shows. Never reads beyond the padding, whatever the
/// bits, nor writes outside each stream's place. O(symbols).
int DecodeStreams(const StreamsToDecode& streams, std::array<std::uint64_t, PackStreams>& taken);

#endif  // HUFFMAN_PACK_BIT_STREAMS_H

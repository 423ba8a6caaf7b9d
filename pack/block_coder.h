//===- pack/block_coder.h - One block of a packed file, coded and decoded -*- C++ -*-===//
///
/// \file
/// A block of a packed file (docs/packed-file.md) made from its bytes and
/// read back into them, without any input or output: BlockEncoder codes the
/// bytes of one block into its frame (kind, size, checksum and data),
/// BlockDecoder checks a frame and decodes it. A block's checksum is seeded
/// by BlockSeed, from the file's id and the block's place in it, so that a
/// block is accepted only in the file and the place it was made for. Each
/// coder keeps the buffers of one block and is used by one thread at a time;
/// several of them can code the blocks of one file side by side.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_BLOCK_CODER_H
#define HUFFMAN_PACK_BLOCK_CODER_H

#include "pack/code_lengths.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The longest code BlockEncoder gives a byte, and the longest a decoder
/// takes: its decoding table has 2^limit entries.
constexpr int PackLengthLimit = 11;
constexpr int PackMaxLengthLimit = 12;
/// The bytes of a block at most, as a power of two: what the packer writes,
/// and the range a reader takes.
constexpr int PackBlockBits = 18;
constexpr int PackMinBlockBits = 12;
constexpr int PackMaxBlockBits = 20;
/// The interleaved streams of a coded block.
constexpr int PackStreams = 4;

/// The kind byte that opens each block, and the end.
enum class PackBlockKind : std::uint8_t { End = 0, Stored = 1, Coded = 2, Repeated = 3 };

/// The head of every block's frame: kind, size and checksum.
constexpr std::size_t PackBlockHead = 1 + 4 + 4;
/// The head of a coded block's frame: the block head, the code lengths (two
/// a byte) and the byte lengths of the streams.
constexpr std::size_t PackCodedHead = PackBlockHead + PackSymbols / 2 + std::size_t{4} * PackStreams;

/// The seed of the checksum of block \p index (1 for the first) of the file
/// whose id is \p fileId: the XXH3 hash of the index, seeded by the id, so
/// that no two places of any files share one (but by chance, 2^-64). O(1).
std::uint64_t BlockSeed(std::uint64_t fileId, std::uint64_t index);

/// Bytes held elsewhere.
struct ByteSpan {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

/// A block's frame as BlockEncoder made it: its pieces, to be written one
/// after the other, and the block's checksum whole (the frame holds its low
/// 32 bits). The pieces point into the encoder's buffers and, for a stored
/// block, into the bytes given; they last until the encoder codes again.
struct EncodedBlock {
  std::array<ByteSpan, 1 + PackStreams> pieces{};
  std::size_t count = 0;                   ///< the pieces in use
  std::uint64_t hash = 0;                  ///< the XXH3 hash of the block's bytes, with its seed
  [[nodiscard]] std::size_t Size() const;  ///< the frame's bytes
};

/// The coder of one block at a time, with its buffers.
class BlockEncoder {
public:
  /// An encoder of blocks of up to 2^blockBits bytes (PackMinBlockBits to
  /// PackMaxBlockBits). O(2^blockBits); allocates about 1.5 x 2^blockBits
  /// bytes for the streams, and a table of 256 KiB.
  explicit BlockEncoder(int blockBits = PackBlockBits);

  /// The frame of the block of \p size bytes at \p data (1 to the block
  /// size), its checksum seeded by \p seed (BlockSeed): the byte and a count
  /// when one byte fills it, its Huffman code of PackLengthLimit bits at most
  /// when that makes it smaller, else the bytes as they are. O(size); the
  /// result points into this encoder and into \p data.
  EncodedBlock Encode(const unsigned char* data, std::size_t size, std::uint64_t seed);

private:
  /// Codes the four quarters of the block into the four streams; their byte
  /// lengths in \p ends.
  void EncodeStreams(const unsigned char* data, std::size_t size, std::array<std::size_t, PackStreams>& ends);

  std::size_t streamRoom;                          // the bytes kept for each stream
  std::vector<unsigned char> streams;              // the four streams, streamRoom bytes apart
  std::vector<std::uint32_t> pairs;                // the codes of two bytes at once
  std::array<std::uint32_t, PackSymbols> entries;  // each byte's code, reversed, and its length above
  std::array<unsigned char, PackCodedHead> head;   // the frame's head
};

/// A block's bytes as BlockDecoder decoded them, and their checksum whole.
/// The bytes are in the decoder's buffers, until it decodes again.
struct DecodedBlock {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::uint64_t hash = 0;  ///< the XXH3 hash of the bytes, with the block's seed
};

/// The decoder of one block at a time: a frame is read into Frame() in two
/// steps, its head (HeadSize bytes, which Measure checks and which give the
/// frame's size) and the rest, and then decoded; every length, size and
/// stream end is checked, and the bytes are given only when the checksum
/// matches.
class BlockDecoder {
public:
  /// A decoder of the blocks of a file whose codes are at most \p limit bits
  /// (1 to PackMaxLengthLimit) and whose blocks hold at most 2^blockBits
  /// bytes (PackMinBlockBits to PackMaxBlockBits). O(1); allocates about
  /// 2 x 2^blockBits bytes, and its tables take 6 x 2^limit more once it
  /// decodes.
  BlockDecoder(int limit, int blockBits);

  /// Where the frame goes: room for the largest frame a block can have, and
  /// for the zeros decoding reads past its end. O(1).
  unsigned char* Frame() { return frame.get(); }

  /// The bytes of the head of a frame of \p kind: PackBlockHead, or
  /// PackCodedHead for a coded block; 1 for a kind that is not a block's,
  /// which Measure refuses. O(1).
  static std::size_t HeadSize(unsigned char kind);

  /// Checks the head of the frame at Frame() (its HeadSize bytes) and sets
  /// \p frameSize to the whole frame's bytes. On a fault, what is wrong
  /// with the block ("its code lengths do not make a complete prefix
  /// code"); else empty. O(256).
  std::string Measure(std::size_t& frameSize) const;

  /// Decodes the frame at Frame(), whose head Measure accepted, and checks
  /// its bytes against the checksum made with \p seed (BlockSeed; 0 for a
  /// file of version 1). On a fault, what is wrong with the block, and
  /// \p block is left as it was; else empty. O(size + 2^limit).
  std::string Decode(std::uint64_t seed, DecodedBlock& block);

private:
  std::string DecodeCoded(std::size_t size);
  void BuildTables(const CodeLengths& lengths);

  int limit;
  std::size_t blockSize;
  // Left uninitialized: every byte is written before it is read.
  std::unique_ptr<unsigned char[]> frame;   // the frame, and zeros after a coded block's streams
  std::unique_ptr<unsigned char[]> output;  // a coded or repeated block's bytes
  std::vector<std::uint16_t> table;         // by the next `limit` bits: symbol, and length above
  std::vector<std::uint32_t> pairs;         // by the next `limit` bits: one or two symbols
};

#endif  // HUFFMAN_PACK_BLOCK_CODER_H

//===- pack/packed_file.h - Packed files, written and read ------*- C++ -*-===//
///
/// \file
/// The packed file of huffman-trace --compress (docs/packed-file.md): a
/// header with the file's id, blocks each with a code of its own given as
/// canonical code lengths (or stored, or one byte repeated) and a checksum
/// tied to the file and to the block's place, and an end with the original
/// size and a checksum of the whole. PackStream writes one, UnpackStream
/// reads one back (of either version); both work block by block in bounded
/// memory, through pack/block_coder.h, on PackWriter and UnpackReader,
/// which do the same without any input or output, for callers that bring
/// their own.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_PACKED_FILE_H
#define HUFFMAN_PACK_PACKED_FILE_H

#include "pack/block_coder.h"
#include "pack/checksum.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

/// The first four bytes of every packed file.
constexpr char PackMagic[4] = {'\x89', 'H', 'U', 'F'};
/// The version of the format PackStream writes; UnpackStream reads it and
/// version 1, whose blocks are not tied to their file and place.
constexpr std::uint8_t PackVersion = 2;

/// The bytes of the header a packed file of PackVersion starts with, and of
/// the end it stops with.
constexpr std::size_t PackHeaderBytes = 20;
constexpr std::size_t PackEndBytes = 1 + 8 + 8;  // kind, size, checksum

/// What one call of a PackReader read.
struct PackRead {
  std::size_t size = 0;  ///< the bytes read
  bool failed = false;   ///< reading failed after them: nothing more comes
};

/// Reads up to \p size bytes into \p to. Fewer come only at the end of the
/// input (none there) or when reading fails, which the reader says; what
/// failed, the reader's caller keeps for itself.
using PackReader = std::function<PackRead(char* to, std::size_t size)>;

/// What a packing or unpacking came to.
struct PackResult {
  std::string error;        ///< what is wrong with the input; empty on success
  bool readFailed = false;  ///< reading failed, and the work stopped there
  std::uint64_t read = 0;   ///< the bytes read
  std::uint64_t written = 0;
};

/// How PackStream packs.
struct PackOptions {
  /// The file's id, which each block's checksum is tied to: any 64-bit
  /// number, a different one for every file (huffman-trace draws it at
  /// random).
  std::uint64_t fileId = 0;
  /// The bytes of a block at most, as a power of two (PackMinBlockBits to
  /// PackMaxBlockBits).
  int blockBits = PackBlockBits;
};

/// The writing of one packed file, version PackVersion, without any input or
/// output: its header, each block's frame in turn, and its end, to be written
/// one after the other. Blocks may hold any number of bytes from 1 to the
/// block size; PackStream gives it whole blocks but the last. Used by one
/// thread at a time.
class PackWriter {
public:
  /// A writer of the file \p options describe. O(block); allocates the
  /// block coder's buffers (BlockEncoder).
  explicit PackWriter(const PackOptions& options);

  /// The header, the file's first bytes. O(1); it lives as long as the writer.
  [[nodiscard]] ByteSpan Header() const { return {header.data(), header.size()}; }
  /// The bytes of a block at most. O(1).
  [[nodiscard]] std::size_t BlockSize() const { return std::size_t{1} << blockBits; }
  /// The frame of the next block, the \p size bytes at \p data (1 to
  /// BlockSize()). O(size); the frame points into the writer and into
  /// \p data, until the next block.
  EncodedBlock Block(const unsigned char* data, std::size_t size);
  /// The end, after the last block: the sum of the blocks' sizes and the
  /// checksum of their hashes. O(1); it lives as long as the writer.
  ByteSpan End();

private:
  int blockBits;
  std::uint64_t fileId;
  std::array<unsigned char, PackHeaderBytes> header{};
  std::array<unsigned char, PackEndBytes> end{};
  BlockEncoder encoder;
  std::unique_ptr<ContentHash> blocks;  // the end's checksum, of the blocks' hashes
  std::uint64_t index = 0;              // the blocks so far
  std::uint64_t total = 0;              // their bytes
};

/// The reading of one packed file (of either version) without any input or
/// output: it says how many bytes its next step wants and where they go,
/// takes them, and gives each block's bytes once its checksum matched in its
/// place. Every fault is found as soon as the bytes that show it are taken,
/// and named as UnpackStream names it. Used by one thread at a time.
class UnpackReader {
public:
  /// A reader at the start of a file. O(1); the decoder is made once the
  /// header is read (BlockDecoder).
  UnpackReader();
  ~UnpackReader();
  UnpackReader(const UnpackReader&) = delete;
  UnpackReader& operator=(const UnpackReader&) = delete;

  /// The bytes that finish the step under way (part of the header, a
  /// block's kind, head or rest, the end); 0 once the end is read and
  /// checked, or after a fault. A reader that reads this many never reads
  /// past the file's end. O(1).
  [[nodiscard]] std::size_t Wanted() const { return want - have; }
  /// Where the wanted bytes go: room for Wanted() of them. O(1).
  unsigned char* Space() { return at + have; }
  /// Takes the \p size bytes (1 to Wanted()) just put at Space(). When they
  /// finish a block whose checksum matched, its bytes are in \p block (which
  /// is left as it was otherwise); they last until the next call. Returns
  /// what is wrong with the file, or an empty string. O(size), and a block's
  /// decoding when they finish one.
  std::string Take(std::size_t size, DecodedBlock& block);

  /// Whether the end was read and matched: the whole file is checked, if
  /// nothing follows it. O(1).
  [[nodiscard]] bool Done() const { return step == Step::Done; }
  /// What is wrong with a file that ends where the bytes taken end: that it
  /// is cut short there ("it ends early, at byte 31, inside block 1: the
  /// file is cut short"), or nothing once Done(). O(1).
  [[nodiscard]] std::string Ended() const;
  /// What is wrong with bytes that follow the end. O(1).
  [[nodiscard]] std::string Trailing() const;

  [[nodiscard]] std::uint64_t Offset() const { return offset; }     ///< the bytes taken
  [[nodiscard]] std::uint64_t Unpacked() const { return written; }  ///< the original bytes given
  [[nodiscard]] std::uint64_t Blocks() const { return index; }      ///< the blocks given

private:
  enum class Step { HeaderStart, HeaderRest, Kind, Head, Frame, End, Done, Failed };
  /// Moves to \p next, which wants \p size bytes at \p to.
  void Expect(Step next, unsigned char* to, std::size_t size);
  std::string Advance(DecodedBlock& block);
  std::string ReadHeaderStart();
  std::string ReadHeader();
  std::string ReadKind();
  std::string ReadHead();
  std::string ReadFrame(DecodedBlock& block);
  std::string ReadEnd();
  [[nodiscard]] std::string CutShort(const std::string& where) const;

  Step step = Step::HeaderStart;
  unsigned char* at = nullptr;  // where the bytes of the step go
  std::size_t want = 0;         // the bytes the step takes
  std::size_t have = 0;         // those taken so far
  std::array<unsigned char, PackHeaderBytes> header{};
  std::array<unsigned char, PackEndBytes - 1> end{};  // after its kind
  std::unique_ptr<BlockDecoder> decoder;
  // Version 2: the hash of the blocks' hashes, seeded by the file's id;
  // version 1: the hash of the content.
  std::unique_ptr<ContentHash> endHash;
  int version = 0;
  std::uint64_t fileId = 0;
  std::uint64_t offset = 0;   // bytes taken
  std::uint64_t start = 0;    // where the block under way starts
  std::uint64_t index = 0;    // the blocks given
  std::uint64_t written = 0;  // their bytes
  std::size_t head = 0;       // the head of the block under way
};

/// Reads the input block by block through \p read and writes its packed
/// file, version PackVersion, to \p out. The header goes out with the first
/// block (or the end): a read that fails before leaves \p out empty. A read
/// that fails stops it at once (readFailed): the block it was reading and
/// the end are not written, so that the file reads as cut short. A write
/// that fails stops it after the block whose write failed (the error is
/// empty: the caller tests the stream). O(size); memory O(block).
PackResult PackStream(const PackReader& read, std::ostream& out, const PackOptions& options);

/// Reads a packed file through \p read and writes the original bytes to
/// \p out, block by block, each only after its checksum matched: in a file
/// of version 2 that is the checksum of this file's block in this place, so
/// that what is written is always the original's first blocks, whole and in
/// order. Refuses, with what is wrong in the error, a file that is not a
/// packed file, of another version, a header or a block that breaks the
/// format (sizes, code lengths that are not a complete prefix code, streams
/// that end early or hold bits beyond their symbols), a block or content
/// checksum that does not match, a truncation, and bytes after the end; a
/// read that fails stops it (readFailed, and no error). O(size); memory
/// O(block).
PackResult UnpackStream(const PackReader& read, std::ostream& out);

#endif  // HUFFMAN_PACK_PACKED_FILE_H

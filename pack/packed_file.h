//===- pack/packed_file.h - Packed files, written and read ------*- C++ -*-===//
///
/// \file
/// The packed file of huffman-trace --compress (docs/packed-file.md): a
/// header with the file's id, blocks each with a code of its own given as
/// canonical code lengths (or stored, or one byte repeated) and a checksum
/// tied to the file and to the block's place, and an end with the original
/// size and a checksum of the whole. PackStream writes one, UnpackStream
/// reads one back (of either version); both work block by block in bounded
/// memory, through pack/block_coder.h.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_PACKED_FILE_H
#define HUFFMAN_PACK_PACKED_FILE_H

#include "pack/block_coder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

/// The first four bytes of every packed file.
constexpr char PackMagic[4] = {'\x89', 'H', 'U', 'F'};
/// The version of the format PackStream writes; UnpackStream reads it and
/// version 1, whose blocks are not tied to their file and place.
constexpr std::uint8_t PackVersion = 2;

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

//===- pack/packed_file.h - Packed files, written and read ------*- C++ -*-===//
///
/// \file
/// The packed file of huffman-trace --compress (docs/packed-file.md): a
/// header, blocks each with a code of its own given as canonical code
/// lengths (or stored, or one byte repeated), and an end with the original
/// size and a checksum of the content. PackStream writes one, UnpackStream
/// reads one back; both work block by block in bounded memory.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_PACKED_FILE_H
#define HUFFMAN_PACK_PACKED_FILE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

/// The first four bytes of every packed file.
constexpr char PackMagic[4] = {'\x89', 'H', 'U', 'F'};
/// The version of the format this program writes and reads.
constexpr std::uint8_t PackVersion = 1;
/// The longest code PackStream gives a byte, and the longest UnpackStream
/// takes: its decoding table has 2^limit entries.
constexpr int PackLengthLimit = 11;
constexpr int PackMaxLengthLimit = 12;
/// The bytes of a block, as a power of two: what PackStream writes, and the
/// range UnpackStream takes.
constexpr int PackBlockBits = 18;
constexpr int PackMinBlockBits = 12;
constexpr int PackMaxBlockBits = 20;
/// The interleaved streams of a coded block.
constexpr int PackStreams = 4;

/// The kind byte that opens each block, and the end.
enum class PackBlockKind : std::uint8_t { End = 0, Stored = 1, Coded = 2, Repeated = 3 };

/// Reads up to \p size bytes into \p to and returns how many it read: fewer
/// only at the end of the input (0 there), or on a read error, which the
/// caller of PackStream or UnpackStream finds out for itself.
using PackReader = std::function<std::size_t(char* to, std::size_t size)>;

/// What a packing or unpacking came to.
struct PackResult {
  std::string error;       ///< what is wrong with the input; empty on success
  std::uint64_t read = 0;  ///< the bytes read
  std::uint64_t written = 0;
};

/// Reads the input block by block through \p read and writes its packed file
/// to \p out. O(size); memory O(block). Fails only when \p out does: it stops
/// at the block whose write failed (the error is empty: the caller tests the
/// stream).
PackResult PackStream(const PackReader& read, std::ostream& out);

/// Reads a packed file through \p read and writes the original bytes to
/// \p out, block by block, each after its checksum is checked, so that no
/// damaged block is written. Refuses, with what is wrong in the error, a file
/// that is not a packed file, another version, a header or a block that
/// breaks the format (sizes, code lengths that are not a complete prefix
/// code, streams that end early or hold bits beyond their symbols), a block
/// or content checksum that does not match, a truncation, and bytes after the
/// end. O(size); memory O(block).
PackResult UnpackStream(const PackReader& read, std::ostream& out);

#endif  // HUFFMAN_PACK_PACKED_FILE_H

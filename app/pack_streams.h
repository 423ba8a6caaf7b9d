//===- app/pack_streams.h - Packing and unpacking an open file --*- C++ -*-===//
///
/// \file
/// The packing and unpacking of an open C stream into a std::ostream, on the
/// huffpack library's Packer and Unpacker, with the reading errors worded as
/// both programs word them ("cannot read NAME at byte N: REASON") and a
/// report after each block, for a progress line. huffman-trace's --compress
/// and --decompress and every mode of huffpack run through these two.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_PACK_STREAMS_H
#define HUFFMAN_APP_PACK_STREAMS_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

/// What a packing or an unpacking came to.
struct StreamOutcome {
  /// What went wrong, "NAME: WHAT" for a packed file that is not sound,
  /// "cannot read NAME[ at byte N]: REASON", "out of memory"; empty when
  /// nothing did (a failed write shows on the output stream).
  std::string error;
  std::uint64_t read = 0;     ///< the bytes read
  std::uint64_t written = 0;  ///< the bytes written
  std::uint64_t blocks = 0;   ///< the blocks packed, or unpacked and checked
};

/// Called after each block with the bytes read so far.
using BlockReport = std::function<void(std::uint64_t read)>;

/// Packs what \p in reads, \p name in messages, into \p out, a block at a
/// time, with \p threads (0 for one per core) and a file id drawn at random.
/// A read that fails stops it at once: the block being read and the end are
/// not written, so that what was written is refused as cut short. O(size);
/// memory O(block).
StreamOutcome PackOpenFile(std::FILE* in, const std::string& name, std::ostream& out, unsigned threads,
                           const BlockReport& report = nullptr);

/// Unpacks the packed file \p in reads into \p out, each block written only
/// once its checksum matched in its place. O(size); memory O(block).
StreamOutcome UnpackOpenFile(std::FILE* in, const std::string& name, std::ostream& out,
                             const BlockReport& report = nullptr);

#endif  // HUFFMAN_APP_PACK_STREAMS_H

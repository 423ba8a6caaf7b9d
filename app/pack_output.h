//===- app/pack_output.h - huffman-trace --compress and --decompress -*- C++ -*-===//
///
/// \file
/// The outputs that replace the trace with --compress and --decompress: a
/// file (or standard input) packed into a packed file, and a packed file
/// unpacked into the original bytes.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_PACK_OUTPUT_H
#define HUFFMAN_APP_PACK_OUTPUT_H

#include <ostream>
#include <string>

/// Packs the file at \p path ("-" for standard input) into \p out, under a
/// file id drawn at random (asking for a bigger pipe when standard output is
/// one, see WidenOutputPipe). Returns "cannot open NAME: REASON" or "cannot
/// read NAME[ at byte N]: REASON" when it cannot be opened or read (a read
/// that fails partway leaves the packed file without its end, cut short),
/// "NAME: input file is output file" before reading when standard output is
/// the file itself, or an empty string (a failed write shows on \p out).
/// O(size), memory O(block).
std::string WritePacked(std::ostream& out, const std::string& path);

/// Unpacks the packed file at \p path ("-" for standard input) into \p out
/// (with a bigger pipe, likewise), block by block, each block written only
/// after its checksum matched. Returns the reading errors and the refusal of
/// its own output as WritePacked does, "NAME: REASON" for a file that is not
/// a sound packed file (docs/packed-file.md), or an empty string. O(size),
/// memory O(block).
std::string WriteUnpacked(std::ostream& out, const std::string& path);

#endif  // HUFFMAN_APP_PACK_OUTPUT_H

//===- app/pack_output.cpp - huffman-trace --compress and --decompress ----===//
///
/// \file
/// The file opened, refused when it is standard output too, and packed or
/// unpacked by app/pack_streams.h, as huffpack does it.
///
//===----------------------------------------------------------------------===//
#include "app/pack_output.h"

#include "app/pack_streams.h"
#include "app/platform.h"
#include "app/text_input.h"
#include "strings/quoted.h"

#include <cstdio>

namespace {

std::string NameOf(const std::string& path) { return path == "-" ? "standard input" : Quoted(path); }

/// Opens \p path and runs \p work over it, with the name it has in
/// messages; the error of either. A file that is standard output too is
/// refused before it is read.
template <typename Work> std::string OverFile(const std::string& path, Work work) {
  OwnedFile opened;
  std::FILE* in = nullptr;
  if (std::string error = OpenInput(path, NameOf(path), opened, in); !error.empty()) {
    return error;
  }
  if (ReadsStandardOutput(in)) {
    return NameOf(path) + ": input file is output file";
  }
  WidenOutputPipe();
  return work(in, NameOf(path)).error;
}

}  // namespace

std::string WritePacked(std::ostream& out, const std::string& path) {
  return OverFile(path, [&out](std::FILE* in, const std::string& name) { return PackOpenFile(in, name, out, 1); });
}

std::string WriteUnpacked(std::ostream& out, const std::string& path) {
  return OverFile(path, [&out](std::FILE* in, const std::string& name) { return UnpackOpenFile(in, name, out); });
}

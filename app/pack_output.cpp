//===- app/pack_output.cpp - huffman-trace --compress and --decompress ----===//
///
/// \file
/// The file opened and read with the C library, the packing or unpacking of
/// pack/packed_file.h in between, and the reading error, which comes first
/// (a file that could not be read looks cut short).
///
//===----------------------------------------------------------------------===//
#include "app/pack_output.h"

#include "app/platform.h"
#include "app/text_input.h"
#include "pack/packed_file.h"
#include "strings/quoted.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string NameOf(const std::string& path) { return path == "-" ? "standard input" : Quoted(path); }

/// Opens \p path and runs \p work over it; its error as "NAME: REASON".
template <typename Work> std::string OverFile(const std::string& path, Work work) {
  OwnedFile opened;
  std::FILE* in = nullptr;
  if (std::string error = OpenInput(path, NameOf(path), opened, in); !error.empty()) {
    return error;
  }
  int readErrno = 0;
  const PackReader read = [in, &readErrno](char* to, std::size_t size) {
    const std::size_t got = std::fread(to, 1, size, in);
    if (got < size && std::ferror(in) != 0 && readErrno == 0) {
      readErrno = errno;
    }
    return got;
  };
  const PackResult result = work(read);
  if (std::ferror(in) != 0) {
    return "cannot read " + NameOf(path) + ": " + std::strerror(readErrno);
  }
  return result.error.empty() ? "" : NameOf(path) + ": " + result.error;
}

}  // namespace

std::string WritePacked(std::ostream& out, const std::string& path) {
  WidenOutputPipe();
  return OverFile(path, [&out](const PackReader& read) { return PackStream(read, out); });
}

std::string WriteUnpacked(std::ostream& out, const std::string& path) {
  WidenOutputPipe();
  return OverFile(path, [&out](const PackReader& read) { return UnpackStream(read, out); });
}

//===- app/pack_output.cpp - huffman-trace --compress and --decompress ----===//
///
/// \file
/// The file opened and read with the C library, the packing or unpacking of
/// pack/packed_file.h in between, a file id drawn at random for each packed
/// file, and the reading error, which comes first (a file that could not be
/// read looks cut short, and a packing it stops writes no end).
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
#include <exception>
#include <random>

namespace {

std::string NameOf(const std::string& path) { return path == "-" ? "standard input" : Quoted(path); }

/// Opens \p path and runs \p work over it; its error as "NAME: REASON". A
/// file that is standard output too is refused before it is read.
template <typename Work> std::string OverFile(const std::string& path, Work work) {
  OwnedFile opened;
  std::FILE* in = nullptr;
  if (std::string error = OpenInput(path, NameOf(path), opened, in); !error.empty()) {
    return error;
  }
  if (ReadsStandardOutput(in)) {
    return NameOf(path) + ": input file is output file";
  }
  int readErrno = 0;
  const PackReader read = [in, &readErrno](char* to, std::size_t size) {
    PackRead got{std::fread(to, 1, size, in), false};
    if (got.size < size && std::ferror(in) != 0) {
      readErrno = errno;
      got.failed = true;
    }
    return got;
  };
  const PackResult result = work(read);
  if (result.readFailed) {
    const std::string place = result.read == 0 ? "" : " at byte " + std::to_string(result.read);
    return "cannot read " + NameOf(path) + place + ": " + std::strerror(readErrno);
  }
  return result.error.empty() ? "" : NameOf(path) + ": " + result.error;
}

/// A file id from the system's source of random numbers (std::random_device:
/// the processor's or the kernel's on Linux, rand_s on Windows), so that no
/// two packed files share one but by chance.
std::uint64_t RandomFileId() {
  std::random_device random;
  const std::uint64_t high = random();
  return (high << 32U) | random();
}

}  // namespace

std::string WritePacked(std::ostream& out, const std::string& path) {
  PackOptions options;
  try {
    options.fileId = RandomFileId();
  } catch (const std::exception& error) {
    return std::string("cannot draw a random file id: ") + error.what();
  }
  WidenOutputPipe();
  return OverFile(path, [&out, &options](const PackReader& read) { return PackStream(read, out, options); });
}

std::string WriteUnpacked(std::ostream& out, const std::string& path) {
  WidenOutputPipe();
  return OverFile(path, [&out](const PackReader& read) { return UnpackStream(read, out); });
}

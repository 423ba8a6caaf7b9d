//===- app/pack_streams.cpp - Packing and unpacking an open file ----------===//
///
/// \file
/// The C library reads; pack/'s PackStream and UnpackStream pack and check,
/// their blocks on the threads asked for; the reading error comes first (a
/// file that could not be read looks cut short, and a packing it stops
/// writes no end).
///
//===----------------------------------------------------------------------===//
#include "app/pack_streams.h"

#include "pack/packed_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

namespace {

std::string CannotRead(const std::string& name, std::uint64_t at, int error) {
  const std::string place = at == 0 ? "" : " at byte " + std::to_string(at);
  return "cannot read " + name + place + ": " + std::strerror(error);
}

/// A reader of \p in that fails where the C library's stream fails (not
/// where it merely ends), its error number in \p error.
PackReader FileReader(std::FILE* in, int& error) {
  return [in, &error](char* to, std::size_t size) {
    PackRead got{std::fread(to, 1, size, in), false};
    if (got.size < size && std::ferror(in) != 0) {
      error = errno;
      got.failed = true;
    }
    return got;
  };
}

/// The outcome of \p result, the packing or unpacking of \p name.
StreamOutcome Outcome(const PackResult& result, const std::string& name, int readError) {
  StreamOutcome outcome;
  outcome.read = result.read;
  outcome.written = result.written;
  outcome.blocks = result.blocks;
  if (result.readFailed) {
    outcome.error = CannotRead(name, result.read, readError);
  } else if (!result.error.empty()) {
    outcome.error = name + ": " + result.error;
  }
  return outcome;
}

/// Runs \p work, the lack of memory and the threads that could not start
/// its outcome's error.
template <typename Work> StreamOutcome Guarded(Work work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return StreamOutcome{"out of memory"};
  } catch (const std::exception& error) {  // oneTBB's, when it cannot start its threads
    return StreamOutcome{std::string("cannot run the threads: ") + error.what()};
  }
}

/// The threads of \p threads, as the pipeline takes them.
int Threads(unsigned threads) { return static_cast<int>(std::min(threads, 1024U)); }

}  // namespace

StreamOutcome PackOpenFile(std::FILE* in, const std::string& name, std::ostream& out, unsigned threads,
                           const BlockReport& report) {
  return Guarded([&] {
    PackOptions options;
    try {
      options.fileId = RandomFileId();
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      return StreamOutcome{std::string("cannot draw a random file id: ") + error.what()};
    }
    options.threads = Threads(threads);
    options.progress = report;
    int error = 0;
    const PackResult result = PackStream(FileReader(in, error), out, options);
    return Outcome(result, name, error);
  });
}

StreamOutcome UnpackOpenFile(std::FILE* in, const std::string& name, std::ostream& out, unsigned threads,
                             const BlockReport& report) {
  return Guarded([&] {
    UnpackOptions options;
    options.threads = Threads(threads);
    options.progress = report;
    int error = 0;
    const PackResult result = UnpackStream(FileReader(in, error), out, options);
    return Outcome(result, name, error);
  });
}

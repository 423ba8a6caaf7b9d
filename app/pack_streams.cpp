//===- app/pack_streams.cpp - Packing and unpacking an open file ----------===//
///
/// \file
/// The C library reads; the huffpack library packs and checks; the reading
/// error comes first (a file that could not be read looks cut short, and a
/// packing it stops writes no end).
///
//===----------------------------------------------------------------------===//
#include "app/pack_streams.h"

#include <huffpack/huffpack.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

/// Reads up to \p size bytes into \p to, until the input ends or fails; the
/// C library's error number of a failure in \p error (0 for none).
std::size_t ReadFully(std::FILE* in, char* to, std::size_t size, int& error) {
  std::size_t got = 0;
  while (got < size) {
    const std::size_t now = std::fread(to + got, 1, size - got, in);
    got += now;
    if (now == 0 || std::ferror(in) != 0) {
      break;
    }
  }
  error = std::ferror(in) != 0 ? errno : 0;
  return got;
}

std::string CannotRead(const std::string& name, std::uint64_t at, int error) {
  const std::string place = at == 0 ? "" : " at byte " + std::to_string(at);
  return "cannot read " + name + place + ": " + std::strerror(error);
}

/// The error of \p failure, whose message names no file: "NAME: WHAT" for
/// what is wrong with the input.
std::string Worded(const huffpack::Error& failure, const std::string& name) {
  return failure.kind == huffpack::Error::Kind::Memory || failure.kind == huffpack::Error::Kind::System
             ? failure.message
             : name + ": " + failure.message;
}

void Put(std::ostream& out, huffpack::Bytes bytes, StreamOutcome& outcome) {
  out.write(reinterpret_cast<const char*>(bytes.data), static_cast<std::streamsize>(bytes.size));
  outcome.written += bytes.size;
}

}  // namespace

StreamOutcome PackOpenFile(std::FILE* in, const std::string& name, std::ostream& out, unsigned threads,
                           const BlockReport& report) {
  StreamOutcome outcome;
  huffpack::Options options;
  options.threads = threads;
  huffpack::Packer packer(options);
  huffpack::Result<huffpack::Bytes> header = packer.Header();
  if (!header) {
    outcome.error = Worded(header.error(), name);
    return outcome;
  }
  std::vector<char> block(huffpack::BlockSize());
  for (bool first = true;; first = false) {
    int error = 0;
    const std::size_t got = ReadFully(in, block.data(), block.size(), error);
    outcome.read += got;
    if (error != 0) {
      outcome.error = CannotRead(name, outcome.read, error);
      return outcome;  // neither the block being read nor the end is written
    }
    if (first) {
      Put(out, header.value(), outcome);
    }
    if (got == 0) {
      break;
    }
    const huffpack::Result<huffpack::Bytes> packed = packer.Block(block.data(), got);
    if (!packed) {
      outcome.error = Worded(packed.error(), name);
      return outcome;
    }
    Put(out, packed.value(), outcome);
    ++outcome.blocks;
    if (report) {
      report(outcome.read);
    }
    if (!out || got < block.size()) {
      if (!out) {
        return outcome;  // the caller reports the failed write
      }
      break;
    }
  }
  Put(out, packer.Finish().value(), outcome);
  return outcome;
}

StreamOutcome UnpackOpenFile(std::FILE* in, const std::string& name, std::ostream& out, const BlockReport& report) {
  StreamOutcome outcome;
  huffpack::Unpacker unpacker;
  std::vector<char> buffer;
  for (;;) {
    // Once the end is in, one byte more shows whether anything follows it.
    const std::size_t wanted = std::max<std::size_t>(unpacker.Wanted(), 1);
    buffer.resize(std::max(buffer.size(), wanted));
    int error = 0;
    const std::size_t got = ReadFully(in, buffer.data(), wanted, error);
    for (std::size_t at = 0; at < got;) {
      const huffpack::Result<huffpack::Fed> fed = unpacker.Feed(buffer.data() + at, got - at);
      if (!fed) {
        outcome.read += at;
        outcome.error = error != 0 ? CannotRead(name, outcome.read + got - at, error) : Worded(fed.error(), name);
        return outcome;
      }
      at += fed.value().used;
      if (fed.value().block.size > 0) {
        Put(out, fed.value().block, outcome);
        ++outcome.blocks;
        if (report) {
          report(outcome.read + at);
        }
        if (!out) {
          outcome.read += at;
          return outcome;  // the caller reports the failed write
        }
      }
    }
    outcome.read += got;
    if (error != 0) {
      outcome.error = CannotRead(name, outcome.read, error);
      return outcome;
    }
    if (got < wanted) {
      break;  // the input ended
    }
  }
  if (const huffpack::Result<huffpack::Totals> totals = unpacker.Finish(); !totals) {
    outcome.error = Worded(totals.error(), name);
  }
  return outcome;
}

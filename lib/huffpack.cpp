//===- lib/huffpack.cpp - The huffpack library ----------------------------===//
///
/// \file
/// The library's interface over pack/: Packer over PackWriter, Unpacker over
/// UnpackReader, and the buffers and streams over PackStream and
/// UnpackStream, which run their blocks on the threads asked for. Every lack
/// of memory and every failure of the system is caught here and returned as
/// an Error; nothing thrown inside escapes.
///
//===----------------------------------------------------------------------===//
#include <huffpack/huffpack.h>

#include "pack/packed_file.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <streambuf>

#ifndef HUFFPACK_VERSION
#define HUFFPACK_VERSION "unknown"
#endif

namespace huffpack {

namespace {

Error OutOfMemory() { return {Error::Kind::Memory, "out of memory"}; }

Bytes View(ByteSpan span) { return {span.data, span.size}; }

}  // namespace

const char* Version() { return HUFFPACK_VERSION; }

std::size_t BlockSize() { return std::size_t{1} << PackBlockBits; }

struct Packer::State {
  std::optional<PackWriter> writer;
  std::optional<Error> failed;       // why the packer cannot pack
  std::vector<unsigned char> frame;  // the last block's frame, in one piece
  Totals totals;
  bool finished = false;
};

Packer::Packer(const Options& options) {
  try {
    state = std::make_unique<State>();
    PackOptions packing;
    try {
      packing.fileId = options.fileId ? *options.fileId : RandomFileId();
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      state->failed = Error{Error::Kind::System, std::string("cannot draw a random file id: ") + error.what()};
      return;
    }
    state->writer.emplace(packing);
    state->frame.reserve(PackCodedHead + BlockSize());
    state->totals.written = PackHeaderBytes;
  } catch (const std::bad_alloc&) {
    if (state) {
      state->writer.reset();
      state->failed = OutOfMemory();
    }
  }
}

Packer::~Packer() = default;
Packer::Packer(Packer&&) noexcept = default;
Packer& Packer::operator=(Packer&&) noexcept = default;

Result<Bytes> Packer::Header() {
  if (!state) {
    return OutOfMemory();
  }
  if (state->failed) {
    return *state->failed;
  }
  return View(state->writer->Header());
}

Result<Bytes> Packer::Block(const void* data, std::size_t size) {
  if (!state) {
    return OutOfMemory();
  }
  if (state->failed) {
    return *state->failed;
  }
  if (state->finished) {
    return Error{Error::Kind::Usage, "a block after the end"};
  }
  if (size == 0 || size > BlockSize()) {
    return Error{Error::Kind::Usage, "a block of " + std::to_string(size) + " bytes; 1 to " +
                                         std::to_string(BlockSize()) + " are packed at once"};
  }
  const EncodedBlock coded = state->writer->Block(static_cast<const unsigned char*>(data), size);
  std::vector<unsigned char>& frame = state->frame;
  frame.clear();  // its room was taken when the packer was made: nothing is allocated here
  for (std::size_t i = 0; i < coded.count; ++i) {
    frame.insert(frame.end(), coded.pieces[i].data, coded.pieces[i].data + coded.pieces[i].size);
  }
  state->totals.read += size;
  state->totals.written += frame.size();
  ++state->totals.blocks;
  return Bytes{frame.data(), frame.size()};
}

Result<Bytes> Packer::Finish() {
  if (!state) {
    return OutOfMemory();
  }
  if (state->failed) {
    return *state->failed;
  }
  if (state->finished) {
    return Error{Error::Kind::Usage, "the end was given already"};
  }
  state->finished = true;
  const ByteSpan end = state->writer->End();
  state->totals.written += end.size;
  return View(end);
}

Totals Packer::Done() const { return state ? state->totals : Totals{}; }

struct Unpacker::State {
  UnpackReader reader;
  std::optional<Error> failed;
};

Unpacker::Unpacker() {
  try {
    state = std::make_unique<State>();
  } catch (const std::bad_alloc&) {
    // every call says so
  }
}

Unpacker::~Unpacker() = default;
Unpacker::Unpacker(Unpacker&&) noexcept = default;
Unpacker& Unpacker::operator=(Unpacker&&) noexcept = default;

std::size_t Unpacker::Wanted() const { return state ? state->reader.Wanted() : 0; }

Result<Fed> Unpacker::Feed(const void* data, std::size_t size) {
  if (!state) {
    return OutOfMemory();
  }
  if (state->failed) {
    return *state->failed;
  }
  UnpackReader& reader = state->reader;
  if (size == 0) {
    return Fed{};
  }
  if (reader.Done()) {
    state->failed = Error{Error::Kind::Damaged, reader.Trailing()};
    return *state->failed;
  }
  const std::size_t used = std::min(size, reader.Wanted());
  std::memcpy(reader.Space(), data, used);
  DecodedBlock block;
  try {
    if (std::string error = reader.Take(used, block); !error.empty()) {
      state->failed = Error{Error::Kind::Damaged, std::move(error)};
      return *state->failed;
    }
  } catch (const std::bad_alloc&) {
    state->failed = OutOfMemory();
    return *state->failed;
  }
  return Fed{used, {block.data, block.size}};
}

Result<Totals> Unpacker::Finish() const {
  if (!state) {
    return OutOfMemory();
  }
  if (state->failed) {
    return *state->failed;
  }
  const UnpackReader& reader = state->reader;
  if (!reader.Done()) {
    return Error{Error::Kind::Damaged, reader.Ended()};
  }
  return Totals{reader.Offset(), reader.Unpacked(), reader.Blocks()};
}

namespace {

Error WriteFailed() { return {Error::Kind::Write, "cannot write the output"}; }

Error ReadFailed(std::uint64_t read) {
  return {Error::Kind::Read, "cannot read the input at byte " + std::to_string(read)};
}

/// A reader of the \p size bytes at \p data.
PackReader MemoryReader(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  return [bytes, size, at = std::size_t{0}](char* to, std::size_t want) mutable {
    const std::size_t n = std::min(want, size - at);
    if (n != 0) {  // an empty buffer's data may be null
      std::memcpy(to, bytes + at, n);
    }
    at += n;
    return PackRead{n, false};
  };
}

/// A reader of \p in, which fails where the stream fails (not where it merely
/// ends), a stream that throws on failure included.
PackReader StreamReader(std::istream& in) {
  return [&in](char* to, std::size_t size) {
    try {
      in.read(to, static_cast<std::streamsize>(size));
      return PackRead{static_cast<std::size_t>(in.gcount()), in.bad()};
    } catch (const std::exception&) {
      return PackRead{0, true};
    }
  };
}

/// An output stream's buffer that appends to a vector.
class VectorOut : public std::streambuf {
public:
  explicit VectorOut(std::vector<unsigned char>& into) : bytes(into) {}

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    bytes.insert(bytes.end(), s, s + n);
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      bytes.push_back(static_cast<unsigned char>(c));
    }
    return traits_type::not_eof(c);
  }

private:
  std::vector<unsigned char>& bytes;
};

/// The threads of \p options, as the pipeline takes them.
int Threads(const Options& options) { return static_cast<int>(std::min(options.threads, 1024U)); }

/// What a packing or unpacking came to, in the library's terms.
Result<Totals> Outcome(const PackResult& result, const std::ostream& out) {
  if (!result.error.empty()) {
    return Error{Error::Kind::Damaged, result.error};
  }
  if (result.readFailed) {
    return ReadFailed(result.read);
  }
  if (!out) {
    return WriteFailed();
  }
  return Totals{result.read, result.written, result.blocks};
}

/// Runs \p work, the lack of memory and the threads that could not start
/// returned as Errors.
template <typename Work> auto Guarded(Work work) -> decltype(work()) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  } catch (const std::exception& error) {  // oneTBB's, when it cannot start its threads
    return Error{Error::Kind::System, std::string("cannot run the threads: ") + error.what()};
  }
}

/// How to pack with \p options: its id, or one drawn at random.
Result<PackOptions> Packing(const Options& options) {
  PackOptions packing;
  packing.threads = Threads(options);
  try {
    packing.fileId = options.fileId ? *options.fileId : RandomFileId();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    return Error{Error::Kind::System, std::string("cannot draw a random file id: ") + error.what()};
  }
  return packing;
}

Result<Totals> PackInto(const PackReader& read, std::ostream& out, const Options& options) {
  Result<PackOptions> packing = Packing(options);
  if (!packing) {
    return packing.error();
  }
  const PackResult result = PackStream(read, out, packing.value());
  return Outcome(result, out);
}

Result<Totals> UnpackInto(const PackReader& read, std::ostream& out, const Options& options) {
  UnpackOptions unpacking;
  unpacking.threads = Threads(options);
  const PackResult result = UnpackStream(read, out, unpacking);
  return Outcome(result, out);
}

}  // namespace

Result<std::vector<unsigned char>> Pack(const void* data, std::size_t size, const Options& options) {
  return Guarded([&]() -> Result<std::vector<unsigned char>> {
    std::vector<unsigned char> packed;
    packed.reserve(size + (size / BlockSize() + 1) * PackBlockHead + PackHeaderBytes + PackEndBytes);
    VectorOut buffer(packed);
    std::ostream out(&buffer);
    if (Result<Totals> totals = PackInto(MemoryReader(data, size), out, options); !totals) {
      return totals.error();
    }
    return packed;
  });
}

Result<std::vector<unsigned char>> Unpack(const void* data, std::size_t size, const Options& options) {
  return Guarded([&]() -> Result<std::vector<unsigned char>> {
    std::vector<unsigned char> original;
    VectorOut buffer(original);
    std::ostream out(&buffer);
    if (Result<Totals> totals = UnpackInto(MemoryReader(data, size), out, options); !totals) {
      return totals.error();
    }
    return original;
  });
}

Result<Totals> Pack(std::istream& in, std::ostream& out, const Options& options) {
  return Guarded([&] { return PackInto(StreamReader(in), out, options); });
}

Result<Totals> Unpack(std::istream& in, std::ostream& out, const Options& options) {
  return Guarded([&] { return UnpackInto(StreamReader(in), out, options); });
}

}  // namespace huffpack

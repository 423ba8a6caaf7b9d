//===- lib/huffpack.cpp - The huffpack library ----------------------------===//
///
/// \file
/// The library's interface over pack/: Packer over PackWriter, Unpacker over
/// UnpackReader, and the buffers and streams over those two. Every lack of
/// memory and every failure of the system is caught here and returned as an
/// Error; nothing thrown inside escapes.
///
//===----------------------------------------------------------------------===//
#include <huffpack/huffpack.h>

#include "pack/packed_file.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <random>

#ifndef HUFFPACK_VERSION
#define HUFFPACK_VERSION "unknown"
#endif

namespace huffpack {

namespace {

Error OutOfMemory() { return {Error::Kind::Memory, "out of memory"}; }

/// A file id from the system's source of random numbers (std::random_device:
/// the processor's or the kernel's on Linux, rand_s on Windows), so that no
/// two packed files share one but by chance. Throws what the device throws.
std::uint64_t RandomFileId() {
  std::random_device random;
  const std::uint64_t high = random();
  return (high << 32U) | random();
}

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

/// Appends \p bytes to \p to.
void Append(std::vector<unsigned char>& to, Bytes bytes) { to.insert(to.end(), bytes.data, bytes.data + bytes.size); }

/// Writes \p bytes to \p out; false when the stream has failed.
bool Put(std::ostream& out, Bytes bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data), static_cast<std::streamsize>(bytes.size));
  return static_cast<bool>(out);
}

Error WriteFailed() { return {Error::Kind::Write, "cannot write the output"}; }

Error ReadFailed(std::uint64_t read) {
  return {Error::Kind::Read, "cannot read the input at byte " + std::to_string(read)};
}

/// Reads up to \p size bytes into \p to; false when the stream failed (not
/// merely ended).
bool ReadSome(std::istream& in, std::vector<char>& to, std::size_t size, std::size_t& got) {
  try {
    in.read(to.data(), static_cast<std::streamsize>(size));
    got = static_cast<std::size_t>(in.gcount());
    return !in.bad();
  } catch (const std::exception&) {  // a stream that throws on failure
    got = 0;
    return false;
  }
}

}  // namespace

Result<std::vector<unsigned char>> Pack(const void* data, std::size_t size, const Options& options) {
  try {
    Packer packer(options);
    Result<Bytes> header = packer.Header();
    if (!header) {
      return header.error();
    }
    std::vector<unsigned char> packed;
    packed.reserve(size + (size / BlockSize() + 1) * PackBlockHead + PackHeaderBytes + PackEndBytes);
    Append(packed, header.value());
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t at = 0; at < size; at += BlockSize()) {
      Result<Bytes> block = packer.Block(bytes + at, std::min(BlockSize(), size - at));
      if (!block) {
        return block.error();
      }
      Append(packed, block.value());
    }
    Append(packed, packer.Finish().value());
    return packed;
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

Result<std::vector<unsigned char>> Unpack(const void* data, std::size_t size) {
  try {
    Unpacker unpacker;
    std::vector<unsigned char> original;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t at = 0; at < size;) {
      Result<Fed> fed = unpacker.Feed(bytes + at, size - at);
      if (!fed) {
        return fed.error();
      }
      at += fed.value().used;
      Append(original, fed.value().block);
    }
    if (Result<Totals> totals = unpacker.Finish(); !totals) {
      return totals.error();
    }
    return original;
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

Result<Totals> Pack(std::istream& in, std::ostream& out, const Options& options) {
  try {
    Packer packer(options);
    std::vector<char> block(BlockSize());
    for (bool first = true;; first = false) {
      std::size_t got = 0;
      if (!ReadSome(in, block, block.size(), got)) {
        return ReadFailed(packer.Done().read + got);  // the block being read and the end are not written
      }
      if (first) {
        Result<Bytes> header = packer.Header();
        if (!header) {
          return header.error();
        }
        if (!Put(out, header.value())) {
          return WriteFailed();
        }
      }
      if (got == 0) {
        break;
      }
      Result<Bytes> packed = packer.Block(block.data(), got);
      if (!packed) {
        return packed.error();
      }
      if (!Put(out, packed.value())) {
        return WriteFailed();
      }
      if (got < block.size()) {
        break;
      }
    }
    Result<Bytes> end = packer.Finish();
    if (!end) {
      return end.error();
    }
    if (!Put(out, end.value())) {
      return WriteFailed();
    }
    return packer.Done();
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

Result<Totals> Unpack(std::istream& in, std::ostream& out) {
  try {
    Unpacker unpacker;
    std::vector<char> buffer;
    std::uint64_t read = 0;
    for (std::size_t wanted = unpacker.Wanted(); wanted > 0 || unpacker.Finish().ok(); wanted = unpacker.Wanted()) {
      // Once the end is in, one byte more shows whether anything follows it.
      const std::size_t asked = std::max<std::size_t>(wanted, 1);
      buffer.resize(std::max(buffer.size(), asked));
      std::size_t got = 0;
      if (!ReadSome(in, buffer, asked, got)) {
        return ReadFailed(read + got);
      }
      read += got;
      for (std::size_t at = 0; at < got;) {
        Result<Fed> fed = unpacker.Feed(buffer.data() + at, got - at);
        if (!fed) {
          return fed.error();
        }
        at += fed.value().used;
        if (!Put(out, fed.value().block)) {
          return WriteFailed();
        }
      }
      if (got < asked) {
        break;  // the input ended
      }
    }
    return unpacker.Finish();
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

}  // namespace huffpack

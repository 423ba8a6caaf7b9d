//===- huffpack/huffpack.h - Packing bytes with Huffman codes ---*- C++ -*-===//
///
/// \file
/// The huffpack library: bytes packed into a packed file (a Huffman code of
/// its own for each block of 256 KiB, each block checked by a checksum tied
/// to its file and its place) and unpacked back, byte for byte. Three ways
/// in: a buffer at once; a std::istream into a std::ostream; and a block at a
/// time (Packer, Unpacker) for callers that bring their own input and output.
/// Nothing here throws: every failure, a lack of memory included, comes back
/// as an Error in a Result. Every object is used by one thread at a time;
/// separate objects may be used by separate threads.
///
/// The packed file is described byte by byte in docs/packed-file.md; the
/// huffpack and huffman-trace programs write and read the same files.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFPACK_HUFFPACK_H
#define HUFFPACK_HUFFPACK_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace huffpack {

/// The library's version, as "MAJOR.MINOR.PATCH". O(1); a static string.
const char* Version();

/// What went wrong.
struct Error {
  enum class Kind {
    Damaged,  ///< the input is not a sound packed file: damaged, cut short, lengthened, or something else
    Read,     ///< the input stream could not be read
    Write,    ///< the output stream could not be written
    Memory,   ///< memory ran out
    System,   ///< the system could not give what packing needs (random numbers for the file's id)
    Usage,    ///< a call out of order or out of range (a block too big, a packer used after Finish)
  };
  Kind kind = Kind::Damaged;
  /// One line, without the name of the file: "block 3 (at byte 325850): its
  /// checksum does not match: the file is damaged".
  std::string message;
};

/// A value, or the Error that stood in its way.
template <typename T> class [[nodiscard]] Result {
public:
  /// A success holding \p value. O(move of T).
  Result(T value) : state(std::move(value)) {}  // NOLINT(google-explicit-constructor): returned as a value
  /// A failure. O(move of the message).
  Result(Error error) : state(std::move(error)) {}  // NOLINT(google-explicit-constructor): returned as an error

  /// Whether it holds a value. O(1).
  [[nodiscard]] bool ok() const { return state.index() == 0; }
  explicit operator bool() const { return ok(); }
  /// The value; only when ok(). O(1); the result keeps it.
  [[nodiscard]] const T& value() const& { return std::get<0>(state); }
  [[nodiscard]] T& value() & { return std::get<0>(state); }
  /// The value moved out; only when ok(). O(move of T).
  [[nodiscard]] T&& value() && { return std::get<0>(std::move(state)); }
  /// The error; only when !ok(). O(1); the result keeps it.
  [[nodiscard]] const Error& error() const { return std::get<1>(state); }

private:
  std::variant<T, Error> state;
};

/// How bytes are packed and unpacked.
struct Options {
  /// The threads that pack or unpack the blocks of a buffer or a stream side
  /// by side; 0 for one per core. The packed file is the same byte for byte
  /// whatever their number, and the blocks still go out in order, each
  /// unpacked one after its checksum matched; memory grows by about 2 MiB a
  /// thread. Packer and Unpacker work a block at a time on the calling
  /// thread, and a library built without oneTBB on it alone.
  unsigned threads = 1;
  /// The file's id, which every block's checksum is tied to, so that a block
  /// of another file is never taken for one of this file. None: drawn from
  /// the system's source of random numbers, a new one for each file. Give one
  /// only to make the same bytes again, and never the same id to a file with
  /// other bytes.
  std::optional<std::uint64_t> fileId;
};

/// What a packing or unpacking went through.
struct Totals {
  std::uint64_t read = 0;     ///< the bytes read
  std::uint64_t written = 0;  ///< the bytes written
  std::uint64_t blocks = 0;   ///< the blocks packed or unpacked
};

/// Bytes held elsewhere: a view, which owns nothing.
struct Bytes {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

/// The bytes a block packs at most: each block but the last of a file that
/// Pack makes holds this many. O(1).
std::size_t BlockSize();

/// The packed file of the \p size bytes at \p data. O(size); the result owns
/// its bytes (size plus 9 bytes a block and 37 in all, at most).
Result<std::vector<unsigned char>> Pack(const void* data, std::size_t size, const Options& options = {});

/// The original bytes of the packed file of \p size bytes at \p data; an
/// Error (Damaged) when any check fails, and then no bytes. Of \p options
/// only the threads count. O(size); the result owns its bytes.
Result<std::vector<unsigned char>> Unpack(const void* data, std::size_t size, const Options& options = {});

/// Reads \p in to its end and writes its packed file to \p out, a block at a
/// time. A read that fails stops it at once (Error Read): what is written
/// then has no end, so that it is refused as cut short. O(size); memory
/// about 1 MiB, whatever the size, and 2 MiB a thread with more than one.
/// The streams stay the caller's; their formatting state is not touched.
Result<Totals> Pack(std::istream& in, std::ostream& out, const Options& options = {});

/// Reads a packed file from \p in and writes its original bytes to \p out,
/// each block only after its checksum matched in its place: after a failure
/// what was written is the original's first blocks, whole and in order, and
/// only a success says it is all of them. Of \p options only the threads
/// count; with more than one, the reading runs ahead of the writing by the
/// blocks in flight. O(size); memory about 2 MiB, and 1 MiB a thread more.
/// The streams stay the caller's.
Result<Totals> Unpack(std::istream& in, std::ostream& out, const Options& options = {});

/// Packs a block at a time, for a caller with its own input and output: the
/// packed file is Header(), then each Block() in turn, then Finish(). Blocks
/// may hold any number of bytes from 1 to BlockSize(); whole blocks pack
/// best. Movable, not copyable.
class Packer {
public:
  /// A packer of one file, its id drawn now unless \p options gives one.
  /// O(block); takes its buffers (about 1 MiB) now. A failure to get them or
  /// to draw the id is the error of every call.
  explicit Packer(const Options& options = {});
  ~Packer();
  Packer(Packer&& other) noexcept;
  Packer& operator=(Packer&& other) noexcept;
  Packer(const Packer&) = delete;
  Packer& operator=(const Packer&) = delete;

  /// The file's first bytes, 20. O(1); they last as long as the packer.
  Result<Bytes> Header();
  /// The packed bytes of the next block, the \p size bytes at \p data (1 to
  /// BlockSize()). O(size); they point into the packer and may point into
  /// \p data, and last until its next call.
  Result<Bytes> Block(const void* data, std::size_t size);
  /// The end, 17 bytes, after the last block; the packer takes no block
  /// after it. O(1); they last as long as the packer.
  Result<Bytes> Finish();
  /// The blocks packed, their original bytes (read) and the packed bytes
  /// made so far, the header's included (written). O(1).
  [[nodiscard]] Totals Done() const;

private:
  struct State;
  std::unique_ptr<State> state;
};

/// What one Unpacker::Feed came to.
struct Fed {
  std::size_t used = 0;  ///< the bytes of the input it took
  Bytes block;           ///< a block's original bytes, once checked; empty when none was finished
};

/// Unpacks a packed file from bytes given as they come, for a caller with its
/// own input and output. Movable, not copyable.
class Unpacker {
public:
  /// An unpacker at the start of a file. O(1); its buffers (about 2 MiB)
  /// are taken once the header is in. A failure to get them is the error of
  /// the call that needed them.
  Unpacker();
  ~Unpacker();
  Unpacker(Unpacker&& other) noexcept;
  Unpacker& operator=(Unpacker&& other) noexcept;
  Unpacker(const Unpacker&) = delete;
  Unpacker& operator=(const Unpacker&) = delete;

  /// The bytes that finish the part of the file under way; 0 once its end
  /// is in, or after an error. A caller that reads this many at a time never
  /// reads past the packed file. O(1).
  [[nodiscard]] std::size_t Wanted() const;
  /// Takes the \p size bytes at \p data, as many as finish the part under
  /// way (used); when they finish a block whose checksum matched in its
  /// place, its bytes (block), until the next call. Call it again with the
  /// rest. Bytes after the end are an error. O(bytes taken), and a block's
  /// decoding when they finish one.
  Result<Fed> Feed(const void* data, std::size_t size);
  /// Says the input has ended: the totals when the whole file was in and
  /// matched, else the error of a file cut short. O(1).
  Result<Totals> Finish() const;

private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace huffpack

#endif  // HUFFPACK_HUFFPACK_H

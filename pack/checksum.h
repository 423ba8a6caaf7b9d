//===- pack/checksum.h - The checksums of a packed file --------*- C++ -*-===//
///
/// \file
/// The checksums a packed file carries, all XXH3 (64-bit) from the xxHash
/// library: of the header, of each block, and of the whole file in its end.
/// Hash64 hashes bytes held at once; ContentHash hashes bytes given piece by
/// piece.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_CHECKSUM_H
#define HUFFMAN_PACK_CHECKSUM_H

#include <cstddef>
#include <cstdint>
#include <memory>

/// The XXH3 64-bit hash of bytes given piece by piece, with a seed. Not
/// copyable: it owns the library's state.
class ContentHash {
public:
  /// A hash of nothing yet, with \p seed (0 is XXH3's unseeded hash). O(1);
  /// allocates the library's state (about 600 bytes).
  explicit ContentHash(std::uint64_t seed = 0);
  ContentHash(const ContentHash&) = delete;
  ContentHash& operator=(const ContentHash&) = delete;
  ~ContentHash();

  /// Adds the \p size bytes at \p data. O(size).
  void Add(const void* data, std::size_t size);
  /// The hash of everything added. O(1).
  [[nodiscard]] std::uint64_t Value() const;

private:
  struct State;
  std::unique_ptr<State> state;
};

/// The XXH3 64-bit hash of the \p size bytes at \p data with \p seed; seed 0
/// is XXH3's unseeded hash. O(size).
std::uint64_t Hash64(const void* data, std::size_t size, std::uint64_t seed = 0);

/// The low 32 bits of \p hash: what a header's check and a block's checksum
/// keep of their hashes. O(1).
inline std::uint32_t Low32(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }

#endif  // HUFFMAN_PACK_CHECKSUM_H

//===- pack/checksum.h - The checksums of a packed file --------*- C++ -*-===//
///
/// \file
/// The checksums a packed file carries, both XXH3 (64-bit) from the xxHash
/// library: the whole content's, and each block's, the low 32 bits of its
/// own.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_CHECKSUM_H
#define HUFFMAN_PACK_CHECKSUM_H

#include <cstddef>
#include <cstdint>
#include <memory>

/// The XXH3 64-bit hash of bytes given piece by piece. Not copyable: it owns
/// the library's state.
class ContentHash {
public:
  /// A hash of nothing yet. O(1); allocates the library's state (about 600
  /// bytes).
  ContentHash();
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

/// The checksum of one block: the low 32 bits of the XXH3 64-bit hash of its
/// \p size bytes at \p data. O(size).
std::uint32_t BlockChecksum(const void* data, std::size_t size);

#endif  // HUFFMAN_PACK_CHECKSUM_H

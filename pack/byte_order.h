//===- pack/byte_order.h - Numbers in the bytes of a packed file -*- C++ -*-===//
///
/// \file
/// Little-endian numbers of a packed file's fields, and the 64-bit words its
/// bit streams are read and written in, in byte buffers.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_BYTE_ORDER_H
#define HUFFMAN_PACK_BYTE_ORDER_H

#include <cstdint>
#include <cstring>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the bit streams are read and written as little-endian 64-bit words"
#endif

/// The 8 bytes at \p at as a word of the machine (little-endian). O(1).
inline std::uint64_t Load64(const unsigned char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

/// Stores \p word at \p at, 8 bytes. O(1).
inline void Store64(unsigned char* at, std::uint64_t word) { std::memcpy(at, &word, sizeof word); }

/// Writes the low \p bytes bytes of \p value at \p at, lowest first. O(bytes).
inline void PutLe(unsigned char* at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    at[i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

/// The number of \p bytes bytes at \p at, lowest first. O(bytes).
inline std::uint64_t GetLe(const unsigned char* at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value |= std::uint64_t{at[i]} << (8 * i);
  }
  return value;
}

#endif  // HUFFMAN_PACK_BYTE_ORDER_H

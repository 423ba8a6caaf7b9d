//===- tests/pack_util.h - Packed bytes made by pack/ itself -----*- C++ -*-===//
#ifndef HUFFMAN_TESTS_PACK_UTIL_H
#define HUFFMAN_TESTS_PACK_UTIL_H

#include "pack/packed_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

/// \p bytes packed by pack/'s PackStream under the file id \p id: the bytes
/// the programs and the library must write under that id.
inline std::string PackedUnderId(const std::string& bytes, std::uint64_t id) {
  std::size_t at = 0;
  const PackReader read = [&bytes, &at](char* to, std::size_t size) {
    const std::size_t n = std::min(size, bytes.size() - at);
    std::memcpy(to, bytes.data() + at, n);
    at += n;
    return PackRead{n, false};
  };
  std::ostringstream out;
  PackStream(read, out, {id});
  return out.str();
}

#endif  // HUFFMAN_TESTS_PACK_UTIL_H

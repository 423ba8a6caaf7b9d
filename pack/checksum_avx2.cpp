//===- pack/checksum_avx2.cpp - XXH3 built for AVX2 -----------------------===//
///
/// \file
/// Hash64Avx2: the xxHash library's own XXH3, compiled from its header into
/// this unit alone with AVX2 (CMake gives the unit -mavx2, and the header
/// then takes its AVX2 loop), its symbols private to the unit. Hash64 calls
/// it where the processor runs AVX2: it hashes about twice as fast as the
/// library's SSE2 build.
///
//===----------------------------------------------------------------------===//
#include "pack/checksum.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

std::uint64_t Hash64Avx2(const void* data, std::size_t size, std::uint64_t seed) {
  return XXH3_64bits_withSeed(data, size, seed);
}

//===- pack/checksum.cpp - The checksums of a packed file -----------------===//
///
/// \file
/// ContentHash and Hash64 on xxHash's XXH3. A build without the library's
/// binary (the Windows cross build) compiles the library's own
/// implementation from its header instead (XXH_INLINE_ALL).
///
//===----------------------------------------------------------------------===//
#include "pack/checksum.h"

#ifdef HUFFMAN_XXHASH_INLINE
#define XXH_INLINE_ALL
#endif
#include <xxhash.h>

#include <new>

struct ContentHash::State {
  XXH3_state_t* xxh = nullptr;
};

ContentHash::ContentHash(std::uint64_t seed) : state(std::make_unique<State>()) {
  state->xxh = XXH3_createState();
  if (state->xxh == nullptr) {
    throw std::bad_alloc();
  }
  XXH3_64bits_reset_withSeed(state->xxh, seed);
}

ContentHash::~ContentHash() { XXH3_freeState(state->xxh); }

void ContentHash::Add(const void* data, std::size_t size) { XXH3_64bits_update(state->xxh, data, size); }

std::uint64_t ContentHash::Value() const { return XXH3_64bits_digest(state->xxh); }

std::uint64_t Hash64(const void* data, std::size_t size, std::uint64_t seed) {
  return XXH3_64bits_withSeed(data, size, seed);
}

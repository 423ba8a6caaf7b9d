//===- fuzz/fuzz_huffman.cpp - Fuzz the builder against the checker -------===//
///
/// \file
/// Turns fuzzer input into a weight list (0 to 101 weights, in one of four
/// value shapes), builds it, and aborts on any property the checker finds
/// broken.
///
//===----------------------------------------------------------------------===//
#include "huffman_checker.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

/// Reads the next \p size bytes as an unsigned number, zeros past the end.
std::uint32_t Take(const std::uint8_t*& data, std::size_t& left, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    value = (value << 8U) | (left > 0 ? *data : 0U);
    if (left > 0) {
      ++data;
      --left;
    }
  }
  return value;
}

int Weight(unsigned shape, std::uint32_t raw) {
  switch (shape) {
  case 0:  // the whole 32-bit range
    return static_cast<int>(raw);
  case 1:  // a handful of values, so many duplicates
    return static_cast<int>(raw % 5U) - 2;
  case 2:  // 16-bit values: sums of up to 101 of them always fit
    return static_cast<std::int16_t>(raw & 0xFFFFU);
  default:  // large values near the overflow edge
    return static_cast<int>(raw >> 3U) + (raw & 1U ? 0 : static_cast<int>(0xC0000000U >> 3U));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t left = size;
  const std::size_t n = Take(data, left, 1) % 102U;
  const unsigned shape = Take(data, left, 1) % 4U;
  const std::size_t width = shape == 1 ? 1 : shape == 2 ? 2 : 4;
  std::vector<int> weights;
  for (std::size_t i = 0; i < n; ++i) {
    weights.push_back(Weight(shape, Take(data, left, width)));
  }
  const std::string failure = BuildAndCheck(weights);
  if (!failure.empty()) {
    std::fprintf(stderr, "property broken for %zu weights: %s\n", n, failure.c_str());
    std::abort();
  }
  return 0;
}

//===- seeded/seeded_weights.h - The weights a seed draws --------*- C++ -*-===//
///
/// \file
/// mulberry32 and the weights of a seed, drawn exactly as the pages' exercises
/// draw them (web/stepper/practice/seeded.js): the grading of a seeded result
/// draws its weights again, and the comparison's plot takes its points from a
/// seed the same way.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_SEEDED_SEEDED_WEIGHTS_H
#define HUFFMAN_SEEDED_SEEDED_WEIGHTS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

/// mulberry32: a 32-bit state advanced by 0x6D2B79F5 and mixed; each call
/// gives the 32 bits whose value over 2^32 is the page's number in [0, 1).
class Mulberry32 {
public:
  explicit Mulberry32(std::uint32_t seed) : state(seed) {}

  /// The next 32 bits. O(1).
  std::uint32_t Next() {
    state += 0x6D2B79F5U;
    std::uint32_t r = (state ^ (state >> 15U)) * (state | 1U);
    r ^= r + (r ^ (r >> 7U)) * (r | 61U);
    return r ^ (r >> 14U);
  }

  /// floor(next x \p count), exactly as the page's double arithmetic gives it
  /// (the product of a 32-bit fraction and a count below 2^32 is exact in a
  /// double). O(1).
  std::uint32_t Below(std::uint32_t count) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Next()) * count) >> 32U);
  }

private:
  std::uint32_t state;
};

/// The weights of a seed lie from 1 to SeededMostWeight.
constexpr int SeededMostWeight = 20;

/// The \p n weights of the exercise \p seed, as the pages draw them: 1 +
/// floor(20 x mulberry32's next) each, so that the weights of n + 1 are those
/// of n and one more. O(n); the caller owns them.
inline std::vector<int> SeededWeights(std::uint32_t seed, int n) {
  Mulberry32 next(seed);
  std::vector<int> weights;
  weights.reserve(static_cast<std::size_t>(std::max(0, n)));
  for (int i = 0; i < n; ++i) {
    weights.push_back(1 + static_cast<int>(next.Below(SeededMostWeight)));
  }
  return weights;
}

#endif  // HUFFMAN_SEEDED_SEEDED_WEIGHTS_H

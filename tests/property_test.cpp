//===- tests/property_test.cpp - Randomized builds against the checker ----===//
///
/// \file
/// Seeded random weight lists of every shape the builder must handle, each
/// checked against the independent model of huffman_checker.
///
//===----------------------------------------------------------------------===//
#include "huffman_checker.h"

#include "tree/huffman_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Generator = int (*)(std::mt19937&, int n);

int Uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

/// Up to three times the largest weight for which n of them always fit.
int NearTheEdge(int n) { return static_cast<int>(std::min<long long>(INT_MAX, 3LL * (INT_MAX / (n + 1)))); }

struct Shape {
  const char* name;
  Generator next;
};

const Shape Shapes[] = {
    {"whole 32-bit range", [](std::mt19937& rng, int) { return Uniform(rng, INT_MIN, INT_MAX); }},
    {"scaled so every sum fits",
     [](std::mt19937& rng, int n) { return Uniform(rng, INT_MIN / (n + 1), INT_MAX / (n + 1)); }},
    {"near the overflow edge", [](std::mt19937& rng, int n) { return Uniform(rng, 0, NearTheEdge(n)); }},
    {"many duplicates", [](std::mt19937& rng, int) { return Uniform(rng, -2, 2); }},
    {"small non-negative", [](std::mt19937& rng, int) { return Uniform(rng, 0, 9); }},
    {"negatives", [](std::mt19937& rng, int n) { return Uniform(rng, INT_MIN / (n + 1), -1); }},
};

TEST(Property, RandomListsMatchTheIndependentModel) {
  std::mt19937 rng(20261222);
  for (const Shape& shape : Shapes) {
    for (int round = 0; round < 600; ++round) {
      const int n = Uniform(rng, 0, 101);
      std::vector<int> weights;
      for (int i = 0; i < n; ++i) {
        weights.push_back(shape.next(rng, n));
      }
      const std::string failure = BuildAndCheck(weights);
      ASSERT_EQ(failure, "") << shape.name << ", n = " << n;
    }
  }
}

TEST(Property, AllEqualListsOfEveryLength) {
  for (int value : {0, 1, -7, INT_MAX / 128, INT_MIN / 128}) {
    for (int n = 0; n <= 101; ++n) {
      ASSERT_EQ(BuildAndCheck(std::vector<int>(static_cast<std::size_t>(n), value)), "")
          << "value " << value << ", n = " << n;
    }
  }
}

TEST(Property, TheCheckerCatchesAWrongResult) {
  // The checker must be able to fail: a trace with one weight changed, a
  // listing cut short, and a refusal of a good list are all caught.
  const std::vector<int> weights = {0, 1, 2, 3};
  std::ostringstream out;
  HuffmanBuilder builder(out);
  const BuildResult result = CaptureBuild(builder, out, weights);
  ASSERT_EQ(CheckBuild(weights, result), "");

  BuildResult changed = result;
  changed.trace[changed.trace.find("3 ")] = '4';
  EXPECT_NE(CheckBuild(weights, changed), "");
  BuildResult cut = result;
  cut.listing.resize(cut.listing.size() - 2);
  EXPECT_NE(CheckBuild(weights, cut), "");
  EXPECT_NE(CheckBuild(weights, BuildResult{}), "");
  EXPECT_NE(CheckBuild({INT_MAX, 1}, result), "");
}

}  // namespace

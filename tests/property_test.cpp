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

/// A tree built by hand: \p nodes[0] is the root; children by index.
struct HandTree {
  std::vector<HuffmanNode> nodes;  // linked to each other: not copyable
  HandTree(const HandTree&) = delete;
  HandTree& operator=(const HandTree&) = delete;
  HandTree(const std::vector<int>& weights, const std::vector<std::pair<int, int>>& children) {
    nodes.reserve(weights.size());
    for (int weight : weights) {
      nodes.emplace_back(weight);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
      const auto [left, right] = children[i];
      if (left >= 0) {
        nodes[i].leftChild = &nodes[static_cast<std::size_t>(left)];
        nodes[i].rightChild = &nodes[static_cast<std::size_t>(right)];
        nodes[i].leftChild->parent = nodes[i].rightChild->parent = &nodes[i];
      }
    }
  }
  /// The result of a build that made this tree, listed breadth-first as \p listing.
  BuildResult Result(const std::string& listing) const {
    BuildResult result;
    result.accepted = true;
    result.root = nodes.data();
    result.listing = listing;
    return result;
  }
};

TEST(Property, EachCheckOfTheCheckerCanFail) {
  const std::vector<int> weights = {0, 1, 2, 3};
  std::ostringstream out;
  HuffmanBuilder builder(out);
  const BuildResult result = CaptureBuild(builder, out, weights);
  ASSERT_EQ(CheckTrace(weights, result.trace), "");
  ASSERT_EQ(CheckRecord(weights, result), "");

  // The right weights in a wrong heap order: "1 3 2 " becomes "3 1 2 ".
  std::string swapped = result.trace;
  const std::size_t line = swapped.find("1 3 2 \n");
  ASSERT_NE(line, std::string::npos);
  swapped.replace(line, 6, "3 1 2 ");
  EXPECT_NE(CheckTrace(weights, swapped), "");

  // A trace cut at a line boundary: the last merge's three lines are gone.
  std::string cut = result.trace;
  for (int lines = 0; lines < 3; ++lines) {
    cut.resize(cut.rfind('\n', cut.size() - 2) + 1);
  }
  EXPECT_NE(CheckTrace(weights, cut), "");

  // Consistent but not optimal: 1 1 1 1 as a chain (WPL 9, the optimum is 8).
  const std::vector<int> ones = {1, 1, 1, 1};
  const HandTree chain({4, 1, 3, 1, 2, 1, 1}, {{1, 2}, {-1, -1}, {3, 4}, {-1, -1}, {5, 6}, {-1, -1}, {-1, -1}});
  EXPECT_NE(CheckTree(ones, chain.Result("4 1 3 1 2 1 1 ")), "");
  const HandTree balanced({4, 2, 2, 1, 1, 1, 1}, {{1, 2}, {3, 4}, {5, 6}});
  ASSERT_EQ(CheckTree(ones, balanced.Result("4 2 2 1 1 1 1 ")), "");

  // One parent link wrong, then one null.
  HandTree wrongParent({4, 2, 2, 1, 1, 1, 1}, {{1, 2}, {3, 4}, {5, 6}});
  wrongParent.nodes[5].parent = &wrongParent.nodes[1];
  EXPECT_NE(CheckTree(ones, wrongParent.Result("4 2 2 1 1 1 1 ")), "");
  wrongParent.nodes[5].parent = &wrongParent.nodes[2];
  wrongParent.nodes[3].parent = nullptr;
  EXPECT_NE(CheckTree(ones, wrongParent.Result("4 2 2 1 1 1 1 ")), "");

  // The record: a sift path that skips a slot, and slots that did not move.
  BuildResult badPath = result;
  badPath.record.steps[1].path.push_back(5);
  EXPECT_NE(CheckRecord(weights, badPath), "");
  BuildResult unmoved = result;
  std::swap(unmoved.record.steps[1].nodes[1], unmoved.record.steps[1].nodes[2]);
  std::swap(unmoved.record.steps[1].heap[1], unmoved.record.steps[1].heap[2]);
  EXPECT_NE(CheckRecord(weights, unmoved), "");
}

TEST(Property, EachCheckOfTheSiftModelCanFail) {
  // 0 1 2 3: the load sifts slot 1 ([1, 3]) and slot 0 ([1, 2], [0, 1]); the
  // first removal sinks the 3 to slot 1 ([1, 2], [0, 1]); the insertion of
  // the combined 1 climbs from slot 2 to the root ([0, 2]).
  const std::vector<int> weights = {0, 1, 2, 3};
  std::ostringstream out;
  HuffmanBuilder builder(out);
  const BuildResult result = CaptureBuild(builder, out, weights);
  ASSERT_EQ(CheckRecord(weights, result), "");
  ASSERT_EQ(result.record.steps[0].sifts.size(), 2U);
  ASSERT_EQ(result.record.steps[1].compares.size(), 2U);

  struct Case {
    const char* what;
    void (*breakIt)(BuildRecord&);
    const char* caught;  // a piece of the checker's message
  };
  const Case cases[] = {
      {"a removal's comparison left out", [](BuildRecord& r) { r.steps[1].compares.pop_back(); },
       "the comparisons are not the ones the sift makes"},
      {"a pair written the wrong way round",
       [](BuildRecord& r) {
         r.steps[1].compares[0] = {2, 1};
       },
       "the comparisons are not the ones the sift makes"},
      {"two comparisons out of order",
       [](BuildRecord& r) { std::swap(r.steps[1].compares[0], r.steps[1].compares[1]); },
       "the comparisons are not the ones the sift makes"},
      {"an insertion compares at the root",
       [](BuildRecord& r) {
         r.steps[3].compares.push_back({0, 0});
       },
       "the comparisons are not the ones the sift makes"},
      {"a removal lists sifts", [](BuildRecord& r) { r.steps[1].sifts.push_back(r.steps[0].sifts[0]); },
       "a removal or insertion lists sifts"},
      {"a sift of the load left out", [](BuildRecord& r) { r.steps[0].sifts.pop_back(); },
       "the load lists 1 sifts instead of 2"},
      {"a load sift at the wrong start", [](BuildRecord& r) { r.steps[0].sifts[0].start = 0; },
       "load sift 0: starts at slot 0 instead of 1"},
      {"the load's sifts out of order", [](BuildRecord& r) { std::swap(r.steps[0].sifts[0], r.steps[0].sifts[1]); },
       "load sift 0: starts at slot"},
      {"a load sift's path too long", [](BuildRecord& r) { r.steps[0].sifts[1].path.push_back(1); },
       "load sift 1: the path is not"},
      {"a load sift's comparison left out",
       [](BuildRecord& r) { r.steps[0].sifts[1].compares.erase(r.steps[0].sifts[1].compares.begin()); },
       "load sift 1: the comparisons are not"},
      {"the load's comparisons not its sifts'", [](BuildRecord& r) { r.steps[0].compares.pop_back(); },
       "not its sifts' one after the other"},
      {"the load with a path", [](BuildRecord& r) { r.steps[0].path = {0}; }, "the load has a path of its own"},
      {"the load's slots not what its sifts make",
       [](BuildRecord& r) {
         std::swap(r.steps[0].nodes[2], r.steps[0].nodes[3]);
         std::swap(r.steps[0].heap[2], r.steps[0].heap[3]);
       },
       "the load's slots are not the input ordered by its sifts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildResult broken = result;
    c.breakIt(broken.record);
    const std::string failure = CheckRecord(weights, broken);
    EXPECT_NE(failure.find(c.caught), std::string::npos) << failure;
  }

  // A heap that takes the right of two equal children, consistent in trace
  // and record: 0 0 0 1's first removal would read 0 0 1 with path [0, 2].
  const std::vector<int> ties = {0, 0, 0, 1};
  BuildResult right = CaptureBuild(builder, out, ties);
  ASSERT_EQ(CheckRecord(ties, right), "");
  StepRecord& first = right.record.steps[1];
  ASSERT_EQ(first.path, (std::vector<int>{0, 1}));
  first.path = {0, 2};
  first.compares = {{1, 2}, {0, 2}};
  first.nodes = {2, 1, 3};
  first.heap = {0, 0, 1};
  const std::size_t line = right.trace.find("0 1 0 \n");
  ASSERT_NE(line, std::string::npos);
  right.trace.replace(line, 6, "0 0 1 ");
  EXPECT_NE(CheckRecord(ties, right).find("step 1: the sift path is not the one the tie rules give"), std::string::npos)
      << CheckRecord(ties, right);
}

}  // namespace

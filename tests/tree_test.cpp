//===- tests/tree_test.cpp - The builder, its listing and its views -------===//
///
/// \file
/// Whole runs of HuffmanBuilder: the golden trace of the fixed weights, the tie
/// rules as they show in a run, the shape and links of the finished tree, the
/// refusals and the lifecycle, and the codes and drawing of a tree.
///
//===----------------------------------------------------------------------===//
#include "heap/labels.h"
#include "huffman_checker.h"
#include "tree/huffman_builder.h"
#include "tree/tree_views.h"

#include "gbk_convert.h"
#include "text_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

/// The trace split into lines, with the labels shown as "R " and "I ".
std::vector<std::string> TraceLines(const std::string& trace, LabelEncoding encoding = LabelEncoding::Gbk) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  // Splitting on the newline byte before the labels are replaced works for GBK too, since the
  // second byte of a GBK pair is 0x40 or above and so never a newline.
  for (std::string line; std::getline(in, line);) {
    // The encoding must be the one the trace was written in. With the other one the label bytes
    // are not found and stay in the line.
    line = ReplaceAll(line, RemovalLabel(encoding), "R ");
    line = ReplaceAll(line, InsertionLabel(encoding), "I ");
    lines.push_back(line);
  }
  return lines;
}

/// One builder, built once over the given weights, with what it wrote.
struct Build : BuildResult {
  explicit Build(const std::vector<int>& weights, LabelEncoding encoding = LabelEncoding::Gbk)
      : builder(out, encoding) {
    // Fills only the BuildResult part of this object. It has to happen in the body, because a base
    // is initialised before the members and the build needs both out and builder.
    static_cast<BuildResult&>(*this) = CaptureBuild(builder, out, weights);
  }
  // Declared before builder, since members are initialised in this order and builder is
  // constructed on this stream; it also outlives builder on destruction.
  std::ostringstream out;
  HuffmanBuilder builder;
};

/// Checks that every child's parent link names the node it hangs from.
void ExpectParentLinks(const HuffmanNode* node) {
  // Needs a node that is not null. It looks only downwards, so a wrong parent link on the root
  // itself goes unnoticed here; a test that cares checks that separately.
  for (const HuffmanNode* child : {node->leftChild, node->rightChild}) {
    if (child != nullptr) {
      EXPECT_EQ(child->parent, node) << "child of weight " << child->weight;
      ExpectParentLinks(child);
    }
  }
}

TEST(HuffmanBuilder, FixedWeightsWriteTheGoldenBytes) {
  Build run({0, 1, 2, 3, 4, 5, 6});
  const std::string golden = ReadFile(GOLDEN_DIR "/huffman.out");
  // The size is checked first, so a missing or altered golden file stops the test here. The sum is
  // 12 removal labels of 24 bytes, 6 insertion labels of 20, 18 newlines, 117 bytes of weights
  // with their spaces and 28 bytes of listing: 571.
  ASSERT_EQ(golden.size(), 571U);
  EXPECT_EQ(run.trace + run.listing, golden);
  EXPECT_EQ(run.listing, "21 9 12 4 5 6 6 3 3 1 2 0 1 ");
}

/// A string buffer that notes how much it held at each flush.
struct FlushLog : std::stringbuf {
  std::vector<std::size_t> at;
  // Flushing the stream ends up here. The buffer is never emptied, so its size is the offset in
  // the whole output at which the flush came.
  int sync() override {
    at.push_back(str().size());
    return std::stringbuf::sync();
  }
};

TEST(HuffmanBuilder, FlushesAfterEveryHeapLineAndNowhereElse) {
  FlushLog log;
  std::ostream out(&log);
  HuffmanBuilder builder(out);
  const int weights[] = {0, 1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(builder.CreateTree(weights, 7));
  builder.LevelOrder();
  const std::string text = log.str();
  std::vector<std::size_t> lineEnds;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    // One past the newline, which is the size the buffer has when the flush directly follows it.
    // Equal lists therefore rule out a missing, extra or mid-line flush.
    lineEnds.push_back(at + 1);
  }
  // Seven weights take six merges, and each merge writes three lines: two removals and one
  // insertion.
  EXPECT_EQ(lineEnds.size(), 18U);
  EXPECT_EQ(log.at, lineEnds);  // the listing is not flushed: the stream's end does that
}

TEST(HuffmanBuilder, LabelsAreTheGbkFormsOfTheChineseTexts) {
  EXPECT_EQ(GbkToUtf8(std::string(RemovalLabel(LabelEncoding::Gbk))), "GetMinNode()后得到的堆：");
  EXPECT_EQ(GbkToUtf8(std::string(InsertionLabel(LabelEncoding::Gbk))), "插入父节点之后的堆：");
  EXPECT_EQ(RemovalLabel(LabelEncoding::Utf8), "GetMinNode()后得到的堆：");
  EXPECT_EQ(InsertionLabel(LabelEncoding::Utf8), "插入父节点之后的堆：");
  // GBK takes two bytes for a Chinese character or full-width colon: 12 ASCII bytes and 6 such
  // characters make 24, and 10 of them make 20.
  EXPECT_EQ(RemovalLabel(LabelEncoding::Gbk).size(), 24U);
  EXPECT_EQ(InsertionLabel(LabelEncoding::Gbk).size(), 20U);
}

TEST(HuffmanBuilder, Utf8LabelsChangeOnlyTheLabels) {
  Build gbk({0, 1, 2, 3, 4, 5, 6});
  Build utf8({0, 1, 2, 3, 4, 5, 6}, LabelEncoding::Utf8);
  EXPECT_EQ(utf8.trace, GbkToUtf8(gbk.trace));
  EXPECT_EQ(TraceLines(utf8.trace, LabelEncoding::Utf8), TraceLines(gbk.trace));
}

TEST(HuffmanBuilder, WholeRunsShowTheTieRules) {
  struct Case {
    const char* what;
    std::vector<int> weights;
    std::vector<std::string> traceStart;  // the first lines of the trace
    std::string listing;                  // empty: not checked
  };
  // The weights are picked so that another tie rule would show. Removing the root of 0 0 0 1 puts
  // the 1 on top; the left child rising gives 0 1 0, the right one would give 0 0 1. With 1 1 1 2,
  // the combined 2 stays above the equal leaf 2 and is merged first, so the listing ends in 1 2 1
  // 1 and not 1 1 1 2. Compared as unsigned, -3 would be larger than 4 and 4 would leave first.
  const Case cases[] = {
      {"of two equal children the left rises", {0, 0, 0, 1}, {"R 0 1 0 "}, ""},
      {"an equal child stops the descent", {1, 1, 1, 2}, {}, "5 2 3 1 2 1 1 "},
      {"a new node climbs past an equal parent", {1, 1, 1, 1, 2}, {}, "6 2 4 1 1 2 2 1 1 "},
      {"two weights", {5, 2}, {"R 5 ", "R ", "I 7 "}, "7 2 5 "},
      {"four equal weights",
       {1, 1, 1, 1},
       {"R 1 1 1 ", "R 1 1 ", "I 1 1 2 ", "R 1 2 ", "R 2 ", "I 2 2 ", "R 2 ", "R ", "I 4 "},
       "4 2 2 1 1 1 1 "},
      {"signed comparison", {-3, 4, -1}, {"R -1 4 ", "R 4 ", "I -4 4 ", "R 4 ", "R ", "I 0 "}, "0 -4 4 -3 -1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build run(c.weights);
    ASSERT_TRUE(run.accepted);
    const std::vector<std::string> lines = TraceLines(run.trace);
    // Three lines for each of the n - 1 merges. The subtraction is unsigned, so a case here needs
    // at least one weight.
    EXPECT_EQ(lines.size(), 3 * (c.weights.size() - 1));
    // Must stop the test when it fails, as the iterator range below would otherwise run past the
    // end of lines. An empty traceStart matches trivially.
    ASSERT_GE(lines.size(), c.traceStart.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(c.traceStart.size())),
              c.traceStart);
    if (!c.listing.empty()) {
      EXPECT_EQ(run.listing, c.listing);
    }
    ExpectParentLinks(run.builder.Root());
  }
}

TEST(HuffmanBuilder, FixedWeightsBuildTheExpectedTree) {
  Build run({0, 1, 2, 3, 4, 5, 6});
  const HuffmanNode* root = run.builder.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent, nullptr);
  ExpectParentLinks(root);
  // 21 = 9(4, 5) + 12(6, 6(3(1(0, 1), 2), 3)); the combined 3 is left of the leaf 3.
  const HuffmanNode* twelve = root->rightChild;
  const HuffmanNode* six = twelve->rightChild;
  const HuffmanNode* three = six->leftChild;
  EXPECT_EQ(root->leftChild->weight, 9);
  EXPECT_EQ(twelve->weight, 12);
  EXPECT_TRUE(twelve->leftChild->IsLeaf());
  EXPECT_EQ(six->weight, 6);
  // The weight alone cannot tell the two nodes of weight 3 apart; that this one has children and
  // its sibling has none fixes which was taken first.
  EXPECT_FALSE(three->IsLeaf());
  EXPECT_TRUE(six->rightChild->IsLeaf());
  EXPECT_EQ(six->rightChild->weight, 3);
  EXPECT_EQ(three->leftChild->weight, 1);
  EXPECT_FALSE(three->leftChild->IsLeaf());
  EXPECT_EQ(three->rightChild->weight, 2);
}

TEST(HuffmanBuilder, OneWeightIsALeafAndZeroWeightsAnEmptyTree) {
  Build one({-8});
  EXPECT_TRUE(one.accepted);
  // A single weight needs no merge, so no heap line is written and the leaf itself becomes the
  // root.
  EXPECT_EQ(one.trace, "");
  ASSERT_NE(one.builder.Root(), nullptr);
  EXPECT_TRUE(one.builder.Root()->IsLeaf());
  EXPECT_EQ(one.listing, "-8 ");

  Build none({});
  EXPECT_TRUE(none.accepted);
  EXPECT_EQ(none.trace, "");
  EXPECT_EQ(none.builder.Root(), nullptr);
  EXPECT_EQ(none.listing, "");
}

TEST(HuffmanBuilder, RefusesBadInputBeforeWritingAndKeepsItsTree) {
  struct Case {
    const char* what;
    std::vector<int> weights;
    // Kept apart from the vector's size so that a negative count can be passed at all.
    int count;  // passed as n; -1 is taken as is
  };
  // All zeros, so no sum can overflow and the count is the only ground for refusal.
  const std::vector<int> tooMany(HeapCapacity + 1, 0);
  // In the last case the sums are 2, then 2^30 + 2, then 2^31 + 2, so only the third merge is out
  // of range. The output must still be empty, which means the sums have to be checked before the
  // first heap line is written.
  const Case cases[] = {
      {"negative count", {1, 2}, -1},
      {"more weights than the heap holds", tooMany, HeapCapacity + 1},
      {"first sum above the range", {INT_MAX, 1}, 2},
      {"first sum below the range", {INT_MIN, -1}, 2},
      {"a later sum above the range", {1, 1, 1 << 30, 1 << 30}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out;
    HuffmanBuilder builder(out);
    const int earlier[] = {5, 2};
    ASSERT_TRUE(builder.CreateTree(earlier, 2));
    // Drops the trace of the earlier build, so that whatever is in the stream afterwards comes
    // from the refused call.
    out.str("");
    EXPECT_FALSE(builder.CreateTree(c.weights.data(), c.count));
    EXPECT_EQ(out.str(), "");
    builder.LevelOrder();
    EXPECT_EQ(out.str(), "7 2 5 ");
  }
}

TEST(HuffmanBuilder, AcceptsSumsAtTheEdgesOfTheRange) {
  Build top({INT_MAX - 1, 1});
  EXPECT_TRUE(top.accepted);
  EXPECT_EQ(top.listing, std::to_string(INT_MAX) + " 1 " + std::to_string(INT_MAX - 1) + " ");
  Build bottom({INT_MIN + 1, -1});
  EXPECT_TRUE(bottom.accepted);
  EXPECT_EQ(bottom.listing, std::to_string(INT_MIN) + " " + std::to_string(INT_MIN + 1) + " -1 ");
  // Exactly the capacity is accepted, one more is refused above. With every weight 1, the root's
  // weight equals the number of leaves, which shows that none was lost.
  const std::vector<int> full(HeapCapacity, 1);
  Build many(full);
  EXPECT_TRUE(many.accepted);
  EXPECT_EQ(many.builder.Root()->weight, HeapCapacity);
}

TEST(HuffmanBuilder, ASecondBuildReplacesTheFirst) {
  std::ostringstream out;
  HuffmanBuilder builder(out);
  const int first[] = {0, 1, 2, 3, 4, 5, 6};
  const int second[] = {5, 2};
  ASSERT_TRUE(builder.CreateTree(first, 7));
  out.str("");
  ASSERT_TRUE(builder.CreateTree(second, 2));
  // Nodes left in the heap from the first build would appear in these lines.
  EXPECT_EQ(TraceLines(out.str()), (std::vector<std::string>{"R 5 ", "R ", "I 7 "}));
  out.str("");
  builder.LevelOrder();
  EXPECT_EQ(out.str(), "7 2 5 ");
}

TEST(HuffmanBuilder, AnUnbuiltBuilderListsNothingAndIsNotCopyable) {
  static_assert(!std::is_copy_constructible_v<HuffmanBuilder>);
  static_assert(!std::is_copy_assignable_v<HuffmanBuilder>);
  std::ostringstream out;
  {
    // The inner scope ends the builder's life before the output is checked, so anything written by
    // its destructor would be seen too.
    HuffmanBuilder builder(out);
    EXPECT_EQ(builder.Root(), nullptr);
    builder.LevelOrder();
  }  // destroyed without a build
  EXPECT_EQ(out.str(), "");
}

TEST(OverflowingMergeSum, NamesTheFirstSumOutsideTheRange) {
  const int top[] = {INT_MAX, 1};
  EXPECT_EQ(OverflowingMergeSum(top, 2), std::optional<std::int64_t>(2147483648LL));
  const int later[] = {1, 1, 1 << 30, 1 << 30};
  // The sum is returned in 64 bits: 1 + 1 and 2 + 2^30 still fit an int, and adding the other 2^30
  // gives 2^31 + 2.
  EXPECT_EQ(OverflowingMergeSum(later, 4), std::optional<std::int64_t>((1LL << 31) + 2));
  const int fits[] = {INT_MIN, 0, INT_MAX};
  EXPECT_EQ(OverflowingMergeSum(fits, 3), std::nullopt);  // INT_MIN + 0, then INT_MIN + INT_MAX
  // With a count of 1 only INT_MAX is considered, and there is nothing to merge it with.
  EXPECT_EQ(OverflowingMergeSum(top, 1), std::nullopt);
}

TEST(TreeViews, CodesAndWeightedPathLengthOfTheFixedWeights) {
  Build run({0, 1, 2, 3, 4, 5, 6});
  const std::vector<LeafCode> codes = LeafCodes(run.builder.Root());
  std::vector<std::string> shown;
  for (const LeafCode& leaf : codes) {
    shown.push_back(std::to_string(leaf.weight) + "=" + leaf.code);
  }
  // A step to the left adds 0 and one to the right adds 1, and the leaves come from left to right
  // in the tree, not by weight.
  EXPECT_EQ(shown, (std::vector<std::string>{"4=00", "5=01", "6=10", "0=11000", "1=11001", "2=1101", "3=111"}));
  // The same by leaves, weight times code length: 8 + 10 + 12 + 0 + 5 + 8 + 9.
  EXPECT_EQ(WeightedPathLength(codes), 52);  // the merge sums 1+3+6+9+12+21

  Build one({9});
  const std::vector<LeafCode> single = LeafCodes(one.builder.Root());
  ASSERT_EQ(single.size(), 1U);
  EXPECT_EQ(single[0].code, "0");  // one bit for each occurrence, as a text of one symbol is coded
  EXPECT_EQ(WeightedPathLength(single), 9);
  EXPECT_TRUE(LeafCodes(nullptr).empty());
}

TEST(TreeViews, WeightedPathLengthDoesNotOverflow) {
  const std::vector<LeafCode> codes = {{INT_MAX, std::string(90, '1')}, {INT_MIN, std::string(90, '0')}};
  // Each product is about 1.9 * 10^11, far outside an int, yet they nearly cancel: 90 * (INT_MAX +
  // INT_MIN) = 90 * -1.
  EXPECT_EQ(WeightedPathLength(codes), -90);
}

TEST(TreeViews, DotDrawsEveryNodeAndEdge) {
  Build run({5, 2});
  std::ostringstream dot;
  WriteDot(dot, run.builder.Root());
  // The text is compared whole, so numbering and order count as well: the root is n0, its edges
  // come before its children's own lines, and only leaves are boxes.
  EXPECT_EQ(dot.str(),
            "digraph huffman {\n"
            "  node [shape=circle];\n"
            "  n0 [label=\"7\"];\n"
            "  n0 -> n1 [label=\"0\"];\n"
            "  n0 -> n2 [label=\"1\"];\n"
            "  n1 [label=\"2\", shape=box];\n"
            "  n2 [label=\"5\", shape=box];\n"
            "}\n");
  std::ostringstream empty;
  WriteDot(empty, nullptr);
  // A null root still gives a complete, empty graph.
  EXPECT_EQ(empty.str(), "digraph huffman {\n  node [shape=circle];\n}\n");
}

}  // namespace

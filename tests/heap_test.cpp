//===- tests/heap_test.cpp - The node record and the min-heap -------------===//
///
/// \file
/// What whole runs of the builder cannot show: the record's assignment, the
/// heap's refusals and bounds, and the tie rules at the level of single slots.
///
//===----------------------------------------------------------------------===//
#include "heap/huffman_node.h"
#include "heap/labels.h"
#include "heap/minheap.h"
#include "strings/quoted.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <iomanip>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

/// Expects \p statement to end the process through abort(): SIGABRT on POSIX,
/// exit status 3 on Windows. Where no second process can run (WebAssembly),
/// the test skips.
#if !GTEST_HAS_DEATH_TEST
#define EXPECT_ABORTS(statement) GTEST_SKIP() << "death tests need a second process, which this platform lacks"
#elif defined(_WIN32)
#define EXPECT_ABORTS(statement) EXPECT_EXIT(statement, testing::ExitedWithCode(3), "")
#else
#define EXPECT_ABORTS(statement) EXPECT_EXIT(statement, testing::KilledBySignal(SIGABRT), "")
#endif

const std::string R(RemovalLabel(LabelEncoding::Gbk));

/// A heap loaded with \p weights, writing into its own string stream.
struct LoadedHeap {
  explicit LoadedHeap(const std::vector<int>& weights) : heap(static_cast<int>(weights.size()), out) {
    EXPECT_TRUE(heap.CreateHeap(weights.data(), static_cast<int>(weights.size())));
  }
  std::string Contents() {
    out.str("");
    heap.PrintHeap();
    return out.str();
  }
  std::ostringstream out;
  MinHeap heap;
};

TEST(MinHeap, PrintsLinesLongerThanItsLineBuffer) {
  // PrintHeap formats into a 1024-byte buffer and writes it out in pieces; a
  // line of 6 x "0 " and 92 x "1000000000 " ends exactly at the buffer's end,
  // the others shift that edge by a byte at a time.
  for (int small = 0; small <= 12; ++small) {
    for (int big : {1000000000, -2147483647 - 1, 123456789}) {
      std::vector<int> weights(static_cast<std::size_t>(small), 0);
      weights.resize(static_cast<std::size_t>(HeapCapacity) - 2, big);
      LoadedHeap loaded(weights);  // already in heap order: zeros first, then equal weights
      std::string expected;
      for (int weight : big < 0 ? std::vector<int>(weights.rbegin(), weights.rend()) : weights) {
        expected += std::to_string(weight) + " ";
      }
      SCOPED_TRACE(std::to_string(small) + " zeros, then " + std::to_string(big));
      if (big > 0) {
        EXPECT_EQ(loaded.Contents(), expected + "\n");
      } else {
        EXPECT_EQ(loaded.Contents().size(), expected.size() + 1);  // negatives sift above the zeros
      }
    }
  }
}

TEST(HuffmanNode, StartsWithWeightMinusOneAndNoLinks) {
  const HuffmanNode node;
  EXPECT_EQ(node.GetWeight(), -1);
  EXPECT_EQ(node.leftChild, nullptr);
  EXPECT_EQ(node.rightChild, nullptr);
  EXPECT_EQ(node.parent, nullptr);
  EXPECT_EQ(HuffmanNode(7).GetWeight(), 7);
}

TEST(HuffmanNode, AssignmentCarriesWeightAndChildrenButNotParent) {
  HuffmanNode left(1), right(2), up(3);
  HuffmanNode source(3);
  source.leftChild = &left;
  source.rightChild = &right;
  source.parent = &up;

  HuffmanNode target(9);
  target = source;
  EXPECT_EQ(target.weight, 3);
  EXPECT_EQ(target.leftChild, &left);
  EXPECT_EQ(target.rightChild, &right);
  EXPECT_EQ(target.parent, nullptr);

  const HuffmanNode copy(source);  // a copy, unlike an assignment, is the whole record
  EXPECT_EQ(copy.parent, &up);

  EXPECT_TRUE(target.SetWeight(-5));
  EXPECT_EQ(target.weight, -5);
  EXPECT_EQ(target.leftChild, &left);
}

TEST(MinHeap, IsNotCopyable) {
  static_assert(!std::is_copy_constructible_v<MinHeap>);
  static_assert(!std::is_copy_assignable_v<MinHeap>);
}

TEST(MinHeap, CreateHeapOrdersTheWeightsAndWritesNothing) {
  struct Case {
    std::vector<int> weights;
    std::string slots;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6}, "0 1 2 3 4 5 6 \n"},
      {{5, 3, 8, 1}, "1 3 8 5 \n"},
      {{2, 1, 1}, "1 2 1 \n"},  // equal children: the left one rises
      {{4, 4, 7}, "4 4 7 \n"},  // an equal child stops the descent
      {{-3, 4, -1}, "-3 4 -1 \n"},
      {{}, "\n"},
  };
  for (const Case& c : cases) {
    LoadedHeap loaded(c.weights);
    EXPECT_EQ(loaded.out.str(), "");
    EXPECT_EQ(loaded.heap.Size(), static_cast<int>(c.weights.size()));
    EXPECT_EQ(loaded.Contents(), c.slots);
  }
}

TEST(MinHeap, CreateHeapRefusesCountsOutsideItsCapacity) {
  LoadedHeap loaded({3, 1, 2});
  const std::vector<int> many(HeapCapacity + 1, 1);
  EXPECT_FALSE(loaded.heap.CreateHeap(many.data(), HeapCapacity + 1));
  EXPECT_FALSE(loaded.heap.CreateHeap(many.data(), -1));
  EXPECT_EQ(loaded.Contents(), "1 3 2 \n");  // unchanged
  EXPECT_TRUE(loaded.heap.CreateHeap(many.data(), HeapCapacity));
  EXPECT_EQ(loaded.heap.Size(), HeapCapacity);
}

TEST(MinHeap, GetMinNodeReturnsTheLightestAndWritesTheRest) {
  LoadedHeap loaded({3, 4, 5, 6});
  std::unique_ptr<HuffmanNode> node = loaded.heap.GetMinNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->weight, 3);
  EXPECT_EQ(loaded.out.str(), R + "4 6 5 \n");
}

TEST(MinHeap, GetMinNodeOnTheLastNodeAndOnAnEmptyHeap) {
  LoadedHeap loaded({8});
  std::unique_ptr<HuffmanNode> last = loaded.heap.GetMinNode();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->weight, 8);
  EXPECT_EQ(loaded.out.str(), R + "\n");

  loaded.out.str("");
  EXPECT_EQ(loaded.heap.GetMinNode(), nullptr);
  EXPECT_EQ(loaded.out.str(), "");
  EXPECT_EQ(loaded.heap.Size(), 0);
}

TEST(MinHeap, InsertedNodeClimbsAboveAnEqualParentWithItsLinks) {
  LoadedHeap loaded({3, 4, 5, 6});
  HuffmanNode leaf1(1), leaf2(2);
  HuffmanNode combined(3);
  combined.leftChild = &leaf1;
  combined.rightChild = &leaf2;
  EXPECT_TRUE(loaded.heap.Insert(combined));
  EXPECT_EQ(loaded.Contents(), "3 3 5 6 4 \n");

  // The combined node is now the root: it comes out first, with its children.
  std::unique_ptr<HuffmanNode> first = loaded.heap.GetMinNode();
  EXPECT_EQ(first->leftChild, &leaf1);
  EXPECT_EQ(first->rightChild, &leaf2);
  EXPECT_EQ(first->parent, nullptr);
  std::unique_ptr<HuffmanNode> second = loaded.heap.GetMinNode();
  EXPECT_EQ(second->weight, 3);
  EXPECT_TRUE(second->IsLeaf());
}

TEST(MinHeap, WritesDecimalWhateverTheStreamFormatAndLeavesItAsItWas) {
  std::ostringstream out;
  out << std::hex << std::showbase << std::setfill('*');
  out.width(9);
  const auto flags = out.flags();
  MinHeap heap(0, out);
  const int weights[] = {255, 16, -10};
  ASSERT_TRUE(heap.CreateHeap(weights, 3));
  heap.PrintHeap();
  EXPECT_EQ(out.str(), "-10 16 255 \n");
  EXPECT_EQ(out.flags(), flags);
  EXPECT_EQ(out.width(), 9);
  EXPECT_EQ(out.fill(), '*');
}

TEST(MinHeap, PrintsLinesLongerThanOneWrite) {
  // 100 weights of up to 12 characters make lines of over a kilobyte.
  for (int value : {INT_MIN, INT_MAX, -123456789, 7}) {
    const std::vector<int> weights(HeapCapacity, value);
    LoadedHeap loaded(weights);
    std::string expected;
    for (int i = 0; i < HeapCapacity; ++i) {
      expected += std::to_string(value) + " ";
    }
    EXPECT_EQ(loaded.Contents(), expected + "\n");
  }
}

TEST(TextOutput, QuotedShowsControlsAndIllFormedBytesEscaped) {
  struct Case {
    std::string text;
    const char* quoted;
  };
  const Case cases[] = {
      {"abc", "'abc'"},
      {"", "''"},
      {"\x1b[31m", "'\\x1b[31m'"},  // ESC
      {std::string("a\0b", 3), "'a\\x00b'"},
      {"\t\n\r\x1f", "'\\x09\\x0a\\x0d\\x1f'"},
      {"~\x7f", "'~\\x7f'"},                                             // DEL
      {" !", "' !'"},                                                    // U+0020 and U+0021 are no controls
      {"\xc2\x80\xc2\x9b\xc2\x9f", "'\\xc2\\x80\\xc2\\x9b\\xc2\\x9f'"},  // C1, with U+009B the CSI
      {"\xc2\xa1\xc3\xa9", "'\xc2\xa1\xc3\xa9'"},                        // U+00A1 and é stay
      {"哈夫曼\xf0\x9f\x98\x80", "'哈夫曼\xf0\x9f\x98\x80'"},
      {"\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd\xf0\x9f\xbf\xbd", "'\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd\xf0\x9f\xbf\xbd'"},
      // Invisible, format, direction and space characters other than U+0020, by number.
      {"\xef\xbb\xbf"
       "01",
       "'\\U+FEFF01'"},
      {"a\xc2\xa0"
       "b",
       "'a\\U+00A0b'"},
      {"\xe2\x80\xae"
       "txt.exe",
       "'\\U+202Etxt.exe'"},
      {"\xe3\x80\x80\xe2\x80\x8b\xcc\x81", "'\\U+3000\\U+200B\\U+0301'"},
      {"\xef\xbf\xbf\xf0\x9f\xbf\xbe\xf4\x8f\xbf\xbf", "'\\U+FFFF\\U+1FFFE\\U+10FFFF'"},  // noncharacters
      {"\xee\x80\x80", "'\\U+E000'"},                                                     // private use
      // Every quoted text reads back to one text: a backslash before an escape is doubled.
      {"\\\x1b", "'\\\\\\x1b'"},
      {"\\x1b", "'\\\\x1b'"},
      {"\\\xef\xbb\xbf", "'\\\\\\U+FEFF'"},
      {"\\U+FEFF", "'\\\\U+FEFF'"},
      {"\\'", "'\\\\\\''"},
      {"\\Users", "'\\Users'"},
      {"0\xc3", "'0\\xc3'"},  // cut at the end
      {"\xc3z", "'\\xc3z'"},  // cut by an ASCII byte
      {"\xe4\xb8", "'\\xe4\\xb8'"},
      {"\x80\xff\xfe", "'\\x80\\xff\\xfe'"},                          // stray continuation, never UTF-8
      {"\xc0\xaf\xc1\xbf", "'\\xc0\\xaf\\xc1\\xbf'"},                 // overlong two-byte forms
      {"\xe0\x9f\xbf", "'\\xe0\\x9f\\xbf'"},                          // overlong three-byte form
      {"\xf0\x8f\xbf\xbf", "'\\xf0\\x8f\\xbf\\xbf'"},                 // overlong four-byte form
      {"\xed\xa0\x80\xed\x9f\xbf", "'\\xed\\xa0\\x80\xed\x9f\xbf'"},  // a surrogate, then U+D7FF
      {"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},                 // above U+10FFFF
      {"\xf5\x80", "'\\xf5\\x80'"},
      {"it's", "'it\\'s'"},
      {"a\\x1b", "'a\\\\x1b'"},  // a backslash before x is doubled, so it never reads as an escape
      {"C:\\Users\\me\\x.txt", "'C:\\Users\\me\\\\x.txt'"},  // elsewhere a backslash stays as it is
      {"end\\", "'end\\\\'"},                                // before the closing quote it is doubled
      {"a\\\\b", "'a\\\\\\b'"},                              // so is one before another
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.quoted) << c.quoted;
  }
  // A sequence cut by the end of the view, though the bytes after it would complete it.
  const std::string_view whole = "\xE4\xB8\xAD\xF0\x9F\x98\x80";
  EXPECT_EQ(Quoted(whole.substr(0, 2)), "'\\xe4\\xb8'");
  EXPECT_EQ(Quoted(whole.substr(3, 3)), "'\\xf0\\x9f\\x98'");
}

TEST(MinHeapDeathTest, InsertIntoAFullHeapAborts) {
  const std::vector<int> full(HeapCapacity, 1);
  std::ostringstream out;
  MinHeap heap(0, out);
  ASSERT_TRUE(heap.CreateHeap(full.data(), HeapCapacity));
  EXPECT_ABORTS(heap.Insert(HuffmanNode(0)));
}

TEST(MinHeapDeathTest, InsertBeyondTheStorageOfASmallHeapAborts) {
  std::ostringstream out;
  MinHeap heap(2, out);
  EXPECT_TRUE(heap.Insert(HuffmanNode(5)));
  EXPECT_TRUE(heap.Insert(HuffmanNode(4)));
  EXPECT_EQ(heap.Size(), 2);
  EXPECT_ABORTS(heap.Insert(HuffmanNode(3)));
}

}  // namespace

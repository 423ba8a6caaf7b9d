//===- tests/many_symbols_test.cpp - Builds of any number of symbols ------===//
///
/// \file
/// Heaps sized to their input and untraced builds beside huffman's fixed heap,
/// and huffman-trace on texts of more than 100 distinct symbols: the trace
/// left out with a note, the record without steps, every byte and code point
/// coded and decoded, and the early refusal of a check.
///
//===----------------------------------------------------------------------===//
#include "heap/minheap.h"
#include "text_util.h"
#include "trace_process.h"
#include "tree/huffman_builder.h"
#include "tree/tree_views.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The optimal weighted path length of \p weights, from a priority queue.
std::int64_t OptimalCost(const std::vector<int>& weights) {
  // The greater<> comparison puts the smallest value on top. The sums are 64-bit because the total
  // can pass the range of int: 20000 weights averaging 50000 at some 14 bits each come to about 14
  // billion.
  std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> queue(weights.begin(), weights.end());
  std::int64_t cost = 0;
  // Joining the two smallest values n - 1 times and adding up the sums gives the path length,
  // since a weight is counted once for every join above it. For 1, 1, 2 the sums are 2 and 4, so
  // the cost is 6, as with code lengths 2, 2 and 1. With fewer than two weights the loop does not
  // run and the cost is 0.
  while (queue.size() > 1) {
    const std::int64_t a = queue.top();
    queue.pop();
    const std::int64_t b = queue.top();
    queue.pop();
    cost += a + b;
    queue.push(a + b);
  }
  return cost;
}

// Builds the same weights with a default builder and with one whose heap is sized to its input,
// each writing to its own stream, then compares the streams whole.
TEST(SizedHeap, TracesExactlyAsTheFixedHeapDoes) {
  // Ties, zeros and negative weights are where a different order of sifting would show in the
  // trace. The last list has 100 weights, the largest count given to the fixed heap here that it
  // must accept.
  const std::vector<std::vector<int>> lists = {{0, 1, 2, 3, 4, 5, 6}, {0, 0, 0, 1},      {1, 1, 1, 2},
                                               {1, 1, 1, 1, 2},       {-3, 4, -1, 0, 9}, std::vector<int>(100, 7)};
  for (const auto& weights : lists) {
    SCOPED_TRACE(weights.size());
    std::ostringstream fixed;
    std::ostringstream sized;
    HuffmanBuilder fixedBuilder(fixed);
    HuffmanBuilder sizedBuilder(sized, LabelEncoding::Gbk, HeapSizing::ToInput);
    ASSERT_TRUE(fixedBuilder.CreateTree(weights.data(), static_cast<int>(weights.size())));
    ASSERT_TRUE(sizedBuilder.CreateTree(weights.data(), static_cast<int>(weights.size())));
    // The listing goes to the same stream as the build's trace, so the comparison below covers the
    // finished tree as well as the steps.
    fixedBuilder.LevelOrder();
    sizedBuilder.LevelOrder();
    EXPECT_EQ(sized.str(), fixed.str());
    // Two empty streams would also compare equal, so the trace must be shown to exist.
    EXPECT_FALSE(fixed.str().empty());
  }
}

// Checks large builds by their cost, against a priority queue that shares no code with the
// builder.
TEST(SizedHeap, TakesAnyNumberOfWeightsWhereTheFixedHeapRefuses) {
  // A fixed seed makes the weights the same on every run, so a failure can be repeated.
  std::mt19937 random(27);
  for (const int n : {101, 256, 5000, 20000}) {
    SCOPED_TRACE(n);
    std::vector<int> weights(static_cast<std::size_t>(n));
    for (int& weight : weights) {
      // Weights run from 0 to 99999, so even 20000 of them add up to at most 1,999,980,000, which
      // still fits a 32-bit int.
      weight = static_cast<int>(random() % 100000);
    }
    std::ostringstream out;
    HuffmanBuilder fixed(out);
    // The smallest count tried, 101, is one more than the 100 weights the fixed heap accepts in
    // the test above.
    EXPECT_FALSE(fixed.CreateTree(weights.data(), n));
    UntracedBuild build;
    ASSERT_TRUE(build.builder.CreateTree(weights.data(), n));
    const std::vector<LeafCode> codes = LeafCodes(build.builder.Root());
    ASSERT_EQ(codes.size(), weights.size());
    // Only the totals are compared: equal weights can be joined in different orders, giving trees
    // with different codes but the same minimal cost.
    EXPECT_EQ(WeightedPathLength(codes), OptimalCost(weights));
    // The heap is made with 0 as its first argument and must still hold n weights, so its room
    // comes from the input given to CreateHeap.
    MinHeap heap(0, out, LabelEncoding::Gbk, HeapSizing::ToInput);
    ASSERT_TRUE(heap.CreateHeap(weights.data(), n));
    EXPECT_EQ(heap.Size(), n);
  }
  EXPECT_EQ(std::ostringstream().str(), "");
}

TEST(SizedHeap, AnUntracedBuildWritesNoLineButTheListing) {
  std::ostringstream traced;
  std::ostringstream untraced;
  const int weights[] = {3, 1, 4, 1, 5, 9, 2, 6};
  HuffmanBuilder a(traced, LabelEncoding::Utf8, HeapSizing::ToInput);
  HuffmanBuilder b(untraced, LabelEncoding::Utf8, HeapSizing::ToInput);
  // Tracing has to be switched off before CreateTree, because the build itself writes the trace.
  b.SetTraced(false);
  ASSERT_TRUE(a.CreateTree(weights, 8));
  ASSERT_TRUE(b.CreateTree(weights, 8));
  EXPECT_EQ(untraced.str(), "");
  EXPECT_NE(traced.str(), "");
  a.LevelOrder();
  b.LevelOrder();
  // Eight leaves and seven parents make 15 numbers, level by level. The joins are 1+1=2, 2+2=4,
  // 3+4=7, 4+5=9, 6+7=13, 9+9=18 and 13+18=31.
  EXPECT_EQ(untraced.str(), "31 13 18 6 7 9 9 3 4 4 5 2 2 1 1 ");
  // The traced stream must end with the very same listing, so its tail of that length is cut out
  // and compared.
  EXPECT_EQ(traced.str().substr(traced.str().size() - untraced.str().size()), untraced.str());
}

// Compares small cases with codes worked out by hand, then checks the rules of a canonical code on
// a deep tree.
TEST(CanonicalLeafCodes, FollowFromTheLengthsAlone) {
  // Codes are handed out by length, then by position, and returned in the order of the input. In
  // the first case positions 0, 1 and 4 have two bits and get 00, 01 and 10; the next number, 11,
  // gains a bit to become 110 for position 2, and position 3 gets 111.
  const struct {
    const char* what;
    std::vector<LeafCode> codes;
    std::vector<std::string> canonical;
  } cases[] = {
      {"the README's 1 1 1 1 2",
       {{1, "00", 0}, {1, "01", 1}, {1, "100", 2}, {1, "101", 3}, {2, "11", 4}},
       {"00", "01", "110", "111", "10"}},
      {"ties by position, not by place in the tree",
       {{5, "0", 3}, {1, "110", 2}, {1, "111", 0}, {2, "10", 1}},
       {"0", "111", "110", "10"}},
      {"one leaf", {{4, "0", 0}}, {"0"}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CanonicalLeafCodes(c.codes), c.canonical) << c.what;
  }
  // Any tree: the same lengths, no code a prefix of another, and the codes of
  // one length rising with the position.
  std::vector<int> weights;
  for (int i = 0; i < 90; ++i) {
    // There are 29 negative weights, from -3 to -87. Joining two of them gives a still smaller
    // sum, which is picked again at once: -87 and -84 give -171, then -81 gives -252. The chain
    // reaches -1305 and goes on through 0 and the small squares while its sum stays lowest.
    weights.push_back(i % 3 == 0 ? -i : i * i);  // negative weights make deep trees
  }
  UntracedBuild build;
  ASSERT_TRUE(build.builder.CreateTree(weights.data(), static_cast<int>(weights.size())));
  const std::vector<LeafCode> codes = LeafCodes(build.builder.Root());
  const std::vector<std::string> canonical = CanonicalLeafCodes(codes);
  std::vector<std::pair<std::string, int>> sorted;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Keeping every length keeps the total number of bits, so canonical codes cost no more than
    // the tree's own.
    EXPECT_EQ(canonical[i].size(), codes[i].code.size());
    sorted.emplace_back(canonical[i], codes[i].position);
  }
  // Sorting as text puts a code directly before the codes that begin with it, so comparing
  // neighbours is enough to find a prefix among all pairs.
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    // A search by rfind from position 0 can match only at the start, so 0 means that the previous
    // code is a prefix of this one. Two equal codes would be caught as well.
    EXPECT_NE(sorted[i].first.rfind(sorted[i - 1].first, 0), 0U) << sorted[i - 1].first;
    // Codes of one length are consecutive numbers in a canonical code and so stand side by side
    // here; their positions must rise with them.
    if (sorted[i].first.size() == sorted[i - 1].first.size()) {
      EXPECT_LT(sorted[i - 1].second, sorted[i].second);
    }
  }
  EXPECT_GT(sorted.back().first.size(), 30U);  // deeper than any 32-bit number of bits
}

#ifndef __EMSCRIPTEN__

/// A text of \p count distinct code points from U+4E00, the i-th i % 7 + 1 times.
std::string Distinct(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // The bound is inclusive, so i = 0 gives one copy and i = 6 gives seven, after which the
    // counts start again at one.
    for (int k = 0; k <= i % 7; ++k) {
      text += Utf8(static_cast<std::uint32_t>(0x4E00 + i));
    }
  }
  return text;
}

// Counts the places where \p what begins in \p text. Overlapping matches count too, as the search
// resumes one byte further: "aa" is found twice in "aaa".
std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// Part of the line written at each removal from the heap. A join removes two nodes, so n symbols
// give 2(n - 1) such lines: 198 for 100, 200 for 101 and 510 for 256.
const std::string Removal = "GetMinNode()";

TEST(HuffmanTraceManySymbols, AboveOneHundredTheTraceIsLeftOutWithANoteUnlessAsked) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::size_t heapLines;  // removal lines
    std::string err;
  };
  // Byte b occurs b + 1 times, so the 256 weights are all different and add up to 32896. The
  // strings are built with explicit lengths, which keeps the zero byte.
  const ScratchFile all256([] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
      bytes += std::string(static_cast<std::size_t>(b + 1), static_cast<char>(b));
    }
    return bytes;
  }());
  const std::string note = " distinct symbols; the heap trace is left out above 100 ('--trace' writes it)\n";
  const std::vector<Case> cases = {
      {"100 symbols are traced", {"--text", Distinct(100)}, 198, ""},
      {"101 are not", {"--text", Distinct(101)}, 0, "huffman-trace: note: 101" + note},
      {"unless --trace asks", {"--trace", "--text", Distinct(101)}, 200, ""},
      {"every byte", {"--bytes", "--file", all256.path, "--encoding", "utf-8"}, 0, "huffman-trace: note: 256" + note},
      {"every byte, traced", {"--trace", "--bytes", "--file", all256.path}, 510, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult run = RunHuffmanTrace(c.args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(CountOf(run.out, Removal), c.heapLines);
    // The totals must be there in all cases, with or without the trace.
    EXPECT_NE(run.out.find("\nratio: "), std::string::npos);
  }
  const ProcessResult bytes = RunHuffmanTrace({"--bytes", "--file", all256.path, "--encode"});
  EXPECT_EQ(bytes.out.substr(0, 6), "32896 ");  // the listing opens the output: 1 + ... + 256
  // Bytes 0x00 and 0xFF are the two ends of the range, with weights 1 and 256.
  EXPECT_NE(bytes.out.find("\n0x00 1 "), std::string::npos);
  EXPECT_NE(bytes.out.find("\n0xFF 256 "), std::string::npos);
  EXPECT_NE(bytes.out.find("fixed-length: 263168 bits (8 bits for each of 32896 symbols)"), std::string::npos);
}

TEST(HuffmanTraceManySymbols, TheRecordOfABigBuildHoldsTheTreeAndCodesWithoutSteps) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::size_t steps;
    std::string err;
  };
  const std::string text = Distinct(150);
  // A full record has 3(n - 1) + 1 steps: 298 for 100 symbols and 448 for 150. The text must stay
  // the last argument, because the loop below takes it from there to count its symbols.
  const std::vector<Case> cases = {
      {"--json of 100", {"--json", "--text", Distinct(100)}, 298, ""},
      {"--json of 150",
       {"--json", "--text", text},
       0,
       "huffman-trace: note: 150 distinct symbols; the steps are left out above 100 ('--trace' writes them)\n"},
      {"--json --trace of 150", {"--json", "--trace", "--text", text}, 448, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult run = RunHuffmanTrace(c.args);
    // Stops here on failure, since parsing output that is not JSON would throw.
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, c.err);
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["steps"].size(), c.steps);
    EXPECT_EQ(doc.contains("stepsLeftOut"), c.steps == 0);
    const std::size_t n = doc["weights"].size();
    EXPECT_EQ(doc["codes"].size(), n);
    // A binary tree in which every parent has two children has n - 1 parents for n leaves, so 150
    // symbols make 299 nodes.
    EXPECT_EQ(doc["tree"]["nodes"].size(), 2 * n - 1);
    // Code points from U+4E00 on start with byte E4, and from U+5000 with E5. Later bytes of a
    // character lie between 80 and BF, so counting these two counts characters.
    EXPECT_EQ(doc["text"]["symbols"], CountOf(c.args.back(), "\xE4") + CountOf(c.args.back(), "\xE5"));
  }
  const ProcessResult page = RunHuffmanTrace({"--html", "--text", text});
  ASSERT_EQ(page.exitCode, 0);
  EXPECT_EQ(page.err,
            "huffman-trace: note: 150 distinct symbols; the page draws the steps of at most 100 and shows "
            "the codes, totals and text without them\n");
  EXPECT_NE(page.out.find("data-steps=\"0\""), std::string::npos);
  EXPECT_NE(page.out.find("\"stepsLeftOut\":true"), std::string::npos);
  EXPECT_EQ(RunHuffmanTrace({"--html", "--text", Distinct(100)}).err, "");
  // Two symbols are far below the limit, so the refusal rests on the options alone.
  for (const char* output : {"--html", "--dot"}) {
    const ProcessResult refused = RunHuffmanTrace({output, "--trace", "--text", "ab"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, std::string("huffman-trace: '--trace' and '") + output + "' cannot be combined\n");
  }
}

TEST(HuffmanTraceManySymbols, TwentyThousandCodePointsToTheLastOneEncodeAndDecodeBack) {
  std::string text;
  std::mt19937 random(5);
  std::vector<std::uint32_t> points;  // one, two, three and four bytes each
  // This range gives 94 points and the next one 629. The third fills the list up to 19990, ending
  // well below the surrogates at U+D800, and the last ten bring it to 20000.
  for (std::uint32_t c = 0x21; c < 0x7F; ++c) {
    points.push_back(c);
  }
  for (std::uint32_t c = 0xA1; c < 0x800; c += 3) {
    points.push_back(c);
  }
  for (std::uint32_t c = 0x4E00; points.size() < 19990; ++c) {
    points.push_back(c);
  }
  for (std::uint32_t c = 0x1F600; c < 0x1F609; ++c) {
    points.push_back(c);
  }
  points.push_back(0x10FFFF);
  for (std::size_t i = 0; i < 60000; ++i) {
    // The first 20000 characters use every point once. The other 40000 come from the first 50
    // points, all ASCII, so the rest keep weight 1, as the listing must show for U+10FFFF.
    text += Utf8(points[i < points.size() ? i : random() % 50]);
  }
  const ScratchFile file(text);
  const ProcessResult encoded = RunHuffmanTrace({"--file", file.path, "--encode"});
  ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
  EXPECT_EQ(CountOf(encoded.out, Removal), 0U);
  EXPECT_NE(encoded.out.find("\nU+10FFFF 1 "), std::string::npos);
  // The bits are the last line of the output. Searching from the second last byte skips the
  // newline that ends it and finds the one before the bits.
  const std::string bits = encoded.out.substr(encoded.out.rfind('\n', encoded.out.size() - 2) + 1);
  const ScratchFile bitsFile(bits);
  // The bits, at least one digit for each of 60000 characters, are passed in a file. Decoding
  // builds the tree again from the text, so equal weights must lead to equal codes in both runs.
  const ProcessResult decoded = RunHuffmanTrace({"--file", file.path, "--decode", "@" + bitsFile.path});
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  EXPECT_EQ(decoded.out, text);
  EXPECT_EQ(decoded.err, "");
}

TEST(HuffmanTraceManySymbols, ACheckOfTooManySymbolsStopsReadingAtTheBlockThatShowsIt) {
  // Past the first blocks the file is not UTF-8: read to its end, that would
  // be the complaint.
  const ScratchFile file(Distinct(101) + std::string(300000, 'a') + "\xFF");
  // The 101 code points take up only the first 1194 bytes, so the limit is passed long before the
  // bad byte at the end.
  const ProcessResult run = RunHuffmanTrace({"--check-text", "1 ", "--file", file.path});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "huffman-trace: '" + file.path +
                         "' has more than 100 distinct symbols; a trace of at most 100 can be checked (the heap's "
                         "capacity)\n");
  // With the letter a these are exactly 100 distinct symbols. The limit is not passed, reading
  // goes on to the last byte, and the complaint is about UTF-8 instead.
  const ScratchFile hundred(Distinct(99) + std::string(300000, 'a') + "\xFF");
  const ProcessResult bad = RunHuffmanTrace({"--check-text", "1 ", "--file", hundred.path});
  EXPECT_NE(bad.err.find("is not valid UTF-8 at byte"), std::string::npos) << bad.err;
}

#endif  // __EMSCRIPTEN__

}  // namespace

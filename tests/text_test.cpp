//===- tests/text_test.cpp - Counting, naming and coding the symbols of a text ===//
///
/// \file
/// The UTF-8 reader against the sequences the Unicode standard calls
/// ill-formed, split across blocks at every byte; readable symbol names; and
/// random texts coded and decoded on the real builder.
///
//===----------------------------------------------------------------------===//
#include "huffman_checker.h"
#include "text/bit_decoder.h"
#include "text/symbol_reader.h"
#include "text/text_coding.h"
#include "text/text_encoder.h"
#include "text/text_report.h"
#include "tree/huffman_builder.h"
#include "tree/tree_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Follows a text from its bytes to symbol counts, on to a Huffman code and back, and checks the
// report printed about it. A SymbolCounter is fed blocks with Add and closed with Finish, and its
// counts come out in ascending symbol order. That order ties the rest together: weight i, code i
// and name i belong to counted symbol i, so builder, encoder, decoder and report agree by position
// alone. Fixed tables cover the edge cases, and ExpectRoundTrip sends random texts from a set seed
// through the whole chain.
struct Counted {
  bool ok;
  // Counted from the start of the whole text, not of the block that failed; the tests read it only
  // when ok is false.
  std::uint64_t errorOffset;
  // Left empty when the text was refused, so ok has to be checked before an element is read.
  std::vector<SymbolCount> counts;
};

/// Counts \p text given as two blocks cut at \p cut.
Counted Count(const std::string& text, std::size_t cut, SymbolUnit unit = SymbolUnit::CodePoint) {
  SymbolCounter counter(unit);
  // The chain stops at the first refusal, so a later block cannot disturb the offset. Finish is
  // needed for a text that ends inside a sequence: until then more bytes could still have
  // completed it.
  const bool ok = counter.Add(std::string_view(text).substr(0, cut)) &&
                  counter.Add(std::string_view(text).substr(cut)) && counter.Finish();
  return {ok, counter.ErrorOffset(), ok ? counter.Counts() : std::vector<SymbolCount>{}};
}

// The offset expected is that of the sequence's first byte, not of the byte that breaks it. In
// "ab\xE4\xB8\x80\xE4\xB8 cd" the space at byte 7 cuts the sequence, but the error is at byte 5,
// where that sequence began.
TEST(SymbolReader, RefusesEveryIllFormedSequenceAtItsOffset) {
  struct Case {
    const char* what;
    std::string text;
    std::uint64_t offset;
  };
  // A hex escape runs on through every hex digit after it, so the byte that follows one here must
  // not be a digit or a letter from a to f. The space in the row with "cd" does this job as well
  // as cutting the sequence.
  const Case cases[] = {
      {"a stray continuation byte", "ab\x80", 2},
      {"C0 and C1 never start a sequence", "\xC1\xBF", 0},
      {"an overlong two-byte form", "x\xC0\x80", 1},
      {"an overlong three-byte form", "\xE0\x80\xAF", 0},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", 0},
      {"a high surrogate", "ok\xED\xA0\x80", 2},
      {"a low surrogate", "\xED\xBF\xBF", 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"F5 never starts a sequence", "\xF5\x80\x80\x80", 0},
      {"FF is never UTF-8", "abc\xFF", 3},
      {"a sequence cut by an ASCII byte", "\xE4\xB8z", 0},
      {"a sequence cut at the start", "\xE4", 0},
      {"a sequence cut in the middle", "ab\xE4\xB8\x80\xE4\xB8 cd", 5},
      {"a sequence cut at the end", "abc\xF0\x9F\x98", 3},
      {"after eight ASCII bytes", "abcdefgh\xC3", 8},
  };
  for (const Case& c : cases) {
    // Both ends are included: cut 0 makes the first block empty and cut size() the second, so
    // empty blocks are tried too. A text of three bytes is counted four times.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      SCOPED_TRACE(std::string(c.what) + ", cut at " + std::to_string(cut));
      const Counted counted = Count(c.text, cut);
      EXPECT_FALSE(counted.ok);
      EXPECT_EQ(counted.errorOffset, c.offset);
    }
  }
}

TEST(SymbolReader, CountsCodePointsWhereverTheBlocksEnd) {
  // Every length of sequence, the edges of each range, ASCII runs longer than eight.
  const std::string text =
      "aaaaaaaaaa\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
      "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\xE4\xB8\xAD\xE4\xB8\xAD a";
  // Ascending by code point, as the comparison below is by position. The letter a comes to 11 from
  // the run of ten and the one at the end; U+D7FF and U+E000 are the neighbours of the surrogate
  // range.
  const std::vector<std::pair<std::uint32_t, std::uint64_t>> expected = {
      {' ', 1},    {'a', 11},   {0x80, 1},   {0x7FF, 1},   {0x800, 1},   {0x4E2D, 2},
      {0xD7FF, 1}, {0xE000, 1}, {0xFFFF, 1}, {0x10000, 1}, {0x10FFFF, 1}};
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(cut);
    const Counted counted = Count(text, cut);
    ASSERT_TRUE(counted.ok);
    std::vector<std::pair<std::uint32_t, std::uint64_t>> got;
    for (const SymbolCount& symbol : counted.counts) {
      got.emplace_back(symbol.symbol, symbol.count);
    }
    EXPECT_EQ(got, expected);
  }
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  // As bytes, 0xFF is an ordinary symbol, although no UTF-8 text may hold it.
  const Counted bytes = Count(std::string("\xFF\x00\xFF", 3), 1, SymbolUnit::Byte);
  ASSERT_TRUE(bytes.ok);
  // Fatal, since the lines below index the second entry: 0x00 sorts first, 0xFF second.
  ASSERT_EQ(bytes.counts.size(), 2U);
  EXPECT_EQ(bytes.counts[1].symbol, 0xFFU);
  EXPECT_EQ(bytes.counts[1].count, 2U);
}

// Code points are numbered with at least four hex digits and more when needed (U+0020, U+1FFFF),
// bytes with two (0x20). Spaces, controls, combining marks and direction marks go by number
// because they would not show, or would alter the text around them. U+1FFFD is written as itself:
// only the last two code points of a plane are noncharacters.
TEST(SymbolName, VisibleSymbolsAsThemselvesTheRestByNumber) {
  struct Case {
    std::uint32_t symbol;
    SymbolUnit unit;
    const char* name;
  };
  const Case cases[] = {
      {'a', SymbolUnit::CodePoint, "a"},
      {' ', SymbolUnit::CodePoint, "U+0020"},
      {'\t', SymbolUnit::CodePoint, "U+0009"},
      {'\n', SymbolUnit::CodePoint, "U+000A"},
      {0x7F, SymbolUnit::CodePoint, "U+007F"},
      {0xA0, SymbolUnit::CodePoint, "U+00A0"},
      {0x4E2D, SymbolUnit::CodePoint, "中"},
      {0x3000, SymbolUnit::CodePoint, "U+3000"},
      {0x200B, SymbolUnit::CodePoint, "U+200B"},
      {0xFEFF, SymbolUnit::CodePoint, "U+FEFF"},
      {0x0301, SymbolUnit::CodePoint, "U+0301"},
      {0x1F600, SymbolUnit::CodePoint, "\xF0\x9F\x98\x80"},
      {0x10FFFF, SymbolUnit::CodePoint, "U+10FFFF"},
      // Noncharacters: U+FFFE and U+FFFF, and their kin at the end of every plane.
      {0xFFFE, SymbolUnit::CodePoint, "U+FFFE"},
      {0xFFFF, SymbolUnit::CodePoint, "U+FFFF"},
      {0x1FFFF, SymbolUnit::CodePoint, "U+1FFFF"},
      {0x2FFFE, SymbolUnit::CodePoint, "U+2FFFE"},
      {0x1FFFD, SymbolUnit::CodePoint, "\xF0\x9F\xBF\xBD"},
      {0x202E, SymbolUnit::CodePoint, "U+202E"},
      {'A', SymbolUnit::Byte, "A"},
      {' ', SymbolUnit::Byte, "0x20"},
      {0xE4, SymbolUnit::Byte, "0xE4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SymbolName(c.symbol, c.unit), c.name) << c.symbol;
  }
}

/// Codes a text on the builder and checks the coding against the tree.
void ExpectRoundTrip(const std::string& text, SymbolUnit unit) {
  SymbolCounter counter(unit);
  // A fatal check leaves only this function; the caller's loop goes on with its next text.
  ASSERT_TRUE(counter.Add(text) && counter.Finish());
  const std::vector<SymbolCount> symbols = counter.Counts();
  std::vector<int> weights;
  for (const SymbolCount& symbol : symbols) {
    // The weights keep the order of the counts, which is what lets a leaf's position stand for its
    // symbol from here on.
    weights.push_back(static_cast<int>(symbol.count));
  }
  ASSERT_EQ(BuildAndCheck(weights), "");  // the trace and an optimal tree
  std::ostringstream discard;
  HuffmanBuilder builder(discard);
  ASSERT_TRUE(builder.CreateTree(weights.data(), static_cast<int>(weights.size())));
  const std::vector<std::string> codes = CodesByPosition(builder.Root(), symbols.size());

  std::vector<std::string> sorted = codes;  // prefix-free: no code starts its successor
  std::sort(sorted.begin(), sorted.end());
  // Comparing neighbours is enough: every string sorted between a code and a longer one that
  // starts with it starts with it too, so a prefix always shows up in its direct successor. Two
  // equal codes are caught the same way.
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    EXPECT_NE(sorted[i].rfind(sorted[i - 1], 0), 0U) << sorted[i - 1] << " is a prefix of " << sorted[i];
  }
  TextEncoder encoder(unit, symbols, codes);
  std::string bits;
  // The halves are cut by bytes, so the cut may fall inside a code point, and the encoder must
  // carry the open sequence from one call to the next. Both calls append to the same bits.
  ASSERT_TRUE(encoder.Add(text.substr(0, text.size() / 2), bits) && encoder.Add(text.substr(text.size() / 2), bits) &&
              encoder.Finish());
  std::uint64_t expectedBits = 0;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    expectedBits += symbols[i].count * codes[i].size();
  }
  EXPECT_EQ(bits.size(), expectedBits);
  // The length is checked a second way, from the leaves of the tree instead of the list of codes.
  const std::int64_t wpl = WeightedPathLength(LeafCodes(builder.Root()));
  EXPECT_EQ(static_cast<std::int64_t>(bits.size()), wpl);  // a lone symbol too: its code is 0
  std::string decoded;
  EXPECT_EQ(DecodeBits(bits, builder.Root(), symbols, unit, decoded), std::nullopt);
  EXPECT_EQ(decoded, text);
}

TEST(TextCoding, RandomTextsDecodeToThemselves) {
  // The fixed seed makes a failing text come back on the next run with the same standard library;
  // the distributions may draw differently in another one.
  std::mt19937 rng(20261222);
  const std::vector<std::string> alphabets[] = {
      {"a", "b", "c", " ", "\n", "e", "t"},
      {"中", "文", "字", "符", "。", "的", "堆", "a"},
      {"x"},
      // The edges of each UTF-8 length, the first code point past the byte
      // table (U+0100), U+FFFF and its kin, the last code point.
      {"\x7F", "\xC2\x80", "\xC3\xBF", "\xC4\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
       "\xEF\xB7\x90", "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF0\x9F\xBF\xBF", "\xF3\xAF\xBF\xBF",
       "\xF4\x8F\xBF\xBE", "\xF4\x8F\xBF\xBF", "a"},
  };
  for (int round = 0; round < 400; ++round) {
    // The four alphabets take turns, so each gets 100 of the 400 rounds.
    const auto& alphabet = alphabets[static_cast<std::size_t>(round) % std::size(alphabets)];
    const auto length = std::uniform_int_distribution<std::size_t>(1, 400)(rng);
    std::string text;
    // Index 0 is drawn with probability 0.35, index 1 with about 0.23, index 2 with about 0.15, so
    // the counts are uneven and the codes differ in length.
    std::geometric_distribution<std::size_t> pick(0.35);
    for (std::size_t i = 0; i < length; ++i) {
      // The distribution has no upper end, so the tail is folded onto the last letter. With the
      // alphabet of one letter this gives a text of a lone symbol.
      text += alphabet[std::min(pick(rng), alphabet.size() - 1)];
    }
    SCOPED_TRACE(text.substr(0, 40));
    ExpectRoundTrip(text, SymbolUnit::CodePoint);
  }
  for (int round = 0; round < 100; ++round) {
    std::string data(std::uniform_int_distribution<std::size_t>(1, 2000)(rng), '\0');
    const int distinct = std::uniform_int_distribution<int>(1, 100)(rng);
    for (char& byte : data) {
      // Doubling leaves gaps between the values: up to 100 distinct even bytes from 0 to 198,
      // which include zero bytes and bytes above 0x7F. With distinct at 1 the data is all zero
      // bytes.
      byte = static_cast<char>(std::uniform_int_distribution<int>(0, distinct - 1)(rng) * 2);
    }
    ExpectRoundTrip(data, SymbolUnit::Byte);
  }
}

TEST(TextCoding, RefusesBitsThatDoNotDecode) {
  SymbolCounter counter(SymbolUnit::CodePoint);
  // Counts can be read without Finish here because an ASCII text leaves no sequence open.
  ASSERT_TRUE(counter.Add("abracadabra"));
  const std::vector<SymbolCount> symbols = counter.Counts();
  const int weights[] = {5, 2, 1, 1, 2};  // a b c d r
  std::ostringstream discard;
  HuffmanBuilder builder(discard);
  ASSERT_TRUE(builder.CreateTree(weights, 5));  // a=0, r=10, d=1100, c=1101, b=111
  struct Case {
    const char* bits;
    std::size_t offset;
  };
  // A code cut short is reported where it starts, a character that is not a bit at its own place.
  // "01011" reads a, r and then 11, which is no whole code, so 3; "012" fails at the 2, although a
  // code began at 1.
  const Case cases[] = {{"01011", 3}, {"0 1", 1}, {"012", 2}, {"1", 0}, {"110", 0}, {"0111x", 4}};
  for (const Case& c : cases) {
    std::string text;
    const auto error = DecodeBits(c.bits, builder.Root(), symbols, SymbolUnit::CodePoint, text);
    ASSERT_TRUE(error.has_value()) << c.bits;
    EXPECT_EQ(error->offset, c.offset) << c.bits;
  }
  // No bits at all are no error and decode to an empty text.
  std::string text;
  EXPECT_EQ(DecodeBits("", builder.Root(), symbols, SymbolUnit::CodePoint, text), std::nullopt);
  EXPECT_EQ(text, "");
}

TEST(TextReport, RatiosRoundHalfUpToThreeDecimals) {
  struct Case {
    std::uint64_t part;
    std::uint64_t whole;
    const char* text;
  };
  // 1/2000 and 2001/2000 lie exactly halfway and tell rounding up from rounding to even, which
  // would give 0.000 and 1.000. 1/2001 and 4/9999 fall just under a half and must stay at 0.000.
  const Case cases[] = {
      {0, 5, "0.000"},
      {14, 14, "1.000"},
      {14, 168, "0.083"},
      {1, 3, "0.333"},
      {2, 3, "0.667"},
      {1, 2000, "0.001"},
      {1, 2001, "0.000"},
      {19995, 10000, "2.000"},
      {7, 4, "1.750"},
      {123, 1, "123.000"},
      {1, 10, "0.100"},
      {1, 100, "0.010"},
      // Exact halves round up, odd and even wholes, a carry through every digit.
      {3, 2000, "0.002"},
      {2001, 2000, "1.001"},
      {1999, 2000, "1.000"},
      {9995, 10000, "1.000"},
      {1, 2002, "0.000"},
      {1, 1998, "0.001"},
      {5, 9999, "0.001"},
      {4, 9999, "0.000"},
      {999, 1000, "0.999"},
      {1000001, 1000, "1000.001"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    WriteRatio(out, c.part, c.whole);
    EXPECT_EQ(out.str(), c.text) << c.part << "/" << c.whole;
  }
}

TEST(TextReport, OneLinePerSymbolThenTheTotals) {
  // Five symbols take 3 bits each in a fixed-length code; a single symbol
  // still takes 1 (not the 0 bits of log2 1).
  const std::vector<SymbolCount> symbols = {{'a', 5}, {'b', 1}, {'c', 1}, {'d', 1}, {'e', 1}};
  const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
  // Then each code's length and the canonical code of those lengths.
  const std::vector<std::string> codes = {"1", "011", "010", "001", "000"};
  std::ostringstream out;
  // Each line holds name, count, code, count times length, length and canonical code. The letter a
  // takes 5 * 1 bits and the other four 3 each, so 17; 17/27 rounds to 0.630 and 17/72 to 0.236.
  WriteTextReport(out, symbols, names, codes, 9);
  EXPECT_EQ(out.str(),
            "a 5 1 5 1 0\nb 1 011 3 3 100\nc 1 010 3 3 101\nd 1 001 3 3 110\ne 1 000 3 3 111\nHuffman: 17 bits\n"
            "fixed-length: 27 bits (3 bits for each of 9 symbols)\ntext: 72 bits (9 bytes)\n"
            "ratio: 0.630 of fixed-length, 0.236 of text\n");
  // A power of two of symbols needs exactly its log2: 4 take 2 bits, 2 take 1.
  for (const auto& [count, width] : {std::pair{4, "2 bits"}, std::pair{2, "1 bit "}, std::pair{3, "2 bits"}}) {
    std::vector<SymbolCount> some(symbols.begin(), symbols.begin() + count);
    std::vector<std::string> someNames(names.begin(), names.begin() + count);
    std::ostringstream report;
    // Every code is the same "00", as only the fixed-length width is looked for in this report.
    WriteTextReport(report, some, someNames, std::vector<std::string>(static_cast<std::size_t>(count), "00"), 9);
    // The opening bracket ties the match to the fixed-length line, and the space after "1 bit"
    // makes sure that no plural s follows.
    EXPECT_NE(report.str().find(std::string("(") + width), std::string::npos) << count << ": " << report.str();
  }
  std::ostringstream single;
  WriteTextReport(single, {{'x', 3}}, {"x"}, {"0"}, 3);
  EXPECT_EQ(single.str(),
            "x 3 0 3 1 0\nHuffman: 3 bits\nfixed-length: 3 bits (1 bit for each of 3 symbols)\n"
            "text: 24 bits (3 bytes)\nratio: 1.000 of fixed-length, 0.125 of text\n");
  // One of everything is singular: one bit, one symbol, one byte.
  std::ostringstream one;
  WriteTextReport(one, {{'x', 1}}, {"x"}, {"0"}, 1);
  EXPECT_EQ(one.str(),
            "x 1 0 1 1 0\nHuffman: 1 bit\nfixed-length: 1 bit (1 bit for each of 1 symbol)\n"
            "text: 8 bits (1 byte)\nratio: 1.000 of fixed-length, 0.125 of text\n");
}

TEST(TextReport, SymbolIndicesNameEachSymbolOfTheHeadByItsPlaceInTheCount) {
  // The counted symbols, ascending: a, b, U+00E9, U+4E2D, U+1F600.
  const std::vector<SymbolCount> symbols = {{'a', 1}, {'b', 1}, {0xE9, 1}, {0x4E2D, 1}, {0x1F600, 1}};
  // The same head has other symbols when read as bytes: the four bytes of U+1F600 and the a,
  // sorted by value.
  const std::vector<SymbolCount> bytes = {{'a', 1}, {0x80, 1}, {0x98, 1}, {0x9F, 1}, {0xF0, 1}};
  struct Case {
    const char* what;
    std::string head;
    SymbolUnit unit;
    // Points at one of the two tables above, which therefore have to outlive the cases.
    const std::vector<SymbolCount>* counted;
    std::size_t limit;
    std::vector<int> indices;
  };
  // An index is a place in the counted table, not a symbol value. Literals are split before an a
  // that follows an escape, since a is a hex digit and would be taken into it. A head cut at a
  // byte limit can end inside a sequence, so that rest is dropped without an error.
  const Case cases[] = {
      {"ASCII", "baab", SymbolUnit::CodePoint, &symbols, 10, {1, 0, 0, 1}},
      {"two, three and four bytes",
       "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"
       "a",
       SymbolUnit::CodePoint,
       &symbols,
       10,
       {2, 3, 4, 0}},
      {"the limit", "abab", SymbolUnit::CodePoint, &symbols, 3, {0, 1, 0}},
      {"a sequence cut at the end is left out", "a\xE4\xB8", SymbolUnit::CodePoint, &symbols, 10, {0}},
      {"bytes one by one",
       "\xF0\x9F\x98\x80"
       "a",
       SymbolUnit::Byte,
       &bytes,
       10,
       {4, 3, 2, 1, 0}},
      {"nothing", "", SymbolUnit::CodePoint, &symbols, 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SymbolIndices(c.head, c.unit, *c.counted, c.limit), c.indices);
  }
}

TEST(TextReport, TotalsAreTheNumbersOfTheReport) {
  struct Case {
    std::vector<SymbolCount> symbols;
    std::vector<std::string> codes;
    std::uint64_t bytes;
    TextTotals totals;
  };
  // The symbols total counts occurrences, not distinct symbols: the last row has 9 from 5
  // different ones. In the third, 1*2 + 1*2 + 2*1 gives 6 bits against 4*2 = 8 fixed and 4*8 = 32
  // of text; 6/32 is 0.1875, which rounds up to 0.188.
  const Case cases[] = {
      {{{'x', 3}}, {"0"}, 3, {3, 3, 1, 3, 3, 24, "1.000", "0.125"}},
      {{{'a', 1}, {'b', 2}}, {"0", "1"}, 3, {3, 3, 1, 3, 3, 24, "1.000", "0.125"}},
      {{{'a', 1}, {'b', 1}, {'c', 2}}, {"10", "11", "0"}, 4, {6, 4, 2, 8, 4, 32, "0.750", "0.188"}},
      {{{'a', 5}, {'b', 1}, {'c', 1}, {'d', 1}, {'e', 1}},
       {"0", "100", "101", "110", "111"},
       9,
       {17, 9, 3, 27, 9, 72, "0.630", "0.236"}},
  };
  for (const Case& c : cases) {
    // The number of distinct symbols differs from row to row, so it is enough to name the row that
    // failed.
    SCOPED_TRACE(c.symbols.size());
    const TextTotals got = CountTextTotals(c.symbols, c.codes, c.bytes);
    EXPECT_EQ(got.huffmanBits, c.totals.huffmanBits);
    EXPECT_EQ(got.symbols, c.totals.symbols);
    EXPECT_EQ(got.fixedWidth, c.totals.fixedWidth);
    EXPECT_EQ(got.fixedBits, c.totals.fixedBits);
    EXPECT_EQ(got.bytes, c.totals.bytes);
    EXPECT_EQ(got.textBits, c.totals.textBits);
    EXPECT_EQ(got.ratioFixed, c.totals.ratioFixed);
    EXPECT_EQ(got.ratioText, c.totals.ratioText);
  }
}

}  // namespace

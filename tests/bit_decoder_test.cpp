//===- tests/bit_decoder_test.cpp - Table-driven decoding of bit lines ----===//
///
/// \file
/// BitDecoder's table against a walk of the tree: codes shorter and longer
/// than a lookup, many symbols, bits handed over in blocks of every size,
/// faults at exact offsets wherever they fall, and the white space search
/// that hands it the bits.
///
//===----------------------------------------------------------------------===//
#include "text/bit_characters.h"
#include "text/bit_decoder.h"
#include "text/text_coding.h"
#include "tree/huffman_builder.h"
#include "tree/tree_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

/// A text, its counted symbols, and the tree and codes of their counts.
struct Coded {
  std::string text;
  SymbolUnit unit;
  std::vector<SymbolCount> symbols;
  UntracedBuild build;
  std::string bits;  // the text, code by code, walked off the tree's codes

  Coded(std::string original, SymbolUnit symbolUnit) : text(std::move(original)), unit(symbolUnit) {
    SymbolCounter counter(unit);
    EXPECT_TRUE(counter.Add(text) && counter.Finish());
    symbols = counter.Counts();
    std::vector<int> weights;
    for (const SymbolCount& symbol : symbols) {
      weights.push_back(static_cast<int>(symbol.count));
    }
    EXPECT_TRUE(build.builder.CreateTree(weights.data(), static_cast<int>(weights.size())));
    const std::vector<std::string> codes = CodesByPosition(build.builder.Root(), symbols.size());
    std::size_t at = 0;
    while (at < text.size()) {
      std::uint32_t symbol = static_cast<unsigned char>(text[at]);
      int length = 1;
      if (unit == SymbolUnit::CodePoint) {
        length = Utf8Sequence(reinterpret_cast<const unsigned char*>(text.data() + at), text.size() - at, symbol);
      }
      const auto found =
          std::lower_bound(symbols.begin(), symbols.end(), symbol,
                           [](const SymbolCount& entry, std::uint32_t value) { return entry.symbol < value; });
      bits += codes[static_cast<std::size_t>(found - symbols.begin())];
      at += static_cast<std::size_t>(length);
    }
  }
};

/// Symbols with Fibonacci counts, so that codes run far past a table's bits.
std::string Deep(int symbols) {
  std::string text;
  std::uint64_t a = 1;
  std::uint64_t b = 1;
  for (int i = 0; i < symbols; ++i) {
    text += std::string(static_cast<std::size_t>(a), static_cast<char>('A' + i));
    const std::uint64_t next = a + b;
    a = b;
    b = next;
  }
  std::shuffle(text.begin(), text.end(), std::mt19937(4));
  return text;
}

std::string Many(int symbols, std::size_t length) {
  std::mt19937 random(8);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    const auto pick = static_cast<std::uint32_t>(random() % static_cast<unsigned>(symbols));
    const std::uint32_t c = 0x4E00 + ((random() & 1U) != 0 ? pick % 64 : pick);  // some far more often
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

TEST(BitDecoder, TheTableDecodesAsTheTreeDoesInBlocksOfEverySize) {
  const struct {
    const char* what;
    std::string text;
    SymbolUnit unit;
  } cases[] = {
      {"codes up to 20 bits", Deep(21), SymbolUnit::Byte},
      {"3000 code points", Many(3000, 20000), SymbolUnit::CodePoint},
      {"two symbols", "abbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbba", SymbolUnit::Byte},
      {"one symbol", std::string(50, 'q'), SymbolUnit::Byte},
      {"eight bytes a code at most", "ab哈夫曼树的编码" + Many(40, 300), SymbolUnit::CodePoint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Coded coded(c.text, c.unit);
    std::string whole;
    EXPECT_EQ(DecodeBits(coded.bits, coded.build.builder.Root(), coded.symbols, c.unit, whole), std::nullopt);
    EXPECT_TRUE(whole == c.text);
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{11}, std::size_t{12}, std::size_t{13},
                                    std::size_t{64}, std::size_t{1000}}) {
      BitDecoder decoder(coded.build.builder.Root(), coded.symbols, c.unit);
      std::string text;
      for (std::size_t at = 0; at < coded.bits.size(); at += block) {
        ASSERT_EQ(decoder.Add(std::string_view(coded.bits).substr(at, block), text), std::nullopt) << block;
      }
      EXPECT_EQ(decoder.Finish(), std::nullopt);
      EXPECT_EQ(decoder.Offset(), coded.bits.size());
      EXPECT_TRUE(text == c.text) << block;
    }
  }
}

/// Each of \p symbols code points from U+10000 on (four bytes of UTF-8), twice,
/// in shuffled order: codes of about log2(symbols) bits, all of one length
/// or two.
std::string Supplementary(std::uint32_t symbols) {
  std::vector<std::uint32_t> points;
  for (std::uint32_t i = 0; i < 2 * symbols; ++i) {
    points.push_back(0x10000 + i % symbols);
  }
  std::shuffle(points.begin(), points.end(), std::mt19937(6));
  std::string text;
  for (const std::uint32_t c : points) {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

TEST(BitDecoder, CodesPastTheSecondTablesAreWalked) {
  // Codes of up to 25 bits run past a second table's reach (twice the
  // table's bits); 2^17 codes of 17 bits need twice the second tables'
  // room, so that half of their nodes have none.
  const struct {
    const char* what;
    std::string text;
    SymbolUnit unit;
  } cases[] = {
      {"codes up to 25 bits", Deep(26), SymbolUnit::Byte},
      {"2^17 codes of 17 bits", Supplementary(1U << 17U), SymbolUnit::CodePoint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Coded coded(c.text, c.unit);
    for (const std::size_t block : {coded.bits.size(), std::size_t{13}, std::size_t{4096}}) {
      BitDecoder decoder(coded.build.builder.Root(), coded.symbols, c.unit);
      std::string text;
      for (std::size_t at = 0; at < coded.bits.size(); at += block) {
        ASSERT_EQ(decoder.Add(std::string_view(coded.bits).substr(at, block), text), std::nullopt) << block;
      }
      EXPECT_EQ(decoder.Finish(), std::nullopt);
      EXPECT_TRUE(text == c.text) << block;
    }
  }
}

TEST(BitDecoder, AFaultIsFoundAtItsOffsetWhereverItFalls) {
  const Coded coded(Deep(16) + Many(200, 400), SymbolUnit::CodePoint);
  const std::size_t n = coded.bits.size();
  for (std::size_t at = 0; at < n; at += 1 + at / 7) {
    for (const char bad : {'2', ' ', '\xC3'}) {
      std::string bits = coded.bits;
      bits[at] = bad;
      std::string text;
      const auto error = DecodeBits(bits, coded.build.builder.Root(), coded.symbols, SymbolUnit::CodePoint, text);
      ASSERT_TRUE(error.has_value()) << at;
      EXPECT_EQ(error->offset, at);
      // The text of the whole codes before the fault, and nothing after.
      std::string before;
      DecodeBits(coded.bits.substr(0, at), coded.build.builder.Root(), coded.symbols, SymbolUnit::CodePoint, before);
      EXPECT_EQ(text, before) << at;
    }
    // Cut there: the bits end inside a code unless a code ends right there.
    std::string text;
    const auto cut = DecodeBits(std::string_view(coded.bits).substr(0, at), coded.build.builder.Root(), coded.symbols,
                                SymbolUnit::CodePoint, text);
    if (cut) {
      EXPECT_LT(cut->offset, at);
      EXPECT_EQ(cut->reason, "the bits end inside the code that starts there");
    }
  }
}

TEST(BitDecoder, PackBitCharactersPacksEachWholeEightUpToTheFirstOtherCharacter) {
  const struct {
    std::string bits;
    std::size_t packed;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"", 0, {}},
      {"1010101", 0, {}},       // fewer than eight
      {"10000000", 8, {0x01}},  // the first bit lowest
      {"00000001", 8, {0x80}},
      {"1100000011", 8, {0x03}},               // the two after the last eight wait
      {"1111111100000001", 16, {0xFF, 0x80}},  // sixteen at once where the processor can
      {"101000001100000011110000", 24, {0x05, 0x03, 0x0F}},
      {"111111110000000 ", 8, {0xFF}},  // a space among sixteen: the first eight alone
      {"1111111102000000", 8, {0xFF}},
      {std::string(7, '0') + "\xB0" + std::string(8, '1'), 0, {}},  // 0xB0: its low seven bits are '0''s
      {std::string(40, '1'), 40, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> packed(c.bits.size() / 8 + 2, 0);
    EXPECT_EQ(PackBitCharacters(c.bits, packed.data()), c.packed) << c.bits;
    packed.resize(c.packed / 8);
    EXPECT_EQ(packed, c.bytes) << c.bits;
  }
}

TEST(BitDecoder, BitRunEndStopsAtTheFirstWhiteSpace) {
  const struct {
    std::string text;
    std::size_t from;
    std::size_t end;
  } cases[] = {
      {"0101", 0, 4},
      {"01010101010101010101 1", 0, 20},
      {"01010101010101010101 1010101010", 0, 20},  // inside a word that is read whole
      {"0101010101010101010\t101010101010", 2, 19},
      {"0101010101010101\n", 0, 16},
      {"01\t", 1, 2},
      {std::string(30, '1') + "\r", 3, 30},
      {std::string(9, '0') + "\v0", 0, 9},
      {std::string(17, '0') + "\f", 0, 17},
      {"0!0\x1F\x80\xFF", 0, 6},  // other controls and high bytes are no white space
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BitRunEnd(c.text, c.from), c.end) << c.text;
  }
}

}  // namespace

//===- tests/text_window_test.cpp - The window-wise text reader against a plain one ===//
///
/// \file
/// Random texts (ASCII, Chinese, every length of sequence and the edges of
/// each range, ill-formed bytes anywhere, cut into blocks anywhere) counted,
/// read, and encoded and counted by the encoder, against a decoder in this
/// file that takes one code point at a time; and the SSE2 window check against
/// the portable one.
///
//===----------------------------------------------------------------------===//
#include "text/symbol_reader.h"
#include "text/text_coding.h"
#include "text/text_encoder.h"
#include "text/utf8_window.h"
#include "text_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

/// What a plain reading of a text finds: its symbols in order up to the
/// first ill-formed sequence, and that sequence's offset.
struct Reading {
  std::vector<std::uint32_t> symbols;
  bool ok = true;
  std::uint64_t errorOffset = 0;
};

/// Reads \p text one code point at a time: the lead gives the length, the
/// value must need that length, and no surrogate or value above U+10FFFF.
Reading ReadPlainly(const std::string& text) {
  Reading reading;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t more = 0;
    std::uint32_t value = lead;
    if (lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0)) {
      more = 99;  // F8..FF and continuation bytes start nothing
    } else if (lead >= 0xF0) {
      more = 3;
      value = lead & 0x07U;
    } else if (lead >= 0xE0) {
      more = 2;
      value = lead & 0x0FU;
    } else if (lead >= 0xC0) {
      more = 1;
      value = lead & 0x1FU;
    }
    bool good = more != 99 && i + more < text.size() + (more == 0 ? 1 : 0);
    for (std::size_t k = 1; good && k <= more; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      good = (byte & 0xC0U) == 0x80U;
      value = (value << 6U) | (byte & 0x3FU);
    }
    const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (!good || (more != 0 && value < least[more]) || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
      reading.ok = false;
      reading.errorOffset = i;
      return reading;
    }
    reading.symbols.push_back(value);
    i += more + 1;
  }
  return reading;
}

/// A random text of well-formed pieces, sometimes with one ill-formed piece.
std::string RandomText(std::mt19937& rng) {
  auto pick = [&rng](std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(rng);
  };
  const std::uint32_t edges[] = {0x7F,   0x80,   0x7FF,  0x800,   0xFFF,   0x1000,  0xD7FF,
                                 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x3FFFF, 0x40000, 0x10FFFF};
  std::string text;
  const std::uint32_t pieces = pick(1, 40);
  for (std::uint32_t piece = 0; piece < pieces; ++piece) {
    const std::uint32_t run = pick(1, 70);
    switch (pick(0, 5)) {
    case 0:
    case 1:  // English-like ASCII
      for (std::uint32_t i = 0; i < run; ++i) {
        text += static_cast<char>(pick(0, 9) == 0 ? ' ' : pick(0x20, 0x7E));
      }
      break;
    case 2:  // Chinese
      for (std::uint32_t i = 0; i < run / 3 + 1; ++i) {
        text += Utf8(pick(0x4E00, 0x9FFF));
      }
      break;
    case 3:  // two-byte sequences
      text += Utf8(pick(0x80, 0x7FF));
      break;
    case 4:  // four-byte sequences
      text += Utf8(pick(0x10000, 0x10FFFF));
      break;
    default:
      text += Utf8(edges[pick(0, std::size(edges) - 1)]);
      break;
    }
  }
  if (pick(0, 2) == 0) {
    const char* const bad[] = {"\x80",
                               "\xBF",
                               "\xC0\x80",
                               "\xC1\xBF",
                               "\xE0\x9F\xBF",
                               "\xED\xA0\x80",
                               "\xED\xBF\xBF",
                               "\xF0\x8F\xBF\xBF",
                               "\xF4\x90\x80\x80",
                               "\xF5\x80\x80\x80",
                               "\xFF",
                               "\xE4",
                               "\xE4\xB8",
                               "\xF0\x9F\x98",
                               "\xC3",
                               "\xE4\xB8\xAD\xAD"};
    text.insert(pick(0, static_cast<std::uint32_t>(text.size())), bad[pick(0, std::size(bad) - 1)]);
  }
  return text;
}

/// \p text cut into up to six blocks at random places (empty ones too).
std::vector<std::string_view> RandomBlocks(std::mt19937& rng, const std::string& text) {
  std::vector<std::size_t> cuts = {0, text.size()};
  const int count = std::uniform_int_distribution<int>(0, 5)(rng);
  for (int i = 0; i < count; ++i) {
    cuts.push_back(std::uniform_int_distribution<std::size_t>(0, text.size())(rng));
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<std::string_view> blocks;
  for (std::size_t i = 1; i < cuts.size(); ++i) {
    blocks.push_back(std::string_view(text).substr(cuts[i - 1], cuts[i] - cuts[i - 1]));
  }
  return blocks;
}

TEST(TextWindows, CountReadAndEncodeAsAPlainReadingDoes) {
  std::mt19937 rng(20261222);
  int refused = 0;
  for (int round = 0; round < 2000; ++round) {
    const SymbolUnit unit = round % 5 == 4 ? SymbolUnit::Byte : SymbolUnit::CodePoint;
    const std::string text = RandomText(rng);
    const std::vector<std::string_view> blocks = RandomBlocks(rng, text);
    Reading expected;
    if (unit == SymbolUnit::Byte) {
      for (const char byte : text) {
        expected.symbols.push_back(static_cast<unsigned char>(byte));
      }
    } else {
      expected = ReadPlainly(text);
    }
    refused += expected.ok ? 0 : 1;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(text.size()) + " bytes");

    // Counting.
    SymbolCounter counter(unit);
    bool counted = true;
    std::uint64_t begun = 0;  // the bytes that start a symbol, block by block
    for (const std::string_view block : blocks) {
      counted = counted && counter.Add(block);
      for (const char byte : block) {
        begun += unit == SymbolUnit::Byte || (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
      }
      if (counted) {
        EXPECT_EQ(counter.Symbols(), begun);
      }
    }
    counted = counted && counter.Finish();
    ASSERT_EQ(counted, expected.ok);
    std::map<std::uint32_t, std::uint64_t> counts;
    for (const std::uint32_t symbol : expected.symbols) {
      ++counts[symbol];
    }
    if (!expected.ok) {
      EXPECT_EQ(counter.ErrorOffset(), expected.errorOffset);
    } else {
      EXPECT_EQ(counter.Bytes(), text.size());
      const std::vector<SymbolCount> got = counter.Counts();
      ASSERT_EQ(got.size(), counts.size());
      auto want = counts.begin();
      for (const SymbolCount& symbol : got) {
        EXPECT_EQ(symbol.symbol, want->first);
        EXPECT_EQ(symbol.count, want->second) << symbol.symbol;
        ++want;
      }
    }

    // Reading in order: every symbol before the first fault.
    SymbolReader reader(unit);
    std::vector<std::uint32_t> read;
    bool wellFormed = true;
    for (const std::string_view block : blocks) {
      wellFormed = wellFormed && reader.Add(block, [&read](std::uint32_t symbol) { read.push_back(symbol); });
    }
    wellFormed = wellFormed && reader.Finish();
    EXPECT_EQ(wellFormed, expected.ok);
    EXPECT_EQ(read, expected.symbols);

    // Encoding with made-up codes, some longer than the ones kept in place,
    // and now and then a symbol left without one.
    std::vector<SymbolCount> symbols;
    std::vector<std::string> codes;
    std::map<std::uint32_t, std::string> codeOf;
    const bool dropOne = round % 7 == 3 && expected.ok && !counts.empty();
    const auto dropped = dropOne ? std::next(counts.begin(), static_cast<long>(rng() % counts.size()))->first : 0;
    for (const auto& [symbol, count] : counts) {
      if (dropOne && symbol == dropped) {
        continue;
      }
      std::string code(std::uniform_int_distribution<std::size_t>(1, round % 3 == 0 ? 40 : 12)(rng), '0');
      for (char& bit : code) {
        bit = static_cast<char>('0' + rng() % 2);
      }
      symbols.push_back({symbol, count});
      codes.push_back(code);
      codeOf[symbol] = code;
    }
    std::string expectedBits;
    for (const std::uint32_t symbol : expected.symbols) {
      expectedBits += codeOf[symbol];
    }
    TextEncoder encoder(unit, symbols, codes);
    std::string bits;
    bool encoded = true;
    for (const std::string_view block : blocks) {
      encoded = encoder.Add(block, bits) && encoded;
      if (!expected.ok && !encoded) {
        break;  // the reader stops at the fault
      }
    }
    encoded = encoded && encoder.Finish();
    EXPECT_EQ(encoded, expected.ok && !dropOne);
    EXPECT_EQ(bits, expectedBits);
    // It counted what it encoded: every symbol before the first fault, the
    // one left without a code aside.
    const std::vector<SymbolCount> encodedCounts = encoder.Counts();
    ASSERT_EQ(encodedCounts.size(), symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      EXPECT_EQ(encodedCounts[i].symbol, symbols[i].symbol);
      EXPECT_EQ(encodedCounts[i].count, counts[symbols[i].symbol]) << symbols[i].symbol;
    }
    if (expected.ok) {
      EXPECT_EQ(encoder.Bytes(), text.size());
    }
  }
  EXPECT_GT(refused, 200);  // the ill-formed texts are there
}

TEST(TextWindows, CountsAndEncodesLongBlocks) {
  // 300 KB of text, counted in blocks of 64 KiB (long enough for the pair
  // table) and by the encoder in one block, and encoded in one block at 20
  // bits a symbol: megabytes of bits from one Add, many times the encoder's
  // buffer.
  std::mt19937 rng(11);
  std::string text;
  while (text.size() < 300000) {
    const std::string piece = RandomText(rng);
    text += ReadPlainly(piece).ok ? piece : "";
  }
  const Reading reading = ReadPlainly(text);
  ASSERT_TRUE(reading.ok);
  for (const SymbolUnit unit : {SymbolUnit::CodePoint, SymbolUnit::Byte}) {
    std::map<std::uint32_t, std::uint64_t> expected;
    if (unit == SymbolUnit::Byte) {
      for (const char byte : text) {
        ++expected[static_cast<unsigned char>(byte)];
      }
    } else {
      for (const std::uint32_t symbol : reading.symbols) {
        ++expected[symbol];
      }
    }
    SymbolCounter counter(unit);
    for (std::size_t at = 0; at < text.size(); at += 65536) {
      ASSERT_TRUE(counter.Add(std::string_view(text).substr(at, 65536)));
    }
    ASSERT_TRUE(counter.Finish());
    std::map<std::uint32_t, std::uint64_t> got;
    for (const SymbolCount& symbol : counter.Counts()) {
      got[symbol.symbol] = symbol.count;
    }
    EXPECT_TRUE(got == expected) << (unit == SymbolUnit::Byte ? "bytes" : "code points");
    // The encoder counts the same in one block, through its own table of pairs.
    std::vector<SymbolCount> coded;
    for (const auto& [symbol, count] : expected) {
      coded.push_back({symbol, count});
    }
    TextEncoder encoder(unit, coded, std::vector<std::string>(coded.size(), "1"));
    std::string bits;
    ASSERT_TRUE(encoder.Add(text, bits) && encoder.Finish());
    std::map<std::uint32_t, std::uint64_t> encodedCounts;
    for (const SymbolCount& symbol : encoder.Counts()) {
      encodedCounts[symbol.symbol] = symbol.count;
    }
    EXPECT_TRUE(encodedCounts == expected) << (unit == SymbolUnit::Byte ? "bytes" : "code points");
    EXPECT_EQ(bits.size(), unit == SymbolUnit::Byte ? text.size() : reading.symbols.size());
  }
  std::map<std::uint32_t, std::string> codeOf;
  for (const std::uint32_t symbol : reading.symbols) {
    codeOf[symbol] = std::string(20, symbol % 2 == 0 ? '0' : '1');
  }
  std::vector<SymbolCount> symbols;
  std::vector<std::string> codes;
  std::string expectedBits;
  for (const auto& [symbol, code] : codeOf) {
    symbols.push_back({symbol, 1});
    codes.push_back(code);
  }
  for (const std::uint32_t symbol : reading.symbols) {
    expectedBits += codeOf[symbol];
  }
  TextEncoder encoder(SymbolUnit::CodePoint, symbols, codes);
  std::string bits;
  EXPECT_TRUE(encoder.Add(text, bits) && encoder.Finish());
  EXPECT_EQ(bits.size(), expectedBits.size());
  EXPECT_TRUE(bits == expectedBits);
  std::map<std::uint32_t, std::uint64_t> expectedCounts;
  for (const std::uint32_t symbol : reading.symbols) {
    ++expectedCounts[symbol];
  }
  std::map<std::uint32_t, std::uint64_t> encodedCounts;
  for (const SymbolCount& symbol : encoder.Counts()) {
    encodedCounts[symbol.symbol] = symbol.count;
  }
  EXPECT_TRUE(encodedCounts == expectedCounts);
  EXPECT_EQ(encoder.Bytes(), text.size());
}

#if defined(HUFFMAN_TEXT_SSE2)
TEST(TextWindows, Sse2AndPortableChecksAgree) {
  std::mt19937 rng(7);
  // Bytes that matter to the checks, more often than chance would give them.
  const unsigned char telling[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xDF, 0xE0, 0xE4, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  int taken = 0;
  for (int round = 0; round < 200000; ++round) {
    // Well-formed text of every length of sequence, with up to two bytes replaced.
    std::string text;
    while (text.size() < WindowBytes) {
      std::uint32_t codePoint = std::uniform_int_distribution<std::uint32_t>(0, 0x10FFFF)(rng) >> (rng() % 21);
      if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
        codePoint = 0x4E2D;
      }
      text += Utf8(codePoint);
    }
    for (auto replaced = rng() % 3; replaced > 0; --replaced) {
      text[rng() % WindowBytes] = static_cast<char>(telling[rng() % std::size(telling)]);
    }
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    Utf8Window portable;
    Utf8Window sse2;
    const bool portableTakes = CheckWindow(ByteMasksPortable(at), portable);
    ASSERT_EQ(CheckWindow(ByteMasksSse2(at), sse2), portableTakes) << round;
    if (portableTakes) {
      ++taken;
      EXPECT_EQ(sse2.size, portable.size);
      EXPECT_EQ(sse2.starts, portable.starts);
      EXPECT_EQ(sse2.multibyte, portable.multibyte);
    }
  }
  EXPECT_GT(taken, 50000);
}
#endif

}  // namespace

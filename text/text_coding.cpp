//===- text/text_coding.cpp - Huffman coding of a text --------------------===//
///
/// \file
/// Symbol counting, readable names and codes by leaf.
///
//===----------------------------------------------------------------------===//
#include "text/text_coding.h"

#include "strings/utf8.h"
#include "tree/tree_views.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace {

/// A table of \p size zeroed counts; the caller owns it. O(1): calloc gets
/// zeroed pages from the system, and only those touched cost memory.
std::uint64_t* ZeroedCounts(std::size_t size) {
  auto* table = static_cast<std::uint64_t*>(std::calloc(size, sizeof(std::uint64_t)));
  // calloc signals failure by returning null, so it is turned into the exception that new would
  // throw; the callers index the table without a check.
  if (table == nullptr) {
    throw std::bad_alloc();
  }
  return table;
}

}  // namespace

// The block that brings the count to 4096 goes wholly into pairs, while earlier blocks stay in
// ones: after 4000 bytes, a block of 200 makes the table. Totals therefore has to add up both.
void ByteCounts::Add(const unsigned char* at, std::size_t size) {
  constexpr std::uint64_t PairsFrom = 4096;
  if (!pairs) {
    counted += size;
    if (counted < PairsFrom) {
      for (std::size_t i = 0; i < size; ++i) {
        ++ones[at[i]];
      }
      return;
    }
    pairs.reset(ZeroedCounts(std::size_t{1} << 16U));
  }
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint64_t word = LoadWord(at + i);
    ++pairs[word & 0xFFFFU];
    ++pairs[(word >> 16U) & 0xFFFFU];
    ++pairs[(word >> 32U) & 0xFFFFU];
    ++pairs[word >> 48U];
  }
  for (; i + 2 <= size; i += 2) {
    ++pairs[at[i] | (unsigned{at[i + 1]} << 8U)];
  }
  // An odd last byte is counted alone, not kept to pair with the next block, so each call stands
  // by itself.
  if (i < size) {
    ++ones[at[i]];
  }
}

void ByteCounts::Totals(std::uint64_t (&totals)[256]) const {
  std::copy(std::begin(ones), std::end(ones), std::begin(totals));
  // Each pair's count goes to both of its bytes, so 0x6161 adds twice to totals[0x61]. Without a
  // table the loop ends at once.
  for (std::uint32_t pair = 0; pairs && pair < (1U << 16U); ++pair) {
    totals[pair & 0xFFU] += pairs[pair];
    totals[pair >> 8U] += pairs[pair];
  }
}

SymbolCounter::SymbolCounter(SymbolUnit symbolUnit) : reader(symbolUnit), unit(symbolUnit) {}

void SymbolCounter::CountCodePoint(std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    bytes.Add(static_cast<unsigned char>(codePoint));
    return;
  }
  if (!others) {
    others.reset(ZeroedCounts(MaxCodePoint + 1));
  }
  ++others[codePoint];
  // Has to be set with every count in others, since Counts skips chunks not marked here: U+20AC
  // marks chunk 2.
  touched[codePoint >> ChunkBits] = true;
}

bool SymbolCounter::Add(std::string_view block) {
  const auto* at = reinterpret_cast<const unsigned char*>(block.data());
  if (unit == SymbolUnit::Byte) {
    bytes.Add(at, block.size());
    symbols += block.size();
    // The counting is done above; this call only moves the reader's offset on, which Bytes()
    // returns.
    return reader.Add(block, [](std::uint32_t) {});
  }
  // The windows' bytes, of which only the ASCII ones count, go into the byte
  // tables a run of windows at a time; the sequences of two bytes or more
  // are counted window by window.
  const unsigned char* run = at;
  const unsigned char* runEnd = at;
  const bool wellFormed = reader.AddWindows(
      block,
      [&](const unsigned char* window, const Utf8Window& found) {
        // A gap before this window means that single sequences were read there and counted by the
        // other callback. The run is closed before the gap so that their bytes are not counted
        // twice.
        if (window != runEnd) {
          bytes.Add(run, static_cast<std::size_t>(runEnd - run));
          run = window;
        }
        runEnd = window + found.size;
        symbols += static_cast<std::uint64_t>(SetBits(found.starts));
        if (found.multibyte == 0) {
          return;
        }
        if (!others) {
          others.reset(ZeroedCounts(MaxCodePoint + 1));
        }
        for (std::uint64_t leads = found.multibyte; leads != 0; leads &= leads - 1) {
          const std::uint32_t codePoint = DecodeAt(window + LowestBit(leads));
          ++others[codePoint];
          touched[codePoint >> ChunkBits] = true;
        }
      },
      [this](std::uint32_t codePoint) {
        CountCodePoint(codePoint);
        ++symbols;
      });
  // Counts the last run, which no later window has closed, also when the scan stopped at a fault.
  bytes.Add(run, static_cast<std::size_t>(runEnd - run));
  return wellFormed;
}

std::vector<SymbolCount> SymbolCounter::Counts() const {
  std::vector<SymbolCount> counts;
  std::uint64_t totals[256];
  bytes.Totals(totals);
  // In code point mode totals from 0x80 up are bytes of longer sequences, already counted in
  // others: U+00E9 in a window adds to bytes C3 and A9 as well as to others[0xE9].
  const std::uint32_t ownBytes = unit == SymbolUnit::Byte ? 256 : 0x80;
  for (std::uint32_t symbol = 0; symbol < ownBytes; ++symbol) {
    if (const std::uint64_t count = totals[symbol]; count != 0) {
      counts.push_back({symbol, count});
    }
  }
  // The last chunk, 0x10F, ends just below 0x110000, the size of others, so no index runs past the
  // table.
  for (std::uint32_t chunk = 0; others && chunk <= (MaxCodePoint >> ChunkBits); ++chunk) {
    for (std::uint32_t symbol = chunk << ChunkBits; touched[chunk] && symbol < (chunk + 1) << ChunkBits; ++symbol) {
      if (others[symbol] != 0) {
        counts.push_back({symbol, others[symbol]});
      }
    }
  }
  return counts;
}

std::string SymbolName(std::uint32_t symbol, SymbolUnit unit) {
  char name[16];
  if (unit == SymbolUnit::Byte) {
    if (symbol > 0x20 && symbol < 0x7F) {
      return std::string(1, static_cast<char>(symbol));
    }
    std::snprintf(name, sizeof name, "0x%02X", static_cast<unsigned>(symbol));
    return name;
  }
  if (!IsInvisibleCodePoint(symbol)) {
    std::string text;
    AppendUtf8(text, symbol);
    return text;
  }
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(symbol));
  return name;
}

std::string SymbolText(std::uint32_t symbol, SymbolUnit unit) {
  if (unit == SymbolUnit::Byte) {
    return std::string(1, static_cast<char>(static_cast<unsigned char>(symbol)));
  }
  std::string text;
  AppendUtf8(text, symbol);
  return text;
}

std::vector<std::string> CodesByPosition(const HuffmanNode* root, std::size_t n) {
  std::vector<std::string> codes(n);
  for (LeafCode& leaf : LeafCodes(root)) {
    // at() throws for a position outside the n codes; a position that no leaf has keeps an empty
    // code.
    codes.at(static_cast<std::size_t>(leaf.position)) = std::move(leaf.code);
  }
  return codes;
}

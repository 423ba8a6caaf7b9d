//===- text/text_coding.cpp - Huffman coding of a text --------------------===//
///
/// \file
/// Symbol counting, readable names, codes by leaf, encoding and decoding.
///
//===----------------------------------------------------------------------===//
#include "text/text_coding.h"

#include "heap/text_output.h"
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
  if (table == nullptr) {
    throw std::bad_alloc();
  }
  return table;
}

}  // namespace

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
  if (i < size) {
    ++ones[at[i]];
  }
}

void ByteCounts::Totals(std::uint64_t (&totals)[256]) const {
  std::copy(std::begin(ones), std::end(ones), std::begin(totals));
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
  touched[codePoint >> ChunkBits] = true;
}

bool SymbolCounter::Add(std::string_view block) {
  const auto* at = reinterpret_cast<const unsigned char*>(block.data());
  if (unit == SymbolUnit::Byte) {
    bytes.Add(at, block.size());
    symbols += block.size();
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
  bytes.Add(run, static_cast<std::size_t>(runEnd - run));
  return wellFormed;
}

std::vector<SymbolCount> SymbolCounter::Counts() const {
  std::vector<SymbolCount> counts;
  std::uint64_t totals[256];
  bytes.Totals(totals);
  const std::uint32_t ownBytes = unit == SymbolUnit::Byte ? 256 : 0x80;
  for (std::uint32_t symbol = 0; symbol < ownBytes; ++symbol) {
    if (const std::uint64_t count = totals[symbol]; count != 0) {
      counts.push_back({symbol, count});
    }
  }
  for (std::uint32_t chunk = 0; others && chunk <= (MaxCodePoint >> ChunkBits); ++chunk) {
    for (std::uint32_t symbol = chunk << ChunkBits; touched[chunk] && symbol < (chunk + 1) << ChunkBits; ++symbol) {
      if (others[symbol] != 0) {
        counts.push_back({symbol, others[symbol]});
      }
    }
  }
  return counts;
}

namespace {

/// Code points that show as nothing, or as space, on their own: controls,
/// spaces, format characters, line and paragraph separators, combining marks,
/// private use and noncharacters.
bool Invisible(std::uint32_t c) {
  constexpr std::pair<std::uint32_t, std::uint32_t> Ranges[] = {
      {0x0000, 0x0020},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},    {0x0300, 0x036F}, {0x0600, 0x0605},
      {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},    {0x1680, 0x1680}, {0x180E, 0x180E},
      {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},    {0x3000, 0x3000}, {0xD800, 0xF8FF},
      {0xFDD0, 0xFDEF},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},    {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD},
      {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
  };
  if ((c & 0xFFFEU) == 0xFFFEU) {
    return true;  // U+FFFE, U+FFFF and their kin in every plane
  }
  return std::any_of(std::begin(Ranges), std::end(Ranges),
                     [c](const auto& range) { return c >= range.first && c <= range.second; });
}

}  // namespace

std::string SymbolName(std::uint32_t symbol, SymbolUnit unit) {
  char name[16];
  if (unit == SymbolUnit::Byte) {
    if (symbol > 0x20 && symbol < 0x7F) {
      return std::string(1, static_cast<char>(symbol));
    }
    std::snprintf(name, sizeof name, "0x%02X", static_cast<unsigned>(symbol));
    return name;
  }
  if (!Invisible(symbol)) {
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
    codes.at(static_cast<std::size_t>(leaf.position)) = std::move(leaf.code);
  }
  return codes;
}

namespace {

constexpr std::size_t Fill = std::size_t{64} * 1024;  // bits gathered before they are handed over

}  // namespace

TextEncoder::TextEncoder(SymbolUnit symbolUnit, const std::vector<SymbolCount>& counts,
                         std::vector<std::string> symbolCodes)
    : reader(symbolUnit), unit(symbolUnit), codes(std::move(symbolCodes)), table(1), byByte(256),
      pageOf((MaxCodePoint >> 8U) + 1, 0), pages(256, 0),
      plane0(static_cast<std::uint32_t*>(std::calloc(0x10000, sizeof(std::uint32_t)))) {
  if (!plane0) {
    throw std::bad_alloc();
  }
  std::size_t longest = 0;
  for (std::size_t i = 0; i < counts.size() && i < codes.size(); ++i) {
    const std::string& bits = codes[i];  // its bytes stay where they are: codes no longer changes
    Code code;
    std::memcpy(code.head, bits.data(), std::min(bits.size(), Head));
    code.sizeAndMissing = bits.size();
    code.whole = bits.data();
    table.push_back(code);
    longest = std::max(longest, bits.size());
    const std::uint32_t symbol = counts[i].symbol;
    symbols.push_back(symbol);
    if (symbol < 256) {
      byByte[symbol] = code;
    }
    if (symbol <= MaxCodePoint && unit == SymbolUnit::CodePoint) {
      std::uint32_t& page = pageOf[symbol >> 8U];
      if (page == 0) {
        page = static_cast<std::uint32_t>(pages.size() / 256);
        pages.resize(pages.size() + 256, 0);
      }
      pages[page * 256 + (symbol & 0xFFU)] = static_cast<std::uint32_t>(table.size() - 1);
      if (symbol < 0x10000) {
        plane0[symbol] = static_cast<std::uint32_t>(table.size() - 1);
      }
    }
  }
  entryCounts.assign(table.size() * Lanes, 0);
  allShort = longest <= Head;
  buffer.reset(new char[Fill + WindowBytes * std::max(longest, Head) + Head]);
}

void TextEncoder::Flush(char* out, std::string& bits) const {
  bits.append(buffer.get(), static_cast<std::size_t>(out - buffer.get()));
}

bool TextEncoder::Add(std::string_view block, std::string& bits) {
  return allShort ? Encode<true>(block, bits) : Encode<false>(block, bits);
}

std::vector<SymbolCount> TextEncoder::Counts() const {
  std::uint64_t bytes[256];
  byteCounts.Totals(bytes);
  std::vector<SymbolCount> counts;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const std::uint32_t symbol = symbols[i];
    std::uint64_t count = symbol < 256 ? bytes[symbol] : 0;
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      count += entryCounts[(i + 1) * Lanes + lane];
    }
    counts.push_back({symbol, count});
  }
  return counts;
}

std::uint32_t TextEncoder::EntryOf(std::uint32_t codePoint) const {
  // No branch on the kind of symbol: texts mix them unpredictably.
  return pages[pageOf[codePoint >> 8U] * 256 + (codePoint & 0xFFU)];
}

// The loops keep out and missing in locals, and Put reads a code's size
// before it stores the code: a store through a char pointer may change
// anything in memory as far as the compiler knows.
template <bool Short> char* TextEncoder::Put(const Code& code, char* out, std::uint64_t& missing) {
  const std::uint64_t sizeAndMissing = code.sizeAndMissing;
  missing |= sizeAndMissing;
  const auto size = static_cast<std::uint32_t>(sizeAndMissing);
  if (Short || size <= Head) {
    std::memcpy(out, code.head, Head);  // whole; the bytes past the code are overwritten later
  } else {
    std::memcpy(out, code.whole, size);
  }
  return out + size;
}

template <bool Short>
char* TextEncoder::PutBytes(const Code* byByte, ByteCounts& counts, const unsigned char* at, std::size_t size,
                            char* out, std::uint64_t& missing) {
  counts.Add(at, size);
  std::uint64_t none = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint64_t word = LoadWord(at + i);
    for (unsigned byte = 0; byte < 8; ++byte) {
      out = Put<Short>(byByte[(word >> (8 * byte)) & 0xFFU], out, none);
    }
  }
  for (; i < size; ++i) {
    out = Put<Short>(byByte[at[i]], out, none);
  }
  missing |= none;
  return out;
}

template <bool Short>
char* TextEncoder::PutCodePoints(const unsigned char* at, std::uint64_t starts, char* out, std::uint64_t& missing) {
  const Code* const entries = table.data();
  const std::uint32_t* const pageStarts = pageOf.data();
  const std::uint32_t* const pageEntries = pages.data();
  const std::uint32_t* const first = plane0.get();
  std::uint64_t* const counts = entryCounts.data();
  std::uint64_t none = 0;
  std::size_t lane = 0;
  for (; starts != 0; starts &= starts - 1) {
    const std::uint32_t codePoint = DecodeAt(at + LowestBit(starts));
    // One look-up below U+10000, where nearly every text stays (so the branch
    // is seldom wrong), with no branch between ASCII and the rest.
    const std::uint32_t entry =
        codePoint < 0x10000 ? first[codePoint] : pageEntries[pageStarts[codePoint >> 8U] * 256 + (codePoint & 0xFFU)];
    ++counts[entry * Lanes + lane];
    lane = (lane + 1) % Lanes;
    out = Put<Short>(entries[entry], out, none);
  }
  missing |= none;
  return out;
}

template <bool Short> bool TextEncoder::Encode(std::string_view block, std::string& bits) {
  char* out = buffer.get();
  char* const full = out + Fill;
  std::uint64_t missing = 0;
  auto makeRoom = [&] {
    if (out >= full) {
      Flush(out, bits);
      out = buffer.get();
    }
  };
  bool wellFormed = true;
  if (unit == SymbolUnit::Byte) {
    const auto* at = reinterpret_cast<const unsigned char*>(block.data());
    for (std::size_t done = 0; done < block.size(); done += WindowBytes) {
      makeRoom();
      out = PutBytes<Short>(byByte.data(), byteCounts, at + done, std::min(WindowBytes, block.size() - done), out,
                            missing);
    }
    reader.Add(block, [](std::uint32_t) {});
  } else {
    wellFormed = reader.AddWindows(
        block,
        [&](const unsigned char* at, const Utf8Window& window) {
          makeRoom();
          out = window.multibyte == 0 ? PutBytes<Short>(byByte.data(), byteCounts, at, window.size, out, missing)
                                      : PutCodePoints<Short>(at, window.starts, out, missing);
        },
        [&](std::uint32_t symbol) {
          makeRoom();
          const std::uint32_t entry = EntryOf(symbol);
          ++entryCounts[entry * Lanes];
          out = Put<Short>(table[entry], out, missing);
        });
  }
  Flush(out, bits);
  return wellFormed && (missing & NoCode) == 0;
}

BitDecoder::BitDecoder(const HuffmanNode* treeRoot, const std::vector<SymbolCount>& symbols, SymbolUnit unit)
    : root(treeRoot), node(treeRoot) {
  for (const SymbolCount& symbol : symbols) {
    texts.push_back(SymbolText(symbol.symbol, unit));
  }
}

std::optional<DecodeError> BitDecoder::Add(std::string_view bits, std::string& text) {
  if (root == nullptr) {
    return Finish();
  }
  for (std::size_t i = 0; i < bits.size(); ++i, ++offset) {
    const char bit = bits[i];
    if (bit != '0' && bit != '1') {
      // The whole character when it is well-formed UTF-8, else its byte.
      const std::size_t length = std::max<std::size_t>(1, Utf8SequenceLength(bits.substr(i)));
      return DecodeError{offset, Quoted(bits.substr(i, length)) + " is not 0 or 1"};
    }
    if (node == root) {
      codeStart = offset;
    }
    if (root->IsLeaf()) {
      if (bit == '1') {
        return DecodeError{offset, "no code starts with 1 (the only code is 0)"};
      }
    } else {
      node = bit == '0' ? node->leftChild : node->rightChild;
      if (!node->IsLeaf()) {
        continue;
      }
    }
    text += texts.at(static_cast<std::size_t>(node->position));
    node = root;
  }
  return std::nullopt;
}

std::optional<DecodeError> BitDecoder::Finish() const {
  if (root == nullptr) {
    return DecodeError{0, "there is no tree to decode with"};
  }
  if (node != root) {
    return DecodeError{codeStart, "the bits end inside the code that starts there"};
  }
  return std::nullopt;
}

std::optional<DecodeError> DecodeBits(std::string_view bits, const HuffmanNode* root,
                                      const std::vector<SymbolCount>& symbols, SymbolUnit unit, std::string& text) {
  BitDecoder decoder(root, symbols, unit);
  if (auto error = decoder.Add(bits, text)) {
    return error;
  }
  return decoder.Finish();
}

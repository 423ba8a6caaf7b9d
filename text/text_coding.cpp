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
#include <new>
#include <utility>

SymbolCounter::SymbolCounter(SymbolUnit unit) : reader(unit) {}

bool SymbolCounter::Add(std::string_view block) {
  return reader.Add(block, [this](std::uint32_t symbol) {
    if (symbol < 256) {
      ++first[symbol];
      return;
    }
    if (!others) {
      // calloc: the system hands out zeroed pages, and only touched ones cost.
      others.reset(static_cast<std::uint64_t*>(std::calloc(MaxCodePoint + 1, sizeof(std::uint64_t))));
      if (!others) {
        throw std::bad_alloc();
      }
    }
    ++others[symbol];
    touched[symbol >> ChunkBits] = true;
  });
}

std::vector<SymbolCount> SymbolCounter::Counts() const {
  std::vector<SymbolCount> counts;
  for (std::uint32_t symbol = 0; symbol < 256; ++symbol) {
    if (first[symbol] != 0) {
      counts.push_back({symbol, first[symbol]});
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
    codes.at(static_cast<std::size_t>(leaf.position)) = leaf.code.empty() ? "0" : std::move(leaf.code);
  }
  return codes;
}

TextEncoder::TextEncoder(SymbolUnit unit, const std::vector<SymbolCount>& counts, std::vector<std::string> symbolCodes)
    : reader(unit), codes(std::move(symbolCodes)) {
  std::fill(std::begin(byFirst), std::end(byFirst), -1);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    symbols.push_back(counts[i].symbol);
    if (counts[i].symbol < 256) {
      byFirst[counts[i].symbol] = static_cast<int>(i);
    }
  }
}

const std::string* TextEncoder::CodeOf(std::uint32_t symbol) const {
  if (symbol < 256) {
    const int index = byFirst[symbol];
    return index < 0 ? nullptr : &codes[static_cast<std::size_t>(index)];
  }
  const auto found = std::lower_bound(symbols.begin(), symbols.end(), symbol);
  return found == symbols.end() || *found != symbol ? nullptr
                                                    : &codes[static_cast<std::size_t>(found - symbols.begin())];
}

bool TextEncoder::Add(std::string_view block, std::string& bits) {
  bool known = true;
  const bool wellFormed = reader.Add(block, [&](std::uint32_t symbol) {
    if (const std::string* code = CodeOf(symbol)) {
      bits += *code;
    } else {
      known = false;
    }
  });
  return wellFormed && known;
}

std::optional<DecodeError> DecodeBits(std::string_view bits, const HuffmanNode* root,
                                      const std::vector<SymbolCount>& symbols, SymbolUnit unit, std::string& text) {
  if (root == nullptr) {
    return DecodeError{0, "there is no tree to decode with"};
  }
  const HuffmanNode* node = root;
  std::size_t codeStart = 0;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const char bit = bits[i];
    if (bit != '0' && bit != '1') {
      return DecodeError{i, Quoted(bits.substr(i, 1)) + " is not 0 or 1"};
    }
    if (node == root) {
      codeStart = i;
    }
    if (root->IsLeaf()) {
      if (bit == '1') {
        return DecodeError{i, "no code starts with 1 (the only code is 0)"};
      }
    } else {
      node = bit == '0' ? node->leftChild : node->rightChild;
      if (!node->IsLeaf()) {
        continue;
      }
    }
    text += SymbolText(symbols.at(static_cast<std::size_t>(node->position)).symbol, unit);
    node = root;
  }
  if (node != root) {
    return DecodeError{codeStart, "the bits end inside the code that starts there"};
  }
  return std::nullopt;
}

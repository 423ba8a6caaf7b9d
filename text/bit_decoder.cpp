//===- text/bit_decoder.cpp - Bits into a text ----------------------------===//
///
/// \file
/// BitDecoder and DecodeBits: the tree walked bit by bit, across blocks.
///
//===----------------------------------------------------------------------===//
#include "text/bit_decoder.h"

#include "strings/quoted.h"
#include "strings/utf8.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint64_t LoadBits(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

/// Whether the eight characters of \p word are all '0' or '1'.
bool AllBits(std::uint64_t word) { return (word & 0xFEFEFEFEFEFEFEFEU) == 0x3030303030303030U; }

/// The eight bit characters of \p word (the first in its lowest byte) as a
/// byte, the first bit highest: each character's low bit, gathered by one
/// multiplication whose partial products do not overlap below the top byte.
std::uint64_t PackBits(std::uint64_t word) { return ((word & 0x0101010101010101U) * 0x8040201008040201U) >> 56U; }

}  // namespace

BitDecoder::BitDecoder(const HuffmanNode* treeRoot, const std::vector<SymbolCount>& symbols, SymbolUnit unit)
    : root(treeRoot), node(treeRoot) {
  for (const SymbolCount& symbol : symbols) {
    texts.push_back(SymbolText(symbol.symbol, unit));
  }
  if (root == nullptr || root->IsLeaf()) {
    return;
  }
  table.resize(std::size_t{1} << TableBits);
  for (std::size_t index = 0; index < table.size(); ++index) {
    Entry& entry = table[index];
    for (;;) {  // one more code, when it ends within the index's bits and its bytes fit
      const HuffmanNode* at = root;
      int depth = entry.length;
      while (!at->IsLeaf() && depth < TableBits) {
        at = ((index >> (TableBits - 1 - depth)) & 1U) != 0 ? at->rightChild : at->leftChild;
        ++depth;
      }
      const std::string* bytes = at->IsLeaf() ? &texts.at(static_cast<std::size_t>(at->position)) : nullptr;
      if (bytes == nullptr || entry.size + bytes->size() > sizeof entry.bytes) {
        break;
      }
      std::memcpy(entry.bytes + entry.size, bytes->data(), bytes->size());
      entry.size = static_cast<std::uint8_t>(entry.size + bytes->size());
      entry.length = static_cast<std::uint8_t>(depth);
    }
  }
}

std::size_t BitDecoder::DecodeByTable(std::string_view bits, char*& out) const {
  // The bits go into a word from its top down, eight characters at a time;
  // the characters decoded are those packed less those still in the word.
  std::uint64_t word = 0;
  unsigned count = 0;
  std::size_t next = 0;  // the next character to pack
  char* to = out;
  const Entry* entries = table.data();
  bool packing = true;  // until eight characters that are not all bits, or the end
  // One lookup: false, with nothing taken, before a code longer than the table's bits.
  auto take = [&]() {
    const Entry& entry = entries[word >> (64 - TableBits)];
    std::memcpy(to, entry.bytes, sizeof entry.bytes);
    to += entry.size;
    word <<= entry.length;
    count -= entry.length;
    return entry.length != 0;
  };
  for (;;) {
    while (packing && count <= 56) {
      const std::uint64_t eight = next + 8 <= bits.size() ? LoadBits(bits.data() + next) : 0;
      packing = next + 8 <= bits.size() && AllBits(eight);
      if (packing) {
        word |= PackBits(eight) << (56 - count);
        count += 8;
        next += 8;
      }
    }
    if (count >= 5 * TableBits) {  // five lookups before the next refill
      if (take() && take() && take() && take() && take()) {
        continue;
      }
      break;
    }
    if (count < TableBits || !take()) {
      break;  // the last few bits go bit by bit
    }
  }
  out = to;
  return next - count;
}

std::size_t BitDecoder::TakeByTable(std::string_view bits, std::string& text) {
  // Room for four bytes for every code the table can take, and a spare entry.
  const std::size_t room = bits.size() * 4 + sizeof(Entry);
  if (room > scratchSize) {
    scratch.reset(new char[room]);
    scratchSize = room;
  }
  char* out = scratch.get();
  const std::size_t taken = DecodeByTable(bits, out);
  text.append(scratch.get(), static_cast<std::size_t>(out - scratch.get()));
  offset += taken;
  return taken;
}

std::optional<DecodeError> BitDecoder::WalkCode(std::string_view bits, std::size_t& i, std::string& text) {
  do {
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
    }
    ++i;
    ++offset;
    if (node->IsLeaf()) {
      text += texts.at(static_cast<std::size_t>(node->position));
      node = root;
    }
  } while (node != root && i < bits.size());
  return std::nullopt;
}

std::optional<DecodeError> BitDecoder::Add(std::string_view bits, std::string& text) {
  if (root == nullptr) {
    return Finish();
  }
  for (std::size_t i = 0; i < bits.size();) {
    if (node == root && !table.empty() && bits.size() - i >= TableBits) {
      i += TakeByTable(bits.substr(i), text);
      if (i >= bits.size()) {
        break;
      }
    }
    if (auto error = WalkCode(bits, i, text)) {
      return error;
    }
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

std::size_t BitRunEnd(std::string_view text, std::size_t from) {
  // A byte below 0x21 among eight sets its top bit in `low` (the lowest one
  // that is set is exact); only those are looked at one by one.
  std::size_t at = from;
  for (; at + 8 <= text.size(); at += 8) {
    const std::uint64_t word = LoadBits(text.data() + at);
    const std::uint64_t low = (word - 0x2121212121212121U) & ~word & 0x8080808080808080U;
    if (low != 0) {
      break;
    }
  }
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      break;
    }
  }
  return at;
}

std::optional<DecodeError> DecodeBits(std::string_view bits, const HuffmanNode* root,
                                      const std::vector<SymbolCount>& symbols, SymbolUnit unit, std::string& text) {
  BitDecoder decoder(root, symbols, unit);
  if (auto error = decoder.Add(bits, text)) {
    return error;
  }
  return decoder.Finish();
}

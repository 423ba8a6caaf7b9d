//===- text/bit_decoder.cpp - Bits into a text ----------------------------===//
///
/// \file
/// BitDecoder and DecodeBits: a table of every TableBits bits, second
/// tables for the longer codes, and the tree walked bit by bit where
/// neither reaches, across blocks.
///
//===----------------------------------------------------------------------===//
#include "text/bit_decoder.h"

#include "strings/quoted.h"
#include "strings/utf8.h"
#include "text/bit_characters.h"

#include <algorithm>
#include <cstring>

namespace {

/// The depth of the deepest leaf under \p node, counted from it, and the
/// leaves under it.
std::pair<int, std::size_t> Reach(const HuffmanNode* node) {
  if (node->IsLeaf()) {
    return {0, 1};
  }
  const auto [left, leftLeaves] = Reach(node->leftChild);
  const auto [right, rightLeaves] = Reach(node->rightChild);
  return {1 + std::max(left, right), leftLeaves + rightLeaves};
}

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
  secondEntries.resize(1);  // no code, for the entries without a second table
  for (std::size_t index = 0; index < table.size(); ++index) {
    Entry& entry = table[index];
    for (;;) {  // one more code, when it ends within the index's bits and its bytes fit
      const HuffmanNode* at = root;
      int depth = entry.length;
      while (!at->IsLeaf() && depth < TableBits) {
        at = ((index >> depth) & 1U) != 0 ? at->rightChild : at->leftChild;
        ++depth;
      }
      const std::string* bytes = at->IsLeaf() ? &texts.at(static_cast<std::size_t>(at->position)) : nullptr;
      if (bytes == nullptr && entry.length == 0) {
        LeadToSecond(entry, at);  // the first code is longer than the table's bits
      }
      if (bytes == nullptr || entry.size + bytes->size() > sizeof entry.bytes) {
        break;
      }
      std::memcpy(entry.bytes + entry.size, bytes->data(), bytes->size());
      entry.size = static_cast<std::uint8_t>(entry.size + bytes->size());
      entry.length = static_cast<std::uint8_t>(depth);
    }
  }
  for (const Entry& entry : table) {
    lengths.push_back(entry.length);
  }
}

void BitDecoder::LeadToSecond(Entry& entry, const HuffmanNode* from) {
  const auto [deepest, leaves] = Reach(from);
  int bits = std::min(deepest, TableBits);
  while ((std::size_t{1} << bits) > 16 * leaves) {
    --bits;
  }
  if (secondEntries.size() + (std::size_t{1} << bits) <= SecondEntries) {
    entry.secondStart = FillSecond(from, bits);
    entry.secondMask = static_cast<std::uint16_t>((1U << bits) - 1);
  }
}

std::uint32_t BitDecoder::FillSecond(const HuffmanNode* from, int bits) {
  const auto start = static_cast<std::uint32_t>(secondEntries.size());
  secondEntries.resize(secondEntries.size() + (std::size_t{1} << bits));
  for (std::size_t index = 0; index < (std::size_t{1} << bits); ++index) {
    const HuffmanNode* at = from;
    int depth = 0;
    while (!at->IsLeaf() && depth < bits) {
      at = ((index >> depth) & 1U) != 0 ? at->rightChild : at->leftChild;
      ++depth;
    }
    SecondEntry& entry = secondEntries[start + index];
    const std::string* text = at->IsLeaf() ? &texts.at(static_cast<std::size_t>(at->position)) : nullptr;
    if (text != nullptr && text->size() <= sizeof entry.bytes) {  // else it is walked
      std::memcpy(entry.bytes, text->data(), text->size());
      entry.size = static_cast<std::uint8_t>(text->size());
      entry.length = static_cast<std::uint8_t>(TableBits + depth);
    }
  }
  return start;
}

/// Packed bits read from the lowest of each byte on: the word loaded at
/// `at` with its top bit set as a mark, shifted right by the bits taken
/// since, so that those are its leading zeros; after a refill at least 56
/// bits are unread below the mark.
struct BitDecoder::PackedReader {
  static constexpr std::uint64_t Mark = std::uint64_t{1} << 63U;
  const unsigned char* start;
  const unsigned char* at;
  std::uint64_t word;

  explicit PackedReader(const unsigned char* from) : start(from), at(from), word(LoadWord(from) | Mark) {}
  static std::uint64_t LoadWord(const unsigned char* from) {
    std::uint64_t loaded;
    std::memcpy(&loaded, from, sizeof loaded);
    return loaded;
  }
  static unsigned Zeros(std::uint64_t value) {  // value is not 0: the mark is in it
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_clzll(value));
#else
    unsigned zeros = 0;
    for (std::uint64_t top = Mark; (value & top) == 0; top >>= 1U) {
      ++zeros;
    }
    return zeros;
#endif
  }
  [[nodiscard]] std::uint64_t Taken() const { return static_cast<std::uint64_t>(at - start) * 8 + Zeros(word); }
  void Refill() {
    const unsigned taken = Zeros(word);
    at += taken >> 3U;
    word = (LoadWord(at) | Mark) >> (taken & 7U);
  }
  /// Moves to bit \p bit of the packed bits.
  void Seek(std::uint64_t bit) {
    at = start + bit / 8;
    word = (LoadWord(at) | Mark) >> (bit % 8);
  }
  [[nodiscard]] unsigned Bit(std::uint64_t bit) const { return (start[bit / 8] >> (bit % 8)) & 1U; }
};

bool BitDecoder::TakeOne(PackedReader& reader, std::uint64_t total, char*& to) const {
  const std::uint64_t from = reader.Taken();
  reader.Refill();
  const Entry& entry = table[reader.word & ((std::uint64_t{1} << TableBits) - 1)];
  if (entry.length != 0) {
    if (from + entry.length > total) {
      return false;
    }
    std::memcpy(to, entry.bytes, sizeof entry.bytes);
    to += entry.size;
    reader.word >>= entry.length;
    return true;
  }
  {
    const SecondEntry& code = secondEntries[entry.secondStart + ((reader.word >> TableBits) & entry.secondMask)];
    if (code.length != 0) {
      if (from + code.length > total) {
        return false;
      }
      std::memcpy(to, code.bytes, sizeof code.bytes);
      to += code.size;
      reader.word >>= code.length;
      return true;
    }
  }
  // Deeper than the tables: the tree, a bit at a time.
  const HuffmanNode* at = root;
  std::uint64_t bit = from;
  for (; !at->IsLeaf(); ++bit) {
    if (bit >= total) {
      return false;
    }
    at = reader.Bit(bit) != 0 ? at->rightChild : at->leftChild;
  }
  const std::string& text = texts[static_cast<std::size_t>(at->position)];
  std::memcpy(to, text.data(), text.size());
  to += text.size();
  reader.Seek(bit);
  return true;
}

std::size_t BitDecoder::DecodeByTable(std::string_view bits, unsigned char* packed, char*& out) const {
  const std::uint64_t total = PackBitCharacters(bits, packed);
  std::fill_n(packed + total / 8, 16, 0);  // the reader's last words read past the bits
  PackedReader reader(packed);
  char* to = out;
  const Entry* entries = table.data();
  const std::uint8_t* shortLengths = lengths.data();
  constexpr std::uint64_t Mask = (std::uint64_t{1} << TableBits) - 1;
  const SecondEntry* second = secondEntries.data();
  // While the bits are far from their end, rounds of five codes of the
  // table's bits a refill; a longer code, through its second table after a
  // refill of its own, ends a round. A code deeper than both, and the codes
  // near the end, go one at a time.
  for (;;) {
    bool deeper = false;
    while (!deeper && reader.Taken() + std::uint64_t{7} * TableBits <= total) {  // five codes and a longer one
      reader.Refill();
      for (int k = 0; k < 5; ++k) {
        const std::uint64_t index = reader.word & Mask;
        const unsigned length = shortLengths[index];
        const Entry& entry = entries[index];
        if (length == 0) {
          if (k == 4) {  // past 3 x 11 bits the code may run past the word's 56
            reader.Refill();
          }
          const SecondEntry& code = second[entry.secondStart + ((reader.word >> TableBits) & entry.secondMask)];
          if (code.length == 0) {
            deeper = true;
            break;
          }
          std::memcpy(to, code.bytes, sizeof entry.bytes);
          to += code.size;
          reader.word >>= code.length;
          break;
        }
        std::memcpy(to, entry.bytes, sizeof entry.bytes);
        to += entry.size;
        reader.word >>= length;
      }
    }
    if (!TakeOne(reader, total, to)) {
      break;
    }
  }
  out = to;
  return static_cast<std::size_t>(reader.Taken());
}

std::size_t BitDecoder::TakeByTable(std::string_view bits, std::string& text) {
  // Room for four bytes for every code the table can take, and a spare
  // entry; the bits packed, eight a byte, and the words read past them.
  const std::size_t room = bits.size() * 4 + sizeof(Entry);
  if (room > scratchSize) {
    scratch.reset(new char[room]);
    scratchSize = room;
  }
  if (bits.size() / 8 + 16 > packedSize) {
    packedSize = bits.size() / 8 + 16;
    packedBits.reset(new unsigned char[packedSize]);
  }
  char* out = scratch.get();
  const std::size_t taken = DecodeByTable(bits, packedBits.get(), out);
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

std::optional<DecodeError> DecodeBits(std::string_view bits, const HuffmanNode* root,
                                      const std::vector<SymbolCount>& symbols, SymbolUnit unit, std::string& text) {
  BitDecoder decoder(root, symbols, unit);
  if (auto error = decoder.Add(bits, text)) {
    return error;
  }
  return decoder.Finish();
}

//===- text/bit_decoder.h - Bits into a text -------------------*- C++ -*-===//
///
/// \file
/// BitDecoder and DecodeBits, which turn bits back into text with a finished
/// tree, block by block.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TEXT_BIT_DECODER_H
#define HUFFMAN_TEXT_BIT_DECODER_H

#include "heap/huffman_node.h"
#include "text/symbol_reader.h"
#include "text/text_coding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Where a bit string stops being decodable, and why.
struct DecodeError {
  std::uint64_t offset;  ///< the offset of the first bit that cannot be decoded
  std::string reason;
};

/// Turns bits into text block by block with the tree under a root, whose
/// leaf of input position i stands for symbols[i]. Offsets count from the
/// first bit of the first block, whatever the blocks' sizes. Codes are read
/// through a table of every TableBits bits, which gives all the codes that
/// end within them at once, the bit characters checked and packed eight at
/// a time; a code longer than that through a second table, of the bits
/// after the first TableBits, for the node they lead to. A code longer
/// still, one past the second tables' room, a fault and a code cut by a
/// block's end are walked bit by bit through the tree.
class BitDecoder {
public:
  /// A decoder with the tree under \p treeRoot (not owned; it must outlive the
  /// decoder), whose leaf of input position i stands for symbols[i].
  /// O(symbols + 2^TableBits * TableBits + SecondEntries); the second tables
  /// take SecondEntries entries of 8 bytes at most.
  BitDecoder(const HuffmanNode* treeRoot, const std::vector<SymbolCount>& symbols, SymbolUnit unit);
  /// Appends the text of the codes that \p bits completes to \p text (a code
  /// may run on into the next block). Refuses a character other than 0 and 1
  /// and a bit that leads to no leaf (the 1 of a one-leaf tree); the decoder
  /// is then spent. O(bits).
  std::optional<DecodeError> Add(std::string_view bits, std::string& text);
  /// Ends the bits: refuses bits that end inside a code, or no tree. O(1).
  [[nodiscard]] std::optional<DecodeError> Finish() const;
  /// The bits taken so far. O(1).
  [[nodiscard]] std::uint64_t Offset() const { return offset; }

  /// The bits a table lookup takes.
  static constexpr int TableBits = 11;
  /// The entries of all the second tables together at most: a second table
  /// has 2^(the depth of its node's deepest leaf, less TableBits) entries,
  /// TableBits bits' worth at most, and no more than 16 for each leaf under
  /// its node; the nodes past this room are walked.
  static constexpr std::size_t SecondEntries = std::size_t{1} << 16;

private:
  /// What the next TableBits bits from the root decode to: the codes that
  /// end within them, as many as fit (their symbols' bytes, up to eight, with
  /// their count, and the codes' bits), or, when the first code is longer,
  /// nothing (length 0) and the second table of the node they lead to: where
  /// its entries start, and the mask of the bits it reads (0 without one:
  /// entry 0 of the second entries, which holds no code).
  struct alignas(16) Entry {
    char bytes[8] = {};
    std::uint8_t size = 0;
    std::uint8_t length = 0;
    std::uint16_t secondMask = 0;
    std::uint32_t secondStart = 0;
  };

  /// What the bits after the first TableBits decode to, from the node those
  /// lead to: the code that ends within them (its symbol's bytes, four at
  /// most, their count, and the whole code's bits), or, when it is longer,
  /// nothing (length 0). Eight bytes, read as eight from `bytes` on.
  struct SecondEntry {
    char bytes[4] = {};
    std::uint8_t size = 0;
    std::uint8_t length = 0;
    std::uint8_t unused[2] = {};
  };

  /// Gives \p entry, whose first code is longer than TableBits, the second
  /// table of the node \p from that its bits lead to, where there is room:
  /// 2^(the depth of its deepest leaf, less TableBits) entries, TableBits
  /// bits' worth and 16 for each of its leaves at most. O(its entries).
  void LeadToSecond(Entry& entry, const HuffmanNode* from);
  /// Fills the second table of the node \p from, \p bits bits, into the
  /// second entries; where it starts. O(2^bits * bits).
  std::uint32_t FillSecond(const HuffmanNode* from, int bits);

  /// Decodes whole codes from the root from \p bits, packed first into
  /// \p packed (eight a byte, as far as the characters are 0 and 1, eight at
  /// a time), into \p out: a table lookup for every few, a code longer than
  /// TableBits through its second table or, past it, the tree; stops before
  /// the code that the end of the packed bits cuts. Returns the characters
  /// taken and moves \p out past the text.
  std::size_t DecodeByTable(std::string_view bits, unsigned char* packed, char*& out) const;
  /// One code at the \p reader from the packed bits, the first \p total of
  /// which hold bits, into \p to: false, with nothing taken, when it ends
  /// past them.
  struct PackedReader;
  bool TakeOne(PackedReader& reader, std::uint64_t total, char*& to) const;
  /// DecodeByTable into \p text; the characters taken, counted in offset.
  std::size_t TakeByTable(std::string_view bits, std::string& text);
  /// Walks the code at bits[i] (or the rest of the one begun) bit by bit,
  /// moving \p i past it, and appends its symbol when it ends; the fault, if
  /// it meets one. O(code).
  std::optional<DecodeError> WalkCode(std::string_view bits, std::size_t& i, std::string& text);

  const HuffmanNode* root;
  const HuffmanNode* node;                 // where the code being read has got to
  std::vector<std::string> texts;          // the bytes of each leaf's symbol, by input position
  std::vector<Entry> table;                // by the next TableBits bits, when the root is not a leaf
  std::vector<std::uint8_t> lengths;       // each entry's length, apart, for the lookups that wait on it
  std::vector<SecondEntry> secondEntries;  // all of the second tables' entries, after one of no code
  std::unique_ptr<char[]> scratch;         // the table's text before it is appended
  std::size_t scratchSize = 0;
  std::unique_ptr<unsigned char[]> packedBits;  // the bits being decoded, eight a byte
  std::size_t packedSize = 0;
  std::uint64_t offset = 0;     // bits taken
  std::uint64_t codeStart = 0;  // the offset of the code being read
};

/// Decodes \p bits with the tree under \p root, whose leaf of input position i
/// stands for \p symbols[i]; appends the text to \p text. Refuses what
/// BitDecoder refuses. O(bits).
std::optional<DecodeError> DecodeBits(std::string_view bits, const HuffmanNode* root,
                                      const std::vector<SymbolCount>& symbols, SymbolUnit unit, std::string& text);

#endif  // HUFFMAN_TEXT_BIT_DECODER_H

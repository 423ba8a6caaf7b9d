//===- text/text_coding.h - Huffman coding of a text -----------*- C++ -*-===//
///
/// \file
/// The pieces that turn a text into a Huffman build and back: counting its
/// symbols, naming them readably, reading each symbol's code off the finished
/// tree, encoding a text into bits and decoding bits into text.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TEXT_TEXT_CODING_H
#define HUFFMAN_TEXT_TEXT_CODING_H

#include "heap/huffman_node.h"
#include "text/symbol_reader.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A symbol and how often it occurs.
struct SymbolCount {
  std::uint32_t symbol;
  std::uint64_t count;
};

/// Counts the symbols of a text given block by block.
class SymbolCounter {
public:
  /// A counter of code points of UTF-8 text, or of bytes. O(1); allocates a
  /// table of all code points (8.5 MiB) only when a text has one from U+0100.
  explicit SymbolCounter(SymbolUnit unit);

  /// Counts the symbols of \p block; false at the first ill-formed sequence,
  /// whose offset ErrorOffset() gives. O(block size).
  bool Add(std::string_view block);
  /// Ends the text; false when it ends inside a sequence. O(1).
  bool Finish() { return reader.Finish(); }

  [[nodiscard]] std::uint64_t ErrorOffset() const { return reader.ErrorOffset(); }
  /// The bytes counted. O(1).
  [[nodiscard]] std::uint64_t Bytes() const { return reader.Bytes(); }
  /// The symbols that occur, in ascending order, with their counts; the
  /// caller owns the result. O(number of possible symbols).
  [[nodiscard]] std::vector<SymbolCount> Counts() const;

private:
  struct Free {
    void operator()(std::uint64_t* table) const { std::free(table); }
  };

  SymbolReader reader;
  std::uint64_t first[256] = {};                  // symbols below 256: every byte, or U+0000..U+00FF
  std::unique_ptr<std::uint64_t[], Free> others;  // code points from U+0100, made when first needed
  static constexpr std::uint32_t ChunkBits = 12;  // others is read back only in chunks a text touched
  bool touched[(MaxCodePoint >> ChunkBits) + 1] = {};
};

/// \p symbol as a reader sees it: itself when it is a visible character; a
/// space, a control, format or other invisible character as "U+0020" and so
/// on. In byte mode, the visible ASCII bytes as themselves and the rest as
/// "0x0A" and so on. Always valid UTF-8. O(1).
std::string SymbolName(std::uint32_t symbol, SymbolUnit unit);

/// The bytes of \p symbol in the text: its UTF-8 form, or the byte. O(1).
std::string SymbolText(std::uint32_t symbol, SymbolUnit unit);

/// The code of each leaf of the tree under \p root by input position, for n
/// leaves; a one-leaf tree gets the code "0", so that every symbol still takes
/// one bit. O(n * depth).
std::vector<std::string> CodesByPosition(const HuffmanNode* root, std::size_t n);

/// Turns a text into bits block by block: each symbol's code, looked up by the
/// symbol's index among the ascending symbols.
class TextEncoder {
public:
  /// An encoder for text in \p unit, whose symbol counts[i] has the code
  /// symbolCodes[i]. O(symbols).
  TextEncoder(SymbolUnit unit, const std::vector<SymbolCount>& counts, std::vector<std::string> symbolCodes);
  /// Appends the codes of the symbols of \p block to \p bits; false at an
  /// ill-formed sequence or a symbol that has no code. O(block size + bits).
  bool Add(std::string_view block, std::string& bits);
  bool Finish() { return reader.Finish(); }

private:
  [[nodiscard]] const std::string* CodeOf(std::uint32_t symbol) const;

  SymbolReader reader;
  std::vector<std::uint32_t> symbols;
  std::vector<std::string> codes;
  int byFirst[256];  // the index of each symbol below 256, or -1
};

/// Where a bit string stops being decodable, and why.
struct DecodeError {
  std::size_t offset;  ///< the offset of the first bit that cannot be decoded
  std::string reason;
};

/// Decodes \p bits with the tree under \p root, whose leaf of input position i
/// stands for \p symbols[i]; appends the text to \p text. Refuses a character
/// other than 0 and 1, a bit that leads to no leaf (the 1 of a one-leaf tree),
/// and bits that end inside a code. O(bits).
std::optional<DecodeError> DecodeBits(std::string_view bits, const HuffmanNode* root,
                                      const std::vector<SymbolCount>& symbols, SymbolUnit unit, std::string& text);

#endif  // HUFFMAN_TEXT_TEXT_CODING_H

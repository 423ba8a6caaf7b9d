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

/// Frees a table made by calloc.
struct FreeTable {
  void operator()(void* table) const { std::free(table); }
};

/// Counts the symbols of a text given block by block.
class SymbolCounter {
public:
  /// A counter of code points of UTF-8 text, or of bytes. O(1); allocates a
  /// table of byte pairs (512 KiB) only for a text given in blocks of some
  /// length, and a table of all code points (8.5 MiB) only when a text has one
  /// from U+0080; the system backs only the pages of them that a text touches.
  explicit SymbolCounter(SymbolUnit unit);

  /// Counts the symbols of \p block; false at the first ill-formed sequence,
  /// whose offset ErrorOffset() gives. O(block size).
  bool Add(std::string_view block);
  /// Ends the text; false when it ends inside a sequence. O(1).
  bool Finish() { return reader.Finish(); }

  [[nodiscard]] std::uint64_t ErrorOffset() const { return reader.ErrorOffset(); }
  /// The bytes counted. O(1).
  [[nodiscard]] std::uint64_t Bytes() const { return reader.Bytes(); }
  /// The symbols begun so far: every byte, or every code point whose first
  /// byte has been read (a sequence cut by the end of a block counts with
  /// that block). O(1).
  [[nodiscard]] std::uint64_t Symbols() const { return symbols + (reader.InSequence() ? 1 : 0); }
  /// The symbols that occur, in ascending order, with their counts; the
  /// caller owns the result. O(number of possible symbols).
  [[nodiscard]] std::vector<SymbolCount> Counts() const;

private:
  void CountCodePoint(std::uint32_t codePoint);
  /// Adds the \p size bytes at \p at to pairs (made when a run is long enough) or ones.
  void CountBytes(const unsigned char* at, std::size_t size);

  SymbolReader reader;
  SymbolUnit unit;
  std::uint64_t symbols = 0;  // counted
  // Every byte in byte mode, ASCII in code point mode (whose other bytes are
  // counted here too, and ignored): bytes two at a time in pairs, indexed by
  // the first plus 256 times the second, which spreads a text's repeated
  // bytes over many counts that do not wait for each other; the rest, and
  // short texts, in ones.
  std::unique_ptr<std::uint64_t[], FreeTable> pairs;
  std::uint64_t ones[256] = {};
  std::unique_ptr<std::uint64_t[], FreeTable> others;  // code points from U+0080, made when first needed
  static constexpr std::uint32_t ChunkBits = 12;       // others is read back only in chunks a text touched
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
/// leaves (LeafCodes' codes, so a one-leaf tree's is "0"). O(n * depth).
std::vector<std::string> CodesByPosition(const HuffmanNode* root, std::size_t n);

/// Turns a text into bits block by block: each symbol's code, looked up by the
/// symbol's index among the ascending symbols.
class TextEncoder {
public:
  /// An encoder for text in \p unit, whose symbol counts[i] has the code
  /// symbolCodes[i]. O(symbols + longest code).
  TextEncoder(SymbolUnit unit, const std::vector<SymbolCount>& counts, std::vector<std::string> symbolCodes);
  /// Appends the codes of the symbols of \p block to \p bits; false at an
  /// ill-formed sequence or a symbol that has no code. O(block size + bits).
  bool Add(std::string_view block, std::string& bits);
  bool Finish() { return reader.Finish(); }

private:
  /// A code as ready bytes: up to Head of them in place, copied whole.
  static constexpr std::size_t Head = 16;
  struct alignas(32) Code {
    char head[Head] = {};
    std::uint32_t size = 0;     // codes longer than Head are copied from codes
    std::uint32_t missing = 1;  // 1 for a symbol that has no code
    const char* whole = nullptr;
  };

  template <bool Short> bool Encode(std::string_view block, std::string& bits);
  /// The code of \p codePoint (at most MaxCodePoint). O(1).
  [[nodiscard]] const Code& CodeOf(std::uint32_t codePoint) const;
  /// Copies \p code to \p out; returns the end of it. O(code).
  template <bool Short> static char* Put(const Code& code, char* out);
  /// Puts the code of each of the \p size bytes at \p at, out of \p byByte,
  /// to \p out, and sets \p missing to 1 if one has none; returns the end.
  template <bool Short>
  static char* PutBytes(const Code* byByte, const unsigned char* at, std::size_t size, char* out,
                        std::uint32_t& missing);
  /// PutBytes for the code points that start at \p starts' bits of \p at.
  template <bool Short>
  char* PutCodePoints(const unsigned char* at, std::uint64_t starts, char* out, std::uint32_t& missing) const;
  void Flush(char* out, std::string& bits) const;

  SymbolReader reader;
  SymbolUnit unit;
  std::vector<std::string> codes;
  std::vector<Code> table;                             // table[0] stands for no code: no bytes
  std::vector<Code> byByte;                            // the code of each byte, or of each code point below 256
  std::vector<std::uint32_t> pageOf;                   // for each 256 code points, their page of entries
  std::vector<std::uint32_t> pages;                    // pages of 256 table entries; page 0 is all 0
  std::unique_ptr<std::uint32_t[], FreeTable> plane0;  // the entry of each code point below U+10000, in
                                                       // one look-up; calloc backs only the pages used
  bool allShort = true;                                // no code is longer than Head
  std::unique_ptr<char[]> buffer;                      // bits gathered before they go to the caller's string, with
                                                       // room past Fill for a window's bits and Head more
};

/// Where a bit string stops being decodable, and why.
struct DecodeError {
  std::uint64_t offset;  ///< the offset of the first bit that cannot be decoded
  std::string reason;
};

/// Turns bits into text block by block with the tree under a root, whose
/// leaf of input position i stands for symbols[i]. Offsets count from the
/// first bit of the first block, whatever the blocks' sizes.
class BitDecoder {
public:
  /// A decoder with the tree under \p treeRoot (not owned; it must outlive the
  /// decoder), whose leaf of input position i stands for symbols[i].
  /// O(symbols).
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

private:
  const HuffmanNode* root;
  const HuffmanNode* node;         // where the code being read has got to
  std::vector<std::string> texts;  // the bytes of each leaf's symbol, by input position
  std::uint64_t offset = 0;        // bits taken
  std::uint64_t codeStart = 0;     // the offset of the code being read
};

/// Decodes \p bits with the tree under \p root, whose leaf of input position i
/// stands for \p symbols[i]; appends the text to \p text. Refuses what
/// BitDecoder refuses. O(bits).
std::optional<DecodeError> DecodeBits(std::string_view bits, const HuffmanNode* root,
                                      const std::vector<SymbolCount>& symbols, SymbolUnit unit, std::string& text);

#endif  // HUFFMAN_TEXT_TEXT_CODING_H

//===- text/text_coding.h - Huffman coding of a text -----------*- C++ -*-===//
///
/// \file
/// The pieces that turn a text into a Huffman build: counting its symbols,
/// naming them readably, and reading each symbol's code off the finished
/// tree. text/text_encoder.h turns a text into bits, text/bit_decoder.h bits
/// back into text.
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

/// Counts bytes: two at a time in a table of byte pairs once there are enough
/// of them, so that repeated bytes, such as spaces, fall on many counts and
/// no count waits for the one before it.
class ByteCounts {
public:
  /// Counts the \p size bytes at \p at. O(size); makes the table of pairs
  /// (512 KiB, of which the system backs only the pages a text touches) once
  /// 4 KiB have been counted: for fewer, it costs more than it saves.
  void Add(const unsigned char* at, std::size_t size);
  /// Counts \p byte. O(1).
  void Add(unsigned char byte) { ++ones[byte]; }
  /// Puts how often each byte was counted into \p totals. O(1) before the
  /// table of pairs is made, O(65,536) after.
  void Totals(std::uint64_t (&totals)[256]) const;

private:
  std::unique_ptr<std::uint64_t[], FreeTable> pairs;  // by the first byte plus 256 times the second
  std::uint64_t ones[256] = {};
  std::uint64_t counted = 0;  // bytes counted, up to the making of pairs
};

/// Counts the symbols of a text given block by block.
class SymbolCounter {
public:
  /// A counter of code points of UTF-8 text, or of bytes. O(1); allocates a
  /// table of byte pairs (512 KiB) only for a text of some length (see
  /// ByteCounts), and a table of all code points (8.5 MiB) only when a text
  /// has one from U+0080; the system backs only the pages of them that a text
  /// touches.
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

  SymbolReader reader;
  SymbolUnit unit;
  std::uint64_t symbols = 0;  // counted
  // Every byte in byte mode; in code point mode the bytes of runs of whole
  // windows, of which only the ASCII ones are read back, and the ASCII code
  // points read one at a time.
  ByteCounts bytes;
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

#endif  // HUFFMAN_TEXT_TEXT_CODING_H

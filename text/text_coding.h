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

/// Turns a text into bits block by block: each symbol's code, looked up by the
/// symbol's index among the ascending symbols. Counts the symbols it encodes,
/// so that a text read again for its bits can be compared with its first
/// count without being decoded twice.
class TextEncoder {
public:
  /// An encoder for text in \p unit, whose symbol counts[i] has the code
  /// symbolCodes[i] (an empty code counts the symbol and writes nothing).
  /// O(symbols + longest code).
  TextEncoder(SymbolUnit unit, const std::vector<SymbolCount>& counts, std::vector<std::string> symbolCodes);
  /// Appends the codes of the symbols of \p block to \p bits and counts them;
  /// false at an ill-formed sequence (where it stops) or a symbol that has no
  /// code (which it skips). O(block size + bits).
  bool Add(std::string_view block, std::string& bits);
  /// Ends the text: false when it ends inside a sequence. O(1).
  bool Finish() { return reader.Finish(); }

  /// The bytes read so far (up to an ill-formed sequence). O(1).
  [[nodiscard]] std::uint64_t Bytes() const { return reader.Bytes(); }
  /// Each symbol that has a code, in the order the encoder was made with,
  /// with how often it has been encoded (0 included); the caller owns the
  /// result. O(symbols), plus O(65,536) once it has a table of byte pairs
  /// (see ByteCounts).
  [[nodiscard]] std::vector<SymbolCount> Counts() const;

private:
  /// A code as ready bytes: up to Head of them in place, copied whole.
  static constexpr std::size_t Head = 16;
  /// The bit of Code::sizeAndMissing that marks a symbol without a code.
  static constexpr std::uint64_t NoCode = std::uint64_t{1} << 32U;
  struct alignas(32) Code {
    char head[Head] = {};
    // The code's length in the low 32 bits, and NoCode for a symbol that has
    // none: one load for both.
    std::uint64_t sizeAndMissing = NoCode;
    const char* whole = nullptr;  // codes longer than Head are copied from codes
  };

  /// Counts of the same thing kept in this many places, used in turn: a
  /// symbol that repeats within a few symbols then does not wait for its own
  /// count's last increment to be stored.
  static constexpr std::size_t Lanes = 8;

  template <bool Short> bool Encode(std::string_view block, std::string& bits);
  /// The entry in table of \p codePoint (at most MaxCodePoint). O(1).
  [[nodiscard]] std::uint32_t EntryOf(std::uint32_t codePoint) const;
  /// Copies \p code to \p out and adds NoCode to \p missing if it stands for
  /// none; returns the end of it. O(code).
  template <bool Short> static char* Put(const Code& code, char* out, std::uint64_t& missing);
  /// Puts the code of each of the \p size bytes at \p at, out of \p byByte,
  /// to \p out, counts the bytes in \p counts, and adds NoCode to \p missing
  /// if one has no code; returns the end.
  template <bool Short>
  static char* PutBytes(const Code* byByte, ByteCounts& counts, const unsigned char* at, std::size_t size, char* out,
                        std::uint64_t& missing);
  /// PutBytes for the code points that start at \p starts' bits of \p at,
  /// counted by entry in entryCounts.
  template <bool Short>
  char* PutCodePoints(const unsigned char* at, std::uint64_t starts, char* out, std::uint64_t& missing);
  void Flush(char* out, std::string& bits) const;

  SymbolReader reader;
  SymbolUnit unit;
  std::vector<std::string> codes;
  std::vector<std::uint32_t> symbols;                  // the symbol of each code
  std::vector<Code> table;                             // table[0] stands for no code: no bytes
  std::vector<std::uint64_t> entryCounts;              // Lanes counts per entry of table, side by side
  ByteCounts byteCounts;                               // the bytes PutBytes took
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

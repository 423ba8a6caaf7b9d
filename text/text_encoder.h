//===- text/text_encoder.h - A text into bits ------------------*- C++ -*-===//
///
/// \file
/// TextEncoder, which turns a text into the bits of its symbols' codes block
/// by block, counting what it encodes.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TEXT_TEXT_ENCODER_H
#define HUFFMAN_TEXT_TEXT_ENCODER_H

#include "text/symbol_reader.h"
#include "text/text_coding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

#endif  // HUFFMAN_TEXT_TEXT_ENCODER_H

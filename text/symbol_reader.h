//===- text/symbol_reader.h - The symbols of a text, block by block -*- C++ -*-===//
///
/// \file
/// SymbolReader, which splits a text given in blocks into its symbols: the
/// code points of well-formed UTF-8, or its bytes. A sequence may be cut by
/// the end of a block and goes on in the next one.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TEXT_SYMBOL_READER_H
#define HUFFMAN_TEXT_SYMBOL_READER_H

#include "text/utf8_window.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

/// What a symbol of a text is.
enum class SymbolUnit {
  CodePoint,  ///< a Unicode code point of UTF-8 text
  Byte,       ///< a byte, of any data
};

/// The largest code point, U+10FFFF.
constexpr std::uint32_t MaxCodePoint = 0x10FFFF;

/// The length of the well-formed UTF-8 sequence that starts \p bytes, which
/// holds \p size > 0 bytes, and its code point in \p codePoint: a positive
/// length; 0 when the bytes are a well-formed start but end too soon; -1 when
/// they are ill-formed (an overlong form, a surrogate, a code point above
/// U+10FFFF, a stray continuation byte, a cut sequence). O(1).
inline int Utf8Sequence(const unsigned char* bytes, std::size_t size, std::uint32_t& codePoint);

/// Splits a text into symbols, block by block, and hands them to callbacks.
/// Keeps at most three bytes of a cut sequence between blocks.
class SymbolReader {
public:
  explicit SymbolReader(SymbolUnit symbolUnit) : unit(symbolUnit) {}

  /// Calls \p onSymbol(symbol) for every symbol of \p block in order. Returns
  /// false, and stops, at the first ill-formed sequence (see ErrorOffset).
  /// O(block size).
  template <typename OnSymbol> bool Add(std::string_view block, OnSymbol&& onSymbol);

  /// Add for UTF-8 text (and code points only), for callers that take whole
  /// stretches at once: calls \p onWindow(bytes, window) for each stretch of
  /// well-formed sequences that a Utf8Window describes, and \p onSymbol(code
  /// point) for the sequences around them (those cut by block ends, near the
  /// end of a block, near an ill-formed one), all in text order. Returns false,
  /// and stops, at the first ill-formed sequence, with the symbols before it
  /// handed over. O(block size).
  template <typename OnWindow, typename OnSymbol>
  bool AddWindows(std::string_view block, OnWindow&& onWindow, OnSymbol&& onSymbol);

  /// Ends the text: false when it ends inside a sequence. O(1).
  bool Finish() {
    if (pendingSize != 0) {
      errorOffset = offset - pendingSize;
      return false;
    }
    return true;
  }

  /// Whether the last block ended inside a sequence. O(1).
  [[nodiscard]] bool InSequence() const { return pendingSize != 0; }
  /// The bytes read so far. O(1).
  [[nodiscard]] std::uint64_t Bytes() const { return offset; }
  /// After a failure, the offset of the first byte of the bad sequence. O(1).
  [[nodiscard]] std::uint64_t ErrorOffset() const { return errorOffset; }

private:
  SymbolUnit unit;
  unsigned char pending[4] = {};
  std::size_t pendingSize = 0;
  std::uint64_t offset = 0;  // bytes consumed, pending ones included
  std::uint64_t errorOffset = 0;
};

template <typename OnSymbol> bool SymbolReader::Add(std::string_view block, OnSymbol&& onSymbol) {
  if (unit == SymbolUnit::Byte) {
    for (const char byte : block) {
      onSymbol(static_cast<std::uint32_t>(static_cast<unsigned char>(byte)));
    }
    offset += block.size();
    return true;
  }
  return AddWindows(
      block,
      [&onSymbol](const unsigned char* bytes, const Utf8Window& window) {
        if (window.multibyte == 0) {
          for (std::size_t i = 0; i < window.size; ++i) {
            onSymbol(static_cast<std::uint32_t>(bytes[i]));
          }
          return;
        }
        for (std::uint64_t starts = window.starts; starts != 0; starts &= starts - 1) {
          onSymbol(DecodeAt(bytes + LowestBit(starts)));
        }
      },
      onSymbol);
}

template <typename OnWindow, typename OnSymbol>
bool SymbolReader::AddWindows(std::string_view block, OnWindow&& onWindow, OnSymbol&& onSymbol) {
  const auto* at = reinterpret_cast<const unsigned char*>(block.data());
  const unsigned char* const end = at + block.size();
  std::uint32_t codePoint = 0;
  // First the sequence the last block cut, completed from this one.
  while (pendingSize != 0 && at != end) {
    pending[pendingSize++] = *at++;
    ++offset;
    const int length = Utf8Sequence(pending, pendingSize, codePoint);
    if (length < 0) {
      errorOffset = offset - pendingSize;
      return false;
    }
    if (length > 0) {
      onSymbol(codePoint);
      pendingSize = 0;
    }
  }
  const unsigned char* const start = at;
  const std::uint64_t base = offset;
  while (at != end) {
    // Whole windows while at least 64 bytes are left, then one sequence at a
    // time: up to the end, or over a window that holds a fault.
    const unsigned char* limit = end;
    if (static_cast<std::size_t>(end - at) >= WindowBytes) {
      Utf8Window window;
      if (ScanWindow(at, window)) {
        onWindow(static_cast<const unsigned char*>(at), static_cast<const Utf8Window&>(window));
        at += window.size;
        continue;
      }
      limit = at + (WindowBytes - 4);  // sequences that start there end within the window
    }
    while (at < limit) {
      if (*at < 0x80) {
        onSymbol(static_cast<std::uint32_t>(*at++));
        continue;
      }
      const auto left = static_cast<std::size_t>(end - at);
      const int length = Utf8Sequence(at, left, codePoint);
      if (length < 0) {
        errorOffset = base + static_cast<std::uint64_t>(at - start);
        offset = errorOffset;
        return false;
      }
      if (length == 0) {
        std::memcpy(pending, at, left);
        pendingSize = left;
        at = end;
        break;
      }
      onSymbol(codePoint);
      at += length;
    }
  }
  offset = base + static_cast<std::uint64_t>(at - start);
  return true;
}

// The ranges of well-formed byte sequences that the Unicode standard lists.
inline int Utf8Sequence(const unsigned char* bytes, std::size_t size, std::uint32_t& codePoint) {
  const unsigned char lead = bytes[0];
  int length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0FU;
    low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
    high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07U;
    low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong form
    high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
  } else {
    return -1;  // a continuation byte, C0, C1 or F5..FF
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= size) {
      return 0;
    }
    const unsigned char byte = bytes[i];
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
      return -1;
    }
    codePoint = (codePoint << 6U) | (byte & 0x3FU);
  }
  return length;
}

/// Appends the UTF-8 form of \p codePoint (at most U+10FFFF, no surrogate) to
/// \p text. O(1).
void AppendUtf8(std::string& text, std::uint32_t codePoint);

#endif  // HUFFMAN_TEXT_SYMBOL_READER_H

//===- heap/text_output.h - Unformatted console text writers ---*- C++ -*-===//
///
/// \file
/// The writers every console text of the system goes through, and the quoting
/// of a value in a message. The writers use only unformatted output, so a
/// stream's formatting state (base, width, fill, locale) neither applies to
/// the text nor is changed by it.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_HEAP_TEXT_OUTPUT_H
#define HUFFMAN_HEAP_TEXT_OUTPUT_H

#include <charconv>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

/// Writes \p text as it stands. O(size).
inline void WriteText(std::ostream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

/// Writes \p value in decimal: a minus sign for negatives, no leading zeros,
/// no padding. O(1).
inline void WriteDecimal(std::ostream& out, long long value) {
  char text[24];  // "-9223372036854775808" is 20 characters
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  out.write(text, end - text);
}

/// \p count and a space, then \p one when the count is 1 and \p many
/// otherwise: "1 bit", "0 bits", "2 bits". O(1); the caller owns the result.
inline std::string Counted(unsigned long long count, std::string_view one, std::string_view many) {
  char text[24];
  const char* end = std::to_chars(text, text + sizeof text, count).ptr;
  std::string counted(text, static_cast<std::size_t>(end - text));
  counted += ' ';
  counted += count == 1 ? one : many;
  return counted;
}

/// Writes Counted(\p count, \p one, \p many). O(1).
inline void WriteCount(std::ostream& out, unsigned long long count, std::string_view one, std::string_view many) {
  WriteText(out, Counted(count, one, many));
}

/// The most characters FormatWeight writes: "-2147483648 ".
constexpr int MaxWeightText = 12;

/// Formats \p weight in decimal followed by one space at \p at, which has room
/// for MaxWeightText characters; returns the end of the text. O(1).
inline char* FormatWeight(char* at, int weight) {
  char* end = std::to_chars(at, at + MaxWeightText - 1, weight).ptr;
  *end++ = ' ';
  return end;
}

/// Writes \p weight in decimal followed by one space, as one write. O(1).
inline void WriteWeight(std::ostream& out, int weight) {
  char text[MaxWeightText];
  out.write(text, FormatWeight(text, weight) - text);
}

/// The length of the well-formed UTF-8 sequence that \p text starts with (1
/// to 4), or 0 when it starts with an ill-formed or cut one, or is empty.
/// O(1).
inline std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned low = 0x80;  // the range of the second byte; the later ones are 80..BF
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
    high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong form
    high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) {
      return 0;
    }
  }
  return length;
}

/// \p text between single quotes, as messages name what they refuse:
/// "'abc'". Nothing in it reaches a terminal raw: a single quote is written
/// as \' (so the quotes always end the value), a backslash as \\ where it could
/// be read as an escape (before x, a quote or a backslash, or last), and each
/// byte of a control character (C0, DEL, C1) or of an ill-formed or cut UTF-8
/// sequence as \x and two lowercase hex digits (ESC is \x1b); well-formed
/// characters from U+00A0, Chinese too, stay as they are. O(size); the caller
/// owns the result.
inline std::string Quoted(std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    const auto lead = static_cast<unsigned char>(text[i]);
    const bool control = (length == 1 && (lead < 0x20 || lead == 0x7F)) ||
                         (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    if (length == 0 || control) {
      for (const char c : text.substr(i, length == 0 ? 1 : length)) {
        const auto byte = static_cast<unsigned char>(c);
        quoted += "\\x";
        quoted += Hex[byte >> 4];
        quoted += Hex[byte & 0xF];
      }
    } else {
      // A backslash is doubled only where it could be read as the start of
      // an escape (before x, a quote, a backslash or the closing quote), so
      // a Windows path such as C:\Users\me reads as it is.
      const char next = i + 1 < text.size() ? text[i + 1] : '\'';
      if (lead == '\'' || (lead == '\\' && (next == 'x' || next == '\'' || next == '\\'))) {
        quoted += '\\';
      }
      quoted.append(text, i, length);
    }
    i += length == 0 ? 1 : length;
  }
  quoted += '\'';
  return quoted;
}

#endif  // HUFFMAN_HEAP_TEXT_OUTPUT_H

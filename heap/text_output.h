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

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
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

/// Whether code point \p c shows as nothing, or as a space, on its own:
/// controls, spaces (U+0020 too), format and direction characters, line and
/// paragraph separators, combining marks, variation selectors, private use
/// and noncharacters (U+FFFE, U+FFFF and their kin in every plane). O(1).
inline bool IsInvisibleCodePoint(std::uint32_t c) {
  constexpr std::uint32_t Ranges[][2] = {
      {0x0000, 0x0020},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},    {0x0300, 0x036F}, {0x0600, 0x0605},
      {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},    {0x1680, 0x1680}, {0x180E, 0x180E},
      {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},    {0x3000, 0x3000}, {0xD800, 0xF8FF},
      {0xFDD0, 0xFDEF},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},    {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD},
      {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
  };
  if ((c & 0xFFFEU) == 0xFFFEU) {
    return true;  // U+FFFE, U+FFFF and their kin in every plane
  }
  return std::any_of(std::begin(Ranges), std::end(Ranges),
                     [c](const auto& range) { return c >= range[0] && c <= range[1]; });
}

/// The code point of the well-formed UTF-8 sequence of \p length bytes (see
/// Utf8SequenceLength) that \p text starts with. O(1).
inline std::uint32_t Utf8CodePoint(std::string_view text, std::size_t length) {
  const auto byte = [&text](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(text[i])}; };
  constexpr std::uint32_t LeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  std::uint32_t c = byte(0) & LeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6U) | (byte(i) & 0x3FU);
  }
  return c;
}

namespace quoting {

/// The unit of \p text at \p at: the code point of a well-formed character,
/// with its length in \p length, or none for a byte that starts no such
/// character (\p length 1). O(1).
inline std::optional<std::uint32_t> UnitAt(std::string_view text, std::size_t at, std::size_t& length) {
  length = Utf8SequenceLength(text.substr(at));
  if (length == 0) {
    length = 1;
    return std::nullopt;
  }
  return Utf8CodePoint(text.substr(at), length);
}

/// Whether Quoted writes the unit \p c as an escape.
inline bool Escaped(std::optional<std::uint32_t> c) {
  return !c || *c == '\'' || (*c != ' ' && IsInvisibleCodePoint(*c));
}

/// Whether a backslash before \p rest could be read as the start of an
/// escape, so that Quoted doubles it.
inline bool BackslashDoubled(std::string_view rest) {
  std::size_t length = 0;
  return rest.empty() || rest[0] == 'x' || rest[0] == '\\' || rest.substr(0, 2) == "U+" ||
         Escaped(UnitAt(rest, 0, length));
}

/// Appends \p bytes to \p quoted as \x and two lowercase hex digits each.
inline void AppendHexBytes(std::string& quoted, std::string_view bytes) {
  static constexpr char Hex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    quoted += "\\x";
    quoted += Hex[byte >> 4U];
    quoted += Hex[byte & 0xFU];
  }
}

/// Appends \p c to \p quoted as \U+ and its number, four to six hex digits.
inline void AppendCodePointName(std::string& quoted, std::uint32_t c) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  quoted += "\\U+";
  for (int shift = c > 0xFFFFF ? 20 : c > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) {
    quoted += Hex[(c >> static_cast<unsigned>(shift)) & 0xFU];
  }
}

}  // namespace quoting

/// \p text between single quotes, as messages name what they refuse:
/// "'abc'". Nothing in it reaches a terminal raw, and every quoted text reads
/// back to the one text it came from: each byte of a control character (C0,
/// DEL, C1) or of an ill-formed or cut UTF-8 sequence is written as \x and
/// two lowercase hex digits (ESC is \x1b); any other invisible character
/// (see IsInvisibleCodePoint; U+0020 stays a space) by its number as \U+FEFF
/// and so on; a single quote as \' (so the quotes always end the value); a
/// backslash as \\ where it could be read as the start of one of these (before
/// x, "U+", a quote, a backslash, an escaped character, or last). Other
/// well-formed characters, Chinese too, stay as they are. O(size); the caller
/// owns the result.
inline std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    const std::optional<std::uint32_t> c = quoting::UnitAt(text, i, length);
    if (!c || *c < 0x20 || (*c >= 0x7F && *c < 0xA0)) {
      quoting::AppendHexBytes(quoted, text.substr(i, length));
    } else if (*c == '\'') {
      quoted += "\\'";
    } else if (quoting::Escaped(c)) {
      quoting::AppendCodePointName(quoted, *c);
    } else {
      // A backslash is doubled only where it could be read as the start of an
      // escape, so a Windows path such as C:\Users\me reads as it is.
      if (*c == '\\' && quoting::BackslashDoubled(text.substr(i + 1))) {
        quoted += '\\';
      }
      quoted.append(text, i, length);
    }
    i += length;
  }
  quoted += '\'';
  return quoted;
}

#endif  // HUFFMAN_HEAP_TEXT_OUTPUT_H

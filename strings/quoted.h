//===- strings/quoted.h - A value quoted for a message ----------*- C++ -*-===//
///
/// \file
/// Quoted, the quoting of a value in a message: between single quotes, with
/// nothing in it reaching a terminal raw, and reading back to the one text it
/// came from.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STRINGS_QUOTED_H
#define HUFFMAN_STRINGS_QUOTED_H

#include "strings/utf8.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

#endif  // HUFFMAN_STRINGS_QUOTED_H

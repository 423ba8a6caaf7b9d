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

/// \p text between single quotes, as messages name what they refuse:
/// "'abc'". O(size); the caller owns the result.
inline std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

#endif  // HUFFMAN_HEAP_TEXT_OUTPUT_H

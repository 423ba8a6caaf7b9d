//===- strings/write.h - Unformatted text and number writers ----*- C++ -*-===//
///
/// \file
/// The writers every console text of the system goes through: text as it
/// stands, decimals, counts and weights. They use only unformatted output, so a
/// stream's formatting state (base, width, fill, locale) neither applies to the
/// text nor is changed by it.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STRINGS_WRITE_H
#define HUFFMAN_STRINGS_WRITE_H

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

#endif  // HUFFMAN_STRINGS_WRITE_H

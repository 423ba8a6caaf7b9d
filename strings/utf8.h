//===- strings/utf8.h - UTF-8 sequences, invisible code points --*- C++ -*-===//
///
/// \file
/// The reading of one UTF-8 sequence (its length, well-formed or not, and its
/// code point) and the code points that show as nothing on their own, which
/// messages and symbol names write by number.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STRINGS_UTF8_H
#define HUFFMAN_STRINGS_UTF8_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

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

#endif  // HUFFMAN_STRINGS_UTF8_H

//===- check/gbk_text.h - The check's GBK text ------------------*- C++ -*-===//
///
/// \file
/// The conversion of a check's report from UTF-8 into GBK, for a console that
/// reads GBK: the characters the reports and labels are written with; and the
/// reading of a GBK line of a written trace character by character.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_CHECK_GBK_TEXT_H
#define HUFFMAN_CHECK_GBK_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

/// \p text (UTF-8) in GBK: ASCII as it is, each character of the check's
/// messages and of the labels as its two GBK bytes, and any other character
/// (or ill-formed byte) as '?'. O(size); the caller owns the result.
std::string Utf8ToGbk(std::string_view text);

/// Whether every character of \p text (UTF-8) is ASCII or one Utf8ToGbk
/// knows. O(size).
bool GbkWritable(std::string_view text);

/// The length of the GBK character \p text starts with: 1 for ASCII, 2 for a
/// lead byte 0x81-0xFE and a trail byte 0x40-0xFE other than 0x7F, and 0 when
/// it starts with neither or is empty. O(1).
std::size_t GbkCharacterLength(std::string_view text);

#endif  // HUFFMAN_CHECK_GBK_TEXT_H

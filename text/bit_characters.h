//===- text/bit_characters.h - Bits written as characters ------*- C++ -*-===//
///
/// \file
/// The characters 0 and 1 of a bit string, checked and packed eight a byte,
/// and the end of a run of them, both eight characters at a time.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TEXT_BIT_CHARACTERS_H
#define HUFFMAN_TEXT_BIT_CHARACTERS_H

#include <cstddef>
#include <string_view>

/// Packs the bit characters at the start of \p bits into \p packed, eight
/// a byte, the first bit lowest, sixteen at a time with SSE2 (the low bit of
/// each character moved to its top and gathered) and else eight; stops
/// before the first eight that hold a character other than 0 or 1, or that
/// the end cuts. Returns the characters packed; \p packed takes one byte for
/// every eight of them and is not owned. O(characters).
std::size_t PackBitCharacters(std::string_view bits, unsigned char* packed);

/// The end of the run of characters from \p from on that are not white space
/// (space, tab, newline, vertical tab, form feed, return): \p text's size when
/// it runs to the end. Eight characters at a time. O(run).
std::size_t BitRunEnd(std::string_view text, std::size_t from);

#endif  // HUFFMAN_TEXT_BIT_CHARACTERS_H

//===- text/bit_characters.cpp - Bits written as characters ---------------===//
///
/// \file
/// PackBitCharacters and BitRunEnd: eight characters loaded as one word and
/// checked, packed or searched at once, sixteen with SSE2 where there is.
///
//===----------------------------------------------------------------------===//
#include "text/bit_characters.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define HUFFMAN_BITS_SSE2 1
#endif

namespace {

std::uint64_t LoadBits(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

/// Whether the eight characters of \p word are all '0' or '1'.
bool AllBits(std::uint64_t word) { return (word & 0xFEFEFEFEFEFEFEFEU) == 0x3030303030303030U; }

/// The eight bit characters of \p word (the first in its lowest byte) as a
/// byte, the first bit lowest: each character's low bit, gathered by one
/// multiplication whose partial products do not overlap below the top byte.
unsigned char PackBits(std::uint64_t word) {
  return static_cast<unsigned char>(((word & 0x0101010101010101U) * 0x0102040810204080U) >> 56U);
}

}  // namespace

std::size_t PackBitCharacters(std::string_view bits, unsigned char* packed) {
  std::size_t at = 0;
#if defined(HUFFMAN_BITS_SSE2)
  const __m128i high = _mm_set1_epi8(static_cast<char>(0xFE));
  const __m128i zero = _mm_set1_epi8('0');
  for (; at + 16 <= bits.size(); at += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits.data() + at));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(chars, high), zero)) != 0xFFFF) {
      break;
    }
    const auto sixteen = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_slli_epi64(chars, 7)));
    std::memcpy(packed + at / 8, &sixteen, sizeof sixteen);
  }
#endif
  for (; at + 8 <= bits.size(); at += 8) {
    const std::uint64_t eight = LoadBits(bits.data() + at);
    if (!AllBits(eight)) {
      break;
    }
    packed[at / 8] = PackBits(eight);
  }
  return at;
}

std::size_t BitRunEnd(std::string_view text, std::size_t from) {
  // A byte below 0x21 among eight sets its top bit in `low` (the lowest one
  // that is set is exact); only those are looked at one by one.
  std::size_t at = from;
  for (; at + 8 <= text.size(); at += 8) {
    const std::uint64_t word = LoadBits(text.data() + at);
    const std::uint64_t low = (word - 0x2121212121212121U) & ~word & 0x8080808080808080U;
    if (low != 0) {
      break;
    }
  }
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      break;
    }
  }
  return at;
}

//===- text/utf8_window.h - 64 bytes of UTF-8 checked at once ---*- C++ -*-===//
///
/// \file
/// Utf8Window, the well-formed sequences at the start of 64 bytes of text
/// found with bit masks (bit i of a mask stands for byte i): SSE2 where the
/// target has it, 64-bit arithmetic elsewhere, the same checks either way.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TEXT_UTF8_WINDOW_H
#define HUFFMAN_TEXT_UTF8_WINDOW_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define HUFFMAN_TEXT_SSE2 1
#endif

/// The bytes a window reads.
constexpr std::size_t WindowBytes = 64;

/// Facts about each of 64 bytes, bit i for byte i.
struct ByteMasks {
  std::uint64_t high;  ///< 0x80..0xFF: not ASCII
  std::uint64_t bit6;  ///< bits 6, 5 and 4 of each byte
  std::uint64_t bit5;
  std::uint64_t bit4;
  std::uint64_t bad;  ///< C0, C1, F5..FF: never in UTF-8
  std::uint64_t e0;   ///< the leads whose second byte has a narrower range
  std::uint64_t ed;
  std::uint64_t f0;
  std::uint64_t f4;
};

/// The whole sequences a window starts with.
struct Utf8Window {
  std::size_t size = 0;         ///< their bytes: 60 to 64
  std::uint64_t starts = 0;     ///< the first byte of each sequence
  std::uint64_t multibyte = 0;  ///< the first byte of each sequence of two to four bytes
};

/// The 64 bytes at \p at as a little-endian number per eight. O(1).
inline std::uint64_t LoadWord(const unsigned char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  word = __builtin_bswap64(word);
#endif
  return word;
}

/// The index of the lowest set bit of \p mask, which is not 0. O(1).
inline int LowestBit(std::uint64_t mask) {
#if defined(__GNUC__)
  return __builtin_ctzll(mask);
#else
  int bit = 0;
  for (; (mask & 1U) == 0; mask >>= 1U) {
    ++bit;
  }
  return bit;
#endif
}

/// The set bits of \p mask, with arithmetic (x86-64 does not always have an
/// instruction for it, and a library call costs more). O(1).
inline int SetBits(std::uint64_t mask) {
  mask -= (mask >> 1U) & 0x5555555555555555ULL;
  mask = (mask & 0x3333333333333333ULL) + ((mask >> 2U) & 0x3333333333333333ULL);
  mask = (mask + (mask >> 4U)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((mask * 0x0101010101010101ULL) >> 56U);
}

/// ByteMasks of the 64 bytes at \p at with 64-bit arithmetic only (every
/// target). O(1).
inline ByteMasks ByteMasksPortable(const unsigned char* at) {
  constexpr std::uint64_t Low = 0x0101010101010101ULL;
  constexpr std::uint64_t Gather = 0x0102040810204080ULL;  // bit 8i to bit 56+i
  std::uint64_t plane[8] = {};
  for (std::size_t word = 0; word < WindowBytes / 8; ++word) {
    const std::uint64_t bytes = LoadWord(at + word * 8);
    for (unsigned bit = 0; bit < 8; ++bit) {
      plane[bit] |= ((((bytes >> bit) & Low) * Gather) >> 56U) << (word * 8);
    }
  }
  const std::uint64_t lead = plane[7] & plane[6];
  const std::uint64_t three = lead & plane[5] & ~plane[4];  // E0..EF
  const std::uint64_t four = lead & plane[5] & plane[4];    // F0..FF
  const std::uint64_t zero = ~(plane[3] | plane[2] | plane[1] | plane[0]);
  ByteMasks masks{};
  masks.high = plane[7];
  masks.bit6 = plane[6];
  masks.bit5 = plane[5];
  masks.bit4 = plane[4];
  masks.bad = (lead & ~(plane[5] | plane[4] | plane[3] | plane[2] | plane[1])) |
              (four & (plane[3] | (plane[2] & (plane[1] | plane[0]))));
  masks.e0 = three & zero;
  masks.ed = three & plane[3] & plane[2] & ~plane[1] & plane[0];
  masks.f0 = four & zero;
  masks.f4 = four & ~plane[3] & plane[2] & ~plane[1] & ~plane[0];
  return masks;
}

#if defined(HUFFMAN_TEXT_SSE2)
/// ByteMasks of the 64 bytes at \p at with SSE2, 16 bytes at a time; when
/// none of them is C0, C1, E0, ED or F0..FF, bit4 is left 0 like the masks
/// of those leads, as nothing reads it then. O(1).
inline ByteMasks ByteMasksSse2(const unsigned char* at) {
  ByteMasks masks{};
  __m128i v[WindowBytes / 16];
  std::uint64_t rare = 0;
  auto put = [](std::uint64_t& mask, __m128i bytes, std::size_t part) {
    mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bytes))) << (part * 16);
  };
  // As signed bytes C0 is -64, E0 -32, ED -19, F0 -16, F4 -12, F5 -11.
  const __m128i c0 = _mm_set1_epi8(-64);
  const __m128i e0 = _mm_set1_epi8(-32);
  const __m128i ed = _mm_set1_epi8(-19);
  const __m128i f0 = _mm_set1_epi8(-16);
  const __m128i f4 = _mm_set1_epi8(-12);
  const __m128i notBit0 = _mm_set1_epi8(-2);
  for (std::size_t part = 0; part < WindowBytes / 16; ++part) {
    v[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + part * 16));
    const __m128i twice = _mm_add_epi8(v[part], v[part]);  // each byte shifted left by one
    put(masks.high, v[part], part);
    put(masks.bit6, twice, part);
    put(masks.bit5, _mm_add_epi8(twice, twice), part);
    // The leads the other masks are about: C0, C1, E0, ED, F0..FF (and ASCII, dropped below).
    put(rare,
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(v[part], notBit0), c0), _mm_cmpeq_epi8(v[part], e0)),
                     _mm_or_si128(_mm_cmpeq_epi8(v[part], ed), _mm_cmpgt_epi8(v[part], _mm_set1_epi8(-17)))),
        part);
  }
  if ((rare & masks.high) == 0) {
    return masks;
  }
  for (std::size_t part = 0; part < WindowBytes / 16; ++part) {
    const __m128i twice = _mm_add_epi8(v[part], v[part]);
    const __m128i four = _mm_add_epi8(twice, twice);
    put(masks.bit4, _mm_add_epi8(four, four), part);
    put(masks.bad, _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(v[part], notBit0), c0), _mm_cmpgt_epi8(v[part], f4)),
        part);
    put(masks.e0, _mm_cmpeq_epi8(v[part], e0), part);
    put(masks.ed, _mm_cmpeq_epi8(v[part], ed), part);
    put(masks.f0, _mm_cmpeq_epi8(v[part], f0), part);
    put(masks.f4, _mm_cmpeq_epi8(v[part], f4), part);
  }
  masks.bad &= masks.high;
  return masks;
}
#endif

/// Whether the 64 bytes at \p at hold no byte above 0x7F. O(1).
inline bool AllAscii(const unsigned char* at) {
#if defined(HUFFMAN_TEXT_SSE2)
  const auto* blocks = reinterpret_cast<const __m128i*>(at);
  const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(blocks), _mm_loadu_si128(blocks + 1)),
                                   _mm_or_si128(_mm_loadu_si128(blocks + 2), _mm_loadu_si128(blocks + 3)));
  return _mm_movemask_epi8(any) == 0;
#else
  std::uint64_t any = 0;
  for (std::size_t word = 0; word < WindowBytes / 8; ++word) {
    any |= LoadWord(at + word * 8);
  }
  return (any & 0x8080808080808080ULL) == 0;
#endif
}

/// The sequences that start \p masks' 64 bytes, whose first byte must start
/// one: all 64 bytes when they are ASCII, else every sequence that starts in
/// the first 60 bytes (and so ends by byte 63). Returns false when one of
/// those is ill-formed, or when a later byte is (a false alarm that a caller
/// settles one sequence at a time). O(1).
inline bool CheckWindow(const ByteMasks& masks, Utf8Window& window) {
  constexpr unsigned Commit = 60;
  constexpr std::uint64_t Below = (std::uint64_t{1} << Commit) - 1;  // the leads a window may take
  if (masks.high == 0) {
    window = {WindowBytes, ~std::uint64_t{0}, 0};
    return true;
  }
  const std::uint64_t continuation = masks.high & ~masks.bit6;  // 80..BF
  const std::uint64_t lead = masks.high & masks.bit6;           // C0..FF
  const std::uint64_t three = lead & masks.bit5;                // E0..FF: at least three bytes
  const std::uint64_t four = three & masks.bit4;                // F0..FF: four bytes
  // A continuation byte exactly where a lead says one follows: none stray,
  // none missing, no lead inside another sequence; checked for bytes 0..62.
  const std::uint64_t expected = (lead << 1U) | (three << 2U) | (four << 3U);
  std::uint64_t fault = (expected ^ continuation) & ~(std::uint64_t{1} << 63U);
  fault |= masks.bad & Below;
  // Second bytes: E0 A0..BF (no overlong form), ED 80..9F (no surrogate),
  // F0 90..BF (no overlong form), F4 80..8F (nothing above U+10FFFF).
  const std::uint64_t second = ((masks.e0 << 1U) & ~masks.bit5) | ((masks.ed << 1U) & masks.bit5) |
                               ((masks.f0 << 1U) & ~(masks.bit5 | masks.bit4)) |
                               ((masks.f4 << 1U) & (masks.bit5 | masks.bit4));
  fault |= second & ((Below << 1U) | 1U);
  if (fault != 0) {
    return false;
  }
  const std::uint64_t starts = ~continuation;
  // The last sequence taken starts before byte 60 and ends before the next start.
  window.size = Commit + static_cast<std::size_t>(LowestBit((starts >> Commit) | 8U));
  const std::uint64_t taken = (std::uint64_t{1} << window.size) - 1;
  window.starts = starts & taken;
  window.multibyte = lead & taken;
  return true;
}

/// Finds the sequences at the start of the 64 bytes at \p at (see
/// CheckWindow). O(1).
inline bool ScanWindow(const unsigned char* at, Utf8Window& window) {
  if (AllAscii(at)) {
    window = {WindowBytes, ~std::uint64_t{0}, 0};
    return true;
  }
#if defined(HUFFMAN_TEXT_SSE2)
  return CheckWindow(ByteMasksSse2(at), window);
#else
  return CheckWindow(ByteMasksPortable(at), window);
#endif
}

/// The code point of the well-formed sequence at \p at, of which four bytes
/// can be read (those after the sequence are ignored). O(1), no branch.
inline std::uint32_t DecodeAt(const unsigned char* at) {
  struct Form {
    unsigned char shift;
    std::uint32_t mask;
  };
  // By the lead's top four bits: ASCII, continuation (never a lead here), two, three, four bytes.
  static constexpr Form Forms[16] = {{18, 0x7F},  {18, 0x7F},  {18, 0x7F},  {18, 0x7F},   {18, 0x7F}, {18, 0x7F},
                                     {18, 0x7F},  {18, 0x7F},  {18, 0x7F},  {18, 0x7F},   {18, 0x7F}, {18, 0x7F},
                                     {12, 0x7FF}, {12, 0x7FF}, {6, 0xFFFF}, {0, 0x1FFFFF}};
  const Form form = Forms[at[0] >> 4U];
  const std::uint32_t bits =
      (std::uint32_t{at[0]} << 18U) | ((at[1] & 0x3FU) << 12U) | ((at[2] & 0x3FU) << 6U) | (at[3] & 0x3FU);
  return (bits >> form.shift) & form.mask;
}

#endif  // HUFFMAN_TEXT_UTF8_WINDOW_H

//===- pack/bit_streams.cpp - A coded block's four streams, written and read ===//
///
/// \file
/// The writer gathers codes in a 64-bit word from its lowest bit and stores
/// the word whole every four codes, advancing by the bytes it filled; the
/// reader keeps a word with a mark above its unread bits, so that the bits
/// taken since it was loaded are its leading zeros, and refills it without
/// a branch. Both loops are templates inlined into a plain and a BMI2 body.
///
//===----------------------------------------------------------------------===//
#include "pack/bit_streams.h"

#include "pack/byte_order.h"
#include "pack/processor.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__) || defined(__clang__)
#define HUFFMAN_PACK_INLINE inline __attribute__((always_inline))
#else
#define HUFFMAN_PACK_INLINE inline
#endif

namespace {

// --- Writing ----------------------------------------------------------------

/// A stream being written: the bits not yet past `at` (fewer than 8 after
/// a flush) in the low `count` bits of `bits`.
struct Writer {
  unsigned char* at;
  std::uint64_t bits;
  unsigned count;
};

HUFFMAN_PACK_INLINE void Put(Writer& w, CodeEntry entry) {
  w.bits |= std::uint64_t{entry >> 5U} << w.count;
  w.count += entry & 31U;
}

/// Stores the word whole and moves past the whole bytes in it. A store and
/// three arithmetic steps, no branch.
HUFFMAN_PACK_INLINE void Flush(Writer& w) {
  Store64(w.at, w.bits);
  w.at += w.count >> 3U;
  w.bits >>= w.count & ~7U;
  w.count &= 7U;
}

HUFFMAN_PACK_INLINE unsigned Load16(const unsigned char* at) {
  std::uint16_t two;
  std::memcpy(&two, at, sizeof two);
  return two;
}

/// Codes the first \p count (a multiple of 4) bytes of \p in0 and \p in1
/// into \p w0 and \p w1, side by side, four codes each between stores (4 x
/// 12 bits and 7 left over fit in 64): two bytes a lookup in \p table (by
/// the two bytes read as one little-endian number) with Pairs, else one.
/// The writers are copied into locals meanwhile, whose address is never
/// taken: stores through their byte pointers could otherwise change them,
/// as far as the compiler knows, and they would be read again after every
/// store.
template <bool Pairs>
HUFFMAN_PACK_INLINE void EncodeTwo(const unsigned char* in0, const unsigned char* in1, std::size_t count,
                                   const CodeEntry* table, Writer& w0, Writer& w1) {
  Writer a = w0;
  Writer b = w1;
  for (std::size_t i = 0; i < count; i += 4) {
    if constexpr (Pairs) {
      Put(a, table[Load16(in0 + i)]);
      Put(b, table[Load16(in1 + i)]);
      Put(a, table[Load16(in0 + i + 2)]);
      Put(b, table[Load16(in1 + i + 2)]);
    } else {
      for (std::size_t j = 0; j < 4; ++j) {
        Put(a, table[in0[i + j]]);
        Put(b, table[in1[i + j]]);
      }
    }
    Flush(a);
    Flush(b);
  }
  w0 = a;
  w1 = b;
}

template <bool Pairs>
HUFFMAN_PACK_INLINE void EncodeAll(const StreamsToEncode& s, std::array<std::size_t, PackStreams>& sizes) {
  const std::size_t together = s.symbols[PackStreams - 1] / 4 * 4;  // the last quarter is the shortest
  const CodeEntry* table = Pairs ? s.pairs : s.codes;
  for (std::size_t k = 0; k < PackStreams; k += 2) {
    Writer w0{s.out[k], 0, 0};
    Writer w1{s.out[k + 1], 0, 0};
    EncodeTwo<Pairs>(s.in[k], s.in[k + 1], together, table, w0, w1);
    for (Writer* w : {&w0, &w1}) {
      const std::size_t stream = w == &w0 ? k : k + 1;
      const unsigned char* in = s.in[stream];
      for (std::size_t i = together; i < s.symbols[stream]; ++i) {
        Put(*w, s.codes[in[i]]);
        Flush(*w);
      }
      Flush(*w);
      sizes[stream] = static_cast<std::size_t>(w->at - s.out[stream]) + (w->count != 0 ? 1 : 0);
    }
  }
}

void EncodePlain(const StreamsToEncode& s, std::array<std::size_t, PackStreams>& sizes) {
  if (s.pairs != nullptr) {
    EncodeAll<true>(s, sizes);
  } else {
    EncodeAll<false>(s, sizes);
  }
}

#if defined(HUFFMAN_PACK_BMI2)
HUFFMAN_PACK_BMI2_TARGET void EncodeBmi2(const StreamsToEncode& s, std::array<std::size_t, PackStreams>& sizes) {
  if (s.pairs != nullptr) {
    EncodeAll<true>(s, sizes);
  } else {
    EncodeAll<false>(s, sizes);
  }
}
#endif

/// The rows of the pairs: byte f's entry with the second byte's code above
/// its own (shifted by f's length) and the second's length added, each row
/// one loop over f for the compiler to vectorize.
HUFFMAN_PACK_INLINE void PairRows(const CodeEntry* codes, const std::uint64_t* occurs, CodeEntry* pairs) {
  for (std::size_t second = 0; second < 256; ++second) {
    if (occurs[second] == 0) {
      continue;
    }
    CodeEntry* row = pairs + second * 256;
    const std::uint32_t code = codes[second] & ~31U;  // its bits, 5 up
    const std::uint32_t length = codes[second] & 31U;
    for (std::size_t first = 0; first < 256; ++first) {
      row[first] = codes[first] + length + (code << (codes[first] & 31U));
    }
  }
}

void PairsPlain(const CodeEntry* codes, const std::uint64_t* occurs, CodeEntry* pairs) {
  PairRows(codes, occurs, pairs);
}

#if defined(HUFFMAN_PACK_BMI2)
HUFFMAN_PACK_BMI2_TARGET void PairsBmi2(const CodeEntry* codes, const std::uint64_t* occurs, CodeEntry* pairs) {
  PairRows(codes, occurs, pairs);
}
#endif

// --- Reading ----------------------------------------------------------------

/// A stream being read: the word loaded at `at` with its top bit set as a
/// mark, shifted right by the bits taken since, so that those are its
/// leading zeros. After a refill at least 56 bits are unread below the mark.
struct Reader {
  const unsigned char* at;
  std::uint64_t bits;
};

constexpr std::uint64_t Mark = std::uint64_t{1} << 63U;

HUFFMAN_PACK_INLINE unsigned LeadingZeros(std::uint64_t word) {  // word is not 0: the mark is in it
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<unsigned>(__builtin_clzll(word));
#else
  unsigned zeros = 0;
  for (std::uint64_t top = Mark; (word & top) == 0; top >>= 1U) {
    ++zeros;
  }
  return zeros;
#endif
}

HUFFMAN_PACK_INLINE Reader Open(const unsigned char* at) { return {at, Load64(at) | Mark}; }

/// Loads the word that starts at the byte of the next unread bit.
HUFFMAN_PACK_INLINE void Refill(Reader& r) {
  const unsigned taken = LeadingZeros(r.bits);
  r.at += taken >> 3U;
  r.bits = (Load64(r.at) | Mark) >> (taken & 7U);
}

/// The bits read since \p start.
HUFFMAN_PACK_INLINE std::uint64_t Taken(const Reader& r, const unsigned char* start) {
  return static_cast<std::uint64_t>(r.at - start) * 8 + LeadingZeros(r.bits);
}

/// One code a lookup, by the next MultiBits bits: a round of PerRefill
/// lookups writes a byte each, at o[0] to o[PerRefill - 1].
template <int PerRefillCodes> struct Singles {
  static constexpr int PerRefill = PerRefillCodes;
  static constexpr std::size_t Room = PerRefill;  // the most bytes a round writes from o on
  const std::uint8_t* symbols;
  const std::uint8_t* lengths;

  explicit Singles(const DecodeTables& t) : symbols(t.symbols), lengths(t.lengths) {}
  HUFFMAN_PACK_INLINE void Lookup(Reader& r, unsigned char* o, int j) const {
    const std::uint64_t i = r.bits & ((std::uint64_t{1} << MultiBits) - 1);
    o[j] = symbols[i];
    r.bits >>= lengths[i];
  }
  static HUFFMAN_PACK_INLINE void Advance(unsigned char*& o) { o += PerRefill; }
};

/// Up to MultiCodes codes a lookup, by the next MultiBits bits: each lookup
/// writes four bytes at o and moves it past its codes' bytes. Four lookups
/// a refill (4 x 12 bits of the 56). The table's three parts are reached
/// from one pointer, so that the four streams' state and it fit in the
/// processor's registers.
struct Multiples {
  static constexpr int PerRefill = 4;
  static constexpr std::size_t Room = PerRefill * MultiCodes + 1;
  static constexpr std::size_t LengthsAt = std::size_t{4} << MultiBits;
  static constexpr std::size_t CountsAt = std::size_t{5} << MultiBits;
  const std::uint8_t* table;

  explicit Multiples(const DecodeTables& t) : table(t.multiples) {}
  HUFFMAN_PACK_INLINE void Lookup(Reader& r, unsigned char*& o, int /*j*/) const {
    const std::uint64_t i = r.bits & ((std::uint64_t{1} << MultiBits) - 1);
    std::memcpy(o, table + 4 * i, 4);
    o += table[CountsAt + i];
    r.bits >>= table[LengthsAt + i];
  }
  static HUFFMAN_PACK_INLINE void Advance(unsigned char*& /*o*/) {}
};

/// A round on one stream: PerRefill lookups, then a refill.
template <class Table> HUFFMAN_PACK_INLINE void Round(const Table& table, Reader& r, unsigned char*& o) {
  for (int j = 0; j < Table::PerRefill; ++j) {
    table.Lookup(r, o, j);
  }
  Table::Advance(o);
  Refill(r);
}

/// Decodes the rest of one stream: rounds while its bits and its output are
/// far from their ends, then a code at a time, each after a check that the
/// stream's bits have not run out. False when they have.
template <class Table>
HUFFMAN_PACK_INLINE bool Finish(const Table& table, const Singles<1>& single, Reader& r, unsigned char*& o,
                                unsigned char* outEnd, const unsigned char* start, const unsigned char* end) {
  if (static_cast<std::size_t>(outEnd - o) >= Table::Room) {
    Reader local = r;
    unsigned char* to = o;
    for (unsigned char* stop = outEnd - Table::Room; to <= stop && local.at <= end;) {
      Round(table, local, to);
    }
    r = local;
    o = to;
  }
  const auto room = static_cast<std::uint64_t>(end - start) * 8;
  for (; o < outEnd; ++o) {
    // Within the stream's bits the next word read ends at most 15 bytes past
    // its end, in the next stream or the padding.
    if (Taken(r, start) > room) {
      return false;
    }
    Refill(r);
    single.Lookup(r, o, 0);
  }
  return true;
}

template <class Table>
HUFFMAN_PACK_INLINE int DecodeAll(const StreamsToDecode& s, std::array<std::uint64_t, PackStreams>& taken) {
  const Table table(s.tables);
  const Singles<1> single(s.tables);
  const unsigned char* const ends[PackStreams] = {s.starts[1], s.starts[2], s.starts[3], s.end};
  Reader readers[PackStreams] = {Open(s.starts[0]), Open(s.starts[1]), Open(s.starts[2]), Open(s.starts[3])};
  unsigned char* outs[PackStreams] = {s.out[0], s.out[1], s.out[2], s.out[3]};
  // The four streams side by side while all are far from their ends (the
  // last stream is the shortest), in locals whose address is never taken,
  // as the writers' are.
  if (s.symbols[PackStreams - 1] >= Table::Room) {
    const std::size_t rounds = s.symbols[PackStreams - 1] - Table::Room;
    Reader r0 = readers[0];
    Reader r1 = readers[1];
    Reader r2 = readers[2];
    Reader r3 = readers[3];
    unsigned char* o0 = outs[0];
    unsigned char* o1 = outs[1];
    unsigned char* o2 = outs[2];
    unsigned char* o3 = outs[3];
    unsigned char* const stop0 = o0 + rounds;
    unsigned char* const stop1 = o1 + rounds;
    unsigned char* const stop2 = o2 + rounds;
    unsigned char* const stop3 = o3 + rounds;
    // Rounds in runs that cannot reach any stream's ends, so that none is
    // checked within a run: a round takes at most 7 bytes of a stream (56
    // bits) and writes at most Room bytes.
    for (;;) {
      std::size_t run =
          static_cast<std::size_t>(std::min({stop0 - o0, stop1 - o1, stop2 - o2, stop3 - o3})) / Table::Room;
      run = std::min({run, static_cast<std::size_t>(ends[0] - r0.at) / 7, static_cast<std::size_t>(ends[1] - r1.at) / 7,
                      static_cast<std::size_t>(ends[2] - r2.at) / 7, static_cast<std::size_t>(ends[3] - r3.at) / 7});
      if (run == 0) {
        break;
      }
      for (; run > 0; --run) {
        for (int j = 0; j < Table::PerRefill; ++j) {
          table.Lookup(r0, o0, j);
          table.Lookup(r1, o1, j);
          table.Lookup(r2, o2, j);
          table.Lookup(r3, o3, j);
        }
        Table::Advance(o0);
        Table::Advance(o1);
        Table::Advance(o2);
        Table::Advance(o3);
        Refill(r0);
        Refill(r1);
        Refill(r2);
        Refill(r3);
      }
    }
    readers[0] = r0;
    readers[1] = r1;
    readers[2] = r2;
    readers[3] = r3;
    outs[0] = o0;
    outs[1] = o1;
    outs[2] = o2;
    outs[3] = o3;
  }
  for (std::size_t k = 0; k < PackStreams; ++k) {
    const bool whole = Finish(table, single, readers[k], outs[k], s.out[k] + s.symbols[k], s.starts[k], ends[k]);
    taken[k] = Taken(readers[k], s.starts[k]);
    if (!whole) {
      return static_cast<int>(k);
    }
  }
  return PackStreams;
}

HUFFMAN_PACK_INLINE int DecodeWith(const StreamsToDecode& s, std::array<std::uint64_t, PackStreams>& taken) {
  if (s.tables.multiples != nullptr) {
    return DecodeAll<Multiples>(s, taken);
  }
  // After a refill at least 56 bits are unread: five codes of 11 bits, four of 12.
  return s.tables.limit <= 11 ? DecodeAll<Singles<5>>(s, taken) : DecodeAll<Singles<4>>(s, taken);
}

int DecodePlain(const StreamsToDecode& s, std::array<std::uint64_t, PackStreams>& taken) {
  return DecodeWith(s, taken);
}

#if defined(HUFFMAN_PACK_BMI2)
HUFFMAN_PACK_BMI2_TARGET int DecodeBmi2(const StreamsToDecode& s, std::array<std::uint64_t, PackStreams>& taken) {
  return DecodeWith(s, taken);
}
#endif

/// The entries of several codes, each from its first code and what follows
/// it. The bits after a first code of n bits are an index of at most
/// MultiBits - n bits (the rest 0), and the two codes they start with (the
/// second looked up after the first) depend on that index alone: so they are
/// worked out once for each such index, up to the longest that the shortest
/// code leaves, in \p following (their bytes, the second's bits, and the
/// bits of both, a byte each), and each entry is then two lookups, a shift
/// and two comparisons, without a branch.
HUFFMAN_PACK_INLINE void MultiEntries(const DecodeTables& t, std::uint8_t* multiples) {
  constexpr std::uint32_t Entries = std::uint32_t{1} << MultiBits;
  const std::uint8_t* symbol = t.symbols;
  const std::uint8_t* length = t.lengths;
  std::uint8_t* lengths = multiples + Multiples::LengthsAt;
  std::uint8_t* counts = multiples + Multiples::CountsAt;
  std::uint8_t shortest = MultiBits;
  for (std::uint32_t i = 0; i < Entries; ++i) {
    shortest = std::min(shortest, length[i]);
  }
  std::uint32_t following[Entries];  // the first Entries >> shortest
  for (std::uint32_t i = 0; i < (Entries >> shortest); ++i) {
    const std::uint32_t second = length[i];
    const std::uint32_t third = i >> second;
    following[i] =
        symbol[i] | (std::uint32_t{symbol[third]} << 8U) | (second << 16U) | ((second + length[third]) << 24U);
  }
  for (std::uint32_t i = 0; i < Entries; ++i) {
    const std::uint32_t first = length[i];
    const std::uint32_t after = following[i >> first];
    const std::uint32_t two = first + ((after >> 16U) & 0xFFU);
    const std::uint32_t three = first + (after >> 24U);
    const std::uint32_t hasTwo = two <= MultiBits ? 1 : 0;
    const std::uint32_t hasThree = three <= MultiBits ? 1 : 0;  // only with the second
    const std::uint32_t bytes = symbol[i] | ((after & 0xFFFFU) << 8U);
    std::memcpy(multiples + 4 * std::size_t{i}, &bytes, sizeof bytes);
    lengths[i] = static_cast<std::uint8_t>(first + hasTwo * (two - first) + hasThree * (three - two));
    counts[i] = static_cast<std::uint8_t>(1 + hasTwo + hasThree);
  }
}

void MultiPlain(const DecodeTables& t, std::uint8_t* multiples) { MultiEntries(t, multiples); }

#if defined(HUFFMAN_PACK_BMI2)
HUFFMAN_PACK_BMI2_TARGET void MultiBmi2(const DecodeTables& t, std::uint8_t* multiples) { MultiEntries(t, multiples); }
#endif

}  // namespace

void EncodeStreams(const StreamsToEncode& streams, std::array<std::size_t, PackStreams>& sizes) {
#if defined(HUFFMAN_PACK_BMI2)
  if (ProcessorHasAvx2Bmi2()) {
    EncodeBmi2(streams, sizes);
    return;
  }
#endif
  EncodePlain(streams, sizes);
}

void PairCodes(const CodeEntry* codes, const std::uint64_t* occurs, CodeEntry* pairs) {
#if defined(HUFFMAN_PACK_BMI2)
  if (ProcessorHasAvx2Bmi2()) {
    PairsBmi2(codes, occurs, pairs);
    return;
  }
#endif
  PairsPlain(codes, occurs, pairs);
}

void BuildMultiTable(const DecodeTables& tables, std::uint8_t* multiples) {
#if defined(HUFFMAN_PACK_BMI2)
  if (ProcessorHasAvx2Bmi2()) {
    MultiBmi2(tables, multiples);
    return;
  }
#endif
  MultiPlain(tables, multiples);
}

int DecodeStreams(const StreamsToDecode& streams, std::array<std::uint64_t, PackStreams>& taken) {
#if defined(HUFFMAN_PACK_BMI2)
  if (ProcessorHasAvx2Bmi2()) {
    return DecodeBmi2(streams, taken);
  }
#endif
  return DecodePlain(streams, taken);
}

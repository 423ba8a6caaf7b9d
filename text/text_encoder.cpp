//===- text/text_encoder.cpp - A text into bits ---------------------------===//
///
/// \file
/// TextEncoder: codes as ready bytes, copied in bulk, and the counts of what
/// it encodes.
///
//===----------------------------------------------------------------------===//
#include "text/text_encoder.h"

#include "text/utf8_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr std::size_t Fill = std::size_t{64} * 1024;  // bits gathered before they are handed over

}  // namespace

// Every look-up starts out at "no code": table[0] and byByte hold default Codes marked NoCode, and
// the zeros in pageOf, pages and plane0 all lead to entry 0. The loop then fills in only the
// symbols given.
TextEncoder::TextEncoder(SymbolUnit symbolUnit, const std::vector<SymbolCount>& counts,
                         std::vector<std::string> symbolCodes)
    : reader(symbolUnit), unit(symbolUnit), codes(std::move(symbolCodes)), table(1), byByte(256),
      pageOf((MaxCodePoint >> 8U) + 1, 0), pages(256, 0),
      plane0(static_cast<std::uint32_t*>(std::calloc(0x10000, sizeof(std::uint32_t)))) {
  if (!plane0) {
    throw std::bad_alloc();
  }
  std::size_t longest = 0;
  for (std::size_t i = 0; i < counts.size() && i < codes.size(); ++i) {
    const std::string& bits = codes[i];  // its bytes stay where they are: codes no longer changes
    Code code;
    std::memcpy(code.head, bits.data(), std::min(bits.size(), Head));
    // Storing the size alone clears NoCode, so an empty code counts as present and writes nothing.
    code.sizeAndMissing = bits.size();
    code.whole = bits.data();
    table.push_back(code);
    longest = std::max(longest, bits.size());
    const std::uint32_t symbol = counts[i].symbol;
    symbols.push_back(symbol);
    if (symbol < 256) {
      byByte[symbol] = code;
    }
    if (symbol <= MaxCodePoint && unit == SymbolUnit::CodePoint) {
      std::uint32_t& page = pageOf[symbol >> 8U];
      // Page 0 stays all zeros for code points without a code, so 0 also means that no page has
      // been made yet. If the first symbol is 0x61, pageOf[0] becomes 1, pages grows to 512 and
      // pages[256 + 0x61] gets entry 1.
      if (page == 0) {
        page = static_cast<std::uint32_t>(pages.size() / 256);
        pages.resize(pages.size() + 256, 0);
      }
      pages[page * 256 + (symbol & 0xFFU)] = static_cast<std::uint32_t>(table.size() - 1);
      if (symbol < 0x10000) {
        plane0[symbol] = static_cast<std::uint32_t>(table.size() - 1);
      }
    }
  }
  entryCounts.assign(table.size() * Lanes, 0);
  allShort = longest <= Head;
  // A window may start just below Fill and add 64 codes of the longest length, and Put may store
  // Head bytes for a shorter last code. With a longest code of 20 that is 65,536 + 1,280 + 16
  // bytes.
  buffer.reset(new char[Fill + WindowBytes * std::max(longest, Head) + Head]);
}

// Leaves the buffer as it is; a caller that goes on writing must set its own out back to the
// start.
void TextEncoder::Flush(char* out, std::string& bits) const {
  bits.append(buffer.get(), static_cast<std::size_t>(out - buffer.get()));
}

bool TextEncoder::Add(std::string_view block, std::string& bits) {
  return allShort ? Encode<true>(block, bits) : Encode<false>(block, bits);
}

std::vector<SymbolCount> TextEncoder::Counts() const {
  std::uint64_t bytes[256];
  byteCounts.Totals(bytes);
  std::vector<SymbolCount> counts;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const std::uint32_t symbol = symbols[i];
    // PutBytes counts by byte and the other paths by entry, so a symbol's count is the sum of
    // both. In code point mode PutBytes gets only ASCII, so bytes[] is 0 for symbols 128 to 255
    // and adds nothing false. Symbol i has entry i + 1, as entry 0 gathers those without a code.
    std::uint64_t count = symbol < 256 ? bytes[symbol] : 0;
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      count += entryCounts[(i + 1) * Lanes + lane];
    }
    counts.push_back({symbol, count});
  }
  return counts;
}

std::uint32_t TextEncoder::EntryOf(std::uint32_t codePoint) const {
  // No branch on the kind of symbol: texts mix them unpredictably.
  return pages[pageOf[codePoint >> 8U] * 256 + (codePoint & 0xFFU)];
}

// The loops keep out and missing in locals, and Put reads a code's size
// before it stores the code: a store through a char pointer may change
// anything in memory as far as the compiler knows.
template <bool Short> char* TextEncoder::Put(const Code& code, char* out, std::uint64_t& missing) {
  const std::uint64_t sizeAndMissing = code.sizeAndMissing;
  // The size bits get mixed in too, which does no harm: Encode tests only the NoCode bit. The cast
  // below drops that bit, so a missing code has size 0 and out does not move.
  missing |= sizeAndMissing;
  const auto size = static_cast<std::uint32_t>(sizeAndMissing);
  if (Short || size <= Head) {
    std::memcpy(out, code.head, Head);  // whole; the bytes past the code are overwritten later
  } else {
    std::memcpy(out, code.whole, size);
  }
  return out + size;
}

template <bool Short>
char* TextEncoder::PutBytes(const Code* byByte, ByteCounts& counts, const unsigned char* at, std::size_t size,
                            char* out, std::uint64_t& missing) {
  counts.Add(at, size);
  std::uint64_t none = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint64_t word = LoadWord(at + i);
    for (unsigned byte = 0; byte < 8; ++byte) {
      out = Put<Short>(byByte[(word >> (8 * byte)) & 0xFFU], out, none);
    }
  }
  // Takes what is left of a window that is not a multiple of eight: an ASCII stretch of 60 bytes
  // is seven words and four single bytes.
  for (; i < size; ++i) {
    out = Put<Short>(byByte[at[i]], out, none);
  }
  missing |= none;
  return out;
}

template <bool Short>
char* TextEncoder::PutCodePoints(const unsigned char* at, std::uint64_t starts, char* out, std::uint64_t& missing) {
  const Code* const entries = table.data();
  const std::uint32_t* const pageStarts = pageOf.data();
  const std::uint32_t* const pageEntries = pages.data();
  const std::uint32_t* const first = plane0.get();
  std::uint64_t* const counts = entryCounts.data();
  std::uint64_t none = 0;
  std::size_t lane = 0;
  for (; starts != 0; starts &= starts - 1) {
    const std::uint32_t codePoint = DecodeAt(at + LowestBit(starts));
    // One look-up below U+10000, where nearly every text stays (so the branch
    // is seldom wrong), with no branch between ASCII and the rest.
    const std::uint32_t entry =
        codePoint < 0x10000 ? first[codePoint] : pageEntries[pageStarts[codePoint >> 8U] * 256 + (codePoint & 0xFFU)];
    // Entry 3 in lane 5 is count 29. The lane starts at 0 again for each window, which is harmless
    // because Counts adds up all lanes.
    ++counts[entry * Lanes + lane];
    lane = (lane + 1) % Lanes;
    out = Put<Short>(entries[entry], out, none);
  }
  missing |= none;
  return out;
}

template <bool Short> bool TextEncoder::Encode(std::string_view block, std::string& bits) {
  char* out = buffer.get();
  char* const full = out + Fill;
  std::uint64_t missing = 0;
  auto makeRoom = [&] {
    // Must run before each window or single code point, never within one: the room past Fill
    // covers one window's codes, not two.
    if (out >= full) {
      Flush(out, bits);
      out = buffer.get();
    }
  };
  bool wellFormed = true;
  if (unit == SymbolUnit::Byte) {
    const auto* at = reinterpret_cast<const unsigned char*>(block.data());
    for (std::size_t done = 0; done < block.size(); done += WindowBytes) {
      makeRoom();
      out = PutBytes<Short>(byByte.data(), byteCounts, at + done, std::min(WindowBytes, block.size() - done), out,
                            missing);
    }
    // The codes are already out; this call only lets the reader take in the block, since Bytes()
    // and Finish() ask it.
    reader.Add(block, [](std::uint32_t) {});
  } else {
    wellFormed = reader.AddWindows(
        block,
        [&](const unsigned char* at, const Utf8Window& window) {
          makeRoom();
          // Without a multibyte sequence each byte is a symbol, so the byte table serves and
          // nothing needs decoding.
          out = window.multibyte == 0 ? PutBytes<Short>(byByte.data(), byteCounts, at, window.size, out, missing)
                                      : PutCodePoints<Short>(at, window.starts, out, missing);
        },
        [&](std::uint32_t symbol) {
          makeRoom();
          const std::uint32_t entry = EntryOf(symbol);
          // Code points that come one at a time all use lane 0.
          ++entryCounts[entry * Lanes];
          out = Put<Short>(table[entry], out, missing);
        });
  }
  // Nothing stays in the buffer between calls. After an ill-formed sequence, the codes of the
  // symbols before it still reach bits.
  Flush(out, bits);
  return wellFormed && (missing & NoCode) == 0;
}

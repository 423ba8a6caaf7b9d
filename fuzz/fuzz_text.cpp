//===- fuzz/fuzz_text.cpp - Fuzz the coding of texts and bit strings ------===//
///
/// \file
/// The first input byte chooses code points or bytes and splits the rest into
/// a text and a bit string. A text that counts must build, encode and decode
/// back to itself; any bit string must decode or be refused, never crash.
///
//===----------------------------------------------------------------------===//
#include "heap/minheap.h"
#include "text/bit_decoder.h"
#include "text/text_coding.h"
#include "text/text_encoder.h"
#include "tree/huffman_builder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const SymbolUnit unit = (data[0] & 1U) != 0 ? SymbolUnit::Byte : SymbolUnit::CodePoint;
  const std::size_t split = 1 + data[1] % (size - 1);
  const std::string text(reinterpret_cast<const char*>(data) + 2, split > 2 ? split - 2 : 0);
  std::string bits;
  for (std::size_t i = split; i < size; ++i) {
    bits += (data[i] & 0x80U) != 0 ? static_cast<char>(data[i]) : static_cast<char>('0' + (data[i] & 1U));
  }
  SymbolCounter counter(unit);
  const std::size_t cut = text.size() / 3;
  if (!counter.Add(std::string_view(text).substr(0, cut)) || !counter.Add(std::string_view(text).substr(cut)) ||
      !counter.Finish()) {
    return 0;
  }
  const std::vector<SymbolCount> symbols = counter.Counts();
  if (symbols.empty() || symbols.size() > static_cast<std::size_t>(HeapCapacity)) {
    return 0;
  }
  std::vector<int> weights;
  for (const SymbolCount& symbol : symbols) {
    weights.push_back(static_cast<int>(symbol.count));
  }
  std::ostringstream trace;
  HuffmanBuilder builder(trace);
  if (!builder.CreateTree(weights.data(), static_cast<int>(weights.size()))) {
    std::abort();  // counts of a short text always fit
  }
  const std::vector<std::string> codes = CodesByPosition(builder.Root(), symbols.size());
  TextEncoder encoder(unit, symbols, codes);
  std::string encoded;
  if (!encoder.Add(text, encoded) || !encoder.Finish()) {
    std::abort();
  }
  std::string decoded;
  if (DecodeBits(encoded, builder.Root(), symbols, unit, decoded) || decoded != text) {
    std::fprintf(stderr, "a text did not decode back to itself\n");
    std::abort();
  }
  decoded.clear();
  if (!DecodeBits(bits, builder.Root(), symbols, unit, decoded)) {
    // What decodes must encode back to the same bits.
    std::string again;
    TextEncoder reencoder(unit, symbols, codes);
    if (!reencoder.Add(decoded, again) || again != bits) {
      std::fprintf(stderr, "decoded bits do not encode back\n");
      std::abort();
    }
  }
  return 0;
}

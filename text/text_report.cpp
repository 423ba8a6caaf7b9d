//===- text/text_report.cpp - The symbol table and totals of a text -------===//
///
/// \file
/// The per-symbol lines, the three totals and the ratio arithmetic.
///
//===----------------------------------------------------------------------===//
#include "text/text_report.h"

#include "strings/write.h"
#include "text/symbol_reader.h"
#include "tree/tree_views.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

// Works in whole thousandths, so no floating-point rounding enters the output. The caller must
// pass a nonzero whole, because it is the divisor.
void WriteRatio(std::ostream& out, std::uint64_t part, std::uint64_t whole) {
  // Adding half of whole before dividing turns truncation into rounding half up: 1 of 12 gives
  // (1000 + 6) / 12 = 83, written as 0.083.
  const std::uint64_t thousandths = (part * 1000 + whole / 2) / whole;
  WriteDecimal(out, static_cast<long long>(thousandths / 1000));
  // Each digit is taken separately so that leading zeros survive: 83 thousandths give 0, 8 and 3,
  // where writing 83 as a number would lose the zero.
  char fraction[4] = {'.', static_cast<char>('0' + thousandths / 100 % 10),
                      static_cast<char>('0' + thousandths / 10 % 10), static_cast<char>('0' + thousandths % 10)};
  // The array has no terminating null, so it is written by its length.
  out.write(fraction, sizeof fraction);
}

std::string RatioText(std::uint64_t part, std::uint64_t whole) {
  std::ostringstream out;
  WriteRatio(out, part, whole);
  return out.str();
}

TextTotals CountTextTotals(const std::vector<SymbolCount>& symbols, const std::vector<std::string>& codes,
                           std::uint64_t bytes) {
  TextTotals totals;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    // A code string holds one character per bit, so its size is the bits that one occurrence
    // costs.
    totals.huffmanBits += symbols[i].count * codes[i].size();
    totals.symbols += symbols[i].count;
  }
  // The width starts at 1, so a single symbol still costs one bit. Five symbols pass 2 and 4 and
  // stop at 8, giving 3 bits; four symbols stop at 2 bits.
  while ((std::uint64_t{1} << totals.fixedWidth) < symbols.size()) {
    ++totals.fixedWidth;
  }
  totals.fixedBits = totals.fixedWidth * totals.symbols;
  totals.bytes = bytes;
  totals.textBits = bytes * 8;
  // The ratios come last because they divide by the totals set above, which are nonzero only when
  // the text has at least one symbol and one byte.
  totals.ratioFixed = RatioText(totals.huffmanBits, totals.fixedBits);
  totals.ratioText = RatioText(totals.huffmanBits, totals.textBits);
  return totals;
}

std::vector<int> SymbolIndices(std::string_view head, SymbolUnit unit, const std::vector<SymbolCount>& symbols,
                               std::size_t limit) {
  std::vector<int> indices;
  std::size_t at = 0;
  while (indices.size() < limit && at < head.size()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.data() + at);
    std::uint32_t symbol = bytes[0];
    std::size_t length = 1;
    if (unit == SymbolUnit::CodePoint) {
      // The text was read as well-formed UTF-8: only its cut end stops here.
      const int sequence = Utf8Sequence(bytes, head.size() - at, symbol);
      if (sequence <= 0) {
        break;
      }
      length = static_cast<std::size_t>(sequence);
    }
    at += length;
    // The binary search relies on ascending symbols and does not check for equality: a symbol
    // absent from the table would yield the index of the next larger one, or the table's size.
    // With symbols 97, 99 and 100, the symbol 99 gives index 1.
    const auto found =
        std::lower_bound(symbols.begin(), symbols.end(), symbol,
                         [](const SymbolCount& entry, std::uint32_t value) { return entry.symbol < value; });
    indices.push_back(static_cast<int>(found - symbols.begin()));
  }
  return indices;
}

void WriteTextReport(std::ostream& out, const std::vector<SymbolCount>& symbols, const std::vector<std::string>& names,
                     const std::vector<std::string>& codes, std::uint64_t bytes) {
  std::vector<LeafCode> leaves;  // by input position, which is symbol order
  leaves.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The index i travels with each code as its position, and canonical[i] is later printed beside
    // codes[i].
    leaves.push_back({0, codes[i], static_cast<int>(i)});
  }
  const std::vector<std::string> canonical = CanonicalLeafCodes(leaves);
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const std::uint64_t count = symbols[i].count;
    WriteText(out, names[i]);
    out.put(' ');
    WriteDecimal(out, static_cast<long long>(count));
    out.put(' ');
    WriteText(out, codes[i]);
    out.put(' ');
    // A count of 5 with the code 101 gives 15 bits; these products add up to the Huffman total
    // below.
    const std::uint64_t symbolBits = count * codes[i].size();
    WriteDecimal(out, static_cast<long long>(symbolBits));
    out.put(' ');
    WriteDecimal(out, static_cast<long long>(codes[i].size()));
    out.put(' ');
    WriteText(out, canonical[i]);
    out.put('\n');
  }
  const TextTotals totals = CountTextTotals(symbols, codes, bytes);
  WriteText(out, "Huffman: ");
  WriteCount(out, totals.huffmanBits, "bit", "bits");
  WriteText(out, "\nfixed-length: ");
  WriteCount(out, totals.fixedBits, "bit", "bits");
  WriteText(out, " (");
  WriteCount(out, totals.fixedWidth, "bit", "bits");
  WriteText(out, " for each of ");
  WriteCount(out, totals.symbols, "symbol", "symbols");
  WriteText(out, ")\ntext: ");
  WriteCount(out, totals.textBits, "bit", "bits");
  WriteText(out, " (");
  WriteCount(out, totals.bytes, "byte", "bytes");
  WriteText(out, ")\nratio: ");
  WriteText(out, totals.ratioFixed);
  WriteText(out, " of fixed-length, ");
  WriteText(out, totals.ratioText);
  WriteText(out, " of text\n");
}

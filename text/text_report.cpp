//===- text/text_report.cpp - The symbol table and totals of a text -------===//
///
/// \file
/// The per-symbol lines, the three totals and the ratio arithmetic.
///
//===----------------------------------------------------------------------===//
#include "text/text_report.h"

#include "heap/text_output.h"

#include <cstddef>

void WriteRatio(std::ostream& out, std::uint64_t part, std::uint64_t whole) {
  const std::uint64_t thousandths = (part * 1000 + whole / 2) / whole;
  WriteDecimal(out, static_cast<long long>(thousandths / 1000));
  char fraction[4] = {'.', static_cast<char>('0' + thousandths / 100 % 10),
                      static_cast<char>('0' + thousandths / 10 % 10), static_cast<char>('0' + thousandths % 10)};
  out.write(fraction, sizeof fraction);
}

void WriteTextReport(std::ostream& out, const std::vector<SymbolCount>& symbols, const std::vector<std::string>& names,
                     const std::vector<std::string>& codes, std::uint64_t bytes) {
  std::uint64_t bits = 0;
  std::uint64_t total = 0;  // symbols in the text
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const std::uint64_t count = symbols[i].count;
    WriteText(out, names[i]);
    out.put(' ');
    WriteDecimal(out, static_cast<long long>(count));
    out.put(' ');
    WriteText(out, codes[i]);
    out.put(' ');
    const std::uint64_t symbolBits = count * codes[i].size();
    WriteDecimal(out, static_cast<long long>(symbolBits));
    out.put('\n');
    bits += symbolBits;
    total += count;
  }
  std::uint64_t fixedWidth = 1;  // ceil(log2 k), and one bit for a single symbol
  while ((std::uint64_t{1} << fixedWidth) < symbols.size()) {
    ++fixedWidth;
  }
  const std::uint64_t fixed = fixedWidth * total;
  WriteText(out, "Huffman: ");
  WriteDecimal(out, static_cast<long long>(bits));
  WriteText(out, " bits\nfixed-length: ");
  WriteDecimal(out, static_cast<long long>(fixed));
  WriteText(out, " bits (");
  WriteDecimal(out, static_cast<long long>(fixedWidth));
  WriteText(out, fixedWidth == 1 ? " bit" : " bits");
  WriteText(out, " for each of ");
  WriteDecimal(out, static_cast<long long>(total));
  WriteText(out, " symbols)\ntext: ");
  const std::uint64_t textBits = bytes * 8;
  WriteDecimal(out, static_cast<long long>(textBits));
  WriteText(out, " bits (");
  WriteDecimal(out, static_cast<long long>(bytes));
  WriteText(out, " bytes)\nratio: ");
  WriteRatio(out, bits, fixed);
  WriteText(out, " of fixed-length, ");
  WriteRatio(out, bits, textBits);
  WriteText(out, " of text\n");
}

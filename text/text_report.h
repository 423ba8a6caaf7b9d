//===- text/text_report.h - The symbol table and totals of a text -*- C++ -*-===//
///
/// \file
/// What huffman-trace writes after the listing of a text's build: one line per
/// symbol with its count and code, then the bits in all against a fixed-length
/// code and against the text's own bytes.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TEXT_TEXT_REPORT_H
#define HUFFMAN_TEXT_TEXT_REPORT_H

#include "text/text_coding.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// Writes \p part / \p whole rounded half up to three decimals ("0.083"), by
/// integer arithmetic; \p whole is not 0 and part * 1000 + whole fits in 64
/// bits. O(digits).
void WriteRatio(std::ostream& out, std::uint64_t part, std::uint64_t whole);

/// The ratio WriteRatio writes, as a string the caller owns. O(digits).
std::string RatioText(std::uint64_t part, std::uint64_t whole);

/// The totals of a coded text, as the report's last lines give them.
struct TextTotals {
  std::uint64_t huffmanBits = 0;  ///< the sum of count * code length
  std::uint64_t symbols = 0;      ///< symbols in the text
  std::uint64_t fixedWidth = 1;   ///< ceil(log2 k) bits a symbol for k symbols, at least 1
  std::uint64_t fixedBits = 0;    ///< fixedWidth * symbols
  std::uint64_t bytes = 0;        ///< the text's bytes
  std::uint64_t textBits = 0;     ///< 8 a byte
  std::string ratioFixed;         ///< huffmanBits / fixedBits, as WriteRatio writes it
  std::string ratioText;          ///< huffmanBits / textBits, as WriteRatio writes it
};

/// The totals of a text of \p bytes bytes whose symbols[i] has the code
/// codes[i] (as long, not empty). O(symbols).
TextTotals CountTextTotals(const std::vector<SymbolCount>& symbols, const std::vector<std::string>& codes,
                           std::uint64_t bytes);

/// The index in \p symbols (ascending, as counted) of each of the first
/// symbols of \p head, at most \p limit of them: every byte with
/// SymbolUnit::Byte, every code point of well-formed UTF-8 otherwise (a
/// sequence that \p head cuts off at its end is left out). Every symbol of
/// head is in symbols. O(limit * log symbols); the caller owns the result.
std::vector<int> SymbolIndices(std::string_view head, SymbolUnit unit, const std::vector<SymbolCount>& symbols,
                               std::size_t limit);

/// Writes the table and totals of a text of \p bytes bytes whose symbols[i],
/// named names[i], has the code codes[i] (the three are as long, and not
/// empty): "NAME COUNT CODE BITS LENGTH CANONICAL" per symbol (BITS is count
/// x code length; CANONICAL the canonical code of the code lengths, with the
/// codes of one length in symbol order), then the Huffman bits, the
/// fixed-length bits (ceil(log2 k) bits a symbol, at least 1), the text's bits
/// (8 a byte) and the two ratios. O(symbols).
void WriteTextReport(std::ostream& out, const std::vector<SymbolCount>& symbols, const std::vector<std::string>& names,
                     const std::vector<std::string>& codes, std::uint64_t bytes);

#endif  // HUFFMAN_TEXT_TEXT_REPORT_H

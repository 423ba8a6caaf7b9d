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

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

/// Writes \p part / \p whole rounded half up to three decimals ("0.083"), by
/// integer arithmetic; \p whole is not 0 and part * 1000 + whole fits in 64
/// bits. O(digits).
void WriteRatio(std::ostream& out, std::uint64_t part, std::uint64_t whole);

/// Writes the table and totals of a text of \p bytes bytes whose symbols[i],
/// named names[i], has the code codes[i] (the three are as long, and not
/// empty): "NAME COUNT CODE BITS" per symbol, then the Huffman bits, the
/// fixed-length bits (ceil(log2 k) bits a symbol, at least 1), the text's bits
/// (8 a byte) and the two ratios. O(symbols).
void WriteTextReport(std::ostream& out, const std::vector<SymbolCount>& symbols, const std::vector<std::string>& names,
                     const std::vector<std::string>& codes, std::uint64_t bytes);

#endif  // HUFFMAN_TEXT_TEXT_REPORT_H

//===- compare/comparison_table.h - The four builds as a table -*- C++ -*-===//
///
/// \file
/// What huffman-trace --compare writes: a line per method with its
/// comparisons, moves and weighted path length, and a line naming the
/// methods whose tree is not the heap's.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_COMPARE_COMPARISON_TABLE_H
#define HUFFMAN_COMPARE_COMPARISON_TABLE_H

#include "compare/build_methods.h"

#include <ostream>

/// Writes \p comparison as a table: a heading line "method comparisons
/// moves wpl", then a line per method, the numbers right-aligned under their
/// headings, columns two spaces apart; and, when some method's tree is not
/// the heap's, a line after it that names those methods. O(methods).
void WriteComparisonTable(std::ostream& out, const BuildComparison& comparison);

#endif  // HUFFMAN_COMPARE_COMPARISON_TABLE_H

//===- app/grade_output.h - huffman-trace --grade --------------*- C++ -*-===//
///
/// \file
/// The output that replaces the trace with --grade: the results read from
/// their files, checked, graded and written as a gradebook.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_GRADE_OUTPUT_H
#define HUFFMAN_APP_GRADE_OUTPUT_H

#include "app/trace_options.h"

#include <cstddef>
#include <ostream>

/// The largest result file read: a practice of 100 weights writes far less.
constexpr std::size_t MaxResultBytes = std::size_t{16} << 20U;

/// Reads each file of options.files ("-" for standard input, each at most
/// MaxResultBytes), grades each result (grade/grading.h) and writes the
/// gradebook of those graded to \p out: CSV, or JSON with --json; headers
/// (and what differs, in JSON) in Chinese with --language zh. A file that
/// cannot be read, is not a result, is of a newer format or holds weights
/// the program refuses is said in one line naming it on \p err, and the
/// rest are graded. Returns false when a file was refused. O(size of the
/// files + their builds).
bool WriteGrades(std::ostream& out, std::ostream& err, const TraceOptions& options);

#endif  // HUFFMAN_APP_GRADE_OUTPUT_H

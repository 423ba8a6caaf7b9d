//===- app/trace_cli.h - The huffman-trace command line --------*- C++ -*-===//
///
/// \file
/// The huffman-trace program as a function of its arguments, its locale and
/// two streams, so that it runs the same in a process and in a test.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_TRACE_CLI_H
#define HUFFMAN_APP_TRACE_CLI_H

#include "heap/labels.h"

#include <ostream>
#include <string_view>
#include <vector>

/// Runs huffman-trace on \p args (the arguments after the program name) and
/// returns its exit status: 0 on success, 1 when writing \p out failed, 2 on a
/// usage error or input that cannot be coded (a text that cannot be read or is
/// not UTF-8, bits that do not decode). All of that is checked before anything
/// is written, and writes one line to \p err and nothing to \p out; only a
/// file that fails or changes during --encode's second reading is reported
/// after output has begun. Labels default to \p localeEncoding. O(n log n) in
/// the weights, plus the trace's O(n^2) text, plus O(size) for a text.
int RunTrace(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
             LabelEncoding localeEncoding);

#endif  // HUFFMAN_APP_TRACE_CLI_H

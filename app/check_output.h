//===- app/check_output.h - huffman-trace --check --------------*- C++ -*-===//
///
/// \file
/// The output that replaces the trace with --check or --check-text: the
/// verdict on a trace written by hand, against the build of the weights.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_CHECK_OUTPUT_H
#define HUFFMAN_APP_CHECK_OUTPUT_H

#include "app/text_input.h"
#include "app/trace_options.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

/// The most bytes a written trace may have: far more than the 57 kB of the
/// trace of 100 weights, and little enough to hold whole.
constexpr std::size_t MaxWrittenTrace = std::size_t{1} << 20U;

/// What a check gave: the complaint about its input, or whether the written
/// trace is right.
struct CheckOutcome {
  std::string error;  ///< the written trace cannot be read; nothing was written
  bool right = true;
};

/// Reads the written trace of \p options (--check's file, standard input
/// for "-", or --check-text's text), records the build of \p weights and
/// writes the one line of CheckReport with a newline, in English or, with
/// --language zh, in Chinese; in \p encoding (GBK or UTF-8), or with --json
/// as one JSON object in UTF-8. A trace that cannot be opened, read, is
/// longer than MaxWrittenTrace or holds a word that is not a weight is the
/// error (in the same language), and nothing is written. O(trace + n^2).
CheckOutcome WriteTraceCheck(std::ostream& out, const TraceOptions& options, const std::vector<int>& weights,
                             LabelEncoding encoding);

/// The error of a file at \p path ("-" standard input) that a check could not
/// open or read, for --language zh: "无法打开 'PATH'：REASON", "无法读取
/// 'PATH'：REASON" or "无法读取标准输入：REASON", REASON the system's words for
/// \p failure's error; an empty string when \p failure is neither. O(1).
std::string ChineseInputError(const InputFailure& failure, const std::string& path);

#endif  // HUFFMAN_APP_CHECK_OUTPUT_H

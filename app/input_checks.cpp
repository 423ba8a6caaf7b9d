//===- app/input_checks.cpp - The checks of huffman-trace's input ---------===//
///
/// \file
/// The checks of the input that the reading of the options and the run both
/// make: that the weights merge within the 32-bit range, and that standard
/// input has one reader.
///
//===----------------------------------------------------------------------===//
#include "app/trace_options.h"

#include "strings/quoted.h"
#include "tree/huffman_builder.h"

#include <algorithm>
#include <string>

std::optional<UsageError> CheckMergeSums(const std::vector<int>& weights, bool chinese) {
  if (const auto sum = OverflowingMergeSum(weights.data(), static_cast<int>(weights.size()))) {
    const std::string made = std::to_string(*sum);
    return UsageError{chinese ? "合并这些权值会得到 " + made + "，超出 32 位整数的范围"
                              : "merging these weights makes " + made + ", outside the 32-bit range"};
  }
  return std::nullopt;
}

std::optional<UsageError> StandardInputConflict(const TraceOptions& options) {
  if (options.checkFile == "-" && options.file == "-") {
    return UsageError{"'--check -' and '--file -' cannot both read standard input"};
  }
  if (options.file == "-" && options.bitsFile == "-") {
    return UsageError{"'--decode -' and '--file -' cannot both read standard input"};
  }
  if (std::count(options.files.begin(), options.files.end(), "-") > 1) {
    return UsageError{Quoted(options.outputOption) + " reads standard input ('-') once"};
  }
  return std::nullopt;
}

//===- app/input_checks.cpp - The checks of huffman-trace's input ---------===//
///
/// \file
/// The checks of the input that the reading of the options and the run both
/// make: a weight read from its argument, that the weights merge within the
/// 32-bit range, and that standard input has one reader.
///
//===----------------------------------------------------------------------===//
#include "app/trace_options.h"

#include "strings/quoted.h"
#include "tree/huffman_builder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <system_error>

namespace {

/// Whether \p text is a plus sign and decimal digits: a number written as
/// a weight is not ("+3"), named as such rather than as no number.
bool PlusSigned(std::string_view text) {
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  return text.size() >= 2 && text.front() == '+' && std::all_of(text.begin() + 1, text.end(), digit);
}

}  // namespace

std::optional<UsageError> ParseWeight(std::string_view text, std::vector<int>& weights) {
  if (PlusSigned(text)) {
    return UsageError{"weight " + Quoted(text) + " has a plus sign, which weights do not take: write " +
                      std::string(text.substr(1))};
  }
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::result_out_of_range && ptr == end) {
    return UsageError{"weight " + Quoted(text) + " is outside the 32-bit range"};
  }
  if (text.empty() || error != std::errc() || ptr != end) {
    return UsageError{"weight " + Quoted(text) + " is not a decimal integer"};
  }
  weights.push_back(value);
  return std::nullopt;
}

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

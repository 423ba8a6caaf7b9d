//===- app/trace_options.h - The options of huffman-trace ------*- C++ -*-===//
///
/// \file
/// huffman-trace's argument list as a value: the options it gives, or the
/// usage error it makes; and the help text that describes them. Each mode's
/// own options are read through its table (app/trace_mode.h).
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_TRACE_OPTIONS_H
#define HUFFMAN_APP_TRACE_OPTIONS_H

#include "heap/labels.h"
#include "heap/minheap.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The fewest weights huffman-trace builds a tree of.
constexpr std::size_t MinTraceWeights = 2;
/// The most weights, and the most distinct symbols of a text whose heap trace
/// is written unless --trace asks for it: the heap's capacity. Beyond it a
/// trace of n symbols (2n lines of up to n weights) is left out.
constexpr std::size_t MaxTraceWeights = HeapCapacity;

/// What huffman-trace writes: the trace, or one of the outputs that replace it,
/// each chosen by an option of its mode.
enum class TraceOutput { Trace, Dot, Json, Html, Decode, Check, Compress, Decompress, Grade, Compare };

/// The checked options of one run. The views point into the argument list.
struct TraceOptions {
  bool help = false;     ///< --help: the other arguments are not checked
  bool version = false;  ///< --version (--help comes first when both are given)
  std::optional<LabelEncoding> encoding;
  bool codes = false;
  bool trace = false;  ///< --trace: the heap trace (or --json's steps) whatever the number of symbols
  TraceOutput output = TraceOutput::Trace;
  std::string_view outputOption;  ///< the option that chose the output, or empty
  std::vector<int> weights;
  // Text input: at most one of text and file.
  std::optional<std::string_view> text;
  std::optional<std::string_view> file;
  bool bytes = false;
  bool encode = false;
  std::string_view bits;  ///< --decode's value, when the bits are given in it
  /// Where --decode reads the bits instead: "-" for standard input ("--decode
  /// -"), else the path of "--decode @PATH".
  std::optional<std::string_view> bitsFile;
  // A written trace to check: at most one of checkFile and checkText.
  std::optional<std::string_view> checkFile;  ///< --check's path; "-" is standard input
  std::optional<std::string_view> checkText;  ///< --check-text's trace itself
  /// --json with a mode that takes it: the mode's result as JSON (the check's
  /// verdict as one JSON object, the gradebook, the comparison of the builds)
  bool modeJson = false;
  bool chinese = false;             ///< --language zh: the check's messages in Chinese
  std::string_view languageOption;  ///< --language's value, when given
  /// The operands when the mode takes files instead of weights (--grade's
  /// result files); "-" is standard input.
  std::vector<std::string_view> files;
};

/// A usage error: the one line that goes to stderr, without the program name.
struct UsageError {
  std::string message;
};

/// Reads \p args (the arguments after the program name). A --help or
/// --version before any "--", and not the value of an option ("--text
/// --help" codes the text "--help"), is answered whatever else is wrong; otherwise
/// every argument is checked, options that exclude or need each other, the
/// number of weights (2 to 100 without a text) and that no merge of the
/// weights leaves the 32-bit range. The first fault found is the error.
/// O(arguments + weights log weights); the result points into \p args.
std::variant<TraceOptions, UsageError> ParseTraceOptions(const std::vector<std::string_view>& args);

/// The error for two options that would both read standard input ("-"), or
/// none. O(1).
std::optional<UsageError> StandardInputConflict(const TraceOptions& options);

/// Reads \p text as one weight, a decimal integer in the 32-bit signed range,
/// and appends it to \p weights; or the refusal that names it. O(length).
std::optional<UsageError> ParseWeight(std::string_view text, std::vector<int>& weights);

/// The error for weights of which some merge leaves the 32-bit range, or none;
/// in Chinese with \p chinese (--language zh). O(n log n).
std::optional<UsageError> CheckMergeSums(const std::vector<int>& weights, bool chinese = false);

/// The text --help writes. O(1); the text is static.
std::string_view TraceUsage();

#endif  // HUFFMAN_APP_TRACE_OPTIONS_H

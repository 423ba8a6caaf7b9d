//===- app/decode_mode.cpp - huffman-trace --decode -----------------------===//
///
/// \file
/// The mode that decodes bits with a text's tree: the bits given in the
/// option's value, or read from standard input ("-") or a file ("@PATH").
///
//===----------------------------------------------------------------------===//
#include "app/decode_output.h"
#include "app/trace_mode.h"

#include <string>

namespace {

std::optional<UsageError> ReadBits(std::string_view value, TraceOptions& options) {
  options.bits = value;
  options.bitsFile.reset();
  if (value == "-" || (!value.empty() && value[0] == '@')) {
    options.bits = {};
    options.bitsFile = value == "-" ? value : value.substr(1);
    if (options.bitsFile->empty()) {
      return UsageError{"option '--decode' needs a path after '@'"};
    }
  }
  return std::nullopt;
}

constexpr TraceOption Options[] = {
    {"--decode", true, TraceOutput::Decode, ReadBits},
};

std::optional<UsageError> CheckInput(const TraceOptions& options) {
  if (!options.text && !options.file) {
    return UsageError{"'--decode' needs '--text' or '--file'"};
  }
  return std::nullopt;
}

TraceResult Run(const TraceRun& run) {
  TraceInput input;
  if (std::string error = LoadTraceInput(run.options, MaxDistinctSymbols, input); !error.empty()) {
    return {std::move(error)};
  }
  if (!run.options.bitsFile) {
    return {WriteDecodedText(run.out, run.options.bits, input.text)};
  }
  TextSource bits = TextSource::File(std::string(*run.options.bitsFile));
  return {WriteDecodedStream(run.out, bits, input.text)};
}

}  // namespace

// Its lines of the help text stand with the text's, which it decodes.
extern const TraceMode DecodeMode = {Options, false, nullptr, CheckInput, "", "", "", Run};

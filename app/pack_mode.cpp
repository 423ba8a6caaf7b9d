//===- app/pack_mode.cpp - huffman-trace --compress, --decompress ---------===//
///
/// \file
/// The mode that packs a file (or standard input) into a packed file, and
/// unpacks one; packed data never goes to a terminal.
///
//===----------------------------------------------------------------------===//
#include "app/pack_output.h"
#include "app/trace_mode.h"
#include "strings/quoted.h"

#include <string>

namespace {

constexpr TraceOption Options[] = {
    {"--compress", false, TraceOutput::Compress},
    {"--decompress", false, TraceOutput::Decompress},
};

constexpr std::string_view Synopsis = "       huffman-trace (--compress | --decompress) --file PATH\n";

constexpr std::string_view OptionHelp =
    "  --compress      with --file PATH (or -): write the file packed, a\n"
    "                  self-describing packed file, to standard output (not to a\n"
    "                  terminal)\n"
    "  --decompress    with --file PATH (or -): write the original bytes of the\n"
    "                  packed file; a damaged one is refused\n";

/// Packing reads one file and codes its bytes.
std::optional<UsageError> CheckOptions(const TraceOptions& options) {
  if (!options.file) {
    return UsageError{Quoted(options.outputOption) + " needs '--file PATH' (or '--file -')"};
  }
  if (options.text) {
    return UsageError{"'--text' and " + Quoted(options.outputOption) + " cannot be combined"};
  }
  if (options.bytes) {
    return UsageError{"'--bytes' and " + Quoted(options.outputOption) + " cannot be combined (packing codes bytes)"};
  }
  return std::nullopt;
}

TraceResult Run(const TraceRun& run) {
  const std::string path(*run.options.file);
  if (run.options.output == TraceOutput::Decompress) {
    return {WriteUnpacked(run.out, path)};
  }
  if (run.outIsTerminal) {
    return {"packed data is not written to a terminal; redirect standard output to a file or a pipe"};
  }
  return {WritePacked(run.out, path)};
}

}  // namespace

extern const TraceMode PackMode = {Options, false, CheckOptions, nullptr, Synopsis, OptionHelp, "", Run};

//===- app/trace_cli.cpp - The huffman-trace command line -----------------===//
///
/// \file
/// The run of huffman-trace: the options read, the input loaded (a text
/// counted when there is one), the chosen mode run or else the heap trace
/// written, and every error reported.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"

#include "app/check_output.h"
#include "app/encode_output.h"
#include "app/platform.h"
#include "app/text_input.h"
#include "app/trace_mode.h"
#include "app/trace_options.h"
#include "strings/write.h"
#include "text/text_coding.h"
#include "text/text_report.h"
#include "tree/huffman_builder.h"
#include "tree/tree_views.h"

#include <new>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#ifndef HUFFMAN_VERSION
#define HUFFMAN_VERSION "unknown"
#endif

namespace {

constexpr std::string_view Program = "huffman-trace";

/// Writes the trace of \p weights, the listing and a blank line, then what
/// --codes and a text add; returns a reading error of --encode's second pass
/// over the text, or an empty string.
std::string WriteTrace(std::ostream& out, const TraceOptions& options, TraceInput& input, LabelEncoding encoding,
                       bool traced) {
  const std::vector<int>& weights = input.weights;
  HuffmanBuilder builder(out, encoding, HeapSizing::ToInput);
  builder.SetTraced(traced);
  builder.CreateTree(weights.data(), static_cast<int>(weights.size()));
  builder.LevelOrder();
  out.put('\n');
  if (options.codes) {
    WriteLeafCodes(out, builder.Root());
  }
  if (!input.source) {
    return "";
  }
  const LoadedText& text = input.text;
  const std::vector<std::string> codes = CodesByPosition(builder.Root(), weights.size());
  WriteTextReport(out, text.symbols, text.names, codes, text.bytes);
  return options.encode ? WriteEncodedText(out, *input.source, text, codes) : "";
}

/// \p given with every path that leads to standard input (/dev/stdin and the
/// like, see NamesStandardInput) read as "-", so that it reads and fails as
/// "-" does and two readers of it are refused alike.
std::variant<TraceOptions, UsageError> WithStandardInputNamed(const TraceOptions& given) {
  TraceOptions options = given;
  for (std::optional<std::string_view>* path : {&options.file, &options.checkFile, &options.bitsFile}) {
    if (*path && NamesStandardInput(std::string(**path))) {
      *path = "-";
    }
  }
  for (std::string_view& path : options.files) {
    if (NamesStandardInput(std::string(path))) {
      path = "-";
    }
  }
  if (auto error = StandardInputConflict(options)) {
    return *std::move(error);
  }
  return options;
}

/// \p error, the error of reading the text of \p source into \p text; under
/// --language zh it is said in Chinese, as the trace's errors are, when the
/// text could not be opened or read or its symbols cannot be checked. O(1).
std::string TextError(const TraceOptions& options, const TextSource& source, const LoadedText& text,
                      std::string error) {
  if (!options.chinese) {
    return error;
  }
  if (options.file) {
    if (std::string chinese = ChineseInputError(source.Failure(), std::string(*options.file)); !chinese.empty()) {
      return chinese;
    }
  }
  if (std::string chinese = TextProblemMessage(text.problem, source.Name(true), true); !chinese.empty()) {
    return chinese;
  }
  return error;
}

/// The heap trace of the input, and what --codes, a text and --encode add;
/// above MaxTraceWeights without the trace unless --trace asks for it.
TraceResult RunHeapTrace(const TraceRun& run) {
  TraceInput input;
  if (std::string error = LoadTraceInput(run.options, MaxDistinctSymbols, input); !error.empty()) {
    return {std::move(error)};
  }
  const std::size_t count = input.weights.size();
  const bool traced = count <= MaxTraceWeights || run.options.trace;
  if (!traced) {
    NoteLeftOut(run.err, count,
                "the heap trace is left out above " + std::to_string(MaxTraceWeights) + " ('--trace' writes it)");
  }
  return {WriteTrace(run.out, run.options, input, run.encoding, traced)};
}

/// Runs the chosen mode, or the heap trace, on the options with every name of
/// standard input read as "-".
TraceResult RunJob(const TraceOptions& given, std::ostream& out, std::ostream& err, LabelEncoding encoding,
                   bool outIsTerminal) {
  const std::variant<TraceOptions, UsageError> named = WithStandardInputNamed(given);
  if (const auto* error = std::get_if<UsageError>(&named)) {
    return {error->message};
  }
  const TraceRun run{std::get<TraceOptions>(named), out, err, encoding, outIsTerminal};
  const TraceMode* mode = ModeOf(run.options.output);
  return mode != nullptr ? mode->run(run) : RunHeapTrace(run);
}

}  // namespace

std::string LoadTraceInput(const TraceOptions& options, std::size_t maxSymbols, TraceInput& input) {
  input.weights = options.weights;
  if (options.text) {
    input.source = TextSource::Literal(*options.text);
  } else if (options.file) {
    input.source = TextSource::File(std::string(*options.file));
  }
  if (!input.source) {
    return "";
  }
  const SymbolUnit unit = options.bytes ? SymbolUnit::Byte : SymbolUnit::CodePoint;
  if (std::string error = LoadText(*input.source, unit, options.encode, maxSymbols, input.text); !error.empty()) {
    return TextError(options, *input.source, input.text, std::move(error));
  }
  if (const auto error = CheckMergeSums(input.text.weights, options.chinese)) {
    return error->message;
  }
  input.weights = input.text.weights;
  return "";
}

void Complain(std::ostream& err, std::string_view message) {
  WriteText(err, Program);
  WriteText(err, ": ");
  WriteText(err, message);
  err.put('\n');
}

void NoteLeftOut(std::ostream& err, std::size_t symbols, std::string_view what) {
  Complain(err, "note: " + std::to_string(symbols) + " distinct symbols; " + std::string(what));
}

int RunTrace(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
             LabelEncoding localeEncoding, bool outIsTerminal) {
  bool chinese = false;  // --language zh, once the options are read
  try {
    const std::variant<TraceOptions, UsageError> parsed = ParseTraceOptions(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
      Complain(err, error->message);
      return 2;
    }
    const auto& options = std::get<TraceOptions>(parsed);
    chinese = options.chinese;
    bool right = true;
    bool refused = false;
    if (options.help) {
      WriteText(out, TraceUsage());
    } else if (options.version) {
      WriteText(out, Program);
      WriteText(out, " " HUFFMAN_VERSION "\n");
    } else {
      TraceResult result = RunJob(options, out, err, options.encoding.value_or(localeEncoding), outIsTerminal);
      if (!result.error.empty()) {
        Complain(err, result.error);
        return 2;
      }
      right = result.right;
      refused = result.refused;
    }
    if (!out.flush()) {
      Complain(err, "cannot write to standard output");
      return 1;
    }
    if (refused) {
      return 2;
    }
    return right ? 0 : TraceCheckFailedStatus;
  } catch (const std::bad_alloc&) {
    // Whatever needed the memory has been unwound and freed by now; what was
    // written stays written, and the run ends as a refusal does.
    Complain(err, chinese ? "内存不足" : "out of memory");
    return 2;
  }
}

//===- app/trace_cli.cpp - The huffman-trace command line -----------------===//
///
/// \file
/// The run of huffman-trace: the options read, the text counted when there is
/// one, the output they ask for picked, and every error reported.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"

#include "app/check_output.h"
#include "app/decode_output.h"
#include "app/encode_output.h"
#include "app/pack_output.h"
#include "app/platform.h"
#include "app/text_input.h"
#include "app/trace_options.h"
#include "heap/text_output.h"
#include "steps/html_writer.h"
#include "steps/record_output.h"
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

/// Writes "huffman-trace: MESSAGE" as one line to \p err.
void Complain(std::ostream& err, std::string_view message) {
  WriteText(err, Program);
  WriteText(err, ": ");
  WriteText(err, message);
  err.put('\n');
}

/// Writes the trace of \p weights, the listing and a blank line, then what
/// --codes and a text add; returns a reading error of --encode's second pass
/// over the text, or an empty string.
std::string WriteTrace(std::ostream& out, const TraceOptions& options, const std::vector<int>& weights,
                       TextSource* source, const LoadedText& text, LabelEncoding encoding, bool traced) {
  HuffmanBuilder builder(out, encoding, HeapSizing::ToInput);
  builder.SetTraced(traced);
  builder.CreateTree(weights.data(), static_cast<int>(weights.size()));
  builder.LevelOrder();
  out.put('\n');
  if (options.codes) {
    WriteLeafCodes(out, builder.Root());
  }
  if (source == nullptr) {
    return "";
  }
  const std::vector<std::string> codes = CodesByPosition(builder.Root(), weights.size());
  WriteTextReport(out, text.symbols, text.names, codes, text.bytes);
  return options.encode ? WriteEncodedText(out, *source, text, codes) : "";
}

/// The head and totals of \p text for --json and --html: the codes of an
/// untraced build of its counts, the totals the report writes, and the
/// first TextHeadLimit symbols of the head LoadText kept. O(symbols).
static_assert(TextHeadBytes >= TextHeadLimit * 4, "the head kept holds the symbols the record shows");

TextSummary SummarizeText(const LoadedText& text) {
  UntracedBuild build;
  build.builder.CreateTree(text.weights.data(), static_cast<int>(text.weights.size()));
  const TextTotals totals =
      CountTextTotals(text.symbols, CodesByPosition(build.builder.Root(), text.weights.size()), text.bytes);
  TextSummary summary;
  summary.bytes = text.unit == SymbolUnit::Byte;
  summary.head = SymbolIndices(text.head, text.unit, text.symbols, TextHeadLimit);
  summary.symbols = totals.symbols;
  summary.bytesCount = totals.bytes;
  summary.huffmanBits = totals.huffmanBits;
  summary.fixedWidth = totals.fixedWidth;
  summary.fixedBits = totals.fixedBits;
  summary.textBits = totals.textBits;
  summary.ratioFixed = totals.ratioFixed;
  summary.ratioText = totals.ratioText;
  return summary;
}

/// How a job ended: the complaint about the input or the reading, or whether
/// a checked trace was right.
struct JobResult {
  std::string error;
  bool right = true;
};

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
  if (auto error = StandardInputConflict(options)) {
    return *std::move(error);
  }
  return options;
}

/// Writes "huffman-trace: note: N distinct symbols; WHAT" to \p err.
void Note(std::ostream& err, std::size_t symbols, std::string_view what) {
  Complain(err, "note: " + std::to_string(symbols) + " distinct symbols; " + std::string(what));
}

/// --compress and --decompress: the file packed or unpacked; packed data
/// never goes to a terminal.
JobResult RunPack(const TraceOptions& options, std::ostream& out, bool outIsTerminal) {
  if (options.output == TraceOutput::Decompress) {
    return {WriteUnpacked(out, std::string(*options.file))};
  }
  if (outIsTerminal) {
    return {"packed data is not written to a terminal; redirect standard output to a file or a pipe"};
  }
  return {WritePacked(out, std::string(*options.file))};
}

/// --json and --html of \p weights (a text's counts when \p source is not
/// null), with their steps or, above the limits, without them and with a
/// note on \p err.
JobResult RunRecord(const TraceOptions& options, std::ostream& out, std::ostream& err, const std::vector<int>& weights,
                    const TextSource* source, const LoadedText& text) {
  const RecordFormat format = options.output == TraceOutput::Json ? RecordFormat::Json : RecordFormat::Html;
  const bool withSteps = format == RecordFormat::Json ? weights.size() <= MaxTraceWeights || options.trace
                                                      : weights.size() <= PageDrawingLimit;
  if (!withSteps) {
    Note(err, weights.size(),
         format == RecordFormat::Json
             ? "the steps are left out above " + std::to_string(MaxTraceWeights) + " ('--trace' writes them)"
             : "the page draws the steps of at most " + std::to_string(PageDrawingLimit) +
                   " and shows the codes, totals and text without them");
  }
  if (source == nullptr) {
    WriteRecordOutput(out, weights, text.names, format, nullptr, withSteps);
    return {};
  }
  const TextSummary summary = SummarizeText(text);
  WriteRecordOutput(out, weights, text.names, format, &summary, withSteps);
  return {};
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

/// Reads the text if there is one, checks its counts and writes the output;
/// notes on \p err what a big build leaves out.
JobResult RunJob(const TraceOptions& given, std::ostream& out, std::ostream& err, LabelEncoding encoding,
                 bool outIsTerminal) {
  if (given.output == TraceOutput::Html && !StepperPageEmbedded()) {
    return {"'--html' is not available in the page"};
  }
  const std::variant<TraceOptions, UsageError> named = WithStandardInputNamed(given);
  if (const auto* error = std::get_if<UsageError>(&named)) {
    return {error->message};
  }
  const auto& options = std::get<TraceOptions>(named);
  if (options.output == TraceOutput::Compress || options.output == TraceOutput::Decompress) {
    return RunPack(options, out, outIsTerminal);
  }
  std::vector<int> weights = options.weights;
  LoadedText text;
  std::optional<TextSource> source;
  if (options.text) {
    source = TextSource::Literal(*options.text);
  } else if (options.file) {
    source = TextSource::File(std::string(*options.file));
  }
  if (source) {
    const SymbolUnit unit = options.bytes ? SymbolUnit::Byte : SymbolUnit::CodePoint;
    // Only a checked trace needs a heap of at most MaxTraceWeights.
    const std::size_t maxSymbols = options.output == TraceOutput::Check ? MaxTraceWeights : MaxDistinctSymbols;
    if (std::string error = LoadText(*source, unit, options.encode, maxSymbols, text); !error.empty()) {
      return {TextError(options, *source, text, std::move(error))};
    }
    if (const auto error = CheckMergeSums(text.weights, options.chinese)) {
      return {error->message};
    }
    weights = text.weights;
  }
  switch (options.output) {
  case TraceOutput::Dot: {
    UntracedBuild build;
    build.builder.CreateTree(weights.data(), static_cast<int>(weights.size()));
    WriteDot(out, build.builder.Root(), text.names);
    return {};
  }
  case TraceOutput::Json:
  case TraceOutput::Html:
    return RunRecord(options, out, err, weights, source ? &*source : nullptr, text);
  case TraceOutput::Decode: {
    if (!options.bitsFile) {
      return {WriteDecodedText(out, options.bits, text)};
    }
    TextSource bits = TextSource::File(std::string(*options.bitsFile));
    return {WriteDecodedStream(out, bits, text)};
  }
  case TraceOutput::Check: {
    CheckOutcome outcome = WriteTraceCheck(out, options, weights, encoding);
    return {std::move(outcome.error), outcome.right};
  }
  case TraceOutput::Trace:
  case TraceOutput::Compress:
  case TraceOutput::Decompress:
    break;
  }
  const bool traced = weights.size() <= MaxTraceWeights || options.trace;
  if (!traced) {
    Note(err, weights.size(),
         "the heap trace is left out above " + std::to_string(MaxTraceWeights) + " ('--trace' writes it)");
  }
  return {WriteTrace(out, options, weights, source ? &*source : nullptr, text, encoding, traced)};
}

}  // namespace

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
    if (options.help) {
      WriteText(out, TraceUsage());
    } else if (options.version) {
      WriteText(out, Program);
      WriteText(out, " " HUFFMAN_VERSION "\n");
    } else {
      JobResult result = RunJob(options, out, err, options.encoding.value_or(localeEncoding), outIsTerminal);
      if (!result.error.empty()) {
        Complain(err, result.error);
        return 2;
      }
      right = result.right;
    }
    if (!out.flush()) {
      Complain(err, "cannot write to standard output");
      return 1;
    }
    return right ? 0 : TraceCheckFailedStatus;
  } catch (const std::bad_alloc&) {
    // Whatever needed the memory has been unwound and freed by now; what was
    // written stays written, and the run ends as a refusal does.
    Complain(err, chinese ? "内存不足" : "out of memory");
    return 2;
  }
}

//===- app/record_mode.cpp - huffman-trace --dot, --json, --html ----------===//
///
/// \file
/// The modes that write the build instead of its trace: the finished tree as
/// a Graphviz digraph, every step as JSON, and the step-by-step page; above
/// the limits of steps, the record without them and a note.
///
//===----------------------------------------------------------------------===//
#include "app/trace_mode.h"

#include "steps/html_writer.h"
#include "steps/json_writer.h"
#include "steps/record_output.h"
#include "text/text_coding.h"
#include "text/text_report.h"
#include "tree/huffman_builder.h"
#include "tree/tree_views.h"

#include <string>

namespace {

constexpr TraceOption Options[] = {
    {"--dot", false, TraceOutput::Dot},
    {"--json", false, TraceOutput::Json},
    {"--html", false, TraceOutput::Html},
};

constexpr std::string_view OptionHelp =
    "  --dot           instead of the trace, the finished tree as a Graphviz digraph\n"
    "  --json          instead of the trace, every step of the build as JSON: the\n"
    "                  heap, the sift path, the tree and the codes; with --check,\n"
    "                  the verdict as one JSON object (docs/checking.md)\n"
    "  --html          instead of the trace, a self-contained page that steps\n"
    "                  through the build (save it and open it in a browser)\n";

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

/// --json and --html of the input, with their steps or, above the limits,
/// without them and with a note.
TraceResult WriteRecord(const TraceRun& run, const TraceInput& input) {
  const RecordFormat format = run.options.output == TraceOutput::Json ? RecordFormat::Json : RecordFormat::Html;
  const std::vector<int>& weights = input.weights;
  const bool withSteps = format == RecordFormat::Json ? weights.size() <= MaxTraceWeights || run.options.trace
                                                      : weights.size() <= PageDrawingLimit;
  if (!withSteps) {
    NoteLeftOut(run.err, weights.size(),
                format == RecordFormat::Json
                    ? "the steps are left out above " + std::to_string(MaxTraceWeights) + " ('--trace' writes them)"
                    : "the page draws the steps of at most " + std::to_string(PageDrawingLimit) +
                          " and shows the codes, totals and text without them");
  }
  if (!input.source) {
    WriteRecordOutput(run.out, weights, input.text.names, format, nullptr, withSteps);
    return {};
  }
  const TextSummary summary = SummarizeText(input.text);
  WriteRecordOutput(run.out, weights, input.text.names, format, &summary, withSteps);
  return {};
}

TraceResult Run(const TraceRun& run) {
  if (run.options.output == TraceOutput::Html && !StepperPageEmbedded()) {
    return {"'--html' is not available in the page"};
  }
  TraceInput input;
  if (std::string error = LoadTraceInput(run.options, MaxDistinctSymbols, input); !error.empty()) {
    return {std::move(error)};
  }
  if (run.options.output != TraceOutput::Dot) {
    return WriteRecord(run, input);
  }
  UntracedBuild build;
  build.builder.CreateTree(input.weights.data(), static_cast<int>(input.weights.size()));
  WriteDot(run.out, build.builder.Root(), input.text.names);
  return {};
}

}  // namespace

extern const TraceMode RecordMode = {Options, false, nullptr, nullptr, "", OptionHelp, "", Run};

//===- app/compare_mode.cpp - huffman-trace --compare ---------------------===//
///
/// \file
/// The mode that builds the input by the heap and by its rivals (a sorted
/// list, a scan of an unsorted list, two queues) and writes what each cost:
/// a table, or with --json one JSON object.
///
//===----------------------------------------------------------------------===//
#include "app/trace_mode.h"
#include "compare/build_methods.h"
#include "compare/comparison_table.h"
#include "steps/json_writer.h"
#include "strings/write.h"

#include <string>
#include <utility>

namespace {

constexpr TraceOption Options[] = {
    {"--compare", false, TraceOutput::Compare},
};

constexpr std::string_view Synopsis =
    "       huffman-trace --compare [--json] (WEIGHT... | --text TEXT | --file PATH)\n";

constexpr std::string_view OptionHelp =
    "  --compare       instead of the trace, the same build by the heap, a sorted\n"
    "                  list, a scan of an unsorted list and two queues: each\n"
    "                  one's comparisons, moves and weighted path length; with\n"
    "                  --json, as one JSON object\n";

constexpr std::string_view Section =
    "Compare: every comparison of two weights is counted, the heap's as its trace\n"
    "records them (the ordering of the load included), the sorted list's and the\n"
    "queues' with the insertion sort of the leaves; a move puts one weight where it\n"
    "was not (a sum into its place, a weight shifted one place, a node of the heap\n"
    "one level up or down). Trees that break ties another way are named.\n";

TraceResult Run(const TraceRun& run) {
  TraceInput input;
  if (std::string error = LoadTraceInput(run.options, MaxDistinctSymbols, input); !error.empty()) {
    return {std::move(error)};
  }
  const BuildComparison comparison = CompareBuilds(input.weights, false);
  if (run.options.modeJson) {
    WriteText(run.out, ComparisonJson(comparison));
    run.out.put('\n');
  } else {
    WriteComparisonTable(run.out, comparison);
  }
  return {};
}

}  // namespace

extern const TraceMode CompareMode = {Options, true, nullptr, nullptr, Synopsis, OptionHelp, Section, Run};

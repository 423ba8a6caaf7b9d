//===- app/grade_mode.cpp - huffman-trace --grade -------------------------===//
///
/// \file
/// The mode that grades practice results, the files a page saves when a
/// practice ends: a gradebook row for each, as CSV or JSON, with English or
/// Chinese headers.
///
//===----------------------------------------------------------------------===//
#include "app/grade_output.h"
#include "app/trace_mode.h"

#include <string>

namespace {

constexpr TraceOption Options[] = {
    {"--grade", false, TraceOutput::Grade, nullptr, true},
    {"--language", true, std::nullopt, ReadLanguage},
};

constexpr std::string_view Synopsis = "       huffman-trace --grade [--json] [--language en|zh] FILE...\n";

constexpr std::string_view OptionHelp =
    "  --grade FILE... instead of the trace, grade the practice results in the\n"
    "                  FILEs (- for standard input): a CSV row each, or with\n"
    "                  --json a JSON array\n";

constexpr std::string_view Section =
    "Grade: each FILE is the result a page saves at the end of a practice. Every\n"
    "right answer is worked out again from its weights by the program's heap and\n"
    "tree, and the mistakes are counted from the answers; a result whose stated\n"
    "counts, verdicts or questions differ is marked consistent=no and gets the\n"
    "counted figures. A file that is not a result, one of a newer format or one\n"
    "of weights that cannot be built is named on stderr, the rest are graded, and\n"
    "the exit status is 2.\n";

/// Grading reads result files, nothing else.
std::optional<UsageError> CheckOptions(const TraceOptions& options) {
  if (options.text || options.file) {
    return UsageError{std::string(options.text ? "'--text'" : "'--file'") + " and '--grade' cannot be combined"};
  }
  if (options.files.empty()) {
    return UsageError{"'--grade' needs a result file (- for standard input)"};
  }
  return std::nullopt;
}

TraceResult Run(const TraceRun& run) {
  TraceResult result;
  result.refused = !WriteGrades(run.out, run.err, run.options);
  return result;
}

}  // namespace

extern const TraceMode GradeMode = {Options, true, CheckOptions, nullptr, Synopsis, OptionHelp, Section, Run};

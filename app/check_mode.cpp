//===- app/check_mode.cpp - huffman-trace --check, --check-text -----------===//
///
/// \file
/// The mode that checks a trace written by hand against the heap's: read from
/// a file or standard input, or given as the option's value; its verdict in
/// English or Chinese, as a line or, with --json, as one JSON object.
///
//===----------------------------------------------------------------------===//
#include "app/check_output.h"
#include "app/trace_mode.h"

#include <string>
#include <utility>

namespace {

constexpr TraceOption Options[] = {
    {"--check", true, TraceOutput::Check, SetValue<&TraceOptions::checkFile>},
    {"--check-text", true, TraceOutput::Check, SetValue<&TraceOptions::checkText>},
    {"--language", true, std::nullopt, ReadLanguage},
};

constexpr std::string_view Synopsis =
    "       huffman-trace (--check FILE | --check-text TRACE) [--language en|zh] [--json]\n"
    "                     (WEIGHT... | --text TEXT | --file PATH)\n";

constexpr std::string_view OptionHelp =
    "  --check FILE    instead of the trace, check the trace written in FILE (- for\n"
    "                  standard input) against the heap's, line by line\n"
    "  --check-text TRACE  the same for the trace TRACE itself\n"
    "  --language LANG with --check or --grade: write its messages (--grade: its\n"
    "                  headers) in en (English, the default) or zh (Chinese)\n";

constexpr std::string_view Section =
    "Check: a written trace may label its lines in gbk or utf-8, with labels of\n"
    "its own before a colon, or give the weights alone (between blanks, commas,\n"
    "'，', '、' or U+3000), and may leave out the final listing; blank lines,\n"
    "blanks around a line and what the program writes after the listing are\n"
    "ignored; CR, LF and CR LF end lines. A right trace gets one line saying so\n"
    "and exit status 0; otherwise the first wrong, missing or extra line is\n"
    "reported as 'line N: ...' with what the heap gives and why, and the exit\n"
    "status is 4. The report is written in the labels' encoding (--encoding).\n";

TraceResult Run(const TraceRun& run) {
  TraceInput input;
  // The trace is checked line by line: a text's heap is at most MaxTraceWeights.
  if (std::string error = LoadTraceInput(run.options, MaxTraceWeights, input); !error.empty()) {
    return {std::move(error)};
  }
  CheckOutcome outcome = WriteTraceCheck(run.out, run.options, input.weights, run.encoding);
  return {std::move(outcome.error), outcome.right};
}

}  // namespace

extern const TraceMode CheckMode = {Options, true, nullptr, nullptr, Synopsis, OptionHelp, Section, Run};

//===- app/check_output.cpp - huffman-trace --check -----------------------===//
///
/// \file
/// Reads the written trace in blocks up to its limit, and hands it with the
/// record of the build to the check.
///
//===----------------------------------------------------------------------===//
#include "app/check_output.h"

#include "app/text_input.h"
#include "check/trace_check.h"
#include "heap/text_output.h"
#include "steps/step_record.h"

#include <variant>

namespace {

/// Reads the whole written trace into \p text; the error, or an empty string.
std::string ReadTrace(const TraceOptions& options, std::string& text, std::string& name) {
  if (options.checkText) {
    name = "the trace";
    text = std::string(*options.checkText);
    return text.size() > MaxWrittenTrace ? "the trace is longer than 1 MiB" : "";
  }
  const std::string path(*options.checkFile);
  name = path == "-" ? "standard input" : Quoted(path);
  TextSource source = TextSource::File(path);
  bool tooLong = false;
  std::string error = source.Pass(
      [&](std::string_view block) {
        tooLong = text.size() + block.size() > MaxWrittenTrace;
        if (!tooLong) {
          text.append(block);
        }
        return !tooLong;
      },
      false);
  if (error.empty() && tooLong) {
    error = "the trace in " + name + " is longer than 1 MiB";
  }
  return error;
}

}  // namespace

CheckOutcome WriteTraceCheck(std::ostream& out, const TraceOptions& options, const std::vector<int>& weights) {
  std::string text;
  std::string name;
  if (std::string error = ReadTrace(options, text, name); !error.empty()) {
    return {std::move(error), false};
  }
  const std::variant<WrittenTrace, TraceReadError> written = ReadWrittenTrace(text);
  if (const auto* error = std::get_if<TraceReadError>(&written)) {
    return {"line " + std::to_string(error->line) + " of " + name + ": " + error->what, false};
  }
  const TraceCheck check = CheckWrittenTrace(RecordBuild(weights), std::get<WrittenTrace>(written));
  WriteText(out, CheckReport(check));
  out.put('\n');
  return {"", check.verdict == CheckVerdict::Right};
}

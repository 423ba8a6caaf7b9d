//===- steps/record_output.cpp - huffman-trace --json and --html ----------===//
///
/// \file
/// Records a build and hands the record to the JSON or the page writer.
///
//===----------------------------------------------------------------------===//
#include "steps/record_output.h"

#include "compare/build_methods.h"
#include "steps/html_writer.h"
#include "steps/json_writer.h"
#include "steps/step_record.h"
#include "strings/write.h"

void WriteRecordOutput(std::ostream& out, const std::vector<int>& weights, const std::vector<std::string>& symbols,
                       RecordFormat format, const TextSummary* text, bool withSteps) {
  const BuildRecord record = RecordBuild(weights, withSteps);
  // The rivals' merges stand beside the heap's steps, and go with them.
  const BuildComparison comparison = CompareBuilds(weights, withSteps);
  switch (format) {
  case RecordFormat::Json:
    WriteText(out, RecordJson(record, symbols, 2, JsonDetail::Full, text, &comparison));
    out.put('\n');
    break;
  case RecordFormat::Html:
    WriteHtml(out, record, symbols, text, &comparison);
    break;
  }
}

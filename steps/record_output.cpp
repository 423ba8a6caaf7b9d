//===- steps/record_output.cpp - huffman-trace --json and --html ----------===//
///
/// \file
/// Records a build and hands it to the JSON or the page writer: the JSON step
/// by step as the build makes it, the page (at most PageDrawingLimit weights'
/// steps) as a whole record.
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
  // The rivals' merges stand beside the heap's steps, and go with them.
  const BuildComparison comparison = CompareBuilds(weights, withSteps);
  switch (format) {
  case RecordFormat::Json: {
    RecordJsonWriter writer(out, symbols, 2);
    writer.WriteHead(weights, text);
    const BuildRecord record =
        RecordBuild(weights, withSteps, [&writer](const StepRecord& step) { writer.WriteStep(step); });
    writer.WriteTail(record, &comparison);
    out.put('\n');
    break;
  }
  case RecordFormat::Html:
    WriteHtml(out, RecordBuild(weights, withSteps), symbols, text, &comparison);
    break;
  }
}

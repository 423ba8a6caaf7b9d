//===- steps/html_writer.cpp - A build record as a step-by-step page ------===//
///
/// \file
/// The page's head, with a policy that allows nothing from outside and no
/// script but the page's own (by its hash, written into the embedded policy
/// at build time), then the embedded markup, style and script, and the record
/// as JSON data, which is never run.
///
//===----------------------------------------------------------------------===//
#include "steps/html_writer.h"

#include "steps/json_writer.h"
#include "steps/web_assets.h"
#include "strings/write.h"

std::string ScriptSafeJson(std::string_view json) {
  std::string safe;
  safe.reserve(json.size());
  for (const char c : json) {
    if (c == '<') {
      safe += "\\u003c";  // '<' stands only inside strings, where the escape means the same
    } else {
      safe += c;
    }
  }
  return safe;
}

bool StepperPageEmbedded() { return !WebStepperScript.empty(); }

void WriteHtml(std::ostream& out, const BuildRecord& record, const std::vector<std::string>& symbols,
               const TextSummary* text, const BuildComparison* comparison) {
  WriteText(out, "<!DOCTYPE html>\n<html lang=\"en\" data-steps=\"");
  WriteDecimal(out, static_cast<long long>(record.steps.size()));
  WriteText(out, "\">\n<head>\n<meta charset=\"utf-8\">\n");
  WriteText(out, WebPolicyMeta);
  WriteText(out,
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>Huffman build, step by step</title>\n<style>\n");
  WriteText(out, WebStepperCss);
  WriteText(out, "</style>\n</head>\n<body>\n");
  WriteText(out, WebStepperMarkup);
  WriteText(out, R"(<script type="application/json" id="huffman-data">)");
  WriteText(out, ScriptSafeJson(RecordJson(record, symbols, -1, JsonDetail::Compact, text, comparison)));
  // The policy allows this script by the hash of its text, byte for byte:
  // the element holds the embedded script and nothing else.
  WriteText(out, "</script>\n<script>");
  WriteText(out, WebStepperScript);
  WriteText(out, "</script>\n</body>\n</html>\n");
}

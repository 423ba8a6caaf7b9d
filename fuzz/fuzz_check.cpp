//===- fuzz/fuzz_check.cpp - Fuzz the reading and checking of written traces ===//
///
/// \file
/// The first byte gives 2 to 9 small weights from the bytes after it; the
/// next byte picks the written trace: the rest as raw bytes, or the heap's own
/// trace (labels in UTF-8, GBK or none) with the rest as byte edits (pairs of
/// place and byte: overwrite, insert or delete). huffman-trace --check-text
/// runs on it in English and Chinese, as a line and as JSON, and it aborts
/// unless: the status is 0, 2 or 4; a right trace is status 0 and the JSON
/// verdict "right", every other verdict status 4 with its line from 1 to one
/// past the text's last; the JSON parses and its message is the line's
/// report; an unedited trace of the heap's own is right; a read error is one
/// line on stderr and nothing on stdout.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"
#include "check/gbk_text.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Run {
  int status = 0;
  std::string out;
  std::string err;
};

Run RunArgs(const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  Run run;
  run.status = RunTrace(views, out, err, LabelEncoding::Utf8);
  run.out = out.str();
  run.err = err.str();
  return run;
}

void Fail(const char* what, const std::string& trace) {
  std::fprintf(stderr, "%s for the trace:\n%s\n", what, trace.c_str());
  std::abort();
}

/// The number of lines of \p text, as CR, LF and CR LF end them.
int LineCount(std::string_view text) {
  int lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines + (text.empty() || text.back() == '\n' || text.back() == '\r' ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::size_t count = 2 + data[0] % 8U;
  if (size < 2 + count) {
    return 0;
  }
  std::vector<std::string> weights = {"--"};
  for (std::size_t i = 0; i < count; ++i) {
    weights.push_back(std::to_string(static_cast<int>(data[1 + i] % 24U) - 4));
  }
  const std::uint8_t mode = data[1 + count];
  const std::uint8_t* rest = data + 2 + count;
  const std::size_t restSize = size - 2 - count;
  std::string trace;
  bool edited = restSize > 0;
  if (mode % 4U == 0) {
    trace.assign(reinterpret_cast<const char*>(rest), restSize);
  } else {
    std::vector<std::string> args = {mode % 4U == 1 ? "--encoding=utf-8" : "--encoding=gbk"};
    args.insert(args.end(), weights.begin(), weights.end());
    const Run own = RunArgs(args);
    if (own.status != 0) {
      return 0;  // weights no tree can be built of
    }
    trace = own.out;
    if (mode % 4U == 3) {  // numbers alone
      std::string plain;
      std::istringstream lines(trace);
      for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(':');
        const std::size_t wide = line.find("\xA3\xBA");
        plain += (wide != std::string::npos    ? line.substr(wide + 2)
                  : colon != std::string::npos ? line.substr(colon + 1)
                                               : line) +
                 "\n";
      }
      trace = plain;
    }
    for (std::size_t i = 0; i + 1 < restSize; i += 2) {
      const std::size_t at = trace.empty() ? 0 : rest[i] % trace.size();
      switch (rest[i + 1] % 4U) {
      case 0:
        trace.erase(at, 1);
        break;
      case 1:
        trace.insert(at, 1, static_cast<char>(rest[i + 1] >> 2U));
        break;
      default:
        if (!trace.empty()) {
          trace[at] = static_cast<char>(rest[i + 1]);
        }
      }
    }
  }
  for (const char* language : {"en", "zh"}) {
    std::vector<std::string> args = {"--check-text", trace, "--language", language, "--encoding=utf-8"};
    args.insert(args.end(), weights.begin(), weights.end());
    const Run line = RunArgs(args);
    args.insert(args.begin(), "--json");
    const Run json = RunArgs(args);
    if (line.status != json.status) {
      Fail("the line and the JSON differ in status", trace);
    }
    if (line.status == 2) {
      if (!line.out.empty() || line.err.rfind("huffman-trace: ", 0) != 0 ||
          line.err.find('\n') + 1 != line.err.size() || line.err != json.err) {
        Fail("a read error is not one line on stderr", trace);
      }
      continue;
    }
    if ((line.status != 0 && line.status != 4) || !line.err.empty() || line.out.empty() || line.out.back() != '\n') {
      Fail("a check ended with an unexpected status or output", trace);
    }
    if (!nlohmann::json::accept(json.out)) {
      Fail("the JSON form does not parse", trace);
    }
    const nlohmann::json verdict = nlohmann::json::parse(json.out);
    if (verdict["message"] != line.out.substr(0, line.out.size() - 1)) {
      Fail("the JSON message is not the report", trace);
    }
    if ((verdict["verdict"] == "right") != (line.status == 0)) {
      Fail("the verdict and the status disagree", trace);
    }
    if (line.status == 4 && (verdict["line"] < 1 || verdict["line"] > LineCount(trace) + 1)) {
      Fail("the report names a line the text does not have", trace);
    }
    if (mode % 4U != 0 && !edited && line.status != 0) {
      Fail("the heap's own trace is not right", trace);
    }
    // The report converts to GBK without a fault, every character of its own known.
    if (verdict["verdict"] == "right" && !GbkWritable(line.out)) {
      Fail("a right trace's report has a character GBK cannot show", trace);
    }
    (void)Utf8ToGbk(line.out);
  }
  return 0;
}

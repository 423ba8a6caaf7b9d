//===- web/wasm_entry.cpp - huffman-trace for the page, in WebAssembly ----===//
///
/// \file
/// The page's way into the program: run(args) runs huffman-trace's own
/// command line (RunTrace) on an argument list from JavaScript and hands back
/// its status and what it wrote, so the page checks input and builds the tree
/// with exactly the code the programs run.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"

#include <emscripten/bind.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// What one run of huffman-trace gave: its exit status, stdout and stderr.
struct WebRun {
  int status = 0;
  std::string out;
  std::string err;
};

/// Runs huffman-trace on \p args (a JavaScript array of strings), labels in
/// UTF-8. O(the run).
WebRun Run(const emscripten::val& args) {
  const std::vector<std::string> words = emscripten::vecFromJSArray<std::string>(args);
  const std::vector<std::string_view> views(words.begin(), words.end());
  std::ostringstream out;
  std::ostringstream err;
  WebRun run;
  run.status = RunTrace(views, out, err, LabelEncoding::Utf8);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace

EMSCRIPTEN_BINDINGS(huffman) {
  emscripten::value_object<WebRun>("WebRun")
      .field("status", &WebRun::status)
      .field("out", &WebRun::out)
      .field("err", &WebRun::err);
  emscripten::function("run", &Run);
}

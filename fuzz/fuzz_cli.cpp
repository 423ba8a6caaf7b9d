//===- fuzz/fuzz_cli.cpp - Fuzz huffman-trace's command line --------------===//
///
/// \file
/// Turns fuzzer input into an argument list (options of every mode, their
/// values, weights, "--" and garbage), runs RunTrace on it, and aborts unless:
/// the status is 0, 1, 2 or 4 (a checked trace that is not right, one line
/// "line N: ..." on stdout, or its Chinese or JSON form); a usage error leaves
/// stdout empty (but for what bits read from a stream decoded before a fault)
/// and writes one line starting "huffman-trace: " (--grade a line for each
/// file it refused, beside the gradebook); a successful trace of weights passes the
/// checker's trace checks, and a successful --json (or --compare --json) is a
/// JSON document.
///
/// Each input byte picks a token: below the dictionary's size, that entry;
/// below 200, a small weight; from 200, a 32-bit weight from the next four
/// bytes.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"
#include "huffman_checker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

const std::vector<std::string> Dictionary = {
    "--encoding",
    "gbk",
    "utf-8",
    "--encoding=gbk",
    "--encoding=utf-8",
    "--encoding=x",
    "--codes",
    "--dot",
    "--json",
    "--html",
    "--text",
    "--file",
    "/dev/null",
    "/nonexistent",
    "--bytes",
    "--encode",
    "--decode",
    "0101",
    "--help",
    "--version",
    "--",
    "-x",
    "abc",
    "",
    "2147483647",
    "-2147483648",
    "1",
    "0",
    "-1",
    "中文",
    "\xFF",
    "aaaa",
    "--text=ab c",
    "--decode=1",
    "=",
    "--bogus",
    "abracadabra",
    "--check",
    "--check-text",
    "--check-text=1 3 2 6 4 5",
    "-",
    "@/dev/null",
    "@/dev/stdin",
    "--decode=-",
    "--decode=@/dev/stdin",
    "@",
    "--language",
    "zh",
    "--compress",
    "--decompress",
    "--grade",
    "--compare",
};

void Fail(const char* what, const std::vector<std::string>& args) {
  std::fprintf(stderr, "%s for:", what);
  for (const std::string& arg : args) {
    std::fprintf(stderr, " '%s'", arg.c_str());
  }
  std::fprintf(stderr, "\n");
  std::abort();
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

/// Whether the arguments ask for --grade: as an option, not as the value of
/// the option before it ("--text --grade"), and before any "--".
bool Grading(const std::vector<std::string>& args) {
  static const std::vector<std::string> valued = {"--encoding", "--text",       "--file",    "--decode",
                                                  "--check",    "--check-text", "--language"};
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    if (std::find(valued.begin(), valued.end(), args[i]) != valued.end()) {
      ++i;
    } else if (args[i] == "--grade") {
      return true;
    }
  }
  return false;
}

/// Whether \p text is lines, each "huffman-trace: ..." ended by a newline.
bool Complaints(std::string_view text) {
  if (text.empty() || text.back() != '\n') {
    return false;
  }
  for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    if (!StartsWith(text.substr(at), "huffman-trace: ")) {
      return false;
    }
  }
  return true;
}

/// For a run that used weights and the plain trace, the weights and the label
/// encoding, worked out from the arguments as a user reads them.
bool PlainTrace(const std::vector<std::string>& args, std::vector<int>& weights, LabelEncoding& encoding) {
  for (const std::string& arg : args) {
    if (arg == "--") {
      break;
    }
    if (arg == "--help" || arg == "--version") {
      return false;  // answered whatever else the arguments say
    }
  }
  bool ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool option = !ended && arg.size() > 1 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9');
    if (!option) {
      int value = 0;
      std::from_chars(arg.data(), arg.data() + arg.size(), value);
      weights.push_back(value);
    } else if (arg == "--") {
      ended = true;
    } else if (arg == "--encoding" || StartsWith(arg, "--encoding=")) {
      const std::string value = arg == "--encoding" ? args[++i] : arg.substr(11);
      encoding = value == "utf-8" ? LabelEncoding::Utf8 : LabelEncoding::Gbk;
    } else if (arg != "--codes") {
      return false;  // another mode, or text input
    }
  }
  return true;
}

}  // namespace

/// Standard input becomes a file of bits, so that "-" and "@/dev/stdin" (for
/// --decode, --file and --check alike) read something and never wait.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::FILE* bits = std::tmpfile();
  if (bits == nullptr || std::fputs("0110 1\n", bits) < 0 || std::fflush(bits) != 0 ||
      dup2(fileno(bits), STDIN_FILENO) < 0) {
    std::perror("fuzz_cli: cannot give standard input a file of bits");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  for (std::size_t i = 0; i < size && args.size() < 120; ++i) {
    if (data[i] < Dictionary.size()) {
      args.push_back(Dictionary[data[i]]);
    } else if (data[i] < 200) {
      args.push_back(std::to_string(static_cast<int>(data[i] - Dictionary.size()) - 10));
    } else {
      std::uint32_t raw = 0;
      for (int b = 0; b < 4; ++b) {
        raw = (raw << 8U) | (++i < size ? data[i] : 0U);
      }
      args.push_back(std::to_string(static_cast<std::int32_t>(raw)));
    }
  }
  std::rewind(stdin);  // every run reads the same bits from standard input
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunTrace(views, out, err, LabelEncoding::Gbk);
  const std::string errText = err.str();
  if ((status < 0 || status > 2) && status != TraceCheckFailedStatus) {
    Fail("a status other than 0, 1, 2 or that of a wrong checked trace", args);
  }
  const std::string outText = out.str();
  // A report in Chinese opens with "第 " in the labels' encoding: GBK, or
  // UTF-8 under --encoding utf-8.
  const bool reportOpens = StartsWith(outText, "line ") || StartsWith(outText, "\xB5\xDA ") ||
                           StartsWith(outText, "\xE7\xAC\xAC ") || StartsWith(outText, "{\"verdict\"");
  if (status == TraceCheckFailedStatus &&
      (!reportOpens || std::count(outText.begin(), outText.end(), '\n') != 1 || !errText.empty())) {
    Fail("a wrong checked trace that is not one line on stdout alone", args);
  }
  // Bits read from a stream are written as they decode, and the blocks of a
  // packed file as they check, so a fault in them may follow some output.
  const bool streamFault = errText.find(": cannot decode bit ") != std::string::npos ||
                           std::find(args.begin(), args.end(), "--decompress") != args.end();
  // --grade names each file it refuses on a line of its own, and writes the
  // gradebook of the rest (its header at least) after them.
  const bool grading = !outText.empty() && Grading(args);
  const auto lines = std::count(errText.begin(), errText.end(), '\n');
  if (status == 2 && grading) {
    const bool gradebook =
        StartsWith(outText, "name,") || StartsWith(outText, "\xE5\xA7\x93\xE5\x90\x8D,") || StartsWith(outText, "[");
    if (!Complaints(errText) || !gradebook) {
      Fail("a refused result file that is not named on stderr beside the gradebook", args);
    }
  } else if (status == 2 && ((!out.str().empty() && !streamFault) || !Complaints(errText) || lines != 1)) {
    Fail("a usage error that is not one line on stderr alone", args);
  }
  if (status != 0) {
    return 0;
  }
  if (!errText.empty()) {
    Fail("a success that wrote to stderr", args);
  }
  std::vector<int> weights;
  LabelEncoding encoding = LabelEncoding::Gbk;
  if (PlainTrace(args, weights, encoding)) {
    std::string text = out.str();
    std::size_t end = 0;
    for (std::size_t line = 0; line < 3 * (weights.size() - 1); ++line) {
      end = text.find('\n', end) + 1;
    }
    if (const std::string failure = CheckTrace(weights, std::string_view(text).substr(0, end), encoding);
        !failure.empty()) {
      Fail(failure.c_str(), args);
    }
  } else if ((out.str().rfind("{\n  \"weights\"", 0) == 0 || out.str().rfind("{\n  \"methods\"", 0) == 0) &&
             !nlohmann::json::accept(out.str())) {
    Fail("--json that is not JSON", args);
  }
  return 0;
}

//===- fuzz/fuzz_huffpack_options.cpp - Fuzz huffpack's option parsing ----===//
///
/// \file
/// Turns fuzzer input into an argument list (huffpack's options, clustered
/// or not, their values, "--", "-", names and garbage), parses it with
/// ParseHuffpackOptions, and aborts unless: -h as the first argument is
/// answered whatever else is there; a usage error is one line with no line
/// break; and accepted options hold together: a mode that writes nothing has
/// no output and no --rm, -c and -o exclude each other, -o names one output,
/// packing to standard output packs one file, and every file is an argument
/// given (after "--", or not starting with '-', or "-").
///
/// Each input byte below the dictionary's size picks that entry; any other
/// starts a word of the bytes up to the next 0 byte.
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_mode.h"
#include "app/huffpack_options.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string> Dictionary = {
    "-d",
    "-c",
    "-o",
    "-f",
    "-k",
    "--rm",
    "-r",
    "-t",
    "-l",
    "-q",
    "-v",
    "-T",
    "-T0",
    "-T4",
    "-V",
    "-h",
    "--",
    "-",
    "--decompress",
    "--stdout",
    "--force",
    "--keep",
    "--recursive",
    "--test",
    "--list",
    "--quiet",
    "--verbose",
    "--threads",
    "--threads=2",
    "--progress",
    "--no-progress",
    "--version",
    "--help",
    "-dc",
    "-tv",
    "-lq",
    "-oOUT",
    "a",
    "b.hp",
    "4",
    "x",
};

void Check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < size && words.size() < 24; ++i) {
    if (data[i] < Dictionary.size()) {
      words.push_back(Dictionary[data[i]]);
      continue;
    }
    std::string word;
    for (; i < size && data[i] != 0; ++i) {
      word += static_cast<char>(data[i]);
    }
    words.push_back(word);
  }
  const std::vector<std::string_view> args(words.begin(), words.end());
  const auto parsed = ParseHuffpackOptions(args);
  // The first argument is never an option's value.
  const bool helpFirst = !args.empty() && (args[0] == "-h" || args[0] == "--help");
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    Check(!helpFirst);
    Check(!error->message.empty() && error->message.find('\n') == std::string::npos);
    return 0;
  }
  const HuffpackOptions& options = std::get<HuffpackOptions>(parsed);
  Check(options.help || !helpFirst);
  if (options.help || options.version) {
    return 0;
  }
  const HuffpackMode& mode = HuffpackModeOf(options.action);
  Check(mode.writes || (!options.toStdout && !options.output && !options.removeSource));
  Check(!(options.toStdout && options.output));
  Check(!options.output || (options.files.size() <= 1 && !options.recursive));
  Check(!(mode.writesPacked && options.toStdout && options.files.size() > 1));
  for (const std::string_view file : options.files) {
    Check(std::find(args.begin(), args.end(), file) != args.end());
  }
  return 0;
}

//===- app/trace_cli.cpp - The huffman-trace command line -----------------===//
///
/// \file
/// Argument checking, the three kinds of output, and the reporting of usage
/// and write errors of huffman-trace.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"

#include "heap/minheap.h"
#include "heap/text_output.h"
#include "steps/html_writer.h"
#include "steps/json_writer.h"
#include "steps/step_record.h"
#include "tree/huffman_builder.h"
#include "tree/tree_views.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#ifndef HUFFMAN_VERSION
#define HUFFMAN_VERSION "unknown"
#endif

namespace {

constexpr std::string_view Program = "huffman-trace";
constexpr std::size_t MinWeights = 2;
constexpr std::size_t MaxWeights = HeapCapacity;

constexpr std::string_view Usage =
    "Usage: huffman-trace [--encoding gbk|utf-8] [--codes | --dot | --json | --html] WEIGHT...\n"
    "Build a Huffman tree over 2 to 100 WEIGHTs (decimal 32-bit integers) and show\n"
    "how a min-heap drives it: the heap after every removal and every insertion,\n"
    "then the finished tree in breadth-first order.\n"
    "\n"
    "  --encoding ENC  write the labels in gbk or utf-8 (default: utf-8 when the\n"
    "                  locale's codeset is UTF-8, gbk otherwise)\n"
    "  --codes         after the listing, each leaf's code (0 left, 1 right) from\n"
    "                  left to right, then the weighted path length\n"
    "  --dot           instead of the trace, the finished tree as a Graphviz digraph\n"
    "  --json          instead of the trace, every step of the build as JSON: the\n"
    "                  heap, the sift path, the tree and the codes\n"
    "  --html          instead of the trace, a self-contained page that steps\n"
    "                  through the build (save it and open it in a browser)\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

/// What huffman-trace writes: the trace, or one of the outputs that replace it.
enum class Output { Trace, Dot, Json, Html };

struct Options {
  std::optional<LabelEncoding> encoding;
  bool codes = false;
  Output output = Output::Trace;
  std::string_view outputOption;  // the option that chose the output
  std::string_view conflict;      // a second output option, or --codes with one
  bool help = false;
  bool version = false;
  std::vector<int> weights;
};

/// A usage error: the one line that goes to stderr, without program name.
struct UsageError {
  std::string message;
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::optional<UsageError> ParseWeight(std::string_view text, std::vector<int>& weights) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::result_out_of_range && ptr == end) {
    return UsageError{"weight " + Quoted(text) + " is outside the 32-bit range"};
  }
  if (text.empty() || error != std::errc() || ptr != end) {
    return UsageError{"weight " + Quoted(text) + " is not a decimal integer"};
  }
  weights.push_back(value);
  return std::nullopt;
}

std::optional<UsageError> ParseEncoding(std::string_view text, Options& options) {
  if (text == "gbk") {
    options.encoding = LabelEncoding::Gbk;
  } else if (text == "utf-8") {
    options.encoding = LabelEncoding::Utf8;
  } else {
    return UsageError{"unknown encoding " + Quoted(text) + " (use gbk or utf-8)"};
  }
  return std::nullopt;
}

/// Takes the option at args[i], and its value when it has one (moving i past it).
std::optional<UsageError> ParseOption(const std::vector<std::string_view>& args, std::size_t& i, Options& options) {
  const std::string_view arg = args[i];
  constexpr std::string_view EncodingEquals = "--encoding=";
  constexpr std::pair<std::string_view, Output> Outputs[] = {
      {"--dot", Output::Dot}, {"--json", Output::Json}, {"--html", Output::Html}};
  for (const auto& [name, output] : Outputs) {
    if (arg == name) {
      if (options.outputOption.empty()) {
        options.outputOption = name;
        options.output = output;
      } else if (options.conflict.empty() && name != options.outputOption) {
        options.conflict = name;
      }
      return std::nullopt;
    }
  }
  if (arg == "--codes") {
    options.codes = true;
  } else if (arg == "--encoding") {
    if (i + 1 == args.size()) {
      return UsageError{"option '--encoding' needs a value (gbk or utf-8)"};
    }
    return ParseEncoding(args[++i], options);
  } else if (arg.substr(0, EncodingEquals.size()) == EncodingEquals) {
    return ParseEncoding(arg.substr(EncodingEquals.size()), options);
  } else {
    return UsageError{"unknown option " + Quoted(arg)};
  }
  return std::nullopt;
}

std::optional<UsageError> Parse(const std::vector<std::string_view>& args, Options& options) {
  // A request for help or the version is answered whatever else is wrong.
  for (const std::string_view arg : args) {
    if (arg == "--") {
      break;
    }
    options.help = options.help || arg == "--help";
    options.version = options.version || arg == "--version";
  }
  if (options.help || options.version) {
    return std::nullopt;
  }
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // "-5" is a weight; "--x", and "-" followed by anything but a digit, are options.
    const bool looksLikeOption =
        !optionsEnded && arg.size() > 1 && arg[0] == '-' && std::isdigit(static_cast<unsigned char>(arg[1])) == 0;
    std::optional<UsageError> error;
    if (!looksLikeOption) {
      error = ParseWeight(arg, options.weights);
    } else if (arg == "--") {
      optionsEnded = true;
    } else {
      error = ParseOption(args, i, options);
    }
    if (error) {
      return error;
    }
  }
  if (!options.conflict.empty()) {
    return UsageError{Quoted(options.outputOption) + " and " + Quoted(options.conflict) + " cannot be combined"};
  }
  if (options.codes && options.output != Output::Trace) {
    return UsageError{"'--codes' and " + Quoted(options.outputOption) + " cannot be combined"};
  }
  const std::size_t count = options.weights.size();
  if (count < MinWeights || count > MaxWeights) {
    return UsageError{std::to_string(count) + (count == 1 ? " weight" : " weights") + " given; " +
                      std::to_string(MinWeights) + " to " + std::to_string(MaxWeights) + " are needed"};
  }
  if (const auto sum = OverflowingMergeSum(options.weights.data(), static_cast<int>(count))) {
    return UsageError{"merging these weights makes " + std::to_string(*sum) + ", outside the 32-bit range"};
  }
  return std::nullopt;
}

void WriteCodes(std::ostream& out, const HuffmanNode* root) {
  const std::vector<LeafCode> codes = LeafCodes(root);
  for (const LeafCode& leaf : codes) {
    WriteDecimal(out, leaf.weight);
    out.put(' ');
    WriteText(out, leaf.code);
    out.put('\n');
  }
  WriteText(out, "WPL ");
  WriteDecimal(out, WeightedPathLength(codes));
  out.put('\n');
}

void WriteOutput(const Options& options, std::ostream& out, LabelEncoding encoding) {
  const int count = static_cast<int>(options.weights.size());
  switch (options.output) {
  case Output::Dot: {
    std::ostream discard(nullptr);  // the trace is not wanted, only the tree
    HuffmanBuilder builder(discard, encoding);
    builder.CreateTree(options.weights.data(), count);
    WriteDot(out, builder.Root());
    return;
  }
  case Output::Json:
    WriteText(out, RecordJson(RecordBuild(options.weights), {}, 2));
    out.put('\n');
    return;
  case Output::Html:
    WriteHtml(out, RecordBuild(options.weights), {});
    return;
  case Output::Trace:
    break;
  }
  HuffmanBuilder builder(out, encoding);
  builder.CreateTree(options.weights.data(), count);
  builder.LevelOrder();
  out.put('\n');
  if (options.codes) {
    WriteCodes(out, builder.Root());
  }
}

/// Writes "huffman-trace: MESSAGE" as one line to \p err.
void Complain(std::ostream& err, std::string_view message) {
  WriteText(err, Program);
  WriteText(err, ": ");
  WriteText(err, message);
  err.put('\n');
}

}  // namespace

LabelEncoding EncodingFromLocale(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* setting : {lcAll, lcCtype, lang}) {
    if (setting == nullptr || *setting == '\0') {
      continue;
    }
    // language[_territory][.codeset][@modifier]
    std::string_view locale(setting);
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) {
      return LabelEncoding::Gbk;
    }
    std::string_view codeset = locale.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    const bool utf8 = EqualsIgnoringCase(codeset, "UTF-8") || EqualsIgnoringCase(codeset, "UTF8");
    return utf8 ? LabelEncoding::Utf8 : LabelEncoding::Gbk;
  }
  return LabelEncoding::Gbk;
}

int RunTrace(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
             LabelEncoding localeEncoding) {
  Options options;
  if (const auto error = Parse(args, options)) {
    Complain(err, error->message);
    return 2;
  }
  if (options.help) {
    WriteText(out, Usage);
  } else if (options.version) {
    WriteText(out, Program);
    WriteText(out, " " HUFFMAN_VERSION "\n");
  } else {
    WriteOutput(options, out, options.encoding.value_or(localeEncoding));
  }
  if (!out.flush()) {
    Complain(err, "cannot write to standard output");
    return 1;
  }
  return 0;
}

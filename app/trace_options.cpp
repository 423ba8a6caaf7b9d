//===- app/trace_options.cpp - The options of huffman-trace ---------------===//
///
/// \file
/// The reading of the argument list option by option, the checks of options
/// that exclude or need each other, and the help text.
///
//===----------------------------------------------------------------------===//
#include "app/trace_options.h"

#include "strings/quoted.h"
#include "tree/huffman_builder.h"

#include <cctype>
#include <charconv>
#include <system_error>
#include <utility>

namespace {

constexpr std::string_view Usage =
    "Usage: huffman-trace [OPTION]... WEIGHT...\n"
    "       huffman-trace [OPTION]... (--text TEXT | --file PATH) [--bytes] [--encode | --decode BITS]\n"
    "       huffman-trace (--check FILE | --check-text TRACE) [--language en|zh] [--json]\n"
    "                     (WEIGHT... | --text TEXT | --file PATH)\n"
    "       huffman-trace (--compress | --decompress) --file PATH\n"
    "Build a Huffman tree over 2 to 100 WEIGHTs (decimal 32-bit integers), or over the\n"
    "symbol counts of a text, and show how a min-heap drives it: the heap after every\n"
    "removal and every insertion, then the finished tree in breadth-first order.\n"
    "\n"
    "  --encoding ENC  write the labels in gbk or utf-8 (default: utf-8 when the\n"
    "                  locale's codeset is UTF-8, gbk otherwise)\n"
    "  --codes         after the listing, each leaf's code (0 left, 1 right) from\n"
    "                  left to right, then the weighted path length\n"
    "  --dot           instead of the trace, the finished tree as a Graphviz digraph\n"
    "  --json          instead of the trace, every step of the build as JSON: the\n"
    "                  heap, the sift path, the tree and the codes; with --check,\n"
    "                  the verdict as one JSON object (see the README)\n"
    "  --html          instead of the trace, a self-contained page that steps\n"
    "                  through the build (save it and open it in a browser)\n"
    "  --check FILE    instead of the trace, check the trace written in FILE (- for\n"
    "                  standard input) against the heap's, line by line\n"
    "  --check-text TRACE  the same for the trace TRACE itself\n"
    "  --language LANG with --check: write its messages in en (English, the\n"
    "                  default) or zh (Chinese)\n"
    "  --compress      with --file PATH (or -): write the file packed, a\n"
    "                  self-describing packed file, to standard output (not to a\n"
    "                  terminal)\n"
    "  --decompress    with --file PATH (or -): write the original bytes of the\n"
    "                  packed file; a damaged one is refused\n"
    "\n"
    "Text:\n"
    "  --text TEXT     code TEXT: its symbols are Unicode code points of UTF-8\n"
    "  --file PATH     code the file at PATH (- for standard input), read in blocks\n"
    "  --bytes         count bytes instead of code points (any data)\n"
    "  --encode        add the whole text's bit string as one line\n"
    "  --trace         write the heap trace (or --json's steps) above 100 distinct\n"
    "                  symbols too, where it is left out: 2n lines of up to n weights\n"
    "  --decode BITS   instead of the trace, decode BITS with the text's tree and\n"
    "                  write the decoded text; BITS - reads them from standard\n"
    "                  input, @PATH from the file at PATH (in blocks, white space\n"
    "                  around them ignored)\n"
    "The weights are the symbols' counts, loaded into the heap in ascending code\n"
    "point (or byte) order. After the listing comes one line per symbol: the symbol\n"
    "(U+0020 and so on for spaces, controls and invisible characters; 0x0A and so\n"
    "on for bytes that are not visible ASCII), its count, its code and count x code\n"
    "length; then the bits in all against a fixed-length code and the text's own\n"
    "8 bits a byte. A text of one distinct symbol codes it as 0.\n"
    "\n"
    "Check: a written trace may label its lines in gbk or utf-8, with labels of\n"
    "its own before a colon, or give the weights alone (between blanks, commas,\n"
    "'，', '、' or U+3000), and may leave out the final listing; blank lines,\n"
    "blanks around a line and what the program writes after the listing are\n"
    "ignored; CR, LF and CR LF end lines. A right trace gets one line saying so\n"
    "and exit status 0; otherwise the first wrong, missing or extra line is\n"
    "reported as 'line N: ...' with what the heap gives and why, and the exit\n"
    "status is 4. The report is written in the labels' encoding (--encoding).\n"
    "\n"
    "Exit status: 0 done, 1 standard output could not be written, 2 bad input\n"
    "or usage, 4 a checked trace that is not right.\n"
    "\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

/// The options read so far, and a second output option, which is refused
/// once the whole list is read.
struct Reading {
  TraceOptions options;
  std::string_view conflict;
};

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

std::optional<UsageError> ParseEncoding(std::string_view text, TraceOptions& options) {
  if (text == "gbk") {
    options.encoding = LabelEncoding::Gbk;
  } else if (text == "utf-8") {
    options.encoding = LabelEncoding::Utf8;
  } else {
    return UsageError{"unknown encoding " + Quoted(text) + " (use gbk or utf-8)"};
  }
  return std::nullopt;
}

std::optional<UsageError> ParseLanguage(std::string_view text, TraceOptions& options) {
  if (text != "en" && text != "zh") {
    return UsageError{"unknown language " + Quoted(text) + " (use en or zh)"};
  }
  options.languageOption = text;
  options.chinese = text == "zh";
  return std::nullopt;
}

/// Whether the option named \p name takes a value ("--text TEXT" or
/// "--text=TEXT").
bool TakesValue(std::string_view name) {
  return name == "--encoding" || name == "--text" || name == "--file" || name == "--decode" || name == "--check" ||
         name == "--check-text" || name == "--language";
}

/// Chooses the output \p output by the option \p name, noting a second one.
void ChooseOutput(Reading& reading, std::string_view name, TraceOutput output) {
  TraceOptions& options = reading.options;
  const auto either = [&](TraceOutput a, TraceOutput b) {
    return (options.output == a && output == b) || (options.output == b && output == a);
  };
  if (!options.outputOption.empty() && either(TraceOutput::Check, TraceOutput::Json)) {
    options.checkJson = true;  // the check's verdict as JSON
    if (output == TraceOutput::Check) {
      options.outputOption = name;
      options.output = output;
    }
  } else if (options.outputOption.empty()) {
    options.outputOption = name;
    options.output = output;
  } else if (reading.conflict.empty() && name != options.outputOption) {
    reading.conflict = name;
  }
}

/// Takes the option at args[i], and its value when it has one (moving i past it).
std::optional<UsageError> ParseOption(const std::vector<std::string_view>& args, std::size_t& i, Reading& reading) {
  TraceOptions& options = reading.options;
  const std::string_view arg = args[i];
  constexpr std::pair<std::string_view, TraceOutput> Outputs[] = {{"--dot", TraceOutput::Dot},
                                                                  {"--json", TraceOutput::Json},
                                                                  {"--html", TraceOutput::Html},
                                                                  {"--compress", TraceOutput::Compress},
                                                                  {"--decompress", TraceOutput::Decompress}};
  for (const auto& [name, output] : Outputs) {
    if (arg == name) {
      ChooseOutput(reading, name, output);
      return std::nullopt;
    }
  }
  const std::size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  const bool takesValue = TakesValue(name);
  if (takesValue && equals == std::string_view::npos && i + 1 == args.size()) {
    return UsageError{"option " + Quoted(name) + " needs a value"};
  }
  const std::string_view value = !takesValue                        ? ""
                                 : equals == std::string_view::npos ? args[++i]
                                                                    : arg.substr(equals + 1);
  if (name == "--encoding") {
    return ParseEncoding(value, options);
  }
  if (name == "--language") {
    return ParseLanguage(value, options);
  }
  if (name == "--text") {
    options.text = value;
  } else if (name == "--file") {
    options.file = value;
  } else if (name == "--decode") {
    options.bits = value;
    options.bitsFile.reset();
    if (value == "-" || (!value.empty() && value[0] == '@')) {
      options.bits = {};
      options.bitsFile = value == "-" ? value : value.substr(1);
      if (options.bitsFile->empty()) {
        return UsageError{"option '--decode' needs a path after '@'"};
      }
    }
    ChooseOutput(reading, "--decode", TraceOutput::Decode);
  } else if (name == "--check") {
    options.checkFile = value;
    ChooseOutput(reading, "--check", TraceOutput::Check);
  } else if (name == "--check-text") {
    options.checkText = value;
    ChooseOutput(reading, "--check-text", TraceOutput::Check);
  } else if (arg == "--codes") {
    options.codes = true;
  } else if (arg == "--trace") {
    options.trace = true;
  } else if (arg == "--bytes") {
    options.bytes = true;
  } else if (arg == "--encode") {
    options.encode = true;
  } else {
    return UsageError{"unknown option " + Quoted(arg)};
  }
  return std::nullopt;
}

/// The checks of options that exclude or need each other.
std::optional<UsageError> CheckCombination(const Reading& reading) {
  const TraceOptions& options = reading.options;
  if (!reading.conflict.empty()) {
    return UsageError{Quoted(options.outputOption) + " and " + Quoted(reading.conflict) + " cannot be combined"};
  }
  if (!options.languageOption.empty() && options.output != TraceOutput::Check) {
    return UsageError{"'--language' needs '--check' or '--check-text'"};
  }
  if (options.codes && options.output != TraceOutput::Trace) {
    return UsageError{"'--codes' and " + Quoted(options.outputOption) + " cannot be combined"};
  }
  if (options.trace && options.output != TraceOutput::Trace && options.output != TraceOutput::Json) {
    return UsageError{"'--trace' and " + Quoted(options.outputOption) + " cannot be combined"};
  }
  const bool textInput = options.text || options.file;
  if (options.output == TraceOutput::Compress || options.output == TraceOutput::Decompress) {
    if (!options.file) {
      return UsageError{Quoted(options.outputOption) + " needs '--file PATH' (or '--file -')"};
    }
    if (options.text) {
      return UsageError{"'--text' and " + Quoted(options.outputOption) + " cannot be combined"};
    }
    if (options.bytes) {
      return UsageError{"'--bytes' and " + Quoted(options.outputOption) + " cannot be combined (packing codes bytes)"};
    }
  }
  if (options.text && options.file) {
    return UsageError{"'--text' and '--file' cannot be combined"};
  }
  if (textInput && !options.weights.empty()) {
    return UsageError{"weights cannot be given with " + std::string(options.text ? "'--text'" : "'--file'")};
  }
  for (const auto& [given, name] : {std::pair{options.bytes, "'--bytes'"}, std::pair{options.encode, "'--encode'"},
                                    std::pair{options.output == TraceOutput::Decode, "'--decode'"}}) {
    if (given && !textInput) {
      return UsageError{std::string(name) + " needs '--text' or '--file'"};
    }
  }
  if (options.encode && options.output != TraceOutput::Trace) {
    return UsageError{"'--encode' and " + Quoted(options.outputOption) + " cannot be combined"};
  }
  return StandardInputConflict(options);
}

/// Reads every argument into \p reading; the first argument that is wrong.
std::optional<UsageError> ReadArguments(const std::vector<std::string_view>& args, Reading& reading) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // "-5" is a weight; "--x", and "-" followed by anything but a digit, are options.
    const bool looksLikeOption =
        !optionsEnded && arg.size() > 1 && arg[0] == '-' && std::isdigit(static_cast<unsigned char>(arg[1])) == 0;
    std::optional<UsageError> error;
    if (!looksLikeOption) {
      error = ParseWeight(arg, reading.options.weights);
    } else if (arg == "--") {
      optionsEnded = true;
    } else {
      error = ParseOption(args, i, reading);
    }
    if (error) {
      return error;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<UsageError> CheckMergeSums(const std::vector<int>& weights, bool chinese) {
  if (const auto sum = OverflowingMergeSum(weights.data(), static_cast<int>(weights.size()))) {
    const std::string made = std::to_string(*sum);
    return UsageError{chinese ? "合并这些权值会得到 " + made + "，超出 32 位整数的范围"
                              : "merging these weights makes " + made + ", outside the 32-bit range"};
  }
  return std::nullopt;
}

std::optional<UsageError> StandardInputConflict(const TraceOptions& options) {
  if (options.checkFile == "-" && options.file == "-") {
    return UsageError{"'--check -' and '--file -' cannot both read standard input"};
  }
  if (options.file == "-" && options.bitsFile == "-") {
    return UsageError{"'--decode -' and '--file -' cannot both read standard input"};
  }
  return std::nullopt;
}

std::variant<TraceOptions, UsageError> ParseTraceOptions(const std::vector<std::string_view>& args) {
  Reading reading;
  TraceOptions& options = reading.options;
  // A request for help or the version is answered whatever else is wrong;
  // an option's value ("--text --help") is never a request.
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    const std::string_view arg = args[i];
    options.help = options.help || arg == "--help";
    options.version = options.version || arg == "--version";
    if (TakesValue(arg)) {
      ++i;
    }
  }
  if (options.help || options.version) {
    return options;
  }
  if (auto error = ReadArguments(args, reading)) {
    return *std::move(error);
  }
  if (auto error = CheckCombination(reading)) {
    return *std::move(error);
  }
  const bool textInput = options.text || options.file;
  const std::size_t count = options.weights.size();
  if (!textInput && (count < MinTraceWeights || count > MaxTraceWeights)) {
    return UsageError{std::to_string(count) + (count == 1 ? " weight" : " weights") + " given; " +
                      std::to_string(MinTraceWeights) + " to " + std::to_string(MaxTraceWeights) + " are needed"};
  }
  if (auto error = CheckMergeSums(options.weights, options.chinese)) {  // a text's counts are checked once it is read
    return *std::move(error);
  }
  return options;
}

std::string_view TraceUsage() { return Usage; }

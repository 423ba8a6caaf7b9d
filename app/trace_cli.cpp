//===- app/trace_cli.cpp - The huffman-trace command line -----------------===//
///
/// \file
/// Argument checking, the three kinds of output, and the reporting of usage
/// and write errors of huffman-trace.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"

#include "app/text_input.h"
#include "heap/minheap.h"
#include "heap/text_output.h"
#include "steps/html_writer.h"
#include "steps/json_writer.h"
#include "steps/step_record.h"
#include "text/text_coding.h"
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
    "Usage: huffman-trace [OPTION]... WEIGHT...\n"
    "       huffman-trace [OPTION]... (--text TEXT | --file PATH) [--bytes] [--encode | --decode BITS]\n"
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
    "                  heap, the sift path, the tree and the codes\n"
    "  --html          instead of the trace, a self-contained page that steps\n"
    "                  through the build (save it and open it in a browser)\n"
    "\n"
    "Text:\n"
    "  --text TEXT     code TEXT: its symbols are Unicode code points of UTF-8\n"
    "  --file PATH     code the file at PATH (- for standard input), read in blocks\n"
    "  --bytes         count bytes instead of code points (any data)\n"
    "  --encode        add the whole text's bit string as one line\n"
    "  --decode BITS   instead of the trace, decode BITS with the text's tree and\n"
    "                  write the decoded text\n"
    "The weights are the symbols' counts, loaded into the heap in ascending code\n"
    "point (or byte) order. After the listing comes one line per symbol: the symbol\n"
    "(U+0020 and so on for spaces, controls and invisible characters; 0x0A and so\n"
    "on for bytes that are not visible ASCII), its count, its code and count x code\n"
    "length; then the bits in all against a fixed-length code and the text's own\n"
    "8 bits a byte. A text of one distinct symbol codes it as 0.\n"
    "\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

/// What huffman-trace writes: the trace, or one of the outputs that replace it.
enum class Output { Trace, Dot, Json, Html, Decode };

struct Options {
  std::optional<LabelEncoding> encoding;
  bool codes = false;
  Output output = Output::Trace;
  std::string_view outputOption;  // the option that chose the output
  std::string_view conflict;      // a second output option
  bool help = false;
  bool version = false;
  std::vector<int> weights;
  // Text input.
  std::optional<std::string_view> text;
  std::optional<std::string_view> file;
  bool bytes = false;
  bool encode = false;
  std::string_view bits;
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

/// Chooses the output \p output by the option \p name, noting a second one.
void ChooseOutput(Options& options, std::string_view name, Output output) {
  if (options.outputOption.empty()) {
    options.outputOption = name;
    options.output = output;
  } else if (options.conflict.empty() && name != options.outputOption) {
    options.conflict = name;
  }
}

/// Takes the option at args[i], and its value when it has one (moving i past it).
std::optional<UsageError> ParseOption(const std::vector<std::string_view>& args, std::size_t& i, Options& options) {
  const std::string_view arg = args[i];
  constexpr std::pair<std::string_view, Output> Outputs[] = {
      {"--dot", Output::Dot}, {"--json", Output::Json}, {"--html", Output::Html}};
  for (const auto& [name, output] : Outputs) {
    if (arg == name) {
      ChooseOutput(options, name, output);
      return std::nullopt;
    }
  }
  const std::size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  const bool takesValue = name == "--encoding" || name == "--text" || name == "--file" || name == "--decode";
  if (takesValue && equals == std::string_view::npos && i + 1 == args.size()) {
    return UsageError{"option " + Quoted(name) + " needs a value"};
  }
  const std::string_view value = !takesValue                        ? ""
                                 : equals == std::string_view::npos ? args[++i]
                                                                    : arg.substr(equals + 1);
  if (name == "--encoding") {
    return ParseEncoding(value, options);
  }
  if (name == "--text") {
    options.text = value;
  } else if (name == "--file") {
    options.file = value;
  } else if (name == "--decode") {
    options.bits = value;
    ChooseOutput(options, "--decode", Output::Decode);
  } else if (arg == "--codes") {
    options.codes = true;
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
std::optional<UsageError> CheckCombination(const Options& options) {
  if (!options.conflict.empty()) {
    return UsageError{Quoted(options.outputOption) + " and " + Quoted(options.conflict) + " cannot be combined"};
  }
  if (options.codes && options.output != Output::Trace) {
    return UsageError{"'--codes' and " + Quoted(options.outputOption) + " cannot be combined"};
  }
  const bool textInput = options.text || options.file;
  if (options.text && options.file) {
    return UsageError{"'--text' and '--file' cannot be combined"};
  }
  if (textInput && !options.weights.empty()) {
    return UsageError{"weights cannot be given with " + std::string(options.text ? "'--text'" : "'--file'")};
  }
  for (const auto& [given, name] : {std::pair{options.bytes, "'--bytes'"}, std::pair{options.encode, "'--encode'"},
                                    std::pair{options.output == Output::Decode, "'--decode'"}}) {
    if (given && !textInput) {
      return UsageError{std::string(name) + " needs '--text' or '--file'"};
    }
  }
  if (options.encode && options.output != Output::Trace) {
    return UsageError{"'--encode' and " + Quoted(options.outputOption) + " cannot be combined"};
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
  if (auto error = CheckCombination(options)) {
    return error;
  }
  const std::size_t count = options.weights.size();
  if (!options.text && !options.file && (count < MinWeights || count > MaxWeights)) {
    return UsageError{std::to_string(count) + (count == 1 ? " weight" : " weights") + " given; " +
                      std::to_string(MinWeights) + " to " + std::to_string(MaxWeights) + " are needed"};
  }
  return std::nullopt;
}

std::optional<UsageError> CheckSums(const std::vector<int>& weights) {
  if (const auto sum = OverflowingMergeSum(weights.data(), static_cast<int>(weights.size()))) {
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

/// Writes \p part / \p whole with three decimals, by integer arithmetic.
void WriteRatio(std::ostream& out, std::uint64_t part, std::uint64_t whole) {
  const std::uint64_t thousandths = (part * 1000 + whole / 2) / whole;
  WriteDecimal(out, static_cast<long long>(thousandths / 1000));
  char fraction[4] = {'.', static_cast<char>('0' + thousandths / 100 % 10),
                      static_cast<char>('0' + thousandths / 10 % 10), static_cast<char>('0' + thousandths % 10)};
  out.write(fraction, sizeof fraction);
}

/// The symbol table and the totals of a coded text.
void WriteTextCoding(std::ostream& out, const LoadedText& text, const std::vector<std::string>& codes) {
  std::uint64_t bits = 0;
  std::uint64_t symbols = 0;
  for (std::size_t i = 0; i < text.symbols.size(); ++i) {
    const std::uint64_t count = text.symbols[i].count;
    WriteText(out, text.names[i]);
    out.put(' ');
    WriteDecimal(out, static_cast<long long>(count));
    out.put(' ');
    WriteText(out, codes[i]);
    out.put(' ');
    const std::uint64_t symbolBits = count * codes[i].size();
    WriteDecimal(out, static_cast<long long>(symbolBits));
    out.put('\n');
    bits += symbolBits;
    symbols += count;
  }
  std::uint64_t fixedWidth = 1;  // ceil(log2 k), and one bit for a single symbol
  while ((std::uint64_t{1} << fixedWidth) < text.symbols.size()) {
    ++fixedWidth;
  }
  const std::uint64_t fixed = fixedWidth * symbols;
  WriteText(out, "Huffman: ");
  WriteDecimal(out, static_cast<long long>(bits));
  WriteText(out, " bits\nfixed-length: ");
  WriteDecimal(out, static_cast<long long>(fixed));
  WriteText(out, " bits (");
  WriteDecimal(out, static_cast<long long>(fixedWidth));
  WriteText(out, fixedWidth == 1 ? " bit" : " bits");
  WriteText(out, " for each of ");
  WriteDecimal(out, static_cast<long long>(symbols));
  WriteText(out, " symbols)\ntext: ");
  const std::uint64_t textBits = text.bytes * 8;
  WriteDecimal(out, static_cast<long long>(textBits));
  WriteText(out, " bits (");
  WriteDecimal(out, static_cast<long long>(text.bytes));
  WriteText(out, " bytes)\nratio: ");
  WriteRatio(out, bits, fixed);
  WriteText(out, " of fixed-length, ");
  WriteRatio(out, bits, textBits);
  WriteText(out, " of text\n");
}

/// What RunTrace has to work with once the arguments are checked.
struct Job {
  const Options& options;
  std::vector<int> weights;
  TextSource* source = nullptr;  // for text input
  LoadedText text;
};

/// Writes the bits of the whole text as one line, block by block, reading it
/// a second time; returns a reading error, or an empty string.
std::string WriteEncoding(std::ostream& out, Job& job, const std::vector<std::string>& codes) {
  TextEncoder encoder(job.text.unit, job.text.symbols, codes);
  std::string bits;
  bool same = true;  // a file can change between the two readings
  std::string error = job.source->Pass(
      [&](std::string_view block) {
        bits.clear();
        same = encoder.Add(block, bits);
        WriteText(out, bits);
        return same;
      },
      false);
  out.put('\n');
  if (error.empty() && (!same || !encoder.Finish())) {
    error = job.source->Name() + " changed while it was read";
  }
  return error;
}

/// Writes what the options ask for; returns a reading error of the second
/// pass over a text, or an empty string.
std::string WriteOutput(Job& job, std::ostream& out, LabelEncoding encoding) {
  const Options& options = job.options;
  const int count = static_cast<int>(job.weights.size());
  const std::vector<std::string>& names = job.text.names;
  switch (options.output) {
  case Output::Dot: {
    UntracedBuild build;
    build.builder.CreateTree(job.weights.data(), count);
    WriteDot(out, build.builder.Root(), names);
    return "";
  }
  case Output::Json:
  case Output::Html: {
    BuildRecord record = RecordBuild(job.weights);
    if (job.source != nullptr && record.codes.size() == 1) {
      record.codes[0].code = "0";  // a text's single symbol still takes a bit
    }
    if (options.output == Output::Json) {
      WriteText(out, RecordJson(record, names, 2));
      out.put('\n');
    } else {
      WriteHtml(out, record, names);
    }
    return "";
  }
  case Output::Decode:
  case Output::Trace:
    break;
  }
  HuffmanBuilder builder(out, encoding);
  builder.CreateTree(job.weights.data(), count);
  builder.LevelOrder();
  out.put('\n');
  if (options.codes) {
    WriteCodes(out, builder.Root());
  }
  if (job.source != nullptr) {
    const std::vector<std::string> codes = CodesByPosition(builder.Root(), job.weights.size());
    WriteTextCoding(out, job.text, codes);
    if (options.encode) {
      return WriteEncoding(out, job, codes);
    }
  }
  return "";
}

/// Writes "huffman-trace: MESSAGE" as one line to \p err.
void Complain(std::ostream& err, std::string_view message) {
  WriteText(err, Program);
  WriteText(err, ": ");
  WriteText(err, message);
  err.put('\n');
}

/// Reads the text if there is one, checks the weights and writes the output;
/// returns 2 after a complaint about the input, 0 otherwise.
int RunJob(const Options& options, std::ostream& out, std::ostream& err, LabelEncoding encoding) {
  Job job{options, options.weights, nullptr, {}};
  std::optional<TextSource> source;
  if (options.text) {
    source = TextSource::Literal(*options.text);
  } else if (options.file) {
    source = TextSource::File(std::string(*options.file));
  }
  if (source) {
    const SymbolUnit unit = options.bytes ? SymbolUnit::Byte : SymbolUnit::CodePoint;
    if (std::string error = LoadText(*source, unit, options.encode, MaxWeights, job.text); !error.empty()) {
      Complain(err, error);
      return 2;
    }
    job.weights = job.text.weights;
    job.source = &*source;
  }
  if (const auto error = CheckSums(job.weights)) {
    Complain(err, error->message);
    return 2;
  }
  if (options.output == Output::Decode) {
    UntracedBuild build;
    build.builder.CreateTree(job.weights.data(), static_cast<int>(job.weights.size()));
    std::string decoded;
    if (const auto error = DecodeBits(options.bits, build.builder.Root(), job.text.symbols, job.text.unit, decoded)) {
      Complain(err, "cannot decode bit " + std::to_string(error->offset) + " of BITS: " + error->reason);
      return 2;
    }
    WriteText(out, decoded);
    return 0;
  }
  if (std::string error = WriteOutput(job, out, encoding); !error.empty()) {
    Complain(err, error);
    return 2;
  }
  return 0;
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

LabelEncoding EncodingFromConsole(const char* lcAll, const char* lcCtype, const char* lang, unsigned consoleCodePage,
                                  unsigned ansiCodePage) {
  constexpr unsigned Utf8CodePage = 65001;
  for (const char* setting : {lcAll, lcCtype, lang}) {
    if (setting != nullptr && *setting != '\0') {
      return EncodingFromLocale(lcAll, lcCtype, lang);
    }
  }
  const unsigned page = consoleCodePage != 0 ? consoleCodePage : ansiCodePage;
  return page == Utf8CodePage ? LabelEncoding::Utf8 : LabelEncoding::Gbk;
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
  } else if (const int status = RunJob(options, out, err, options.encoding.value_or(localeEncoding)); status != 0) {
    return status;
  }
  if (!out.flush()) {
    Complain(err, "cannot write to standard output");
    return 1;
  }
  return 0;
}

//===- app/trace_options.cpp - The options of huffman-trace ---------------===//
///
/// \file
/// The reading of the argument list: the walk over it, the options every mode
/// shares (the labels' encoding, the input, the heap trace's own), the choice
/// of one output and the checks of how the options combine. The modes' own
/// options are read through their tables (app/trace_mode.h).
///
//===----------------------------------------------------------------------===//
#include "app/trace_options.h"

#include "app/trace_mode.h"
#include "strings/quoted.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Accepts exactly these two lower-case names. A repeated --encoding replaces the earlier one, and
// when none is given the caller falls back to the locale's encoding.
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

/// The options every mode shares: the labels, the input and the trace's own.
constexpr TraceOption SharedOptions[] = {
    {"--encoding", true, std::nullopt, ParseEncoding},
    {"--text", true, std::nullopt, SetValue<&TraceOptions::text>},
    {"--file", true, std::nullopt, SetValue<&TraceOptions::file>},
    {"--codes", false, std::nullopt, SetFlag<&TraceOptions::codes>},
    {"--trace", false, std::nullopt, SetFlag<&TraceOptions::trace>},
    {"--bytes", false, std::nullopt, SetFlag<&TraceOptions::bytes>},
    {"--encode", false, std::nullopt, SetFlag<&TraceOptions::encode>},
};

/// An option found, and the mode it belongs to (null for a shared one).
struct FoundOption {
  const TraceOption* option = nullptr;
  const TraceMode* mode = nullptr;
};

/// The option \p arg names: a flag by the whole argument, an option with a
/// value by its \p name (the argument up to its first '='). O(options).
FoundOption FindOption(std::string_view arg, std::string_view name) {
  const auto matches = [&](const TraceOption& option) {
    return option.takesValue ? option.name == name : option.name == arg;
  };
  for (const TraceOption& option : SharedOptions) {
    if (matches(option)) {
      return {&option, nullptr};
    }
  }
  for (const TraceMode* mode : TraceModes()) {
    for (const TraceOption& option : mode->options) {
      if (matches(option)) {
        return {&option, mode};
      }
    }
  }
  return {};
}

/// Whether the option named \p name takes a value ("--text TEXT" or
/// "--text=TEXT").
bool TakesValue(std::string_view name) {
  const TraceOption* option = FindOption(name, name).option;
  return option != nullptr && option->takesValue;
}

/// The options read so far; a second output option and the first option
/// given outside its mode, which are refused once the whole list is read;
/// and whether the operands are files.
struct Reading {
  TraceOptions options;
  std::string_view conflict;
  FoundOption outsideMode;
  bool operandFiles = false;
};

/// Chooses the output \p output by the option \p name, noting a second one.
/// "--json" with a mode that takes it asks for that mode's result as JSON.
void ChooseOutput(Reading& reading, std::string_view name, TraceOutput output) {
  TraceOptions& options = reading.options;
  const auto jsonOf = [](TraceOutput a, TraceOutput b) {
    const TraceMode* mode = ModeOf(b);
    return a == TraceOutput::Json && b != TraceOutput::Json && mode != nullptr && mode->takesJson;
  };
  if (!options.outputOption.empty() && (jsonOf(options.output, output) || jsonOf(output, options.output))) {
    options.modeJson = true;  // the mode's result as JSON
    if (output != TraceOutput::Json) {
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
  const std::string_view arg = args[i];
  const std::size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  const FoundOption found = FindOption(arg, name);
  if (found.option == nullptr) {
    return UsageError{"unknown option " + Quoted(arg)};
  }
  const TraceOption& option = *found.option;
  if (option.takesValue && equals == std::string_view::npos && i + 1 == args.size()) {
    return UsageError{"option " + Quoted(name) + " needs a value"};
  }
  const std::string_view value = !option.takesValue                 ? ""
                                 : equals == std::string_view::npos ? args[++i]
                                                                    : arg.substr(equals + 1);
  if (option.read != nullptr) {
    if (auto error = option.read(value, reading.options)) {
      return error;
    }
  }
  if (option.chooses) {
    ChooseOutput(reading, option.name, *option.chooses);
  } else if (found.mode != nullptr && reading.outsideMode.option == nullptr) {
    reading.outsideMode = found;  // refused below unless its mode is chosen
  }
  return std::nullopt;
}

/// Whether \p mode (null for the heap trace) has an option named \p name.
bool HasOption(const TraceMode* mode, std::string_view name) {
  if (mode == nullptr) {
    return false;
  }
  return std::any_of(mode->options.begin(), mode->options.end(),
                     [&](const TraceOption& option) { return option.name == name; });
}

/// "'--language' needs '--check', '--check-text' or '--grade'": the options
/// that choose the modes that have the option of \p found.
UsageError NeedsItsMode(const FoundOption& found) {
  std::vector<std::string> choosers;
  for (const TraceMode* mode : TraceModes()) {
    if (!HasOption(mode, found.option->name)) {
      continue;
    }
    for (const TraceOption& option : mode->options) {
      if (option.chooses) {
        choosers.push_back(Quoted(option.name));
      }
    }
  }
  std::string listed;
  for (std::size_t i = 0; i < choosers.size(); ++i) {
    listed += (i == 0 ? "" : i + 1 == choosers.size() ? " or " : ", ") + choosers[i];
  }
  return UsageError{Quoted(found.option->name) + " needs " + listed};
}

/// The checks of options that exclude or need each other: the shared ones,
/// and the chosen mode's, before and after those of the input.
std::optional<UsageError> CheckCombination(const Reading& reading) {
  const TraceOptions& options = reading.options;
  const TraceMode* mode = ModeOf(options.output);
  if (!reading.conflict.empty()) {
    return UsageError{Quoted(options.outputOption) + " and " + Quoted(reading.conflict) + " cannot be combined"};
  }
  if (reading.outsideMode.mode != nullptr && !HasOption(mode, reading.outsideMode.option->name)) {
    return NeedsItsMode(reading.outsideMode);
  }
  if (options.codes && options.output != TraceOutput::Trace) {
    return UsageError{"'--codes' and " + Quoted(options.outputOption) + " cannot be combined"};
  }
  if (options.trace && options.output != TraceOutput::Trace && options.output != TraceOutput::Json) {
    return UsageError{"'--trace' and " + Quoted(options.outputOption) + " cannot be combined"};
  }
  if (mode != nullptr && mode->checkOptions != nullptr) {
    if (auto error = mode->checkOptions(options)) {
      return error;
    }
  }
  const bool textInput = options.text || options.file;
  if (options.text && options.file) {
    return UsageError{"'--text' and '--file' cannot be combined"};
  }
  if (textInput && !options.weights.empty()) {
    return UsageError{"weights cannot be given with " + std::string(options.text ? "'--text'" : "'--file'")};
  }
  for (const auto& [given, name] : {std::pair{options.bytes, "'--bytes'"}, std::pair{options.encode, "'--encode'"}}) {
    if (given && !textInput) {
      return UsageError{std::string(name) + " needs '--text' or '--file'"};
    }
  }
  if (options.encode && options.output != TraceOutput::Trace) {
    return UsageError{"'--encode' and " + Quoted(options.outputOption) + " cannot be combined"};
  }
  if (mode != nullptr && mode->checkInput != nullptr) {
    if (auto error = mode->checkInput(options)) {
      return error;
    }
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
    if (!looksLikeOption && reading.operandFiles) {
      reading.options.files.push_back(arg);
    } else if (!looksLikeOption) {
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

std::optional<UsageError> ReadLanguage(std::string_view value, TraceOptions& options) {
  if (value != "en" && value != "zh") {
    return UsageError{"unknown language " + Quoted(value) + " (use en or zh)"};
  }
  options.languageOption = value;
  options.chinese = value == "zh";
  return std::nullopt;
}

std::variant<TraceOptions, UsageError> ParseTraceOptions(const std::vector<std::string_view>& args) {
  Reading reading;
  TraceOptions& options = reading.options;
  // A request for help or the version is answered whatever else is wrong;
  // an option's value ("--text --help") is never a request.
  // So is whether an option makes the operands files ("--grade FILE...").
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    const std::string_view arg = args[i];
    options.help = options.help || arg == "--help";
    options.version = options.version || arg == "--version";
    const TraceOption* option = FindOption(arg, arg.substr(0, arg.find('='))).option;
    reading.operandFiles = reading.operandFiles || (option != nullptr && option->takesFiles);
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
  if (!textInput && !reading.operandFiles && (count < MinTraceWeights || count > MaxTraceWeights)) {
    return UsageError{std::to_string(count) + (count == 1 ? " weight" : " weights") + " given; " +
                      std::to_string(MinTraceWeights) + " to " + std::to_string(MaxTraceWeights) + " are needed"};
  }
  if (auto error = CheckMergeSums(options.weights, options.chinese)) {  // a text's counts are checked once it is read
    return *std::move(error);
  }
  return options;
}

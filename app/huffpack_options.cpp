//===- app/huffpack_options.cpp - The options of huffpack -----------------===//
///
/// \file
/// The reading of huffpack's argument list: the walk over it (clusters of
/// short options, long options with "=", "--" and "-"), the options every
/// mode shares, the choice of one mode by its options, and the checks of how
/// the options combine.
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_options.h"
#include "app/huffpack_mode.h"
#include "strings/quoted.h"

#include <charconv>
#include <string>
#include <utility>

namespace {

template <bool HuffpackOptions::*Flag, bool Value>
std::optional<UsageError> SetFlag(std::string_view /*value*/, HuffpackOptions& options) {
  options.*Flag = Value;
  return std::nullopt;
}

template <Verbosity Level>
std::optional<UsageError> SetVerbosity(std::string_view /*value*/, HuffpackOptions& options) {
  options.verbosity = Level;
  return std::nullopt;
}

template <bool Shown> std::optional<UsageError> SetProgress(std::string_view /*value*/, HuffpackOptions& options) {
  options.progress = Shown;
  return std::nullopt;
}

std::optional<UsageError> SetOutput(std::string_view value, HuffpackOptions& options) {
  if (value.empty()) {
    return UsageError{"'-o' needs the name of a file"};
  }
  options.output = value;
  return std::nullopt;
}

std::optional<UsageError> SetThreads(std::string_view value, HuffpackOptions& options) {
  unsigned threads = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, error] = std::from_chars(value.data(), end, threads);
  if (value.empty() || error != std::errc() || ptr != end) {
    return UsageError{"'-T' needs a number of threads (0 for one per core), not " + Quoted(value)};
  }
  options.threads = threads;
  return std::nullopt;
}

/// The options every mode shares.
constexpr HuffpackOption SharedOptions[] = {
    {'c', "--stdout", false, std::nullopt, SetFlag<&HuffpackOptions::toStdout, true>},
    {'o', "", true, std::nullopt, SetOutput},
    {'f', "--force", false, std::nullopt, SetFlag<&HuffpackOptions::force, true>},
    {'k', "--keep", false, std::nullopt, SetFlag<&HuffpackOptions::removeSource, false>},
    {0, "--rm", false, std::nullopt, SetFlag<&HuffpackOptions::removeSource, true>},
    {'r', "--recursive", false, std::nullopt, SetFlag<&HuffpackOptions::recursive, true>},
    {'q', "--quiet", false, std::nullopt, SetVerbosity<Verbosity::Quiet>},
    {'v', "--verbose", false, std::nullopt, SetVerbosity<Verbosity::Verbose>},
    {0, "--progress", false, std::nullopt, SetProgress<true>},
    {0, "--no-progress", false, std::nullopt, SetProgress<false>},
    {'T', "--threads", true, std::nullopt, SetThreads},
    {'V', "--version", false, std::nullopt, SetFlag<&HuffpackOptions::version, true>},
    {'h', "--help", false, std::nullopt, SetFlag<&HuffpackOptions::help, true>},
};

/// The option whose short name is \p shortName, or whose long name is
/// \p longName; null for none. O(options).
const HuffpackOption* FindOption(char shortName, std::string_view longName) {
  const auto matches = [&](const HuffpackOption& option) {
    return shortName != 0 ? option.shortName == shortName : !longName.empty() && option.longName == longName;
  };
  for (const HuffpackOption& option : SharedOptions) {
    if (matches(option)) {
      return &option;
    }
  }
  for (const HuffpackMode* mode : HuffpackModes()) {
    for (const HuffpackOption& option : mode->options) {
      if (matches(option)) {
        return &option;
      }
    }
  }
  return nullptr;
}

/// The options read so far, and the first fault, which is said once the whole
/// list is read (so that -h is answered whatever else is wrong).
struct Reading {
  HuffpackOptions options;
  std::optional<UsageError> fault;
  std::string conflict;  // the option of a second action
};

/// Applies \p option, given as \p given, with \p value.
void Apply(Reading& reading, const HuffpackOption& option, const std::string& given, std::string_view value) {
  if (option.read != nullptr) {
    if (auto error = option.read(value, reading.options); error && !reading.fault) {
      reading.fault = std::move(error);
    }
  }
  if (!option.chooses) {
    return;
  }
  HuffpackOptions& options = reading.options;
  // -d with -t or -l is what they do anyway.
  const bool unpackingToo = (*option.chooses == HuffpackAction::Unpack && options.action != HuffpackAction::Pack) ||
                            (options.action == HuffpackAction::Unpack && *option.chooses != HuffpackAction::Pack);
  if (options.actionOption.empty() || (unpackingToo && *option.chooses != HuffpackAction::Unpack)) {
    options.action = *option.chooses;
    options.actionOption = given;
  } else if (!unpackingToo && *option.chooses != options.action && reading.conflict.empty()) {
    reading.conflict = given;
  }
}

/// Reads the option at args[i] (moving i past its value when it takes the
/// next argument).
void ReadOption(const std::vector<std::string_view>& args, std::size_t& i, Reading& reading) {
  const std::string_view arg = args[i];
  const auto fail = [&reading](std::string message) {
    if (!reading.fault) {
      reading.fault = UsageError{std::move(message)};
    }
  };
  if (arg.substr(0, 2) == "--") {
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const HuffpackOption* option = FindOption(0, name);
    if (option == nullptr) {
      return fail("unknown option " + Quoted(name));
    }
    if (!option->takesValue && equals != std::string_view::npos) {
      return fail("option " + Quoted(name) + " takes no value");
    }
    std::string_view value;
    if (option->takesValue) {
      if (equals == std::string_view::npos && i + 1 == args.size()) {
        return fail("option " + Quoted(name) + " needs a value");
      }
      value = equals == std::string_view::npos ? args[++i] : arg.substr(equals + 1);
    }
    return Apply(reading, *option, std::string(option->longName), value);
  }
  // A cluster of short options: "-dc", "-T4", "-o OUT".
  for (std::size_t at = 1; at < arg.size(); ++at) {
    const HuffpackOption* option = FindOption(arg[at], "");
    if (option == nullptr) {
      return fail("unknown option " + Quoted(std::string{'-', arg[at]}));
    }
    const std::string name = std::string{'-', arg[at]};
    if (!option->takesValue) {
      Apply(reading, *option, name, "");
      continue;
    }
    if (at + 1 == arg.size() && i + 1 == args.size()) {
      return fail("option " + Quoted(name) + " needs a value");
    }
    const std::string_view value = at + 1 < arg.size() ? arg.substr(at + 1) : args[++i];
    return Apply(reading, *option, name, value);
  }
}

/// The checks of options that exclude or need each other.
std::optional<UsageError> CheckCombination(const Reading& reading) {
  const HuffpackOptions& options = reading.options;
  if (!reading.conflict.empty()) {
    return UsageError{Quoted(options.actionOption) + " and " + Quoted(reading.conflict) + " cannot be combined"};
  }
  const HuffpackMode& mode = HuffpackModeOf(options.action);
  if (!mode.writes) {
    for (const auto& [given, name] :
         {std::pair{options.toStdout, "'-c'"}, std::pair{options.output.has_value(), "'-o'"},
          std::pair{options.removeSource, "'--rm'"}}) {
      if (given) {
        return UsageError{Quoted(options.actionOption) + " writes nothing: it cannot be combined with " + name};
      }
    }
  }
  if (options.toStdout && options.output) {
    return UsageError{"'-c' and '-o' cannot be combined"};
  }
  if (options.removeSource && options.toStdout) {
    return UsageError{"'--rm' and '-c' cannot be combined: a file written to standard output is not kept"};
  }
  if (options.output && options.files.size() > 1) {
    return UsageError{"'-o' names one output, and " + std::to_string(options.files.size()) + " files are given"};
  }
  if (options.output && options.recursive) {
    return UsageError{"'-o' names one output, and '-r' may find many files"};
  }
  if (mode.writesPacked && options.toStdout && (options.files.size() > 1 || options.recursive)) {
    return UsageError{"'-c' packs one file: packed files one after another do not unpack"};
  }
  return std::nullopt;
}

}  // namespace

std::variant<HuffpackOptions, UsageError> ParseHuffpackOptions(const std::vector<std::string_view>& args) {
  Reading reading;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      reading.options.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else {
      ReadOption(args, i, reading);
    }
  }
  if (reading.options.help || reading.options.version) {
    return reading.options;
  }
  if (reading.fault) {
    return *std::move(reading.fault);
  }
  if (auto error = CheckCombination(reading)) {
    return *std::move(error);
  }
  return reading.options;
}

//===- app/huffpack_options.h - The options of huffpack --------*- C++ -*-===//
///
/// \file
/// huffpack's argument list as a value: the options it gives, or the usage
/// error it makes. The options every mode shares are read in
/// app/huffpack_options.cpp, each mode's own through its table
/// (app/huffpack_mode.h); short options cluster as gzip's do ("-dc",
/// "-T4"), long ones take "--threads=4" or "--threads 4", and options may
/// follow the files.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_HUFFPACK_OPTIONS_H
#define HUFFMAN_APP_HUFFPACK_OPTIONS_H

#include "app/trace_options.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// What huffpack does with each file: packs it unless an option of another
/// mode chooses otherwise.
enum class HuffpackAction { Pack, Unpack, Test, List };

/// How much huffpack says on standard error besides its errors.
enum class Verbosity { Quiet, Normal, Verbose };

/// The checked options of one run. The views point into the argument list.
struct HuffpackOptions {
  bool help = false;     ///< -h, --help
  bool version = false;  ///< -V, --version
  HuffpackAction action = HuffpackAction::Pack;
  std::string actionOption;                ///< the option that chose the action, as given ("-d"), or empty
  bool toStdout = false;                   ///< -c: every output to standard output
  std::optional<std::string_view> output;  ///< -o OUT
  bool force = false;                      ///< -f: an existing output is replaced
  bool removeSource = false;               ///< --rm (-k, the default, keeps it)
  bool recursive = false;                  ///< -r
  Verbosity verbosity = Verbosity::Normal;
  std::optional<bool> progress;         ///< --progress, --no-progress; none: on a terminal
  unsigned threads = 1;                 ///< -T N; 0 is one per core
  std::vector<std::string_view> files;  ///< none, or "-": standard input
};

/// Reads \p args (the arguments after the program name). -h and -V are
/// answered whatever else is wrong; otherwise the first fault found is the
/// error: an unknown option, a missing or bad value, options that exclude
/// each other, -o with several files. O(arguments).
std::variant<HuffpackOptions, UsageError> ParseHuffpackOptions(const std::vector<std::string_view>& args);

/// The text --help writes. O(1); the text is static.
std::string_view HuffpackUsage();

#endif  // HUFFMAN_APP_HUFFPACK_OPTIONS_H

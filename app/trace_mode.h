//===- app/trace_mode.h - A mode of huffman-trace ---------------*- C++ -*-===//
///
/// \file
/// A mode of huffman-trace: an output that replaces the heap trace (a record
/// or drawing of the build, decoded bits, the check of a written trace, a
/// packed file), with the options it adds, the checks of how they combine
/// with the rest, its lines of the help text and its run. Each mode is a file
/// of its own (app/*_mode.cpp); app/trace_modes.cpp lists them. The options
/// every mode shares, the input and the heap trace itself are read in
/// app/trace_options.cpp and run in app/trace_cli.cpp.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_TRACE_MODE_H
#define HUFFMAN_APP_TRACE_MODE_H

#include "app/text_input.h"
#include "app/trace_options.h"
#include "heap/labels.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// One option of the command line.
struct TraceOption {
  std::string_view name;    ///< "--check"
  bool takesValue = false;  ///< "--check FILE" or "--check=FILE"
  /// The output the option chooses. An option of a mode that chooses none
  /// works only in its mode ("--language" needs "--check").
  std::optional<TraceOutput> chooses;
  /// Reads the option (with its value, when it takes one) into the options;
  /// null when choosing the output is all it does.
  std::optional<UsageError> (*read)(std::string_view value, TraceOptions& options) = nullptr;
  /// Whether the option makes the operands (the arguments that are no
  /// option) files, read into TraceOptions::files, instead of weights.
  bool takesFiles = false;
};

/// The reader of a flag that sets the field \p Flag. O(1).
template <bool TraceOptions::*Flag>
std::optional<UsageError> SetFlag(std::string_view /*value*/, TraceOptions& options) {
  options.*Flag = true;
  return std::nullopt;
}

/// The reader of an option whose value goes into the field \p Field as it
/// stands; the view points into the argument list. O(1).
template <std::optional<std::string_view> TraceOptions::*Field>
std::optional<UsageError> SetValue(std::string_view value, TraceOptions& options) {
  options.*Field = value;
  return std::nullopt;
}

/// The reader of --language en|zh, which the modes that speak both
/// languages share: their messages in Chinese with zh. O(1).
std::optional<UsageError> ReadLanguage(std::string_view value, TraceOptions& options);

/// A view of an array of options, as a mode's file defines it.
class TraceOptionList {
public:
  constexpr TraceOptionList() = default;
  template <std::size_t N>
  constexpr TraceOptionList(const TraceOption (&options)[N]) : first(options), last(options + N) {}
  [[nodiscard]] constexpr const TraceOption* begin() const { return first; }
  [[nodiscard]] constexpr const TraceOption* end() const { return last; }

private:
  const TraceOption* first = nullptr;
  const TraceOption* last = nullptr;
};

/// What a mode's run is given.
struct TraceRun {
  const TraceOptions& options;  ///< checked, with every name of standard input as "-"
  std::ostream& out;
  std::ostream& err;       ///< for notes; errors are returned
  LabelEncoding encoding;  ///< the labels', chosen or the console's
  bool outIsTerminal;      ///< whether out is a terminal
};

/// How a run ended: the complaint about the input or the reading (empty when
/// there is none), or whether a checked trace was right; or that some of
/// its inputs were refused, each said on err already, and the rest done.
struct TraceResult {
  std::string error;
  bool right = true;
  bool refused = false;
};

/// The weights a run builds from: those of the command line, or a text's
/// counts with the text and where it is read from.
struct TraceInput {
  std::vector<int> weights;
  LoadedText text;
  std::optional<TextSource> source;  ///< none for weights
};

/// A mode: its options, its checks, its parts of the help text, its run.
struct TraceMode {
  TraceOptionList options;
  /// Whether "--json" with the mode writes the mode's own result as JSON
  /// (options.modeJson) instead of choosing the build's record.
  bool takesJson = false;
  /// How the mode's options combine with the others, checked when the mode is
  /// chosen and before the input's checks; null when there is nothing to check.
  std::optional<UsageError> (*checkOptions)(const TraceOptions& options) = nullptr;
  /// What the mode needs of the input, checked after the input's own checks.
  std::optional<UsageError> (*checkInput)(const TraceOptions& options) = nullptr;
  std::string_view synopsis;    ///< its "       huffman-trace ..." lines of the usage
  std::string_view optionHelp;  ///< its lines in the list of options
  std::string_view section;     ///< a paragraph of its own after the text's
  TraceResult (*run)(const TraceRun& run) = nullptr;
};

/// The modes, in the order of the help text. O(1).
const std::vector<const TraceMode*>& TraceModes();

/// The mode whose option chooses \p output, or null for the heap trace.
/// O(modes x options).
const TraceMode* ModeOf(TraceOutput output);

/// Reads the input of \p options into \p input: the weights, or a text of at
/// most \p maxSymbols distinct symbols and its counts, which must merge within
/// the 32-bit range. Returns the error, said in Chinese under --language zh
/// where the check says it so, or an empty string. O(size of the text).
std::string LoadTraceInput(const TraceOptions& options, std::size_t maxSymbols, TraceInput& input);

/// Writes "huffman-trace: note: N distinct symbols; WHAT" to \p err, for what
/// a big build leaves out. O(1).
void NoteLeftOut(std::ostream& err, std::size_t symbols, std::string_view what);

/// Writes "huffman-trace: MESSAGE" as one line to \p err. O(size).
void Complain(std::ostream& err, std::string_view message);

#endif  // HUFFMAN_APP_TRACE_MODE_H

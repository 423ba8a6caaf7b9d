//===- app/huffpack_mode.h - A mode of huffpack -----------------*- C++ -*-===//
///
/// \file
/// A mode of huffpack: what it does with each file (pack it, unpack it, test
/// it, list it), the option that chooses it, its lines of the help text, the
/// output it names beside a file, and its run over one open file. Each mode
/// is a file of its own (app/*ing_mode.cpp); app/huffpack_modes.cpp lists
/// them. The walk over the files, the outputs and the messages are
/// app/huffpack_cli.cpp's.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_HUFFPACK_MODE_H
#define HUFFMAN_APP_HUFFPACK_MODE_H

#include "app/huffpack_options.h"
#include "app/pack_streams.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// One option of huffpack's command line.
struct HuffpackOption {
  char shortName = 0;         ///< 'd' for "-d"; 0 for a long option alone
  std::string_view longName;  ///< "--decompress"; empty for a short option alone
  bool takesValue = false;    ///< "-T N", "-TN", "--threads=N", "--threads N"
  /// The action the option chooses, if it chooses one.
  std::optional<HuffpackAction> chooses;
  /// Reads the option (with its value) into the options; null when choosing
  /// the action is all it does.
  std::optional<UsageError> (*read)(std::string_view value, HuffpackOptions& options) = nullptr;
};

/// A view of an array of options, as a mode's file defines it.
class HuffpackOptionList {
public:
  constexpr HuffpackOptionList() = default;
  template <std::size_t N>
  constexpr HuffpackOptionList(const HuffpackOption (&options)[N]) : first(options), last(options + N) {}
  [[nodiscard]] constexpr const HuffpackOption* begin() const { return first; }
  [[nodiscard]] constexpr const HuffpackOption* end() const { return last; }

private:
  const HuffpackOption* first = nullptr;
  const HuffpackOption* last = nullptr;
};

/// The files a run has been through so far, as the modes count them.
struct HuffpackTotals {
  std::uint64_t files = 0;    ///< the files run, failed or not
  std::uint64_t read = 0;     ///< their bytes read
  std::uint64_t written = 0;  ///< their bytes written (or, testing and listing, unpacked)
  std::uint64_t blocks = 0;
  bool sound = true;  ///< whether none of them failed
};

/// What a mode's run over one file is given.
struct HuffpackRun {
  const HuffpackOptions& options;
  std::FILE* in;             ///< the file, open, at its start
  const std::string& name;   ///< its name in messages: 'PATH' or standard input
  const std::string& label;  ///< its name in a listing: PATH, or - for standard input
  std::uint64_t size;        ///< its size in bytes, when it is a regular file; else 0
  std::ostream& out;         ///< the output: a file, standard output, or nothing
  std::ostream& listing;     ///< standard output, for a mode that lists
  const BlockReport& report;
  const HuffpackTotals& before;  ///< the files before this one
};

/// How a mode's run over one file ended.
struct HuffpackOutcome {
  StreamOutcome stream;  ///< the error, and the bytes read and written
  /// What -v says of the file, after its name ("1000 -> 453 bytes (45.3%)").
  std::string note;
};

/// A mode: its options, its help lines, the output it names, its run.
struct HuffpackMode {
  HuffpackOptionList options;
  std::string_view optionHelp;  ///< its lines in the list of options
  /// Whether the mode writes an output (a file beside each file, or standard
  /// output); the others only read.
  bool writes = false;
  /// Whether what it writes is packed, and so never goes to a terminal.
  bool writesPacked = false;
  /// Whether what it reads is packed, and so is never read from a terminal.
  bool readsPacked = false;
  /// The output beside the file at \p path ("notes.txt.hp"), or, when the
  /// mode does not take that file, the reason, in \p refusal; null for a
  /// mode that writes nothing.
  std::optional<std::string> (*outputOf)(const std::string& path, std::string& refusal) = nullptr;
  /// Whether, in a folder gone through with -r, the file at \p path is one
  /// the mode takes. O(1).
  bool (*takes)(const std::string& path) = nullptr;
  HuffpackOutcome (*run)(const HuffpackRun& run) = nullptr;
  /// After the last file: what the mode writes of all of them (a listing's
  /// total); null for nothing.
  void (*finish)(std::ostream& listing, const HuffpackTotals& totals) = nullptr;
};

/// The suffix of a packed file's name.
constexpr std::string_view PackedSuffix = ".hp";

/// Whether \p path ends in PackedSuffix, with a name before it. O(1).
bool HasPackedSuffix(const std::string& path);

/// The modes, in the order of the help text. O(1).
const std::vector<const HuffpackMode*>& HuffpackModes();

/// The mode of \p action. O(modes).
const HuffpackMode& HuffpackModeOf(HuffpackAction action);

/// "1000 -> 453 bytes (45.3%)": the sizes before and after, and the second
/// as a share of the first. O(1).
std::string SizeNote(std::uint64_t from, std::uint64_t to);

#endif  // HUFFMAN_APP_HUFFPACK_MODE_H

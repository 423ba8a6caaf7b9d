//===- app/unpacking_mode.cpp - huffpack -d: each packed file unpacked ----===//
///
/// \file
/// -d, --decompress: each FILE.hp unpacked into FILE beside it (or to the
/// output named), each block written once its checksum matched, with the
/// permission bits and the time of the packed file.
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_mode.h"
#include "strings/quoted.h"

namespace {

constexpr HuffpackOption Options[] = {
    {'d', "--decompress", false, HuffpackAction::Unpack},
};

constexpr std::string_view OptionHelp =
    "  -d, --decompress  unpack: FILE.hp gives FILE back, with its permission bits\n"
    "                    and modification time\n";

std::optional<std::string> OutputOf(const std::string& path, std::string& refusal) {
  if (!HasPackedSuffix(path)) {
    refusal = "its name does not end in " + Quoted(PackedSuffix) + "; not unpacked ('-c' or '-o' unpacks it)";
    return std::nullopt;
  }
  return path.substr(0, path.size() - PackedSuffix.size());
}

HuffpackOutcome Run(const HuffpackRun& run) {
  HuffpackOutcome outcome;
  outcome.stream = UnpackOpenFile(run.in, run.name, run.out, run.report);
  outcome.note = SizeNote(outcome.stream.read, outcome.stream.written);
  return outcome;
}

}  // namespace

extern const HuffpackMode UnpackingMode = {Options,  OptionHelp,      true, false,  true,
                                           OutputOf, HasPackedSuffix, Run,  nullptr};

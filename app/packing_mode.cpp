//===- app/packing_mode.cpp - huffpack FILE: each file packed -------------===//
///
/// \file
/// The default mode: each file packed into FILE.hp beside it (or to the
/// output named), with the permission bits and the time of the file.
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_mode.h"
#include "strings/quoted.h"

namespace {

std::optional<std::string> OutputOf(const std::string& path, std::string& refusal) {
  if (HasPackedSuffix(path)) {
    refusal = "it is packed already (its name ends in " + Quoted(PackedSuffix) + "); not packed again";
    return std::nullopt;
  }
  return path + std::string(PackedSuffix);
}

bool Takes(const std::string& path) { return !HasPackedSuffix(path); }

HuffpackOutcome Run(const HuffpackRun& run) {
  HuffpackOutcome outcome;
  outcome.stream = PackOpenFile(run.in, run.name, run.out, run.options.threads, run.report);
  outcome.note = SizeNote(outcome.stream.read, outcome.stream.written);
  return outcome;
}

}  // namespace

extern const HuffpackMode PackingMode = {{}, "", true, true, false, OutputOf, Takes, Run, nullptr};

//===- app/testing_mode.cpp - huffpack -t: each packed file checked -------===//
///
/// \file
/// -t, --test: each packed file unpacked into nothing, so that every check
/// is made and nothing is written.
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_mode.h"

namespace {

constexpr HuffpackOption Options[] = {
    {'t', "--test", false, HuffpackAction::Test},
};

constexpr std::string_view OptionHelp = "  -t, --test        check each packed file, writing nothing\n";

HuffpackOutcome Run(const HuffpackRun& run) {
  HuffpackOutcome outcome;
  outcome.stream = UnpackOpenFile(run.in, run.name, run.out, run.report);
  outcome.note = "ok, " + std::to_string(outcome.stream.blocks) + (outcome.stream.blocks == 1 ? " block" : " blocks");
  return outcome;
}

}  // namespace

extern const HuffpackMode TestingMode = {Options, OptionHelp,      false, false,  true,
                                         nullptr, HasPackedSuffix, Run,   nullptr};

//===- app/listing_mode.cpp - huffpack -l: a row for each packed file -----===//
///
/// \file
/// -l, --list: each packed file checked as -t checks it, and a row of it on
/// standard output: its packed and original sizes, their ratio, its blocks,
/// whether its checksums hold, its name; with several files, their total.
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_mode.h"
#include "strings/write.h"

namespace {

constexpr HuffpackOption Options[] = {
    {'l', "--list", false, HuffpackAction::List},
};

constexpr std::string_view OptionHelp =
    "  -l, --list        for each packed file, a row: packed and original size, ratio,\n"
    "                    blocks, whether its checksums hold, name\n";

/// \p text right-aligned in \p width characters.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

/// The original size over the packed one, to three places: "3.125".
std::string Ratio(std::uint64_t original, std::uint64_t packed) {
  if (packed == 0) {
    return "-";
  }
  const std::uint64_t thousandths = (original * 2000 / packed + 1) / 2;
  const std::string places = std::to_string(thousandths % 1000);
  return std::to_string(thousandths / 1000) + "." + std::string(3 - places.size(), '0') + places;
}

void WriteRow(std::ostream& listing, std::uint64_t packed, std::uint64_t original, std::uint64_t blocks,
              std::string_view checks, std::string_view name) {
  WriteText(listing, Right(std::to_string(packed), 12) + Right(std::to_string(original), 13) +
                         Right(Ratio(original, packed), 9) + Right(std::to_string(blocks), 8) + "  ");
  WriteText(listing, checks);
  WriteText(listing, std::string(11 - checks.size(), ' '));
  WriteText(listing, name);
  listing.put('\n');
}

HuffpackOutcome Run(const HuffpackRun& run) {
  if (run.before.files == 0) {
    WriteText(run.listing, "      packed     original    ratio  blocks  checksums  name\n");
  }
  HuffpackOutcome outcome;
  outcome.stream = UnpackOpenFile(run.in, run.name, run.out, run.report);
  // A damaged file's row counts what was checked before the fault.
  WriteRow(run.listing, run.size != 0 ? run.size : outcome.stream.read, outcome.stream.written, outcome.stream.blocks,
           outcome.stream.error.empty() ? "hold" : "fail", run.label);
  return outcome;
}

void Finish(std::ostream& listing, const HuffpackTotals& totals) {
  if (totals.files > 1) {
    WriteRow(listing, totals.read, totals.written, totals.blocks, totals.sound ? "hold" : "fail",
             "(" + std::to_string(totals.files) + " files)");
  }
}

}  // namespace

extern const HuffpackMode ListingMode = {Options, OptionHelp,      false, false, true,
                                         nullptr, HasPackedSuffix, Run,   Finish};

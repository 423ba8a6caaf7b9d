//===- app/huffpack_usage.cpp - The help text of huffpack -----------------===//
///
/// \file
/// The text --help writes: the shared parts, with each mode's option lines in
/// between, in the order of HuffpackModes().
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_mode.h"
#include "app/huffpack_options.h"

#include <string>
#include <string_view>

namespace {

// Joins fixed pieces of text and the modes' own option lines into one help string, built on the
// first request and kept for the rest of the run. The pieces are appended with nothing between
// them, so each must bring its own line ends and blank lines. An option that belongs to a mode is
// described in that mode's optionHelp; the shared ones are described here by hand.
constexpr std::string_view Synopsis =
    "Usage: huffpack [OPTION]... [FILE]...\n"
    "Pack each FILE into FILE.hp beside it, with a Huffman code for each block of\n"
    "256 KiB and a checksum tied to the block's file and place; keep FILE. With no\n"
    "FILE, or when FILE is -, read standard input and write standard output.\n"
    "\n";

// Ends without a blank line because the modes' lines follow directly. Its remark in brackets is
// the packing mode's only mention in the list, as that mode's optionHelp is empty.
constexpr std::string_view ModeHeading = "Modes (packing is the default):\n";

// The leading newline closes the list of modes, whose last line ends without a blank one.
// Descriptions start after 20 characters, as in the modes' own lines, so that the columns line up.
constexpr std::string_view SharedOptionHelp =
    "\n"
    "Output:\n"
    "  -c, --stdout      write to standard output, keeping every file; unpacking,\n"
    "                    each block is written once its checksum matched, so a\n"
    "                    damaged file leaves its first blocks written, whole\n"
    "  -o OUT            write the one output to OUT\n"
    "  -f, --force       replace an output that exists (on a terminal, without -f,\n"
    "                    huffpack asks)\n"
    "  -k, --keep        keep each FILE (the default)\n"
    "      --rm          remove each FILE once its output is written and checked\n"
    "  -r, --recursive   go into folders, taking every file in them\n"
    "  -T, --threads N   pack with N threads (0: one per core); this version packs\n"
    "                    on one\n"
    "\n"
    "Messages:\n"
    "  -q, --quiet       no progress and no notes\n"
    "  -v, --verbose     a note for each file: its sizes before and after\n"
    "      --progress    a progress line on standard error, even into a file or a\n"
    "                    pipe, and for short work\n"
    "      --no-progress no progress line (by default it is shown when standard\n"
    "                    error is a terminal and the work takes over a second)\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n";

constexpr std::string_view Closing =
    "Packed data is never written to a terminal, nor read from one. Unpacking writes\n"
    "into a file beside the output, which takes the output's name only when every\n"
    "check has passed. A file that fails is one line on standard error; the others\n"
    "go on.\n"
    "\n"
    "Exit status: 0 all done, 1 a file refused (its output exists, a terminal, a\n"
    "name) or an output that could not be written, 2 bad input (missing, unreadable,\n"
    "damaged) or usage.\n";

std::string AssembleUsage() {
  std::string usage(Synopsis);
  usage += ModeHeading;
  for (const HuffpackMode* mode : HuffpackModes()) {
    // A mode added to HuffpackModes() appears here without a change to this file.
    usage += mode->optionHelp;
  }
  usage += SharedOptionHelp;
  usage += Closing;
  return usage;
}

}  // namespace

// The returned view points into the static string, so it stays valid until static objects are
// destroyed at exit, and repeated calls share one text.
std::string_view HuffpackUsage() {
  static const std::string usage = AssembleUsage();
  return usage;
}

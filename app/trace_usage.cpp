//===- app/trace_usage.cpp - The help text of huffman-trace ---------------===//
///
/// \file
/// The text --help writes: the shared parts, with each mode's synopsis, option
/// lines and paragraph in between, in the order of TraceModes().
///
//===----------------------------------------------------------------------===//
#include "app/trace_mode.h"
#include "app/trace_options.h"

#include <string>
#include <string_view>

namespace {

// Help is put together from fixed text blocks and the pieces each mode supplies. These two lines
// are followed directly by the modes' own synopsis lines, so a mode's piece has to bring its own
// indentation and line end.
constexpr std::string_view Synopsis =
    "Usage: huffman-trace [OPTION]... WEIGHT...\n"
    "       huffman-trace [OPTION]... (--text TEXT | --file PATH) [--bytes] [--encode | --decode BITS]\n";

// The limits are typed out here, not taken from MinTraceWeights and MaxTraceWeights, so a change
// to those constants needs a matching edit in this text.
constexpr std::string_view Description =
    "Build a Huffman tree over 2 to 100 WEIGHTs (decimal 32-bit integers), or over the\n"
    "symbol counts of a text, and show how a min-heap drives it: the heap after every\n"
    "removal and every insertion, then the finished tree in breadth-first order.\n"
    "\n";

// Ends without a blank line because the modes' option lines continue the same list; their
// descriptions line up with these if they start after 18 characters.
constexpr std::string_view SharedOptionHelp =
    "  --encoding ENC  write the labels in gbk or utf-8 (default: utf-8 when the\n"
    "                  locale's codeset is UTF-8, gbk otherwise)\n"
    "  --codes         after the listing, each leaf's code (0 left, 1 right) from\n"
    "                  left to right, then the weighted path length\n";

// The 100 here is also a literal copy of the limit. As an example of the size it warns about, 101
// distinct symbols would give 202 trace lines.
constexpr std::string_view TextHelp =
    "Text:\n"
    "  --text TEXT     code TEXT: its symbols are Unicode code points of UTF-8\n"
    "  --file PATH     code the file at PATH (- for standard input), read in blocks\n"
    "  --bytes         count bytes instead of code points (any data)\n"
    "  --encode        add the whole text's bit string as one line\n"
    "  --trace         write the heap trace (or --json's steps) above 100 distinct\n"
    "                  symbols too, where it is left out: 2n lines of up to n weights\n"
    "  --decode BITS   instead of the trace, decode BITS with the text's tree and\n"
    "                  write the decoded text; BITS - reads them from standard\n"
    "                  input, @PATH from the file at PATH (in blocks, white space\n"
    "                  around them ignored)\n"
    "The weights are the symbols' counts, loaded into the heap in ascending code\n"
    "point (or byte) order. After the listing comes one line per symbol: the symbol\n"
    "(U+0020 and so on for spaces, controls and invisible characters; 0x0A and so\n"
    "on for bytes that are not visible ASCII), its count, its code and count x code\n"
    "length; then the bits in all against a fixed-length code and the text's own\n"
    "8 bits a byte. A text of one distinct symbol codes it as 0.\n";

constexpr std::string_view Closing =
    "Exit status: 0 done, 1 standard output could not be written, 2 bad input\n"
    "or usage, 4 a checked trace that is not right; --grade exits with 2 when\n"
    "it refused a file, once the rest are graded.\n"
    "\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

/// The help text: the shared parts with each mode's in between.
std::string AssembleUsage() {
  std::string usage(Synopsis);
  // The table is walked three times, once per kind of text, so modes appear in the same order in
  // each part. Every pointer in it must be non-null.
  for (const TraceMode* mode : TraceModes()) {
    usage += mode->synopsis;
  }
  usage += Description;
  usage += SharedOptionHelp;
  for (const TraceMode* mode : TraceModes()) {
    usage += mode->optionHelp;
  }
  // Closes the option list with a blank line, provided the last option line ended in a newline.
  usage += '\n';
  usage += TextHelp;
  usage += '\n';
  for (const TraceMode* mode : TraceModes()) {
    // A mode without a paragraph is skipped whole; otherwise its separator would leave a stray
    // blank line.
    if (!mode->section.empty()) {
      usage += mode->section;
      usage += '\n';
    }
  }
  usage += Closing;
  return usage;
}

}  // namespace

std::string_view TraceUsage() {
  // Built on the first call and kept until the program exits, so the returned view stays valid; a
  // non-static string would leave it dangling. Initialization of a local static is thread-safe.
  static const std::string usage = AssembleUsage();
  return usage;
}

//===- tests/check_test.cpp - huffman-trace --check -----------------------===//
///
/// \file
/// Written traces with one fault each, and right ones in every allowed form,
/// checked by huffman-trace's command line without a process: the whole
/// output and status of each, from --check-text and from --check FILE alike;
/// written traces that cannot be read; and the reasons worked out from the
/// heap's steps, rule by rule.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"
#include "check/gbk_text.h"
#include "check/step_reasons.h"
#include "check/trace_check.h"
#include "gbk_convert.h"
#include "strings/quoted.h"
#include "text_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

// The two labels a trace line can start with, each kept in UTF-8 and in GBK. The GBK twins are
// spelled as byte escapes because this source is itself UTF-8. Both forms say the same thing, so a
// test can swap one for the other and expect the same verdict. The characters must stay in step: a
// change to one label needs the same change in its twin.
const std::string Removal = "GetMinNode()后得到的堆：";
const std::string Insertion = "插入父节点之后的堆：";
const std::string GbkRemoval = "GetMinNode()\xBA\xF3\xB5\xC3\xB5\xBD\xB5\xC4\xB6\xD1\xA3\xBA";
const std::string GbkInsertion = "\xB2\xE5\xC8\xEB\xB8\xB8\xBD\xDA\xB5\xE3\xD6\xAE\xBA\xF3\xB5\xC4\xB6\xD1\xA3\xBA";

/// The heap lines of the fixed weights 0..6, without labels, and the listing.
const std::vector<std::string> FixedHeaps = {
    "1 3 2 6 4 5", "2 3 5 6 4", "1 3 2 6 4 5", "2 3 5 6 4", "3 4 5 6", "3 3 5 6 4", "3 4 5 6", "4 6 5", "4 6 5 6",
    "5 6 6",       "6 6",       "6 6 9",       "6 9",       "9",       "9 12",      "12",      "",      "21",
};
const std::string FixedListing = "21 9 12 4 5 6 6 3 3 1 2 0 1";

/// The fixed trace as huffman-trace writes it: labels in \p removal and
/// \p insertion (every third line is an insertion), a space after each weight.
std::string FixedTrace(const std::string& removal, const std::string& insertion, bool listing = true) {
  std::string text;
  for (std::size_t i = 0; i < FixedHeaps.size(); ++i) {
    text += (i % 3 == 2 ? insertion : removal) + FixedHeaps[i] + (FixedHeaps[i].empty() ? "\n" : " \n");
  }
  // The listing is the one line without a label. Leaving it out is an allowed form, with a verdict
  // of its own, so callers can ask for the 18 heap lines alone.
  return listing ? text + FixedListing + " \n" : text;
}

// Splits at LF only, and a CR stays on its line. A blank line inside the text gives an empty
// string, but the newline that ends the text adds none, so the fixed trace gives exactly 19
// entries and entry N - 1 is line N.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Ends each line with a newline, the last one included, so splitting and joining returns a text
// unchanged only if it already ended with a newline. An edited trace therefore has a final newline
// even if the original had none.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

/// \p text with its line \p number (from 1) replaced by \p line.
std::string WithLine(const std::string& text, std::size_t number, const std::string& line) {
  std::vector<std::string> lines = SplitLines(text);
  // Line numbers count from 1, as the reports do, and the vector counts from 0. The index is not
  // checked, so the number must name a line the text has.
  lines[number - 1] = line;
  return JoinLines(lines);
}

// The lines after the removed one move up, so from there on a line's number in the written text is
// one less than its trace line. That is why expected reports give both numbers. The number must
// name an existing line.
std::string WithoutLine(const std::string& text, std::size_t number) {
  std::vector<std::string> lines = SplitLines(text);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(number - 1));
  return JoinLines(lines);
}

std::string WithLineBefore(const std::string& text, std::size_t number, const std::string& line) {
  std::vector<std::string> lines = SplitLines(text);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(number - 1), line);
  return JoinLines(lines);
}

/// The fixed trace with every label taken off.
std::string PlainFixedTrace() {
  return ReplaceAll(ReplaceAll(FixedTrace(Removal, Insertion), Removal, ""), Insertion, "");
}

/// \p trace with "第 N 步：" in GBK, the label of a writer's own, before its
/// line N.
std::string GbkOwnLabels(const std::string& trace) {
  // The count runs over every line, so the listing is labelled as well, as step 19. A label of the
  // writer's own is accepted there, whereas the trace's removal label on the listing is reported
  // as a fault.
  std::string labelled;
  int number = 0;
  for (const std::string& line : SplitLines(trace)) {
    labelled += "\xB5\xDA " + std::to_string(++number) + " \xB2\xBD\xA3\xBA" + line + "\n";
  }
  return labelled;
}

// What one run left behind: its exit status and everything it wrote to each stream. Tests compare
// the streams whole, so stray output on either one fails them.
struct CheckRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs the command line inside the test process, with string streams in place of stdout and
// stderr. The encoding passed to RunTrace is UTF-8, and an --encoding option among the arguments
// takes its place. Tests also call this without a check option, to get the trace the program
// itself writes.
CheckRun Check(std::vector<std::string> args) {
  // The views point into the strings of args. Taking args by value keeps those strings alive and
  // unmoved until RunTrace returns, even if the caller passed a temporary.
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  CheckRun run;
  run.status = RunTrace(views, out, err, LabelEncoding::Utf8);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The weights behind the fixed heaps, as command line arguments. The expected lines above were
// worked out for these weights in this order, so changing one means working out the heaps, the
// listing and the expected reports again.
std::vector<std::string> Fixed() { return {"0", "1", "2", "3", "4", "5", "6"}; }

// The verdict for a full right trace of the fixed weights. Its 18 heap lines are six merges of
// three lines each: seven weights need six merges to become one tree.
const std::string Right = "the trace is right: 18 heap lines and the breadth-first listing\n";

// One written trace and the verdict it must get. Status 0 goes with a right trace and status 4
// with a trace that can be read but differs from the heap's. Traces that cannot be read give
// status 2 and are tested separately.
struct Case {
  const char* name;
  std::vector<std::string> source;  // the weights, or --text and its text
  std::string trace;
  int status;
  std::string out;  // the whole of stdout
};

// Most rows start from the fixed trace and edit it in one place, so the expected report follows
// from that edit. The remaining rows write out short traces for weights chosen to bring ties into
// the heap. In a report, "line" is the line in the written text, blank lines counted, and "trace
// line" is the heap's own line. The two differ once a line is missing, extra or blank.
std::vector<Case> Cases() {
  const std::string utf8 = FixedTrace(Removal, Insertion);
  const std::string gbk = FixedTrace(GbkRemoval, GbkInsertion);
  std::string mixed;
  for (std::size_t i = 0; i < FixedHeaps.size(); ++i) {
    // Alternating by two against the insertions' step of three brings up all four labels: index 0
    // is a GBK removal, 1 a UTF-8 removal, 2 a GBK insertion and 5 a UTF-8 insertion. A reader
    // that settled on one encoding from the first line would fail this case.
    const bool gbkLabel = i % 2 == 0;
    mixed +=
        (i % 3 == 2 ? (gbkLabel ? GbkInsertion : Insertion) : (gbkLabel ? GbkRemoval : Removal)) + FixedHeaps[i] + "\n";
  }
  std::string spaced = "\xEF\xBB\xBF";  // a byte-order mark, as some editors write
  for (const std::string& line : SplitLines(utf8)) {
    spaced += "\n  " + ReplaceAll(line, " ", " \t ") + " \t\r\n";
  }
  const std::vector<std::string> lines = SplitLines(utf8);
  return {
      // Right traces in every allowed form.
      {"right, UTF-8 labels", Fixed(), utf8, 0, Right},
      {"right, GBK labels, no final newline", Fixed(), gbk.substr(0, gbk.size() - 1), 0, Right},
      {"right, the labels of each line in either encoding", Fixed(), mixed + FixedListing, 0, Right},
      {"right, without the final listing", Fixed(), FixedTrace(Removal, Insertion, false), 0,
       "the trace is right: 18 heap lines, the breadth-first listing left out\n"},
      {"right, numbers alone, the emptied heap a blank line", Fixed(), PlainFixedTrace(), 0, Right},
      {"right, numbers alone, the emptied heap left out", Fixed(), WithoutLine(PlainFixedTrace(), 17), 0, Right},
      {"right, blank lines, blanks around and between, CR LF, a byte-order mark", Fixed(), spaced, 0, Right},
      {"right, CR alone ends each line, labelled", Fixed(), ReplaceAll(utf8, "\n", "\r"), 0, Right},
      {"right, CR alone ends each line, numbers alone", Fixed(), ReplaceAll(PlainFixedTrace(), "\n", "\r"), 0, Right},
      {"right, CR, LF and CR LF mixed, a blank CR LF line", Fixed(),
       ReplaceAll(ReplaceAll(utf8, " \n" + Removal + "2 3", "\r\r\n" + Removal + "2 3"), " \n" + Insertion,
                  "\r" + Insertion),
       0, Right},
      {"right, weights between commas, full-width commas, enumeration commas and ideographic spaces", Fixed(),
       ReplaceAll(ReplaceAll(ReplaceAll(ReplaceAll(PlainFixedTrace(), "1 3 2 6 4 5 ",
                                                   "1,3, 2\xEF\xBC\x8C"
                                                   "6\xE3\x80\x81"
                                                   "4\xE3\x80\x80"
                                                   "5"),
                                        "2 3 5 6 4 ",
                                        "2\xA3\xAC"
                                        "3\xA1\xA2"
                                        "5\xA1\xA1"
                                        "6,4,"),
                             "9 12 \n", "9\xEF\xBC\x8C 12\n"),
                  "6 9 ",
                  "6\xE3\x80\x81\xE3\x80\x81"
                  "9"),
       0, Right},
      {"right, labels of the writer's own before a colon, the emptied heap's label alone", Fixed(),
       ReplaceAll(ReplaceAll(utf8, Removal, "after removal: "), Insertion,
                  "\xE6\x8F\x92\xE5\x85\xA5\xE5\x90\x8E\xEF\xBC\x9A"),
       0, Right},
      {"right, labels of the writer's own in GBK, 第 1 步： and so on", Fixed(), GbkOwnLabels(PlainFixedTrace()), 0,
       Right},
      // 常和： is \xB3\xA3 \xBA\xCD \xA3\xBA: the colon's bytes stand across its first two characters too.
      {"right, a GBK label whose colon's bytes stand across two of its characters", Fixed(),
       "\xB3\xA3\xBA\xCD\xA3\xBA" + PlainFixedTrace(), 0, Right},
      {"right, labels with an ASCII colon", Fixed(),
       ReplaceAll(ReplaceAll(utf8, "堆：", "堆: "), "\xB6\xD1\xA3\xBA", "\xB6\xD1:"), 0, Right},
      {"right, a text's counts",
       {"--text", "abracadabra"},
       "1 2 2 5\n2 5 2\n2 2 2 5\n2 5 2\n2 5\n2 5 4\n4 5\n5\n5 6\n6\n\n11\n11 5 6 2 4 2 2 1 1\n",
       0,
       "the trace is right: 12 heap lines and the breadth-first listing\n"},
      // One fault each.
      {"two weights swapped", Fixed(), WithLine(utf8, 2, Removal + "2 3 5 4 6"), 4,
       "line 2: written '" + Removal + "2 3 5 4 6', the heap gives '" + Removal +
           "2 3 5 6 4' (trace line 2): slot 3 holds 6, not 4: it is off the sift path (0 -> 2), so it keeps its weight "
           "from the line before: a slot off the sift path keeps its weight\n"},
      {"a line missing", Fixed(), WithoutLine(utf8, 3), 4,
       "line 3: a line is missing: the heap gives '" + Insertion + "1 3 2 6 4 5' (trace line 3) before the written '" +
           Removal + "2 3 5 6 4'\n"},
      {"a line missing, the listing left out", Fixed(), WithoutLine(FixedTrace(Removal, Insertion, false), 3), 4,
       "line 3: a line is missing: the heap gives '" + Insertion + "1 3 2 6 4 5' (trace line 3) before the written '" +
           Removal + "2 3 5 6 4'\n"},
      {"an extra line, the listing left out", Fixed(), WithLineBefore(FixedTrace(Removal, Insertion, false), 2, "9"), 4,
       "line 2: an extra line '9': the heap's next line, '" + Removal +
           "2 3 5 6 4' (trace line 2), is written on the line after it\n"},
      {"the last heap lines missing", Fixed(), JoinLines({lines.begin(), lines.begin() + 16}), 4,
       "line 17: a line is missing: the heap gives '" + Removal +
           "' (trace line 17), and the written trace ends before it\n"},
      {"an empty trace", Fixed(), "\n \n", 4,
       "line 1: a line is missing: the heap gives '1 3 2 6 4 5' (trace line 1), and the written trace ends before "
       "it\n"},
      {"1 MiB of blank lines, the most a trace may have", Fixed(), std::string(std::size_t{1} << 20U, '\n'), 4,
       "line 1: a line is missing: the heap gives '1 3 2 6 4 5' (trace line 1), and the written trace ends before "
       "it\n"},
      {"an extra line", Fixed(), WithLineBefore(utf8, 4, Insertion + "1 3 2 6 4 5"), 4,
       "line 4: an extra line '" + Insertion + "1 3 2 6 4 5': the heap's next line, '" + Removal +
           "2 3 5 6 4' (trace line 4), is written on the line after it\n"},
      {"an extra line after the listing", Fixed(), utf8 + "21\n", 4,
       "line 20: an extra line '21': the heap's trace has ended\n"},
      {"a line from a max-heap", Fixed(), WithLine(utf8, 1, Removal + "5 4 2 3 1 0"), 4,
       "line 1: written '" + Removal + "5 4 2 3 1 0', the heap gives '" + Removal +
           "1 3 2 6 4 5' (trace line 1): this looks like a max-heap: in a min-heap every parent is at most its "
           "children; slot 0 holds 1, not 5: the last node, 6, moves to the root and sifts down; at "
           "slot 0 its children weigh 1 (slot 1) and 2 (slot 2); the lighter child is the one compared, and 1 is "
           "lighter than 6: "
           "the lighter child rises\n"},
      {"a line from a max-heap whose parent equals its child", Fixed(), WithLine(utf8, 1, Removal + "6 6 5 3 4 2"), 4,
       "line 1: written '" + Removal + "6 6 5 3 4 2', the heap gives '" + Removal +
           "1 3 2 6 4 5' (trace line 1): this looks like a max-heap: in a min-heap every parent is at most its "
           "children; slot 0 holds 1, not 6: the last node, 6, moves to the root and sifts down; at "
           "slot 0 its children weigh 1 (slot 1) and 2 (slot 2); the lighter child is the one compared, and 1 is "
           "lighter than 6: the lighter child rises\n"},
      {"two weights the wrong way round: too few to call it a max-heap", Fixed(),
       WithLine(utf8, 15, Insertion + "12 9"), 4,
       "line 15: written '" + Insertion + "12 9', the heap gives '" + Insertion +
           "9 12' (trace line 15): slot 0 holds 9, not 12: the new node 12 (6 + 6) goes into slot 1 and stays there: "
           "its "
           "parent, 9 (slot 0), is lighter, and a lighter parent stops the climb, so this slot keeps its weight\n"},
      {"a weight too few", Fixed(), WithLine(utf8, 3, Insertion + "1 3 2 6 4"), 4,
       "line 3: written '" + Insertion + "1 3 2 6 4', the heap gives '" + Insertion +
           "1 3 2 6 4 5' (trace line 3): slot 5 holds 5, not written: the new node 1 (0 + 1) goes into slot 5 and "
           "climbs; at slot 5 its parent, 5 (slot 2), is heavier, and a heavier parent moves down, so 5 moves down "
           "into slot 5\n"},
      {"a weight too many", Fixed(), WithLine(utf8, 1, Removal + "1 3 2 6 4 5 7"), 4,
       "line 1: written '" + Removal + "1 3 2 6 4 5 7', the heap gives '" + Removal +
           "1 3 2 6 4 5' (trace line 1): slot 6 is written (7): the heap holds 6 nodes after this removal: a removal "
           "takes out the root and moves the last node there, an insertion adds a slot\n"},
      {"a weight off the sift path", Fixed(), WithLine(utf8, 3, Insertion + "1 2 3 6 4 5"), 4,
       "line 3: written '" + Insertion + "1 2 3 6 4 5', the heap gives '" + Insertion +
           "1 3 2 6 4 5' (trace line 3): slot 1 holds 3, not 2: it is off the sift path (5 -> 2 -> 0), so it keeps its "
           "weight from the line before: a slot off the sift path keeps its weight\n"},
      {"a removal labelled as an insertion", Fixed(), WithLine(utf8, 4, Insertion + "2 3 5 6 4"), 4,
       "line 4: written '" + Insertion + "2 3 5 6 4', the heap gives '" + Removal +
           "2 3 5 6 4' (trace line 4): the weights are right, but the heap's line here comes after a removal, labelled "
           "'" +
           Removal + "'\n"},
      {"the listing with a label", Fixed(), WithLine(utf8, 19, Removal + FixedListing), 4,
       "line 19: written '" + Removal +
           "21 9 12 4 5 6 6 3 3 1 2 0 1', the heap gives '21 9 12 4 5 6 6 3 3 1 2 0 1' (trace line 19): the last line "
           "is the breadth-first listing of the tree, written without a label\n"},
      {"the listing's children swapped", Fixed(), WithLine(utf8, 19, "21 12 9 4 5 6 6 3 3 1 2 0 1"), 4,
       "line 19: written '21 12 9 4 5 6 6 3 3 1 2 0 1', the heap gives '21 9 12 4 5 6 6 3 3 1 2 0 1' (trace line 19): "
       "place 1 holds 9, not 12: it is the left child of 21 (put in at trace line 18): it was taken out first, at "
       "trace line 16, and of the two nodes taken out for a merge, the first is the left child\n"},
      // Each tie rule broken.
      {"the right of two equal children taken",
       {"0", "0", "0", "1"},
       "0 0 1\n",
       4,
       "line 1: written '0 0 1', the heap gives '0 1 0' (trace line 1): slot 1 holds 1, not 0: the last node, 1, moves "
       "to the root and sifts down to slot 1: at slot 0 its children weigh 0 (slot 1) and 0 (slot 2); of two equal "
       "children the left is taken; at slot 1 it has no child: a slot with no child ends the descent\n"},
      {"the descent passing a child of equal weight",
       {"1", "1", "1", "2"},
       "1 2 1\n1 2\n1 2 2\n2 2\n2\n2 3\n3\n\n5\n5 2 3 1 1 1 2\n",
       4,
       "line 10: written '5 2 3 1 1 1 2', the heap gives '5 2 3 1 2 1 1' (trace line 10): place 4 holds 2, not 1: it "
       "is the right child of 3 (put in at trace line 6): it was taken out second, at trace line 5, and of the two "
       "nodes taken out for a merge, the first is the left child; which of equal nodes goes where follows from the "
       "ties "
       "the heap broke at trace line 4 (2: a child of equal weight stops the descent)\n"},
      {"the climb stopping below a parent of equal weight",
       {"1", "1", "1", "1", "2"},
       "1 1 1 2\n1 2 1\n1 2 1 2\n1 2 2\n2 2\n2 2 2\n2 2\n2\n2 4\n4\n\n6\n6 2 4 2 2 1 1 1 1\n",
       4,
       "line 13: written '6 2 4 2 2 1 1 1 1', the heap gives '6 2 4 1 1 2 2 1 1' (trace line 13): place 3 holds 1, not "
       "2: it is the left child of 2 (put in at trace line 3): it was taken out first, at trace line 1, and of the two "
       "nodes taken out for a merge, the first is the left child; which of equal nodes goes where follows from the "
       "ties "
       "the heap broke at trace line 1 (1: of two equal children the left is taken), trace line 2 (1: of two equal "
       "children the left is taken), trace line 3 (2: a parent of equal weight is passed on the way up), trace line 5 "
       "(2: a child of equal weight stops the descent), trace line 6 (2: a parent of equal weight is passed on the way "
       "up), trace line 7 (2: a child of equal weight stops the descent)\n"},
      {"the climb not taken at all", Fixed(), WithLine(utf8, 6, Insertion + "3 4 5 6 3"), 4,
       "line 6: written '" + Insertion + "3 4 5 6 3', the heap gives '" + Insertion +
           "3 3 5 6 4' (trace line 6): slot 1 holds 3, not 4: the new node 3 (1 + 2) goes into slot 4 and climbs; at "
           "slot 1 its parent, 3 (slot 0), weighs the same, and a parent of equal weight is passed on the way up, so 3 "
           "moves down into slot 1\n"},
  };
}

// Compares the full output, so a change to the wording of a report has to be made here too. Each
// trace is checked twice, once as an argument and once from a file, because both ways must lead to
// the same verdict.
TEST(TraceCheck, EachWrittenTraceGetsItsWholeVerdictAndStatus) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.source;
    // The check option and the trace go in front of the source, which may be plain weights or
    // --text with its text. This puts them at positions 0 and 1, where the second run replaces
    // them.
    args.insert(args.begin(), {"--check-text", c.trace});
    const CheckRun literal = Check(args);
    EXPECT_EQ(literal.out, c.out);
    EXPECT_EQ(literal.status, c.status);
    EXPECT_EQ(literal.err, "");
    // The same trace in a file gives the same verdict.
    const ScratchFile file(c.trace);
    // Only the option and its value change. The weights or text after them are the very same
    // arguments, so a difference between the two runs can come only from how the trace was read.
    args[0] = "--check";
    args[1] = file.path;
    const CheckRun fromFile = Check(args);
    EXPECT_EQ(fromFile.out, literal.out);
    EXPECT_EQ(fromFile.status, literal.status);
  }
}

// Calls the reader and the checker directly instead of the command line, since the rule values are
// part of the result and plain text output shows them only as sentences.
TEST(TraceCheck, TheReasonNamesTheRulesItUses) {
  // The rules come with the reason as values, for a page to say them in its
  // own words.
  struct RuleCase {
    std::vector<int> weights;
    std::string trace;
    std::vector<HeapRule> rules;
  };
  using R = HeapRule;
  // Each trace is wrong at its last line, and the first wrong slot there decides the rules. For
  // weights 5 and 2, removing 2 leaves one node, so the 5 2 written has a slot too many: HeapSize.
  // For 0 0 0 1, the last node 1 moves to the root, the left of two equal children rises, and slot
  // 1 has no child, which gives two rules. For 4 1 2 the listing starts with 3 instead of 7, the
  // last merge: RootIsLastMerge.
  const RuleCase cases[] = {
      {{0, 0, 0, 1}, "0 0 1", {R::LeftOfEqualChildren, R::NoChildStops}},
      {{0, 1, 2, 3, 4, 5, 6}, "6 5 4 3 2 1", {R::LighterChildRises}},
      {{0, 1, 2, 3, 4, 5, 6}, "1 3 2 6 4 5\n2 3 5 6 4\n1 3 2 6 4", {R::HeavierParentMovesDown}},
      {{0, 1, 2, 3, 4, 5, 6}, "1 3 2 6 4 5\n2 3 5 6 4\n1 2 3 6 4 5", {R::OffPathKept}},
      {{0, 1, 2, 3, 4, 5, 6},
       "1 3 2 6 4 5\n2 3 5 6 4\n1 3 2 6 4 5\n2 3 5 6 4\n3 4 5 6\n3 4 5 6 3",
       {R::EqualParentPassed}},
      {{5, 2}, "5 2", {R::HeapSize}},
      {{1, 1, 1, 2},
       "1 2 1\n1 2\n1 2 2\n2 2\n2\n2 3\n3\n\n5\n5 2 3 1 1 1 2",
       {R::FirstOutGoesLeft, R::EqualChildStops}},
      {{4, 1, 2}, "2 4\n4\n3 4\n4\n\n7\n3 7 4 1 2", {R::RootIsLastMerge}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.trace);
    const auto written = ReadWrittenTrace(c.trace);
    // The reader returns either a trace or an error. The assertion has to come before std::get,
    // which throws when the variant holds the other alternative.
    ASSERT_TRUE(std::holds_alternative<WrittenTrace>(written));
    const TraceCheck check = CheckWrittenTrace(RecordBuild(c.weights), std::get<WrittenTrace>(written));
    EXPECT_EQ(check.verdict, CheckVerdict::WrongLine);
    // The rules are compared as a sequence, so their order and number count as well as their
    // presence. The reason's text is printed on failure to show which slot was explained.
    EXPECT_EQ(check.reason.rules, c.rules) << check.reason.text;
  }
}

// Trouble with the input is kept apart from a wrong trace: status 2, nothing on stdout, and a
// single message on stderr. A script can therefore tell "could not check" from "checked and
// wrong", which is status 4.
TEST(TraceCheck, AWrittenTraceThatCannotBeReadIsOneLineOnStderrAndStatusTwo) {
  const ScratchFolder folder;
  // The folder was made for this test and nothing is put in it, so the path names a file that does
  // not exist and opening it fails with ENOENT.
  const std::string missing = folder.path + "/none.txt";
  // One byte more than 1 MiB, that is 1048577 bytes. Exactly 1 MiB of blank lines is still read
  // and gets an ordinary verdict in the cases above, so together the two fix the limit to the
  // byte.
  const ScratchFile tooLong(std::string((std::size_t{1} << 20U) + 1, ' '));
  struct BadCase {
    std::vector<std::string> args;
    std::string message;
  };
  const BadCase cases[] = {
      {{"--check-text", "1 2\n1 x 2", "1", "2"}, "line 2 of the trace: 'x' is not a decimal integer"},
      {{"--check-text", "\n\n2147483648", "1", "2"}, "line 3 of the trace: '2147483648' is outside the 32-bit range"},
      {{"--check-text", "+2", "1", "2"}, "line 1 of the trace: '+2' is not a decimal integer"},
      {{"--check-text", "1 99999999999x", "1", "2"}, "line 1 of the trace: '99999999999x' is not a decimal integer"},
      {{"--check-text", "1\r2 x", "1", "2"}, "line 2 of the trace: 'x' is not a decimal integer"},
      {{"--check-text", "1\r\n2\r\rx", "1", "2"},
       "line 4 of the trace: 'x' is not a decimal integer"},  // CR LF is one end
      {{"--check-text", "1,,x", "1", "2"}, "line 1 of the trace: 'x' is not a decimal integer"},
      {{"--check-text", "1 2 3\n¶Ñ 1", "1", "2"}, "line 2 of the trace: '¶Ñ' is not a decimal integer"},
      // A label that is not the line's first word.
      {{"--check-text", "5 " + Removal, "5", "2"}, "line 1 of the trace: '" + Removal + "' is not a decimal integer"},
      {{"--check", missing, "1", "2"}, "cannot open " + Quoted(missing) + ": " + std::strerror(ENOENT)},
      {{"--check", tooLong.path, "1", "2"}, "the trace in " + Quoted(tooLong.path) + " is longer than 1 MiB"},
      {{"--check-text", std::string((std::size_t{1} << 20U) + 1, '\n'), "1", "2"}, "the trace is longer than 1 MiB"},
      // The weights are read before the trace.
      {{"--check", missing, "--text", ""}, "empty text"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.message);
    const CheckRun run = Check(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "huffman-trace: " + c.message + "\n");
  }
}

TEST(TraceCheck, EachReasonReadsInEnglishAndInChinese) {
  // Each way a slot gets its weight, with the parents of even slots (slot 2's
  // is 0, not 1) and both ways a descent stops; the text as ExplainSlot gives
  // it for the written line's first wrong slot.
  struct ReasonCase {
    const char* what;
    std::vector<int> weights;
    std::size_t step;  // the trace line
    std::size_t slot;
    std::string english;
    std::string chinese;
  };
  const ReasonCase cases[] = {
      {"a removal: the sibling of the path's next slot keeps its weight (slot 2's parent is slot 0)",
       {1, 2, 3, 4, 5, 6, 7, 8},
       1,
       2,
       "the last node, 8, moves to the root and sifts down; at slot 0 its children weigh 2 (slot 1) and 3 (slot 2); "
       "the lighter child is the one compared, so the child in slot 1 rises and this slot keeps its weight",
       "最后一个节点 8 移到根，下沉；在槽位 0，它的两个孩子是 2（槽位 1）和 3（槽位 "
       "2），参与比较的是较轻的孩子，所以槽位 1 "
       "的孩子上移，这个槽位保持原权值"},
      {"an insertion that stays in slot 4, below slot 1",
       {1, 2, 3, 4, 5, 6, 7, 8},
       9,
       4,
       "the new node 9 (4 + 5) goes into slot 4 and stays there: its parent, 7 (slot 1), is lighter, and a lighter "
       "parent stops the climb",
       "新节点 9（4 + 5）放入槽位 4 并留在那里：它的父节点 7（槽位 1）比它轻，较轻的父节点使上浮停止"},
      {"the slot above where a climb stops at slot 2",
       {1, 2, 3, 4, 5, 6, 7, 8},
       6,
       0,
       "the new node 6 (3 + 3) goes into slot 5 and climbs to slot 2, where its parent, 4 (slot 0), is lighter, and a "
       "lighter parent stops the climb, so this slot keeps its weight",
       "新节点 6（3 + 3）放入槽位 5 并上浮到槽位 2，它的父节点 4（槽位 "
       "0）比它轻，较轻的父节点使上浮停止，所以这个槽位保持原权值"},
      {"a child of the slot where the descent stops (slot 2's parent is slot 0)",
       {5, 5, 5, 5, 5},
       1,
       2,
       "the last node, 5, moves to the root and stops at slot 0: its children weigh 5 (slot 1) and 5 (slot 2); of two "
       "equal children the left is taken, and 5 weighs the same as 5: a child of equal weight stops the descent, so "
       "its children keep their weights",
       "最后一个节点 5 移到根，停在槽位 0：它的两个孩子是 5（槽位 1）和 5（槽位 2），两个孩子相等时取左孩子，5 与 5 "
       "一样重：相等的孩子使下沉停止，所以它的孩子保持原权值"},
      {"the descent stopped by a heavier child",
       {1, 5, 6, 7, 8, 9},
       4,
       1,
       "the last node, 7, moves to the root and sifts down to slot 1: at slot 0 its children weigh 6 (slot 1) and 8 "
       "(slot 2); the lighter child is the one compared; at slot 1 its one child weighs 9 (slot 3), and 9 is heavier "
       "than 7: a heavier child stops the descent",
       "最后一个节点 7 移到根，下沉到槽位 1：在槽位 0，它的两个孩子是 6（槽位 1）和 8（槽位 "
       "2），参与比较的是较轻的孩子；在槽位 "
       "1，它只有一个孩子 9（槽位 3），9 比 7 重：较重的孩子使下沉停止"},
      {"the descent stopped by a child of equal weight",
       {2, 3, 1, 4, 4},
       5,
       0,
       "the last node, 4, moves to the root and stays there: its one child weighs 4 (slot 1), and 4 weighs the same as "
       "4: a child of equal weight stops the descent",
       "最后一个节点 4 移到根，留在那里：它只有一个孩子 4（槽位 1），4 与 4 一样重：相等的孩子使下沉停止"},
      {"a slot past the heap after an insertion: the new node's slot",
       {1, 5, 6, 7, 8, 9},
       3,
       5,
       "the heap holds 5 nodes after this insertion: a removal takes out the root and moves the last node there, an "
       "insertion adds a slot; the new node 6 (1 + 5) goes into slot 4",
       "这次插入之后堆中有 5 个节点：取出拿走根并把最后一个节点移到根，插入增加一个槽位；新节点 6（1 + 5）放入槽位 4"},
      {"the parent of an inserted node that stays in its slot",
       {1, 5, 6, 7, 8, 9},
       6,
       1,
       "the new node 12 (6 + 6) goes into slot 3 and stays there: its parent, 9 (slot 1), is lighter, and a lighter "
       "parent stops the climb, so this slot keeps its weight",
       "新节点 12（6 + 6）放入槽位 3 并留在那里：它的父节点 9（槽位 "
       "1）比它轻，较轻的父节点使上浮停止，所以这个槽位保持原权值"},
      {"a slot past the heap after a removal",
       {1, 5, 6, 7, 8, 9},
       1,
       5,
       "the heap holds 5 nodes after this removal: a removal takes out the root and moves the last node there, an "
       "insertion adds a slot",
       "这次取出之后堆中有 5 个节点：取出拿走根并把最后一个节点移到根，插入增加一个槽位"},
      {"a climb past a parent of equal weight, stopped by a lighter one",
       {1, 1, 1, 1, 2},
       3,
       1,
       "the new node 2 (1 + 1) goes into slot 3 and climbs to slot 1: at slot 3 its parent, 2 (slot 1), weighs the "
       "same, and a parent of equal weight is passed on the way up; at slot 1 its parent, 1 (slot 0), is lighter, and "
       "a lighter parent stops the climb",
       "新节点 2（1 + 1）放入槽位 3 并上浮到槽位 1：在槽位 3，它的父节点 2（槽位 "
       "1）与它一样重，上浮时越过相等的父节点；在槽位 "
       "1，它的父节点 1（槽位 0）比它轻，较轻的父节点使上浮停止"},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The explanation needs only the recorded build, a trace line and a slot. No written trace
    // takes part, so a slot that holds the right weight can be explained as well, and so can one
    // just past the heap.
    const BuildRecord record = RecordBuild(c.weights);
    EXPECT_EQ(ExplainSlot(record, c.step, c.slot).text, c.english);
    EXPECT_EQ(ExplainSlot(record, c.step, c.slot, CheckLanguage::Chinese).text, c.chinese);
    EXPECT_TRUE(GbkWritable(c.chinese)) << "every character of a Chinese reason has a GBK form";
  }
}

// Covers the form of the report around the reasons: each verdict in Chinese, both spellings of the
// language option, and the JSON fields. The language and the format change neither the verdict nor
// the exit status.
TEST(TraceCheck, TheWholeReportInChineseAndAsJson) {
  const std::string plain = PlainFixedTrace();
  const std::vector<std::string> lines = SplitLines(plain);
  struct LanguageCase {
    const char* what;
    std::vector<std::string> options;  // besides --check-text TRACE and the weights
    std::string trace;
    int status;
    std::string out;
    std::string err;
  };
  const LanguageCase cases[] = {
      {"right", {"--language", "zh"}, plain, 0, "轨迹正确：18 行堆和广度优先列表\n", ""},
      {"right, the listing left out",
       {"--language=zh"},
       JoinLines({lines.begin(), lines.end() - 1}),
       0,
       "轨迹正确：18 行堆，未写广度优先列表\n",
       ""},
      {"wrong",
       {"--language", "zh"},
       WithLine(plain, 2, "2 3 5 4 6"),
       4,
       "第 2 行：写的是 '2 3 5 4 6'，堆给出 '2 3 5 6 4'（轨迹第 2 行）：槽位 3 应为 6，而不是 4：它不在筛选路径（0 -> "
       "2）上，"
       "所以保持上一行的权值：不在筛选路径上的槽位保持原权值\n",
       ""},
      {"a max-heap's line",
       {"--language", "zh"},
       "5 4 2 3 1 0\n",
       4,
       "第 1 行：写的是 '5 4 2 3 1 0'，堆给出 '1 3 2 6 4 5'（轨迹第 1 "
       "行）：这看起来是最大堆：最小堆中每个父节点都不大于它的孩子；"
       "槽位 0 应为 1，而不是 5：最后一个节点 6 移到根，下沉；在槽位 0，它的两个孩子是 1（槽位 1）和 2（槽位 "
       "2），参与比较的是较轻的孩子，"
       "1 比 6 轻：较轻的孩子上移\n",
       ""},
      {"the listing's children swapped: a place, no space between its words",
       {"--language", "zh"},
       WithLine(plain, 19, "21 12 9 4 5 6 6 3 3 1 2 0 1"),
       4,
       "第 19 行：写的是 '21 12 9 4 5 6 6 3 3 1 2 0 1'，堆给出 '21 9 12 4 5 6 6 3 3 1 2 0 1'（轨迹第 19 行）：第 1 "
       "位应为 9，而不是 12：它是 21（在轨迹第 18 行插入）的左孩子：它在轨迹第 16 "
       "行先被取出，合并时先取出的节点是左孩子\n",
       ""},
      {"missing",
       {"--language", "zh"},
       WithoutLine(plain, 2),
       4,
       "第 2 行：缺了一行：堆给出 '2 3 5 6 4'（轨迹第 2 行），应写在 '1 3 2 6 4 5' 之前\n",
       ""},
      {"missing at the end",
       {"--language", "zh"},
       "1 3 2 6 4 5\n",
       4,
       "第 2 行：缺了一行：堆给出 '2 3 5 6 4'（轨迹第 2 行），写出的轨迹在它之前就结束了\n",
       ""},
      {"extra",
       {"--language", "zh"},
       WithLineBefore(plain, 2, "9"),
       4,
       "第 2 行：多了一行 '9'：堆的下一行 '2 3 5 6 4'（轨迹第 2 行）写在了它后面一行\n",
       ""},
      {"extra after the end",
       {"--language", "zh"},
       plain + "21\n",
       4,
       "第 20 行：多了一行 '21'：堆的轨迹已经结束\n",
       ""},
      {"unreadable", {"--language", "zh"}, "1 x\n", 2, "", "huffman-trace: 轨迹第 1 行：'x' 不是十进制整数\n"},
      {"out of range",
       {"--language", "zh"},
       "\n2147483648\n",
       2,
       "",
       "huffman-trace: 轨迹第 2 行：'2147483648' 超出 32 位整数的范围\n"},
      {"too long",
       {"--language", "zh"},
       std::string((std::size_t{1} << 20U) + 1, '\n'),
       2,
       "",
       "huffman-trace: 轨迹超过 1 MiB\n"},
      {"English by choice", {"--language", "en"}, plain, 0, Right, ""},
      {"JSON, right",
       {"--json"},
       plain,
       0,
       "{\"verdict\": \"right\", \"heapLines\": 18, \"listing\": true, \"trailer\": false, \"message\": \"the trace is "
       "right: "
       "18 heap lines and the breadth-first listing\"}\n",
       ""},
      {"JSON, wrong, its rules by key and the message in Chinese",
       {"--json", "--language", "zh"},
       WithLine(plain, 1, "1 2 3 6 4 5"),
       4,
       "{\"verdict\": \"wrong\", \"line\": 1, \"traceLine\": 1, \"written\": \"1 2 3 6 4 5\", \"expected\": \"1 3 2 6 "
       "4 5\", "
       "\"rules\": [\"lighter-child-rises\"], \"maxHeap\": false, \"message\": \"第 1 行：写的是 '1 2 3 6 4 5'，堆给出 "
       "'1 3 2 6 4 5'（轨迹第 1 行）：槽位 1 应为 3，而不是 2：最后一个节点 6 移到根，下沉；在槽位 1，它的两个孩子是 "
       "3（槽位 "
       "3）和 4（槽位 4），"
       "参与比较的是较轻的孩子，3 比 6 轻：较轻的孩子上移\"}\n",
       ""},
      {"JSON, a line missing between two written lines: before line 3",
       {"--json"},
       "1 3 2 6 4 5\n\n" + JoinLines({lines.begin() + 2, lines.end()}),
       4,
       "{\"verdict\": \"missing\", \"line\": 3, \"traceLine\": 2, \"written\": \"1 3 2 6 4 5\", \"expected\": \"2 3 5 "
       "6 4\", "
       "\"rules\": [], \"maxHeap\": false, \"message\": \"line 3: a line is missing: the heap gives '2 3 5 6 4' (trace "
       "line "
       "2) before the written '1 3 2 6 4 5'\"}\n",
       ""},
      {"JSON, the written text escaped",
       {"--json"},
       "after \"removal\"\\: 1 3 2 6 4 5 7\n",
       4,
       "{\"verdict\": \"wrong\", \"line\": 1, \"traceLine\": 1, \"written\": \"after \\\"removal\\\"\\\\: 1 3 2 6 4 5 "
       "7\", "
       "\"expected\": \"1 3 2 6 4 5\", \"rules\": [\"heap-size\"], \"maxHeap\": false, \"message\": \"line 1: written "
       "'after \\\"removal\\\"\\\\: 1 3 2 6 4 5 7', the heap gives '1 3 2 6 4 5' (trace line 1): slot 6 is written "
       "(7): the "
       "heap holds 6 nodes after this removal: a removal takes out the root and moves the last node there, an "
       "insertion "
       "adds a slot\"}\n",
       ""},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The options come first and the weights last here, with the check between them. Unreadable
    // rows expect an empty stdout and their message on stderr, so both streams are compared in
    // each row.
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--check-text", c.trace});
    const std::vector<std::string> weights = Fixed();
    args.insert(args.end(), weights.begin(), weights.end());
    const CheckRun run = Check(args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
  }
}

TEST(GbkText, EachCharacterIsWrittenAsTheSystemWritesItOrAsAQuestionMark) {
  // Every character outside ASCII up to U+FFFF: the ones the check knows
  // read back through the system's GBK as themselves; the others are '?'.
  std::string known;
  std::string gbk;
  // Starting at 0x80 leaves out ASCII, and with it the question mark itself. A result of "?" can
  // therefore only mean that the character has no GBK form.
  for (std::uint32_t c = 0x80; c <= 0xFFFF; ++c) {
    // The values from U+D800 to U+DFFF are surrogates, which are not characters and have no valid
    // UTF-8 encoding, so there is nothing to convert.
    if (c >= 0xD800 && c <= 0xDFFF) {
      continue;
    }
    const std::string character = Utf8(c);
    const std::string bytes = Utf8ToGbk(character);
    EXPECT_EQ(GbkWritable(character), bytes != "?") << std::hex << c;
    if (bytes != "?") {
      // Each of these characters must take exactly two bytes. That also keeps the joined GBK
      // string readable pair by pair when it is converted back in one go after the loop.
      ASSERT_EQ(bytes.size(), 2U) << std::hex << c;
      known += character;
      gbk += bytes;
    }
  }
  // One conversion of the whole string checks all the known characters together. A single wrong
  // pair of bytes makes the two strings differ.
  EXPECT_EQ(GbkToUtf8(gbk), known);
  // ASCII stays as it is; a byte that is no UTF-8 is '?' too.
  EXPECT_EQ(Utf8ToGbk("a中\xFF"), "a\xD6\xD0?");
}

TEST(GbkText, ACharacterIsOneByteOfAsciiOrALeadAndATrailByte) {
  // The rows stand at the edges of the code: a lead byte runs from 0x81 to 0xFE, and a trail byte
  // from 0x40 to 0xFE without 0x7F. A length of 0 means that no character starts there, whether a
  // byte is out of range, the trail byte is absent or the text is empty. Only the first character
  // is measured, so "a1" gives 1.
  const std::pair<std::string, std::size_t> cases[] = {
      {"a1", 1},       {"\xB5\xDA", 2}, {"\x81\x40", 2}, {"\xFE\xFE", 2}, {"\x81\x7F", 0}, {"\x80\x40", 0},
      {"\xFF\x40", 0}, {"\xB5\x39", 0}, {"\xB5\xFF", 0}, {"\xB5", 0},     {"", 0},
  };
  for (const auto& [text, length] : cases) {
    EXPECT_EQ(GbkCharacterLength(text), length) << Quoted(text);
  }
}

TEST(TraceCheck, AGbkTraceIsReportedInTheOutputsEncoding) {
  // huffman's own output (GBK labels) with one line edited, checked on a GBK
  // console and on a UTF-8 one: the written label is read in its encoding,
  // and the report is in the console's.
  const std::string gbk = WithLine(FixedTrace(GbkRemoval, GbkInsertion), 2, GbkRemoval + "2 3 5 4 6 ");
  // The label appears in UTF-8 although the trace had it in GBK. The space written after the last
  // weight is not quoted in the report.
  const std::string utf8Report =
      "line 2: written '" + Removal + "2 3 5 4 6', the heap gives '" + Removal +
      "2 3 5 6 4' (trace line 2): slot 3 holds 6, not 4: it is off the sift path (0 -> 2), "
      "so it keeps its weight from the line before: a slot off the sift path keeps its weight\n";
  std::vector<std::string> args = {"--check-text", gbk};
  const std::vector<std::string> weights = Fixed();
  args.insert(args.end(), weights.begin(), weights.end());
  // Placed at the front so that the next run can change the encoding by overwriting position 0 and
  // leave the trace and weights as they are.
  args.insert(args.begin(), "--encoding=utf-8");
  EXPECT_EQ(Check(args).out, utf8Report);
  args[0] = "--encoding=gbk";
  // Apart from the labels the English report is plain ASCII, which has the same bytes in both
  // encodings. Replacing the label is therefore enough to get the whole GBK report.
  EXPECT_EQ(Check(args).out, ReplaceAll(utf8Report, Removal, GbkRemoval));
  // In Chinese too, every character has its GBK bytes: 第 is \xB5\xDA.
  args.insert(args.begin(), {"--language", "zh"});
  const std::string chinese = Check(args).out;
  // The first nine bytes are the opening "第 2 行：": two bytes each for the three Chinese
  // characters, counting the colon, and one each for the digit and the two spaces.
  EXPECT_EQ(chinese.substr(0, 9), "\xB5\xDA 2 \xD0\xD0\xA3\xBA");
  // A character without a GBK form would have come out as a question mark, and neither the report
  // nor the trace contains one of its own.
  EXPECT_EQ(chinese.find('?'), std::string::npos) << chinese;
  EXPECT_NE(chinese.find(GbkRemoval + "2 3 5 4 6'"), std::string::npos);
}

TEST(TraceCheck, AMissingOrExtraLineIsFoundThoughALaterLineIsWrong) {
  // The first fault decides; a right line after a missing one is never called
  // wrong because a later line is.
  const std::string utf8 = FixedTrace(Removal, Insertion);
  const std::string laterWrong = WithLine(utf8, 10, Removal + "6 5 6");
  const std::vector<std::string> labelledLines = SplitLines(utf8);
  std::string lastUnlabelled = JoinLines({labelledLines.begin(), labelledLines.begin() + 15});
  lastUnlabelled += "12\n";  // line 16 without its label, then the trace stops
  struct FaultCase {
    const char* what;
    std::string trace;
    std::string out;
  };
  const FaultCase cases[] = {
      {"a line missing, a later line wrong", WithoutLine(laterWrong, 2),
       "line 2: a line is missing: the heap gives '" + Removal + "2 3 5 6 4' (trace line 2) before the written '" +
           Insertion + "1 3 2 6 4 5'\n"},
      {"an extra line, a later line wrong", WithLineBefore(laterWrong, 5, "7 7"),
       "line 5: an extra line '7 7': the heap's next line, '" + Removal +
           "3 4 5 6' (trace line 5), is written on the line after it\n"},
      {"the last heap lines missing after an unlabelled line: labelled like the labelled lines", lastUnlabelled,
       "line 17: a line is missing: the heap gives '" + Removal +
           "' (trace line 17), and the written trace ends before it\n"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--check-text", c.trace};
    const std::vector<std::string> weights = Fixed();
    args.insert(args.end(), weights.begin(), weights.end());
    const CheckRun run = Check(args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, 4);
  }
}

// With several lines gone, the written line does not match the heap's next line, and the match
// lies more than one line ahead. The report must still name the first line left out instead of
// calling the written one wrong.
TEST(TraceCheck, TwoOrThreeLinesLeftOutAreMissingThoughALaterLineIsWrong) {
  const std::vector<std::string> weights = {"3", "1", "4", "1", "5", "9", "2", "6"};
  std::vector<std::string> traced = {"--encoding=utf-8"};
  traced.insert(traced.end(), weights.begin(), weights.end());
  // The right trace comes from the program itself here, so its lines have a space after the last
  // weight.
  std::vector<std::string> lines = SplitLines(Check(traced).out);
  // Guards the expected text further down, which quotes this line. If the program's trace were
  // different, the test would stop here rather than fail later with a misleading comparison.
  ASSERT_EQ(lines[2], Insertion + "2 3 2 6 5 9 4 ");
  // The eight weights add up to 31, so no node can weigh 99 and the line is wrong for certain.
  lines[9] = Removal + "99";  // a later fault
  for (const std::size_t left : {std::size_t{2}, std::size_t{3}}) {
    SCOPED_TRACE(left);
    std::vector<std::string> written = lines;
    written.erase(written.begin() + 2, written.begin() + 2 + static_cast<std::ptrdiff_t>(left));
    std::vector<std::string> args = {"--check-text", JoinLines(written)};
    args.insert(args.end(), weights.begin(), weights.end());
    const CheckRun run = Check(args);
    // The written line is quoted without its final space, so the last character is cut off before
    // it is compared.
    EXPECT_EQ(run.out, "line 3: a line is missing: the heap gives '" + Insertion +
                           "2 3 2 6 5 9 4' (trace line 3) before the written " +
                           Quoted(written[2].substr(0, written[2].size() - 1)) + "\n");
  }
}

TEST(TraceCheck, TheProgramsOwnOutputIsRightWhateverFollowsTheListing) {
  // Added to the verdict only when something follows the listing. The plain weights in the last
  // row have nothing after it and get the short verdict. A text gets the note even without further
  // options, because its trace goes on after the listing by itself.
  const std::string note =
      "; what follows the listing (codes, WPL, a text's table and totals) is the program's own output and is not "
      "checked\n";
  struct OwnCase {
    std::vector<std::string> source;  // the weights, or the text's options
    std::vector<std::string> extra;   // what the trace adds
    std::string out;
  };
  const OwnCase cases[] = {
      {{"5", "2", "1"}, {"--codes"}, "the trace is right: 6 heap lines and the breadth-first listing" + note},
      {{"--text", "abracadabra"}, {}, "the trace is right: 12 heap lines and the breadth-first listing" + note},
      {{"--text", "abracadabra"},
       {"--encode"},
       "the trace is right: 12 heap lines and the breadth-first listing" + note},
      {{"--text", "1 12 123"}, {"--codes"}, "the trace is right: 9 heap lines and the breadth-first listing" + note},
      {{"0", "1", "2", "3", "4", "5", "6"}, {}, Right},
  };
  // The program's output is fed back to it. The first run writes a trace, with the extra options.
  // The second checks that trace with the same weights or text but without those options, so
  // whatever they added has to be recognised from the written lines alone.
  for (const OwnCase& c : cases) {
    std::vector<std::string> traced = c.extra;
    traced.insert(traced.end(), c.source.begin(), c.source.end());
    const CheckRun trace = Check(traced);
    ASSERT_EQ(trace.status, 0) << trace.err;
    std::vector<std::string> args = {"--check-text", trace.out};
    args.insert(args.end(), c.source.begin(), c.source.end());
    SCOPED_TRACE(trace.out);
    const CheckRun run = Check(args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, 0);
  }
}

TEST(TraceCheck, BeforeTheListingTheProgramsOwnOutputIsCheckedAsALine) {
  // Only after the listing is a line shaped like the program's output taken
  // as that; before it, such a line is no heap line, whatever its weights.
  struct EarlyCase {
    const char* what;
    std::vector<std::string> source;
    std::string trace;
    std::string out;
  };
  // The trace of weights 5, 2 and 1 without its listing. Taking out 1 and 2 leaves 2 5 and then 5,
  // and 3 goes in. Taking out 3 and 5 empties the heap, which is the blank fifth line, and 8 goes
  // in.
  const std::string heapLines = "2 5\n5\n3 5\n5\n\n8\n";
  const std::string notHeap = ": this is a line the program writes after the listing, not one of the heap's\n";
  const std::string listingWrong = "line 7: written 'WPL 14', the heap gives '8 3 5 1 2' (trace line 7)" + notHeap;
  // Such a line is reported as wrong when it stands in place of a heap line, and as extra when the
  // heap's next line follows directly. The emptied heap's place matters most: neither that line
  // nor the written one has weights, so a comparison of weights alone would let the program's line
  // pass as right.
  const EarlyCase cases[] = {
      {"alone", {"5", "2", "1"}, "WPL 11\n", "line 1: written 'WPL 11', the heap gives '2 5' (trace line 1)" + notHeap},
      {"before a wrong listing", {"5", "2", "1"}, heapLines + "WPL 14\n8 3 5 2 1\n", listingWrong},
      {"where the listing is left out", {"5", "2", "1"}, heapLines + "WPL 14\n", listingWrong},
      {"among the heap lines",
       {"5", "2", "1"},
       "2 5\n5\nWPL 14\n3 5\n5\n\n8\n8 3 5 1 2\n",
       "line 3: an extra line 'WPL 14': the heap's next line, '3 5' (trace line 3), is written on the line after it\n"},
      {"in place of the emptied heap's line, which has no weights either",
       {"5", "2", "1"},
       Removal + "2 5\n" + Removal + "5\n" + Insertion + "3 5\n" + Removal + "5\nWPL 11\n" + Insertion + "8\n",
       "line 5: written 'WPL 11', the heap gives '" + Removal + "' (trace line 5)" + notHeap},
      {"a text's table line among the heap lines",
       {"--text", "ab b"},
       "1 2\na 1 01 2 2 11\n2\n2 2\n2\n\n4\n4 2 2 1 1\n",
       "line 2: an extra line 'a 1 01 2 2 11': the heap's next line, '2' (trace line 2), is written on the line after "
       "it\n"},
  };
  for (const EarlyCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--check-text", c.trace};
    args.insert(args.end(), c.source.begin(), c.source.end());
    const CheckRun run = Check(args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, 4);
  }
  // The options here follow the trace instead of leading, and the same remark has to come out in
  // Chinese.
  const CheckRun zh = Check({"--check-text", "WPL 11\n", "--language", "zh", "5", "2", "1"});
  EXPECT_EQ(zh.out,
            "第 1 行：写的是 'WPL 11'，堆给出 '2 5'（轨迹第 1 行）：这一行是程序在列表之后写的输出，不是堆的一行\n");
  EXPECT_TRUE(GbkWritable(zh.out));
  // After the listing, the program's output goes on whatever its lines are.
  const CheckRun late =
      Check({"--check-text", heapLines + "8 3 5 1 2\nWPL 14\ntext: 24 bits (3 bytes)\n0110\n", "5", "2", "1"});
  // The lines after the listing do not fit the weights: their WPL is 1 * 2 + 2 * 2 + 5 * 1 = 11,
  // not the 14 written. Status 0 shows that such lines are recognised by their shape and their
  // values are not checked.
  EXPECT_EQ(late.status, 0);
}

}  // namespace

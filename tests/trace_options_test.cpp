//===- tests/trace_options_test.cpp - huffman-trace's argument lists ------===//
///
/// \file
/// One table of argument lists against the options they give or the whole
/// usage error they make, read without running a process.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"
#include "app/trace_mode.h"
#include "app/trace_options.h"
#include "text_util.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

/// \p options as one line: each field that differs from its default.
std::string Describe(const TraceOptions& options) {
  // The parts are added in the fixed order of the branches below, not in the order of the
  // arguments, so an expected line follows this order too: "--check t 1 2" gives "output check by
  // --check; weights 1 2; check file 't'", with the file last. Moving a branch changes the
  // expected lines that hold its part together with another.
  std::string text;
  // The separator goes in front of a part and is left out while the text is still empty, so the
  // line neither starts nor ends with "; " and default options give an empty string.
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  // Help and version are separate flags and may both be set: "--version --help" must give "help;
  // version". The weights are left out as well, so "--help abc" has to give "help" alone, with no
  // trace of the bad word.
  if (options.help) {
    add("help");
  }
  if (options.version) {
    add("version");
  }
  // An encoding that was not given adds nothing, which keeps it apart from an explicit utf-8. The
  // choice has two outcomes, so a further LabelEncoding value would be shown as utf-8 until it
  // gets a name here.
  if (options.encoding) {
    add(*options.encoding == LabelEncoding::Gbk ? "encoding gbk" : "encoding utf-8");
  }
  if (options.codes) {
    add("codes");
  }
  // Indexed by the integer value of TraceOutput, so the names must stand in the order of its
  // enumerators: a "--check" row reads "output check" only if its enumerator converts to 5. An
  // enumerator added there needs its name at the same place here, or the lookup gives a wrong name
  // or runs past the end.
  constexpr const char* Outputs[] = {"trace", "dot",      "json",       "html",  "decode",
                                     "check", "compress", "decompress", "grade", "compare"};
  // Either half is enough to show the part. An option name kept beside the default output appears
  // as "output trace by ...", and another output without an option name ends in a bare "by ", so
  // the two fields cannot drift apart unseen.
  if (options.output != TraceOutput::Trace || !options.outputOption.empty()) {
    add(std::string("output ") + Outputs[static_cast<int>(options.output)] + " by " +
        std::string(options.outputOption));
  }
  // The numbers are printed back from the parsed ints in the order they are held, so a row checks
  // value and order at once: "-- 5 2" must come back as "weights 5 2".
  if (!options.weights.empty()) {
    std::string weights = "weights";
    for (const int weight : options.weights) {
      weights += " " + std::to_string(weight);
    }
    add(weights);
  }
  // Tests whether a text was given, not whether it has characters: "--text=" must give "text ''",
  // while no text at all adds nothing. The quotes make the empty value visible in the line.
  if (options.text) {
    add("text '" + std::string(*options.text) + "'");
  }
  if (options.file) {
    add("file '" + std::string(*options.file) + "'");
  }
  if (options.bytes) {
    add("bytes");
  }
  if (options.encode) {
    add("encode");
  }
  // Unlike the optional fields, the bits count as absent when they are empty.
  if (!options.bits.empty()) {
    add("bits " + std::string(options.bits));
  }
  // Kept apart from the bits above so that a repeated "--decode" shows what is left of the earlier
  // one. "--decode - --decode 01" must end as "bits 01" alone; a path still set from the first
  // would add a second part and fail the row.
  if (options.bitsFile) {
    add("bits from '" + std::string(*options.bitsFile) + "'");
  }
  if (options.checkFile) {
    add("check file '" + std::string(*options.checkFile) + "'");
  }
  if (options.checkText) {
    add("check text '" + std::string(*options.checkText) + "'");
  }
  // With "--check", "--check-text" or "--compare", "--json" sets this flag instead of choosing the
  // output. So "--json --check-text 1 1 2" is still "output check by --check-text", although
  // "--json" came first, and ends in "result as JSON".
  if (options.modeJson) {
    add("result as JSON");
  }
  // English is the default, so "--language=en" adds no part and its row looks the same as one
  // without the option.
  if (options.chinese) {
    add("in Chinese");
  }
  // The table sees nothing but this string. A new field of TraceOptions needs a branch above, or a
  // wrong value in it goes unnoticed.
  return text;
}

// Each row is parsed on its own, and both outcomes are turned into one string, so a list wrongly
// accepted shows up as Describe's line beside the message that was expected.
TEST(TraceOptions, EachArgumentListGivesItsOptionsOrItsWholeMessage) {
  struct Case {
    // Owns its strings, since the parser is handed views and the words must outlive them. It also
    // lets Numbers supply a whole argument list.
    std::vector<std::string> args;
    std::string result;  // Describe's line, or "refused: " and the whole message
  };
  // This and the next two are message tails that start with a space, to follow the quoted word or
  // the count. The form of a word is judged before its size, so "99999999999x" ends in this one
  // and not in the range message.
  const std::string notDecimal = " is not a decimal integer";
  // The limits are -2147483648 and 2147483647, and they hold for merged sums too. 2147483646 with
  // 1 makes 2147483647 and passes; 2147483647 with 1 makes 2147483648 and is refused with the
  // merging message, though both weights fit.
  const std::string outside = " is outside the 32-bit range";
  // The count and its noun stand in the row, because one weight takes the singular: "1 weight" but
  // "0 weights" and "101 weights".
  const std::string needed = " given; 2 to 100 are needed";
  // Put in front of both the expected and the actual message, so a refusal can't be mistaken for a
  // line of options. Control bytes and broken UTF-8 appear in a message as visible escapes, while
  // a whole Chinese character stays as it is.
  const std::string refused = "refused: ";
  // Describe's line for Numbers(0, 100), "weights 0 1 ... 99": the largest count that is accepted.
  // The sum is 4950, far from the 32-bit limit, so the count alone separates this row from the
  // refused one with 101.
  std::string hundred = "weights";
  for (int i = 0; i < 100; ++i) {
    hundred += " " + std::to_string(i);
  }
  // Two conflicting outputs are named in the order given, but "--codes" is named first wherever it
  // stands: "--html --codes" reports '--codes' and '--html'. With three, the first clashing pair
  // is reported, and "--json" after "--check" is no clash. A hex escape in a C++ literal swallows
  // the hex digits that follow it, which is why the byte 9b and "2J" are written as two adjacent
  // literals.
  const Case cases[] = {
      // Weights.
      {{"5", "2"}, "weights 5 2"},
      {{"-3", "4", "-1"}, "weights -3 4 -1"},
      {{"--", "5", "2"}, "weights 5 2"},
      {{"2147483646", "1"}, "weights 2147483646 1"},
      {{"-2147483648", "0"}, "weights -2147483648 0"},
      {Numbers(0, 100), hundred},
      {{"1", "abc"}, refused + "weight 'abc'" + notDecimal},
      {{"1.5", "2"}, refused + "weight '1.5'" + notDecimal},
      {{"0x10", "2"}, refused + "weight '0x10'" + notDecimal},
      {{"12abc", "2"}, refused + "weight '12abc'" + notDecimal},
      {{"99999999999x", "2"}, refused + "weight '99999999999x'" + notDecimal},  // too long, and not a number
      {{"", "2"}, refused + "weight ''" + notDecimal},
      {{"+5", "2"}, refused + "weight '+5' has a plus sign, which weights do not take: write 5"},
      {{"+", "2"}, refused + "weight '+'" + notDecimal},
      {{"+5x", "2"}, refused + "weight '+5x'" + notDecimal},
      {{"++5", "2"}, refused + "weight '++5'" + notDecimal},
      {{"+99999999999", "2"},
       refused + "weight '+99999999999' has a plus sign, which weights do not take: write 99999999999"},
      {{"-", "2"}, refused + "weight '-'" + notDecimal},
      {{"--", "-x", "2"}, refused + "weight '-x'" + notDecimal},
      {{"2147483648", "1"}, refused + "weight '2147483648'" + outside},
      {{"-2147483649", "1"}, refused + "weight '-2147483649'" + outside},
      {{"99999999999999999999", "1"}, refused + "weight '99999999999999999999'" + outside},
      {{"5"}, refused + "1 weight" + needed},
      {{}, refused + "0 weights" + needed},
      {Numbers(0, 101), refused + "101 weights" + needed},
      {{"2147483647", "1"}, refused + "merging these weights makes 2147483648, outside the 32-bit range"},
      {{"-2147483648", "-1"}, refused + "merging these weights makes -2147483649, outside the 32-bit range"},
      // Help and version come before every other check, but not after "--".
      {{"--help", "abc"}, "help"},
      {{"--bogus", "--version"}, "version"},
      {{"--version", "--help"}, "help; version"},
      {{"--", "--help"}, refused + "weight '--help'" + notDecimal},
      {{"--", "--version", "1"}, refused + "weight '--version'" + notDecimal},
      // An option's value is never a request.
      {{"--text", "--help"}, "text '--help'"},
      {{"--text", "--version", "--codes"}, "codes; text '--version'"},
      {{"--encoding", "--help", "1", "2"}, refused + "unknown encoding '--help' (use gbk or utf-8)"},
      {{"--file", "--version"}, "file '--version'"},
      {{"--text", "ab", "--decode", "--help"}, "output decode by --decode; text 'ab'; bits --help"},
      {{"--decode", "--help"}, refused + "'--decode' needs '--text' or '--file'"},
      {{"--text", "--", "--help"}, "help"},  // "--" was the text, so "--help" is a request
      {{"--text=--help", "--version"}, "version"},
      {{"--check", "--help", "1", "2"}, "output check by --check; weights 1 2; check file '--help'"},
      {{"--check-text", "--version", "1", "2"}, "output check by --check-text; weights 1 2; check text '--version'"},
      // Options of the trace.
      {{"--encoding", "gbk", "1", "2"}, "encoding gbk; weights 1 2"},
      {{"--encoding=utf-8", "1", "2"}, "encoding utf-8; weights 1 2"},
      {{"--encoding=gbk", "1", "--encoding", "utf-8", "2"}, "encoding utf-8; weights 1 2"},
      {{"--codes", "1", "2"}, "codes; weights 1 2"},
      {{"--bogus", "1", "2"}, refused + "unknown option '--bogus'"},
      {{"--\x1b[2J", "1", "2"}, refused + "unknown option '--\\x1b[2J'"},
      {{"1",
        "\x9b"
        "2J"},
       refused + "weight '\\x9b2J'" + notDecimal},
      {{"1", "2\n3"}, refused + "weight '2\\x0a3'" + notDecimal},
      {{"--encoding", "utf-8\r", "1", "2"}, refused + "unknown encoding 'utf-8\\x0d' (use gbk or utf-8)"},
      {{"--encoding", "\xe4\xb8\xad\xe6", "1", "2"},
       refused + "unknown encoding '\xe4\xb8\xad\\xe6' (use gbk or utf-8)"},
      {{"-x", "1", "2"}, refused + "unknown option '-x'"},
      {{"--codes=1", "1", "2"}, refused + "unknown option '--codes=1'"},
      {{"--encoding", "latin1", "1", "2"}, refused + "unknown encoding 'latin1' (use gbk or utf-8)"},
      {{"--encoding=UTF8", "1", "2"}, refused + "unknown encoding 'UTF8' (use gbk or utf-8)"},
      {{"1", "2", "--encoding"}, refused + "option '--encoding' needs a value"},
      // The outputs that replace the trace.
      {{"--dot", "5", "2"}, "output dot by --dot; weights 5 2"},
      {{"--json", "1", "2", "--json"}, "output json by --json; weights 1 2"},
      {{"--dot", "--dot", "1", "2"}, "output dot by --dot; weights 1 2"},  // the same option twice is no conflict
      {{"--html", "1", "--html", "2", "--html"}, "output html by --html; weights 1 2"},
      {{"--codes", "--codes", "1", "2"}, "codes; weights 1 2"},
      {{"--html", "1", "2"}, "output html by --html; weights 1 2"},
      {{"--codes", "--dot", "1", "2"}, refused + "'--codes' and '--dot' cannot be combined"},
      {{"--dot", "--json", "1", "2"}, refused + "'--dot' and '--json' cannot be combined"},
      {{"--html", "1", "2", "--dot"}, refused + "'--html' and '--dot' cannot be combined"},
      {{"--json", "--html", "1", "2"}, refused + "'--json' and '--html' cannot be combined"},
      {{"--json", "--json", "--html", "--dot", "1", "2"}, refused + "'--json' and '--html' cannot be combined"},
      {{"--html", "--codes", "1", "2"}, refused + "'--codes' and '--html' cannot be combined"},
      {{"--json", "1"}, refused + "1 weight" + needed},
      {{"--html", "1", "x"}, refused + "weight 'x'" + notDecimal},
      // Text input.
      {{"--text", "ab"}, "text 'ab'"},
      {{"--text="}, "text ''"},
      {{"--text=a=b", "--codes"}, "codes; text 'a=b'"},
      {{"--text", "--dot"}, "text '--dot'"},
      {{"--text", "a", "--text", "b"}, "text 'b'"},  // the last value counts, as with --encoding
      {{"--file", "x", "--file=y", "--bytes", "--bytes", "--encode", "--encode"}, "file 'y'; bytes; encode"},
      {{"--file", "-", "--bytes", "--encode"}, "file '-'; bytes; encode"},
      {{"--json", "--text", "ab b"}, "output json by --json; text 'ab b'"},
      {{"--text", "abracadabra", "--decode", "0111100"}, "output decode by --decode; text 'abracadabra'; bits 0111100"},
      {{"--decode=01", "--file", "x"}, "output decode by --decode; file 'x'; bits 01"},
      {{"--bytes", "1", "2"}, refused + "'--bytes' needs '--text' or '--file'"},
      {{"--encode", "1", "2"}, refused + "'--encode' needs '--text' or '--file'"},
      {{"--decode", "01", "1", "2"}, refused + "'--decode' needs '--text' or '--file'"},
      {{"--text", "ab", "1"}, refused + "weights cannot be given with '--text'"},
      {{"--file", "x", "1"}, refused + "weights cannot be given with '--file'"},
      {{"--text", "ab", "--file", "-"}, refused + "'--text' and '--file' cannot be combined"},
      {{"--text", "ab", "--encode", "--json"}, refused + "'--encode' and '--json' cannot be combined"},
      {{"--text", "ab", "--encode", "--decode", "0"}, refused + "'--encode' and '--decode' cannot be combined"},
      {{"--text", "ab", "--decode", "0", "--dot"}, refused + "'--decode' and '--dot' cannot be combined"},
      {{"--text", "ab", "--codes", "--decode", "0"}, refused + "'--codes' and '--decode' cannot be combined"},
      {{"--text", "ab", "--decode", "-"}, "output decode by --decode; text 'ab'; bits from '-'"},
      {{"--file", "x", "--decode=@-"}, "output decode by --decode; file 'x'; bits from '-'"},
      {{"--text", "ab", "--decode", "@bits.txt"}, "output decode by --decode; text 'ab'; bits from 'bits.txt'"},
      {{"--text", "ab", "--decode", "@@"}, "output decode by --decode; text 'ab'; bits from '@'"},
      {{"--text", "ab", "--decode", "-", "--decode", "01"}, "output decode by --decode; text 'ab'; bits 01"},
      {{"--text", "ab", "--decode", "01", "--decode", "@b"}, "output decode by --decode; text 'ab'; bits from 'b'"},
      {{"--file", "-", "--decode", "@b"}, "output decode by --decode; file '-'; bits from 'b'"},
      {{"--file", "-", "--decode", "-"}, refused + "'--decode -' and '--file -' cannot both read standard input"},
      {{"--decode", "@-", "--file", "-"}, refused + "'--decode -' and '--file -' cannot both read standard input"},
      {{"--text", "ab", "--decode", "@"}, refused + "option '--decode' needs a path after '@'"},
      {{"--text"}, refused + "option '--text' needs a value"},
      {{"--text", "ab", "--decode"}, refused + "option '--decode' needs a value"},
      // Checking a written trace.
      {{"--check", "t.txt", "1", "2"}, "output check by --check; weights 1 2; check file 't.txt'"},
      {{"--check=-", "--encoding", "gbk", "1", "2"},
       "encoding gbk; output check by --check; weights 1 2; check file '-'"},
      {{"--check-text", "1 2\n3", "--text", "ab"}, "output check by --check-text; text 'ab'; check text '1 2\n3'"},
      {{"--check-text=", "--file", "-", "--bytes"}, "output check by --check-text; file '-'; bytes; check text ''"},
      {{"--check", "-", "--text", "ab"}, "output check by --check; text 'ab'; check file '-'"},
      {{"--check", "-", "--file", "-"}, refused + "'--check -' and '--file -' cannot both read standard input"},
      {{"--check", "t", "--check-text", "1", "1", "2"}, refused + "'--check' and '--check-text' cannot be combined"},
      {{"--check", "t", "--dot", "1", "2"}, refused + "'--check' and '--dot' cannot be combined"},
      {{"--json", "--check-text", "1", "1", "2"},
       "output check by --check-text; weights 1 2; check text '1'; result as JSON"},
      {{"--check", "t", "--json", "1", "2"}, "output check by --check; weights 1 2; check file 't'; result as JSON"},
      {{"--check", "t", "--json", "--dot", "1", "2"}, refused + "'--check' and '--dot' cannot be combined"},
      {{"--dot", "--json", "--check", "t", "1", "2"}, refused + "'--dot' and '--json' cannot be combined"},
      {{"--check", "t", "--language", "zh", "1", "2"},
       "output check by --check; weights 1 2; check file 't'; in Chinese"},
      {{"--language=en", "--check-text", "1", "1", "2"}, "output check by --check-text; weights 1 2; check text '1'"},
      {{"--check", "t", "--language", "fr", "1", "2"}, refused + "unknown language 'fr' (use en or zh)"},
      {{"--language", "zh", "1", "2"}, refused + "'--language' needs '--check', '--check-text' or '--grade'"},
      {{"--json", "--language", "zh", "1", "2"}, refused + "'--language' needs '--check', '--check-text' or '--grade'"},
      {{"--codes", "--check", "t", "1", "2"}, refused + "'--codes' and '--check' cannot be combined"},
      {{"--text", "ab", "--check", "t", "--encode"}, refused + "'--encode' and '--check' cannot be combined"},
      {{"--text", "a", "--check-text", "1", "--decode", "0"},
       refused + "'--check-text' and '--decode' cannot be combined"},
      {{"--check", "t", "1"}, refused + "1 weight" + needed},
      {{"--check", "t", "1", "x"}, refused + "weight 'x'" + notDecimal},
      {{"1", "2", "--check"}, refused + "option '--check' needs a value"},
      {{"1", "2", "--check-text"}, refused + "option '--check-text' needs a value"},
      // Comparing the heap with its rivals.
      {{"--compare", "5", "2"}, "output compare by --compare; weights 5 2"},
      {{"--compare", "--json", "5", "2"}, "output compare by --compare; weights 5 2; result as JSON"},
      {{"--json", "--compare", "--text", "ab"}, "output compare by --compare; text 'ab'; result as JSON"},
      {{"--compare", "--file", "-", "--bytes"}, "output compare by --compare; file '-'; bytes"},
      {{"--compare", "5"}, refused + "1 weight" + needed},
      {{"--compare", "--dot", "1", "2"}, refused + "'--compare' and '--dot' cannot be combined"},
      {{"--html", "--compare", "1", "2"}, refused + "'--html' and '--compare' cannot be combined"},
      {{"--compare", "--check", "t", "1", "2"}, refused + "'--compare' and '--check' cannot be combined"},
      {{"--compare", "--json", "--check", "t", "1", "2"}, refused + "'--compare' and '--check' cannot be combined"},
      {{"--codes", "--compare", "1", "2"}, refused + "'--codes' and '--compare' cannot be combined"},
      {{"--compare", "--trace", "1", "2"}, refused + "'--trace' and '--compare' cannot be combined"},
      {{"--compare", "--text", "ab", "--encode"}, refused + "'--encode' and '--compare' cannot be combined"},
      {{"--compare", "--language", "zh", "1", "2"},
       refused + "'--language' needs '--check', '--check-text' or '--grade'"},
  };
  for (const Case& c : cases) {
    // The views point into the row's own strings, and c is a reference to that row, so they stay
    // valid until the result has been described. An empty list is a legal input and leads to the
    // "0 weights" message.
    const std::vector<std::string_view> args(c.args.begin(), c.args.end());
    const std::variant<TraceOptions, UsageError> parsed = ParseTraceOptions(args);
    const std::string result = std::holds_alternative<UsageError>(parsed)
                                   ? refused + std::get<UsageError>(parsed).message
                                   : Describe(std::get<TraceOptions>(parsed));
    // Brackets around each argument keep empty words and inner spaces visible in a failure: an
    // empty word and "2" print as "[][2]".
    std::string argLine;
    for (const std::string& arg : c.args) {
      argLine += "[" + arg + "]";
    }
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    EXPECT_EQ(result, c.result) << argLine;
  }
}

TEST(TraceOptions, TheUsageNamesEveryOption) {
  const std::string_view usage = TraceUsage();
  // Compares the whole first line. If the usage had no line break, find would give npos and substr
  // the entire text, which would then have to equal this line.
  EXPECT_EQ(usage.substr(0, usage.find('\n')), "Usage: huffman-trace [OPTION]... WEIGHT...");
  // The status of a checked trace that is not right is documented.
  EXPECT_NE(usage.find(", " + std::to_string(TraceCheckFailedStatus) + " a checked trace that is not right"),
            std::string_view::npos);
  for (const char* option :
       {"--encoding", "--codes", "--dot", "--json", "--html", "--text", "--file", "--bytes", "--encode", "--decode",
        "--check", "--check-text", "--language", "--grade", "--compare", "--help", "--version"}) {
    // The two spaces in front match an option as it is set out in the option list; a mention
    // inside a sentence, after a single space or a quote, does not count.
    EXPECT_NE(usage.find(std::string("  ") + option), std::string_view::npos) << option;
  }
}

TEST(TraceOptions, TheUsageKeepsItsOrder) {
  // The help text is put together from the shared parts and each mode's: the
  // synopsis lines, then the options, then the text's, in one order.
  const std::string_view usage = TraceUsage();
  // Where the next search begins. The first part is found at 7, right behind "Usage: ", so the
  // second is looked for from 8 on.
  std::size_t at = 0;
  // A leading line break ties a part to the start of a line, and "FILE" tells "--check" from
  // "--check-text". Text between two parts is skipped, so an option that is not listed, such as
  // "--grade", may stand anywhere without failing the test.
  for (const char* part : {"huffman-trace [OPTION]... WEIGHT...",
                           "huffman-trace [OPTION]... (--text",
                           "huffman-trace (--check FILE",
                           "huffman-trace (--compress",
                           "huffman-trace --compare",
                           "\nBuild a Huffman tree",
                           "\n  --encoding",
                           "\n  --codes",
                           "\n  --dot",
                           "\n  --json",
                           "\n  --html",
                           "\n  --check FILE",
                           "\n  --check-text",
                           "\n  --language",
                           "\n  --compress",
                           "\n  --decompress",
                           "\n  --compare",
                           "\nText:",
                           "\n  --text",
                           "\n  --file",
                           "\n  --bytes",
                           "\n  --encode",
                           "\n  --trace",
                           "\n  --decode",
                           "\nThe weights are",
                           "\nCheck:",
                           "\nCompare:",
                           "\nExit status:",
                           "\n  --help",
                           "\n  --version"}) {
    const std::size_t found = usage.find(part, at);
    // Has to stop the test: after a miss, npos + 1 would wrap to 0 and the remaining parts would
    // be searched from the top again. The message shows the usage up to the point reached.
    ASSERT_NE(found, std::string_view::npos) << part << " after " << usage.substr(0, at);
    // One past the start of the match, which makes each part begin strictly later than the one
    // before it.
    at = found + 1;
  }
}

TEST(TraceOptions, EachModeOwnsItsOutputsAndIsInTheUsage) {
  const std::string_view usage = TraceUsage();
  // Where the description, the text's options and the closing lines start.
  const std::size_t description = usage.find("\nBuild a Huffman tree") + 1;
  // The + 1 steps over the line break to the first character of the heading. For a missing
  // heading, npos + 1 wraps to 0, which fails one of the two order checks below.
  const std::size_t text = usage.find("\nText:\n") + 1;
  const std::size_t end = usage.find("\nExit status:") + 1;
  // The three offsets cut the usage into the regions that the loop uses as bounds, so a wrong
  // order ends the test before any mode is looked at.
  ASSERT_LT(description, text);
  ASSERT_LT(text, end);
  for (const TraceMode* mode : TraceModes()) {
    bool chooses = false;
    for (const TraceOption& option : mode->options) {
      // Each option of a mode has a line of its own in the usage.
      EXPECT_NE(usage.find(std::string("\n  ") + std::string(option.name) + " "), std::string_view::npos)
          << option.name;
      // An option may merely adjust its mode and choose no output; it then needs its line in the
      // usage and nothing more.
      if (option.chooses) {
        chooses = true;
        // Compares addresses: ModeOf must return the very object listed by TraceModes, not an
        // equal copy. Two modes claiming the same output fail here as well, since ModeOf can name
        // just one of them.
        EXPECT_EQ(ModeOf(*option.chooses), mode) << option.name;
      }
    }
    // Without this, a mode whose options choose nothing would pass, because the ModeOf check in
    // the loop would not run for it.
    EXPECT_TRUE(chooses) << "a mode that no option chooses";
    EXPECT_NE(mode->run, nullptr);
    // Its synopsis stands with the others, its option lines in the list of
    // options, its paragraph after the text's.
    const std::pair<std::string_view, std::pair<std::size_t, std::size_t>> parts[] = {
        {mode->synopsis, {0, description}}, {mode->optionHelp, {description, text}}, {mode->section, {text, end}}};
    for (const auto& [part, within] : parts) {
      // Searching from the start of the region ignores an earlier occurrence. An empty part is
      // found right there and passes, so a mode may leave one of its texts empty.
      const std::size_t at = usage.find(part, within.first);
      // The part must also end inside its region: with a region from 100 to 300, a part of 50
      // bytes found at 260 ends at 310 and fails. npos is ruled out first, because adding the size
      // to it would wrap to a small number that fits.
      EXPECT_TRUE(at != std::string_view::npos && at + part.size() <= within.second) << part;
    }
  }
  // The plain trace belongs to no mode, so ModeOf answers null for it, and a caller has to test
  // the result before using it.
  EXPECT_EQ(ModeOf(TraceOutput::Trace), nullptr);
}

}  // namespace

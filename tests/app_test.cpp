//===- tests/app_test.cpp - Runs of the built programs --------------------===//
///
/// \file
/// The built huffman and huffman-trace binaries run as a user runs them: their
/// bytes on stdout and stderr, their exit status, and how they meet a stdout
/// that cannot be written; and the Graphviz drawing of huffman-trace --dot.
///
//===----------------------------------------------------------------------===//
#include "app/console_encoding.h"
#include "app/decode_output.h"
#include "app/encode_output.h"
#include "app/text_input.h"
#include "check/gbk_text.h"
#include "strings/quoted.h"
#include "text_util.h"
#include "trace_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>  // mkfifo
#include <thread>
#include <unistd.h>  // geteuid
#endif

namespace {

/// The error of opening a missing file whose name holds control characters:
/// POSIX finds no such file, Windows refuses the name itself.
#ifdef _WIN32
constexpr int NameErrno = EINVAL;
#else
constexpr int NameErrno = ENOENT;
#endif

std::string Golden() { return ReadFile(GOLDEN_DIR "/huffman.out"); }

const std::string GbkRemoval = "GetMinNode()\xBA\xF3\xB5\xC3\xB5\xBD\xB5\xC4\xB6\xD1\xA3\xBA";
const std::string GbkInsertion = "\xB2\xE5\xC8\xEB\xB8\xB8\xBD\xDA\xB5\xE3\xD6\xAE\xBA\xF3\xB5\xC4\xB6\xD1\xA3\xBA";

std::string GoldenInUtf8() {
  return ReplaceAll(ReplaceAll(Golden(), GbkRemoval, "GetMinNode()后得到的堆："), GbkInsertion, "插入父节点之后的堆：");
}

/// Expects huffman-trace to refuse \p args: exit status 2, nothing on
/// stdout, and "huffman-trace: MESSAGE" as the one line on stderr.
void ExpectRefused(const std::vector<std::string>& args, const std::string& message) {
  SCOPED_TRACE(message);
  const ProcessResult run = RunHuffmanTrace(args);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "huffman-trace: " + message + "\n");
}

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() ? "" : " ") + word;
  }
  return text;
}

TEST(HuffmanTrace, TheDefaultEncodingFollowsTheLocaleThenTheCodePages) {
  struct Case {
    const char* lcAll;
    const char* lang;
    unsigned console;  // 0: no console
    unsigned ansi;
    LabelEncoding expected;
  };
  const Case cases[] = {
      {nullptr, "C.UTF-8", 936, 936, LabelEncoding::Utf8},  // a locale, as in MSYS2, wins
      {nullptr, "zh_CN.GBK", 65001, 65001, LabelEncoding::Gbk},
      {"", nullptr, 65001, 936, LabelEncoding::Utf8},      // an empty setting is unset
      {nullptr, nullptr, 936, 65001, LabelEncoding::Gbk},  // the console before the ANSI page
      {nullptr, nullptr, 437, 1252, LabelEncoding::Gbk},
      {nullptr, nullptr, 0, 65001, LabelEncoding::Utf8},  // no console: the ANSI code page
      {nullptr, nullptr, 0, 1252, LabelEncoding::Gbk},
      {nullptr, nullptr, 0, 0, LabelEncoding::Gbk},  // POSIX without a locale
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodingFromConsole(c.lcAll, nullptr, c.lang, c.console, c.ansi), c.expected)
        << (c.lang ? c.lang : "-") << " " << c.console << " " << c.ansi;
  }
}

TEST(Huffman, WritesTheGoldenBytesAndExitsZero) {
  const ProcessResult run = RunProcess({HUFFMAN_BIN});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Golden());
  EXPECT_EQ(run.err, "");
}

TEST(Huffman, ReadsNoArgumentsAndNoEnvironment) {
  const ProcessResult run =
      RunProcess({HUFFMAN_BIN, "--help", "9", "8"}, StdoutKind::Captured, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Golden());
}

TEST(Huffman, OutputErrorsDoNotChangeTheExitStatus) {
  for (StdoutKind kind : {StdoutKind::DevFull, StdoutKind::Closed, StdoutKind::BrokenPipe}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const ProcessResult run = RunProcess({HUFFMAN_BIN}, kind);
    EXPECT_EQ(run.termSignal, 0);
    EXPECT_EQ(run.exitCode, 0);
  }
}

TEST(Huffman, EveryHeapLineReachesThePipeOnItsOwn) {
  // Each heap line is flushed, so it is one write of its own; the listing
  // goes out with the final flush.
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{HUFFMAN_BIN},
        {HUFFMAN_TRACE_BIN, "--encoding=gbk", "0", "1", "2", "3", "4", "5", "6"}}) {
    SCOPED_TRACE(argv[0]);
    const std::optional<WriteTrace> trace = TraceStdoutWrites(argv);
    if (!trace) {
      GTEST_SKIP() << "system calls cannot be traced here (x86-64 Linux with ptrace allowed is needed)";
    }
    EXPECT_FALSE(trace->vectored);
    EXPECT_EQ(trace->out.substr(0, 571), Golden());
    std::vector<std::size_t> lineEnds;
    for (std::size_t at = trace->out.find('\n'); at != std::string::npos; at = trace->out.find('\n', at + 1)) {
      lineEnds.push_back(at + 1);
    }
    std::vector<std::size_t> writeEnds;
    std::size_t total = 0;
    for (std::size_t size : trace->sizes) {
      writeEnds.push_back(total += size);
    }
    ASSERT_EQ(writeEnds.size(), 19U);
    EXPECT_EQ(std::vector<std::size_t>(writeEnds.begin(), writeEnds.begin() + 18),
              std::vector<std::size_t>(lineEnds.begin(), lineEnds.begin() + 18));
    EXPECT_EQ(total, trace->out.size());
  }
}

TEST(HuffmanTrace, GoodRuns) {
  enum Match { Exact, Prefix, Suffix };
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    Match match;
    std::string out;
  };
  const std::vector<std::string> fixed = Numbers(0, 7);
  auto with = [&fixed](std::vector<std::string> options) {
    options.insert(options.end(), fixed.begin(), fixed.end());
    return options;
  };
  // Each leaf's code, its length and the canonical code of those lengths.
  const std::string codes =
      "4 00 2 00\n5 01 2 01\n6 10 2 10\n0 11000 5 11110\n1 11001 5 11111\n2 1101 4 1110\n3 111 3 110\nWPL 52\n";
  const Case cases[] = {
      {"gbk is huffman's output plus a newline", with({"--encoding", "gbk"}), {}, Exact, Golden() + "\n"},
      {"--encoding=", with({"--encoding=utf-8"}), {}, Exact, GoldenInUtf8() + "\n"},
      {"utf-8", with({"--encoding", "utf-8"}), {"LANG=zh_CN.GBK"}, Exact, GoldenInUtf8() + "\n"},
      {"LANG names UTF-8", fixed, {"LANG=C.UTF-8"}, Exact, GoldenInUtf8() + "\n"},
      {"LC_CTYPE before LANG", fixed, {"LC_CTYPE=zh_CN.utf8", "LANG=C"}, Exact, GoldenInUtf8() + "\n"},
      {"LC_ALL before the rest", fixed, {"LC_ALL=zh_CN.GBK", "LANG=en_US.UTF-8"}, Exact, Golden() + "\n"},
      {"an empty LC_ALL is unset", fixed, {"LC_ALL=", "LANG=en_US.UTF-8@euro"}, Exact, GoldenInUtf8() + "\n"},
      {"no locale means gbk", fixed, {}, Exact, Golden() + "\n"},
      {"the option wins over the locale", with({"--encoding", "gbk"}), {"LC_ALL=C.UTF-8"}, Exact, Golden() + "\n"},
      {"--codes", with({"--codes", "--encoding", "gbk"}), {}, Exact, Golden() + "\n" + codes},
      {"--dot",
       {"--dot", "5", "2"},
       {},
       Exact,
       "digraph huffman {\n  node [shape=circle];\n  n0 [label=\"7\"];\n  n0 -> n1 [label=\"0\"];\n"
       "  n0 -> n2 [label=\"1\"];\n  n1 [label=\"2\", shape=box];\n  n2 [label=\"5\", shape=box];\n}\n"},
      {"left child first on equal children",
       {"--encoding=utf-8", "0", "0", "0", "1"},
       {},
       Prefix,
       "GetMinNode()后得到的堆：0 1 0 \n"},
      {"descent stops at an equal child", {"1", "1", "1", "2"}, {}, Suffix, "\n5 2 3 1 2 1 1 \n"},
      {"climb passes an equal parent", {"1", "1", "1", "1", "2"}, {}, Suffix, "\n6 2 4 1 1 2 2 1 1 \n"},
      {"negative weights are weights", {"-3", "4", "-1"}, {}, Suffix, "\n0 -4 4 -3 -1 \n"},
      {"after -- everything is a weight", {"--", "5", "2"}, {}, Suffix, "\n7 2 5 \n"},
      {"the range's ends", {"2147483646", "1"}, {}, Suffix, "\n2147483647 1 2147483646 \n"},
      {"100 weights", Numbers(0, 100), {}, Prefix, GbkRemoval + "1 3 2 7 4 5 6 15 8 9 10 11 12 13 14 31 16 "},
      {"--compare",
       {"--compare", "5", "2"},
       {},
       Exact,
       "method  comparisons  moves  wpl\nheap              1      3    7\nsorted            1      2    7\n"
       "scan              1      1    7\nqueues            1      2    7\n"},
      {"--compare --json",
       {"--json", "--compare", "1", "2", "4"},
       {},
       Prefix,
       "{\n  \"methods\": [\n    {\n      \"method\": \"heap\",\n      \"comparisons\": 4,\n      \"moves\": 7,\n"},
      {"--compare of a text's counts",
       {"--compare", "--text", "abracadabra"},
       {},
       Prefix,
       "method  comparisons  moves  wpl\nheap             18     19   23\n"},
      {"--version", {"--version"}, {}, Exact, "huffman-trace 1.0.0\n"},
      {"--help", {"--help", "abc"}, {}, Prefix, "Usage: huffman-trace [OPTION]... WEIGHT...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult run = RunHuffmanTrace(c.args, StdoutKind::Captured, c.env);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    switch (c.match) {
    case Exact:
      EXPECT_EQ(run.out, c.out);
      break;
    case Prefix:
      EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
      break;
    case Suffix:
      ASSERT_GE(run.out.size(), c.out.size());
      EXPECT_EQ(run.out.substr(run.out.size() - c.out.size()), c.out);
      break;
    }
  }
}

TEST(HuffmanTrace, BadInputIsOneLineOnStderrAndNothingOnStdout) {
  // Every refusal of the argument list is in tests/trace_options_test.cpp;
  // here one of each stage goes through the process: an unknown option, a
  // count of weights and a merge sum.
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the whole line after "huffman-trace: "
  };
  const Case cases[] = {
      {{"--bogus", "1", "2"}, "unknown option '--bogus'"},
      {{"5"}, "1 weight given; 2 to 100 are needed"},
      {{"2147483647", "1"}, "merging these weights makes 2147483648, outside the 32-bit range"},
  };
  for (const Case& c : cases) {
    ExpectRefused(c.args, c.message);
  }
}

TEST(HuffmanTrace, CheckReadsTheWrittenTraceFromStandardInput) {
  // The verdicts themselves are in tests/check_test.cpp; here the trace comes
  // through the process's standard input, and each status leaves it.
  struct Case {
    std::string trace;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {Golden(), 0, "the trace is right: 18 heap lines and the breadth-first listing\n", ""},
      {"1 3 2 6 4 5\n2 3 5 6 4\n", 4,
       "line 3: a line is missing: the heap gives '1 3 2 6 4 5' (trace line 3), and the written trace ends before it\n",
       ""},
      {"1 3 2 6 4 5\n2 3 5 6 4 y\n", 2, "", "huffman-trace: line 2 of standard input: 'y' is not a decimal integer\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace);
    const ScratchFile input(c.trace);
    std::vector<std::string> argv = {HUFFMAN_TRACE_BIN, "--check", "-"};
    const std::vector<std::string> weights = Numbers(0, 7);
    argv.insert(argv.end(), weights.begin(), weights.end());
    const ProcessResult run = RunProcess(argv, StdoutKind::Captured, {}, input.path);
    EXPECT_EQ(run.exitCode, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

/// Runs huffman-trace with \p args after --language en, then zh, standard
/// input read from \p stdinPath (closed when empty), and expects it refused
/// in that language: exit status 2, nothing on standard output,
/// "huffman-trace: MESSAGE" on standard error, every character of MESSAGE
/// with a GBK form.
void ExpectRefusedInEachLanguage(const std::vector<std::string>& args, const std::string& stdinPath,
                                 const std::string& english, const std::string& chinese) {
  for (const bool zh : {false, true}) {
    std::vector<std::string> all = {"--language", zh ? "zh" : "en"};
    all.insert(all.end(), args.begin(), args.end());
    SCOPED_TRACE(Join(all) + (stdinPath.empty() ? " <&-" : ""));
    const ProcessResult run = RunHuffmanTrace(all, StdoutKind::Captured, {}, stdinPath);
    const std::string& message = zh ? chinese : english;
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "huffman-trace: " + message + "\n");
    EXPECT_TRUE(GbkWritable(message)) << "every character the check writes has a GBK form";
  }
}

TEST(HuffmanTrace, ACheckedFileThatCannotBeOpenedOrReadIsNamedInTheCheckLanguage) {
  // The written trace (--check) and the text of the weights (--file, with
  // --check or --check-text): a missing file cannot be opened, a folder or a
  // closed standard input cannot be read. The system's reason stays as it is.
  const ScratchFolder folder;
  const std::string missing = folder.path + "/none.txt";
  const std::string noSuchFile = std::strerror(ENOENT);
  const std::string badDescriptor = std::strerror(EBADF);
  struct Case {
    std::vector<std::string> args;  // after --language LANGUAGE
    bool stdinClosed;
    std::string english;
    std::string chinese;
  };
  const Case cases[] = {
      {{"--check", missing, "1", "2"},
       false,
       "cannot open " + Quoted(missing) + ": " + noSuchFile,
       "无法打开 " + Quoted(missing) + "：" + noSuchFile},
      {{"--check", folder.path, "1", "2"}, false, FolderMessage(folder.path), FolderMessage(folder.path, true)},
      {{"--check", "-", "1", "2"},
       true,
       "cannot read standard input: " + badDescriptor,
       "无法读取标准输入：" + badDescriptor},
      {{"--check-text", "1", "--file", missing},
       false,
       "cannot open " + Quoted(missing) + ": " + noSuchFile,
       "无法打开 " + Quoted(missing) + "：" + noSuchFile},
      {{"--check", missing, "--file", folder.path},
       false,
       FolderMessage(folder.path),
       FolderMessage(folder.path, true)},
      {{"--check-text", "1", "--file", "-"},
       true,
       "cannot read standard input: " + badDescriptor,
       "无法读取标准输入：" + badDescriptor},
  };
  for (const Case& c : cases) {
    ExpectRefusedInEachLanguage(c.args, c.stdinClosed ? "" : "/dev/null", c.english, c.chinese);
  }
}

TEST(HuffmanTrace, JsonStepsAreTheConsoleTraceStepByStep) {
  const std::vector<std::vector<std::string>> lists = {
      {"5", "2"}, {"0", "0", "0", "1"}, {"1", "1", "1", "1", "2"}, {"-3", "4", "-1"}, Numbers(-20, 100)};
  for (const auto& weights : lists) {
    SCOPED_TRACE(weights.size());
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), weights.begin(), weights.end());
    const ProcessResult json = RunHuffmanTrace(args);
    ASSERT_EQ(json.exitCode, 0);
    args[0] = "--encoding=utf-8";
    const ProcessResult trace = RunHuffmanTrace(args);
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    ASSERT_EQ(doc["steps"].size(), 3 * (weights.size() - 1) + 1);
    EXPECT_EQ(doc["steps"][0]["kind"], "load");
    std::istringstream lines(trace.out);
    std::string line;
    for (std::size_t k = 1; k < doc["steps"].size(); ++k) {
      std::getline(lines, line);
      EXPECT_EQ(doc["steps"][k]["line"], line) << "step " << k;
    }
    std::getline(lines, line);  // the listing: the tree's weights breadth-first
    std::vector<std::string> listed;
    std::vector<int> queue = {doc["tree"]["root"].get<int>()};
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const auto& node = doc["tree"]["nodes"][static_cast<std::size_t>(queue[i])];
      listed.push_back(std::to_string(node["weight"].get<int>()));
      if (node.contains("left")) {
        queue.push_back(node["left"]);
        queue.push_back(node["right"]);
      }
    }
    EXPECT_EQ(ReplaceAll(line, " ", ","), ReplaceAll(Join(listed) + " ", " ", ","));
  }
}

TEST(HuffmanTrace, HtmlIsOnePageThatAsksForNothing) {
  const ProcessResult run = RunHuffmanTrace({"--html", "5", "2"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("<!DOCTYPE html>\n<html lang=\"en\" data-steps=\"4\">", 0), 0U);
  EXPECT_NE(run.out.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(run.out.find("default-src 'none'"), std::string::npos);
  // The SVG namespace is a name, not an address; nothing else may name one.
  const std::string page = ReplaceAll(run.out, "\"http://www.w3.org/2000/svg\"", "");
  for (const char* outside : {"http:", "https:", "url(", "@import", "<link"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  // No element names a source or a link: the script may still set a
  // property (a download's blob, a link to a step of the page).
  const std::regex attribute(R"((^|[^.\w$])(src|href)\s*=)");
  std::smatch found;
  EXPECT_FALSE(std::regex_search(page, found, attribute)) << found.str();
}

TEST(HuffmanTrace, AFailedWriteIsReportedWithStatusOne) {
  for (const std::vector<std::string>& args :
       {Numbers(0, 7), {"--dot", "1", "2"}, {"--json", "1", "2"}, {"--html", "1", "2"}, {"--help"}}) {
    const ProcessResult run = RunHuffmanTrace(args, StdoutKind::DevFull);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "huffman-trace: cannot write to standard output\n");
  }
}

TEST(HuffmanTrace, AClosedPipeEndsItQuietly) {
  // A filter's reader that has gone ends it by SIGPIPE at once, with no
  // message; Windows has no such signal, and the failed write gives status 1.
  for (const std::vector<std::string>& args : {Numbers(0, 7), {"--text", "abracadabra", "--encode"}}) {
    const ProcessResult run = RunHuffmanTrace(args, StdoutKind::BrokenPipe);
#ifdef _WIN32
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "huffman-trace: cannot write to standard output\n");
#else
    EXPECT_EQ(run.termSignal, SIGPIPE);
    EXPECT_EQ(run.err, "");
#endif
  }
}

TEST(HuffmanTrace, NoFileItOpensTakesTheDescriptorOfAClosedStandardStream) {
  // With standard output closed, the copy of standard input once took
  // descriptor 1 and received the trace; with standard input closed, it took
  // descriptor 0 and read as an empty text.
  struct Case {
    std::vector<std::string> args;
    StdoutKind kind;
    bool stdinClosed;
    int status;
    std::string message;
  };
  const std::string unwritable = "cannot write to standard output";
  const std::string unreadable = std::string("cannot read standard input: ") + std::strerror(EBADF);
  const Case cases[] = {
      {{"--file", "-", "--encode"}, StdoutKind::Closed, false, 1, unwritable},
      {{"--file", "-"}, StdoutKind::Closed, false, 1, unwritable},
      {Numbers(0, 7), StdoutKind::Closed, false, 1, unwritable},
      {{"--file", "-", "--encode"}, StdoutKind::Captured, true, 2, unreadable},
      {{"--file", "-"}, StdoutKind::Captured, true, 2, unreadable},
#ifndef _WIN32
      // Any name that reaches descriptor 0 fails as "-" does, and counts as
      // a reader of standard input.
      {{"--file", "/dev/stdin"}, StdoutKind::Captured, true, 2, unreadable},
      {{"--file", "/proc/self/fd/0"}, StdoutKind::Captured, true, 2, unreadable},
      {{"--text", "ab", "--decode", "@/dev/stdin"}, StdoutKind::Captured, true, 2, unreadable},
      {{"--check", "/dev/stdin", "5", "2", "1"}, StdoutKind::Captured, true, 2, unreadable},
      {{"--check", "/dev/stdin", "--file", "-"},
       StdoutKind::Captured,
       true,
       2,
       "'--check -' and '--file -' cannot both read standard input"},
      {{"--file", "/dev/stdin", "--text", "ab", "--decode", "-"},
       StdoutKind::Captured,
       true,
       2,
       "'--text' and '--file' cannot be combined"},
      // The null device is not standard input, even with standard input closed.
      {{"--file", "/dev/null"}, StdoutKind::Captured, true, 2, "empty text"},
#endif
  };
  const ScratchFile input("abracadabra");
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.args) + (c.stdinClosed ? " <&-" : " >&-"));
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), HUFFMAN_TRACE_BIN);
    const ProcessResult run = RunProcess(argv, c.kind, {}, c.stdinClosed ? "" : input.path);
    EXPECT_EQ(run.exitCode, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "huffman-trace: " + c.message + "\n");
  }
}

#ifndef _WIN32
TEST(HuffmanTraceText, TheCopyOfStandardInputIsMadeInTmpdirAndLeavesNothing) {
  const ScratchFile input("abracadabra");
  const ScratchFolder folder;
  const ProcessResult made = RunProcess({HUFFMAN_TRACE_BIN, "--file", "-", "--encode"}, StdoutKind::Captured,
                                        {"TMPDIR=" + folder.path}, input.path);
  EXPECT_EQ(made.exitCode, 0);
  EXPECT_EQ(made.out.substr(made.out.size() - 24), "01111001101011000111100\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
  // A file, not a folder: the reason, not "Success".
  const ScratchFile notAFolder("x");
  const ProcessResult refused = RunProcess({HUFFMAN_TRACE_BIN, "--file", "-", "--encode"}, StdoutKind::Captured,
                                           {"TMPDIR=" + notAFolder.path}, input.path);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "huffman-trace: cannot keep a copy of standard input in '" + notAFolder.path +
                             "': " + std::strerror(ENOTDIR) + "\n");
}

TEST(HuffmanTraceText, APipeOrFifoIsReadOnceForEncode) {
  // The bytes of a pipe come once: --encode reads them again from its copy,
  // whether the pipe is standard input or named by a path that leads to it.
  const std::string bits = "01111001101011000111100\n";
  const std::filesystem::path fifo = ScratchPath("huffman-fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  std::thread writer([&fifo] { std::ofstream(fifo, std::ios::binary) << "abracadabra"; });
  const ProcessResult named = RunProcess({HUFFMAN_TRACE_BIN, "--file", fifo.string(), "--encode"});
  const int unblock = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // should it never have opened the FIFO
  writer.join();
  close(unblock);
  std::filesystem::remove(fifo);
  EXPECT_EQ(named.exitCode, 0) << named.err;
  ASSERT_GE(named.out.size(), bits.size());
  EXPECT_EQ(named.out.substr(named.out.size() - bits.size()), bits);

  // Standard input a pipe, as in `printf abracadabra | huffman-trace --file /dev/stdin`;
  // the child opens it through /proc (where there is one).
  if (!std::filesystem::exists("/proc/self/fd")) {
    GTEST_SKIP() << "no /proc/self/fd to hand a pipe over as standard input";
  }
  for (const char* path : {"-", "/dev/stdin", "/dev/fd/0"}) {
    SCOPED_TRACE(path);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "abracadabra", 11), 11);
    close(ends[1]);
    const ProcessResult run = RunProcess({HUFFMAN_TRACE_BIN, "--file", path, "--encode"}, StdoutKind::Captured, {},
                                         "/proc/self/fd/" + std::to_string(ends[0]));
    close(ends[0]);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_GE(run.out.size(), bits.size());
    EXPECT_EQ(run.out.substr(run.out.size() - bits.size()), bits);
  }
}
#endif

#ifndef _WIN32
TEST(HuffmanTraceText, EndlessBitsStopAtTheFirstFailedWrite) {
  // Zeros without end from a FIFO, decoded into an output every write to
  // which fails: the program stops reading at once, so the writer is cut off
  // long before it has written its most.
  constexpr std::size_t Most = std::size_t{64} << 20U;
  struct Case {
    const char* bits;  // --decode's value; the FIFO is its path or standard input
    StdoutKind kind;
  };
  const Case cases[] = {{"-", StdoutKind::DevFull}, {"-", StdoutKind::Closed}, {"@", StdoutKind::DevFull}};
  const auto previous = std::signal(SIGPIPE, SIG_IGN);  // the writer sees EPIPE when the reader goes
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bits) + (c.kind == StdoutKind::Closed ? " >&-" : " >/dev/full"));
    const std::filesystem::path fifo = ScratchPath("huffman-bits");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    std::size_t written = 0;
    std::thread writer([&fifo, &written] {
      const int fd = open(fifo.c_str(), O_WRONLY);
      const std::string zeros(std::size_t{64} * 1024, '0');
      while (fd >= 0 && written < Most && write(fd, zeros.data(), zeros.size()) > 0) {
        written += zeros.size();
      }
      close(fd);
    });
    const std::string bits = std::string(c.bits) == "@" ? "@" + fifo.string() : "-";
    const ProcessResult run = RunProcess({HUFFMAN_TRACE_BIN, "--text", "ab", "--decode", bits}, c.kind, {},
                                         bits == "-" ? fifo.string() : "/dev/null");
    // Should the program never have opened the FIFO, a reader that comes and
    // goes lets the writer's open return, and its first write fail.
    close(open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    writer.join();
    std::filesystem::remove(fifo);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "huffman-trace: cannot write to standard output\n");
    EXPECT_LT(written, Most);
  }
  std::signal(SIGPIPE, previous);
}

TEST(HuffmanTraceText, ACopyPastTheFileSizeLimitIsAFailedWrite) {
  // Under ulimit -f the copy of standard input for --encode meets EFBIG, not
  // the signal that would end the program without a word.
  const ScratchFile input(std::string(std::size_t{1} << 20U, 'a'));
  const ProcessResult run =
      RunProcess({"/bin/sh", "-c", "ulimit -f 64 && exec \"$0\" --file - --encode", HUFFMAN_TRACE_BIN},
                 StdoutKind::Captured, {}, input.path);
  EXPECT_EQ(run.termSignal, 0);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, std::string("huffman-trace: cannot copy standard input: ") + std::strerror(EFBIG) + "\n");
}
#endif

/// A text of \p count distinct Chinese characters, each once.
std::string Distinct(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const int c = 0x4E00 + i;
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

// A sanitizer reserves terabytes of address space for itself: no program of
// such a build runs under a limit of it.
#if defined(__SANITIZE_ADDRESS__)
#define HUFFMAN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUFFMAN_ADDRESS_SANITIZER 1
#endif
#endif

#if !defined(_WIN32) && !defined(HUFFMAN_ADDRESS_SANITIZER)
/// Runs huffman-trace with \p args and its address space limited to 32 MiB
/// (ulimit -v), its standard output discarded. O(the run).
ProcessResult RunIn32MiB(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/bin/sh", "-c", "ulimit -v 32768 && exec \"$0\" \"$@\" >/dev/null",
                                   HUFFMAN_TRACE_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv);
}

TEST(HuffmanTrace, JsonStepsAreWrittenAsTheyAreMade) {
  // The whole document of 1000 symbols' 2998 steps takes some 200 MB; written
  // step by step it takes a few.
  const ScratchFile text(Distinct(1000));
  const ProcessResult run = RunIn32MiB({"--json", "--trace", "--file", text.path});
  EXPECT_EQ(run.termSignal, 0);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
}

TEST(HuffmanTrace, ALackOfMemoryIsOneLineAndStatusTwo) {
  // 300,000 distinct code points (U+10000 on) need far more than 32 MiB in
  // every output; a note may come first.
  std::string many;
  for (std::uint32_t c = 0x10000; c < 0x10000 + 300000; ++c) {
    many += Utf8(c);
  }
  const ScratchFile text(many);
  for (const std::vector<std::string>& output :
       {std::vector<std::string>{}, {"--codes"}, {"--dot"}, {"--json"}, {"--html"}, {"--encode"}, {"--decode", "0"}}) {
    SCOPED_TRACE(Join(output));
    std::vector<std::string> args = {"--file", text.path};
    args.insert(args.end(), output.begin(), output.end());
    const ProcessResult run = RunIn32MiB(args);
    EXPECT_EQ(run.termSignal, 0);
    EXPECT_EQ(run.exitCode, 2);
    // The last line says it; any line before it is a note.
    std::istringstream lines(run.err);
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);) {
      said.push_back(line);
    }
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "huffman-trace: out of memory");
    for (std::size_t i = 0; i + 1 < said.size(); ++i) {
      EXPECT_EQ(said[i].rfind("huffman-trace: note: ", 0), 0U) << said[i];
    }
  }
}
#endif

TEST(HuffmanTraceText, CodesATextSymbolBySymbol) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string stdinText;  // given on standard input when not empty
    std::string part;       // what the output holds
  };
  const std::string binary("\x00\xFF\xFF\x00\xFF", 5);
  ScratchFile binaryFile(binary);
  const std::string distinct100 = Distinct(100);
  const Case cases[] = {
      {"Chinese characters are one symbol each",
       {"--encoding=utf-8", "--text", "哈夫曼树哈夫曼"},
       "",
       "7 3 4 1 2 2 2 \n哈 2 11 4 2 00\n夫 2 01 4 2 01\n曼 2 10 4 2 10\n树 1 00 2 2 11\nHuffman: 14 bits\n"
       "fixed-length: 14 bits (2 bits for each of 7 symbols)\ntext: 168 bits (21 bytes)\n"
       "ratio: 1.000 of fixed-length, 0.083 of text\n"},
      // Counts 1 1 1 2: the descent stops at an equal child, so d is taken
      // before the combined a+b, and d gets the one-bit code.
      {"the heap's tie rules pick the codes",
       {"--text", "abcdd"},
       "",
       "a 1 110 3 3 110\nb 1 111 3 3 111\nc 1 10 2 2 10\nd 2 0 2 1 0\n"},
      {"one symbol is coded as 0",
       {"--text", "aaaa", "--encode"},
       "",
       "4 \na 4 0 4 1 0\nHuffman: 4 bits\nfixed-length: 4 bits (1 bit for each of 4 symbols)\n"
       "text: 32 bits (4 bytes)\nratio: 1.000 of fixed-length, 0.125 of text\n0000\n"},
      {"one symbol under --codes: code 0, WPL the count",
       {"--codes", "--text", "aaaa"},
       "",
       "4 \n4 0 1 0\nWPL 4\na 4 0 4 1 0\n"},
      {"one symbol in --json: code 0, WPL the count",
       {"--json", "--text", "aaaa"},
       "",
       "\"code\": \"0\",\n      \"length\": 1,\n      \"canonical\": \"0\",\n      \"symbol\": \"a\"\n    }\n  ],\n  "
       "\"wpl\": 4\n}\n"},
      {"controls and spaces by number",
       {"--text", "a\tb\n\n a"},
       "",
       "U+0009 1 110 3 3 110\nU+000A 2 01 4 2 00\nU+0020 1 00 2 2 01\na 2 10 4 2 10\nb 1 111 3 3 111\n"},
      {"bytes of binary data",
       {"--bytes", "--file", binaryFile.path},
       "",
       "\n0x00 2 0 2 1 0\n0xFF 3 1 3 1 1\nHuffman: 5 bits\n"},
      {"--encode", {"--text", "abracadabra", "--encode"}, "", " of text\n01111001101011000111100\n"},
      {"--decode", {"--text", "abracadabra", "--decode", "0111100"}, "", "abra"},
      // Bytes from 0x80 decode to themselves, not to the UTF-8 of a code point.
      {"--bytes --decode BITS", {"--bytes", "--text", "\xE4\xE4\x80", "--decode", "110"}, "", "\xE4\xE4\x80"},
      {"standard input, read twice", {"--file", "-", "--encode"}, "abracadabra", " of text\n01111001101011000111100\n"},
      {"100 distinct symbols",
       {"--text", distinct100},
       "",
       "fixed-length: 700 bits (7 bits for each of 100 symbols)\n"},
      {"--json carries the symbols", {"--json", "--text", "ab b"}, "", "\"wpl\": 6\n}\n"},
      {"--dot names the leaves by their symbols",
       {"--dot", "--text", "aab"},
       "",
       "  n1 [label=\"b: 1\", shape=box];\n  n2 [label=\"a: 2\", shape=box];\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile input(c.stdinText);
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), HUFFMAN_TRACE_BIN);
    const ProcessResult run =
        RunProcess(argv, StdoutKind::Captured, {}, c.stdinText.empty() ? "/dev/null" : input.path);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(c.part), std::string::npos) << run.out << run.err;
  }
  const nlohmann::json doc = nlohmann::json::parse(RunHuffmanTrace({"--json", "--text", "ab b"}).out);
  EXPECT_EQ(doc["symbols"], nlohmann::json::parse(R"(["U+0020", "a", "b"])"));
  // The combined space+a climbs past the leaf b on insertion, so b is the right
  // child; canonically, the one code of length 1 is 0.
  EXPECT_EQ(doc["codes"][2],
            nlohmann::json::parse(
                R"({"weight": 2, "position": 2, "code": "1", "length": 1, "canonical": "0", "symbol": "b"})"));
  EXPECT_EQ(RunHuffmanTrace({"--text", "aaaa", "--json"}).out.find("\"code\": \"0\"") != std::string::npos, true);
}

/// The totals lines of huffman-trace --text, written from the numbers of a
/// --json document's "text".
std::string TotalsFromJson(const nlohmann::ordered_json& text) {
  const auto number = [&text](const char* key) { return std::to_string(text[key].get<std::uint64_t>()); };
  const auto counted = [&text, &number](const char* key, const std::string& word) {
    return number(key) + " " + word + (text[key] == 1 ? "" : "s");
  };
  return "Huffman: " + counted("huffmanBits", "bit") + "\nfixed-length: " + counted("fixedBits", "bit") + " (" +
         counted("fixedWidth", "bit") + " for each of " + counted("symbols", "symbol") +
         ")\ntext: " + counted("textBits", "bit") + " (" + counted("bytes", "byte") +
         ")\nratio: " + text["ratioFixed"].get<std::string>() + " of fixed-length, " +
         text["ratioText"].get<std::string>() + " of text\n";
}

TEST(HuffmanTraceText, TheRecordHoldsTheTextsHeadAndTheTotalsOfTheCommandLine) {
  std::string long1500;
  for (int i = 0; i < 500; ++i) {
    long1500 += "ab\xE4\xB8\xAD";  // a, b, 中: 1500 symbols
  }
  struct Case {
    const char* what;
    std::vector<std::string> source;  // the text's options
    std::string stdinText;
    std::string unit;
    std::vector<int> head;  // its start, when the head is longer
    std::size_t headLength;
  };
  const ScratchFile file("abracadabra");
  const Case cases[] = {
      {"a literal", {"--text", "abracadabra"}, "", "codePoint", {0, 1, 4, 0, 2, 0, 3, 0, 1, 4, 0}, 11},
      {"a file", {"--file", file.path}, "", "codePoint", {0, 1, 4, 0, 2, 0, 3, 0, 1, 4, 0}, 11},
      {"standard input", {"--file", "-"}, "abracadabra", "codePoint", {0, 1, 4, 0, 2, 0, 3, 0, 1, 4, 0}, 11},
      {"code points", {"--text", "h\xC3\xA9\xC3\xA9\xE4\xB8\xAD"}, "", "codePoint", {0, 1, 1, 2}, 4},
      {"bytes", {"--bytes", "--text", "h\xC3\xA9\xC3\xA9"}, "", "byte", {0, 2, 1, 2, 1}, 5},
      {"one distinct symbol", {"--text", "aaaa"}, "", "codePoint", {0, 0, 0, 0}, 4},
      {"a long text keeps its first 1000 symbols", {"--text", long1500}, "", "codePoint", {0, 1, 2, 0, 1, 2}, 1000},
      {"a long file too", {"--file", "-"}, long1500, "codePoint", {0, 1, 2, 0, 1, 2}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile input(c.stdinText);
    const std::string in = c.stdinText.empty() ? "/dev/null" : input.path;
    std::vector<std::string> argv = {HUFFMAN_TRACE_BIN, "--json"};
    argv.insert(argv.end(), c.source.begin(), c.source.end());
    const ProcessResult json = RunProcess(argv, StdoutKind::Captured, {}, in);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(json.out);
    const nlohmann::ordered_json& text = doc["text"];
    EXPECT_EQ(text["unit"], c.unit);
    ASSERT_EQ(text["head"].size(), c.headLength);
    for (std::size_t i = 0; i < c.head.size(); ++i) {
      EXPECT_EQ(text["head"][i], c.head[i]) << i;
    }
    argv.erase(argv.begin() + 1);
    const ProcessResult plain = RunProcess(argv, StdoutKind::Captured, {}, in);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(plain.out.find("\n" + TotalsFromJson(text)), std::string::npos) << plain.out;
    // The page carries the same document, on one line.
    argv.insert(argv.begin() + 1, "--html");
    const ProcessResult page = RunProcess(argv, StdoutKind::Captured, {}, in);
    ASSERT_EQ(page.exitCode, 0) << page.err;
    EXPECT_NE(page.out.find("\"text\":" + text.dump()), std::string::npos);
  }
  // A record of weights has no text.
  EXPECT_FALSE(nlohmann::json::parse(RunHuffmanTrace({"--json", "1", "2"}).out).contains("text"));
}

TEST(HuffmanTraceText, EncodingNotesASourceThatChangedSinceItWasCounted) {
  // A file can change between --encode's two readings; a literal that differs
  // from the counted text stands in for it.
  TextSource counted = TextSource::Literal("abb");
  LoadedText text;
  ASSERT_EQ(LoadText(counted, SymbolUnit::CodePoint, true, 100, text), "");
  const std::vector<std::string> codes = {"0", "1"};
  struct Case {
    const char* second;  // the text of the second reading
    std::string out;
    std::string error;
  };
  const Case cases[] = {
      {"bab", "101\n", ""},                                      // the same counts
      {"abba", "\n", "the text changed while it was read"},      // grown: a count differs
      {"aab", "001\n", "the text changed while it was read"},    // the same symbols, other counts
      {"abc", "01\n", "the text changed while it was read"},     // a symbol without a code
      {"ab\xC3", "01\n", "the text changed while it was read"},  // ends inside a sequence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    TextSource source = TextSource::Literal(c.second);
    std::ostringstream out;
    EXPECT_EQ(WriteEncodedText(out, source, text, codes), c.error);
    EXPECT_EQ(out.str(), c.out);
  }
  // A file rewritten in place between the readings, as long as before, the
  // change in the second of three blocks: the path is named, and the reading
  // stops in the block of the change.
  const std::size_t block = std::size_t{64} * 1024;
  const ScratchFile file(std::string(3 * block, 'a') + "b");
  TextSource changing = TextSource::File(file.path);
  LoadedText counts;
  ASSERT_EQ(LoadText(changing, SymbolUnit::CodePoint, true, 100, counts), "");
  std::ofstream(file.path, std::ios::binary)
      << std::string(block + 10, 'a') + "c" + std::string(2 * block - 11, 'a') + "b";
  std::ostringstream out;
  EXPECT_EQ(WriteEncodedText(out, changing, counts, {"1", "0"}), "'" + file.path + "' changed while it was read");
  const std::string bits = out.str();
  EXPECT_TRUE(bits.compare(0, block + 10, std::string(block + 10, '1')) == 0) << "the bits before the change";
  EXPECT_LE(bits.size(), 2 * block + 1) << "bits of the block after the change";
  EXPECT_EQ(bits.back(), '\n');
}

/// The last line of \p out, without its newline: --encode's bits.
std::string LastLine(std::string out) {
  if (!out.empty() && out.back() == '\n') {
    out.pop_back();
  }
  return out.substr(out.rfind('\n') + 1);  // npos + 1 is 0
}

TEST(HuffmanTraceText, DecodingBitsFromStandardInputOrAFileGivesTheFileBack) {
  // Several MiB of mixed text, and binary data of bytes from 0x80 up under
  // --bytes: the bits --encode writes, decoded from a stream, are the file.
  std::mt19937 rng(16);
  // Among them the edges of each UTF-8 length, U+0100 (past the byte table),
  // U+FFFF and its kin, and the last code point.
  const std::vector<std::string> alphabet = {"a",
                                             "b",
                                             " ",
                                             "\n",
                                             "\t",
                                             "\r",
                                             "中",
                                             "文",
                                             "\xF0\x9F\x98\x80",
                                             "~",
                                             "\x7F",
                                             "\xC2\x80",
                                             "\xC3\xBF",
                                             "\xC4\x80",
                                             "\xDF\xBF",
                                             "\xE0\xA0\x80",
                                             "\xED\x9F\xBF",
                                             "\xEE\x80\x80",
                                             "\xEF\xBF\xBE",
                                             "\xEF\xBF\xBF",
                                             "\xF0\x90\x80\x80",
                                             "\xF3\xBF\xBF\xBF",
                                             "\xF4\x8F\xBF\xBF"};
  std::string mixed;
  while (mixed.size() < (std::size_t{3} << 20)) {
    mixed += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
  }
  std::string binary(std::size_t{1} << 20, '\0');
  for (char& byte : binary) {
    byte = static_cast<char>(std::uniform_int_distribution<int>(0x80, 0xE3)(rng));  // 100 byte values
  }
  struct Case {
    const char* what;
    const std::string& data;
    std::vector<std::string> options;
  };
  const Case cases[] = {{"mixed text", mixed, {}}, {"binary from 0x80 up", binary, {"--bytes"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchFile file(c.data);
    std::vector<std::string> args = {HUFFMAN_TRACE_BIN, "--file", file.path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::vector<std::string> encode = args;
    encode.push_back("--encode");
    const ProcessResult encoded = RunProcess(encode);
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
    const ScratchFile bits(LastLine(encoded.out) + "\n");  // as tail -n 1 gives it
    const ScratchFile spaced(" \n\t" + LastLine(encoded.out) + "\r\n ");
    struct Way {
      std::string decode;
      std::string stdinPath;
    };
    for (const Way& way :
         {Way{"-", bits.path}, Way{"@" + bits.path, "/dev/null"}, Way{"@" + spaced.path, "/dev/null"}}) {
      std::vector<std::string> decode = args;
      decode.insert(decode.end(), {"--decode", way.decode});
      const ProcessResult decoded = RunProcess(decode, StdoutKind::Captured, {}, way.stdinPath);
      EXPECT_EQ(decoded.exitCode, 0) << way.decode;
      EXPECT_EQ(decoded.err, "") << way.decode;
      EXPECT_TRUE(decoded.out == c.data) << way.decode << ": " << decoded.out.size() << " bytes of " << c.data.size();
    }
  }
}

TEST(HuffmanTraceText, BitsFromAStreamAreDecodedBlockByBlockWithOffsetsFromTheFirstBit) {
  TextSource counted = TextSource::Literal("abracadabra");  // a=0 r=10 d=1100 c=1101 b=111
  LoadedText text;
  ASSERT_EQ(LoadText(counted, SymbolUnit::CodePoint, false, 100, text), "");
  const std::size_t block = std::size_t{64} * 1024;
  const std::string zeros(block + 4464, '0');  // 70000 bits, past the first block
  struct Case {
    const char* what;
    std::string bits;
    std::string out;    // written, also before an error
    std::string error;  // after "cannot decode bit ", or empty
  };
  const Case cases[] = {
      {"white space around the bits", "\n\t 0111100 \r\n\v\f", "abra", ""},
      {"nothing", "", "", ""},
      {"only white space", " \n ", "", ""},
      {"white space over a block before and after", std::string(block + 10, ' ') + "0111100" + std::string(block, '\n'),
       "abra", ""},
      {"a code across the blocks' edge", std::string(block - 1, '0') + "111", std::string(block - 1, 'a') + "b", ""},
      {"a character past the first block", zeros + "x0", std::string(zeros.size(), 'a'),
       "70000 of : 'x' is not 0 or 1"},
      {"a whole character past the first block", zeros + "\xE4\xB8\xAD", std::string(zeros.size(), 'a'),
       "70000 of : '\xE4\xB8\xAD' is not 0 or 1"},
      {"white space inside, at a block's end", std::string(block - 1, '0') + "\n0", std::string(block - 1, 'a'),
       std::to_string(block - 1) + " of : '\\x0a' is not 0 or 1"},
      {"white space inside, across a block's end", std::string(block - 5, '0') + std::string(10, ' ') + "1",
       std::string(block - 5, 'a'), std::to_string(block - 5) + " of : ' ' is not 0 or 1"},
      {"white space inside after leading white space", "  01 0", "a", "2 of : ' ' is not 0 or 1"},
      {"ending inside a code past the first block", zeros + "0110", std::string(zeros.size() + 1, 'a'),
       "70001 of : the bits end inside the code that starts there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchFile file(c.bits);
    TextSource bits = TextSource::File(file.path);
    std::ostringstream out;
    const std::string error = WriteDecodedStream(out, bits, text);
    EXPECT_EQ(error,
              c.error.empty() ? "" : "cannot decode bit " + ReplaceAll(c.error, " of :", " of '" + file.path + "':"));
    EXPECT_TRUE(out.str() == c.out) << out.str().size() << " bytes, " << c.out.size() << " expected";
  }
  TextSource missing = TextSource::File("/nonexistent/bits");
  std::ostringstream out;
  EXPECT_EQ(WriteDecodedStream(out, missing, text), "cannot open '/nonexistent/bits': No such file or directory");
}

TEST(HuffmanTraceText, BadTextIsOneLineOnStderrAndNothingOnStdout) {
  const std::string distinct101 = Distinct(101);
  const ScratchFolder folder;
  const ScratchFile locked("secret");
  std::filesystem::permissions(locked.path, std::filesystem::perms::none);
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the whole line after "huffman-trace: "
  };
  // The refusals of the argument list are in tests/trace_options_test.cpp;
  // these come from reading the text and decoding.
  // Ill-formed UTF-8 far into a file, past the first 64 KiB block, and cut by
  // the blocks' edge.
  const std::size_t block = std::size_t{64} * 1024;
  const ScratchFile farBad(std::string(100000, 'a') + "\xC3(");
  const ScratchFile edgeBad(std::string(block - 1, 'a') + "\xE4\xB8x");
  const ScratchFile edgeSurrogate(std::string(block - 2, 'a') + "\xED\xA0\x80");
  const std::string notUtf8 = " (--bytes counts bytes instead)";
  const std::vector<Case> cases = {
      {{"--file", farBad.path}, "'" + farBad.path + "' is not valid UTF-8 at byte 100000" + notUtf8},
      {{"--file", edgeBad.path, "--encode"},
       "'" + edgeBad.path + "' is not valid UTF-8 at byte " + std::to_string(block - 1) + notUtf8},
      {{"--file", edgeSurrogate.path},
       "'" + edgeSurrogate.path + "' is not valid UTF-8 at byte " + std::to_string(block - 2) + notUtf8},
      {{"--text", ""}, "empty text"},
      {{"--text",
        "\xFF"
        "ab"},
       "the text is not valid UTF-8 at byte 0 (--bytes counts bytes instead)"},
      {{"--text",
        "a\xC0\x80"
        "b"},
       "the text is not valid UTF-8 at byte 1 (--bytes counts bytes instead)"},
      {{"--text", "ab\xE4\xB8"}, "the text is not valid UTF-8 at byte 2 (--bytes counts bytes instead)"},
      {{"--check-text", "1 ", "--text", distinct101},
       "the text has more than 100 distinct symbols; a trace of at most 100 can be checked (the heap's capacity)"},
      {{"--text", "abracadabra", "--decode", "0102"}, "cannot decode bit 3 of BITS: '2' is not 0 or 1"},
      {{"--text", "abracadabra", "--decode", "01011"},
       "cannot decode bit 3 of BITS: the bits end inside the code that starts there"},
      {{"--text", "aa", "--decode", "01"}, "cannot decode bit 1 of BITS: no code starts with 1 (the only code is 0)"},
      {{"--file", "/nonexistent/x"}, "cannot open '/nonexistent/x': No such file or directory"},
      // What a message echoes reaches the terminal escaped, never raw.
      {{"--text", "abracadabra", "--decode", "0\x1b[31m"}, "cannot decode bit 1 of BITS: '\\x1b' is not 0 or 1"},
      {{"--text", "abracadabra", "--decode", "0\xc3\xa9"}, "cannot decode bit 1 of BITS: '\xc3\xa9' is not 0 or 1"},
      {{"--text", "abracadabra", "--decode", "0\xc3"}, "cannot decode bit 1 of BITS: '\\xc3' is not 0 or 1"},
      // (Windows refuses such a name outright: an invalid argument.)
      {{"--file", "/nonexistent/\x1b]0;x\x07\n"},
       std::string("cannot open '/nonexistent/\\x1b]0;x\\x07\\x0a': ") + std::strerror(NameErrno)},
      {{"--file", folder.path}, FolderMessage(folder.path)},
  };
  std::vector<Case> all = cases;
#ifndef _WIN32
  if (geteuid() != 0) {  // root reads any file
    all.push_back({{"--file", locked.path}, "cannot open '" + locked.path + "': Permission denied"});
  }
#endif
  for (const Case& c : all) {
    ExpectRefused(c.args, c.message);
  }
}

TEST(HuffmanTraceText, ATextThatCannotBeCheckedIsRefusedInTheCheckLanguage) {
  // The text of a checked trace's weights, given inline, as a file or on
  // standard input, and the weights' sums: under --language zh the refusal is
  // in Chinese, the text named as the check names it.
  const ScratchFile notUtf8("ab\xFF");
  const std::string tail = " (--bytes counts bytes instead)";
  const std::string chineseTail = "（--bytes 改为按字节计数）";
  struct Case {
    std::vector<std::string> args;  // after --language LANGUAGE --check-text 1
    std::string stdinText;          // given on standard input when not empty
    std::string english;
    std::string chinese;
  };
  const Case cases[] = {
      {{"--text", ""}, "", "empty text", "文本为空"},
      {{"--text", "a\xC3"},
       "",
       "the text is not valid UTF-8 at byte 1" + tail,
       "文本在第 1 字节处不是有效的 UTF-8" + chineseTail},
      {{"--file", notUtf8.path},
       "",
       Quoted(notUtf8.path) + " is not valid UTF-8 at byte 2" + tail,
       Quoted(notUtf8.path) + "在第 2 字节处不是有效的 UTF-8" + chineseTail},
      {{"--file", "-"},
       "x\x80",
       "standard input is not valid UTF-8 at byte 1" + tail,
       "标准输入在第 1 字节处不是有效的 UTF-8" + chineseTail},
      {{"--text", Distinct(101)},
       "",
       "the text has more than 100 distinct symbols; a trace of at most 100 can be checked (the heap's capacity)",
       "文本有超过 100 个不同的符号；只能检查至多 100 个符号的轨迹（堆的容量）"},
      {{"2147483647", "1"},
       "",
       "merging these weights makes 2147483648, outside the 32-bit range",
       "合并这些权值会得到 2147483648，超出 32 位整数的范围"},
  };
  for (const Case& c : cases) {
    const ScratchFile input(c.stdinText);
    std::vector<std::string> args = {"--check-text", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ExpectRefusedInEachLanguage(args, input.path, c.english, c.chinese);
  }
}

/// The nodes and edges of a drawing that dot laid out, from its plain format.
struct Drawing {
  std::map<std::string, std::pair<std::string, std::string>> nodes;  // name -> (label, shape)
  std::vector<std::vector<std::string>> edges;                       // tail, head, label
};

Drawing Render(const std::vector<std::string>& weights) {
  std::vector<std::string> args = {"--dot"};
  args.insert(args.end(), weights.begin(), weights.end());
  const ProcessResult graph = RunHuffmanTrace(args);
  EXPECT_EQ(graph.exitCode, 0);
  const ScratchFile file(graph.out);
  const ProcessResult plain = RunProcess({DOT_BIN, "-Tplain", file.path});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;

  Drawing drawing;
  std::istringstream in(plain.out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string kind, name, x, y, width, height, label, style, shape, tail, head;
    fields >> kind;
    if (kind == "node") {
      fields >> name >> x >> y >> width >> height >> label >> style >> shape;
      drawing.nodes[name] = {label, shape};
    } else if (kind == "edge") {
      int points = 0;
      fields >> tail >> head >> points;
      for (int i = 0; i < 2 * points; ++i) {
        fields >> x;
      }
      fields >> label;
      drawing.edges.push_back({tail, head, label});
    }
  }
  return drawing;
}

TEST(HuffmanTrace, GraphvizDrawsEveryNodeAndEdge) {
  if (std::string(DOT_BIN).empty()) {
    GTEST_SKIP() << "Graphviz's dot was not found when the tests were configured";
  }
  const std::vector<std::vector<std::string>> lists = {
      {"5", "2"}, Numbers(0, 7), {"1", "1", "1", "1", "2"}, {"-3", "4", "-1"}, Numbers(-50, 100)};
  for (const auto& weights : lists) {
    SCOPED_TRACE(weights.size());
    const Drawing drawing = Render(weights);
    const std::size_t n = weights.size();
    ASSERT_EQ(drawing.nodes.size(), 2 * n - 1);
    ASSERT_EQ(drawing.edges.size(), 2 * n - 2);
    std::map<std::string, std::string> labelsByTail;
    std::map<std::string, int> incoming;
    for (const auto& edge : drawing.edges) {
      labelsByTail[edge[0]] += edge[2];
      ++incoming[edge[1]];
    }
    std::multiset<std::string> leafLabels;
    for (const auto& [name, node] : drawing.nodes) {
      const bool isLeaf = labelsByTail.count(name) == 0;
      EXPECT_EQ(node.second, isLeaf ? "box" : "circle") << name;
      if (isLeaf) {
        leafLabels.insert(node.first);
      } else {
        EXPECT_EQ(labelsByTail[name], "01") << "node " << name << " has a left edge 0 and a right edge 1";
      }
      EXPECT_EQ(incoming[name], name == "n0" ? 0 : 1) << name;
    }
    EXPECT_EQ(leafLabels, std::multiset<std::string>(weights.begin(), weights.end()));
  }
}

}  // namespace

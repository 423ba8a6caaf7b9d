//===- tests/huffpack_test.cpp - The built huffpack, run as a process -----===//
///
/// \file
/// huffpack driven as gzip and zstd users drive it: files packed beside
/// themselves and back with their permission bits and times, standard input
/// and output, every option, several files with one failing, the refusals
/// (an output that exists, a terminal, a name, the input that is the
/// output), no half-written file after a damaged input or an interrupt, the
/// same files and a damaged block's stop on every thread count, the progress
/// line on a terminal and not in a pipe, and the manual pages against
/// --help.
///
//===----------------------------------------------------------------------===//
#include "text_util.h"
#include "trace_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

ProcessResult RunHuffpack(std::vector<std::string> args, StdoutKind kind = StdoutKind::Captured,
                          const std::string& stdinPath = "/dev/null", unsigned terminals = NoTerminal,
                          const std::string& typed = "") {
  args.insert(args.begin(), HUFFPACK_BIN);
  return RunProcess(args, kind, {}, stdinPath, terminals, typed);
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

/// The names in \p folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// \p text with every character a regular expression gives a meaning
/// escaped: a path matched as it is.
std::string Literal(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([\^$.|?*+()\[\]{}\\])"), R"(\$&)");
}

/// The number of lines of \p text.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Huffpack, PacksBesideTheFileAndUnpacksItWithItsPermissionsAndTime) {
  const ScratchFolder folder;
  const fs::path file = fs::path(folder.path) / "notes.txt";
  const std::string original = RepeatedText(700000);  // three blocks
  Write(file, original);
  const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(file, when);
#ifndef _WIN32
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
  const fs::perms bits = fs::status(file).permissions();
  const auto time = fs::last_write_time(file);  // as the file system keeps it

  const ProcessResult packed = RunHuffpack({file.string()});
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  EXPECT_EQ(packed.out, "");
  EXPECT_EQ(packed.err, "");
  const fs::path hp = file.string() + ".hp";
  EXPECT_EQ(Names(folder.path), (std::vector<std::string>{"notes.txt", "notes.txt.hp"}));  // the source is kept
  EXPECT_LT(fs::file_size(hp), original.size());
  EXPECT_EQ(fs::status(hp).permissions(), bits);
  EXPECT_EQ(fs::last_write_time(hp), time);

  fs::remove(file);
  const ProcessResult back = RunHuffpack({"-d", hp.string()});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  EXPECT_TRUE(ReadFile(file.string()) == original);
  EXPECT_EQ(fs::status(file).permissions(), bits);
  EXPECT_EQ(fs::last_write_time(file), time);
  EXPECT_TRUE(fs::exists(hp));  // kept, as -k says by default

  // --rm removes the source once the output is written and checked; -k,
  // given after it, keeps it again.
  const ProcessResult kept = RunHuffpack({"--rm", "-k", "-f", file.string()});
  EXPECT_EQ(kept.exitCode, 0) << kept.err;
  EXPECT_TRUE(fs::exists(file));
  const ProcessResult removed = RunHuffpack({"-d", "--rm", "-f", "-v", hp.string()});
  EXPECT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_NE(removed.err.find(", '" + file.string() + "', '" + hp.string() + "' removed\n"), std::string::npos)
      << removed.err;
  EXPECT_EQ(Names(folder.path), std::vector<std::string>{"notes.txt"});
  EXPECT_TRUE(ReadFile(file.string()) == original);
}

TEST(Huffpack, ReadsStandardInputAndWritesStandardOutput) {
  const ScratchFile original(RepeatedText(300000));
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-"}, {"-c", "-"}}) {
    SCOPED_TRACE(args.size());
    const ProcessResult packed = RunHuffpack(args, StdoutKind::Captured, original.path);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ASSERT_EQ(packed.out.substr(0, 4), "\x89HUF");
    const ScratchFile hp(packed.out);
    const ProcessResult back = RunHuffpack({"-d"}, StdoutKind::Captured, hp.path);
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_TRUE(back.out == ReadFile(original.path));
  }
  // -c with a file writes to standard output and leaves the folder as it was;
  // clustered with -d it unpacks.
  const ScratchFolder folder;
  const fs::path file = fs::path(folder.path) / "a";
  Write(file, RepeatedText(1000));
  const ProcessResult packed = RunHuffpack({file.string(), "-c"});
  ASSERT_EQ(packed.exitCode, 0);
  EXPECT_EQ(Names(folder.path), std::vector<std::string>{"a"});
  Write(file.string() + ".hp", packed.out);
  const ProcessResult shown = RunHuffpack({"-dc", file.string() + ".hp"});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.out, RepeatedText(1000));
}

TEST(Huffpack, TheOutputNamedAndTheOutputThatExists) {
  const ScratchFolder folder;
  const fs::path a = fs::path(folder.path) / "a";
  const fs::path out = fs::path(folder.path) / "packed";
  Write(a, RepeatedText(5000));
  ASSERT_EQ(RunHuffpack({"-o", out.string(), a.string()}).exitCode, 0);
  EXPECT_EQ(Names(folder.path), (std::vector<std::string>{"a", "packed"}));
  // The output exists: refused, and left as it is, unless -f replaces it.
  Write(out, "mine");
  const ProcessResult refused = RunHuffpack({"-o" + out.string(), a.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "huffpack: '" + out.string() + "': exists already; not replaced ('-f' replaces it)\n");
  EXPECT_EQ(ReadFile(out.string()), "mine");
  const ProcessResult forced = RunHuffpack({"-f", "-o", out.string(), a.string()});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  const ProcessResult back = RunHuffpack({"-dc", out.string()});
  EXPECT_EQ(back.out, RepeatedText(5000));
#ifndef _WIN32
  // On a terminal the user is asked, and the answer holds.
  for (const char* answer : {"n\n", "y\n"}) {
    SCOPED_TRACE(answer);
    Write(out, "mine");
    const ProcessResult asked = RunHuffpack({"-o", out.string(), a.string()}, StdoutKind::Captured, "/dev/null",
                                            TerminalInput | TerminalError, answer);
    const bool yes = answer[0] == 'y';
    EXPECT_EQ(asked.exitCode, yes ? 0 : 1);
    // The terminal shows the answer typed, and then the question.
    EXPECT_NE(asked.err.find("huffpack: '" + out.string() + "' exists already; replace it? (y or n) "),
              std::string::npos)
        << asked.err;
    EXPECT_EQ(ReadFile(out.string()) == "mine", !yes);
  }
#endif
  // The input itself is never the output, -f or not.
  const ProcessResult same = RunHuffpack({"-d", "-f", "-o", out.string(), out.string()});
  EXPECT_EQ(same.exitCode, 1);
  EXPECT_EQ(same.err, "huffpack: '" + out.string() + "': input file is output file\n");
  EXPECT_EQ(ReadFile(out.string()), forced.exitCode == 0 ? ReadFile(out.string()) : "");
  EXPECT_EQ(RunHuffpack({"-dc", out.string()}).out, RepeatedText(5000));
}

TEST(Huffpack, SeveralFilesWithOneFailingGoOnAndSayWhichFailed) {
  const ScratchFolder folder;
  const fs::path dir(folder.path);
  for (const char* name : {"a", "b", "c"}) {
    Write(dir / name, RepeatedText(3000) + name);
  }
  Write(dir / "b.hp", "taken");  // b's output exists
  const std::string missing = (dir / "missing").string();
  const ProcessResult run = RunHuffpack({(dir / "a").string(), missing, (dir / "b").string(), (dir / "c").string()});
  EXPECT_EQ(run.exitCode, 2);  // the worst: a missing file is bad input
  EXPECT_EQ(run.err, "huffpack: cannot open '" + missing + "': No such file or directory\n" + "huffpack: '" +
                         (dir / "b.hp").string() + "': exists already; not replaced ('-f' replaces it)\n");
  EXPECT_TRUE(fs::exists(dir / "a.hp"));
  EXPECT_TRUE(fs::exists(dir / "c.hp"));
  EXPECT_EQ(ReadFile((dir / "b.hp").string()), "taken");

  // Refused alone, the status is 1.
  const ProcessResult refused = RunHuffpack({(dir / "b").string()});
  EXPECT_EQ(refused.exitCode, 1);
  // Unpacking: a damaged file among sound ones.
  std::string damaged = ReadFile((dir / "c.hp").string());
  damaged[30] = static_cast<char>(damaged[30] ^ 1);
  Write(dir / "d.hp", damaged);
  fs::remove(dir / "a");
  fs::remove(dir / "c");
  const ProcessResult unpacked =
      RunHuffpack({"-d", (dir / "a.hp").string(), (dir / "d.hp").string(), (dir / "c.hp").string()});
  EXPECT_EQ(unpacked.exitCode, 2);
  EXPECT_EQ(Lines(unpacked.err), 1U);
  EXPECT_EQ(unpacked.err.rfind("huffpack: '" + (dir / "d.hp").string() + "': block 1 (at byte 20): ", 0), 0U)
      << unpacked.err;
  EXPECT_EQ(ReadFile((dir / "a").string()), RepeatedText(3000) + "a");
  EXPECT_EQ(ReadFile((dir / "c").string()), RepeatedText(3000) + "c");
  EXPECT_FALSE(fs::exists(dir / "d"));
}

TEST(Huffpack, ADamagedInputLeavesNoHalfWrittenFile) {
  const ScratchFolder folder;
  const fs::path dir(folder.path);
  const std::string original = RepeatedText(600000);  // three blocks: the third is damaged
  Write(dir / "big", original);
  ASSERT_EQ(RunHuffpack({"--rm", (dir / "big").string()}).exitCode, 0);
  std::string packed = ReadFile((dir / "big.hp").string());
  packed[packed.size() - 40] = static_cast<char>(packed[packed.size() - 40] ^ 0x10);
  Write(dir / "big.hp", packed);
  const ProcessResult refused = RunHuffpack({"-d", (dir / "big.hp").string()});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("block 3"), std::string::npos) << refused.err;
  EXPECT_EQ(Names(dir), std::vector<std::string>{"big.hp"});  // no output, no file of its own left behind
  // --rm keeps the input of a failure.
  EXPECT_EQ(RunHuffpack({"-d", "--rm", (dir / "big.hp").string()}).exitCode, 2);
  EXPECT_TRUE(fs::exists(dir / "big.hp"));
  // With -c the two blocks checked before the damage are what reaches
  // standard output.
  const ProcessResult shown = RunHuffpack({"-dc", (dir / "big.hp").string()});
  EXPECT_EQ(shown.exitCode, 2);
  EXPECT_TRUE(shown.out == original.substr(0, std::size_t{2} << 18U));
  // A file cut short is refused likewise, and so is one that is not packed.
  Write(dir / "cut.hp", packed.substr(0, 1000));
  Write(dir / "plain.hp", "plain text\n");
  const ProcessResult cut = RunHuffpack({"-d", (dir / "cut.hp").string(), (dir / "plain.hp").string()});
  EXPECT_EQ(cut.exitCode, 2);
  EXPECT_EQ(cut.err, "huffpack: '" + (dir / "cut.hp").string() +
                         "': it ends early, at byte 1000, inside block 1: the file is cut short\nhuffpack: '" +
                         (dir / "plain.hp").string() +
                         "': not a packed file (it does not start with the bytes 89 48 55 46)\n");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"big.hp", "cut.hp", "plain.hp"}));
}

TEST(Huffpack, EveryThreadCountPacksAndUnpacksAlikeAndStopsAtADamagedBlock) {
  // Sixteen blocks, packed and unpacked on 1, 2 and every thread: each file
  // (its id drawn anew) is as long as the others, and each unpacks to the
  // original on any thread count.
  const ScratchFolder folder;
  const fs::path dir(folder.path);
  const std::string original = RepeatedText(std::size_t{16} << 18U);
  Write(dir / "big", original);
  std::vector<std::string> packed;
  for (const char* threads : {"-T1", "-T2", "-T0"}) {
    const ProcessResult run = RunHuffpack({"-c", threads, (dir / "big").string()});
    ASSERT_EQ(run.exitCode, 0) << threads << run.err;
    packed.push_back(run.out);
    EXPECT_EQ(run.out.size(), packed.front().size()) << threads;
  }
  Write(dir / "big.hp", packed.back());
  for (const char* threads : {"-T1", "-T3", "-T0"}) {
    const ProcessResult back = RunHuffpack({"-dc", threads, (dir / "big.hp").string()});
    EXPECT_EQ(back.exitCode, 0) << threads;
    EXPECT_TRUE(back.out == original) << threads;
  }
  // A bit flipped in the eighth block: on every thread, the seven before it
  // reach standard output, whole, and nothing of it or after.
  std::string damaged = packed.front();
  const std::size_t eighth = 20 + 7 * ((damaged.size() - 20 - 17) / 16);  // the blocks code to one size, near enough
  damaged[eighth + 500] = static_cast<char>(damaged[eighth + 500] ^ 0x08);
  Write(dir / "damaged.hp", damaged);
  for (const char* threads : {"-T1", "-T2", "-T0"}) {
    const ProcessResult shown = RunHuffpack({"-dc", threads, (dir / "damaged.hp").string()});
    EXPECT_EQ(shown.exitCode, 2) << threads;
    EXPECT_NE(shown.err.find("': block 8 (at byte "), std::string::npos) << threads << shown.err;
    EXPECT_TRUE(shown.out == original.substr(0, std::size_t{7} << 18U)) << threads << ": " << shown.out.size();
  }
}

TEST(Huffpack, AnInterruptLeavesNoHalfWrittenFile) {
#ifdef _WIN32
  GTEST_SKIP() << "an interrupted output stays under its hidden name on Windows";
#else
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const ScratchFolder folder;
    const fs::path dir(folder.path);
    const std::string out = (dir / "piped.hp").string();
    int feed[2];
    ASSERT_EQ(pipe(feed), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(feed[0], STDIN_FILENO);
      close(feed[0]);
      close(feed[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      execl(HUFFPACK_BIN, HUFFPACK_BIN, "-o", out.c_str(), "-", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(feed[0]);
    // Two blocks' worth, then the pipe stays open: huffpack has begun its
    // output and waits for more input when the signal comes.
    const std::string bytes = RepeatedText(std::size_t{600} << 10U);
    ASSERT_EQ(write(feed[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    for (int tries = 0; tries < 1000 && Names(dir).empty(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(Names(dir).size(), 1U) << "huffpack made no output file of its own";
    EXPECT_EQ(Names(dir)[0].front(), '.');  // hidden until it is whole
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(feed[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ended by " << signal << ": " << status;
    EXPECT_EQ(Names(dir), std::vector<std::string>{}) << "ended by " << signal;
  }
#endif
}

TEST(Huffpack, NamesTheModeDoesNotTakeAreRefused) {
  const ScratchFolder folder;
  const fs::path dir(folder.path);
  Write(dir / "p.hp", "x");
  Write(dir / "q", "y");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{(dir / "p.hp").string()},
       "'" + (dir / "p.hp").string() + "': it is packed already (its name ends in '.hp'); not packed again"},
      {{"-d", (dir / "q").string()},
       "'" + (dir / "q").string() + "': its name does not end in '.hp'; not unpacked ('-c' or '-o' unpacks it)"},
      {{folder.path}, "'" + folder.path + "': is a folder; not gone into ('-r' goes into folders)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProcessResult run = RunHuffpack(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "huffpack: " + c.message + "\n");
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"p.hp", "q"}));
}

TEST(Huffpack, RecursesIntoFoldersTakingTheFilesOfItsMode) {
  const ScratchFolder folder;
  const fs::path dir(folder.path);
  fs::create_directories(dir / "sub" / "deeper");
  Write(dir / "one", RepeatedText(100));
  Write(dir / "sub" / "two", RepeatedText(200));
  Write(dir / "sub" / "deeper" / "three", RepeatedText(300));
  const ProcessResult packed = RunHuffpack({"-r", "--rm", folder.path});
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  EXPECT_EQ(Names(dir / "sub" / "deeper"), std::vector<std::string>{"three.hp"});
  // Packing again skips what is packed; unpacking takes only packed files.
  Write(dir / "sub" / "notes", "n");
  const ProcessResult again = RunHuffpack({"-r", "-v", folder.path});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(Lines(again.err), 1U) << again.err;  // only notes was packed
  fs::remove(dir / "sub" / "notes");
  const ProcessResult listed = RunHuffpack({"-l", "-r", folder.path});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_EQ(Lines(listed.out), 1U + 4 + 1);  // heading, four files, total
  const ProcessResult back = RunHuffpack({"-d", "-r", "--rm", folder.path});
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_EQ(ReadFile((dir / "sub" / "deeper" / "three").string()), RepeatedText(300));
  EXPECT_EQ(Names(dir / "sub"), (std::vector<std::string>{"deeper", "notes", "two"}));
}

TEST(Huffpack, TestAndListCheckEveryFileAndWriteNothing) {
  const ScratchFolder folder;
  const fs::path dir(folder.path);
  Write(dir / "a", std::string(300000, 'a'));
  Write(dir / "b", RepeatedText(11));
  ASSERT_EQ(RunHuffpack({(dir / "a").string(), (dir / "b").string()}).exitCode, 0);
  std::string damaged = ReadFile((dir / "a.hp").string());
  damaged[25] = static_cast<char>(damaged[25] ^ 2);
  Write(dir / "c.hp", damaged);
  const std::vector<std::string> before = Names(dir);

  const ProcessResult sound = RunHuffpack({"-t", "-v", (dir / "a.hp").string()});
  EXPECT_EQ(sound.exitCode, 0);
  EXPECT_EQ(sound.out, "");
  EXPECT_EQ(sound.err, "huffpack: '" + (dir / "a.hp").string() + "': ok, 2 blocks\n");
  const ProcessResult tested = RunHuffpack({"--test", (dir / "c.hp").string(), (dir / "b.hp").string()});
  EXPECT_EQ(tested.exitCode, 2);
  EXPECT_EQ(Lines(tested.err), 1U);
  EXPECT_NE(tested.err.find("c.hp': block 1 (at byte 20): its checksum does not match"), std::string::npos)
      << tested.err;

  const ProcessResult listed =
      RunHuffpack({"-l", (dir / "a.hp").string(), (dir / "b.hp").string(), (dir / "c.hp").string()});
  EXPECT_EQ(listed.exitCode, 2);
  // Two blocks of one byte repeated: 20 + 10 + 10 + 17 bytes; 11 bytes
  // stored: 20 + 9 + 11 + 17. The damaged file's row counts what was checked.
  EXPECT_EQ(listed.out,
            "      packed     original    ratio  blocks  checksums  name\n"
            "          57       300000 5263.158       2  hold       " +
                (dir / "a.hp").string() +
                "\n"
                "          57           11    0.193       1  hold       " +
                (dir / "b.hp").string() +
                "\n"
                "          57            0    0.000       0  fail       " +
                (dir / "c.hp").string() +
                "\n"
                "         171       300011 1754.450       3  fail       (3 files)\n");
  EXPECT_EQ(Lines(listed.err), 1U);
  EXPECT_EQ(Names(dir), before);
}

TEST(Huffpack, PackedDataNeverMeetsATerminal) {
#ifdef _WIN32
  GTEST_SKIP() << "the runner gives no console";
#else
  const ScratchFile original(RepeatedText(1000));
  const ProcessResult out = RunHuffpack({"-c", original.path}, StdoutKind::Terminal);
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_EQ(out.out, "");
  EXPECT_EQ(out.err, "huffpack: packed data is not written to a terminal; redirect standard output or give '-o'\n");
  const ProcessResult fromStdin = RunHuffpack({}, StdoutKind::Terminal, original.path);
  EXPECT_EQ(fromStdin.exitCode, 1);
  EXPECT_EQ(fromStdin.out, "");
  // Unpacked bytes may go to a terminal; packed ones are not read from one.
  const ScratchFile packed(RunHuffpack({"-c", original.path}).out);
  const ProcessResult shown = RunHuffpack({"-dc", packed.path}, StdoutKind::Terminal);
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_NE(shown.out.find("Huffman tree"), std::string::npos);
  const ProcessResult in = RunHuffpack({"-d"}, StdoutKind::Captured, "/dev/null", TerminalInput);
  EXPECT_EQ(in.exitCode, 1);
  EXPECT_EQ(in.err, "huffpack: packed data is not read from a terminal; redirect standard input or name a file\n");
#endif
}

TEST(Huffpack, TheProgressLineGoesToATerminalOrWhereAskedOnly) {
  const ScratchFile original(RepeatedText(600000));
  const std::regex line("\rhuffpack: '" + Literal(original.path) +
                        "': [0-9]+% [0-9]+\\.[0-9] MB/s [0-9]+:[0-9][0-9] left");
  // Asked for, it is written into a pipe or a file too, and wiped at the end.
  const ProcessResult forced = RunHuffpack({"-c", "--progress", original.path});
  EXPECT_EQ(forced.exitCode, 0);
  EXPECT_EQ(forced.err.rfind("\rhuffpack: '" + original.path + "': ", 0), 0U) << forced.err;
  EXPECT_TRUE(std::regex_search(forced.err, line)) << forced.err;
  EXPECT_EQ(forced.err.back(), '\r');
  EXPECT_EQ(forced.err.find('\n'), std::string::npos);
  // Not asked for, never into a file; --no-progress, -q and a later
  // --no-progress turn it off.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-c", original.path},
                                               {"-c", "--progress", "--no-progress", original.path},
                                               {"-c", "-q", "--progress", original.path}}) {
    EXPECT_EQ(RunHuffpack(args).err, "");
  }
#ifndef _WIN32
  // On a terminal: work under a second shows none; asked for, it shows, on
  // standard error only.
  const ProcessResult quick = RunHuffpack({"-c", original.path}, StdoutKind::Captured, "/dev/null", TerminalError);
  EXPECT_EQ(quick.exitCode, 0);
  EXPECT_EQ(quick.err, "");
  const ProcessResult shown =
      RunHuffpack({"-c", "--progress", original.path}, StdoutKind::Captured, "/dev/null", TerminalError);
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_TRUE(std::regex_search(shown.err, line)) << shown.err;
  EXPECT_EQ(shown.out.substr(0, 4), "\x89HUF");
#endif
}

TEST(Huffpack, UsageErrorsAndTheOptionsThatAnswerAtOnce) {
  const ScratchFile original(RepeatedText(100));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"--fast"}, "unknown option '--fast'"},
      {{"-T", "many"}, "'-T' needs a number of threads (0 for one per core), not 'many'"},
      {{"--threads=-1"}, "'-T' needs a number of threads (0 for one per core), not '-1'"},
      {{"-o"}, "option '-o' needs a value"},
      {{"--threads"}, "option '--threads' needs a value"},
      {{"--force=yes"}, "option '--force' takes no value"},
      {{"-t", "-l"}, "'-t' and '-l' cannot be combined"},
      {{"-t", "-c"}, "'-t' writes nothing: it cannot be combined with '-c'"},
      {{"--list", "-o", "x"}, "'--list' writes nothing: it cannot be combined with '-o'"},
      {{"-l", "--rm"}, "'-l' writes nothing: it cannot be combined with '--rm'"},
      {{"-c", "-o", "x"}, "'-c' and '-o' cannot be combined"},
      {{"-c", "--rm", "a"}, "'--rm' and '-c' cannot be combined: a file written to standard output is not kept"},
      {{"-o", "x", "a", "b"}, "'-o' names one output, and 2 files are given"},
      {{"-o", "x", "-r", "a"}, "'-o' names one output, and '-r' may find many files"},
      {{"-c", "a", "b"}, "'-c' packs one file: packed files one after another do not unpack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProcessResult run = RunHuffpack(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "huffpack: " + c.message + " (see 'huffpack --help')\n");
  }
  // Help and version answer whatever else is wrong.
  for (const char* help : {"-h", "--help"}) {
    const ProcessResult run = RunHuffpack({"-x", help});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("Usage: huffpack [OPTION]... [FILE]...\n", 0), 0U);
  }
  for (const char* version : {"-V", "--version"}) {
    EXPECT_EQ(RunHuffpack({version}).out, "huffpack 1.0.0\n");
  }
  // -T takes any count and -- ends the options: "-v" is a file then.
  const ScratchFolder folder;
  const fs::path dashed = fs::path(folder.path) / "-v";
  Write(dashed, RepeatedText(100));
  const ProcessResult ended = RunHuffpack({"-T0", "--threads", "4", "-q", "--", dashed.string()});
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  EXPECT_TRUE(fs::exists(dashed.string() + ".hp"));
  // Options may follow the files; -v says what each file became.
  const std::string packed = dashed.string() + ".hp";
  const ProcessResult verbose = RunHuffpack({packed, "-d", "-f", "--verbose"});
  EXPECT_EQ(verbose.exitCode, 0);
  const std::string size = std::to_string(fs::file_size(packed));
  EXPECT_TRUE(std::regex_match(verbose.err,
                               std::regex("huffpack: '" + Literal(packed) + "': " + size +
                                          " -> 100 bytes \\([0-9]+\\.[0-9]%\\), '" + Literal(dashed.string()) + "'\n")))
      << verbose.err;
}

/// The options a help text or a manual page names: "-d", "--decompress".
std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> options;
  const std::regex option(R"((^|[\s,\[(|])(--?[A-Za-z][-a-z]*))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    options.insert((*it)[2]);
  }
  return options;
}

TEST(ManualPages, NameEveryOptionOfTheHelpAndNoOther) {
  const struct {
    const char* page;
    std::string program;
  } pages[] = {{"huffpack.1", HUFFPACK_BIN}, {"huffman-trace.1", HUFFMAN_TRACE_BIN}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    // The options are those named above the examples.
    const std::string whole = ReadFile(std::string(MAN_DIR "/") + p.page);
    const std::string page = whole.substr(0, whole.find(".SH EXAMPLES"));
    ASSERT_FALSE(page.empty());
    // Roff writes a minus as \-, and fonts as \fB...\fR.
    const std::string plain = std::regex_replace(ReplaceAll(page, "\\-", "-"), std::regex(R"(\\f[BIRP])"), " ");
    const ProcessResult help = RunProcess({p.program, "--help"});
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_EQ(OptionsIn(plain), OptionsIn(help.out));
    const ProcessResult version = RunProcess({p.program, "--version"});
    EXPECT_NE(page.find("\"" + version.out.substr(0, version.out.size() - 1) + "\""), std::string::npos)
        << "the page's version is the program's: " << version.out;
  }
}

}  // namespace

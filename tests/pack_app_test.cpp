//===- tests/pack_app_test.cpp - huffman-trace --compress and --decompress ===//
///
/// \file
/// The built huffman-trace packing and unpacking files from a path and from
/// standard input, refusing a terminal, damaged files and wrong arguments.
///
//===----------------------------------------------------------------------===//
#include "text_util.h"
#include "trace_process.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The fixed seed makes every run pack the same bytes, so a failure can be repeated. Bytes spread
// over all 256 values leave the coder almost nothing to gain.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(17);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // The cast keeps the low 8 bits of each 32-bit draw.
    c = static_cast<char>(random());
  }
  return bytes;
}

// Repeats one phrase of 47 bytes, so a shorter text is always the start of a longer one. The final
// cut may fall inside a multi-byte character, which does no harm because packing works on bytes.
std::string Text(std::size_t size) {
  std::string text;
  while (text.size() < size) {
    text += "哈夫曼树 Huffman tree, 最小堆 min-heap; ";
  }
  text.resize(size);
  return text;
}

TEST(HuffmanTracePack, FilesComeBackFromAPathAndFromStandardInput) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one byte", "\n"},
      {"one byte repeated", std::string(600000, 'x')},
      {"random bytes", RandomBytes(300000)},
      {"a text", Text(700000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchFile original(c.bytes);
    const ProcessResult fromPath = RunHuffmanTrace({"--compress", "--file", original.path});
    // An ASSERT here ends the whole test, later cases included: without a good packed file the
    // steps below have nothing to unpack.
    ASSERT_EQ(fromPath.exitCode, 0) << fromPath.err;
    EXPECT_EQ(fromPath.err, "");
    // The same file now arrives as standard input. Equal output shows that the packed form depends
    // on the bytes alone and holds nothing of the path or the way they were read.
    const ProcessResult fromPipe =
        RunHuffmanTrace({"--compress", "--file", "-"}, StdoutKind::Captured, {}, original.path);
    ASSERT_EQ(fromPipe.exitCode, 0);
    EXPECT_EQ(fromPipe.out, fromPath.out);
    const ScratchFile packed(fromPath.out);
    const ProcessResult back = RunHuffmanTrace({"--decompress", "--file", packed.path});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.err, "");
    // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of thousands of raw
    // bytes.
    EXPECT_TRUE(back.out == c.bytes);
    // Also covers the joined spelling "--file=-"; the runs above pass the value as a separate
    // argument.
    const ProcessResult backFromPipe =
        RunHuffmanTrace({"--decompress", "--file=-"}, StdoutKind::Captured, {}, packed.path);
    EXPECT_EQ(backFromPipe.exitCode, 0);
    EXPECT_TRUE(backFromPipe.out == c.bytes);
  }
}

TEST(HuffmanTracePack, TheGoldenOutputPacksToItsGoldenPackedFile) {
  // The format and the coder's choices, pinned: huffman's 571 bytes make one
  // coded block, whose code lengths, streams and checksums are these bytes.
  const ProcessResult packed = RunHuffmanTrace({"--compress", "--file", GOLDEN_DIR "/huffman.out"});
  EXPECT_EQ(packed.exitCode, 0);
  EXPECT_TRUE(packed.out == ReadFile(GOLDEN_DIR "/huffman.out.hp"));
  // The file's header takes bytes 0 to 11, so byte 12 is the first block's kind: 2 for coded, 1
  // for stored.
  EXPECT_EQ(packed.out[12], '\x02');  // coded
  // Unpacks the golden file, not the output above, so the reader is held to the pinned format even
  // when the writer changes.
  const ProcessResult back = RunHuffmanTrace({"--decompress", "--file", GOLDEN_DIR "/huffman.out.hp"});
  EXPECT_EQ(back.exitCode, 0);
  EXPECT_TRUE(back.out == ReadFile(GOLDEN_DIR "/huffman.out"));
}

TEST(HuffmanTracePack, PackedDataIsNotWrittenToATerminal) {
#ifdef _WIN32
  GTEST_SKIP() << "the runner gives no console as standard output";
#else
  const ScratchFile original(Text(1000));
  const ProcessResult refused = RunHuffmanTrace({"--compress", "--file", original.path}, StdoutKind::Terminal);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "huffman-trace: packed data is not written to a terminal; redirect standard output to a "
            "file or a pipe\n");
  // The terminal is read back: what is written there shows.
  const ProcessResult help = RunHuffmanTrace({"--help"}, StdoutKind::Terminal);
  EXPECT_EQ(help.exitCode, 0);
  // Finding the help text proves that terminal output is captured, which gives the empty output of
  // the refusal its meaning.
  EXPECT_NE(help.out.find("--compress"), std::string::npos);
  // Unpacked bytes are the user's own, and may go to a terminal.
  const ScratchFile packed(RunHuffmanTrace({"--compress", "--file", original.path}).out);
  const ProcessResult shown = RunHuffmanTrace({"--decompress", "--file", packed.path}, StdoutKind::Terminal);
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_NE(shown.out.find("Huffman tree"), std::string::npos);
#endif
}

TEST(HuffmanTracePack, DamagedFilesAreRefusedByName) {
  // The temporary ScratchFile lives until the end of this full expression, so its path outlasts
  // the run that reads it.
  const std::string packed =
      RunHuffmanTrace({"--compress", "--file", "-"}, StdoutKind::Captured, {}, ScratchFile(Text(5000)).path).out;
  ASSERT_GT(packed.size(), 100U);
  std::string flipped = packed;
  // Flips bit 2 alone. The coded block's kind, sizes and code lengths end before byte 165, so byte
  // 200 lies in its streams and the header still passes.
  flipped[200] = static_cast<char>(flipped[200] ^ 4);
  const ScratchFile damaged(flipped);
  // The end takes 17 bytes, so losing 3 leaves the block whole and cuts inside the end.
  const ScratchFile cut(packed.substr(0, packed.size() - 3));
  const ScratchFile longer(packed + "\n");
  const ScratchFile notPacked("plain text\n");
  const ScratchFolder folder;
  const struct {
    const char* what;
    std::vector<std::string> args;
    // Matters only to the truncation case, which reads "-"; the others name a path and get an
    // empty input.
    std::string stdinPath;
    std::string message;
  } cases[] = {
      // the whole message, or its start for a flipped bit
      {"a flipped bit",
       {"--decompress", "--file", damaged.path},
       "/dev/null",
       "'" + damaged.path + "': block 1 (at byte 12): "},
      {"a truncation, from standard input",
       {"--decompress", "--file", "-"},
       cut.path,
       "standard input: it ends early, inside the end (at byte " + std::to_string(packed.size() - 3) +
           "): the file is cut short"},
      {"trailing bytes",
       {"--decompress", "--file", longer.path},
       "/dev/null",
       "'" + longer.path + "': bytes follow the end of the packed data (at byte " + std::to_string(packed.size()) +
           ")"},
      {"not a packed file",
       {"--decompress", "--file", notPacked.path},
       "/dev/null",
       "'" + notPacked.path + "': not a packed file (it does not start with the bytes 89 48 55 46)"},
      {"a missing file",
       {"--compress", "--file", "/nonexistent/x"},
       "/dev/null",
       "cannot open '/nonexistent/x': No such file or directory"},
      {"a folder, which opens but does not read",
       {"--decompress", "--file", folder.path},
       "/dev/null",
       FolderMessage(folder.path)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult run = RunHuffmanTrace(c.args, StdoutKind::Captured, {}, c.stdinPath);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind("huffman-trace: " + c.message, 0), 0U) << run.err;  // begins with it
    // An empty message would pass here, since both sides would be npos; the check above rules that
    // out.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);                          // one line
    // Holds for no output at all, and fails for output longer than the 5000 bytes or different
    // from their start.
    EXPECT_TRUE(Text(5000).compare(0, run.out.size(), run.out) == 0);           // at most whole blocks, in order
  }
}

TEST(HuffmanTracePack, ArgumentsThatDoNotPackAreRefused) {
  // The wording has a fixed order, whatever the command line's: "--compress --encode" is reported
  // as '--encode' and '--compress'. With "--text" but no "--file", the missing file is what gets
  // reported.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--compress"}, "'--compress' needs '--file PATH' (or '--file -')"},
      {{"--decompress", "--text", "abc"}, "'--decompress' needs '--file PATH' (or '--file -')"},
      {{"--compress", "--text", "a", "--file", "-"}, "'--text' and '--compress' cannot be combined"},
      {{"--compress", "--bytes", "--file", "-"}, "'--bytes' and '--compress' cannot be combined (packing codes bytes)"},
      {{"--compress", "--decompress", "--file", "-"}, "'--compress' and '--decompress' cannot be combined"},
      {{"--compress", "--encode", "--file", "-"}, "'--encode' and '--compress' cannot be combined"},
      {{"--json", "--compress", "--file", "-"}, "'--json' and '--compress' cannot be combined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProcessResult run = RunHuffmanTrace(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "huffman-trace: " + c.message + "\n");
  }
  // Every write to a full device fails, so valid arguments and input still end in an error. The
  // exit code is 1 here, against 2 for refused arguments or input.
  const ProcessResult full = RunProcess({HUFFMAN_TRACE_BIN, "--compress", "--file", "-"}, StdoutKind::DevFull, {},
                                        ScratchFile(Text(100000)).path);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.err, "huffman-trace: cannot write to standard output\n");
}

}  // namespace

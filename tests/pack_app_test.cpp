//===- tests/pack_app_test.cpp - huffman-trace --compress and --decompress ===//
///
/// \file
/// The built huffman-trace packing and unpacking files from a path and from
/// standard input, refusing a terminal, damaged files and wrong arguments.
///
//===----------------------------------------------------------------------===//
#include "pack/packed_file.h"
#include "pack_util.h"
#include "text_util.h"
#include "trace_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The number of original bytes in a full block. The tests below use it to tell how much output
// must come before an error.
constexpr std::size_t Block = std::size_t{1} << PackBlockBits;

// Makes bytes with hardly any pattern for a code to shorten. The seed is fixed, so every call with
// the same size returns the same bytes.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(17);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // The cast keeps the low 8 bits of each 32-bit number.
    c = static_cast<char>(random());
  }
  return bytes;
}

// Packs each input twice, by path and through standard input, and unpacks one result by path and
// again through standard input.
TEST(HuffmanTracePack, FilesComeBackFromAPathAndFromStandardInput) {
  // The edge cases are no symbol at all, a single one, one symbol in a long run, and data that
  // hardly shrinks. The larger inputs span more than one block.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one byte", "\n"},
      {"one byte repeated", std::string(600000, 'x')},
      {"random bytes", RandomBytes(300000)},
      {"a text", RepeatedText(700000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchFile original(c.bytes);
    const ProcessResult fromPath = RunHuffmanTrace({"--compress", "--file", original.path});
    ASSERT_EQ(fromPath.exitCode, 0) << fromPath.err;
    EXPECT_EQ(fromPath.err, "");
    const ProcessResult fromPipe =
        RunHuffmanTrace({"--compress", "--file", "-"}, StdoutKind::Captured, {}, original.path);
    ASSERT_EQ(fromPipe.exitCode, 0);
    // Each packed file has an id of its own, drawn at random (bytes 8 to 15).
    ASSERT_EQ(fromPipe.out.size(), fromPath.out.size());
    // The sizes were compared first, so bytes 8 to 15 exist in both outputs or in neither. Two
    // random ids of 8 bytes agree by chance once in 2^64 runs.
    EXPECT_NE(fromPipe.out.substr(8, 8), fromPath.out.substr(8, 8));
    const ScratchFile packed(fromPath.out);
    const ProcessResult back = RunHuffmanTrace({"--decompress", "--file", packed.path});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.err, "");
    // Compared inside EXPECT_TRUE, a mismatch is reported without printing up to 700000 bytes.
    EXPECT_TRUE(back.out == c.bytes);
    const ProcessResult backFromPipe =
        RunHuffmanTrace({"--decompress", "--file=-"}, StdoutKind::Captured, {}, packed.path);
    // This run also covers the joined spelling of the option, '--file=-'.
    EXPECT_EQ(backFromPipe.exitCode, 0);
    EXPECT_TRUE(backFromPipe.out == c.bytes);
  }
}

// Reads the id out of the program's output, packs the same bytes in this process under that id,
// and expects identical files. Apart from the id, packing must therefore give the same bytes each
// time.
TEST(HuffmanTracePack, TheGoldenOutputPacksAsTheLibraryPacksItUnderItsId) {
  // The library's bytes are pinned by pack_test's golden file; the program
  // writes them under an id of its own.
  const std::string original = ReadFile(GOLDEN_DIR "/huffman.out");
  const ProcessResult packed = RunHuffmanTrace({"--compress", "--file", GOLDEN_DIR "/huffman.out"});
  EXPECT_EQ(packed.exitCode, 0);
  // The header takes 20 bytes; without this check the loop below could read past the end of a
  // short output.
  ASSERT_GE(packed.out.size(), 20U);
  std::uint64_t id = 0;
  // The condition tests i and then lowers it, so the body sees 15 down to 8. The id is stored
  // lowest byte first: bytes 01 02 followed by six zeros give 0x0201.
  for (std::size_t i = 16; i-- > 8;) {
    // Without the cast to unsigned char, a byte of 0x80 or more could be widened as a negative
    // number and set all the higher bits of the id.
    id = (id << 8U) | static_cast<unsigned char>(packed.out[i]);
  }
  EXPECT_TRUE(packed.out == PackedUnderId(original, id));
  // Files of both versions unpack.
  for (const char* golden : {GOLDEN_DIR "/huffman.out.v1.hp", GOLDEN_DIR "/huffman.out.v2.hp"}) {
    SCOPED_TRACE(golden);
    const ProcessResult back = RunHuffmanTrace({"--decompress", "--file", golden});
    EXPECT_EQ(back.exitCode, 0);
    EXPECT_TRUE(back.out == original);
  }
}

// Runs the program with a terminal as its standard output: packing must be refused, while help and
// unpacked bytes are shown.
TEST(HuffmanTracePack, PackedDataIsNotWrittenToATerminal) {
#ifdef _WIN32
  GTEST_SKIP() << "the runner gives no console as standard output";
#else
  const ScratchFile original(RepeatedText(1000));
  const ProcessResult refused = RunHuffmanTrace({"--compress", "--file", original.path}, StdoutKind::Terminal);
  EXPECT_EQ(refused.exitCode, 2);
  // Nothing may reach the terminal before the refusal, not even a header.
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "huffman-trace: packed data is not written to a terminal; redirect standard output to a "
            "file or a pipe\n");
  // The terminal is read back: what is written there shows.
  const ProcessResult help = RunHuffmanTrace({"--help"}, StdoutKind::Terminal);
  EXPECT_EQ(help.exitCode, 0);
  // Without this, the empty output above could also mean that the runner fails to read the
  // terminal.
  EXPECT_NE(help.out.find("--compress"), std::string::npos);
  // Unpacked bytes are the user's own, and may go to a terminal.
  const ScratchFile packed(RunHuffmanTrace({"--compress", "--file", original.path}).out);
  const ProcessResult shown = RunHuffmanTrace({"--decompress", "--file", packed.path}, StdoutKind::Terminal);
  EXPECT_EQ(shown.exitCode, 0);
  // Looks for words of the repeated text rather than the whole of it, since a terminal may change
  // line ends on the way.
  EXPECT_NE(shown.out.find("Huffman tree"), std::string::npos);
#endif
}

TEST(HuffmanTracePack, DamagedFilesAreRefusedByName) {
  // The input file is a temporary that lives to the end of the full expression, so it is there
  // while the program runs.
  const std::string packed =
      RunHuffmanTrace({"--compress", "--file", "-"}, StdoutKind::Captured, {}, ScratchFile(RepeatedText(5000)).path)
          .out;
  ASSERT_GT(packed.size(), 100U);
  std::string flipped = packed;
  // Changes a single bit inside the first block's frame, which starts right after the header at
  // byte 20.
  flipped[200] = static_cast<char>(flipped[200] ^ 4);
  const ScratchFile damaged(flipped);
  // The end of a packed file takes 17 bytes, so dropping 3 leaves every block whole and cuts only
  // the end.
  const ScratchFile cut(packed.substr(0, packed.size() - 3));
  const ScratchFile longer(packed + "\n");
  const ScratchFile notPacked("plain text\n");
  const ScratchFolder folder;
  // Each case names its input as the message must: a path in quotes, or the words standard input.
  // Cases that read a path get the null device as standard input.
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string stdinPath;
    std::string message;
  } cases[] = {
      // the whole message, or its start for a flipped bit
      {"a flipped bit",
       {"--decompress", "--file", damaged.path},
       "/dev/null",
       "'" + damaged.path + "': block 1 (at byte 20): "},
      {"a truncation, from standard input",
       {"--decompress", "--file", "-"},
       cut.path,
       "standard input: it ends early, at byte " + std::to_string(packed.size() - 3) +
           ", inside the end: the file is cut short"},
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
    // A match at position 0 means that the message starts with the expected text; what follows it
    // is left open.
    EXPECT_EQ(run.err.rfind("huffman-trace: " + c.message, 0), 0U) << run.err;  // begins with it
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);                          // one line
    // Blocks are written as they are checked, so a file refused late may already have given
    // output. Whatever came out has to be the beginning of the original; no output passes too.
    EXPECT_TRUE(RepeatedText(5000).compare(0, run.out.size(), run.out) == 0);   // at most whole blocks, in order
  }
}

// Moves whole, undamaged frames about. A block's checksum must therefore depend on its place and
// on the file's id as well as on its content.
TEST(HuffmanTracePack, BlocksOutOfTheirPlaceAreRefusedAfterTheBlocksBefore) {
  // Three blocks of one byte repeated: frames of 10 bytes at bytes 20, 30, 40.
  const std::string original = std::string(Block, 'a') + std::string(Block, 'b') + std::string(Block, 'c');
  const ScratchFile file(original);
  const std::string packed = RunHuffmanTrace({"--compress", "--file", file.path}).out;
  // The second packing has the same content and sizes but another id, so its frames differ from
  // the first only in what the id decides.
  const std::string again = RunHuffmanTrace({"--compress", "--file", file.path}).out;
  // Header, three frames and end add up to 67 bytes. The cuts below rely on these sizes.
  ASSERT_EQ(packed.size(), 20U + 3 * 10 + 17);
  // The first case puts the frame from byte 40 at byte 30 and the other way round. The second
  // keeps block 2 in its place but takes it from the other packing.
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"blocks 2 and 3 swapped",
       packed.substr(0, 30) + packed.substr(40, 10) + packed.substr(30, 10) + packed.substr(50)},
      {"block 2 of the same file packed again", packed.substr(0, 30) + again.substr(30, 10) + packed.substr(40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchFile moved(c.file);
    const ProcessResult run = RunHuffmanTrace({"--decompress", "--file", moved.path});
    EXPECT_EQ(run.exitCode, 2);
    // In both files block 1 is still in order, so the error must name block 2, the first one that
    // does not belong.
    EXPECT_EQ(run.err, "huffman-trace: '" + moved.path +
                           "': block 2 (at byte 30): its checksum does not match: the file is damaged\n");
    // Block 1 was written before block 2 was checked, and nothing of block 2 or later may follow.
    EXPECT_TRUE(run.out == std::string(Block, 'a'));
  }
}

// Lets the very first read fail, once on a closed descriptor and then on a folder, which can be
// opened but not read.
TEST(HuffmanTracePack, AFailedReadIsSaidAndLeavesNoEnd) {
  const ScratchFolder folder;
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string stdinPath;  // closed when empty
    std::string message;
  } cases[] = {
      {"standard input closed",
       {"--compress", "--file", "-"},
       "",
       "cannot read standard input: " + std::string(std::strerror(EBADF))},
      {"a folder", {"--compress", "--file", folder.path}, "/dev/null", FolderMessage(folder.path)},
      {"a folder to unpack", {"--decompress", "--file", folder.path}, "/dev/null", FolderMessage(folder.path)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty stdinPath makes the runner close standard input, so the program's read fails with
    // EBADF.
    const ProcessResult run = RunHuffmanTrace(c.args, StdoutKind::Captured, {}, c.stdinPath);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "huffman-trace: " + c.message + "\n");
    EXPECT_EQ(run.out, "");  // no byte was read: no header either
  }
}

TEST(HuffmanTracePack, AReadThatFailsPartwayLeavesTheBlocksBeforeItAndNoEnd) {
  // Five full blocks and a short sixth. Byte 600,000 is in the third block as long as 2 * Block <=
  // 600000 < 3 * Block; 262144 is the only power of two that fits.
  const std::string original = RepeatedText(5 * Block + 1000);
  const ScratchFile file(original);
  // Packing: the read fails at byte 600,000, in the third block.
  const std::optional<ProcessResult> packing =
      RunProcessFailingRead({HUFFMAN_TRACE_BIN, "--compress", "--file", "-"}, file.path, 600000);
  // No result means that the failing read could not be arranged on this system, which says nothing
  // about the program.
  if (!packing) {
    GTEST_SKIP() << "no ptrace here to make a read fail";
  }
  EXPECT_EQ(packing->exitCode, 2);
  EXPECT_EQ(packing->err,
            "huffman-trace: cannot read standard input at byte 600000: " + std::string(std::strerror(EIO)) + "\n");
  // What packing left behind is unpacked in turn: with no end written, the file has to be refused
  // as cut short instead of passing for a shorter original.
  const ScratchFile packed(packing->out);
  const ProcessResult back = RunHuffmanTrace({"--decompress", "--file", packed.path});
  EXPECT_EQ(back.exitCode, 2);
  EXPECT_EQ(back.err, "huffman-trace: '" + packed.path + "': it ends early, at byte " +
                          std::to_string(packing->out.size()) +
                          ", after block 2 and before the end: the file is cut short\n");
  // The two blocks read in full before the failure come back; the part of the third that had been
  // read is not packed.
  EXPECT_TRUE(back.out == original.substr(0, 2 * Block));
  // Unpacking: the read fails inside the fifth block's frame (a block of the
  // text takes a little more than half its size).
  const ScratchFile whole(RunHuffmanTrace({"--compress", "--file", file.path}).out);
  // The offset is 2.4 times Block. At a little more than half a block per frame, four frames end
  // before it and the fifth reaches past it.
  const std::optional<ProcessResult> unpacking =
      RunProcessFailingRead({HUFFMAN_TRACE_BIN, "--decompress", "--file", "-"}, whole.path, 4 * Block * 6 / 10);
  ASSERT_TRUE(unpacking);
  EXPECT_EQ(unpacking->exitCode, 2);
  EXPECT_EQ(unpacking->err, "huffman-trace: cannot read standard input at byte " + std::to_string(4 * Block * 6 / 10) +
                                ": " + std::strerror(EIO) + "\n");
  // Only whole blocks may come out. Zero is also a multiple of Block, so the next check asks for
  // at least one.
  EXPECT_EQ(unpacking->out.size() % Block, 0U);
  EXPECT_GT(unpacking->out.size(), 0U);
  EXPECT_TRUE(unpacking->out == original.substr(0, unpacking->out.size()));
}

// Standard output appends to the very file being read. Without the refusal the program would
// change its own input, and could go on reading what it had just written.
TEST(HuffmanTracePack, AnInputThatIsTheOutputIsRefusedUntouched) {
  const std::string text = RepeatedText(5000);
  const ScratchFile original(text);
  const ScratchFile packed(RunHuffmanTrace({"--compress", "--file", original.path}).out);
  const struct {
    const char* what;
    std::vector<std::string> args;
    // A reference to one of the two files above, which outlive the table; its path is used both
    // for the run and for reading the content back.
    const ScratchFile& file;
    std::string name;
  } cases[] = {
      {"packing a path", {"--compress", "--file", original.path}, original, "'" + original.path + "'"},
      {"packing standard input", {"--compress", "--file", "-"}, original, "standard input"},
      {"unpacking a path", {"--decompress", "--file", packed.path}, packed, "'" + packed.path + "'"},
      {"unpacking standard input", {"--decompress", "--file", "-"}, packed, "standard input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The content is taken before the run and compared afterwards, as a refusal that came after
    // the first write would already have changed the file.
    const std::string before = ReadFile(c.file.path);
    const ProcessResult run = RunHuffmanTrace(c.args, StdoutKind::AppendsToInput, {}, c.file.path);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "huffman-trace: " + c.name + ": input file is output file\n");
    EXPECT_TRUE(ReadFile(c.file.path) == before);
  }
  // The null device read and written is no file read back: it is read, and
  // found empty.
  const ProcessResult null =
      RunHuffmanTrace({"--decompress", "--file", "-"}, StdoutKind::AppendsToInput, {}, "/dev/null");
  EXPECT_EQ(null.exitCode, 2);
  EXPECT_EQ(null.err,
            "huffman-trace: standard input: it ends early, at byte 0, inside the header: the file is cut short\n");
}

// Covers a missing file option and options that do not go with packing; each is refused with one
// line and no output.
TEST(HuffmanTracePack, ArgumentsThatDoNotPackAreRefused) {
  // The two names in a message do not always follow the order of the arguments: '--compress
  // --text' is reported as '--text' and '--compress'.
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
  // Writes to the full device fail for lack of space. The status is 1 here, unlike the 2 for wrong
  // arguments and unreadable or damaged input.
  const ProcessResult full = RunProcess({HUFFMAN_TRACE_BIN, "--compress", "--file", "-"}, StdoutKind::DevFull, {},
                                        ScratchFile(RepeatedText(100000)).path);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.err, "huffman-trace: cannot write to standard output\n");
}

}  // namespace

//===- tests/text_input_test.cpp - Reading the text huffman-trace codes ---===//
///
/// \file
/// TextSource, LoadText and ReadAgain in the process: the limit that ends an
/// endless input, the second reading that must find what the first counted,
/// and the temporary file a text is copied into.
///
//===----------------------------------------------------------------------===//
#include "app/platform.h"
#include "app/text_input.h"
#include "strings/quoted.h"
#include "text_util.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

/// Reads \p source a second time, as --encode does; the blocks it got go to
/// \p read.
std::string Again(TextSource& source, const LoadedText& text, std::string& read) {
  return ReadAgain(source, text, [&read](std::string_view block) {
    read += block;
    return true;
  });
}

TEST(TextSource, APassThatCannotOpenOrReadTheFileSaysWhichAndWhyUntilTheNextPass) {
  // A missing file cannot be opened; a folder cannot be read (the Windows C
  // library refuses to open it); other errors and no error are no failure.
  const ScratchFolder folder;
  const std::string missing = folder.path + "/later.txt";
  const ScratchFile empty("");
  struct Case {
    const char* what;
    TextSource source;
    std::string error;
    InputFailure::Step step;
    int errorNumber;
  };
#ifdef _WIN32
  const InputFailure folderFailure = {InputFailure::Step::Open, EACCES};
  const std::string folderError = "cannot open " + Quoted(folder.path) + ": " + std::strerror(EACCES);
#else
  const InputFailure folderFailure = {InputFailure::Step::Read, EISDIR};
  const std::string folderError = "cannot read " + Quoted(folder.path) + ": " + std::strerror(EISDIR);
#endif
  Case cases[] = {
      {"a missing file", TextSource::File(missing), "cannot open " + Quoted(missing) + ": " + std::strerror(ENOENT),
       InputFailure::Step::Open, ENOENT},
      {"a folder", TextSource::File(folder.path), folderError, folderFailure.step, folderFailure.error},
      {"an empty file", TextSource::File(empty.path), "", InputFailure::Step::None, 0},
      {"a literal", TextSource::Literal("ab"), "", InputFailure::Step::None, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.source.Pass([](std::string_view) { return true; }, false), c.error);
    EXPECT_EQ(c.source.Failure().step, c.step);
    EXPECT_EQ(c.source.Failure().error, c.errorNumber);
  }
  // The missing file, made, is read by the same source's next pass, which
  // forgets the failure before it.
  std::ofstream(missing) << "ab";
  std::string read;
  EXPECT_EQ(cases[0].source.Pass(
                [&read](std::string_view block) {
                  read += block;
                  return true;
                },
                false),
            "");
  EXPECT_EQ(read, "ab");
  EXPECT_EQ(cases[0].source.Failure().step, InputFailure::Step::None);
}

TEST(LoadText, StopsOnceASymbolOrTheTextPassesTheLimit) {
  // Each refusal is kept as a problem that words the same message, and the
  // same in Chinese.
  struct Case {
    const char* what;
    std::string text;
    SymbolUnit unit;
    std::uint64_t limit;
    std::string message;  // empty: the text is counted
    std::string chinese;
  };
  const std::string limitOf4 = "4 symbols, outside the 32-bit range";
  const std::string textOver4 = "文本含有超过 4 个符号，超出 32 位整数的范围";
  const Case cases[] = {
      {"a text of the limit is coded", "abab", SymbolUnit::CodePoint, 4, "", ""},
      {"a symbol over it", "aaaaa", SymbolUnit::CodePoint, 4,
       "symbol a occurs more than 4 times, outside the 32-bit range", "符号 a 出现超过 4 次，超出 32 位整数的范围"},
      {"a text over it with no symbol over it", "ababa", SymbolUnit::CodePoint, 4,
       "the text holds more than " + limitOf4, textOver4},
      {"a text over it with a symbol at it", "aaaab", SymbolUnit::CodePoint, 4, "the text holds more than " + limitOf4,
       textOver4},
      // Five code points of two bytes each: code points are counted, not bytes.
      {"code points, not bytes", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", SymbolUnit::CodePoint, 5, "", ""},
      {"the same bytes as bytes", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", SymbolUnit::Byte, 5,
       "the text holds more than 5 symbols, outside the 32-bit range", "文本含有超过 5 个符号，超出 32 位整数的范围"},
      {"reading stopped inside a sequence: no UTF-8 error", "abab\xC3", SymbolUnit::CodePoint, 4,
       "the text holds more than " + limitOf4, textOver4},
      {"a text that ends inside a sequence", "ab\xC3", SymbolUnit::CodePoint, 4,
       "the text is not valid UTF-8 at byte 2 (--bytes counts bytes instead)",
       "文本在第 2 字节处不是有效的 UTF-8（--bytes 改为按字节计数）"},
      {"an empty text", "", SymbolUnit::CodePoint, 4, "empty text", "文本为空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextSource source = TextSource::Literal(c.text);
    LoadedText text;
    EXPECT_EQ(LoadText(source, c.unit, false, 100, text, c.limit), c.message);
    EXPECT_EQ(TextProblemMessage(text.problem, source.Name(), false), c.message);
    EXPECT_EQ(TextProblemMessage(text.problem, source.Name(true), true), c.chinese);
  }
}

TEST(LoadText, ATextThatReachesTheLimitAtTheEndOfABlockIsReadOn) {
  // 2^20 bytes end a block whatever power of two up to 1 MiB the block size
  // is; the byte after them passes the limit.
  const std::uint64_t limit = std::uint64_t{1} << 20U;
  for (const std::uint64_t size : {limit, limit + 1}) {
    SCOPED_TRACE(size);
    ScratchFile file(std::string(size, 'a'));
    TextSource source = TextSource::File(file.path);
    LoadedText text;
    EXPECT_EQ(LoadText(source, SymbolUnit::CodePoint, false, 100, text, limit),
              size > limit ? "symbol a occurs more than 1048576 times, outside the 32-bit range" : "");
  }
}

TEST(LoadText, KeepsTheTextsFirstBytesAndNoMore) {
  // The head comes from the first reading, across its blocks (a file of 200
  // KiB is read in several), cut at TextHeadBytes.
  std::string longText;
  for (int i = 0; longText.size() < 200 * 1024; ++i) {
    longText += std::to_string(i) + ' ';
  }
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {{"a short text whole", "abracadabra"}, {"a long text cut", longText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile file(c.text);
    TextSource source = TextSource::File(file.path);
    LoadedText text;
    ASSERT_EQ(LoadText(source, SymbolUnit::CodePoint, false, 100, text), "");
    EXPECT_EQ(text.head, c.text.substr(0, TextHeadBytes));
  }
}

#ifndef _WIN32
TEST(LoadText, AnEndlessInputEndsAtTheLimitAndSoDoesItsCopy) {
  // /dev/zero never ends: only the limit stops the reading (and the copy that
  // a device gets for a second reading).
  for (const SymbolUnit unit : {SymbolUnit::Byte, SymbolUnit::CodePoint}) {
    for (const bool again : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(unit)) + (again ? " with a copy" : ""));
      TextSource source = TextSource::File("/dev/zero");
      LoadedText text;
      const std::string name = unit == SymbolUnit::Byte ? "0x00" : "U+0000";
      EXPECT_EQ(LoadText(source, unit, again, 100, text, 1000000),
                "symbol " + name + " occurs more than 1000000 times, outside the 32-bit range");
    }
  }
}
#endif

TEST(ReadAgain, ARegularFileMustHoldWhatTheFirstReadingCounted) {
  struct Case {
    const char* what;
    SymbolUnit unit;
    std::string second;  // the file's bytes at the second reading
    bool changed;
  };
  const std::string first = "abracadabra\xC3\xA9";
  const Case cases[] = {
      {"unchanged", SymbolUnit::CodePoint, first, false},
      {"shrunk", SymbolUnit::CodePoint, "abracadabra", true},
      {"shrunk by one byte into a cut sequence", SymbolUnit::CodePoint, "abracadabra\xC3", true},
      {"grown", SymbolUnit::CodePoint, first + "a", true},
      {"the same symbols and size, other counts", SymbolUnit::CodePoint, "abracadabrr\xC3\xA9", true},
      {"one byte of a code point changed", SymbolUnit::CodePoint, "abracadabra\xC3\xAA", true},
      {"ill-formed now", SymbolUnit::CodePoint, "abracadabra\xC3\x28", true},
      {"bytes: unchanged", SymbolUnit::Byte, first, false},
      {"bytes: the same bytes, reordered", SymbolUnit::Byte, "abracadabra\xA9\xC3", false},
      {"bytes: the same size, other counts", SymbolUnit::Byte, "abracadabrb\xC3\xA9", true},
      {"bytes: one byte more", SymbolUnit::Byte, first + "\xC3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile file(first);
    TextSource source = TextSource::File(file.path);
    LoadedText text;
    ASSERT_EQ(LoadText(source, c.unit, true, 100, text), "");
    // Rewritten in place: the same file, other bytes.
    std::ofstream(file.path, std::ios::binary | std::ios::trunc) << c.second;
    std::string read;
    EXPECT_EQ(Again(source, text, read), c.changed ? Quoted(file.path) + " changed while it was read" : "");
    if (!c.changed) {
      EXPECT_EQ(read, c.second);
    }
  }
}

TEST(ReadAgain, StopsWhenTheSinkFindsWhatTheFirstReadingDidNot) {
  TextSource source = TextSource::Literal("abc");
  LoadedText text;
  ASSERT_EQ(LoadText(source, SymbolUnit::CodePoint, true, 100, text), "");
  EXPECT_EQ(ReadAgain(source, text, [](std::string_view) { return false; }), "the text changed while it was read");
  std::string read;
  EXPECT_EQ(Again(source, text, read), "");
  EXPECT_EQ(read, "abc");
}

TEST(ReadAgain, StopsAfterTheBlockThatHoldsWhatTheFirstReadingDidNot) {
  // 200 KB of one letter, read back in blocks of at most 64 KiB: a symbol
  // the first reading did not see, or an ill-formed byte, near the start ends
  // the second reading with the block that holds it.
  const std::string first(200000, 'a');
  const std::string seconds[] = {"b", "\xFF"};
  for (const std::string& what : seconds) {
    SCOPED_TRACE(what);
    ScratchFile file(first);
    TextSource source = TextSource::File(file.path);
    LoadedText text;
    ASSERT_EQ(LoadText(source, SymbolUnit::CodePoint, true, 100, text), "");
    std::string second = first;
    second.replace(10, what.size(), what);
    std::ofstream(file.path, std::ios::binary | std::ios::trunc) << second;
    std::string read;
    EXPECT_EQ(Again(source, text, read), "'" + file.path + "' changed while it was read");
    EXPECT_LE(read.size(), std::size_t{64} * 1024);
  }
}

#ifndef _WIN32
TEST(ReadAgain, ReadsTheFileItOpenedNotThePathAgain) {
  // A file removed or replaced by name between the readings is still the one
  // that was counted.
  ScratchFile file("abracadabra");
  TextSource source = TextSource::File(file.path);
  LoadedText text;
  ASSERT_EQ(LoadText(source, SymbolUnit::CodePoint, true, 100, text), "");
  std::filesystem::remove(file.path);
  std::ofstream(file.path, std::ios::binary) << "zzz";
  std::string read;
  EXPECT_EQ(Again(source, text, read), "");
  EXPECT_EQ(read, "abracadabra");
}
#endif

TEST(CreateTemporaryFile, IsPrivateAndLeavesNothingBehind) {
  std::string error;
  const OwnedFile file = CreateTemporaryFile(error);
  ASSERT_TRUE(file) << error;
  EXPECT_GE(std::fputs("kept", file.get()), 0);
  std::rewind(file.get());
  char back[5] = {};
  EXPECT_EQ(std::fread(back, 1, 4, file.get()), 4U);
  EXPECT_EQ(std::string(back), "kept");
  EXPECT_TRUE(IsRegularFile(file.get()));
#ifdef _WIN32
  const OwnedFile device(std::fopen("NUL", "rb"));
#else
  const OwnedFile device(std::fopen("/dev/null", "rb"));
#endif
  ASSERT_TRUE(device);
  EXPECT_FALSE(IsRegularFile(device.get()));
  // Neither is a terminal: on Windows the null device is a character device
  // as a console is, and output to it must not be refused as a console.
  EXPECT_FALSE(IsTerminal(device.get()));
  EXPECT_FALSE(IsTerminal(file.get()));
#ifndef _WIN32
  struct stat status {};
  ASSERT_EQ(fstat(fileno(file.get()), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600U);  // its owner's alone
  EXPECT_EQ(status.st_nlink, 0U);            // no name left to find or to leave behind
#endif
}

}  // namespace

//===- tests/huffpack_library_test.cpp - The huffpack library and its parts ===//
///
/// \file
/// The public interface of include/huffpack/huffpack.h: buffers, streams and
/// a block at a time give the bytes of pack/'s packed file and back, the
/// unpacker never reads past the file and takes its bytes in any pieces,
/// and every failure is an Error of its kind, not an exception; and the
/// progress line of huffpack, against a clock of the test's own.
///
//===----------------------------------------------------------------------===//
#include "app/progress_line.h"
#include "pack/packed_file.h"
#include "pack_util.h"

#include <huffpack/huffpack.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Text(std::size_t size) {
  std::mt19937 random(5);
  std::string text;
  const char* words[] = {"heap ", "tree ", "哈夫曼 ", "min ", "\n", "0123 "};
  while (text.size() < size) {
    text += words[random() % 6];
  }
  text.resize(size);
  return text;
}

TEST(HuffpackLibrary, BuffersAndStreamsMakePacksBytesAndGiveThemBack) {
  const std::size_t block = huffpack::BlockSize();
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, block - 1, block, block + 1, 3 * block + 77}) {
    SCOPED_TRACE(size);
    const std::string original = Text(size);
    huffpack::Options options;
    options.fileId = 0x243F6A8885A308D3;
    const auto packed = huffpack::Pack(original.data(), original.size(), options);
    ASSERT_TRUE(packed.ok()) << packed.error().message;
    EXPECT_TRUE(packed.value() == Bytes(PackedUnderId(original, *options.fileId)));
    const auto back = huffpack::Unpack(packed.value().data(), packed.value().size());
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_TRUE(back.value() == Bytes(original));

    // Streams, under the same id, on every core: the same bytes.
    std::istringstream in(original);
    std::ostringstream out;
    options.threads = 0;
    const auto streamed = huffpack::Pack(in, out, options);
    ASSERT_TRUE(streamed.ok());
    EXPECT_TRUE(Bytes(out.str()) == packed.value());
    EXPECT_EQ(streamed.value().read, size);
    EXPECT_EQ(streamed.value().written, packed.value().size());
    EXPECT_EQ(streamed.value().blocks, (size + block - 1) / block);
    std::istringstream packedIn(out.str());
    std::ostringstream original2;
    const auto unstreamed = huffpack::Unpack(packedIn, original2, options);
    ASSERT_TRUE(unstreamed.ok()) << unstreamed.error().message;
    EXPECT_TRUE(original2.str() == original);
    EXPECT_EQ(unstreamed.value().blocks, streamed.value().blocks);
  }
  // Without an id, each packing draws one of its own (bytes 8 to 15).
  const auto first = huffpack::Pack("abc", 3);
  const auto second = huffpack::Pack("abc", 3);
  EXPECT_FALSE(std::equal(first.value().begin() + 8, first.value().begin() + 16, second.value().begin() + 8));
}

TEST(HuffpackLibrary, TheThreadsOptionPacksTheSameBytesAndStopsAtADamagedBlock) {
  // Twelve blocks; 1, 2, 5 threads and every core pack the same bytes and
  // unpack them, from a buffer and from a stream.
  const std::size_t block = huffpack::BlockSize();
  const std::string original = Text(12 * block + 345);
  huffpack::Options one;
  one.fileId = 0x243F6A8885A308D3;
  const auto packed = huffpack::Pack(original.data(), original.size(), one);
  ASSERT_TRUE(packed.ok());
  std::string damaged(packed.value().begin(), packed.value().end());
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x40);  // inside block 7
  for (const unsigned threads : {1U, 2U, 5U, 0U}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    huffpack::Options options = one;
    options.threads = threads;
    const auto again = huffpack::Pack(original.data(), original.size(), options);
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again.value() == packed.value());
    const auto back = huffpack::Unpack(packed.value().data(), packed.value().size(), options);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_TRUE(back.value() == Bytes(original));
    // The damaged seventh block: the six before it come out of the stream,
    // and the error names it; the buffer gives no bytes.
    std::istringstream in(damaged);
    std::ostringstream out;
    const auto refused = huffpack::Unpack(in, out, options);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, huffpack::Error::Kind::Damaged);
    EXPECT_EQ(refused.error().message.rfind("block 7 (at byte ", 0), 0U) << refused.error().message;
    EXPECT_TRUE(out.str() == original.substr(0, 6 * block));
    EXPECT_FALSE(huffpack::Unpack(damaged.data(), damaged.size(), options).ok());
  }
}

TEST(HuffpackLibrary, TheUnpackerTakesAnyPiecesAndNeverReadsPastTheFile) {
  const std::string original = Text(2 * huffpack::BlockSize() + 5);
  const auto packed = huffpack::Pack(original.data(), original.size());
  ASSERT_TRUE(packed.ok());
  const std::vector<unsigned char>& file = packed.value();
  // Byte by byte.
  {
    huffpack::Unpacker unpacker;
    std::string back;
    for (const unsigned char byte : file) {
      const auto fed = unpacker.Feed(&byte, 1);
      ASSERT_TRUE(fed.ok()) << fed.error().message;
      EXPECT_EQ(fed.value().used, 1U);
      back.append(reinterpret_cast<const char*>(fed.value().block.data), fed.value().block.size);
    }
    EXPECT_TRUE(back == original);
    const auto totals = unpacker.Finish();
    ASSERT_TRUE(totals.ok());
    EXPECT_EQ(totals.value().read, file.size());
    EXPECT_EQ(totals.value().blocks, 3U);
  }
  // Reading Wanted() bytes at a time, with more behind the file: the reader
  // stops exactly at its end, and a byte after it is refused.
  std::vector<unsigned char> longer = file;
  longer.push_back('!');
  huffpack::Unpacker unpacker;
  std::size_t at = 0;
  for (std::size_t wanted = unpacker.Wanted(); wanted > 0; wanted = unpacker.Wanted()) {
    const auto fed = unpacker.Feed(longer.data() + at, wanted);
    ASSERT_TRUE(fed.ok());
    EXPECT_EQ(fed.value().used, wanted);
    at += wanted;
  }
  EXPECT_EQ(at, file.size());
  EXPECT_TRUE(unpacker.Finish().ok());
  const auto after = unpacker.Feed(longer.data() + at, 1);
  ASSERT_FALSE(after.ok());
  EXPECT_EQ(after.error().kind, huffpack::Error::Kind::Damaged);
  EXPECT_EQ(after.error().message,
            "bytes follow the end of the packed data (at byte " + std::to_string(file.size()) + ")");
}

TEST(HuffpackLibrary, EveryFailureIsAnErrorOfItsKind) {
  const std::string original = Text(5000);
  const auto packed = huffpack::Pack(original.data(), original.size());
  ASSERT_TRUE(packed.ok());
  std::vector<unsigned char> damaged = packed.value();
  damaged[40] ^= 1U;
  const struct {
    const char* what;
    std::vector<unsigned char> file;
    std::string message;
  } files[] = {
      {"a damaged block", damaged, "block 1 (at byte 20): "},
      {"cut short", std::vector<unsigned char>(packed.value().begin(), packed.value().end() - 1),
       "it ends early, at byte " + std::to_string(packed.value().size() - 1) + ", inside the end"},
      {"empty", {}, "it ends early, at byte 0, inside the header: the file is cut short"},
      {"not packed", Bytes("plain"), "not a packed file"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    const auto back = huffpack::Unpack(f.file.data(), f.file.size());
    ASSERT_FALSE(back.ok());
    EXPECT_EQ(back.error().kind, huffpack::Error::Kind::Damaged);
    EXPECT_EQ(back.error().message.rfind(f.message, 0), 0U) << back.error().message;
    // The unpacker keeps its error.
    huffpack::Unpacker unpacker;
    std::size_t at = 0;
    bool failed = false;
    while (at < f.file.size() && !failed) {
      const auto fed = unpacker.Feed(f.file.data() + at, f.file.size() - at);
      failed = !fed.ok();
      at += failed ? 0 : fed.value().used;
    }
    const auto finished = unpacker.Finish();
    ASSERT_FALSE(finished.ok());
    EXPECT_EQ(finished.error().message, back.error().message);
  }

  // Calls out of order or out of range.
  huffpack::Packer packer;
  EXPECT_EQ(packer.Block("x", 0).error().kind, huffpack::Error::Kind::Usage);
  const std::string tooBig(huffpack::BlockSize() + 1, 'x');
  EXPECT_EQ(packer.Block(tooBig.data(), tooBig.size()).error().kind, huffpack::Error::Kind::Usage);
  ASSERT_TRUE(packer.Block(tooBig.data(), tooBig.size() - 1).ok());
  ASSERT_TRUE(packer.Finish().ok());
  EXPECT_EQ(packer.Block("x", 1).error().kind, huffpack::Error::Kind::Usage);
  EXPECT_EQ(packer.Finish().error().kind, huffpack::Error::Kind::Usage);
  EXPECT_EQ(packer.Done().blocks, 1U);
  EXPECT_EQ(packer.Done().read, huffpack::BlockSize());
}

/// A stream buffer that gives \p good bytes of 'a' and then fails.
class FailingInput : public std::streambuf {
public:
  explicit FailingInput(std::size_t good) : left(good) {}

protected:
  int_type underflow() override {
    if (left == 0) {
      throw std::ios_base::failure("the device failed");
    }
    --left;
    byte = 'a';
    setg(&byte, &byte, &byte + 1);
    return traits_type::to_int_type(byte);
  }

private:
  std::size_t left;
  char byte = 0;
};

TEST(HuffpackLibrary, StreamsThatFailAreReadOrWriteErrors) {
  // A read that fails stops the packing before the block it was in: nothing
  // of it and no end is written, so the output is refused as cut short.
  FailingInput failing(huffpack::BlockSize() + 10);
  std::istream in(&failing);
  std::ostringstream out;
  const auto packed = huffpack::Pack(in, out);
  ASSERT_FALSE(packed.ok());
  EXPECT_EQ(packed.error().kind, huffpack::Error::Kind::Read);
  const std::string written = out.str();
  const auto back = huffpack::Unpack(written.data(), written.size());
  ASSERT_FALSE(back.ok());
  EXPECT_NE(back.error().message.find("the file is cut short"), std::string::npos) << back.error().message;

  std::istringstream text(Text(100));
  std::ostream closed(nullptr);  // every write fails
  EXPECT_EQ(huffpack::Pack(text, closed).error().kind, huffpack::Error::Kind::Write);
  const auto sound = huffpack::Pack("abc", 3);
  std::istringstream packedIn(std::string(sound.value().begin(), sound.value().end()));
  EXPECT_EQ(huffpack::Unpack(packedIn, closed).error().kind, huffpack::Error::Kind::Write);
}

/// A clock the test moves.
struct FakeClock {
  double now = 100;
  ProgressLine::Clock Function() {
    return [this] { return now; };
  }
};

TEST(ProgressLine, ShowsOnceASecondHasPassedAndIsWipedAtTheEnd) {
  FakeClock clock;
  std::ostringstream err;
  ProgressLine line(err, "'big'", 100000000, false, clock.Function());
  clock.now += 0.5;
  line.Update(10000000);
  EXPECT_EQ(err.str(), "");  // under a second: nothing
  clock.now += 1.5;          // 2 s, 40 MB: 20 MB/s, 60 MB left: 3 s
  line.Update(40000000);
  EXPECT_EQ(err.str(), "\rhuffpack: 'big': 40% 20.0 MB/s 0:03 left");
  clock.now += 0.05;  // redrawn at most ten times a second
  line.Update(41000000);
  EXPECT_EQ(err.str(), "\rhuffpack: 'big': 40% 20.0 MB/s 0:03 left");
  clock.now += 97.95;  // 100 s, 100 MB: 1 MB/s
  line.Update(100000000);
  EXPECT_EQ(err.str(), "\rhuffpack: 'big': 40% 20.0 MB/s 0:03 left\rhuffpack: 'big': 100% 1.0 MB/s 0:00 left");
  err.str("");
  line.Clear();
  EXPECT_EQ(err.str(), "\r" + std::string(40, ' ') + "\r");
  err.str("");
  line.Clear();
  EXPECT_EQ(err.str(), "");  // wiped once

  // Forced, it shows at the first update; of an unknown size, the bytes.
  std::ostringstream forced;
  ProgressLine unknown(forced, "standard input", 0, true, clock.Function());
  clock.now += 0.25;
  unknown.Update(12500000);
  EXPECT_EQ(forced.str(), "\rhuffpack: standard input: 12.5 MB 50.0 MB/s");
  clock.now += 2.25;  // 2.5 s: a shorter line, padded over the longer
  forced.str("");
  unknown.Update(13000000);
  EXPECT_EQ(forced.str(), "\rhuffpack: standard input: 13.0 MB 5.2 MB/s ");
}

}  // namespace

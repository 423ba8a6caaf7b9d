//===- tests/pack_test.cpp - Codes, packing and unpacking -----------------===//
///
/// \file
/// Length-limited code lengths (the limit, Kraft's sum, optimality where no
/// limit bites), canonical codes rebuilt from lengths, packed files that come
/// back byte for byte at every size class, and every kind of damage refused.
///
//===----------------------------------------------------------------------===//
#include "pack/checksum.h"
#include "pack/code_lengths.h"
#include "pack/packed_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Counts = std::array<std::uint64_t, PackSymbols>;

/// The optimal cost (sum of count x length) of a Huffman code for \p counts.
std::uint64_t OptimalCost(const Counts& counts) {
  std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> queue;
  for (const std::uint64_t count : counts) {
    if (count != 0) {
      queue.push(count);
    }
  }
  std::uint64_t cost = 0;
  while (queue.size() > 1) {
    const std::uint64_t a = queue.top();
    queue.pop();
    const std::uint64_t b = queue.top();
    queue.pop();
    cost += a + b;
    queue.push(a + b);
  }
  return cost;
}

std::uint64_t Cost(const Counts& counts, const CodeLengths& lengths) {
  std::uint64_t cost = 0;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    cost += counts[b] * lengths[b];
  }
  return cost;
}

struct CountsCase {
  const char* what;
  Counts counts;
  int exactFrom;                                  // the limit from which the code is the tree's own, optimal
  std::map<int, std::uint64_t> limitedCost = {};  // the optimal cost within a lower limit, worked out by hand
};

std::vector<CountsCase> CountsCases() {
  std::vector<CountsCase> cases;
  Counts uniform{};
  uniform.fill(5);
  cases.push_back({"every byte alike", uniform, 8});
  Counts fibonacci{};
  std::uint64_t a = 1;
  std::uint64_t b = 1;
  for (std::size_t i = 0; i < 40; ++i) {
    fibonacci[i * 3] = a;  // a tree 39 levels deep
    const std::uint64_t next = a + b;
    a = b;
    b = next;
  }
  cases.push_back({"Fibonacci counts", fibonacci, 39});
  Counts skewed{};
  for (std::size_t i = 0; i < 256; ++i) {
    skewed[i] = i < 16 ? 1000000 : 1;
  }
  // Within 9 bits the rare bytes take 240/512 of Kraft's sum: one common byte
  // keeps 4 bits, 15 get 5, the rare ones 9. Within 11, 12 common bytes keep
  // 4 bits, 4 get 5, 16 rare ones 10 and the rest 11; within 12, 14 keep 4,
  // 2 get 5, 16 rare ones 11 and the rest 12.
  cases.push_back({"16 common bytes and 240 rare ones", skewed, 13, {{9, 79002160}, {11, 68002624}, {12, 66002864}}});
  Counts two{};
  two['a'] = 1;
  two['b'] = 1000000;
  cases.push_back({"two bytes", two, 1});
  std::mt19937 random(11);
  Counts text{};
  for (std::size_t i = 0; i < 256; ++i) {
    text[i] = i % 3 == 0 ? 0 : random() % 5000;
  }
  cases.push_back({"random counts, some bytes absent", text, 12});
  return cases;
}

TEST(CodeLengths, StayWithinTheLimitAndMakeACompleteCode) {
  for (const CountsCase& c : CountsCases()) {
    for (const int limit : {9, 11, 12, 15}) {
      SCOPED_TRACE(std::string(c.what) + ", limit " + std::to_string(limit));
      const CodeLengths lengths = LimitedCodeLengths(c.counts, limit);
      for (std::size_t b = 0; b < lengths.size(); ++b) {
        EXPECT_EQ(lengths[b] != 0, c.counts[b] != 0) << b;
        EXPECT_LE(lengths[b], limit) << b;
      }
      EXPECT_EQ(KraftSum(lengths, limit), std::uint64_t{1} << limit);  // Kraft's sum is exactly 1
      const std::uint64_t cost = Cost(c.counts, lengths);
      if (limit >= c.exactFrom) {
        EXPECT_EQ(cost, OptimalCost(c.counts));  // the tree's own depths
      } else {
        EXPECT_GT(cost, OptimalCost(c.counts));
        if (const auto known = c.limitedCost.find(limit); known != c.limitedCost.end()) {
          EXPECT_EQ(cost, known->second);
        }
      }
    }
  }
}

TEST(CodeLengths, OneByteGetsOneBitAndNoneNothing) {
  Counts one{};
  one[7] = 9;
  const CodeLengths lengths = LimitedCodeLengths(one, 11);
  EXPECT_EQ(lengths[7], 1);
  EXPECT_EQ(KraftSum(lengths, 11), 1024U);
  EXPECT_EQ(KraftSum(LimitedCodeLengths(Counts{}, 11), 11), 0U);
}

TEST(CanonicalCodes, AreRebuiltFromTheLengthsAlone) {
  // The example of RFC 1951, 3.2.2: A..H with lengths 3 3 3 3 3 2 4 4.
  CodeLengths lengths{};
  const std::uint8_t given[] = {3, 3, 3, 3, 3, 2, 4, 4};
  std::copy(std::begin(given), std::end(given), lengths.begin() + std::ptrdiff_t{'A'});
  const std::array<std::uint16_t, PackSymbols> codes = CanonicalCodes(lengths);
  const std::uint16_t expected[] = {0b010, 0b011, 0b100, 0b101, 0b110, 0b00, 0b1110, 0b1111};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(codes['A' + i], expected[i]) << static_cast<char>('A' + i);
  }
  // For every case: no code is a prefix of another, and codes of one length
  // rise in byte order.
  for (const CountsCase& c : CountsCases()) {
    SCOPED_TRACE(c.what);
    const CodeLengths built = LimitedCodeLengths(c.counts, 11);
    const std::array<std::uint16_t, PackSymbols> rebuilt = CanonicalCodes(built);
    std::map<std::string, int> byText;
    for (int b = 0; b < PackSymbols; ++b) {
      const int length = built[static_cast<std::size_t>(b)];
      if (length == 0) {
        continue;
      }
      std::string text;
      for (int i = length - 1; i >= 0; --i) {
        text += ((rebuilt[static_cast<std::size_t>(b)] >> i) & 1U) != 0 ? '1' : '0';
      }
      byText[text] = b;
    }
    for (auto it = byText.begin(); std::next(it) != byText.end(); ++it) {
      const std::string& next = std::next(it)->first;
      EXPECT_NE(next.compare(0, it->first.size(), it->first), 0) << it->first << " is a prefix of " << next;
      if (next.size() == it->first.size()) {
        EXPECT_LT(it->second, std::next(it)->second);
      }
    }
  }
  EXPECT_EQ(ReverseBits(0b1101, 4), 0b1011U);
  EXPECT_EQ(ReverseBits(0b1, 3), 0b100U);
}

/// A reader over \p bytes that hands out at most \p most bytes a call, as a
/// pipe may, and fails once at byte \p failAt: the call that asks past it
/// hands out the bytes before it and fails, as fread does; a call after it
/// would go on, as a device may after an error, so that reading on is seen.
struct StringReader {
  std::string bytes;
  std::size_t most = std::string::npos;
  std::size_t failAt = std::string::npos;
  std::size_t at = 0;
  bool failed = false;
  PackReader Reader() {
    return [this](char* to, std::size_t size) {
      const std::size_t mark = failed ? bytes.size() : std::min(failAt, bytes.size());
      const std::size_t n = std::min({size, most, mark - at});
      std::memcpy(to, bytes.data() + at, n);
      at += n;
      const bool fails = !failed && at == failAt && n < size;
      failed = failed || fails;
      return PackRead{n, fails};
    };
  }
};

constexpr std::uint64_t Id = 0x243F6A8885A308D3;  // any id, fixed so that the bytes are
constexpr std::uint64_t OtherId = Id + 1;         // a file made right after, with the next id
constexpr std::size_t Block = std::size_t{1} << PackBlockBits;
constexpr std::size_t Small = std::size_t{1} << PackMinBlockBits;  // many blocks in a short file
constexpr std::size_t Header = 20 + 17;                            // the file's header and its end
constexpr std::size_t First = 20;                                  // where the first block starts

std::string Pack(const std::string& bytes, std::size_t most = std::string::npos, PackOptions options = {Id}) {
  StringReader in{bytes, most};
  std::ostringstream out;
  const PackResult result = PackStream(in.Reader(), out, options);
  EXPECT_EQ(result.error, "");
  EXPECT_FALSE(result.readFailed);
  EXPECT_EQ(result.read, bytes.size());
  EXPECT_EQ(result.written, out.str().size());
  return out.str();
}

/// The error of unpacking \p packed, and what was written in \p bytes.
std::string Unpack(const std::string& packed, std::string& bytes, std::size_t most = std::string::npos) {
  StringReader in{packed, most};
  std::ostringstream out;
  const PackResult result = UnpackStream(in.Reader(), out);
  bytes = out.str();
  EXPECT_FALSE(result.readFailed);
  EXPECT_EQ(result.written, bytes.size());
  return result.error;
}

std::string RandomBytes(std::size_t size, unsigned seed, int alphabet = 256) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random() % static_cast<unsigned>(alphabet));
  }
  return bytes;
}

std::string Text(std::size_t size) {
  const std::string words[] = {"heap ", "tree ", "哈夫曼", "最小堆", "编码", "，", "node\n", "weight "};
  std::mt19937 random(3);
  std::string text;
  while (text.size() < size) {
    text += words[random() % 8];
  }
  text.resize(size);
  return text;
}

std::uint64_t Le(const std::string& file, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes; i-- > 0;) {
    value = (value << 8U) | static_cast<unsigned char>(file[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

/// A packed file of version 2 taken apart: its header, each block's frame
/// whole, and its end.
struct Parts {
  std::string header;
  std::vector<std::string> frames;
  std::string end;
};

Parts Split(const std::string& file) {
  Parts parts{file.substr(0, First), {}, {}};
  std::size_t at = First;
  while (file[at] != '\0') {
    std::size_t length = 10;  // repeated: the head and the byte
    if (file[at] == '\x01') {
      length = 9 + Le(file, at + 1, 4);
    } else if (file[at] == '\x02') {
      length = 9 + 128 + 16;
      for (std::size_t k = 0; k < 4; ++k) {
        length += Le(file, at + 9 + 128 + 4 * k, 4);
      }
    }
    parts.frames.push_back(file.substr(at, length));
    at += length;
  }
  parts.end = file.substr(at);
  return parts;
}

std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(GOLDEN_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PackedFile, EverySizeClassComesBackByteForByte) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t mostSize;  // the packed file's size at most
  };
  const std::vector<Case> cases = {
      {"empty", "", Header},
      {"one byte", "x", Header + 10},
      {"one byte repeated", std::string(3 * Block + 5, 'a'), Header + 4 * 10},
      {"two bytes alternating",
       [] {
         std::string s;
         for (std::size_t i = 0; i < 100000; ++i) {
           s += i % 2 != 0 ? 'a' : 'b';
         }
         return s;
       }(),
       Header + 9 + 144 + 100000 / 8 + 4},
      {"random bytes, short", RandomBytes(300, 1), 300 + Header + 9},
      {"random bytes, a block less one", RandomBytes(Block - 1, 2), Block + Header + 9},
      {"random bytes, a block", RandomBytes(Block, 3), Block + Header + 9},
      {"random bytes, three blocks and some", RandomBytes(3 * Block + 77, 4), (3 * Block + 77) * 101 / 100 + Header},
      {"random bytes of 16 values", RandomBytes(Block + 1, 5, 16), (Block + 1) / 2 + Header + 2 * (9 + 144 + 4)},
      {"a text", Text(2 * Block + 1000), 2 * Block},
      {"a short text", Text(1000), 1000 + Header + 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::size_t most : {std::string::npos, std::size_t{7}}) {
      const std::string packed = Pack(c.bytes, most);
      EXPECT_LE(packed.size(), c.mostSize);
      std::string back;
      EXPECT_EQ(Unpack(packed, back, most), "");
      EXPECT_TRUE(back == c.bytes) << back.size() << " bytes back of " << c.bytes.size();
    }
  }
  EXPECT_LT(Pack(Text(Block)).size(), Block * 7 / 10);  // a text is coded, not stored
  // Blocks of every size the format allows.
  const std::string text = Text(3 * (std::size_t{1} << PackMaxBlockBits) + 9);
  for (int bits = PackMinBlockBits; bits <= PackMaxBlockBits; ++bits) {
    SCOPED_TRACE("blocks of 2^" + std::to_string(bits));
    const std::string packed = Pack(text, std::string::npos, {Id, bits});
    EXPECT_EQ(static_cast<int>(packed[6]), bits);
    std::string back;
    EXPECT_EQ(Unpack(packed, back), "");
    EXPECT_TRUE(back == text);
  }
}

TEST(PackedFile, TheGoldenOutputPacksToItsGoldenPackedFile) {
  // The format and the coder's choices, pinned: huffman's 571 bytes make one
  // coded block, whose code lengths, streams and checksums are these bytes.
  const std::string packed = Pack(ReadGolden("huffman.out"));
  EXPECT_TRUE(packed == ReadGolden("huffman.out.v2.hp"));
  EXPECT_EQ(packed[First], '\x02');  // coded
  EXPECT_EQ(Le(packed, 8, 8), Id);
}

TEST(PackedFile, FilesOfVersion1StillUnpack) {
  // Made by the packer of version 1: one coded block, and three blocks (two
  // of one byte repeated, one coded) whose end checks the content itself.
  std::string back;
  EXPECT_EQ(Unpack(ReadGolden("huffman.out.v1.hp"), back), "");
  EXPECT_TRUE(back == ReadGolden("huffman.out"));
  EXPECT_EQ(Unpack(ReadGolden("three-blocks.v1.hp"), back), "");
  EXPECT_TRUE(back == std::string(Block, 'a') + std::string(Block, 'b') + Text(3000));
}

TEST(PackedFile, EveryFlippedBitAndEveryTruncationIsRefused) {
  const std::string bytes = Text(3000) + RandomBytes(500, 9) + std::string(200, 'z');
  const struct {
    const char* what;
    std::string original;
    std::string packed;
  } cases[] = {
      {"version 2", bytes, Pack(bytes)},
      {"version 1", ReadGolden("huffman.out"), ReadGolden("huffman.out.v1.hp")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string back;
    ASSERT_EQ(Unpack(c.packed, back), "");
    for (std::size_t bit = 0; bit < c.packed.size() * 8; ++bit) {
      std::string damaged = c.packed;
      damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
      ASSERT_NE(Unpack(damaged, back), "") << "bit " << bit;
      // What was written before the fault was found is the start of the bytes.
      ASSERT_EQ(back, c.original.substr(0, back.size())) << "bit " << bit;
    }
    for (std::size_t size = 0; size < c.packed.size(); ++size) {
      const std::string error = Unpack(c.packed.substr(0, size), back);
      ASSERT_NE(error.find("the file is cut short"), std::string::npos) << "cut to " << size << ": " << error;
    }
    EXPECT_EQ(Unpack(c.packed + "x", back),
              "bytes follow the end of the packed data (at byte " + std::to_string(c.packed.size()) + ")");
  }
}

TEST(PackedFile, ADamagedBlockIsNeverWritten) {
  const std::string bytes = Text(3 * Block);
  std::string packed = Pack(bytes);
  // The middle of the file is inside the second of three blocks of about one size.
  packed[packed.size() / 2] = static_cast<char>(packed[packed.size() / 2] ^ 0x10);
  std::string back;
  const std::string error = Unpack(packed, back);
  EXPECT_NE(error.find("block 2 (at byte "), std::string::npos) << error;
  EXPECT_EQ(back, bytes.substr(0, Block));  // the first block only, whole
}

TEST(PackedFile, ABlockOutOfItsPlaceIsRefusedBeforeAnyOfItIsWritten) {
  // Six blocks, each unlike the others, and the same bytes packed again: the
  // two files differ in their ids alone.
  const std::string bytes = Text(5 * Small + 300);
  const Parts file = Split(Pack(bytes, std::string::npos, {Id, PackMinBlockBits}));
  const Parts again = Split(Pack(bytes, std::string::npos, {OtherId, PackMinBlockBits}));
  ASSERT_EQ(file.frames.size(), 6U);
  const auto& f = file.frames;
  const std::string damaged = "its checksum does not match: the file is damaged";
  const struct {
    const char* what;
    std::string header;
    std::vector<std::string> frames;
    std::string end;
    std::size_t refusedAt;  // the block refused; one past the last when it is the end
    std::string error;      // after "block N (at byte M): " for a block
  } cases[] = {
      {"blocks 2 and 3 swapped", file.header, {f[0], f[2], f[1], f[3], f[4], f[5]}, file.end, 2, damaged},
      {"block 2 dropped", file.header, {f[0], f[2], f[3], f[4], f[5]}, file.end, 2, damaged},
      {"block 1 repeated", file.header, {f[0], f[0], f[1], f[2], f[3], f[4], f[5]}, file.end, 2, damaged},
      {"block 2 of the same bytes packed again",
       file.header,
       {f[0], again.frames[1], f[2], f[3], f[4], f[5]},
       file.end,
       2,
       damaged},
      {"block 1 of the same bytes packed again", file.header, {again.frames[0], f[1]}, file.end, 1, damaged},
      {"the header of the same bytes packed again", again.header, f, file.end, 1, damaged},
      {"the last block dropped",
       file.header,
       {f[0], f[1], f[2], f[3], f[4]},
       file.end,
       6,
       "its end gives the size " + std::to_string(bytes.size()) + " but the blocks hold " + std::to_string(5 * Small) +
           " bytes"},
      {"the end of the same bytes packed again", file.header, f, again.end, 7,
       "the checksum of the content does not match: the file is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string moved = c.header;
    std::size_t refusedByte = 0;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      refusedByte = i + 1 == c.refusedAt ? moved.size() : refusedByte;
      moved += c.frames[i];
    }
    std::string back;
    const std::string error = Unpack(moved + c.end, back);
    if (c.refusedAt <= c.frames.size()) {
      EXPECT_EQ(error,
                "block " + std::to_string(c.refusedAt) + " (at byte " + std::to_string(refusedByte) + "): " + c.error);
    } else {
      EXPECT_EQ(error, c.error);
    }
    // What was written is the blocks before the one refused, whole.
    EXPECT_EQ(back, bytes.substr(0, std::min(c.refusedAt - 1, file.frames.size()) * Small));
  }
}

TEST(PackedFile, AFailedReadLeavesAPackedFileWithoutItsEnd) {
  const std::string bytes = Text(3 * Small + 500);
  for (const std::size_t failAt :
       {std::size_t{0}, std::size_t{100}, Small - 1, Small, Small + 1, 3 * Small + 499, 3 * Small + 500}) {
    SCOPED_TRACE("failing at byte " + std::to_string(failAt));
    for (const std::size_t most : {std::string::npos, std::size_t{1000}}) {
      StringReader in{bytes, most, failAt};
      std::ostringstream out;
      const PackResult packed = PackStream(in.Reader(), out, {Id, PackMinBlockBits});
      EXPECT_TRUE(packed.readFailed);
      EXPECT_EQ(packed.read, failAt);
      EXPECT_EQ(packed.written, out.str().size());
      // The blocks read whole before the failure are written, and no end:
      // the file unpacks to them, and is refused as cut short. Before the
      // first block is whole, nothing is written.
      const std::size_t blocks = failAt / Small;
      if (blocks == 0) {
        EXPECT_EQ(out.str(), "");
        continue;
      }
      std::string back;
      EXPECT_EQ(Unpack(out.str(), back), "it ends early, at byte " + std::to_string(out.str().size()) +
                                             ", after block " + std::to_string(blocks) +
                                             " and before the end: the file is cut short");
      EXPECT_EQ(back, bytes.substr(0, blocks * Small));
    }
  }
}

TEST(PackedFile, AFailedReadStopsTheUnpackingAfterTheBlocksReadWhole) {
  const std::string bytes = Text(3 * Small + 500);
  const std::string packed = Pack(bytes, std::string::npos, {Id, PackMinBlockBits});
  const Parts parts = Split(packed);
  const std::size_t afterFirst = First + parts.frames[0].size();
  const struct {
    const char* what;
    std::size_t failAt;
    std::size_t blocks;  // the blocks written
  } cases[] = {
      {"at the start", 0, 0},
      {"inside the header", 10, 0},
      {"inside block 1", First + 100, 0},
      {"as block 1 ends", afterFirst, 1},
      {"inside block 2", afterFirst + 1, 1},
      {"inside the end", packed.size() - 1, 4},
      {"as the file ends", packed.size(), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader in{packed, std::string::npos, c.failAt};
    std::ostringstream out;
    const PackResult result = UnpackStream(in.Reader(), out);
    EXPECT_TRUE(result.readFailed);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.read, c.failAt);
    EXPECT_EQ(out.str(), bytes.substr(0, std::min(c.blocks * Small, bytes.size())));
  }
}

/// The file of \p bytes with the bytes from \p at replaced by \p with.
std::string Patched(std::string file, std::size_t at, const std::string& with) {
  file.replace(at, with.size(), with);
  return file;
}

/// \p file with its header's check made anew, as a writer of its header
/// would have made it.
std::string Rechecked(std::string file) {
  const std::uint32_t check = Low32(Hash64(file.data(), 16));
  for (std::size_t i = 0; i < 4; ++i) {
    file[16 + i] = static_cast<char>(check >> (8 * i));
  }
  return file;
}

/// \p file, a coded block first, with the byte lengths of its streams
/// changed by \p change (the bytes stay where they are).
std::string Resized(std::string file, const std::array<int, 4>& change) {
  for (std::size_t k = 0; k < 4; ++k) {
    const auto size = static_cast<std::uint32_t>(static_cast<int>(Le(file, First + 137 + 4 * k, 4)) + change[k]);
    for (std::size_t i = 0; i < 4; ++i) {
      file[First + 137 + 4 * k + i] = static_cast<char>(size >> (8 * i));
    }
  }
  return file;
}

TEST(PackedFile, EachFaultIsNamed) {
  const std::string text = Pack(Text(5000));
  const std::string stored = Pack(RandomBytes(100, 8));
  ASSERT_EQ(text[First], '\x02');  // a coded block
  ASSERT_EQ(stored[First], '\x01');
  const std::string block = "block 1 (at byte 20): ";
  const std::size_t lengthsAt = First + 9;
  const std::size_t streamsAt = First + 153;
  std::string lengthsTooLong = text;
  lengthsTooLong[lengthsAt + 'e' / 2] = static_cast<char>(0xDD);  // 'd' and 'e' get 13
  std::string incomplete = text;
  incomplete[lengthsAt + 'h' / 2] = static_cast<char>(incomplete[lengthsAt + 'h' / 2] + 1);  // one code a bit longer
  // "ab" 512 times: two codes of one bit, so that each stream's last code
  // ends a byte. A zero byte more after the last code of stream 2: its
  // symbols all decode, and the block's checksum matches.
  std::string alternating;
  for (int i = 0; i < 512; ++i) {
    alternating += "ab";
  }
  const std::string oneBitCodes = Pack(alternating);
  ASSERT_EQ(Le(oneBitCodes, First + 137, 4), 32U);  // 256 one-bit codes
  std::string spareByte = Resized(oneBitCodes, {0, 1, 0, 0});
  spareByte.insert(streamsAt + 2 * 32, 1, '\0');
  const std::string cut = "the file is cut short";
  const struct {
    const char* what;
    std::string file;
    std::string error;
  } cases[] = {
      {"not a packed file", "hello, world", "not a packed file (it does not start with the bytes 89 48 55 46)"},
      {"not a packed file, short", "\x89X", "not a packed file (it does not start with the bytes 89 48 55 46)"},
      {"nothing", "", "it ends early, at byte 0, inside the header: " + cut},
      {"a cut magic", text.substr(0, 2), "it ends early, at byte 2, inside the header: " + cut},
      {"a cut header", text.substr(0, 6), "it ends early, at byte 6, inside the header: " + cut},
      {"a cut file id", text.substr(0, 15), "it ends early, at byte 15, inside the header: " + cut},
      {"another version", Patched(text, 4, "\x03"), "packed in format version 3; this program reads versions 1 and 2"},
      {"a changed limit", Patched(text, 5, "\x0A"), "its header's check does not match: the file is damaged"},
      {"a changed block size", Patched(text, 6, "\x10"), "its header's check does not match: the file is damaged"},
      {"a changed file id", Patched(text, 11, "\x01"), "its header's check does not match: the file is damaged"},
      {"a changed check", Patched(text, 17, "\xFF"), "its header's check does not match: the file is damaged"},
      {"a limit too long", Rechecked(Patched(text, 5, "\x0D")), "its code length limit 13 is outside 1 to 12"},
      {"no limit", Rechecked(Patched(text, 5, std::string(1, '\0'))), "its code length limit 0 is outside 1 to 12"},
      {"a block size too big", Rechecked(Patched(text, 6, "\x15")), "its block size 2^21 is outside 2^12 to 2^20"},
      {"unknown flags", Rechecked(Patched(text, 7, "\x01")), "its header has flags 1 this program does not know"},
      {"another file id, its check made anew", Rechecked(Patched(text, 11, "\x01")),
       block + "its checksum does not match: the file is damaged"},
      {"a smaller limit that a code breaks", Rechecked(Patched(text, 5, "\x05")),
       block + "it has a code length of 6, above the file's limit of 5"},
      {"an unknown block", Patched(text, First, "\x07"), block + "it is of unknown kind 7"},
      {"an empty block", Patched(text, First + 1, std::string(4, '\0')),
       block + "it holds 0 bytes, outside 1 to 262144"},
      {"a block too big", Patched(text, First + 1, std::string("\x01\x00\x04\x00", 4)),
       block + "it holds 262145 bytes, outside 1 to 262144"},
      {"a code longer than the limit", lengthsTooLong,
       block + "it has a code length of 13, above the file's limit of 11"},
      {"lengths that are no complete code", incomplete, block + "its code lengths do not make a complete prefix code"},
      {"streams as big as the block",
       Patched(text, lengthsAt + 128, std::string("\xE2\x04\0\0\xE2\x04\0\0\xE2\x04\0\0\xE2\x04\0\0", 16)),
       block + "its streams hold 5000 bytes, not fewer than its 5000 (such a block is stored)"},
      {"stream 3 a byte short (stream 4 a byte longer)", Resized(text, {0, 0, -1, 1}),
       block + "stream 3 ends before its 1250 symbols do"},
      {"stream 3 100 bytes short, so that it runs out with symbols to go", Resized(text, {0, 0, -100, 100}),
       block + "stream 3 ends before its 1250 symbols do"},
      {"a whole spare byte after the last code of stream 2", spareByte,
       block + "stream 2 holds bits beyond its 256 symbols"},
      {"a stored byte changed", Patched(stored, First + 9, "?"),
       block + "its checksum does not match: the file is damaged"},
      {"the end's size", Patched(stored, stored.size() - 16, "\x65"),
       "its end gives the size 101 but the blocks hold 100 bytes"},
      {"the end's checksum", Patched(stored, stored.size() - 1, std::string(1, static_cast<char>(stored.back() ^ 1))),
       "the checksum of the content does not match: the file is damaged"},
      {"cut inside a block", text.substr(0, 31), "it ends early, at byte 31, inside block 1: " + cut},
      {"cut inside the end", stored.substr(0, stored.size() - 3),
       "it ends early, at byte " + std::to_string(stored.size() - 3) + ", inside the end: " + cut},
      {"no blocks and no end", stored.substr(0, First),
       "it ends early, at byte 20, after the header and before the end: " + cut},
      {"no end", stored.substr(0, stored.size() - 17),
       "it ends early, at byte " + std::to_string(stored.size() - 17) + ", after block 1 and before the end: " + cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string back;
    EXPECT_EQ(Unpack(c.file, back), c.error);
  }
}

}  // namespace

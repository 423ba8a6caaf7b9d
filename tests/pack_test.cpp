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
#include <cstring>
#include <functional>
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
/// pipe may.
struct StringReader {
  std::string bytes;
  std::size_t most = std::string::npos;
  std::size_t at = 0;
  PackReader Reader() {
    return [this](char* to, std::size_t size) {
      const std::size_t n = std::min({size, most, bytes.size() - at});
      std::memcpy(to, bytes.data() + at, n);
      at += n;
      return n;
    };
  }
};

std::string Pack(const std::string& bytes, std::size_t most = std::string::npos) {
  StringReader in{bytes, most};
  std::ostringstream out;
  const PackResult result = PackStream(in.Reader(), out);
  EXPECT_EQ(result.error, "");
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

constexpr std::size_t Block = std::size_t{1} << PackBlockBits;
constexpr std::size_t Header = 12 + 17;  // the file's header and its end
constexpr std::size_t First = 12;        // where the first block starts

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
}

TEST(PackedFile, EveryFlippedBitAndEveryTruncationIsRefused) {
  const std::string bytes = Text(3000) + RandomBytes(500, 9) + std::string(200, 'z');
  const std::string packed = Pack(bytes);
  std::string back;
  ASSERT_EQ(Unpack(packed, back), "");
  for (std::size_t bit = 0; bit < packed.size() * 8; ++bit) {
    std::string damaged = packed;
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    ASSERT_NE(Unpack(damaged, back), "") << "bit " << bit;
    // What was written before the fault was found is the start of the bytes.
    ASSERT_EQ(back, bytes.substr(0, back.size())) << "bit " << bit;
  }
  for (std::size_t size = 0; size < packed.size(); ++size) {
    ASSERT_NE(Unpack(packed.substr(0, size), back), "") << "cut to " << size;
  }
  EXPECT_EQ(Unpack(packed + "x", back),
            "bytes follow the end of the packed data (at byte " + std::to_string(packed.size()) + ")");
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

/// The file of \p bytes with the bytes from \p at replaced by \p with.
std::string Patched(std::string file, std::size_t at, const std::string& with) {
  file.replace(at, with.size(), with);
  return file;
}

/// \p file with its header's check made anew, as a writer of its header
/// would have made it.
std::string Rechecked(std::string file) {
  const std::uint32_t check = BlockChecksum(file.data(), 8);
  for (std::size_t i = 0; i < 4; ++i) {
    file[8 + i] = static_cast<char>(check >> (8 * i));
  }
  return file;
}

TEST(PackedFile, EachFaultIsNamed) {
  const std::string text = Pack(Text(5000));
  const std::string stored = Pack(RandomBytes(100, 8));
  ASSERT_EQ(text[First], '\x02');  // a coded block
  ASSERT_EQ(stored[First], '\x01');
  const std::string block = "block 1 (at byte 12)";
  const std::size_t lengthsAt = First + 9;
  std::string lengthsTooLong = text;
  lengthsTooLong[lengthsAt + 'e' / 2] = static_cast<char>(0xDD);  // 'd' and 'e' get 13
  std::string incomplete = text;
  incomplete[lengthsAt + 'h' / 2] = static_cast<char>(incomplete[lengthsAt + 'h' / 2] + 1);  // one code a bit longer
  const struct {
    const char* what;
    std::string file;
    std::string error;
  } cases[] = {
      {"not a packed file", "hello, world", "not a packed file (it does not start with the bytes 89 48 55 46)"},
      {"a cut header", text.substr(0, 6), "it ends early, inside the header (at byte 6): the file is cut short"},
      {"another version", Patched(text, 4, "\x02"), "packed in format version 2; this program reads version 1"},
      {"a changed limit", Patched(text, 5, "\x0A"), "its header's check does not match: the file is damaged"},
      {"a changed block size", Patched(text, 6, "\x10"), "its header's check does not match: the file is damaged"},
      {"a changed check", Patched(text, 9, "\xFF"), "its header's check does not match: the file is damaged"},
      {"a limit too long", Rechecked(Patched(text, 5, "\x0D")), "its code length limit 13 is outside 1 to 12"},
      {"no limit", Rechecked(Patched(text, 5, std::string(1, '\0'))), "its code length limit 0 is outside 1 to 12"},
      {"a block size too big", Rechecked(Patched(text, 6, "\x15")), "its block size 2^21 is outside 2^12 to 2^20"},
      {"unknown flags", Rechecked(Patched(text, 7, "\x01")), "its header has flags 1 this program does not know"},
      {"a smaller limit that a code breaks", Rechecked(Patched(text, 5, "\x05")),
       block + " has a code length of 6, above the file's limit of 5"},
      {"an unknown block", Patched(text, First, "\x07"), block + " is of unknown kind 7"},
      {"an empty block", Patched(text, First + 1, std::string(4, '\0')), block + " holds 0 bytes, outside 1 to 262144"},
      {"a block too big", Patched(text, First + 1, std::string("\x01\x00\x04\x00", 4)),
       block + " holds 262145 bytes, outside 1 to 262144"},
      {"a code longer than the limit", lengthsTooLong,
       block + " has a code length of 13, above the file's limit of 11"},
      {"lengths that are no complete code", incomplete,
       block + ": its code lengths do not make a complete prefix code"},
      {"streams as big as the block",
       Patched(text, lengthsAt + 128, std::string("\xE2\x04\0\0\xE2\x04\0\0\xE2\x04\0\0\xE2\x04\0\0", 16)),
       block + ": its streams hold 5000 bytes, not fewer than its 5000 (such a block is stored)"},
      {"a stored byte changed", Patched(stored, First + 9, "?"),
       block + ": its checksum does not match: the file is damaged"},
      {"the end's size", Patched(stored, stored.size() - 16, "\x65"),
       "its end gives the size 101 but the blocks hold 100 bytes"},
      {"the end's checksum", Patched(stored, stored.size() - 1, std::string(1, static_cast<char>(stored.back() ^ 1))),
       "the checksum of the content does not match: the file is damaged"},
      {"no end", stored.substr(0, stored.size() - 17),
       "it ends early, inside the blocks, before their end (at byte " + std::to_string(stored.size() - 17) +
           "): the file is cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string back;
    EXPECT_EQ(Unpack(c.file, back), c.error);
  }
}

}  // namespace

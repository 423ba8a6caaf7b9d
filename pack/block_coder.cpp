//===- pack/block_coder.cpp - One block of a packed file, coded and decoded ===//
///
/// \file
/// The block coder (counts, a limited code, its tables, and the four
/// streams through bit_streams.h) and the block decoder (its tables, chosen
/// by the code, the streams through bit_streams.h, every length and size
/// checked).
///
//===----------------------------------------------------------------------===//
#include "pack/block_coder.h"

#include "pack/byte_order.h"
#include "pack/checksum.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

constexpr std::size_t LengthBytes = PackSymbols / 2;               // two code lengths a byte
constexpr std::size_t StreamSizes = std::size_t{4} * PackStreams;  // the byte length of each stream

/// The symbols of stream \p k of a block of \p size bytes: the k-th quarter,
/// rounded up, of the block (the last ones may be shorter, or empty).
std::size_t StreamSymbols(std::size_t size, int k) {
  const std::size_t quarter = (size + PackStreams - 1) / PackStreams;
  const std::size_t start = std::min(size, quarter * static_cast<std::size_t>(k));
  return std::min(size - start, quarter);
}

/// The code lengths that the head of a coded block's \p frame holds, two a
/// byte (the lower byte value's in the low four bits).
CodeLengths HeldLengths(const unsigned char* frame) {
  CodeLengths lengths{};
  for (std::size_t i = 0; i < LengthBytes; ++i) {
    lengths[2 * i] = frame[PackBlockHead + i] & 0xFU;
    lengths[2 * i + 1] = frame[PackBlockHead + i] >> 4U;
  }
  return lengths;
}

/// The byte length of stream \p k as the head of a coded block's \p frame
/// gives it.
std::size_t StreamSize(const unsigned char* frame, std::size_t k) {
  return static_cast<std::size_t>(GetLe(frame + PackBlockHead + LengthBytes + 4 * k, 4));
}

// --- Writing ----------------------------------------------------------------

/// Bytes counted in eight tables, one for each byte of a word, so that a
/// repeated byte (a space, a lead byte) does not wait for its own count.
class ByteTally {
public:
  /// Counts the \p size bytes at \p data. O(size).
  void Add(const unsigned char* data, std::size_t size) {
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      const std::uint64_t low = Load64(data + i);
      const std::uint64_t high = Load64(data + i + 8);
      for (std::size_t k = 0; k < Tables; ++k) {
        ++tables[k * PackSymbols + ((low >> (8 * k)) & 0xFFU)];
        ++tables[k * PackSymbols + ((high >> (8 * k)) & 0xFFU)];
      }
    }
    for (; i < size; ++i) {
      ++tables[data[i]];
    }
  }
  /// Each byte's count. O(256).
  [[nodiscard]] std::array<std::uint64_t, PackSymbols> Totals() const {
    std::array<std::uint64_t, PackSymbols> counts{};
    for (std::size_t k = 0; k < Tables; ++k) {
      for (std::size_t b = 0; b < counts.size(); ++b) {
        counts[b] += tables[k * PackSymbols + b];
      }
    }
    return counts;
  }

private:
  static constexpr std::size_t Tables = 8;
  std::uint32_t tables[Tables * PackSymbols] = {};
};

// A block of SampledFrom bytes or more is sampled before it is counted: a
// chunk of SampleChunk bytes from every SampleWindow, an eighth of it, each
// at its own place in its window, spread without a period so that no
// structure of records lines up with the chunks.
constexpr std::size_t SampledFrom = std::size_t{1} << 18;
constexpr std::size_t SampleChunk = 64;
constexpr std::size_t SampleWindow = 512;

/// Where the chunk of window \p window starts in it: a multiple of 16, up to
/// SampleWindow - SampleChunk.
std::size_t ChunkOffset(std::size_t window) {
  constexpr std::uint64_t Spread = 0x9E3779B97F4A7C15U;  // 2^64 over the golden ratio
  return static_cast<std::size_t>(((window * Spread) >> 32U) % ((SampleWindow - SampleChunk) / 16 + 1)) * 16;
}

/// Whether the counts of \p n sampled bytes are as even as random bytes':
/// Pearson's chi-square against 256 bytes alike, (256 sum c^2) / n - n, is
/// 255 for random bytes, give or take 23; at most 357 (4.5 of those above)
/// says the bytes' entropy is within 0.01 bits of 8 in a sample of 32 KiB
/// (chi-square / (2n ln 2) bits), that is, a code would save less than
/// about a thousandth of the block. O(256).
bool AsEvenAsRandom(const std::array<std::uint64_t, PackSymbols>& counts, std::uint64_t n) {
  std::uint64_t squares = 0;
  for (const std::uint64_t count : counts) {
    squares += count * count;
  }
  return 256 * squares <= (357 + n) * n;
}

}  // namespace

std::uint64_t BlockSeed(std::uint64_t fileId, std::uint64_t index) {
  unsigned char place[8];
  PutLe(place, index, 8);
  return Hash64(place, sizeof place, fileId);
}

std::size_t EncodedBlock::Size() const {
  std::size_t size = 0;
  for (std::size_t i = 0; i < count; ++i) {
    size += pieces[i].size;
  }
  return size;
}

BlockEncoder::BlockEncoder(int blockBits)
    // Room for one stream: a quarter block of the longest codes, and the
    // bytes a writer stores past its end.
    : streamRoom(((std::size_t{1} << blockBits) / PackStreams * PackMaxLengthLimit) / 8 + 8 + StreamSlack),
      streams(streamRoom * PackStreams), pairs(std::size_t{PackSymbols} * PackSymbols), entries(), head() {
  assert(blockBits >= PackMinBlockBits && blockBits <= PackMaxBlockBits);
}

EncodedBlock BlockEncoder::Stored(EncodedBlock& block, const unsigned char* data, std::size_t size) {
  head[0] = static_cast<unsigned char>(PackBlockKind::Stored);
  block.pieces[block.count++] = {head.data(), PackBlockHead};
  block.pieces[block.count++] = {data, size};
  return block;
}

EncodedBlock BlockEncoder::Encode(const unsigned char* data, std::size_t size, std::uint64_t seed) {
  EncodedBlock block;
  block.hash = Hash64(data, size, seed);
  PutLe(head.data() + 1, size, 4);
  PutLe(head.data() + 5, Low32(block.hash), 4);
  ByteTally tally;
  if (size >= SampledFrom) {
    // An early way out for bytes as even as random ones: stored before
    // they are counted whole. Else the rest is counted beside the sample.
    std::size_t sampled = 0;
    for (std::size_t window = 0; window + SampleWindow <= size; window += SampleWindow) {
      tally.Add(data + window + ChunkOffset(window / SampleWindow), SampleChunk);
      sampled += SampleChunk;
    }
    if (AsEvenAsRandom(tally.Totals(), sampled)) {
      return Stored(block, data, size);
    }
    std::size_t window = 0;
    for (; window + SampleWindow <= size; window += SampleWindow) {
      const std::size_t chunk = ChunkOffset(window / SampleWindow);
      tally.Add(data + window, chunk);
      tally.Add(data + window + chunk + SampleChunk, SampleWindow - chunk - SampleChunk);
    }
    tally.Add(data + window, size - window);
  } else {
    tally.Add(data, size);
  }
  const std::array<std::uint64_t, PackSymbols> counts = tally.Totals();
  if (counts[data[0]] == size) {
    head[0] = static_cast<unsigned char>(PackBlockKind::Repeated);
    head[PackBlockHead] = data[0];
    block.pieces[block.count++] = {head.data(), PackBlockHead + 1};
    return block;
  }
  const CodeLengths lengths = LimitedCodeLengths(counts, PackLengthLimit);
  std::uint64_t bits = 0;
  std::size_t occurring = 0;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    bits += counts[b] * lengths[b];
    occurring += counts[b] != 0 ? 1 : 0;
  }
  if (LengthBytes + StreamSizes + bits / 8 + PackStreams >= size) {  // coding does not pay
    return Stored(block, data, size);
  }
  head[0] = static_cast<unsigned char>(PackBlockKind::Coded);
  for (std::size_t i = 0; i < LengthBytes; ++i) {
    head[PackBlockHead + i] = static_cast<unsigned char>(lengths[2 * i] | (lengths[2 * i + 1] << 4U));
  }
  const std::array<std::uint16_t, PackSymbols> codes = CanonicalCodes(lengths);
  for (std::size_t b = 0; b < entries.size(); ++b) {
    entries[b] = (ReverseBits(codes[b], lengths[b]) << 5U) | lengths[b];
  }
  // Two bytes a lookup while the table of pairs is small beside the block:
  // a row of 256 entries for each byte that occurs.
  const bool byPairs = occurring * PackSymbols * sizeof(CodeEntry) <= size;
  if (byPairs) {
    PairCodes(entries.data(), counts.data(), pairs.data());
  }
  StreamsToEncode quarters;
  const std::size_t quarter = (size + PackStreams - 1) / PackStreams;
  for (int k = 0; k < PackStreams; ++k) {
    const auto at = static_cast<std::size_t>(k);
    quarters.in[at] = data + std::min(size, quarter * at);
    quarters.symbols[at] = StreamSymbols(size, k);
    quarters.out[at] = streams.data() + at * streamRoom;
  }
  quarters.codes = entries.data();
  quarters.pairs = byPairs ? pairs.data() : nullptr;
  std::array<std::size_t, PackStreams> ends{};
  EncodeStreams(quarters, ends);
  block.pieces[block.count++] = {head.data(), PackCodedHead};
  for (std::size_t k = 0; k < PackStreams; ++k) {
    PutLe(head.data() + PackBlockHead + LengthBytes + std::size_t{4} * k, ends[k], 4);
    block.pieces[block.count++] = {streams.data() + k * streamRoom, ends[k]};
  }
  return block;
}

BlockDecoder::BlockDecoder(int codeLimit, int blockBits)
    : limit(codeLimit), blockSize(std::size_t{1} << blockBits),
      frame(new unsigned char[PackCodedHead + blockSize + StreamPadding]), output(new unsigned char[blockSize]) {
  assert(limit >= 1 && limit <= PackMaxLengthLimit);
  assert(blockBits >= PackMinBlockBits && blockBits <= PackMaxBlockBits);
}

std::size_t BlockDecoder::HeadSize(unsigned char kind) {
  switch (static_cast<PackBlockKind>(kind)) {
  case PackBlockKind::Stored:
  case PackBlockKind::Repeated:
    return PackBlockHead;
  case PackBlockKind::Coded:
    return PackCodedHead;
  case PackBlockKind::End:
    break;
  }
  return 1;
}

std::string BlockDecoder::Measure(std::size_t& frameSize) const {
  const unsigned char kind = frame[0];
  if (HeadSize(kind) == 1) {
    return "it is of unknown kind " + std::to_string(kind);
  }
  const std::uint64_t size = GetLe(&frame[1], 4);
  if (size < 1 || size > blockSize) {
    return "it holds " + std::to_string(size) + " bytes, outside 1 to " + std::to_string(blockSize);
  }
  switch (static_cast<PackBlockKind>(kind)) {
  case PackBlockKind::Stored:
    frameSize = PackBlockHead + size;
    return "";
  case PackBlockKind::Repeated:
    frameSize = PackBlockHead + 1;
    return "";
  default:
    break;
  }
  const CodeLengths lengths = HeldLengths(frame.get());
  for (const std::uint8_t length : lengths) {
    if (length > limit) {
      return "it has a code length of " + std::to_string(length) + ", above the file's limit of " +
             std::to_string(limit);
    }
  }
  if (KraftSum(lengths, limit) != (std::uint64_t{1} << limit)) {
    return "its code lengths do not make a complete prefix code";
  }
  std::uint64_t total = 0;
  for (std::size_t k = 0; k < PackStreams; ++k) {
    total += StreamSize(frame.get(), k);
  }
  if (total >= size) {
    return "its streams hold " + std::to_string(total) + " bytes, not fewer than its " + std::to_string(size) +
           " (such a block is stored)";
  }
  frameSize = PackCodedHead + static_cast<std::size_t>(total);
  return "";
}

std::string BlockDecoder::Decode(std::uint64_t seed, DecodedBlock& block) {
  const auto kind = static_cast<PackBlockKind>(frame[0]);
  const auto size = static_cast<std::size_t>(GetLe(&frame[1], 4));
  const unsigned char* data = output.get();
  if (kind == PackBlockKind::Stored) {
    data = &frame[PackBlockHead];
  } else if (kind == PackBlockKind::Repeated) {
    std::memset(output.get(), frame[PackBlockHead], size);
  } else if (std::string error = DecodeCoded(size); !error.empty()) {
    return error;
  }
  const std::uint64_t hash = Hash64(data, size, seed);
  if (Low32(hash) != GetLe(&frame[5], 4)) {
    return "its checksum does not match: the file is damaged";
  }
  block = {data, size, hash};
  return "";
}

std::string BlockDecoder::DecodeCoded(std::size_t size) {
  std::array<std::size_t, PackStreams> sizes{};
  std::size_t total = 0;
  for (std::size_t k = 0; k < PackStreams; ++k) {
    sizes[k] = StreamSize(frame.get(), k);
    total += sizes[k];
  }
  unsigned char* const input = &frame[PackCodedHead];
  std::fill_n(input + total, StreamPadding, 0);
  StreamsToDecode streams;
  streams.tables = BuildTables(HeldLengths(frame.get()), size);
  std::size_t from = 0;
  std::size_t at = 0;
  for (int k = 0; k < PackStreams; ++k) {
    const auto i = static_cast<std::size_t>(k);
    streams.starts[i] = input + from;
    from += sizes[i];
    streams.symbols[i] = StreamSymbols(size, k);
    streams.out[i] = output.get() + at;
    at += streams.symbols[i];
  }
  streams.end = input + total;
  std::array<std::uint64_t, PackStreams> taken{};
  const int outside = DecodeStreams(streams, taken);
  for (int k = 0; k < PackStreams; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const std::uint64_t used = taken[i];
    const std::uint64_t room = std::uint64_t{sizes[i]} * 8;
    const std::string symbols = std::to_string(streams.symbols[i]) + " symbols";
    if (k == outside || used > room) {
      return "stream " + std::to_string(k + 1) + " ends before its " + symbols + " do";
    }
    // The stream's last byte is the one its last code ends in, and the bits
    // after that code are 0.
    if (room - used >= 8 || (used != room && (streams.starts[i][sizes[i] - 1] >> (8 - (room - used))) != 0)) {
      return "stream " + std::to_string(k + 1) + " holds bits beyond its " + symbols;
    }
  }
  return "";
}

DecodeTables BlockDecoder::BuildTables(const CodeLengths& codeLengths, std::size_t size) {
  DecodeTables tables;
  tables.limit = limit;
  tables.symbols = singleSymbols.data();
  tables.lengths = singleLengths.data();
  constexpr std::size_t MultiEntries = std::size_t{1} << MultiBits;
  const bool big = size >= 4 * MultiEntries;  // big enough to pay for a table of several codes
  // The tables of the block before serve again when its code was the same,
  // as it often is in a file whose blocks are alike.
  if (!singleSymbols.empty() && codeLengths == builtLengths && big == builtBig) {
    tables.multiples = builtMultiples ? multiples.data() : nullptr;
    return tables;
  }
  singleSymbols.resize(MultiEntries);
  singleLengths.resize(MultiEntries);
  tables.symbols = singleSymbols.data();
  tables.lengths = singleLengths.data();
  builtLengths = codeLengths;
  builtBig = big;
  builtMultiples = false;
  const std::array<std::uint16_t, PackSymbols> codes = CanonicalCodes(codeLengths);
  std::array<std::uint64_t, MultiBits + 1> perLength{};
  for (std::size_t b = 0; b < codeLengths.size(); ++b) {
    const int length = codeLengths[b];
    if (length == 0) {
      continue;
    }
    ++perLength[static_cast<std::size_t>(length)];
    for (std::size_t i = ReverseBits(codes[b], length); i < MultiEntries; i += std::size_t{1} << length) {
      singleSymbols[i] = static_cast<std::uint8_t>(b);
      singleLengths[i] = static_cast<std::uint8_t>(length);
    }
  }
  // How many of the 2^MultiBits entries of several codes would hold two
  // codes, and three, in a stream whose bytes come as often as their codes
  // say: a code of length a then one of length b take 2^(MultiBits-a-b) of
  // them. Several codes a lookup pay when a lookup would give about 1.3 or
  // more, and the block is big enough to pay for building their table.
  std::uint64_t twice = 0;
  std::uint64_t thrice = 0;
  for (int a = 1; a < MultiBits; ++a) {
    for (int b = 1; a + b <= MultiBits; ++b) {
      const std::uint64_t both = perLength[static_cast<std::size_t>(a)] * perLength[static_cast<std::size_t>(b)];
      twice += both << static_cast<unsigned>(MultiBits - a - b);
      for (int c = 1; a + b + c <= MultiBits; ++c) {
        thrice += both * perLength[static_cast<std::size_t>(c)] << static_cast<unsigned>(MultiBits - a - b - c);
      }
    }
  }
  if ((twice + thrice) * 10 < MultiEntries * 3 || !big) {
    return tables;
  }
  multiples.resize(MultiTableBytes);
  BuildMultiTable(tables, multiples.data());
  tables.multiples = multiples.data();
  builtMultiples = true;
  return tables;
}

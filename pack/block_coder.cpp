//===- pack/block_coder.cpp - One block of a packed file, coded and decoded ===//
///
/// \file
/// The block coder (counts, a limited code, four interleaved bit streams
/// written 64 bits at a time without a branch) and the block decoder (one
/// table lookup a code, four streams at once, every length and size checked).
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
constexpr std::size_t Padding = 16;                                // readable zeros past a block's streams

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

/// Bits gathered in a 64-bit word, lowest first, and stored 8 bytes at a time:
/// a store and three arithmetic steps, no branch.
struct BitWriter {
  std::uint64_t bits = 0;
  unsigned count = 0;  // bits in `bits` not yet past `at`, below 8 after Flush
  unsigned char* at;

  explicit BitWriter(unsigned char* start) : at(start) {}
  /// Adds a code entry: the reversed code in the low 16 bits, its length above.
  void Put(std::uint32_t entry) {
    bits |= std::uint64_t{entry & 0xFFFFU} << count;
    count += entry >> 16U;
  }
  void Flush() {
    Store64(at, bits);
    at += count >> 3U;
    bits >>= count & ~7U;
    count &= 7U;
  }
  /// Writes the last partial byte; the stream's end.
  unsigned char* Finish() {
    Flush();
    return at + (count != 0 ? 1 : 0);
  }
};

/// Counts the bytes of \p data in eight tables, one for each byte of a
/// word, so that a repeated byte (a space, a lead byte) does not wait for
/// its own count.
std::array<std::uint64_t, PackSymbols> CountBytes(const unsigned char* data, std::size_t size) {
  constexpr std::size_t Tables = 8;
  std::vector<std::uint32_t> tables(Tables * PackSymbols, 0);
  std::uint32_t* t = tables.data();
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const std::uint64_t low = Load64(data + i);
    const std::uint64_t high = Load64(data + i + 8);
    for (std::size_t k = 0; k < Tables; ++k) {
      ++t[k * PackSymbols + ((low >> (8 * k)) & 0xFFU)];
      ++t[k * PackSymbols + ((high >> (8 * k)) & 0xFFU)];
    }
  }
  for (; i < size; ++i) {
    ++t[data[i]];
  }
  std::array<std::uint64_t, PackSymbols> counts{};
  for (std::size_t k = 0; k < Tables; ++k) {
    for (std::size_t b = 0; b < counts.size(); ++b) {
      counts[b] += t[k * PackSymbols + b];
    }
  }
  return counts;
}

/// Codes the first \p count (a multiple of 4) bytes of \p in0 and \p in1
/// into \p w0 and \p w1, side by side, two bytes a lookup in \p pair. The
/// writers' state is kept in locals meanwhile: stores through the byte
/// pointers could otherwise change it, as far as the compiler knows, and
/// it would be read again after every store.
void EncodeTwo(const unsigned char* in0, const unsigned char* in1, std::size_t count, const std::uint32_t* pair,
               BitWriter& w0, BitWriter& w1) {
  std::uint64_t bits0 = w0.bits;
  std::uint64_t bits1 = w1.bits;
  unsigned count0 = w0.count;
  unsigned count1 = w1.count;
  unsigned char* at0 = w0.at;
  unsigned char* at1 = w1.at;
  for (std::size_t i = 0; i < count; i += 4) {
    for (std::size_t j = 0; j < 4; j += 2) {
      const std::uint32_t a = pair[(unsigned{in0[i + j]} << 8U) | in0[i + j + 1]];
      const std::uint32_t b = pair[(unsigned{in1[i + j]} << 8U) | in1[i + j + 1]];
      bits0 |= std::uint64_t{a >> 5U} << count0;
      count0 += a & 31U;
      bits1 |= std::uint64_t{b >> 5U} << count1;
      count1 += b & 31U;
    }
    Store64(at0, bits0);
    Store64(at1, bits1);
    at0 += count0 >> 3U;
    at1 += count1 >> 3U;
    bits0 >>= count0 & ~7U;
    bits1 >>= count1 & ~7U;
    count0 &= 7U;
    count1 &= 7U;
  }
  w0.bits = bits0;
  w1.bits = bits1;
  w0.count = count0;
  w1.count = count1;
  w0.at = at0;
  w1.at = at1;
}

// --- Reading ----------------------------------------------------------------

/// Bits read from the lowest of each byte on, refilled a 64-bit word at a
/// time without a branch: after a refill at least 56 bits are in.
struct BitReader {
  const unsigned char* at;
  const unsigned char* start;
  std::uint64_t bits = 0;
  unsigned count = 0;

  explicit BitReader(const unsigned char* from) : at(from), start(from) {}
  void Refill() {
    bits |= Load64(at) << count;
    at += (63 - count) >> 3U;
    count |= 56U;
  }
  /// Takes one code through \p table (symbol in the low byte, length above).
  unsigned char Decode(const std::uint16_t* table, std::uint64_t mask) {
    const std::uint16_t entry = table[bits & mask];
    const unsigned length = entry >> 8U;
    bits >>= length;
    count -= length;
    return static_cast<unsigned char>(entry);
  }
  /// Takes the codes of up to two symbols through \p pairs: both symbols in
  /// the low 16 bits, the bits they take above, and how many there are (1
  /// or 2) in the top byte. Writes two bytes at \p to and moves it past the
  /// symbols taken.
  void DecodePair(const std::uint32_t* pairs, std::uint64_t mask, unsigned char*& to) {
    const std::uint32_t entry = pairs[bits & mask];
    const auto both = static_cast<std::uint16_t>(entry);
    std::memcpy(to, &both, sizeof both);
    to += entry >> 24U;
    const unsigned length = (entry >> 16U) & 0xFFU;
    bits >>= length;
    count -= length;
  }
  [[nodiscard]] std::uint64_t Consumed() const { return static_cast<std::uint64_t>(at - start) * 8 - count; }
};

/// Decodes \p n symbols from each of the four readers into \p out: while
/// the four streams are far from their ends, all four at once, \p perRefill
/// lookups of up to two symbols each a refill (through \p pairs); then one
/// by one, a symbol a lookup (through \p single). Returns the first stream
/// that runs past its end (one of \p ends, which the padding follows), or
/// PackStreams when none does.
template <int PerRefill>
int DecodeStreams(BitReader (&readers)[PackStreams], const unsigned char* const (&ends)[PackStreams],
                  const std::size_t (&n)[PackStreams], unsigned char* const (&out)[PackStreams],
                  const std::uint16_t* single, const std::uint32_t* pairs, std::uint64_t mask) {
  unsigned char* at[PackStreams];
  const unsigned char* stop[PackStreams];  // a refill's lookups write below each stream's end
  bool fast = true;
  for (int k = 0; k < PackStreams; ++k) {
    at[k] = out[k];
    constexpr std::size_t Room = std::size_t{2} * PerRefill;  // the most bytes a refill's lookups write
    fast = fast && n[k] >= Room;
    stop[k] = out[k] + (n[k] >= Room ? n[k] - Room : 0);
  }
  while (fast && at[0] <= stop[0] && at[1] <= stop[1] && at[2] <= stop[2] && at[3] <= stop[3] &&
         readers[0].at <= ends[0] && readers[1].at <= ends[1] && readers[2].at <= ends[2] && readers[3].at <= ends[3]) {
    readers[0].Refill();
    readers[1].Refill();
    readers[2].Refill();
    readers[3].Refill();
    for (int j = 0; j < PerRefill; ++j) {
      readers[0].DecodePair(pairs, mask, at[0]);
      readers[1].DecodePair(pairs, mask, at[1]);
      readers[2].DecodePair(pairs, mask, at[2]);
      readers[3].DecodePair(pairs, mask, at[3]);
    }
  }
  for (int k = 0; k < PackStreams; ++k) {
    BitReader& r = readers[k];
    const auto room = static_cast<std::uint64_t>(ends[k] - r.start) * 8;
    for (unsigned char* end = out[k] + n[k]; at[k] < end; ++at[k]) {
      // Within the stream's bits the next word read ends at most 15 bytes past
      // its end, in the next stream or the padding.
      if (r.Consumed() > room) {
        return k;
      }
      r.Refill();
      *at[k] = r.Decode(single, mask);
    }
  }
  return PackStreams;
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
    // Room for one stream: a quarter block of the longest codes, and a word.
    : streamRoom(((std::size_t{1} << blockBits) / PackStreams * PackMaxLengthLimit) / 8 + 16),
      streams(streamRoom * PackStreams), pairs(std::size_t{PackSymbols} * PackSymbols), entries(), head() {
  assert(blockBits >= PackMinBlockBits && blockBits <= PackMaxBlockBits);
}

EncodedBlock BlockEncoder::Encode(const unsigned char* data, std::size_t size, std::uint64_t seed) {
  EncodedBlock block;
  block.hash = Hash64(data, size, seed);
  PutLe(head.data() + 1, size, 4);
  PutLe(head.data() + 5, Low32(block.hash), 4);
  const std::array<std::uint64_t, PackSymbols> counts = CountBytes(data, size);
  if (counts[data[0]] == size) {
    head[0] = static_cast<unsigned char>(PackBlockKind::Repeated);
    head[PackBlockHead] = data[0];
    block.pieces[block.count++] = {head.data(), PackBlockHead + 1};
    return block;
  }
  const CodeLengths lengths = LimitedCodeLengths(counts, PackLengthLimit);
  std::uint64_t bits = 0;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    bits += counts[b] * lengths[b];
  }
  if (LengthBytes + StreamSizes + bits / 8 + PackStreams >= size) {  // coding does not pay
    head[0] = static_cast<unsigned char>(PackBlockKind::Stored);
    block.pieces[block.count++] = {head.data(), PackBlockHead};
    block.pieces[block.count++] = {data, size};
    return block;
  }
  head[0] = static_cast<unsigned char>(PackBlockKind::Coded);
  for (std::size_t i = 0; i < LengthBytes; ++i) {
    head[PackBlockHead + i] = static_cast<unsigned char>(lengths[2 * i] | (lengths[2 * i + 1] << 4U));
  }
  const std::array<std::uint16_t, PackSymbols> codes = CanonicalCodes(lengths);
  for (std::size_t b = 0; b < entries.size(); ++b) {
    entries[b] = ReverseBits(codes[b], lengths[b]) | (std::uint32_t{lengths[b]} << 16U);
  }
  // The codes of every two bytes that occur, by the first byte times 256
  // plus the second: the code bits above 5 bits of their length. Each row
  // is one code shifted by one length, for the compiler to vectorize.
  for (std::size_t first = 0; first < PackSymbols; ++first) {
    if (lengths[first] == 0) {
      continue;
    }
    const std::uint32_t firstCode = entries[first] & 0xFFFFU;
    const std::uint32_t firstLength = lengths[first];
    std::uint32_t* row = pairs.data() + first * PackSymbols;
    for (std::size_t second = 0; second < PackSymbols; ++second) {
      const std::uint32_t code = firstCode | ((entries[second] & 0xFFFFU) << firstLength);
      row[second] = (code << 5U) | (firstLength + lengths[second]);
    }
  }
  std::array<std::size_t, PackStreams> ends{};
  EncodeStreams(data, size, ends);
  block.pieces[block.count++] = {head.data(), PackCodedHead};
  for (std::size_t k = 0; k < PackStreams; ++k) {
    PutLe(head.data() + PackBlockHead + LengthBytes + std::size_t{4} * k, ends[k], 4);
    block.pieces[block.count++] = {streams.data() + k * streamRoom, ends[k]};
  }
  return block;
}

/// Codes the four quarters of the block into the four streams at once, four
/// codes each between stores (4 x 12 bits and 7 left over fit in 64).
void BlockEncoder::EncodeStreams(const unsigned char* data, std::size_t size,
                                 std::array<std::size_t, PackStreams>& ends) {
  const std::size_t quarter = (size + PackStreams - 1) / PackStreams;
  const unsigned char* in[PackStreams];
  BitWriter writers[PackStreams] = {BitWriter(streams.data()), BitWriter(streams.data() + streamRoom),
                                    BitWriter(streams.data() + 2 * streamRoom),
                                    BitWriter(streams.data() + 3 * streamRoom)};
  std::size_t counts[PackStreams];
  for (int k = 0; k < PackStreams; ++k) {
    in[k] = data + std::min(size, quarter * static_cast<std::size_t>(k));
    counts[k] = StreamSymbols(size, k);
  }
  const std::uint32_t* e = entries.data();
  const std::size_t together = counts[PackStreams - 1] / 4 * 4;  // the last stream is the shortest
  EncodeTwo(in[0], in[1], together, pairs.data(), writers[0], writers[1]);
  EncodeTwo(in[2], in[3], together, pairs.data(), writers[2], writers[3]);
  for (int k = 0; k < PackStreams; ++k) {
    BitWriter& w = writers[k];
    for (std::size_t i = together; i < counts[k]; ++i) {
      w.Put(e[in[k][i]]);
      w.Flush();
    }
    const unsigned char* start = streams.data() + static_cast<std::size_t>(k) * streamRoom;
    ends[static_cast<std::size_t>(k)] = static_cast<std::size_t>(w.Finish() - start);
  }
}

BlockDecoder::BlockDecoder(int codeLimit, int blockBits)
    : limit(codeLimit), blockSize(std::size_t{1} << blockBits),
      frame(new unsigned char[PackCodedHead + blockSize + Padding]), output(new unsigned char[blockSize]) {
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
  std::size_t sizes[PackStreams];
  std::size_t total = 0;
  for (std::size_t k = 0; k < PackStreams; ++k) {
    sizes[k] = StreamSize(frame.get(), k);
    total += sizes[k];
  }
  unsigned char* const input = &frame[PackCodedHead];
  std::fill_n(input + total, Padding, 0);
  BuildTables(HeldLengths(frame.get()));
  BitReader readers[PackStreams] = {BitReader(input), BitReader(input + sizes[0]),
                                    BitReader(input + sizes[0] + sizes[1]),
                                    BitReader(input + sizes[0] + sizes[1] + sizes[2])};
  const unsigned char* const ends[PackStreams] = {readers[1].start, readers[2].start, readers[3].start, input + total};
  std::size_t n[PackStreams];
  unsigned char* to[PackStreams];
  std::size_t at = 0;
  for (int k = 0; k < PackStreams; ++k) {
    n[k] = StreamSymbols(size, k);
    to[k] = output.get() + at;
    at += n[k];
  }
  const std::uint64_t mask = (std::uint64_t{1} << limit) - 1;
  const int outside = limit <= 11 ? DecodeStreams<5>(readers, ends, n, to, table.data(), pairs.data(), mask)
                                  : DecodeStreams<4>(readers, ends, n, to, table.data(), pairs.data(), mask);
  for (int k = 0; k < PackStreams; ++k) {
    const std::uint64_t used = readers[k].Consumed();
    const std::uint64_t room = std::uint64_t{sizes[k]} * 8;
    if (k == outside || used > room) {
      return "stream " + std::to_string(k + 1) + " ends before its " + std::to_string(n[k]) + " symbols do";
    }
    // The stream's last byte is the one its last code ends in, and the bits
    // after that code are 0.
    if (room - used >= 8 || (used != room && (readers[k].start[sizes[k] - 1] >> (8 - (room - used))) != 0)) {
      return "stream " + std::to_string(k + 1) + " holds bits beyond its " + std::to_string(n[k]) + " symbols";
    }
  }
  return "";
}

void BlockDecoder::BuildTables(const CodeLengths& lengths) {
  table.assign(std::size_t{1} << limit, 0);
  const std::array<std::uint16_t, PackSymbols> codes = CanonicalCodes(lengths);
  for (std::size_t b = 0; b < lengths.size(); ++b) {
    const int length = lengths[b];
    if (length == 0) {
      continue;
    }
    const auto entry = static_cast<std::uint16_t>(b | (static_cast<unsigned>(length) << 8U));
    for (std::size_t i = ReverseBits(codes[b], length); i < table.size(); i += std::size_t{1} << length) {
      table[i] = entry;
    }
  }
  // Each entry's code, and the one after it when the bits left hold it whole.
  pairs.resize(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const unsigned first = table[i] >> 8U;
    const std::uint16_t next = table[i >> first];
    const unsigned second = next >> 8U;
    pairs[i] = first + second <= static_cast<unsigned>(limit)
                   ? (table[i] & 0xFFU) | ((next & 0xFFU) << 8U) | ((first + second) << 16U) | (2U << 24U)
                   : (table[i] & 0xFFU) | (first << 16U) | (1U << 24U);
  }
}

//===- pack/packed_file.cpp - Packed files, written and read --------------===//
///
/// \file
/// The file around the blocks: its header and its end, the reading of the
/// input into blocks and of a packed file into frames, and the checks that
/// tie them together (each block to its place, the end to all of them).
///
//===----------------------------------------------------------------------===//
#include "pack/packed_file.h"

#include "pack/block_pipeline.h"
#include "pack/byte_order.h"
#include "pack/checksum.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t HeaderStart = 8;       // magic, version, limit, block size, flags
constexpr std::size_t HeaderBytes = 20;      // and the file's id and the check (version 2)
constexpr std::size_t HeaderBytesV1 = 12;    // and the check (version 1)
constexpr std::size_t EndBytes = 1 + 8 + 8;  // kind, size, checksum

/// Reads until \p size bytes are in, the input ends or reading fails.
PackRead ReadFully(const PackReader& read, unsigned char* to, std::size_t size) {
  PackRead total;
  while (total.size < size) {
    const PackRead now = read(reinterpret_cast<char*>(to) + total.size, size - total.size);
    total.size += now.size;
    if (now.failed) {
      total.failed = true;
      break;
    }
    if (now.size == 0) {
      break;
    }
  }
  return total;
}

void Put(std::ostream& out, const unsigned char* data, std::size_t size, PackResult& result) {
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  result.written += size;
}

/// Adds a block's 64-bit hash to the end's checksum, as 8 bytes.
void AddBlockHash(ContentHash& blocks, std::uint64_t hash) {
  unsigned char bytes[8];
  PutLe(bytes, hash, 8);
  blocks.Add(bytes, sizeof bytes);
}

/// The reading of one packed file: its header, then its blocks through the
/// pipeline (each frame read in order, decoded and checked in a slot of its
/// own, written in order), then its end.
class FileReader {
public:
  FileReader(const PackReader& reader, std::ostream& stream, int threads)
      : read(reader), out(stream), threadCount(PipelineThreads(threads)) {}

  PackResult Run() {
    PackResult result;
    result.error = ReadAll();
    result.readFailed = readFailed;
    if (readFailed) {
      result.error.clear();  // the input could not be read to its end: that is the fault
    }
    result.read = offset;
    result.written = written;
    return result;
  }

private:
  /// A block in flight: its decoder, the frame read into it, where it is in
  /// the file, and what stopped the reading there, if anything did: a fault
  /// of the block (or of the file before its end) or a failed read, which
  /// the writer meets in its turn, after the blocks before it.
  struct Slot {
    std::optional<BlockDecoder> decoder;
    std::uint64_t index = 0;
    std::uint64_t start = 0;
    std::string error;
    bool readFailed = false;
    DecodedBlock block;
  };

  /// Reads \p size bytes; false when the input ends or fails first (and then
  /// the reading stops).
  bool Take(unsigned char* to, std::size_t size) {
    const PackRead got = ReadFully(read, to, size);
    offset += got.size;
    failing = got.failed;
    return !got.failed && got.size == size;
  }

  /// A file that ends at the byte read last, \p where ("inside the end").
  [[nodiscard]] std::string CutShort(const std::string& where) const {
    return "it ends early, at byte " + std::to_string(offset) + ", " + where + ": the file is cut short";
  }

  std::string ReadAll() {
    if (std::string error = ReadHeader(); !error.empty()) {
      readFailed = failing;
      return error;
    }
    std::vector<Slot> slots(PipelineSlots(threadCount));
    std::string error;   // where the writer stopped
    bool ended = false;  // no more frames: the end, or the reading stopped at a slot
    PipelineStages stages;
    stages.read = [&](std::size_t at) { return !ended && ReadFrame(slots[at], ended); };
    stages.code = [&](std::size_t at) { DecodeFrame(slots[at]); };
    stages.write = [&](std::size_t at) { return WriteBlock(slots[at], error); };
    RunBlockPipeline(stages, threadCount, slots.size());
    if (!error.empty() || readFailed || !atEnd || !out) {
      return error;  // after a failed write, empty: the caller reports it
    }
    return ReadEnd();
  }

  /// Reads the next frame into \p slot. False at the end of the blocks
  /// (the end's kind read); true with a frame read whole or with what
  /// stopped the reading in the slot, which sets \p ended.
  bool ReadFrame(Slot& slot, bool& ended) {
    if (!slot.decoder) {
      slot.decoder.emplace(limit, blockBits);
    }
    slot.index = ++blocks;
    slot.start = offset;
    slot.error.clear();
    slot.readFailed = false;
    unsigned char* frame = slot.decoder->Frame();
    const std::string inside = "inside block " + std::to_string(slot.index);
    std::size_t head = 1;
    std::size_t frameSize = 0;
    if (!Take(frame, 1)) {
      slot.error = CutShort((slot.index == 1 ? "after the header" : "after block " + std::to_string(slot.index - 1)) +
                            " and before the end");
    } else if (frame[0] == static_cast<unsigned char>(PackBlockKind::End)) {
      atEnd = true;
      ended = true;
      return false;
    } else if (head = BlockDecoder::HeadSize(frame[0]); !Take(frame + 1, head - 1)) {
      slot.error = CutShort(inside);
    } else if (std::string fault = slot.decoder->Measure(frameSize); !fault.empty()) {
      slot.error = Where(slot) + fault;
    } else if (!Take(frame + head, frameSize - head)) {
      slot.error = CutShort(inside);
    }
    slot.readFailed = failing;
    ended = failing || !slot.error.empty();
    return true;
  }

  /// "block N (at byte M): ", the place of \p slot's block in messages.
  static std::string Where(const Slot& slot) {
    return "block " + std::to_string(slot.index) + " (at byte " + std::to_string(slot.start) + "): ";
  }

  /// Decodes and checks the frame read whole into \p slot, its checksum
  /// seeded by the block's place.
  void DecodeFrame(Slot& slot) const {
    if (!slot.error.empty() || slot.readFailed) {
      return;
    }
    const std::uint64_t seed = version == 1 ? 0 : BlockSeed(fileId, slot.index);
    if (std::string fault = slot.decoder->Decode(seed, slot.block); !fault.empty()) {
      slot.error = Where(slot) + fault;
    }
  }

  /// Writes \p slot's block, which matched its checksum, and adds it to the
  /// end's checksum; false, with the slot's fault in \p error, when the
  /// reading stopped there, and after a failed write.
  bool WriteBlock(const Slot& slot, std::string& error) {
    if (slot.readFailed) {
      readFailed = true;
      return false;
    }
    if (!slot.error.empty()) {
      error = slot.error;
      return false;
    }
    if (version == 1) {
      endHash->Add(slot.block.data, slot.block.size);
    } else {
      AddBlockHash(*endHash, slot.block.hash);
    }
    out.write(reinterpret_cast<const char*>(slot.block.data), static_cast<std::streamsize>(slot.block.size));
    written += slot.block.size;
    return static_cast<bool>(out);
  }

  std::string ReadHeader() {
    unsigned char header[HeaderBytes] = {};
    const bool whole = Take(header, HeaderStart);
    // A file that stops within the magic, and agrees with it so far, is cut.
    if (std::memcmp(header, PackMagic, std::min<std::size_t>(offset, sizeof PackMagic)) != 0) {
      return NotPacked();
    }
    if (!whole) {
      return CutShort("inside the header");
    }
    version = header[4];
    if (version != 1 && version != PackVersion) {
      return "packed in format version " + std::to_string(version) + "; this program reads versions 1 and " +
             std::to_string(PackVersion);
    }
    const std::size_t checked = (version == 1 ? HeaderBytesV1 : HeaderBytes) - 4;
    if (!Take(header + HeaderStart, checked + 4 - HeaderStart)) {
      return CutShort("inside the header");
    }
    if (GetLe(header + checked, 4) != Low32(Hash64(header, checked))) {
      return "its header's check does not match: the file is damaged";
    }
    limit = header[5];
    if (limit < 1 || limit > PackMaxLengthLimit) {
      return "its code length limit " + std::to_string(limit) + " is outside 1 to " +
             std::to_string(PackMaxLengthLimit);
    }
    blockBits = header[6];
    if (blockBits < PackMinBlockBits || blockBits > PackMaxBlockBits) {
      return "its block size 2^" + std::to_string(blockBits) + " is outside 2^" + std::to_string(PackMinBlockBits) +
             " to 2^" + std::to_string(PackMaxBlockBits);
    }
    if (header[7] != 0) {
      return "its header has flags " + std::to_string(header[7]) + " this program does not know";
    }
    // Version 1 ties no block to its file or place: its checksums are
    // unseeded, and its end checks the content itself.
    fileId = version == 1 ? 0 : GetLe(header + HeaderStart, 8);
    endHash.emplace(fileId);
    return "";
  }

  static std::string NotPacked() { return "not a packed file (it does not start with the bytes 89 48 55 46)"; }

  std::string ReadEnd() {
    unsigned char end[EndBytes - 1];
    if (!Take(end, sizeof end)) {
      readFailed = failing;
      return CutShort("inside the end");
    }
    const std::uint64_t size = GetLe(end, 8);
    if (size != written) {
      return "its end gives the size " + std::to_string(size) + " but the blocks hold " + std::to_string(written) +
             " bytes";
    }
    if (GetLe(end + 8, 8) != endHash->Value()) {
      return "the checksum of the content does not match: the file is damaged";
    }
    unsigned char more = 0;
    const PackRead after = read(reinterpret_cast<char*>(&more), 1);
    readFailed = after.failed;
    if (after.size != 0) {
      return "bytes follow the end of the packed data (at byte " + std::to_string(offset) + ")";
    }
    return "";
  }

  const PackReader& read;
  std::ostream& out;
  int threadCount;
  // Version 2: the hash of the blocks' hashes, seeded by the file's id;
  // version 1: the hash of the content.
  std::optional<ContentHash> endHash;
  int version = 0;
  int limit = 0;
  int blockBits = 0;
  std::uint64_t fileId = 0;
  std::uint64_t offset = 0;   // bytes read
  std::uint64_t blocks = 0;   // blocks whose reading began
  std::uint64_t written = 0;  // by the writer
  bool failing = false;       // the last read failed
  bool readFailed = false;    // a read failed where the writer got to
  bool atEnd = false;         // the end's kind has been read
};

}  // namespace

PackResult PackStream(const PackReader& read, std::ostream& out, const PackOptions& options) {
  assert(options.blockBits >= PackMinBlockBits && options.blockBits <= PackMaxBlockBits);
  unsigned char header[HeaderBytes] = {};
  std::memcpy(header, PackMagic, sizeof PackMagic);
  header[4] = PackVersion;
  header[5] = PackLengthLimit;
  header[6] = static_cast<unsigned char>(options.blockBits);
  PutLe(header + HeaderStart, options.fileId, 8);
  PutLe(header + HeaderBytes - 4, Low32(Hash64(header, HeaderBytes - 4)), 4);
  // A block in flight: its bytes, its place, and its encoder with the frame.
  struct Slot {
    std::vector<unsigned char> bytes;
    std::size_t size = 0;
    std::uint64_t index = 0;
    std::optional<BlockEncoder> encoder;
    EncodedBlock coded;
  };
  const int threads = PipelineThreads(options.threads);
  std::vector<Slot> slots(PipelineSlots(threads));
  const std::size_t blockSize = std::size_t{1} << options.blockBits;
  ContentHash blocks(options.fileId);  // the end's checksum, of the blocks' hashes
  PackResult result;
  std::uint64_t index = 0;
  bool ended = false;  // the input ended or failed
  PipelineStages stages;
  stages.read = [&](std::size_t at) {
    Slot& slot = slots[at];
    if (ended) {
      return false;
    }
    slot.bytes.resize(blockSize);
    const PackRead got = ReadFully(read, slot.bytes.data(), blockSize);
    result.read += got.size;
    result.readFailed = got.failed;  // neither the block being read nor the end is written
    ended = got.failed || got.size < blockSize;
    slot.size = got.size;
    slot.index = ++index;
    return !got.failed && got.size != 0;
  };
  stages.code = [&](std::size_t at) {
    Slot& slot = slots[at];
    if (!slot.encoder) {
      slot.encoder.emplace(options.blockBits);
    }
    slot.coded = slot.encoder->Encode(slot.bytes.data(), slot.size, BlockSeed(options.fileId, slot.index));
  };
  stages.write = [&](std::size_t at) {
    const Slot& slot = slots[at];
    if (slot.index == 1) {
      Put(out, header, sizeof header, result);
    }
    for (std::size_t i = 0; i < slot.coded.count; ++i) {
      Put(out, slot.coded.pieces[i].data, slot.coded.pieces[i].size, result);
    }
    AddBlockHash(blocks, slot.coded.hash);
    return static_cast<bool>(out);
  };
  RunBlockPipeline(stages, threads, slots.size());
  if (result.readFailed || !out) {
    return result;
  }
  if (result.written == 0) {
    Put(out, header, sizeof header, result);  // no block: the header goes out with the end
  }
  unsigned char end[EndBytes];
  end[0] = static_cast<unsigned char>(PackBlockKind::End);
  PutLe(end + 1, result.read, 8);
  PutLe(end + 9, blocks.Value(), 8);
  Put(out, end, sizeof end, result);
  return result;
}

PackResult UnpackStream(const PackReader& read, std::ostream& out, const UnpackOptions& options) {
  return FileReader(read, out, options.threads).Run();
}

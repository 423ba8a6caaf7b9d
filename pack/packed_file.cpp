//===- pack/packed_file.cpp - Packed files, written and read --------------===//
///
/// \file
/// The file around the blocks: its header and its end, the writing of blocks
/// and the reading of a packed file step by step, the checks that tie them
/// together (each block to its place, the end to all of them), and the
/// reading of an input into blocks and of a packed file into frames through
/// the pipeline of pack/block_pipeline.h.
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
#include <random>
#include <vector>

namespace {

constexpr std::size_t HeaderStart = 8;                // magic, version, limit, block size, flags
constexpr std::size_t HeaderBytes = PackHeaderBytes;  // and the file's id and the check (version 2)
constexpr std::size_t HeaderBytesV1 = 12;             // and the check (version 1)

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

/// Adds a block's 64-bit hash to the end's checksum, as 8 bytes.
void AddBlockHash(ContentHash& blocks, std::uint64_t hash) {
  unsigned char bytes[8];
  PutLe(bytes, hash, 8);
  blocks.Add(bytes, sizeof bytes);
}

std::string NotPacked() { return "not a packed file (it does not start with the bytes 89 48 55 46)"; }

}  // namespace

std::uint64_t RandomFileId() {
  std::random_device random;
  const std::uint64_t high = random();
  return (high << 32U) | random();
}

PackWriter::PackWriter(const PackOptions& options, Coding coding)
    : blockBits(options.blockBits), fileId(options.fileId), blocks(std::make_unique<ContentHash>(options.fileId)) {
  assert(options.blockBits >= PackMinBlockBits && options.blockBits <= PackMaxBlockBits);
  if (coding == Coding::Here) {
    encoder.emplace(options.blockBits);
  }
  std::memcpy(header.data(), PackMagic, sizeof PackMagic);
  header[4] = PackVersion;
  header[5] = PackLengthLimit;
  header[6] = static_cast<unsigned char>(options.blockBits);
  PutLe(header.data() + HeaderStart, options.fileId, 8);
  PutLe(header.data() + HeaderBytes - 4, Low32(Hash64(header.data(), HeaderBytes - 4)), 4);
}

EncodedBlock PackWriter::Block(const unsigned char* data, std::size_t size) {
  assert(size >= 1 && size <= BlockSize());
  assert(encoder);
  const EncodedBlock coded = encoder->Encode(data, size, Seed(index + 1));
  Count(coded, size);
  return coded;
}

void PackWriter::Count(const EncodedBlock& coded, std::size_t size) {
  ++index;
  AddBlockHash(*blocks, coded.hash);
  total += size;
}

ByteSpan PackWriter::End() {
  end[0] = static_cast<unsigned char>(PackBlockKind::End);
  PutLe(end.data() + 1, total, 8);
  PutLe(end.data() + 9, blocks->Value(), 8);
  return {end.data(), end.size()};
}

UnpackReader::UnpackReader(Frames kept) : frames(kept) { Expect(Step::HeaderStart, header.data(), HeaderStart); }

UnpackReader::~UnpackReader() = default;

void UnpackReader::Expect(Step next, unsigned char* to, std::size_t size) {
  step = next;
  at = to;
  want = size;
  have = 0;
}

std::string UnpackReader::Take(std::size_t size, DecodedBlock& block) {
  assert(size >= 1 && size <= Wanted());
  have += size;
  offset += size;
  std::string error = Advance(block);
  if (!error.empty()) {
    Expect(Step::Failed, nullptr, 0);
  }
  return error;
}

/// Finishes the steps whose bytes are all in; a step that wants none (a
/// block of an unknown kind has no head) is finished at once.
std::string UnpackReader::Advance(DecodedBlock& block) {
  if (step == Step::HeaderStart) {
    // A file that stops within the magic, and agrees with it so far, is cut.
    if (std::memcmp(header.data(), PackMagic, std::min<std::size_t>(have, sizeof PackMagic)) != 0) {
      return NotPacked();
    }
  }
  while (have == want && step != Step::Pending && step != Step::EndRead && step != Step::Done && step != Step::Failed) {
    std::string error;
    switch (step) {
    case Step::HeaderStart:
      error = ReadHeaderStart();
      break;
    case Step::HeaderRest:
      error = ReadHeader();
      break;
    case Step::Kind:
      error = ReadKind();
      break;
    case Step::Head:
      error = ReadHead();
      break;
    case Step::Frame:
      error = ReadFrame(block);
      break;
    case Step::End:
      error = ReadEnd();
      break;
    case Step::Pending:
    case Step::EndRead:
    case Step::Done:
    case Step::Failed:
      break;
    }
    if (!error.empty()) {
      return error;
    }
  }
  return "";
}

std::string UnpackReader::ReadHeaderStart() {
  version = header[4];
  if (version != 1 && version != PackVersion) {
    return "packed in format version " + std::to_string(version) + "; this program reads versions 1 and " +
           std::to_string(PackVersion);
  }
  const std::size_t checked = (version == 1 ? HeaderBytesV1 : HeaderBytes) - 4;
  Expect(Step::HeaderRest, header.data() + HeaderStart, checked + 4 - HeaderStart);
  return "";
}

std::string UnpackReader::ReadHeader() {
  const std::size_t checked = (version == 1 ? HeaderBytesV1 : HeaderBytes) - 4;
  if (GetLe(header.data() + checked, 4) != Low32(Hash64(header.data(), checked))) {
    return "its header's check does not match: the file is damaged";
  }
  limit = header[5];
  if (limit < 1 || limit > PackMaxLengthLimit) {
    return "its code length limit " + std::to_string(limit) + " is outside 1 to " + std::to_string(PackMaxLengthLimit);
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
  fileId = version == 1 ? 0 : GetLe(header.data() + HeaderStart, 8);
  decoder = std::make_unique<BlockDecoder>(limit, blockBits);
  endHash = std::make_unique<ContentHash>(fileId);
  start = offset;
  Expect(Step::Kind, decoder->Frame(), 1);
  return "";
}

std::string UnpackReader::ReadKind() {
  unsigned char* frame = decoder->Frame();
  if (frame[0] == static_cast<unsigned char>(PackBlockKind::End)) {
    Expect(Step::End, end.data(), end.size());
    return "";
  }
  head = BlockDecoder::HeadSize(frame[0]);
  Expect(Step::Head, frame + 1, head - 1);
  return "";
}

std::string UnpackReader::ReadHead() {
  std::size_t frameSize = 0;
  if (std::string error = decoder->Measure(frameSize); !error.empty()) {
    return "block " + std::to_string(index + 1) + " (at byte " + std::to_string(start) + "): " + error;
  }
  Expect(Step::Frame, decoder->Frame() + head, frameSize - head);
  return "";
}

std::string UnpackReader::ReadFrame(DecodedBlock& block) {
  if (frames == Frames::Deferred) {
    Expect(Step::Pending, nullptr, 0);  // till TakeFrame
    return "";
  }
  PendingFrame frame{nullptr, index + 1, start, version == 1 ? 0 : BlockSeed(fileId, index + 1), offset};
  frame.decoder = std::move(decoder);
  DecodedBlock decoded;
  std::string error = DecodeFrame(frame, decoded);
  decoder = std::move(frame.decoder);
  if (!error.empty()) {
    return error;
  }
  Accept(decoded);
  index = frame.number;
  block = decoded;
  start = offset;
  Expect(Step::Kind, decoder->Frame(), 1);
  return "";
}

PendingFrame UnpackReader::TakeFrame(std::unique_ptr<BlockDecoder> next) {
  assert(step == Step::Pending);
  PendingFrame frame{std::move(decoder), index + 1, start, version == 1 ? 0 : BlockSeed(fileId, index + 1), offset};
  decoder = next ? std::move(next) : std::make_unique<BlockDecoder>(limit, blockBits);
  index = frame.number;
  start = offset;
  Expect(Step::Kind, decoder->Frame(), 1);
  return frame;
}

std::string UnpackReader::DecodeFrame(const PendingFrame& frame, DecodedBlock& block) {
  if (std::string error = frame.decoder->Decode(frame.seed, block); !error.empty()) {
    return "block " + std::to_string(frame.number) + " (at byte " + std::to_string(frame.start) + "): " + error;
  }
  return "";
}

void UnpackReader::Accept(const DecodedBlock& block) {
  if (version == 1) {
    endHash->Add(block.data, block.size);
  } else {
    AddBlockHash(*endHash, block.hash);
  }
  ++given;
  written += block.size;
}

std::string UnpackReader::ReadEnd() {
  if (frames == Frames::Deferred) {
    Expect(Step::EndRead, nullptr, 0);  // till CheckEnd
    return "";
  }
  return CheckEnd();
}

std::string UnpackReader::CheckEnd() {
  const std::uint64_t size = GetLe(end.data(), 8);
  if (size != written) {
    return "its end gives the size " + std::to_string(size) + " but the blocks hold " + std::to_string(written) +
           " bytes";
  }
  if (GetLe(end.data() + 8, 8) != endHash->Value()) {
    return "the checksum of the content does not match: the file is damaged";
  }
  Expect(Step::Done, nullptr, 0);
  return "";
}

std::string UnpackReader::CutShort(const std::string& where) const {
  return "it ends early, at byte " + std::to_string(offset) + ", " + where + ": the file is cut short";
}

std::string UnpackReader::Ended() const {
  switch (step) {
  case Step::HeaderStart:
  case Step::HeaderRest:
    return CutShort("inside the header");
  case Step::Kind:
    return CutShort((index == 0 ? "after the header" : "after block " + std::to_string(index)) + " and before the end");
  case Step::Head:
  case Step::Frame:
    return CutShort("inside block " + std::to_string(index + 1));
  case Step::End:
    return CutShort("inside the end");
  case Step::Pending:
  case Step::EndRead:
  case Step::Done:
  case Step::Failed:
    break;
  }
  return "";
}

std::string UnpackReader::Trailing() const {
  return "bytes follow the end of the packed data (at byte " + std::to_string(offset) + ")";
}

PackResult PackStream(const PackReader& read, std::ostream& out, const PackOptions& options) {
  PackWriter writer(options, PackWriter::Coding::Elsewhere);
  // A block in flight: its bytes, its place, and its encoder with the frame.
  struct Slot {
    std::vector<unsigned char> bytes;
    std::size_t size = 0;
    std::uint64_t index = 0;
    std::uint64_t read = 0;  // the input's bytes up to its end
    std::optional<BlockEncoder> encoder;
    EncodedBlock coded;
  };
  const int threads = PipelineThreads(options.threads);
  std::vector<Slot> slots(PipelineSlots(threads));
  PackResult result;
  const auto put = [&out, &result](ByteSpan bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data), static_cast<std::streamsize>(bytes.size));
    result.written += bytes.size;
  };
  std::uint64_t index = 0;
  bool ended = false;  // the input ended or failed
  PipelineStages stages;
  stages.read = [&](std::size_t at) {
    Slot& slot = slots[at];
    if (ended) {
      return false;
    }
    slot.bytes.resize(writer.BlockSize());
    const PackRead got = ReadFully(read, slot.bytes.data(), slot.bytes.size());
    result.read += got.size;
    result.readFailed = got.failed;  // neither the block being read nor the end is written
    ended = got.failed || got.size < slot.bytes.size();
    slot.size = got.size;
    slot.index = ++index;
    slot.read = result.read;
    return !got.failed && got.size != 0;
  };
  stages.code = [&](std::size_t at) {
    Slot& slot = slots[at];
    if (!slot.encoder) {
      slot.encoder.emplace(options.blockBits);
    }
    slot.coded = slot.encoder->Encode(slot.bytes.data(), slot.size, writer.Seed(slot.index));
  };
  stages.write = [&](std::size_t at) {
    const Slot& slot = slots[at];
    if (slot.index == 1) {
      put(writer.Header());
    }
    for (std::size_t i = 0; i < slot.coded.count; ++i) {
      put(slot.coded.pieces[i]);
    }
    writer.Count(slot.coded, slot.size);
    ++result.blocks;
    if (options.progress) {
      options.progress(slot.read);
    }
    return static_cast<bool>(out);  // a failed write is the caller's to report
  };
  RunBlockPipeline(stages, threads, slots.size());
  if (result.readFailed || !out) {
    return result;
  }
  if (result.blocks == 0) {
    put(writer.Header());  // no block: the header goes out with the end
  }
  put(writer.End());
  return result;
}

namespace {

/// A block in flight through UnpackStream: its frame in its decoder, its
/// bytes once decoded, and what stopped the reading at it, if anything did:
/// a fault of the file or a failed read, which the writer meets in its turn,
/// after the blocks before it.
struct UnpackSlot {
  PendingFrame frame;
  DecodedBlock block;
  std::string error;
  bool readFailed = false;
};

/// Reads the next frame of the file \p reader reads through \p read into
/// \p slot: true with a frame, or with what stopped the reading (which sets
/// \p ended); false, and \p ended, once the end is read.
bool ReadFrameInto(UnpackReader& reader, const PackReader& read, UnpackSlot& slot, bool& ended) {
  slot.error.clear();
  slot.readFailed = false;
  while (!ended) {
    if (reader.Pending()) {
      slot.frame = reader.TakeFrame(std::move(slot.frame.decoder));
      return true;
    }
    if (reader.EndRead()) {
      ended = true;
      return false;
    }
    const std::size_t wanted = reader.Wanted();
    const PackRead got = ReadFully(read, reader.Space(), wanted);
    DecodedBlock none;  // a deferring reader gives no block
    std::string error = got.size > 0 ? reader.Take(got.size, none) : "";
    slot.readFailed = got.failed;
    slot.error = !error.empty() || got.size == wanted ? error : reader.Ended();
    ended = slot.readFailed || !slot.error.empty();
  }
  return slot.readFailed || !slot.error.empty();
}

/// After the blocks of \p reader's file: its end checked, and one read more
/// to see that nothing follows it, into \p result.
void CheckTheEnd(UnpackReader& reader, const PackReader& read, PackResult& result) {
  result.error = reader.CheckEnd();
  if (result.error.empty()) {
    unsigned char more = 0;
    const PackRead after = read(reinterpret_cast<char*>(&more), 1);
    result.readFailed = after.failed;
    if (after.size != 0) {
      result.error = reader.Trailing();
    }
  }
}

}  // namespace

PackResult UnpackStream(const PackReader& read, std::ostream& out, const UnpackOptions& options) {
  UnpackReader reader(UnpackReader::Frames::Deferred);
  const int threads = PipelineThreads(options.threads);
  std::vector<UnpackSlot> slots(PipelineSlots(threads));
  PackResult result;
  bool ended = false;  // the end, a fault or a failed read has been met
  PipelineStages stages;
  stages.read = [&](std::size_t at) { return ReadFrameInto(reader, read, slots[at], ended); };
  stages.code = [&](std::size_t at) {
    UnpackSlot& slot = slots[at];
    if (slot.error.empty() && !slot.readFailed) {
      slot.error = UnpackReader::DecodeFrame(slot.frame, slot.block);
    }
  };
  stages.write = [&](std::size_t at) {
    const UnpackSlot& slot = slots[at];
    if (slot.readFailed) {
      result.readFailed = true;
      return false;
    }
    if (!slot.error.empty()) {
      result.error = slot.error;
      return false;
    }
    reader.Accept(slot.block);
    out.write(reinterpret_cast<const char*>(slot.block.data), static_cast<std::streamsize>(slot.block.size));
    result.written += slot.block.size;
    ++result.blocks;
    if (options.progress) {
      options.progress(slot.frame.end);
    }
    return static_cast<bool>(out);  // a failed write is the caller's to report
  };
  RunBlockPipeline(stages, threads, slots.size());
  if (result.error.empty() && !result.readFailed && out && reader.EndRead()) {
    CheckTheEnd(reader, read, result);
  }
  if (result.readFailed) {
    result.error.clear();  // the input could not be read to its end: that is the fault
  }
  result.read = reader.Offset();
  return result;
}

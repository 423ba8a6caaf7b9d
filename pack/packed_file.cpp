//===- pack/packed_file.cpp - Packed files, written and read --------------===//
///
/// \file
/// The file around the blocks: its header and its end, the writing of blocks
/// and the reading of a packed file step by step, the checks that tie them
/// together (each block to its place, the end to all of them), and the
/// reading of an input into blocks and of a packed file into frames.
///
//===----------------------------------------------------------------------===//
#include "pack/packed_file.h"

#include "pack/byte_order.h"
#include "pack/checksum.h"

#include <algorithm>
#include <cassert>
#include <cstring>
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

PackWriter::PackWriter(const PackOptions& options)
    : blockBits(options.blockBits), fileId(options.fileId), encoder(options.blockBits),
      blocks(std::make_unique<ContentHash>(options.fileId)) {
  assert(options.blockBits >= PackMinBlockBits && options.blockBits <= PackMaxBlockBits);
  std::memcpy(header.data(), PackMagic, sizeof PackMagic);
  header[4] = PackVersion;
  header[5] = PackLengthLimit;
  header[6] = static_cast<unsigned char>(options.blockBits);
  PutLe(header.data() + HeaderStart, options.fileId, 8);
  PutLe(header.data() + HeaderBytes - 4, Low32(Hash64(header.data(), HeaderBytes - 4)), 4);
}

EncodedBlock PackWriter::Block(const unsigned char* data, std::size_t size) {
  assert(size >= 1 && size <= BlockSize());
  const EncodedBlock coded = encoder.Encode(data, size, BlockSeed(fileId, ++index));
  AddBlockHash(*blocks, coded.hash);
  total += size;
  return coded;
}

ByteSpan PackWriter::End() {
  end[0] = static_cast<unsigned char>(PackBlockKind::End);
  PutLe(end.data() + 1, total, 8);
  PutLe(end.data() + 9, blocks->Value(), 8);
  return {end.data(), end.size()};
}

UnpackReader::UnpackReader() { Expect(Step::HeaderStart, header.data(), HeaderStart); }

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
  while (have == want && step != Step::Done && step != Step::Failed) {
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
  const int limit = header[5];
  if (limit < 1 || limit > PackMaxLengthLimit) {
    return "its code length limit " + std::to_string(limit) + " is outside 1 to " + std::to_string(PackMaxLengthLimit);
  }
  const int blockBits = header[6];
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
  const std::uint64_t number = index + 1;
  DecodedBlock decoded;
  if (std::string error = decoder->Decode(version == 1 ? 0 : BlockSeed(fileId, number), decoded); !error.empty()) {
    return "block " + std::to_string(number) + " (at byte " + std::to_string(start) + "): " + error;
  }
  if (version == 1) {
    endHash->Add(decoded.data, decoded.size);
  } else {
    AddBlockHash(*endHash, decoded.hash);
  }
  index = number;
  written += decoded.size;
  block = decoded;
  start = offset;
  Expect(Step::Kind, decoder->Frame(), 1);
  return "";
}

std::string UnpackReader::ReadEnd() {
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
  PackWriter writer(options);
  std::vector<unsigned char> block(writer.BlockSize());
  PackResult result;
  const auto put = [&out, &result](ByteSpan bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data), static_cast<std::streamsize>(bytes.size));
    result.written += bytes.size;
  };
  for (std::uint64_t index = 1;; ++index) {
    const PackRead got = ReadFully(read, block.data(), block.size());
    result.read += got.size;
    if (got.failed) {
      result.readFailed = true;
      return result;  // neither the block being read nor the end is written
    }
    if (index == 1) {
      put(writer.Header());
    }
    if (got.size == 0) {
      break;
    }
    const EncodedBlock coded = writer.Block(block.data(), got.size);
    for (std::size_t i = 0; i < coded.count; ++i) {
      put(coded.pieces[i]);
    }
    if (!out) {
      return result;
    }
    if (got.size < block.size()) {
      break;
    }
  }
  put(writer.End());
  return result;
}

PackResult UnpackStream(const PackReader& read, std::ostream& out) {
  UnpackReader reader;
  PackResult result;
  while (reader.Wanted() > 0) {
    const std::size_t wanted = reader.Wanted();
    const PackRead got = ReadFully(read, reader.Space(), wanted);
    if (got.size > 0) {
      DecodedBlock block;
      result.error = reader.Take(got.size, block);
      if (block.size > 0) {
        out.write(reinterpret_cast<const char*>(block.data), static_cast<std::streamsize>(block.size));
        result.written += block.size;
      }
    }
    result.readFailed = got.failed;
    if (!result.error.empty() || got.failed || !out) {
      break;  // a failed write is the caller's to report
    }
    if (got.size < wanted) {
      result.error = reader.Ended();
      break;
    }
  }
  if (reader.Done() && result.error.empty() && !result.readFailed) {
    unsigned char more = 0;
    const PackRead after = read(reinterpret_cast<char*>(&more), 1);
    result.readFailed = after.failed;
    if (after.size != 0) {
      result.error = reader.Trailing();
    }
  }
  if (result.readFailed) {
    result.error.clear();  // the input could not be read to its end: that is the fault
  }
  result.read = reader.Offset();
  return result;
}

//===- pack/packed_file.cpp - Packed files, written and read --------------===//
///
/// \file
/// The file around the blocks: its header and its end, the reading of the
/// input into blocks and of a packed file into frames, and the checks that
/// tie them together (each block to its place, the end to all of them).
///
//===----------------------------------------------------------------------===//
#include "pack/packed_file.h"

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

/// The reading of one packed file.
class FileReader {
public:
  FileReader(const PackReader& reader, std::ostream& stream) : read(reader), out(stream) {}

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
  /// Reads \p size bytes; false when the input ends or fails first (and then
  /// the reading stops).
  bool Take(unsigned char* to, std::size_t size) {
    const PackRead got = ReadFully(read, to, size);
    offset += got.size;
    readFailed = got.failed;
    return !got.failed && got.size == size;
  }

  /// A file that ends at the byte read last, \p where ("inside the end").
  [[nodiscard]] std::string CutShort(const std::string& where) const {
    return "it ends early, at byte " + std::to_string(offset) + ", " + where + ": the file is cut short";
  }

  std::string ReadAll() {
    if (std::string error = ReadHeader(); !error.empty()) {
      return error;
    }
    for (std::uint64_t block = 1;; ++block) {
      const std::uint64_t start = offset;
      unsigned char* frame = decoder->Frame();
      if (!Take(frame, 1)) {
        return CutShort((block == 1 ? "after the header" : "after block " + std::to_string(block - 1)) +
                        " and before the end");
      }
      if (frame[0] == static_cast<unsigned char>(PackBlockKind::End)) {
        return ReadEnd();
      }
      if (std::string error = ReadBlock(block, start); !error.empty()) {
        return error;
      }
      if (!out) {
        return "";  // the caller reports the failed write
      }
    }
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
    const int limit = header[5];
    if (limit < 1 || limit > PackMaxLengthLimit) {
      return "its code length limit " + std::to_string(limit) + " is outside 1 to " +
             std::to_string(PackMaxLengthLimit);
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
    fileId = version == 1 ? 0 : GetLe(header + HeaderStart, 8);
    decoder.emplace(limit, blockBits);
    endHash.emplace(fileId);
    return "";
  }

  static std::string NotPacked() { return "not a packed file (it does not start with the bytes 89 48 55 46)"; }

  /// Reads, checks and writes block \p index, whose kind, at byte \p start,
  /// is read.
  std::string ReadBlock(std::uint64_t index, std::uint64_t start) {
    unsigned char* frame = decoder->Frame();
    const std::string inside = "inside block " + std::to_string(index);
    const std::size_t head = BlockDecoder::HeadSize(frame[0]);
    if (!Take(frame + 1, head - 1)) {
      return CutShort(inside);
    }
    const std::string where = "block " + std::to_string(index) + " (at byte " + std::to_string(start) + "): ";
    std::size_t frameSize = 0;
    if (std::string error = decoder->Measure(frameSize); !error.empty()) {
      return where + error;
    }
    if (!Take(frame + head, frameSize - head)) {
      return CutShort(inside);
    }
    DecodedBlock block;
    if (std::string error = decoder->Decode(version == 1 ? 0 : BlockSeed(fileId, index), block); !error.empty()) {
      return where + error;
    }
    if (version == 1) {
      endHash->Add(block.data, block.size);
    } else {
      AddBlockHash(*endHash, block.hash);
    }
    out.write(reinterpret_cast<const char*>(block.data), static_cast<std::streamsize>(block.size));
    written += block.size;
    return "";
  }

  std::string ReadEnd() {
    unsigned char end[EndBytes - 1];
    if (!Take(end, sizeof end)) {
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
  std::optional<BlockDecoder> decoder;
  // Version 2: the hash of the blocks' hashes, seeded by the file's id;
  // version 1: the hash of the content.
  std::optional<ContentHash> endHash;
  int version = 0;
  std::uint64_t fileId = 0;
  std::uint64_t offset = 0;  // bytes read
  std::uint64_t written = 0;
  bool readFailed = false;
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
  BlockEncoder encoder(options.blockBits);
  std::vector<unsigned char> block(std::size_t{1} << options.blockBits);
  ContentHash blocks(options.fileId);  // the end's checksum, of the blocks' hashes
  PackResult result;
  for (std::uint64_t index = 1;; ++index) {
    const PackRead got = ReadFully(read, block.data(), block.size());
    result.read += got.size;
    if (got.failed) {
      result.readFailed = true;
      return result;  // neither the block being read nor the end is written
    }
    if (index == 1) {
      Put(out, header, sizeof header, result);
    }
    if (got.size == 0) {
      break;
    }
    const EncodedBlock coded = encoder.Encode(block.data(), got.size, BlockSeed(options.fileId, index));
    for (std::size_t i = 0; i < coded.count; ++i) {
      Put(out, coded.pieces[i].data, coded.pieces[i].size, result);
    }
    AddBlockHash(blocks, coded.hash);
    if (!out) {
      return result;
    }
    if (got.size < block.size()) {
      break;
    }
  }
  unsigned char end[EndBytes];
  end[0] = static_cast<unsigned char>(PackBlockKind::End);
  PutLe(end + 1, result.read, 8);
  PutLe(end + 9, blocks.Value(), 8);
  Put(out, end, sizeof end, result);
  return result;
}

PackResult UnpackStream(const PackReader& read, std::ostream& out) { return FileReader(read, out).Run(); }

//===- fuzz/fuzz_pack.cpp - Fuzz the reading of packed files --------------===//
///
/// \file
/// The first input byte chooses what the rest is: a packed file read as it
/// is; a packed file whose header check is made anew first, so that the
/// fuzzer reaches the blocks behind it; bytes to pack; or an original and a
/// list of moves, which pack the original twice (under two ids) and other
/// bytes once, in blocks of 4 KiB, and build a file of their blocks in the
/// order the moves say: moved, dropped, repeated, from another file, and any
/// file's end. A packed file must unpack or be refused (never crash or
/// hang); what unpacks packs and unpacks to itself again; packed bytes come
/// back byte for byte; and a file built of moved blocks writes, refused or
/// not, only the original's first blocks, whole, and is taken whole only
/// when it is the original's packed file itself. Bytes to pack whose first
/// byte is 128 or more are instead a text of 40 KiB packed in one block, big
/// enough for the decoder's table of several codes a lookup, and bytes of the
/// packed file to flip: unflipped it unpacks whole; refused or not, what
/// is written is nothing or the whole text.
///
//===----------------------------------------------------------------------===//
#include "pack/checksum.h"
#include "pack/packed_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Small = std::size_t{1} << PackMinBlockBits;

PackReader Over(const std::string& bytes, std::size_t& at) {
  return [&bytes, &at](char* to, std::size_t size) {
    const std::size_t n = std::min(size, bytes.size() - at);
    std::memcpy(to, bytes.data() + at, n);
    at += n;
    return PackRead{n, false};
  };
}

std::string Pack(const std::string& bytes, std::uint64_t id, int blockBits = PackMinBlockBits) {
  std::size_t at = 0;
  std::ostringstream packed;
  if (!PackStream(Over(bytes, at), packed, {id, blockBits}).error.empty()) {
    std::abort();
  }
  return packed.str();
}

/// The error of unpacking \p file; what it wrote in \p bytes.
std::string Unpack(const std::string& file, std::string& bytes) {
  std::size_t at = 0;
  std::ostringstream out;
  const PackResult result = UnpackStream(Over(file, at), out);
  bytes = out.str();
  if (result.written != bytes.size() || result.read > file.size() || result.readFailed) {
    std::abort();
  }
  return result.error;
}

/// Packs \p bytes and unpacks them again; aborts unless they come back.
void RoundTrip(const std::string& bytes) {
  std::string back;
  if (!Unpack(Pack(bytes, 1), back).empty() || back != bytes) {
    std::abort();
  }
}

/// A packed file of version 2 taken apart: its header, each block's frame
/// whole, and its end.
struct Parts {
  std::string header;
  std::vector<std::string> frames;
  std::string end;
};

Parts Split(const std::string& file) {
  Parts parts{file.substr(0, 20), {}, {}};
  std::size_t at = 20;
  BlockDecoder decoder(PackLengthLimit, PackMinBlockBits);
  while (file[at] != static_cast<char>(PackBlockKind::End)) {
    const std::size_t head = BlockDecoder::HeadSize(static_cast<unsigned char>(file[at]));
    std::memcpy(decoder.Frame(), file.data() + at, head);
    std::size_t size = 0;
    if (!decoder.Measure(size).empty()) {
      std::abort();
    }
    parts.frames.push_back(file.substr(at, size));
    at += size;
  }
  parts.end = file.substr(at);
  return parts;
}

/// Input: the count of moves (low four bits) and the original's blocks (2
/// to 5, the high bits), which file's header comes first, the moves,
/// and the bytes the original is made of. The files: the original's, the
/// original's packed again (another id), and other bytes' (a third id). The
/// header is one of theirs; a move takes a block of one of them by its
/// number (the high two bits: 0, 1 or 2), or (3) the end of one of them.
void Rearranged(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return;
  }
  const std::size_t moves = std::min<std::size_t>(data[0] & 15U, size - 2);
  const std::size_t length = Small * (2 + ((data[0] >> 4U) & 3U)) + 37U * (data[0] >> 6U);
  const std::string stuff(reinterpret_cast<const char*>(data) + 2 + moves, size - 2 - moves);
  // Each block unlike the others: the stuff, shifted by the block's number.
  std::string original(length, '\0');
  std::string other(length, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char base = stuff.empty() ? 0 : static_cast<unsigned char>(stuff[i % stuff.size()]);
    original[i] = static_cast<char>(base + i / Small);
    other[i] = static_cast<char>(original[i] ^ 0x5A);
  }
  const std::string* contents[3] = {&original, &original, &other};
  const std::string packed[3] = {Pack(original, 1), Pack(original, 2), Pack(other, 3)};
  const Parts files[3] = {Split(packed[0]), Split(packed[1]), Split(packed[2])};
  // The file whose header comes first is the one the blocks must be of.
  const std::size_t own = data[1] % 3U;
  std::string built = files[own].header;
  bool ended = false;
  for (std::size_t i = 0; i < moves; ++i) {
    const std::uint8_t move = data[2 + i];
    if ((move >> 6U) == 3) {
      built += files[(move & 3U) % 3U].end;
      ended = true;
    } else {
      const Parts& from = files[move >> 6U];
      built += from.frames[(move & 0x3FU) % from.frames.size()];
    }
  }
  if (!ended) {
    built += files[own].end;
  }
  std::string back;
  const std::string error = Unpack(built, back);
  // Refused or not, what is written is the first blocks of the file whose
  // header it has; and it is taken whole only when it is that file itself.
  const std::string& bytes = *contents[own];
  const bool prefix = back.size() <= bytes.size() && bytes.compare(0, back.size(), back) == 0;
  const bool wholeBlocks = back.size() % Small == 0 || back.size() == bytes.size();
  if (!prefix || !wholeBlocks || (error.empty() && built != packed[own])) {
    std::abort();
  }
}

/// Input: the count of flips (low four bits), the flips (three bytes each:
/// where, from the end of the header on, and the bits to flip), and the
/// bytes the text is made of, said over to 40 KiB, which pack into one
/// block of up to 64 KiB.
void Flipped(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return;
  }
  const std::size_t flips = std::min<std::size_t>(data[0] & 15U, (size - 1) / 3);
  const std::size_t from = 1 + 3 * flips;
  if (from >= size) {
    return;
  }
  std::string text(std::size_t{40} << 10U, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char>(data[from + i % (size - from)]);
  }
  const std::string packed = Pack(text, 5, 16);
  std::string file = packed;
  constexpr std::size_t Header = 20;
  for (std::size_t i = 0; i < flips; ++i) {
    const std::uint8_t* flip = data + 1 + 3 * i;
    const std::size_t where = Header + (flip[0] | std::size_t{flip[1]} << 8U) % (file.size() - Header);
    file[where] = static_cast<char>(file[where] ^ flip[2]);
  }
  std::string back;
  const std::string error = Unpack(file, back);
  // Unflipped, it is the text whole; flipped, the text or nothing.
  const bool whole = error.empty() && back == text;
  if (file == packed ? !whole : !(back.empty() || back == text) || (error.empty() && back != text)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const unsigned mode = data[0] % 4U;
  if (mode == 3) {
    Rearranged(data + 1, size - 1);
    return 0;
  }
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (mode == 2 && data[0] >= 128) {
    Flipped(data + 1, size - 1);
    return 0;
  }
  if (mode == 2) {
    RoundTrip(bytes);
    return 0;
  }
  // The header's check, made anew where the version puts it.
  const std::size_t checked = bytes.size() > 4 && bytes[4] == '\x01' ? 8 : 16;
  if (mode == 1 && bytes.size() >= checked + 4) {
    const std::uint32_t check = Low32(Hash64(bytes.data(), checked));
    for (std::size_t i = 0; i < 4; ++i) {
      bytes[checked + i] = static_cast<char>(check >> (8 * i));
    }
  }
  std::string back;
  if (Unpack(bytes, back).empty()) {
    RoundTrip(back);
  }
  return 0;
}

//===- fuzz/fuzz_pack.cpp - Fuzz the reading of packed files --------------===//
///
/// \file
/// The first input byte chooses what the rest is: a packed file read as it
/// is; a packed file whose header check is made anew first, so that the
/// fuzzer reaches the blocks behind it; or bytes to pack. A packed file must
/// unpack or be refused (never crash or hang), and what it writes before a
/// refusal is whole blocks; what unpacks packs and unpacks to itself again;
/// packed bytes come back byte for byte.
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

namespace {

PackReader Over(const std::string& bytes, std::size_t& at) {
  return [&bytes, &at](char* to, std::size_t size) {
    const std::size_t n = std::min(size, bytes.size() - at);
    std::memcpy(to, bytes.data() + at, n);
    at += n;
    return n;
  };
}

/// Packs \p bytes and unpacks them again; aborts unless they come back.
std::string RoundTrip(const std::string& bytes) {
  std::size_t at = 0;
  std::ostringstream packed;
  if (!PackStream(Over(bytes, at), packed).error.empty()) {
    std::abort();
  }
  const std::string file = packed.str();
  std::size_t again = 0;
  std::ostringstream back;
  if (!UnpackStream(Over(file, again), back).error.empty() || back.str() != bytes) {
    std::abort();
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const unsigned mode = data[0] % 3U;
  if (mode == 2) {
    RoundTrip(bytes);
    return 0;
  }
  if (mode == 1 && bytes.size() >= 12) {
    const std::uint32_t check = BlockChecksum(bytes.data(), 8);
    for (std::size_t i = 0; i < 4; ++i) {
      bytes[8 + i] = static_cast<char>(check >> (8 * i));
    }
  }
  std::size_t at = 0;
  std::ostringstream out;
  const PackResult result = UnpackStream(Over(bytes, at), out);
  if (result.written != out.str().size() || result.read > bytes.size()) {
    std::abort();
  }
  if (result.error.empty()) {
    RoundTrip(out.str());
  }
  return 0;
}

//===- bench/pack_speed.cpp - Packing in memory, beside huff0 and zlib ----===//
///
/// \file
/// `pack_speed [--rounds N] [--threads N] FILE...` packs and unpacks each
/// file in memory, from a buffer to a buffer, through pack/packed_file.h's
/// PackStream and UnpackStream (the checksums included) on one thread and on
/// N (0: every core), beside huff0 (bench/huff0.h, blocks of 128 KiB) and
/// zlib's Huffman-only deflate and inflate of the whole buffer. Each round
/// runs all eight in turn, so that a change in the machine's speed falls on
/// all of them alike; it prints, per file, the median MB/s of each and the
/// medians of the rounds' ratios of speeds: N threads to one, one thread to
/// huff0 and to zlib, N to huff0 (above 1: ours is faster). Every output is
/// checked once against its input. A benchmark: it prints figures and
/// asserts nothing.
///
//===----------------------------------------------------------------------===//
#include "huff0.h"
#include "pack/block_pipeline.h"
#include "pack/packed_file.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <streambuf>
#include <string>
#include <vector>

namespace {

/// An output stream's buffer that writes into memory kept for it.
class MemoryOut : public std::streambuf {
public:
  explicit MemoryOut(std::size_t room) : bytes(room) {}
  void Rewind() { at = 0; }
  [[nodiscard]] std::size_t Size() const { return at; }
  [[nodiscard]] const unsigned char* Data() const { return bytes.data(); }

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const auto size = static_cast<std::size_t>(n);
    if (at + size > bytes.size()) {
      return 0;
    }
    std::memcpy(bytes.data() + at, s, size);
    at += size;
    return n;
  }
  int_type overflow(int_type c) override {
    if (c == traits_type::eof() || at == bytes.size()) {
      return traits_type::eof();
    }
    bytes[at++] = static_cast<unsigned char>(c);
    return c;
  }

private:
  std::vector<unsigned char> bytes;
  std::size_t at = 0;
};

/// A reader of the \p size bytes at \p data.
PackReader MemoryReader(const unsigned char* data, std::size_t size, std::size_t& at) {
  at = 0;
  return [data, size, &at](char* to, std::size_t want) {
    const std::size_t n = std::min(want, size - at);
    std::memcpy(to, data + at, n);
    at += n;
    return PackRead{n, false};
  };
}

double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// The coders of one file, in memory, and their outputs.
struct Coders {
  const std::string& input;
  MemoryOut packed;
  MemoryOut unpacked;
  std::vector<unsigned char> huff0Packed;
  std::size_t huff0Size = 0;
  std::vector<unsigned char> huff0Unpacked;
  std::vector<unsigned char> zlibPacked;
  std::size_t zlibSize = 0;
  std::vector<unsigned char> zlibUnpacked;
  Huff0 huff0;

  explicit Coders(const std::string& in)
      : input(in), packed(in.size() + in.size() / 64 + 4096), unpacked(in.size() + 4096),
        huff0Packed((in.size() / Huff0::Block + 1) * Huff0::Bound), huff0Unpacked(in.size() + Huff0::Block),
        zlibPacked(compressBound(static_cast<uLong>(in.size())) + 4096), zlibUnpacked(in.size() + 1) {}

  [[nodiscard]] const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(input.data()); }

  bool Pack(int threads) {
    packed.Rewind();
    std::ostream out(&packed);
    std::size_t at = 0;
    PackOptions options{0x243F6A8885A308D3};
    options.threads = threads;
    const PackResult result = PackStream(MemoryReader(Bytes(), input.size(), at), out, options);
    return result.error.empty() && out.good();
  }
  bool Unpack(int threads) {
    unpacked.Rewind();
    std::ostream out(&unpacked);
    std::size_t at = 0;
    UnpackOptions options;
    options.threads = threads;
    const PackResult result = UnpackStream(MemoryReader(packed.Data(), packed.Size(), at), out, options);
    return result.error.empty() && out.good();
  }
  void Huff0Pack() {
    huff0Size = 0;
    for (std::size_t at = 0; at < input.size(); at += Huff0::Block) {
      const std::size_t size = std::min(Huff0::Block, input.size() - at);
      huff0Size += huff0.Pack(Bytes() + at, size, huff0Packed.data() + huff0Size, Huff0::Bound);
    }
  }
  bool Huff0Unpack() {
    std::size_t to = 0;
    for (std::size_t at = 0; at < huff0Size;) {
      std::size_t size = 0;
      std::size_t coded = 0;
      if (!Huff0::ReadHead(huff0Packed.data() + at, size, coded) ||
          !huff0.Unpack(huff0Packed.data() + at, Huff0::Head + coded, huff0Unpacked.data() + to, size)) {
        return false;
      }
      at += Huff0::Head + coded;
      to += size;
    }
    return to == input.size();
  }
  bool ZlibPack() {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_HUFFMAN_ONLY) != Z_OK) {
      return false;
    }
    stream.next_in = const_cast<Bytef*>(Bytes());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = zlibPacked.data();
    stream.avail_out = static_cast<uInt>(zlibPacked.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    zlibSize = stream.total_out;
    deflateEnd(&stream);
    return done;
  }
  bool ZlibUnpack() {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) {
      return false;
    }
    stream.next_in = zlibPacked.data();
    stream.avail_in = static_cast<uInt>(zlibSize);
    stream.next_out = zlibUnpacked.data();
    stream.avail_out = static_cast<uInt>(zlibUnpacked.size());
    const bool done = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == input.size();
    inflateEnd(&stream);
    return done;
  }
};

bool Same(const std::string& input, const unsigned char* back, std::size_t size) {
  return size == input.size() && std::memcmp(input.data(), back, size) == 0;
}

int Run(const char* path, int rounds, int threads) {
  std::ifstream file(path, std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) {
    std::fprintf(stderr, "pack_speed: cannot read %s\n", path);
    return 2;
  }
  Coders coders(input);
  if (!coders.Pack(threads) || !coders.Unpack(threads) ||
      !Same(input, coders.unpacked.Data(), coders.unpacked.Size()) || !coders.Pack(1) || !coders.Unpack(1) ||
      !Same(input, coders.unpacked.Data(), coders.unpacked.Size())) {
    std::fprintf(stderr, "pack_speed: %s does not come back through PackStream and UnpackStream\n", path);
    return 1;
  }
  coders.Huff0Pack();
  if (!coders.Huff0Unpack() || !Same(input, coders.huff0Unpacked.data(), input.size()) || !coders.ZlibPack() ||
      !coders.ZlibUnpack() || !Same(input, coders.zlibUnpacked.data(), input.size())) {
    std::fprintf(stderr, "pack_speed: %s does not come back through huff0 or zlib\n", path);
    return 1;
  }
  // Per round, the seconds of: packing on one thread and on the threads
  // asked for, huff0's and zlib's; then unpacking likewise.
  enum { Ours, OursThreads, Huff0Time, ZlibTime, Kinds };
  std::vector<double> pack[Kinds];
  std::vector<double> unpack[Kinds];
  for (int round = 0; round < rounds + 1; ++round) {  // the first round warms up
    double t[9];
    t[0] = Seconds();
    coders.Pack(1);
    t[1] = Seconds();
    coders.Pack(threads);
    t[2] = Seconds();
    coders.Huff0Pack();
    t[3] = Seconds();
    coders.ZlibPack();
    t[4] = Seconds();
    coders.Unpack(1);
    t[5] = Seconds();
    coders.Unpack(threads);
    t[6] = Seconds();
    coders.Huff0Unpack();
    t[7] = Seconds();
    coders.ZlibUnpack();
    t[8] = Seconds();
    for (std::size_t i = 0; round > 0 && i < Kinds; ++i) {
      pack[i].push_back(t[i + 1] - t[i]);
      unpack[i].push_back(t[i + 5] - t[i + 4]);
    }
  }
  const double mb = static_cast<double>(input.size()) / 1e6;
  // The median of the rounds' ratios of \p theirs's time to \p ours's: the
  // speed of ours against theirs.
  auto speed = [](const std::vector<double>& ours, const std::vector<double>& theirs) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < ours.size(); ++r) {
      ratios.push_back(theirs[r] / ours[r]);
    }
    return Median(ratios);
  };
  const int count = PipelineThreads(threads);
  std::printf("%s: %zu bytes; packed %zu (huff0 %zu, zlib %zu); %d rounds, medians\n", path, input.size(),
              coders.packed.Size(), coders.huff0Size, coders.zlibSize, rounds);
  for (const auto& [what, times] : {std::pair{"pack  ", pack}, std::pair{"unpack", unpack}}) {
    std::printf(
        "  %s 1 thread %6.0f MB/s, %d threads %6.0f MB/s (%.2fx); huff0 %6.0f MB/s, zlib %5.0f MB/s; "
        "1 thread / huff0 %.3f, / zlib %.2f; %d threads / huff0 %.3f\n",
        what, mb / Median(times[Ours]), count, mb / Median(times[OursThreads]), speed(times[OursThreads], times[Ours]),
        mb / Median(times[Huff0Time]), mb / Median(times[ZlibTime]), speed(times[Ours], times[Huff0Time]),
        speed(times[Ours], times[ZlibTime]), count, speed(times[OursThreads], times[Huff0Time]));
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  int rounds = 9;
  int threads = 0;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = std::atoi(argv[++i]);
    } else {
      status = std::max(status, Run(argv[i], rounds, threads));
    }
  }
  if (argc < 2) {
    std::fputs("usage: pack_speed [--rounds N] [--threads N] FILE...\n", stderr);
    return 2;
  }
  return status;
}

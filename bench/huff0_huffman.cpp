//===- bench/huff0_huffman.cpp - zstd's Huffman coder, for comparison -----===//
///
/// \file
/// The fastest Huffman coder at hand, huff0 (the one inside zstd), as a
/// benchmark's reference: `huff0_huffman pack` writes standard input in
/// blocks of 128 KiB (huff0's largest), each coded by HUF_compress4X_repeat
/// with a table of its own (four streams, 11 bits at most), stored when that
/// does not make it smaller, and `huff0_huffman unpack` writes them back
/// through HUF_decompress4X_hufOnly_wksp; BMI2 where the processor has it.
/// A block is its size and its coded size (4 bytes each) and its bytes; no
/// checksum. huff0 is zstd's internal interface: its functions are declared
/// here, as Debian's libzstd-dev (1.5.4) builds them into libzstd.a.
///
//===----------------------------------------------------------------------===//
#include "huff0.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "huff0_huffman: %s\n", what);
  return 2;
}

bool WriteAll(const void* data, std::size_t size) { return std::fwrite(data, 1, size, stdout) == size; }

int Pack() {
  Huff0 huff0;
  std::vector<unsigned char> in(Huff0::Block);
  std::vector<unsigned char> out(Huff0::Bound);
  for (;;) {
    const std::size_t got = std::fread(in.data(), 1, in.size(), stdin);
    if (got == 0) {
      break;
    }
    const std::size_t coded = huff0.Pack(in.data(), got, out.data(), out.size());
    if (!WriteAll(out.data(), coded)) {
      return Fail("cannot write");
    }
    if (got < in.size()) {
      break;
    }
  }
  return std::ferror(stdin) != 0 ? Fail("cannot read") : 0;
}

int Unpack() {
  Huff0 huff0;
  std::vector<unsigned char> in(Huff0::Bound);
  std::vector<unsigned char> out(Huff0::Block);
  for (;;) {
    const std::size_t head = std::fread(in.data(), 1, Huff0::Head, stdin);
    if (head == 0) {
      return 0;
    }
    std::size_t size = 0;
    std::size_t coded = 0;
    if (head != Huff0::Head || !Huff0::ReadHead(in.data(), size, coded) ||
        std::fread(in.data() + Huff0::Head, 1, coded, stdin) != coded) {
      return Fail("the stream is cut short or damaged");
    }
    if (!huff0.Unpack(in.data(), Huff0::Head + coded, out.data(), size)) {
      return Fail("a block is damaged");
    }
    if (!WriteAll(out.data(), size)) {
      return Fail("cannot write");
    }
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 2 && std::strcmp(argv[1], "pack") == 0) {
    return Pack();
  }
  if (argc == 2 && std::strcmp(argv[1], "unpack") == 0) {
    return Unpack();
  }
  return Fail("usage: huff0_huffman pack|unpack < INPUT > OUTPUT");
}

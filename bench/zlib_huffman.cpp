//===- bench/zlib_huffman.cpp - zlib's Huffman-only deflate, for comparison -===//
///
/// \file
/// The reference of the packing benchmark: `zlib_huffman deflate` writes
/// standard input as a raw deflate stream coded by Huffman codes alone
/// (deflateInit2 with level 9, Z_DEFLATED, -15, 9, Z_HUFFMAN_ONLY), and
/// `zlib_huffman inflate` writes such a stream back; both stream through
/// 256 KiB buffers as huffman-trace --compress and --decompress do.
///
//===----------------------------------------------------------------------===//
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t Chunk = std::size_t{256} * 1024;

int Fail(const char* what) {
  std::fprintf(stderr, "zlib_huffman: %s\n", what);
  return 2;
}

bool WriteAll(const unsigned char* data, std::size_t size) { return std::fwrite(data, 1, size, stdout) == size; }

int Deflate() {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_HUFFMAN_ONLY) != Z_OK) {
    return Fail("deflateInit2 failed");
  }
  std::vector<unsigned char> in(Chunk);
  std::vector<unsigned char> out(Chunk);
  int flush = Z_NO_FLUSH;
  do {
    const std::size_t got = std::fread(in.data(), 1, in.size(), stdin);
    flush = got < in.size() ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = in.data();
    stream.avail_in = static_cast<uInt>(got);
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      if (!WriteAll(out.data(), out.size() - stream.avail_out)) {
        return Fail("cannot write");
      }
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&stream);
  return 0;
}

int Inflate() {
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) {
    return Fail("inflateInit2 failed");
  }
  std::vector<unsigned char> in(Chunk);
  std::vector<unsigned char> out(Chunk);
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    const std::size_t got = std::fread(in.data(), 1, in.size(), stdin);
    if (got == 0) {
      return Fail("the stream ends early");
    }
    stream.next_in = in.data();
    stream.avail_in = static_cast<uInt>(got);
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      status = inflate(&stream, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
        return Fail("the stream is damaged");
      }
      if (!WriteAll(out.data(), out.size() - stream.avail_out)) {
        return Fail("cannot write");
      }
    } while (stream.avail_out == 0 && status != Z_STREAM_END);
  }
  inflateEnd(&stream);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 2 && std::strcmp(argv[1], "deflate") == 0) {
    return Deflate();
  }
  if (argc == 2 && std::strcmp(argv[1], "inflate") == 0) {
    return Inflate();
  }
  return Fail("usage: zlib_huffman deflate|inflate < INPUT > OUTPUT");
}

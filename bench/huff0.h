//===- bench/huff0.h - huff0, zstd's Huffman coder, block by block -*- C++ -*-===//
///
/// \file
/// The benchmarks' reference coder: huff0, the Huffman coder inside zstd,
/// whose functions libzstd.a (Debian's libzstd-dev, 1.5.4) holds but no
/// public header declares; they are declared here as that version defines
/// them. A block of up to Huff0::Block bytes is its size and its coded size
/// (4 bytes each, little-endian) and its bytes: coded by
/// HUF_compress4X_repeat with a table of its own (four streams, codes of 11
/// bits at most), or stored when coding does not make it smaller (coded
/// size equal to its size); decoded by HUF_decompress4X_hufOnly_wksp. No
/// checksum. BMI2 where the processor has it, as zstd takes it.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_BENCH_HUFF0_H
#define HUFFMAN_BENCH_HUFF0_H

#include <zstd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
/// zstd 1.5.4's lib/common/huf.h, as built into libzstd.a.
using HUF_CElt = std::size_t;
using HUF_DTable = std::uint32_t;
enum HUF_repeat { HUF_repeat_none, HUF_repeat_check, HUF_repeat_valid };
enum { HUF_flags_bmi2 = 1 };
std::size_t HUF_compress4X_repeat(void* dst, std::size_t dstSize, const void* src, std::size_t srcSize,
                                  unsigned maxSymbolValue, unsigned tableLog, void* workSpace, std::size_t wkspSize,
                                  HUF_CElt* hufTable, HUF_repeat* repeat, int flags);
std::size_t HUF_decompress4X_hufOnly_wksp(HUF_DTable* dctx, void* dst, std::size_t dstSize, const void* cSrc,
                                          std::size_t cSrcSize, void* workSpace, std::size_t wkspSize, int flags);
}

/// huff0's coder and decoder with their work spaces, a block at a time.
class Huff0 {
public:
  static constexpr std::size_t Block = std::size_t{128} * 1024;  ///< huff0's largest block
  static constexpr std::size_t Head = 8;                         ///< a block's size and coded size
  static constexpr std::size_t Bound = Head + Block;             ///< a block's bytes at most

  Huff0() : work(WorkWords), table(TableEntries), decoding(DecodingEntries) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    flags = __builtin_cpu_supports("bmi2") != 0 ? HUF_flags_bmi2 : 0;
#endif
  }

  /// Codes the \p size bytes at \p in (1 to Block) into \p out (\p room
  /// bytes, at least Bound): the block's bytes.
  std::size_t Pack(const unsigned char* in, std::size_t size, unsigned char* out, std::size_t room) {
    HUF_repeat repeat = HUF_repeat_none;
    std::size_t coded = HUF_compress4X_repeat(out + Head, room - Head, in, size, 255, 11, work.data(),
                                              work.size() * sizeof(work[0]), table.data(), &repeat, flags);
    if (ZSTD_isError(coded) != 0 || coded <= 1 || coded >= size) {  // not smaller, or one byte repeated
      std::memcpy(out + Head, in, size);
      coded = size;
    }
    Put(out, size);
    Put(out + 4, coded);
    return Head + coded;
  }

  /// The size and coded size of the block whose head is at \p in; false when
  /// they are out of range.
  static bool ReadHead(const unsigned char* in, std::size_t& size, std::size_t& coded) {
    size = Get(in);
    coded = Get(in + 4);
    return size >= 1 && size <= Block && coded >= 1 && coded <= size;
  }

  /// Decodes the block of \p length bytes at \p in into \p out (its size);
  /// false when it is damaged.
  bool Unpack(const unsigned char* in, std::size_t length, unsigned char* out, std::size_t size) {
    std::size_t coded = 0;
    if (!ReadHead(in, size, coded) || length != Head + coded) {
      return false;
    }
    if (coded == size) {
      std::memcpy(out, in + Head, size);
      return true;
    }
    decoding[0] = 12 * 0x1000001U;  // the table's header: its largest table log, as zstd sets it
    const std::size_t decoded = HUF_decompress4X_hufOnly_wksp(decoding.data(), out, size, in + Head, coded, work.data(),
                                                              work.size() * sizeof(work[0]), flags);
    return ZSTD_isError(decoded) == 0 && decoded == size;
  }

private:
  static constexpr std::size_t WorkWords = 4096;                              // 32 KiB: more than either needs
  static constexpr std::size_t TableEntries = 256 + 2;                        // HUF_CTABLE_SIZE_ST(255)
  static constexpr std::size_t DecodingEntries = 1 + (std::size_t{1} << 12);  // HUF_DTABLE_SIZE(12)

  static void Put(unsigned char* at, std::size_t value) {
    for (int i = 0; i < 4; ++i) {
      at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
  }
  static std::size_t Get(const unsigned char* at) {
    std::size_t value = 0;
    for (int i = 0; i < 4; ++i) {
      value |= std::size_t{at[i]} << (8 * i);
    }
    return value;
  }

  std::vector<std::uint64_t> work;
  std::vector<HUF_CElt> table;
  std::vector<HUF_DTable> decoding;
  int flags = 0;
};

#endif  // HUFFMAN_BENCH_HUFF0_H

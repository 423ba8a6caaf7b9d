//===- pack/processor.h - What the processor offers the coders --*- C++ -*-===//
///
/// \file
/// The instructions the block coder's loops may use beyond their target's
/// baseline, asked of the processor once, at run time, so that one binary
/// runs everywhere and takes the faster loops where they exist.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_PROCESSOR_H
#define HUFFMAN_PACK_PROCESSOR_H

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
/// The coder's loops are built a second time for BMI2 and LZCNT (shifts by
/// any register, a count of leading zeros in one instruction) and AVX2
/// (eight shifts of eight amounts at once, for its tables).
#define HUFFMAN_PACK_BMI2 1
#define HUFFMAN_PACK_BMI2_TARGET __attribute__((target("avx2,bmi,bmi2,lzcnt")))
#endif

/// Whether the processor (and the system, for AVX2's registers) runs BMI1,
/// BMI2, LZCNT and AVX2: then the loops built for them are taken. Asked
/// once; false where they are not built. O(1).
bool ProcessorHasAvx2Bmi2();

#endif  // HUFFMAN_PACK_PROCESSOR_H

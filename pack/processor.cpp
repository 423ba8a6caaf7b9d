//===- pack/processor.cpp - What the processor offers the coders ----------===//
///
/// \file
/// ProcessorHasAvx2Bmi2 from the compiler's own reading of CPUID (which also
/// asks the system whether it keeps AVX's registers), and CPUID itself for
/// LZCNT, which not every compiler's reading names.
///
//===----------------------------------------------------------------------===//
#include "pack/processor.h"

#if defined(HUFFMAN_PACK_BMI2)
#include <cpuid.h>
#endif

bool ProcessorHasAvx2Bmi2() {
#if defined(HUFFMAN_PACK_BMI2)
  static const bool has = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") == 0 || __builtin_cpu_supports("bmi") == 0 ||
        __builtin_cpu_supports("bmi2") == 0) {
      return false;
    }
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    // Extended leaf 1: ECX bit 5 is LZCNT.
    return __get_cpuid(0x80000001U, &a, &b, &c, &d) != 0 && ((c >> 5U) & 1U) != 0;
  }();
  return has;
#else
  return false;
#endif
}

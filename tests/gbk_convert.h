//===- tests/gbk_convert.h - GBK read by the system ------------*- C++ -*-===//
///
/// \file
/// GbkToUtf8, the system's own conversion of GBK text to UTF-8 (code page 936
/// on Windows, the C library's iconv elsewhere), against which the tests check
/// the GBK the programs write; gbk_convert.cpp keeps the system's headers to
/// itself.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TESTS_GBK_CONVERT_H
#define HUFFMAN_TESTS_GBK_CONVERT_H

#include <string>

/// \p text (GBK) in UTF-8, by the system's conversion; a failing test
/// expectation when it is not GBK or the system has no GBK. O(size).
std::string GbkToUtf8(const std::string& text);

#endif  // HUFFMAN_TESTS_GBK_CONVERT_H

//===- tests/text_util.h - Small text helpers of the tests -----*- C++ -*-===//
#ifndef HUFFMAN_TESTS_TEXT_UTIL_H
#define HUFFMAN_TESTS_TEXT_UTIL_H

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

/// The whole content of the file at \p path, byte for byte.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// \p text with every \p from replaced by \p to.
inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

#endif  // HUFFMAN_TESTS_TEXT_UTIL_H

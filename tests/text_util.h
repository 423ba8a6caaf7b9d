//===- tests/text_util.h - Small text helpers of the tests -----*- C++ -*-===//
#ifndef HUFFMAN_TESTS_TEXT_UTIL_H
#define HUFFMAN_TESTS_TEXT_UTIL_H

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

/// The whole content of the file at \p path, byte for byte.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The UTF-8 form of \p codePoint, written out here rather than taken from the
/// library.
inline std::string Utf8(std::uint32_t codePoint) {
  std::string text;
  auto put = [&text](std::uint32_t value) { text += static_cast<char>(static_cast<unsigned char>(value)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
  return text;
}

/// The decimal words of the \p count numbers from \p from on.
inline std::vector<std::string> Numbers(int from, int count) {
  std::vector<std::string> numbers;
  for (int i = 0; i < count; ++i) {
    numbers.push_back(std::to_string(from + i));
  }
  return numbers;
}

/// \p text with every \p from replaced by \p to.
inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

/// The first \p size bytes of a line of Chinese and English words said over
/// and over, cut wherever the size falls, inside a character too.
inline std::string RepeatedText(std::size_t size) {
  std::string text;
  while (text.size() < size) {
    text += "哈夫曼树 Huffman tree, 最小堆 min-heap; ";
  }
  text.resize(size);
  return text;
}

/// A fresh path in the system's temporary folder; nothing is made there.
inline std::filesystem::path ScratchPath(std::string_view stem) {
  static std::atomic<unsigned> made{0};
  static const unsigned run = std::random_device{}();
  return std::filesystem::temp_directory_path() /
         (std::string(stem) + "-" + std::to_string(run) + "-" + std::to_string(made++));
}

/// A file holding the given bytes, removed when it goes out of scope.
struct ScratchFile {
  explicit ScratchFile(const std::string& bytes) : path(ScratchPath("huffman-test").string()) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  std::string path;
};

/// An empty folder, removed when it goes out of scope.
struct ScratchFolder {
  ScratchFolder() : path(ScratchPath("huffman-folder").string()) { std::filesystem::create_directory(path); }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string path;
};

#endif  // HUFFMAN_TESTS_TEXT_UTIL_H

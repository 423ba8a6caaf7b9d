//===- tests/gbk_convert.cpp - GBK read by the system ---------------------===//
#include "gbk_convert.h"

#include <gtest/gtest.h>

#include <cstddef>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#ifdef _WIN32
// The Windows half converts by way of UTF-16, asking each call first for the size it needs and
// then for the text.
std::string GbkToUtf8(const std::string& text) {
  const int size = static_cast<int>(text.size());
  // The flag makes invalid bytes return 0 instead of being replaced, which the expectation on the
  // next line catches.
  const int wide = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  EXPECT_GT(wide, 0) << "not valid GBK";
  std::wstring utf16(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, text.data(), size, utf16.data(), wide);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string output(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, output.data(), bytes, nullptr, nullptr);
  return output;
}
#else
std::string GbkToUtf8(const std::string& text) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "no GBK converter";
  // iconv takes a pointer to non-const text and moves it forward as it reads, so it works on a
  // copy.
  std::string input = text;
  // Four bytes for each input byte is ample: a GBK character of two bytes becomes at most three in
  // UTF-8.
  std::string output(text.size() * 4, '\0');
  char* in = input.data();
  char* out = output.data();
  std::size_t inLeft = input.size();
  std::size_t outLeft = output.size();
  EXPECT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), static_cast<std::size_t>(-1)) << "not valid GBK";
  iconv_close(cd);
  // iconv lowers outLeft by what it writes, so the difference is the length of the converted text.
  output.resize(output.size() - outLeft);
  return output;
}
#endif

//===- app/console_encoding.cpp - The label encoding a console expects ----===//
///
/// \file
/// The codeset of a locale name, and the code pages when no locale is set.
///
//===----------------------------------------------------------------------===//
#include "app/console_encoding.h"

#include <cctype>
#include <cstddef>
#include <string_view>

namespace {

// The length test comes first, so the loop can index both views by one counter.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
    // can be, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

LabelEncoding EncodingFromLocale(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* setting : {lcAll, lcCtype, lang}) {
    if (setting == nullptr || *setting == '\0') {
      continue;
    }
    // language[_territory][.codeset][@modifier]
    std::string_view locale(setting);
    const std::size_t dot = locale.find('.');
    // The first non-empty setting decides alone: with lcAll "C" and lang "en_US.UTF-8" the answer
    // is GBK, and lang is not looked at.
    if (dot == std::string_view::npos) {
      return LabelEncoding::Gbk;
    }
    std::string_view codeset = locale.substr(dot + 1);
    // Without an '@', find gives npos and substr keeps the whole codeset; "de_DE.utf8@euro" is cut
    // to "utf8", which matches below.
    codeset = codeset.substr(0, codeset.find('@'));
    const bool utf8 = EqualsIgnoringCase(codeset, "UTF-8") || EqualsIgnoringCase(codeset, "UTF8");
    return utf8 ? LabelEncoding::Utf8 : LabelEncoding::Gbk;
  }
  return LabelEncoding::Gbk;
}

LabelEncoding EncodingFromConsole(const char* lcAll, const char* lcCtype, const char* lang, unsigned consoleCodePage,
                                  unsigned ansiCodePage) {
  constexpr unsigned Utf8CodePage = 65001;
  for (const char* setting : {lcAll, lcCtype, lang}) {
    // One non-empty setting is enough to leave both code pages out, even when it names no codeset.
    if (setting != nullptr && *setting != '\0') {
      return EncodingFromLocale(lcAll, lcCtype, lang);
    }
  }
  const unsigned page = consoleCodePage != 0 ? consoleCodePage : ansiCodePage;
  return page == Utf8CodePage ? LabelEncoding::Utf8 : LabelEncoding::Gbk;
}

//===- app/console_encoding.h - The label encoding a console expects -*- C++ -*-===//
///
/// \file
/// The label encoding huffman-trace uses without --encoding, read off the
/// locale settings and, on Windows, the code pages.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_CONSOLE_ENCODING_H
#define HUFFMAN_APP_CONSOLE_ENCODING_H

#include "heap/labels.h"

/// The label encoding a console with this locale expects: UTF-8 when the first
/// set and non-empty one of \p lcAll, \p lcCtype and \p lang names a UTF-8
/// codeset, GBK otherwise. Null means unset. O(length).
LabelEncoding EncodingFromLocale(const char* lcAll, const char* lcCtype, const char* lang);

/// The label encoding huffman-trace uses without --encoding. When one of
/// \p lcAll, \p lcCtype and \p lang is set, as EncodingFromLocale says (so in
/// MSYS2 or Git Bash too); otherwise, on Windows, UTF-8 when the console's
/// output code page \p consoleCodePage is 65001 and GBK for any other, and
/// with no console (0) UTF-8 when the ANSI code page \p ansiCodePage is 65001
/// and GBK otherwise. Elsewhere both code pages are 0, which gives GBK. O(1).
LabelEncoding EncodingFromConsole(const char* lcAll, const char* lcCtype, const char* lang, unsigned consoleCodePage,
                                  unsigned ansiCodePage);

#endif  // HUFFMAN_APP_CONSOLE_ENCODING_H

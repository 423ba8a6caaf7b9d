//===- app/trace_cli.h - The huffman-trace command line --------*- C++ -*-===//
///
/// \file
/// The huffman-trace program as a function of its arguments, its locale and
/// two streams, so that it runs the same in a process and in a test.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_TRACE_CLI_H
#define HUFFMAN_APP_TRACE_CLI_H

#include "heap/labels.h"

#include <ostream>
#include <string_view>
#include <vector>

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

/// Runs huffman-trace on \p args (the arguments after the program name) and
/// returns its exit status: 0 on success, 1 when writing \p out failed, 2 on a
/// usage error or input that cannot be coded (a text that cannot be read or is
/// not UTF-8, bits that do not decode). All of that is checked before anything
/// is written, and writes one line to \p err and nothing to \p out; only a
/// file that fails or changes during --encode's second reading is reported
/// after output has begun. Labels default to \p localeEncoding. O(n log n) in
/// the weights, plus the trace's O(n^2) text, plus O(size) for a text.
int RunTrace(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
             LabelEncoding localeEncoding);

#endif  // HUFFMAN_APP_TRACE_CLI_H

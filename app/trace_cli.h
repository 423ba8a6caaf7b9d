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

/// The exit status of --check and --check-text when the written trace is not
/// right. 1 and 2 are taken, and 3 is how abort() ends a Windows process.
constexpr int TraceCheckFailedStatus = 4;
static_assert(TraceCheckFailedStatus > 3, "0, 1, 2 and abort()'s 3 on Windows have their own meanings");

/// Runs huffman-trace on \p args (the arguments after the program name) and
/// returns its exit status: 0 on success, 1 when writing \p out failed, 2 on a
/// usage error or input that cannot be coded (a text that cannot be read or is
/// not UTF-8, bits that do not decode, a written trace that cannot be read; a
/// result file --grade refused, after the rest were graded and written),
/// TraceCheckFailedStatus when a checked trace is not right. All of that is checked before anything
/// is written, and writes one line to \p err and nothing to \p out; only a
/// file that fails or changes during --encode's second reading, and bits read
/// by "--decode -" or "--decode @PATH" that fail to read or decode, are
/// reported after output has begun; so are a damaged block of --decompress, whose
/// blocks before it are written, and a read that fails partway through
/// --compress or --decompress. --compress refuses to write to a terminal
/// (\p outIsTerminal). A lack of memory, wherever it is met, ends the run
/// with status 2 and "out of memory" as its line on \p err. Labels default to
/// \p localeEncoding. O(n log n) in the weights, plus the trace's O(n^2)
/// text, plus O(size) for a text.
int RunTrace(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
             LabelEncoding localeEncoding, bool outIsTerminal = false);

#endif  // HUFFMAN_APP_TRACE_CLI_H

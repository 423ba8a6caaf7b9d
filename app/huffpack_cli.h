//===- app/huffpack_cli.h - The huffpack command line ----------*- C++ -*-===//
///
/// \file
/// The huffpack program as a function of its arguments, its standard streams
/// and which of them are terminals, so that it runs the same in a process and
/// in a test.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_HUFFPACK_CLI_H
#define HUFFMAN_APP_HUFFPACK_CLI_H

#include <ostream>
#include <string_view>
#include <vector>

/// Which of the standard streams are terminals.
struct HuffpackConsole {
  bool in = false;
  bool out = false;
  bool err = false;
};

/// The exit statuses of huffpack, the worst of its files': all done; a file
/// refused (its output exists, a terminal, its name) or an output that could
/// not be written; bad input (missing, unreadable, damaged) or usage.
enum HuffpackStatus { HuffpackDone = 0, HuffpackRefused = 1, HuffpackBadInput = 2 };

/// Runs huffpack on \p args (the arguments after the program name), reading
/// standard input through the C library's stdin, writing \p out where it
/// writes standard output and every message to \p err. Each file that fails
/// is one line on \p err ("huffpack: 'NAME': WHAT"), and the next goes on.
/// O(the files' sizes); memory O(block).
int RunHuffpack(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                const HuffpackConsole& console);

#endif  // HUFFMAN_APP_HUFFPACK_CLI_H

//===- tests/run_process.h - Run a built program and capture it -*- C++ -*-===//
///
/// \file
/// RunProcess, which runs a program with a chosen kind of standard output and
/// reports its exit, its stdout and its stderr, for the tests of the programs.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TESTS_RUN_PROCESS_H
#define HUFFMAN_TESTS_RUN_PROCESS_H

#include <string>
#include <vector>

/// Where the child's standard output goes.
enum class StdoutKind {
  Captured,    ///< a file that is read back into ProcessResult::out
  DevFull,     ///< /dev/full: every write fails with ENOSPC
  Closed,      ///< descriptor 1 closed: every write fails with EBADF
  BrokenPipe,  ///< a pipe whose reader has gone: every write raises SIGPIPE
};

struct ProcessResult {
  int exitCode = -1;   ///< the exit status, or -1 when a signal ended it
  int termSignal = 0;  ///< the signal that ended it, or 0
  std::string out;
  std::string err;
};

/// Runs \p argv (argv[0] is the program's path) with \p env as its whole
/// environment, stdin from the file \p stdinPath and SIGPIPE at its default
/// action, and waits for it. O(output).
ProcessResult RunProcess(const std::vector<std::string>& argv, StdoutKind kind = StdoutKind::Captured,
                         const std::vector<std::string>& env = {}, const std::string& stdinPath = "/dev/null");

#endif  // HUFFMAN_TESTS_RUN_PROCESS_H

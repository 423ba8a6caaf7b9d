//===- tests/run_process.h - Run a built program and capture it -*- C++ -*-===//
///
/// \file
/// RunProcess, which runs a program with a chosen kind of standard output and
/// reports its exit, its stdout and its stderr, for the tests of the programs;
/// run_process_posix.cpp and run_process_windows.cpp implement it.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TESTS_RUN_PROCESS_H
#define HUFFMAN_TESTS_RUN_PROCESS_H

#include <optional>
#include <string>
#include <vector>

/// Where the child's standard output goes.
enum class StdoutKind {
  Captured,        ///< a file that is read back into ProcessResult::out
  DevFull,         ///< /dev/full: every write fails with ENOSPC (on Windows, which
                   ///< has none, a pipe whose reader has gone stands in)
  Closed,          ///< descriptor 1 closed: every write fails with EBADF
  BrokenPipe,      ///< a pipe whose reader has gone: every write raises SIGPIPE
  Terminal,        ///< a pseudo-terminal, whose output is read back into
                   ///< ProcessResult::out (POSIX only; closed on Windows)
  AppendsToInput,  ///< the file standard input reads, opened for appending: the
                   ///< input is the output. Bounded, so that a program that
                   ///< reads its own output stops: on POSIX a write past 64 MiB
                   ///< fails (RLIMIT_FSIZE), on Windows it ends after 60 s
};

/// Other standard streams on a pseudo-terminal (POSIX only): standard input,
/// which then reads nothing, and standard error, read back into
/// ProcessResult::err (unless standard output is a terminal too, which then
/// has both in ProcessResult::out).
enum TerminalStreams : unsigned { NoTerminal = 0, TerminalInput = 1, TerminalError = 2 };

struct ProcessResult {
  int exitCode = -1;   ///< the exit status, or -1 when a signal ended it
  int termSignal = 0;  ///< the signal that ended it, or 0
  std::string out;
  std::string err;
};

/// Runs \p argv (argv[0] is the program's path) with \p env as its whole
/// environment, stdin from the file \p stdinPath (closed when it is empty)
/// and SIGPIPE at its default action, and waits for it; \p terminals puts
/// standard input or error on a pseudo-terminal instead, where \p typed is
/// typed before the program starts. O(output).
ProcessResult RunProcess(const std::vector<std::string>& argv, StdoutKind kind = StdoutKind::Captured,
                         const std::vector<std::string>& env = {}, const std::string& stdinPath = "/dev/null",
                         unsigned terminals = NoTerminal, const std::string& typed = "");

/// Runs \p argv as RunProcess does with stdout captured, stdin from the file
/// \p stdinPath and an empty environment (but for ASAN_OPTIONS turning off
/// LeakSanitizer, which cannot run traced), under ptrace, where reading
/// standard input fails with EIO at byte \p failAt: the read(2) that would
/// pass it returns the bytes before it, and every read(2) after that fails.
/// Empty where the platform or its policy does not allow tracing (only
/// x86-64 Linux does it). O(output).
std::optional<ProcessResult> RunProcessFailingRead(const std::vector<std::string>& argv, const std::string& stdinPath,
                                                   std::size_t failAt);

/// The writes a program made to its standard output, a pipe.
struct WriteTrace {
  std::vector<std::size_t> sizes;  ///< the size of each write(2), in order
  bool vectored = false;           ///< whether it used writev(2) as well
  std::string out;                 ///< all it wrote
};

/// Runs \p argv with stdout a pipe under ptrace and records each write system
/// call to it. Empty where the platform or its policy does not allow tracing
/// (only x86-64 Linux does it). O(system calls).
std::optional<WriteTrace> TraceStdoutWrites(const std::vector<std::string>& argv);

#endif  // HUFFMAN_TESTS_RUN_PROCESS_H

//===- tests/trace_process.h - huffman-trace run as a process --*- C++ -*-===//
///
/// \file
/// RunHuffmanTrace, which runs the built huffman-trace through RunProcess, and
/// FolderMessage, what it says of a folder given where a file is wanted: the
/// pieces the tests of the built programs share.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TESTS_TRACE_PROCESS_H
#define HUFFMAN_TESTS_TRACE_PROCESS_H

#include "run_process.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

/// Runs huffman-trace (HUFFMAN_TRACE_BIN, as each test program is built with
/// it) with the arguments \p args; \p kind, \p env and \p stdinPath are as for
/// RunProcess. O(output).
inline ProcessResult RunHuffmanTrace(std::vector<std::string> args, StdoutKind kind = StdoutKind::Captured,
                                     const std::vector<std::string>& env = {},
                                     const std::string& stdinPath = "/dev/null") {
  args.insert(args.begin(), HUFFMAN_TRACE_BIN);
  return RunProcess(args, kind, env, stdinPath);
}

/// What huffman-trace says of a folder given as a file, in Chinese with
/// \p chinese (as a check says it under --language zh): POSIX opens it and
/// fails to read, the Windows C library refuses to open it. O(1).
inline std::string FolderMessage(const std::string& path, bool chinese = false) {
#ifdef _WIN32
  return (chinese ? "无法打开 '" + path + "'：" : "cannot open '" + path + "': ") + std::strerror(EACCES);
#else
  return (chinese ? "无法读取 '" + path + "'：" : "cannot read '" + path + "': ") + std::strerror(EISDIR);
#endif
}

#endif  // HUFFMAN_TESTS_TRACE_PROCESS_H

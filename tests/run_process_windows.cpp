//===- tests/run_process_windows.cpp - Run a built program on Windows -----===//
///
/// \file
/// CreateProcess with the three standard handles and an explicit environment
/// block. A pipe whose reader has gone stands in for /dev/full, which Windows
/// lacks; Windows has no signals, so termSignal stays 0.
///
//===----------------------------------------------------------------------===//
#include "run_process.h"

#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace {

/// \p arg quoted as the C runtime splits a command line back into arguments.
std::string Quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
    return arg;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

SECURITY_ATTRIBUTES Inheritable() { return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE}; }

/// A temporary file the child can inherit; it goes away when closed.
HANDLE TempFile() {
  char folder[MAX_PATH];
  char name[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "huf", 0, name);
  SECURITY_ATTRIBUTES inherit = Inheritable();
  const HANDLE file =
      CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                  CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot make a temporary file\n");
    std::abort();
  }
  return file;
}

std::string ReadBack(HANDLE file) {
  std::string text;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    text.append(buffer, got);
  }
  CloseHandle(file);
  return text;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, StdoutKind kind, const std::vector<std::string>& env,
                         const std::string& stdinPath, unsigned /*terminals*/, const std::string& /*typed*/) {
  SECURITY_ATTRIBUTES inherit = Inheritable();
  const std::string inPath = stdinPath == "/dev/null" ? "NUL" : stdinPath;
  const HANDLE in = stdinPath.empty() ? INVALID_HANDLE_VALUE
                                      : CreateFileA(inPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const HANDLE err = TempFile();
  HANDLE out = INVALID_HANDLE_VALUE;  // StdoutKind::Closed
  if (kind == StdoutKind::Captured) {
    out = TempFile();
  } else if (kind == StdoutKind::DevFull || kind == StdoutKind::BrokenPipe) {
    HANDLE reader = nullptr;
    CreatePipe(&reader, &out, &inherit, 0);
    CloseHandle(reader);  // the reader is gone before the program starts
  } else if (kind == StdoutKind::AppendsToInput) {
    out = CreateFileA(inPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  std::string commandLine;
  for (const std::string& arg : argv) {
    commandLine += (commandLine.empty() ? "" : " ") + Quote(arg);
  }
  // The environment block: the given variables, and SystemRoot, without which
  // a Windows program may fail to start.
  std::string block;
  bool hasSystemRoot = false;
  for (const std::string& variable : env) {
    block += variable + '\0';
    hasSystemRoot = hasSystemRoot || _strnicmp(variable.c_str(), "SystemRoot=", 11) == 0;
  }
  if (const char* root = std::getenv("SystemRoot"); root != nullptr && !hasSystemRoot) {
    block += std::string("SystemRoot=") + root + '\0';
  }
  block += '\0';

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  ProcessResult result;
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, block.data(), nullptr, &startup,
                      &process)) {
    result.err = "CreateProcess failed with error " + std::to_string(GetLastError());
  } else {
    // A program that reads its own output would never end: it is ended.
    if (WaitForSingleObject(process.hProcess, kind == StdoutKind::AppendsToInput ? 60000 : INFINITE) == WAIT_TIMEOUT) {
      TerminateProcess(process.hProcess, 124);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (in != INVALID_HANDLE_VALUE) {
    CloseHandle(in);
  }
  if (kind == StdoutKind::Captured) {
    result.out = ReadBack(out);
  } else if (out != INVALID_HANDLE_VALUE) {
    CloseHandle(out);
  }
  result.err += ReadBack(err);
  return result;
}

std::optional<ProcessResult> RunProcessFailingRead(const std::vector<std::string>& /*argv*/,
                                                   const std::string& /*stdinPath*/, std::size_t /*failAt*/) {
  return std::nullopt;
}

std::optional<WriteTrace> TraceStdoutWrites(const std::vector<std::string>& /*argv*/) { return std::nullopt; }

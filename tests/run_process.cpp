//===- tests/run_process.cpp - Run a built program and capture it ---------===//
#include "run_process.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a program to its end and returns its exit code or fatal signal together with what it wrote.
// RunProcess prepares the output files and argument arrays, forks, wires descriptors 0 to 2 in the
// child and execs there, while the parent waits and then reads the files back. Captured output
// goes to files, so the child cannot stall on a full pipe while the parent waits.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  // The child wrote through a duplicate that shares this offset: after 10 bytes it stands at 10,
  // and reading without the rewind would find nothing.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

int TempFile() {
  char name[] = "/tmp/huffman-test-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) {
    std::perror("mkstemp");
    std::abort();
  }
  unlink(name);
  return fd;
}

// The pointers borrow from the strings, which must stay alive and unchanged until exec; the
// closing null is how execve finds the end.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (const std::string& s : strings) {
    pointers.push_back(const_cast<char*>(s.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, StdoutKind kind, const std::vector<std::string>& env,
                         const std::string& stdinPath) {
  const int outFd = kind == StdoutKind::Captured ? TempFile() : -1;
  const int errFd = TempFile();
  int pipeFds[2] = {-1, -1};
  if (kind == StdoutKind::BrokenPipe) {
    if (pipe(pipeFds) != 0) {
      std::perror("pipe");
      std::abort();
    }
    close(pipeFds[0]);  // the reader is gone before the program starts
  }
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> envp = CStrings(env);

  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    signal(SIGPIPE, SIG_DFL);
    const int in = open(stdinPath.c_str(), O_RDONLY);
    dup2(in, 0);
    switch (kind) {
    case StdoutKind::Captured:
      dup2(outFd, 1);
      break;
    case StdoutKind::DevFull:
      dup2(open("/dev/full", O_WRONLY), 1);
      break;
    case StdoutKind::Closed:
      close(1);
      break;
    case StdoutKind::BrokenPipe:
      dup2(pipeFds[1], 1);
      break;
    }
    dup2(errFd, 2);
    execve(args[0], args.data(), envp.data());
    // Reached only when execve fails, which the parent then sees as exit code 127.
    _exit(127);
  }
  if (pipeFds[1] >= 0) {
    close(pipeFds[1]);
  }
  int status = 0;
  waitpid(pid, &status, 0);

  ProcessResult result;
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.termSignal = WTERMSIG(status);
  }
  if (outFd >= 0) {
    result.out = ReadAll(outFd);
  }
  result.err = ReadAll(errFd);
  return result;
}

//===- tests/run_process_posix.cpp - Run a built program on POSIX --------===//
#include "run_process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a program with a chosen kind of stdout, or traces its writes to a stdout pipe. Both entry
// points build the argument array, fork, redirect descriptors in the child and exec, and the
// parent collects the output once the child has ended. RunProcess reads temporary files or a
// pseudo-terminal; TraceStdoutWrites steps the child from one system call stop to the next and
// needs Linux on x86-64, returning nothing elsewhere.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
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
  // With the name gone at once, the file lives only through its descriptors, and the last close
  // frees it even if the test aborts.
  unlink(name);
  return fd;
}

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
                         const std::string& stdinPath, unsigned terminals, const std::string& typed) {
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
  int terminal = -1;  // the leader of a pseudo-terminal, and its follower (kept open
  int follower = -1;  // here too, so that what was written stays readable)
  if (kind == StdoutKind::Terminal || terminals != NoTerminal) {
    terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0 || ptsname(terminal) == nullptr) {
      std::perror("posix_openpt");
      std::abort();
    }
    follower = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    if (!typed.empty() && write(terminal, typed.data(), typed.size()) < 0) {
      std::perror("write");
      std::abort();
    }
  }
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> envp = CStrings(env);

  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    signal(SIGPIPE, SIG_DFL);
    if (stdinPath.empty()) {
      close(0);
    } else {
      dup2(open(stdinPath.c_str(), O_RDONLY), 0);
    }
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
    case StdoutKind::Terminal:
      dup2(follower, 1);
      break;
    case StdoutKind::AppendsToInput: {
      dup2(open(stdinPath.c_str(), O_WRONLY | O_APPEND), 1);
      const rlimit limit{rlim_t{64} << 20U, rlim_t{64} << 20U};
      setrlimit(RLIMIT_FSIZE, &limit);
      break;
    }
    }
    dup2((terminals & TerminalError) != 0 ? follower : errFd, 2);
    if ((terminals & TerminalInput) != 0) {
      dup2(follower, 0);
    }
    execve(args[0], args.data(), envp.data());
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
  if (terminal >= 0) {
    // Whatever reached the terminal is waiting at the leader.
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    std::string& shown = kind == StdoutKind::Terminal ? result.out : result.err;
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) {
      shown.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    close(follower);
  }
  result.err += ReadAll(errFd);
  return result;
}

#if defined(__linux__) && defined(__x86_64__)
#include <functional>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>

namespace {

/// Runs \p argv with descriptors 0, 1 and 2 on \p in, \p out and \p err
/// (the parent's own where -1), with \p env as its whole environment (the
/// parent's where null), under ptrace, and calls \p onCall at the entry and
/// at the exit of each of its system calls with its registers, which it may
/// change (it returns true when it did). The exit status in \p status;
/// false when ptrace is not allowed here.
bool RunTraced(const std::vector<std::string>& argv, int in, int out, int err, const std::vector<std::string>* env,
               const std::function<bool(user_regs_struct& regs, bool entering)>& onCall, int& status) {
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> envp = env != nullptr ? CStrings(*env) : std::vector<char*>();
  const pid_t child = fork();
  if (child == 0) {
    for (const auto& [from, to] : {std::pair{in, 0}, std::pair{out, 1}, std::pair{err, 2}}) {
      if (from >= 0) {
        dup2(from, to);
      }
    }
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      _exit(126);
    }
    raise(SIGSTOP);
    if (env != nullptr) {
      execve(args[0], args.data(), envp.data());
    } else {
      execv(args[0], args.data());
    }
    _exit(127);
  }
  waitpid(child, &status, 0);
  if (!WIFSTOPPED(status)) {
    return false;  // ptrace is not allowed here
  }
  ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  bool entering = true;
  int deliver = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    deliver = 0;
    if (waitpid(child, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) {
      break;
    }
    const int signal = WSTOPSIG(status);
    if (signal == (SIGTRAP | 0x80)) {  // a system call's entry or exit
      user_regs_struct regs{};
      ptrace(PTRACE_GETREGS, child, nullptr, &regs);
      if (onCall(regs, entering)) {
        ptrace(PTRACE_SETREGS, child, nullptr, &regs);
      }
      entering = !entering;
    } else if (signal != SIGTRAP && signal != SIGSTOP) {
      deliver = signal;
    }
  }
  return true;
}

}  // namespace

std::optional<WriteTrace> TraceStdoutWrites(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    return std::nullopt;
  }
  const int null = open("/dev/null", O_RDONLY);
  WriteTrace trace;
  int status = 0;
  const bool traced = RunTraced(
      argv, null, pipeFds[1], -1, nullptr,
      [&trace](user_regs_struct& regs, bool entering) {
        if (entering && regs.orig_rax == SYS_write && regs.rdi == 1) {
          trace.sizes.push_back(static_cast<std::size_t>(regs.rdx));
        } else if (entering && regs.orig_rax == SYS_writev && regs.rdi == 1) {
          trace.sizes.push_back(0);  // its size is counted from the bytes read back below
          trace.vectored = true;
        }
        return false;
      },
      status);
  close(null);
  close(pipeFds[1]);
  trace.out = ReadAll(pipeFds[0]);
  if (!traced) {
    return std::nullopt;
  }
  return trace;
}

std::optional<ProcessResult> RunProcessFailingRead(const std::vector<std::string>& argv, const std::string& stdinPath,
                                                   std::size_t failAt) {
  const int in = open(stdinPath.c_str(), O_RDONLY);
  const int outFd = TempFile();
  const int errFd = TempFile();
  std::size_t handedOut = 0;  // the bytes the reads of standard input returned
  int status = 0;
  // LeakSanitizer cannot run in a traced process: a sanitized build's would
  // stop it with an error of its own.
  const std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
  const bool traced = RunTraced(
      argv, in, outFd, errFd, &env,
      [&handedOut, failAt](user_regs_struct& regs, bool entering) {
        if (entering || regs.orig_rax != SYS_read || regs.rdi != 0 || static_cast<long long>(regs.rax) < 0) {
          return false;
        }
        if (handedOut == failAt) {
          regs.rax = static_cast<unsigned long long>(-EIO);
          return true;
        }
        const auto got = static_cast<std::size_t>(regs.rax);
        if (got > failAt - handedOut) {  // the bytes up to the mark
          regs.rax = failAt - handedOut;
          handedOut = failAt;
          return true;
        }
        handedOut += got;
        return false;
      },
      status);
  close(in);
  ProcessResult result;
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.termSignal = WTERMSIG(status);
  }
  result.out = ReadAll(outFd);
  result.err = ReadAll(errFd);
  if (!traced) {
    return std::nullopt;
  }
  return result;
}
#else
std::optional<WriteTrace> TraceStdoutWrites(const std::vector<std::string>&) { return std::nullopt; }

std::optional<ProcessResult> RunProcessFailingRead(const std::vector<std::string>&, const std::string&, std::size_t) {
  return std::nullopt;
}
#endif

//===- tests/run_process_posix.cpp - Run a built program on POSIX --------===//
#include "run_process.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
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
                         const std::string& stdinPath) {
  const int outFd = kind == StdoutKind::Captured ? TempFile() : -1;
  const int errFd = TempFile();
  int pipeFds[2] = {-1, -1};
  if (kind == StdoutKind::BrokenPipe) {
    if (pipe(pipeFds) != 0) {
      std::perror("pipe");
      std::abort();
    }
    // Closing before the fork also keeps the child from inheriting a read end, which would leave
    // the pipe with a reader.
    close(pipeFds[0]);  // the reader is gone before the program starts
  }
  int terminal = -1;  // the leader of a pseudo-terminal, and its follower (kept open
  int follower = -1;  // here too, so that what was written stays readable)
  if (kind == StdoutKind::Terminal) {
    terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0 || ptsname(terminal) == nullptr) {
      std::perror("posix_openpt");
      std::abort();
    }
    follower = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  }
  // Both arrays are built before the fork because allocating memory in the child is not
  // async-signal-safe.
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
    }
    dup2(errFd, 2);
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
    // The follower is still open here, so a blocking read would wait forever once the terminal is
    // drained; in non-blocking mode it returns -1 and ends the loop.
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) {
      result.out.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    close(follower);
  }
  result.err = ReadAll(errFd);
  return result;
}

#if defined(__linux__) && defined(__x86_64__)
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>

std::optional<WriteTrace> TraceStdoutWrites(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    return std::nullopt;
  }
  std::vector<char*> args = CStrings(argv);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], 1);
    dup2(open("/dev/null", O_RDONLY), 0);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      _exit(126);
    }
    // Stops the child before exec, so that the parent can set the trace options before the
    // program's first system call.
    raise(SIGSTOP);
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent must drop its write end, or the final ReadAll would never see the end of the pipe.
  close(pipeFds[1]);
  WriteTrace trace;
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFSTOPPED(status)) {
    close(pipeFds[0]);
    return std::nullopt;  // ptrace is not allowed here
  }
  // TRACESYSGOOD sets bit 0x80 in the signal of a system call stop, which tells it apart from a
  // plain SIGTRAP such as the one exec causes.
  ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  // Each system call stops twice, on entry and on exit, with nothing in the stop to say which;
  // this flag alternates so that a write is recorded once.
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
      if (entering) {
        user_regs_struct regs{};
        ptrace(PTRACE_GETREGS, child, nullptr, &regs);
        // At entry orig_rax holds the call number, rdi the descriptor and rdx the byte count. A
        // write of 4096 bytes to descriptor 1 records 4096, the size asked for, even if the kernel
        // accepts fewer.
        if (regs.orig_rax == SYS_write && regs.rdi == 1) {
          trace.sizes.push_back(static_cast<std::size_t>(regs.rdx));
        } else if (regs.orig_rax == SYS_writev && regs.rdi == 1) {
          trace.sizes.push_back(0);  // its size is counted from the bytes read back below
          trace.vectored = true;
        }
      }
      entering = !entering;
    } else if (signal != SIGTRAP && signal != SIGSTOP) {
      deliver = signal;
    }
  }
  trace.out = ReadAll(pipeFds[0]);
  return trace;
}
#else
std::optional<WriteTrace> TraceStdoutWrites(const std::vector<std::string>&) { return std::nullopt; }
#endif

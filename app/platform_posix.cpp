//===- app/platform_posix.cpp - The platform on Linux and other POSIX systems ===//
///
/// \file
/// Standard streams need no mode here; SIGPIPE, the standard descriptors and
/// the temporary file are the things to set up; files are made, given their
/// attributes and moved into place through their descriptors and paths.
///
//===----------------------------------------------------------------------===//
#include "app/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

/// Standard input was closed when the program started.
bool standardInputClosed = false;

/// The file an interrupt removes (RemoveOnInterrupt), read by the handler
/// only while armed is set; the path is written while it is clear.
char interruptPath[4096];
volatile std::sig_atomic_t interruptArmed = 0;

/// The signals that stop a program and after which a half-written output
/// should not stay behind.
constexpr int InterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

/// Removes the armed file, then ends the process by the same signal, with
/// the default action restored, so that its parent sees how it ended. Only
/// async-signal-safe calls.
extern "C" void RemoveAndRaise(int signal) {
  if (interruptArmed != 0) {
    unlink(interruptPath);
  }
  struct sigaction restore {};
  restore.sa_handler = SIG_DFL;
  sigemptyset(&restore.sa_mask);
  sigaction(signal, &restore, nullptr);
  raise(signal);
}

/// Puts RemoveAndRaise on each interrupt that the process was not started
/// with ignored (a program run under nohup, or in the background of a shell
/// without job control, keeps ignoring them). Once.
void CatchInterrupts() {
  static bool caught = false;
  if (caught) {
    return;
  }
  caught = true;
  for (const int signal : InterruptSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction handler {};
    handler.sa_handler = RemoveAndRaise;
    sigemptyset(&handler.sa_mask);
    sigaction(signal, &handler, nullptr);
  }
}

}  // namespace

void ReserveStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
      continue;
    }
    // The lower descriptors are open by now, so open takes this one. Standard
    // input gets a nameless file of its own where the system makes one, so
    // that a path to descriptor 0 is told from a path to the null device.
    int null = -1;
    if (fd == STDIN_FILENO) {
      standardInputClosed = true;
#ifdef O_TMPFILE
      null = open("/tmp", O_TMPFILE | O_WRONLY, 0600);
#endif
    }
    if (null < 0) {
      null = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

bool NamesStandardInput(const std::string& path) {
  struct stat named {};
  struct stat input {};
  if (path == "-" || stat(path.c_str(), &named) != 0 || fstat(STDIN_FILENO, &input) != 0) {
    return false;
  }
  return named.st_dev == input.st_dev && named.st_ino == input.st_ino &&
         (standardInputClosed || !S_ISREG(input.st_mode));
}

void PrepareStandardStreams(bool ignoreBrokenPipe) {
  if (ignoreBrokenPipe) {
    std::signal(SIGPIPE, SIG_IGN);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

bool IsRegularFile(std::FILE* file) {
  struct stat status {};
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

bool ReadsStandardOutput(std::FILE* file) {
  struct stat input {};
  struct stat output {};
  return fstat(fileno(file), &input) == 0 && fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(input.st_mode) &&
         S_ISREG(output.st_mode) && input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

bool IsTerminal(std::FILE* file) { return isatty(fileno(file)) == 1; }

void WidenOutputPipe() {
#ifdef F_SETPIPE_SZ
  struct stat status {};
  if (fstat(STDOUT_FILENO, &status) == 0 && S_ISFIFO(status.st_mode)) {
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);  // a refusal keeps the pipe as it was
  }
#endif
}

OwnedFile CreateTemporaryFile(std::string& error) {
  const char* const variable = std::getenv("TMPDIR");
  const std::string folder = variable != nullptr && *variable != '\0' ? variable : "/tmp";
  const std::string pattern = folder + "/huffman-trace-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // O_CREAT | O_EXCL with mode 0600: a name that exists, a link included, is
  // never opened.
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = "in '" + folder + "': " + std::strerror(errno);
    return nullptr;
  }
  unlink(name.data());
  OwnedFile file(fdopen(fd, "w+b"));
  if (!file) {
    error = "in '" + folder + "': " + std::strerror(errno);
    close(fd);
  }
  return file;
}

OwnedFile CreateFileBeside(const std::string& target, std::string& path, std::string& error) {
  const std::string::size_type slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::vector<char> name;
  const std::string pattern = folder + "." + base + ".XXXXXX";
  name.assign(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  OwnedFile file(fdopen(fd, "w+b"));
  if (!file) {
    error = std::strerror(errno);
    close(fd);
    unlink(name.data());
    return nullptr;
  }
  path.assign(name.data());
  return file;
}

std::string KeepAttributes(std::FILE* to, std::FILE* from) {
  if (std::fflush(to) != 0) {
    return std::strerror(errno);
  }
  struct stat source {};
  if (from == nullptr) {
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fileno(to), 0666 & ~mask) == 0 ? "" : std::strerror(errno);
  }
  if (fstat(fileno(from), &source) != 0) {
    return std::strerror(errno);
  }
  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (fchmod(fileno(to), source.st_mode & 07777) != 0 || futimens(fileno(to), times) != 0) {
    return std::strerror(errno);
  }
  return "";
}

std::string MoveIntoPlace(const std::string& from, const std::string& to, bool replace) {
  if (replace) {
    return rename(from.c_str(), to.c_str()) == 0 ? "" : std::strerror(errno);
  }
  // A link fails where anything has the name; where links cannot be made (a
  // file system without them), a look first, then the rename.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return "";
  }
  if (errno == EEXIST) {
    return std::strerror(EEXIST);
  }
  struct stat existing {};
  if (lstat(to.c_str(), &existing) == 0) {
    return std::strerror(EEXIST);
  }
  return rename(from.c_str(), to.c_str()) == 0 ? "" : std::strerror(errno);
}

void RemoveOnInterrupt(const std::string& path) {
  CatchInterrupts();
  interruptArmed = 0;
  if (path.size() >= sizeof interruptPath) {
    return;  // longer than any path the system takes: nothing to remove
  }
  std::memcpy(interruptPath, path.c_str(), path.size() + 1);
  interruptArmed = 1;
}

void ForgetOnInterrupt() { interruptArmed = 0; }

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

CodePages SystemCodePages() { return {}; }

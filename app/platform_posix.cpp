//===- app/platform_posix.cpp - The platform on Linux and other POSIX systems ===//
///
/// \file
/// Standard streams need no mode here; SIGPIPE, the standard descriptors and
/// the temporary file are the things to set up.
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

CodePages SystemCodePages() { return {}; }

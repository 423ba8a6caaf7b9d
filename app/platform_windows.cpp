//===- app/platform_windows.cpp - The platform on Windows -----------------===//
///
/// \file
/// Binary standard streams, the standard descriptors, the kind of an open
/// file and whether it is the output, a temporary file that goes when it
/// closes, and the console's and the system's code pages. Windows has no
/// SIGPIPE: a write to a pipe whose reader has gone fails.
///
//===----------------------------------------------------------------------===//
#include "app/platform.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <io.h>
#include <random>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

void ReserveStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) >= 0) {
      continue;
    }
    // No handle (-1), or the C library's stand-in for none (-2): the null
    // device the wrong way round, so that using the descriptor still fails.
    const int null = _open("NUL", (fd == 0 ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    if (null >= 0 && null != fd) {
      _dup2(null, fd);
      _close(null);
    }
  }
}

void PrepareStandardStreams(bool /*ignoreBrokenPipe*/) {
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    _setmode(_fileno(stream), _O_BINARY);
  }
}

bool NamesStandardInput(const std::string& /*path*/) { return false; }

bool IsRegularFile(std::FILE* file) {
  struct _stat64 status {};
  return _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

namespace {

/// The identity of the disk file that C descriptor \p fd is open on, in
/// \p info; false for anything else (a pipe, a console, no handle).
bool DiskFileOf(int fd, BY_HANDLE_FILE_INFORMATION& info) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(handle, &info) != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

bool ReadsStandardOutput(std::FILE* file) {
  BY_HANDLE_FILE_INFORMATION input{};
  BY_HANDLE_FILE_INFORMATION output{};
  return DiskFileOf(_fileno(file), input) && DiskFileOf(_fileno(stdout), output) &&
         input.dwVolumeSerialNumber == output.dwVolumeSerialNumber && input.nFileIndexHigh == output.nFileIndexHigh &&
         input.nFileIndexLow == output.nFileIndexLow;
}

bool IsTerminal(std::FILE* file) { return _isatty(_fileno(file)) != 0; }

void WidenOutputPipe() {}

OwnedFile CreateTemporaryFile(std::string& error) {
  std::error_code failure;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
  if (failure) {
    error = "in the temporary folder: " + failure.message();
    return nullptr;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path name =
        folder / ("huffman-trace-" + std::to_string(random()) + std::to_string(random()) + ".tmp");
    // _O_EXCL is CREATE_NEW: nothing that has the name, a link included, is
    // opened; _O_TEMPORARY removes the file when it closes.
    int fd = -1;
    const errno_t made = _wsopen_s(&fd, name.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                                   _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (made == EEXIST) {
      continue;
    }
    if (made != 0) {
      error = "in '" + folder.string() + "': " + std::strerror(made);
      return nullptr;
    }
    OwnedFile file(_fdopen(fd, "w+b"));
    if (!file) {
      error = "in '" + folder.string() + "': " + std::strerror(errno);
      _close(fd);
    }
    return file;
  }
  error = "in '" + folder.string() + "': " + std::strerror(EEXIST);
  return nullptr;
}

CodePages SystemCodePages() { return {GetConsoleOutputCP(), GetACP()}; }

//===- app/platform_windows.cpp - The platform on Windows -----------------===//
///
/// \file
/// Binary standard streams, the standard descriptors, the kind of an open
/// file and whether it is the output, a temporary file that goes when it
/// closes, a file beside its target with the times and the read-only bit of
/// its source, the move into place, and the console's and the system's code
/// pages. Windows has no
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

bool IsTerminal(std::FILE* file) {
  // _isatty is true of every character device, the null device among them:
  // only a console has a console mode.
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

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

OwnedFile CreateFileBeside(const std::string& target, std::string& path, std::string& error) {
  // Paths are the C library's, in the ANSI code page, as fopen takes them.
  const std::string::size_type slash = target.find_last_of("/\\:");
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = folder + "." + base + "." + std::to_string(random() % 1000000U);
    int fd = -1;
    const errno_t made =
        _sopen_s(&fd, name.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _SH_DENYWR, _S_IREAD | _S_IWRITE);
    if (made == EEXIST) {
      continue;
    }
    if (made != 0) {
      error = std::strerror(made);
      return nullptr;
    }
    OwnedFile file(_fdopen(fd, "w+b"));
    if (!file) {
      error = std::strerror(errno);
      _close(fd);
      std::remove(name.c_str());
      return nullptr;
    }
    path = name;
    return file;
  }
  error = std::strerror(EEXIST);
  return nullptr;
}

namespace {

/// The reason for the last error of the system, in its words.
std::string LastError() {
  char text[256] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, text,
                 sizeof text, nullptr);
  std::string reason(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

}  // namespace

std::string KeepAttributes(std::FILE* to, std::FILE* from) {
  if (std::fflush(to) != 0) {
    return std::strerror(errno);
  }
  const auto target = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(to)));
  FILE_BASIC_INFO info{};
  if (GetFileInformationByHandleEx(target, FileBasicInfo, &info, sizeof info) == 0) {
    return LastError();
  }
  if (from != nullptr) {
    FILE_BASIC_INFO source{};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(from)));
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &source, sizeof source) == 0) {
      return LastError();
    }
    // The permission bits Windows keeps: whether the file is read-only.
    info.LastWriteTime = source.LastWriteTime;
    info.LastAccessTime = source.LastAccessTime;
    info.FileAttributes =
        (info.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) | (source.FileAttributes & FILE_ATTRIBUTE_READONLY);
  }
  if (SetFileInformationByHandle(target, FileBasicInfo, &info, sizeof info) == 0) {
    return LastError();
  }
  return "";
}

std::string MoveIntoPlace(const std::string& from, const std::string& to, bool replace) {
  if (MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0) {
    return "";
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) {
    return std::strerror(EEXIST);
  }
  return LastError();
}

// A console's Ctrl-C runs its handler on a thread of its own while the
// output is open on the main thread, and Windows removes no open file: an
// interrupted output stays under its hidden name.
void RemoveOnInterrupt(const std::string& /*path*/) {}

void ForgetOnInterrupt() {}

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  const auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      return false;
    }
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
  };
  return identify(a, first) && identify(b, second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

CodePages SystemCodePages() { return {GetConsoleOutputCP(), GetACP()}; }

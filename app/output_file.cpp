//===- app/output_file.cpp - An output that takes its name when whole -----===//
///
/// \file
/// The file made, written, given its attributes and moved into place through
/// app/platform.h; removed on every way out but a committed one, an
/// interrupt included.
///
//===----------------------------------------------------------------------===//
#include "app/output_file.h"

#include "strings/quoted.h"

#include <cerrno>
#include <cstring>

// Carries writes from a std::ostream to a C stream, and keeps the file under its own name until
// Commit moves it. Create opens the file, the constructor registers it for removal on an
// interrupt, and the destructor deletes it unless Commit succeeded.
FileBuffer::int_type FileBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    // There is no character to write, and not_eof gives a value that does not signal failure.
    return traits_type::not_eof(c);
  }
  return std::fputc(c, file) == EOF ? traits_type::eof() : c;
}

std::streamsize FileBuffer::xsputn(const char* data, std::streamsize size) {
  return static_cast<std::streamsize>(std::fwrite(data, 1, static_cast<std::size_t>(size), file));
}

int FileBuffer::sync() { return std::fflush(file) == 0 ? 0 : -1; }

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& target, std::string& error) {
  std::string path;
  std::string reason;
  OwnedFile file = CreateFileBeside(target, path, reason);
  if (!file) {
    error = "cannot write " + Quoted(target) + ": " + reason;
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(std::move(file), std::move(path), target));
}

OutputFile::OutputFile(OwnedFile opened, std::string own, std::string name)
    : file(std::move(opened)), path(std::move(own)), target(std::move(name)), buffer(file.get()), stream(&buffer) {
  RemoveOnInterrupt(path);
}

OutputFile::~OutputFile() {
  if (!committed) {
    // Closed first, because Windows does not remove a file that is open here.
    file.reset();
    std::remove(path.c_str());
  }
  ForgetOnInterrupt();
}

// The first step to fail sets reason, which skips the later ones. Nothing may be written to
// Stream() afterwards, as the buffer still holds the closed file's pointer.
std::string OutputFile::Commit(std::FILE* source, bool replace) {
  std::string reason;
  if (!stream.flush() || std::fflush(file.get()) != 0) {
    reason = std::strerror(errno);
  } else {
    reason = KeepAttributes(file.get(), source);
  }
  // Release gives up ownership, so the destructor cannot close the file a second time; a failed
  // close counts as a failed write.
  if (reason.empty() && std::fclose(file.release()) != 0) {
    reason = std::strerror(errno);
  }
  if (reason.empty()) {
    reason = MoveIntoPlace(path, target, replace);
  }
  if (!reason.empty()) {
    return "cannot write " + Quoted(target) + ": " + reason;
  }
  ForgetOnInterrupt();
  committed = true;
  return "";
}

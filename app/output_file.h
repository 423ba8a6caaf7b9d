//===- app/output_file.h - An output that takes its name when whole -*- C++ -*-===//
///
/// \file
/// OutputFile: a file written under a hidden name of its own beside its
/// target, which takes the target's name, with the permission bits and the
/// time of its source, only when Commit says the output is whole; a file
/// that is not committed is removed, so that no half-written output is ever
/// left under the target's name.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_OUTPUT_FILE_H
#define HUFFMAN_APP_OUTPUT_FILE_H

#include "app/platform.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

/// A std::streambuf that writes straight to a C stream, which it does not own.
class FileBuffer : public std::streambuf {
public:
  explicit FileBuffer(std::FILE* to) : file(to) {}

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

private:
  std::FILE* file;
};

/// A std::streambuf that takes every byte and keeps none: the output of a
/// check.
class NullBuffer : public std::streambuf {
protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char* /*data*/, std::streamsize size) override { return size; }
};

class OutputFile {
public:
  /// The file beside \p target (see CreateFileBeside), or null with
  /// "cannot write 'TARGET': REASON" in \p error. O(1).
  static std::unique_ptr<OutputFile> Create(const std::string& target, std::string& error);
  /// Removes the file unless it was committed. O(1).
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Where the output is written. O(1); it lives as long as the file.
  std::ostream& Stream() { return stream; }
  /// Gives the file the attributes of \p source (null: those of a new file,
  /// see KeepAttributes), closes it and moves it to the target's name, over
  /// a file there only with \p replace. Returns "cannot write 'TARGET':
  /// REASON" when any step fails (the file is removed then), or an empty
  /// string. O(1) beside the flush.
  std::string Commit(std::FILE* source, bool replace);

private:
  OutputFile(OwnedFile opened, std::string own, std::string name);

  OwnedFile file;
  std::string path;    // its own name, until it takes the target's
  std::string target;  // the name it takes
  FileBuffer buffer;
  std::ostream stream;
  bool committed = false;
};

#endif  // HUFFMAN_APP_OUTPUT_FILE_H

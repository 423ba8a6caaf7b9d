//===- app/platform.h - What the programs ask of the platform ---*- C++ -*-===//
///
/// \file
/// The one place where the programs meet the operating system beyond
/// standard C++: how the standard streams are set up, which kind of file an
/// open stream reads and whether it is the output or a terminal, the
/// temporary file a text is copied into, the file an output is written to
/// before it takes its name, the attributes it keeps, the move into place,
/// its removal on an interrupt, whether two paths name one file, and the code
/// pages a Windows console uses. platform_posix.cpp and platform_windows.cpp
/// hold the two implementations.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_PLATFORM_H
#define HUFFMAN_APP_PLATFORM_H

#include <cstdio>
#include <memory>
#include <string>

/// Closes a C stream when its owner goes.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
/// A C stream and the duty to close it.
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

/// Makes sure descriptors 0, 1 and 2 are open before the program opens any
/// file, so that no file it opens can take the place of a standard stream. A
/// closed one is opened on the null device the wrong way round (standard
/// input for writing, standard output and error for reading), so that using
/// it still fails as a closed descriptor does, with "Bad file descriptor".
/// Standard input, when closed, is a file of its own that no other path
/// names, so that NamesStandardInput still knows it. Call it first in main.
/// O(1).
void ReserveStandardDescriptors();

/// Whether \p path leads to what descriptor 0 reads (/dev/stdin,
/// /proc/self/fd/0, a link to one of them) when that is not a regular file:
/// a pipe, a terminal, a device, or standard input closed. Such a path is read
/// as "-" is. False on Windows and where the path cannot be looked up. O(1).
bool NamesStandardInput(const std::string& path);

/// Sets up the standard streams before anything is written: on Windows, all
/// three in binary mode, so the bytes go out as they are (lines end in LF);
/// with \p ignoreBrokenPipe, a write to a pipe whose reader has gone fails
/// instead of ending the process, where such a signal exists; a write past
/// the limit of a file's size (ulimit -f) always fails with EFBIG instead of
/// ending the process. O(1).
void PrepareStandardStreams(bool ignoreBrokenPipe);

/// Whether \p file reads a regular file, one that can be read again from its
/// start; false for a pipe, a FIFO, a terminal or another device. O(1).
bool IsRegularFile(std::FILE* file);

/// Whether \p file reads the regular file that standard output writes to
/// (the same device and inode; on Windows the same volume and file index),
/// so that what is written would be read again. False when either is not a
/// regular file or cannot be looked up. O(1).
bool ReadsStandardOutput(std::FILE* file);

/// Asks for a bigger pipe buffer (1 MiB) when standard output is a pipe,
/// where the system lets a process do that (Linux): a program that writes
/// megabytes then waits for its reader less often. Nothing happens anywhere
/// else, or when the system says no. O(1).
void WidenOutputPipe();

/// Whether \p file is a terminal (a console on Windows). O(1).
bool IsTerminal(std::FILE* file);

/// A new, empty file in the temporary folder (TMPDIR, else /tmp; on Windows
/// the folder GetTempPath names), open for reading and writing in binary
/// mode. It is made as mkstemp makes one: under a fresh random name, only if
/// nothing (not even a link) has that name, readable and writable by its
/// owner alone; and it is gone when it closes (on POSIX its name is removed
/// at once). The caller owns it. On failure, null, with the folder and the
/// reason as "in 'FOLDER': REASON" in \p error. O(1).
OwnedFile CreateTemporaryFile(std::string& error);

/// A new, empty file beside \p target (in its folder, under a hidden name of
/// its own made from the target's), open for reading and writing in binary
/// mode, readable and writable by its owner alone, made as
/// CreateTemporaryFile makes one but kept when it closes: the output that
/// takes the target's name once it is whole (MoveIntoPlace). Its path in
/// \p path. On failure, null, with the reason in \p error. O(1).
OwnedFile CreateFileBeside(const std::string& target, std::string& path, std::string& error);

/// Removes the file at \p path should the process be stopped by an interrupt
/// (SIGINT, SIGTERM or SIGHUP, unless the process was started with it
/// ignored) before ForgetOnInterrupt, then ends the process as the signal
/// would have: an output interrupted while it is written leaves nothing
/// behind. One path at a time; a later call takes the place of an earlier
/// one. On Windows nothing is removed: a file open in the process cannot be
/// removed from the thread a console's Ctrl-C runs on. O(size of the path).
void RemoveOnInterrupt(const std::string& path);

/// Stops RemoveOnInterrupt's removal: the file has its name, or is gone.
/// O(1).
void ForgetOnInterrupt();

/// Gives the file \p to, open and written, the permission bits and the
/// modification time of the file \p from (open too); with no \p from, the
/// bits a new file gets (0666 less the umask on POSIX). Call it after the
/// last write. Returns the reason when the system refuses, or an empty
/// string. O(1).
std::string KeepAttributes(std::FILE* to, std::FILE* from);

/// Gives the file at \p from the name \p to, at once: a file that has the
/// name is replaced only with \p replace, else the move is refused (EEXIST).
/// Returns the reason, or an empty string. O(1).
std::string MoveIntoPlace(const std::string& from, const std::string& to, bool replace);

/// Whether \p a and \p b name one file (the same device and inode; on
/// Windows the same volume and file index). False when either cannot be
/// looked up. O(1).
bool SameFile(const std::string& a, const std::string& b);

/// The code pages of a Windows process: its console's output code page (0
/// with no console) and the ANSI code page. Both are 0 elsewhere. O(1).
struct CodePages {
  unsigned console = 0;
  unsigned ansi = 0;
};

/// The code pages this process runs with. O(1).
CodePages SystemCodePages();

#endif  // HUFFMAN_APP_PLATFORM_H

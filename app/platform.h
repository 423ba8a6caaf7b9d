//===- app/platform.h - What the programs ask of the platform ---*- C++ -*-===//
///
/// \file
/// The one place where the programs meet the operating system beyond
/// standard C++: how the standard streams are set up, and the code pages a
/// Windows console uses. platform_posix.cpp and platform_windows.cpp hold the
/// two implementations.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_PLATFORM_H
#define HUFFMAN_APP_PLATFORM_H

/// Sets up the standard streams before anything is written: on Windows, all
/// three in binary mode, so the bytes go out as they are (lines end in LF);
/// with \p ignoreBrokenPipe, a write to a pipe whose reader has gone fails
/// instead of ending the process, where such a signal exists. O(1).
void PrepareStandardStreams(bool ignoreBrokenPipe);

/// The code pages of a Windows process: its console's output code page (0
/// with no console) and the ANSI code page. Both are 0 elsewhere. O(1).
struct CodePages {
  unsigned console = 0;
  unsigned ansi = 0;
};

/// The code pages this process runs with. O(1).
CodePages SystemCodePages();

#endif  // HUFFMAN_APP_PLATFORM_H

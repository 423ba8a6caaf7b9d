//===- app/platform_windows.cpp - The platform on Windows -----------------===//
///
/// \file
/// Binary standard streams, and the console's and the system's code pages.
/// Windows has no SIGPIPE: a write to a pipe whose reader has gone fails.
///
//===----------------------------------------------------------------------===//
#include "app/platform.h"

#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <windows.h>

void PrepareStandardStreams(bool /*ignoreBrokenPipe*/) {
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    _setmode(_fileno(stream), _O_BINARY);
  }
}

CodePages SystemCodePages() { return {GetConsoleOutputCP(), GetACP()}; }

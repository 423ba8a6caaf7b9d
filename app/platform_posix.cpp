//===- app/platform_posix.cpp - The platform on Linux and other POSIX systems ===//
///
/// \file
/// Standard streams need no mode here; SIGPIPE is the one thing to set.
///
//===----------------------------------------------------------------------===//
#include "app/platform.h"

#include <csignal>

void PrepareStandardStreams(bool ignoreBrokenPipe) {
  if (ignoreBrokenPipe) {
    std::signal(SIGPIPE, SIG_IGN);
  }
}

CodePages SystemCodePages() { return {}; }

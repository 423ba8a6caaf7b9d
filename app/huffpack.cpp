//===- app/huffpack.cpp - Files packed with Huffman codes -----------------===//
///
/// \file
/// huffpack: packs and unpacks files as gzip and zstd users drive them.
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_cli.h"
#include "app/platform.h"

#include <cstdio>
#include <iostream>
#include <new>

int main(int argc, char* argv[]) {
  ReserveStandardDescriptors();
  // A reader of its pipe that goes is a failed write, reported, and the
  // output files are cleaned up as after any failure.
  PrepareStandardStreams(/*ignoreBrokenPipe=*/true);
  try {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunHuffpack(args, std::cout, std::cerr, {IsTerminal(stdin), IsTerminal(stdout), IsTerminal(stderr)});
  } catch (const std::bad_alloc&) {  // the list of arguments; RunHuffpack reports its own
    std::fputs("huffpack: out of memory\n", stderr);
    return 2;
  }
}

//===- app/huffman_trace.cpp - The Huffman trace of the user's weights ----===//
///
/// \file
/// huffman-trace: the heap-driven Huffman build of the weights or the text on
/// the command line, with a choice of label encoding, leaf codes, a Graphviz
/// drawing, JSON or a step-by-step page.
///
//===----------------------------------------------------------------------===//
#include "app/console_encoding.h"
#include "app/platform.h"
#include "app/trace_cli.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

int main(int argc, char* argv[]) {
  ReserveStandardDescriptors();  // before the copy of a text can be opened
  // Like a Unix filter, it ends quietly by SIGPIPE when the reader of its
  // pipe goes (huffman-trace ... | head -1), and stops reading at once.
  PrepareStandardStreams(/*ignoreBrokenPipe=*/false);
  const CodePages pages = SystemCodePages();
  const LabelEncoding defaultEncoding = EncodingFromConsole(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                                            std::getenv("LANG"), pages.console, pages.ansi);
  try {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunTrace(args, std::cout, std::cerr, defaultEncoding, IsTerminal(stdout));
  } catch (const std::bad_alloc&) {  // the list of arguments; RunTrace reports its own
    std::fputs("huffman-trace: out of memory\n", stderr);
    return 2;
  }
}

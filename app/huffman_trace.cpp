//===- app/huffman_trace.cpp - The Huffman trace of the user's weights ----===//
///
/// \file
/// huffman-trace: the heap-driven Huffman build of the weights on the command
/// line, with a choice of label encoding, leaf codes, or a Graphviz drawing.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const LabelEncoding localeEncoding =
      EncodingFromLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  return RunTrace(args, std::cout, std::cerr, localeEncoding);
}

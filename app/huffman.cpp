//===- app/huffman.cpp - The fixed-weights Huffman trace ------------------===//
///
/// \file
/// Builds the Huffman tree over the weights 0..6, writing the heap after every
/// step with GBK labels, then the tree in breadth-first order. Reads nothing.
///
//===----------------------------------------------------------------------===//
#include "app/platform.h"
#include "tree/huffman_builder.h"

int main() {
  // Output errors never change the exit status; a reader that has gone away
  // must not end the program with SIGPIPE either.
  PrepareStandardStreams(/*ignoreBrokenPipe=*/true);

  int arr[] = {0, 1, 2, 3, 4, 5, 6};
  HuffmanBuilder hf;
  hf.CreateTree(arr, 7);
  hf.LevelOrder();
  return 0;
}

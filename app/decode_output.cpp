//===- app/decode_output.cpp - huffman-trace --decode ---------------------===//
///
/// \file
/// An untraced build of the text's tree, and the decoding into a string that
/// is written only when all of it decodes.
///
//===----------------------------------------------------------------------===//
#include "app/decode_output.h"

#include "heap/text_output.h"
#include "tree/huffman_builder.h"

std::string WriteDecodedText(std::ostream& out, std::string_view bits, const LoadedText& text) {
  UntracedBuild build;
  build.builder.CreateTree(text.weights.data(), static_cast<int>(text.weights.size()));
  std::string decoded;
  if (const auto error = DecodeBits(bits, build.builder.Root(), text.symbols, text.unit, decoded)) {
    return "cannot decode bit " + std::to_string(error->offset) + " of BITS: " + error->reason;
  }
  WriteText(out, decoded);
  return "";
}

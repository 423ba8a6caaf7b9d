//===- app/encode_output.cpp - huffman-trace --encode ---------------------===//
///
/// \file
/// The second pass over a text, through a TextEncoder, one block at a time.
///
//===----------------------------------------------------------------------===//
#include "app/encode_output.h"

#include "heap/text_output.h"

std::string WriteEncodedText(std::ostream& out, TextSource& source, const LoadedText& text,
                             const std::vector<std::string>& codes) {
  TextEncoder encoder(text.unit, text.symbols, codes);
  std::string bits;
  bool same = true;  // a file can change between the two readings
  std::string error = source.Pass(
      [&](std::string_view block) {
        bits.clear();
        same = encoder.Add(block, bits);
        WriteText(out, bits);
        return same;
      },
      false);
  out.put('\n');
  if (error.empty() && (!same || !encoder.Finish())) {
    error = source.Name() + " changed while it was read";
  }
  return error;
}

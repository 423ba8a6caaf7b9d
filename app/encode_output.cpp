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
  std::string error = ReadAgain(source, text, [&](std::string_view block) {
    bits.clear();
    const bool known = encoder.Add(block, bits);  // false at a symbol the first reading did not see
    WriteText(out, bits);
    return known;
  });
  out.put('\n');
  return error;
}

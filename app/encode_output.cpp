//===- app/encode_output.cpp - huffman-trace --encode ---------------------===//
///
/// \file
/// The second pass over a text, whose bits ReadAgain's TextEncoder writes, one
/// block at a time.
///
//===----------------------------------------------------------------------===//
#include "app/encode_output.h"

#include "strings/write.h"

std::string WriteEncodedText(std::ostream& out, TextSource& source, const LoadedText& text,
                             const std::vector<std::string>& codes) {
  std::string error = ReadAgain(source, text, codes, [&out](std::string_view, std::string_view bits) {
    WriteText(out, bits);
    return out.good();  // reading stops at the first failed write
  });
  out.put('\n');
  return out.good() ? error : "";  // a failed write is reported as every failed write is
}

//===- app/decode_output.cpp - huffman-trace --decode ---------------------===//
///
/// \file
/// An untraced build of the text's tree, and the decoding of bits from the
/// argument (written only when all of it decodes) or from a stream (written
/// block by block).
///
//===----------------------------------------------------------------------===//
#include "app/decode_output.h"

#include "strings/quoted.h"
#include "strings/write.h"
#include "text/bit_characters.h"
#include "text/bit_decoder.h"
#include "tree/huffman_builder.h"

#include <optional>

namespace {

/// The white space allowed around bits read from a stream.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string DecodeMessage(const DecodeError& error, const std::string& source) {
  return "cannot decode bit " + std::to_string(error.offset) + " of " + source + ": " + error.reason;
}

}  // namespace

std::string WriteDecodedText(std::ostream& out, std::string_view bits, const LoadedText& text) {
  UntracedBuild build;
  build.builder.CreateTree(text.weights.data(), static_cast<int>(text.weights.size()));
  std::string decoded;
  if (const auto error = DecodeBits(bits, build.builder.Root(), text.symbols, text.unit, decoded)) {
    return DecodeMessage(*error, "BITS");
  }
  WriteText(out, decoded);
  return "";
}

std::string WriteDecodedStream(std::ostream& out, TextSource& bits, const LoadedText& text) {
  UntracedBuild build;
  build.builder.CreateTree(text.weights.data(), static_cast<int>(text.weights.size()));
  BitDecoder decoder(build.builder.Root(), text.symbols, text.unit);
  std::optional<DecodeError> error;
  bool started = false;       // a bit has been seen
  std::optional<char> space;  // white space after the bits so far, at the decoder's offset
  std::uint64_t spaceOffset = 0;
  std::string decoded;
  std::string readError = bits.Pass(
      [&](std::string_view block) {
        decoded.clear();
        for (std::size_t i = 0; i < block.size() && !error;) {
          const bool isSpace = IsSpace(block[i]);
          std::size_t end = isSpace ? i : BitRunEnd(block, i);
          while (isSpace && end < block.size() && IsSpace(block[end])) {
            ++end;
          }
          if (isSpace) {
            if (started && !space) {
              space = block[i];
              spaceOffset = decoder.Offset();
            }
          } else if (space) {  // white space inside the bits
            error = DecodeError{spaceOffset, Quoted(std::string_view(&*space, 1)) + " is not 0 or 1"};
          } else {
            started = true;
            error = decoder.Add(block.substr(i, end - i), decoded);
          }
          i = end;
        }
        WriteText(out, decoded);
        return !error && out.good();  // reading stops at the first failed write
      },
      false);
  if (!out.good()) {
    return "";  // the failed write is the error, reported as every failed write is
  }
  if (!readError.empty()) {
    return readError;
  }
  if (!error) {
    error = decoder.Finish();
  }
  return error ? DecodeMessage(*error, bits.Name()) : "";
}

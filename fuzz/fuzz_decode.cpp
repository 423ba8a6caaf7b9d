//===- fuzz/fuzz_decode.cpp - Fuzz the decoding of bits block by block -----===//
///
/// \file
/// The first byte chooses code points or bytes and where the text ends; the
/// bytes after it are bits (0 and 1 mostly, with white space and any other
/// byte now and then), handed to WriteDecodedStream in blocks whose sizes the
/// next bytes choose. It aborts unless the stream's decoding agrees with the
/// decoding of the same bits given whole (white space around them taken
/// off): the same text when they decode, and the same bit named when they do
/// not.
///
//===----------------------------------------------------------------------===//
#include "app/decode_output.h"
#include "app/text_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// "cannot decode bit N" of \p message, or the whole message when it has none.
std::string BitNamed(const std::string& message) { return message.substr(0, message.find(" of ")); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  const SymbolUnit unit = (data[0] & 1U) != 0 ? SymbolUnit::Byte : SymbolUnit::CodePoint;
  const std::size_t split = 3 + data[1] % (size - 2);
  const std::string textBytes(reinterpret_cast<const char*>(data) + 3, split > 3 ? split - 3 : 0);
  LoadedText text;
  TextSource source = TextSource::Literal(textBytes);
  if (!LoadText(source, unit, false, 100, text).empty()) {
    return 0;
  }
  // The bits: mostly 0 and 1; a byte above 0xF0 stands for itself.
  std::string bits;
  for (std::size_t i = split; i < size; ++i) {
    const std::uint8_t byte = data[i];
    bits += byte >= 0xF0 ? static_cast<char>(byte) : byte >= 0xE8 ? ' ' : static_cast<char>('0' + (byte & 1U));
  }
  // Blocks: sizes from 1 to 8, chosen by the bits' own bytes and the seed.
  std::vector<std::string_view> blocks;
  std::uint8_t choice = data[2];
  for (std::size_t at = 0; at < bits.size();) {
    const std::size_t length = std::min<std::size_t>(bits.size() - at, 1 + choice % 8U);
    blocks.push_back(std::string_view(bits).substr(at, length));
    choice = static_cast<std::uint8_t>(choice * 31U + static_cast<std::uint8_t>(bits[at]));
    at += length;
  }
  TextSource stream = TextSource::Blocks(blocks);
  std::ostringstream streamed;
  const std::string streamError = WriteDecodedStream(streamed, stream, text);

  const std::size_t begin = bits.find_first_not_of(" \t\n\r\v\f");
  const std::size_t end = bits.find_last_not_of(" \t\n\r\v\f");
  const std::string whole = begin == std::string::npos ? "" : bits.substr(begin, end - begin + 1);
  std::ostringstream decoded;
  const std::string wholeError = WriteDecodedText(decoded, whole, text);
  if (wholeError.empty() != streamError.empty()) {
    std::fprintf(stderr, "whole: '%s'; stream: '%s'\n", wholeError.c_str(), streamError.c_str());
    std::abort();
  }
  if (wholeError.empty() && decoded.str() != streamed.str()) {
    std::fprintf(stderr, "the stream decoded to another text\n");
    std::abort();
  }
  if (!wholeError.empty() && BitNamed(wholeError) != BitNamed(streamError)) {
    std::fprintf(stderr, "whole: '%s'; stream: '%s'\n", wholeError.c_str(), streamError.c_str());
    std::abort();
  }
  return 0;
}

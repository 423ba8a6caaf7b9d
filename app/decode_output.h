//===- app/decode_output.h - huffman-trace --decode ------------*- C++ -*-===//
///
/// \file
/// The output that replaces the trace with --decode: the text that a bit
/// string stands for under a counted text's tree, the bits given in the
/// argument or read from standard input or a file.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_DECODE_OUTPUT_H
#define HUFFMAN_APP_DECODE_OUTPUT_H

#include "app/text_input.h"

#include <ostream>
#include <string>
#include <string_view>

/// Builds the tree of \p text's weights, decodes \p bits with it and writes
/// the decoded text. When the bits do not decode, writes nothing and returns
/// "cannot decode bit N of BITS: REASON"; otherwise an empty string. O(n log n
/// + bits).
std::string WriteDecodedText(std::ostream& out, std::string_view bits, const LoadedText& text);

/// Builds the tree of \p text's weights and decodes the bits that \p bits
/// holds (standard input or a file), white space before and after them
/// ignored, block by block, writing each block's text as it goes, so memory
/// stays flat however many bits there are. Returns the reading error, or
/// "cannot decode bit N of SOURCE: REASON" (N counts from the first bit, and
/// what decoded before it has been written), or an empty string. Reading
/// stops at the first write to \p out that fails, and the empty string leaves
/// the failure to the stream's state. O(n log n + bits).
std::string WriteDecodedStream(std::ostream& out, TextSource& bits, const LoadedText& text);

#endif  // HUFFMAN_APP_DECODE_OUTPUT_H

//===- app/decode_output.h - huffman-trace --decode ------------*- C++ -*-===//
///
/// \file
/// The output that replaces the trace with --decode: the text that a bit
/// string stands for under a counted text's tree.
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

#endif  // HUFFMAN_APP_DECODE_OUTPUT_H

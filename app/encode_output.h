//===- app/encode_output.h - huffman-trace --encode ------------*- C++ -*-===//
///
/// \file
/// The line --encode adds after a text's table: the whole text's bits, from a
/// second reading of its source.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_APP_ENCODE_OUTPUT_H
#define HUFFMAN_APP_ENCODE_OUTPUT_H

#include "app/text_input.h"

#include <ostream>
#include <string>
#include <vector>

/// Reads \p source again, block by block, and writes the code of each of its
/// symbols (text.symbols[i] has codes[i]) as one line. Returns the reading
/// error, or that the source changed since \p text was counted from it (so the
/// line may stop short), or an empty string. Reading stops at the first write
/// to \p out that fails, and the empty string leaves the failure to the
/// stream's state. O(size + bits), flat memory.
std::string WriteEncodedText(std::ostream& out, TextSource& source, const LoadedText& text,
                             const std::vector<std::string>& codes);

#endif  // HUFFMAN_APP_ENCODE_OUTPUT_H

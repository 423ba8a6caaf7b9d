//===- text/bit_decoder.h - Bits into a text -------------------*- C++ -*-===//
///
/// \file
/// BitDecoder and DecodeBits, which turn bits back into text with a finished
/// tree, block by block.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TEXT_BIT_DECODER_H
#define HUFFMAN_TEXT_BIT_DECODER_H

#include "heap/huffman_node.h"
#include "text/symbol_reader.h"
#include "text/text_coding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Where a bit string stops being decodable, and why.
struct DecodeError {
  std::uint64_t offset;  ///< the offset of the first bit that cannot be decoded
  std::string reason;
};

/// Turns bits into text block by block with the tree under a root, whose
/// leaf of input position i stands for symbols[i]. Offsets count from the
/// first bit of the first block, whatever the blocks' sizes.
class BitDecoder {
public:
  /// A decoder with the tree under \p treeRoot (not owned; it must outlive the
  /// decoder), whose leaf of input position i stands for symbols[i].
  /// O(symbols).
  BitDecoder(const HuffmanNode* treeRoot, const std::vector<SymbolCount>& symbols, SymbolUnit unit);
  /// Appends the text of the codes that \p bits completes to \p text (a code
  /// may run on into the next block). Refuses a character other than 0 and 1
  /// and a bit that leads to no leaf (the 1 of a one-leaf tree); the decoder
  /// is then spent. O(bits).
  std::optional<DecodeError> Add(std::string_view bits, std::string& text);
  /// Ends the bits: refuses bits that end inside a code, or no tree. O(1).
  [[nodiscard]] std::optional<DecodeError> Finish() const;
  /// The bits taken so far. O(1).
  [[nodiscard]] std::uint64_t Offset() const { return offset; }

private:
  const HuffmanNode* root;
  const HuffmanNode* node;         // where the code being read has got to
  std::vector<std::string> texts;  // the bytes of each leaf's symbol, by input position
  std::uint64_t offset = 0;        // bits taken
  std::uint64_t codeStart = 0;     // the offset of the code being read
};

/// Decodes \p bits with the tree under \p root, whose leaf of input position i
/// stands for \p symbols[i]; appends the text to \p text. Refuses what
/// BitDecoder refuses. O(bits).
std::optional<DecodeError> DecodeBits(std::string_view bits, const HuffmanNode* root,
                                      const std::vector<SymbolCount>& symbols, SymbolUnit unit, std::string& text);

#endif  // HUFFMAN_TEXT_BIT_DECODER_H

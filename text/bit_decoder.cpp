//===- text/bit_decoder.cpp - Bits into a text ----------------------------===//
///
/// \file
/// BitDecoder and DecodeBits: the tree walked bit by bit, across blocks.
///
//===----------------------------------------------------------------------===//
#include "text/bit_decoder.h"

#include "heap/text_output.h"

BitDecoder::BitDecoder(const HuffmanNode* treeRoot, const std::vector<SymbolCount>& symbols, SymbolUnit unit)
    : root(treeRoot), node(treeRoot) {
  for (const SymbolCount& symbol : symbols) {
    texts.push_back(SymbolText(symbol.symbol, unit));
  }
}

std::optional<DecodeError> BitDecoder::Add(std::string_view bits, std::string& text) {
  if (root == nullptr) {
    return Finish();
  }
  for (std::size_t i = 0; i < bits.size(); ++i, ++offset) {
    const char bit = bits[i];
    if (bit != '0' && bit != '1') {
      // The whole character when it is well-formed UTF-8, else its byte.
      const std::size_t length = std::max<std::size_t>(1, Utf8SequenceLength(bits.substr(i)));
      return DecodeError{offset, Quoted(bits.substr(i, length)) + " is not 0 or 1"};
    }
    if (node == root) {
      codeStart = offset;
    }
    if (root->IsLeaf()) {
      if (bit == '1') {
        return DecodeError{offset, "no code starts with 1 (the only code is 0)"};
      }
    } else {
      node = bit == '0' ? node->leftChild : node->rightChild;
      if (!node->IsLeaf()) {
        continue;
      }
    }
    text += texts.at(static_cast<std::size_t>(node->position));
    node = root;
  }
  return std::nullopt;
}

std::optional<DecodeError> BitDecoder::Finish() const {
  if (root == nullptr) {
    return DecodeError{0, "there is no tree to decode with"};
  }
  if (node != root) {
    return DecodeError{codeStart, "the bits end inside the code that starts there"};
  }
  return std::nullopt;
}

std::optional<DecodeError> DecodeBits(std::string_view bits, const HuffmanNode* root,
                                      const std::vector<SymbolCount>& symbols, SymbolUnit unit, std::string& text) {
  BitDecoder decoder(root, symbols, unit);
  if (auto error = decoder.Add(bits, text)) {
    return error;
  }
  return decoder.Finish();
}

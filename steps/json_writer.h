//===- steps/json_writer.h - A build record as JSON ------------*- C++ -*-===//
///
/// \file
/// The JSON document of a BuildRecord, the format docs/json.md describes key
/// by key.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STEPS_JSON_WRITER_H
#define HUFFMAN_STEPS_JSON_WRITER_H

#include "compare/build_methods.h"
#include "steps/step_record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// How much of each step a document holds.
enum class JsonDetail {
  Full,     ///< everything, for scripts and tools
  Compact,  ///< for the page: each step's node ids as the slots that changed
            ///< since the step before (`size`, `set`), without its heap
            ///< weights and console line, which the page derives from them
            ///< and the tree
};

/// What the record of a text holds beyond its symbols: the text's first
/// symbols and the totals huffman-trace --text writes.
struct TextSummary {
  bool bytes = false;     ///< the symbols are bytes, not code points
  std::vector<int> head;  ///< the input position of each of the text's first symbols
  std::uint64_t symbols = 0;
  std::uint64_t bytesCount = 0;
  std::uint64_t huffmanBits = 0;
  std::uint64_t fixedWidth = 0;
  std::uint64_t fixedBits = 0;
  std::uint64_t textBits = 0;
  std::string ratioFixed;  ///< as the command line writes it ("0.697")
  std::string ratioText;
};

/// The most symbols of a text a record holds in its head: enough to read and
/// decode by hand, few enough for the page to stay small.
constexpr std::size_t TextHeadLimit = 1000;

/// The JSON text of \p record: indented by \p indent spaces, or on one line
/// when \p indent is negative. When \p symbols is not empty, symbols[i] (UTF-8)
/// names the leaf of input position i, and the document carries it. Console
/// lines carry UTF-8 labels. \p text, when not null, adds the text's head
/// and totals; \p comparison, when not null, the same build by the heap's
/// rivals and the plot of their comparisons (`compare`). O(size of the
/// record); the caller owns the text.
std::string RecordJson(const BuildRecord& record, const std::vector<std::string>& symbols, int indent,
                       JsonDetail detail = JsonDetail::Full, const TextSummary* text = nullptr,
                       const BuildComparison* comparison = nullptr);

/// What huffman-trace --compare --json writes: {"methods": [...]}, each
/// method's name, comparisons, moves and weighted path length, indented by 2.
/// O(methods); the caller owns the text.
std::string ComparisonJson(const BuildComparison& comparison);

#endif  // HUFFMAN_STEPS_JSON_WRITER_H

//===- steps/json_writer.h - A build record as JSON ------------*- C++ -*-===//
///
/// \file
/// The JSON document of a BuildRecord, the format docs/json.md describes key
/// by key: whole, as a string, or written to a stream as the build goes.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STEPS_JSON_WRITER_H
#define HUFFMAN_STEPS_JSON_WRITER_H

#include "compare/build_methods.h"
#include "steps/json_text.h"
#include "steps/step_record.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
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
/// method's name, comparisons, moves and weighted path length, indented by 2,
/// without a newline. O(methods); the caller owns the text.
std::string ComparisonJson(const BuildComparison& comparison);

/// Writes the document of RecordJson to a stream piece by piece, byte for byte
/// the same: WriteHead before the build, WriteStep for each step as the build
/// makes it (StepSink), WriteTail after it. Every piece is written as it is
/// made, so the document of any number of steps takes the memory of one step
/// and of the record's tree and codes, not of the whole document.
class RecordJsonWriter {
public:
  /// A writer to \p stream of a document laid out as RecordJson's with
  /// \p spaces as its indent and \p stepDetail as its detail; \p names are
  /// RecordJson's symbols and must outlive the writer. Writes nothing yet.
  /// O(1).
  RecordJsonWriter(std::ostream& stream, const std::vector<std::string>& names, int spaces,
                   JsonDetail stepDetail = JsonDetail::Full);

  /// Writes the document's opening and every member before the steps: the
  /// \p weights, the symbols and, when not null, \p text. O(n).
  void WriteHead(const std::vector<int>& weights, const TextSummary* text);

  /// Writes \p step, the step after the ones written so far. O(heap size).
  void WriteStep(const StepRecord& step);

  /// Writes the rest of the document from \p record, the finished build
  /// (whose own steps, if any, are not written): \p comparison when it is not
  /// null, the tree, the codes and the weighted path length, and the closing
  /// brace without a newline. O(n * depth).
  void WriteTail(const BuildRecord& record, const BuildComparison* comparison = nullptr);

private:
  JsonText json;
  const std::vector<std::string>& symbols;
  JsonDetail detail;
  std::vector<int> before;  // the node ids of the step written last, for a compact step
};

#endif  // HUFFMAN_STEPS_JSON_WRITER_H

//===- steps/json_writer.h - A build record as JSON ------------*- C++ -*-===//
///
/// \file
/// The JSON document of a BuildRecord, the format docs/json.md describes key
/// by key.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STEPS_JSON_WRITER_H
#define HUFFMAN_STEPS_JSON_WRITER_H

#include "steps/step_record.h"

#include <string>
#include <vector>

/// How much of each step a document holds.
enum class JsonDetail {
  Full,     ///< everything, for scripts and tools
  Compact,  ///< without each step's heap weights and console line, which the
            ///< page derives from the step's node ids and the tree
};

/// The JSON text of \p record: indented by \p indent spaces, or on one line
/// when \p indent is negative. When \p symbols is not empty, symbols[i] (UTF-8)
/// names the leaf of input position i, and the document carries it. Console
/// lines carry UTF-8 labels. O(size of the record); the caller owns the text.
std::string RecordJson(const BuildRecord& record, const std::vector<std::string>& symbols, int indent,
                       JsonDetail detail = JsonDetail::Full);

#endif  // HUFFMAN_STEPS_JSON_WRITER_H

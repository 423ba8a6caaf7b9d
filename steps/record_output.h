//===- steps/record_output.h - huffman-trace --json and --html -*- C++ -*-===//
///
/// \file
/// The two outputs that write every step of a build instead of the trace: the
/// JSON document and the step-by-step page.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STEPS_RECORD_OUTPUT_H
#define HUFFMAN_STEPS_RECORD_OUTPUT_H

#include "steps/json_writer.h"

#include <ostream>
#include <string>
#include <vector>

/// The form in which a build's steps are written.
enum class RecordFormat {
  Json,  ///< the document of docs/json.md, indented by 2, and a newline
  Html,  ///< the self-contained page that steps through the build
};

/// Records the build of \p weights and writes it in \p format. When
/// \p symbols is not empty the weights are a text's counts and symbols[i]
/// names the leaf of input position i; \p text, when not null, adds the
/// text's head and totals. The record holds the same build by the heap's
/// rivals too (CompareBuilds) and the plot of their comparisons. Without
/// \p withSteps the record holds the tree and codes but no steps
/// (BuildRecord::stepsLeftOut), and the rivals' totals but not their merges.
/// O(size of the record): O(n^2) with steps, O(n * depth + n log n) without.
/// The JSON is written as the build goes, in the memory of one step, the tree
/// and the comparison; the page is made whole.
void WriteRecordOutput(std::ostream& out, const std::vector<int>& weights, const std::vector<std::string>& symbols,
                       RecordFormat format, const TextSummary* text = nullptr, bool withSteps = true);

#endif  // HUFFMAN_STEPS_RECORD_OUTPUT_H

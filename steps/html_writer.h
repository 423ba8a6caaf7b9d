//===- steps/html_writer.h - A build record as a step-by-step page -*- C++ -*-===//
///
/// \file
/// The self-contained HTML page that steps through a build: the page's own
/// markup, style and script (from web/, embedded at build time) around the
/// record's JSON.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STEPS_HTML_WRITER_H
#define HUFFMAN_STEPS_HTML_WRITER_H

#include "steps/json_writer.h"
#include "steps/step_record.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// The most leaves a page draws step by step. A bigger build's page gets a
/// record without steps (BuildRecord::stepsLeftOut): its tree, codes, totals
/// and text, which the page shows without the heap and the forest.
constexpr std::size_t PageDrawingLimit = 100;

/// \p json made safe to stand inside a script element: every '<' becomes the
/// JSON escape \u003c, so no text in it can end the element. O(size).
std::string ScriptSafeJson(std::string_view json);

/// Whether this program carries the page's files: false in the WebAssembly
/// page, which is that page itself. O(1).
bool StepperPageEmbedded();

/// Writes the page for \p record, whose leaves are named by \p symbols when it
/// is not empty (see RecordJson), with the text's head and totals when \p text
/// is not null, and the same build by the heap's rivals when \p comparison
/// is not null. The page is UTF-8, needs nothing from outside and asks for
/// nothing. O(size of the record).
void WriteHtml(std::ostream& out, const BuildRecord& record, const std::vector<std::string>& symbols,
               const TextSummary* text = nullptr, const BuildComparison* comparison = nullptr);

#endif  // HUFFMAN_STEPS_HTML_WRITER_H

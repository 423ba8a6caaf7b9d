//===- check/written_trace.h - A trace as a learner wrote it ----*- C++ -*-===//
///
/// \file
/// WrittenTrace, the lines of a trace written by hand: each line's number in
/// the text, its label (either encoding, or none) and its weights; and the
/// reading of a text into it.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_CHECK_WRITTEN_TRACE_H
#define HUFFMAN_CHECK_WRITTEN_TRACE_H

#include "heap/labels.h"

#include <cstddef>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The label a written line opens with.
enum class WrittenLabel { None, Removal, Insertion };

/// One line that is not blank.
struct WrittenLine {
  int number = 0;  ///< the line's number in the text, from 1
  WrittenLabel label = WrittenLabel::None;
  LabelEncoding encoding = LabelEncoding::Utf8;  ///< the label's, when there is one
  std::string text;                              ///< the line without surrounding blanks
  std::vector<int> weights;
  bool ownLabel = false;        ///< the line opens with a label of the writer's own, read as none
  std::size_t labelLength = 0;  ///< the bytes of text the program's label takes, its colon included
  /// The line is shaped like the program's output after the listing ("WPL
  /// 11", a text's table line, "Huffman: ..."), or is no weights and comes
  /// after such a line: no heap line's, and unchecked only after the listing.
  bool programOutput = false;
};

/// The lines of a written trace, blank lines left out.
struct WrittenTrace {
  std::vector<WrittenLine> lines;
  int lastLine = 0;  ///< the number of the text's last line, blank or not (0 for an empty text)
  /// True when no line has a label: the trace is numbers alone.
  [[nodiscard]] bool Plain() const;
};

/// Whether the line \p text (without surrounding blanks) is one the program
/// writes after the listing: a leaf's code ("5 01 2 11"; \p codeLines), a
/// text's table line ("a 5 0 5 1 0"), "WPL 11" or a text's totals
/// ("Huffman: 17 bits").
/// O(size).
bool IsTrailerLine(std::string_view text, bool codeLines);

/// Why a text is not a trace: the line and the word on it that is no weight.
struct TraceReadError {
  int line = 0;
  std::string word;         ///< as written
  bool outOfRange = false;  ///< a decimal integer outside the 32-bit range, else no decimal integer
};

/// Reads \p text line by line; CR, LF and CR LF end a line. A line may open
/// with either label, in GBK or in UTF-8, its colon full-width or ':', or with
/// a label of the writer's own up to its first colon (read as no label; with
/// no weights after it, the line is read as blank); then come decimal 32-bit
/// weights between spaces, tabs, commas ',' or '，', '、' or U+3000 (the
/// full-width ones in UTF-8 or GBK). Blank lines, blanks around a line and a
/// UTF-8 byte-order mark at the start are allowed. A line that is not weights
/// but shaped like the program's own output after the listing ("WPL 11", a
/// text's table line "a 5 0 5 1 0", "Huffman: ...") is read as such
/// (WrittenLine::programOutput), and so is every line after it that is not
/// weights (the totals, the bits of --encode); the check decides whether it
/// follows the listing. Before such a line, the first word that is not a
/// weight is the error. O(size); the result owns copies of the lines.
std::variant<WrittenTrace, TraceReadError> ReadWrittenTrace(std::string_view text);

#endif  // HUFFMAN_CHECK_WRITTEN_TRACE_H

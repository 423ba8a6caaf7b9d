//===- grade/gradebook.h - Graded results, for a gradebook ------*- C++ -*-===//
///
/// \file
/// The graded results of a class as a gradebook takes them: CSV (RFC 4180, a
/// header row, CR LF line ends) with a row per result, or the same as JSON.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_GRADE_GRADEBOOK_H
#define HUFFMAN_GRADE_GRADEBOOK_H

#include "grade/grading.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// A graded result and the file it was read from, as the gradebook names
/// it (its path, or "-" for standard input).
struct GradebookRow {
  std::string file;
  GradedResult graded;
};

/// \p field as one field of a CSV row (RFC 4180): in double quotes, each
/// inner quote doubled, when it holds a comma, a quote, CR or LF; a text a
/// spreadsheet would take for a formula (more than one character, the first
/// = + - @, a tab or CR) gets a ' before it. O(size).
std::string CsvField(std::string_view field);

/// Writes the header row and a row per result of \p rows: name, kind,
/// weights or seed, questions, mistakes, hints, shown, wrong tries for each
/// rule (RuleNames()'s order), seconds, consistent (yes or no), file. The
/// header in English, or in Chinese with \p chinese. O(rows).
void WriteGradebookCsv(std::ostream& out, const std::vector<GradebookRow>& rows, bool chinese);

/// Writes \p rows as a JSON array: an object per result with the same
/// figures, the weights, the rules by name, and what differs, in English or
/// in Chinese with \p chinese. O(rows).
void WriteGradebookJson(std::ostream& out, const std::vector<GradebookRow>& rows, bool chinese);

#endif  // HUFFMAN_GRADE_GRADEBOOK_H

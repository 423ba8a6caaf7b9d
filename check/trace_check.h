//===- check/trace_check.h - A written trace against the heap's -*- C++ -*-===//
///
/// \file
/// The comparison of a written trace with the recorded build line by line,
/// the verdict on its first wrong line with the reason worked out from the
/// heap's steps, and the one line that reports it.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_CHECK_TRACE_CHECK_H
#define HUFFMAN_CHECK_TRACE_CHECK_H

#include "check/step_reasons.h"
#include "check/written_trace.h"
#include "steps/step_record.h"

#include <string>
#include <string_view>
#include <vector>

/// What a check found.
enum class CheckVerdict {
  Right,        ///< every line matches, the final listing written or not
  WrongLine,    ///< a line differs from the heap's
  MissingLine,  ///< the heap has a line here that the trace leaves out
  ExtraLine,    ///< the trace has a line where the heap has none
};

/// The verdict on a written trace and, unless it is right, its first wrong line.
struct TraceCheck {
  CheckVerdict verdict = CheckVerdict::Right;
  int line = 0;       ///< the written text's line number of the fault
  int traceLine = 0;  ///< the heap's line there, from 1; the listing is the last
  /// The written line, its label (when it has one of the program's) in
  /// UTF-8 whatever its encoding; empty for a missing line at the end.
  std::string written;
  std::string expected;  ///< the heap's line, in UTF-8, labelled if the written one is; empty for an extra line
  SlotReason reason;     ///< why the heap's line is what it is (a wrong line only)
  int heapLines = 0;     ///< the heap lines the trace has matched, for a right trace
  bool listing = false;  ///< a right trace includes the breadth-first listing
  bool trailer = false;  ///< a right trace goes on with the program's output after the listing, not checked
  bool maxHeap = false;  ///< the wrong line is a max-heap's: every parent at least its children
};

/// Compares \p trace with the build \p record (of at least two weights) line
/// by line. A line matches when its weights are the heap's and its label,
/// if it has one, is the step's (the listing has none). A trace of numbers
/// alone may leave out the removal that empties the heap, a blank line. At the
/// first line that does not match, the rest decides whether a line is
/// missing there (the rest matches from the heap's next line, or at least
/// more of it does than if the line were wrong), extra (the same from the
/// trace's next line) or wrong. After the listing, lines of the program's own
/// output (leaves' codes, "WPL", a text's table and totals) are left
/// unchecked. The reason is in \p language. O(lines x heap size).
TraceCheck CheckWrittenTrace(const BuildRecord& record, const WrittenTrace& trace,
                             CheckLanguage language = CheckLanguage::English);

/// The report of \p check in \p language as one line of UTF-8 without a
/// newline: "the trace is right: ..." or "line N: ..." ("轨迹正确：...",
/// "第 N 行：..."). O(size).
std::string CheckReport(const TraceCheck& check, CheckLanguage language = CheckLanguage::English);

/// The name of \p verdict in the check's JSON form: "right", "wrong",
/// "missing" or "extra". O(1); the text is static.
std::string_view VerdictName(CheckVerdict verdict);

/// The name of \p rule in the check's JSON form ("lighter-child-rises" and so
/// on). O(1); the text is static.
std::string_view RuleKey(HeapRule rule);

#endif  // HUFFMAN_CHECK_TRACE_CHECK_H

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
  int line = 0;          ///< the written text's line number of the fault
  int traceLine = 0;     ///< the heap's line there, from 1; the listing is the last
  std::string written;   ///< the written line, as written; empty for a missing line
  std::string expected;  ///< the heap's line, labelled like the written one; empty for an extra line
  SlotReason reason;     ///< why the heap's line is what it is (a wrong line only)
  int heapLines = 0;     ///< the heap lines the trace has matched, for a right trace
  bool listing = false;  ///< a right trace includes the breadth-first listing
};

/// Compares \p trace with the build \p record (of at least two weights) line
/// by line. A line matches when its weights are the heap's and its label,
/// if it has one, is the step's (the listing has none). A trace of numbers
/// alone may leave out the removal that empties the heap, a blank line. At the
/// first line that does not match, the rest decides whether a line is
/// missing there (the rest matches from the heap's next line), extra (the
/// rest matches from the trace's next line) or wrong. O(lines x heap size).
TraceCheck CheckWrittenTrace(const BuildRecord& record, const WrittenTrace& trace);

/// The report of \p check as one line without a newline: "the trace is right:
/// ..." or "line N: ...". O(size).
std::string CheckReport(const TraceCheck& check);

#endif  // HUFFMAN_CHECK_TRACE_CHECK_H

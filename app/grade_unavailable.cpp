//===- app/grade_unavailable.cpp - No grading in the WebAssembly page -----===//
///
/// \file
/// The WebAssembly page reads no file, so it carries no grader: --grade says
/// so there.
///
//===----------------------------------------------------------------------===//
#include "app/grade_output.h"
#include "app/trace_mode.h"

bool WriteGrades(std::ostream& /*out*/, std::ostream& err, const TraceOptions& /*options*/) {
  Complain(err, "'--grade' is not available in the page");
  return false;
}

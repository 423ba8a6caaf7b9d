//===- app/trace_modes.cpp - The modes of huffman-trace -------------------===//
///
/// \file
/// The list of huffman-trace's modes, each defined in a file of its own, and
/// the lookup of a mode by its output. A mode is added by its file, its
/// declaration here and its place in the list, which is its place in the help
/// text.
///
//===----------------------------------------------------------------------===//
#include "app/trace_mode.h"

extern const TraceMode RecordMode;   // app/record_mode.cpp: --dot, --json, --html
extern const TraceMode CheckMode;    // app/check_mode.cpp: --check, --check-text, --language
extern const TraceMode PackMode;     // app/pack_mode.cpp: --compress, --decompress
extern const TraceMode DecodeMode;   // app/decode_mode.cpp: --decode
extern const TraceMode GradeMode;    // app/grade_mode.cpp: --grade, --language
extern const TraceMode CompareMode;  // app/compare_mode.cpp: --compare

const std::vector<const TraceMode*>& TraceModes() {
  static const std::vector<const TraceMode*> modes = {&RecordMode, &CheckMode, &PackMode,
                                                      &DecodeMode, &GradeMode, &CompareMode};
  return modes;
}

const TraceMode* ModeOf(TraceOutput output) {
  for (const TraceMode* mode : TraceModes()) {
    for (const TraceOption& option : mode->options) {
      if (option.chooses == output) {
        return mode;
      }
    }
  }
  return nullptr;
}

//===- fuzz/fuzz_grade.cpp - Fuzz the reading and grading of results ------===//
///
/// \file
/// Any bytes read as a practice's result: refused, or read and graded. A
/// result whose weights the program builds is graded (the command line
/// refuses the rest before grading); its figures must be sane (mistakes at
/// most the questions, every rule counted at most the answers), grading it
/// twice gives the same, every difference is worded in both languages, and
/// the gradebook is written as CSV and as JSON that parses. The seeds are
/// honest results of each kind of practice.
///
//===----------------------------------------------------------------------===//
#include "grade/gradebook.h"
#include "grade/grading.h"
#include "grade/practice_result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <variant>

namespace {

/// Whether the program would build \p weights: 2 to 100 of them, and small
/// enough that no merge leaves 32 bits (the command line's own check is the
/// app's; here a bound that implies it).
bool Buildable(const std::vector<int>& weights) {
  if (weights.size() < 2 || weights.size() > 100) {
    return false;
  }
  for (const int weight : weights) {
    if (weight < -1000000 || weight > 1000000) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = ReadResult(text);
  if (const auto* refusal = std::get_if<ResultRefusal>(&read)) {
    if (RefusalMessage(*refusal, false).empty() || RefusalMessage(*refusal, true).empty()) {
      std::abort();
    }
    return 0;
  }
  const auto& result = std::get<PracticeResult>(read);
  if (!Buildable(result.weights)) {
    return 0;
  }
  const GradedResult graded = Grade(result);
  const GradedResult again = Grade(result);
  if (graded.mistakes > graded.questions || graded.mistakes < 0 ||
      graded.hints > static_cast<int>(result.answers.size()) ||
      graded.shown > static_cast<int>(result.answers.size()) || again.mistakes != graded.mistakes ||
      again.differences.size() != graded.differences.size()) {
    std::abort();
  }
  for (const auto& [rule, count] : graded.rules) {
    if (count < 0 || count > static_cast<int>(result.answers.size())) {
      std::abort();
    }
  }
  for (const Difference& difference : graded.differences) {
    if (DifferenceMessage(difference, false).empty() || DifferenceMessage(difference, true).empty()) {
      std::abort();
    }
  }
  std::ostringstream csv;
  std::ostringstream json;
  WriteGradebookCsv(csv, {{"result.json", graded}}, false);
  WriteGradebookJson(json, {{"result.json", graded}}, true);
  if (!nlohmann::json::accept(json.str())) {
    std::abort();
  }
  return 0;
}

//===- app/grade_output.cpp - huffman-trace --grade -----------------------===//
///
/// \file
/// Reads the result files one after another, refuses those that are not
/// results or whose weights the program would refuse on its command line,
/// grades the rest and writes them as a gradebook.
///
//===----------------------------------------------------------------------===//
#include "app/grade_output.h"

#include "app/check_output.h"
#include "app/text_input.h"
#include "app/trace_mode.h"
#include "grade/gradebook.h"
#include "grade/grading.h"
#include "grade/practice_result.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

/// Reads the file at \p path whole into \p text; the error, or an empty
/// string.
std::string ReadResultFile(const std::string& path, const std::string& name, bool chinese, std::string& text) {
  TextSource source = TextSource::File(path);
  bool tooLong = false;
  std::string error = source.Pass(
      [&](std::string_view block) {
        tooLong = text.size() + block.size() > MaxResultBytes;
        if (!tooLong) {
          text.append(block);
        }
        return !tooLong;
      },
      false);
  if (std::string said = chinese ? ChineseInputError(source.Failure(), path) : ""; !said.empty()) {
    return said;
  }
  if (error.empty() && tooLong) {
    return name + (chinese ? "：超过 16 MiB，不是练习结果" : ": longer than 16 MiB, not a practice result");
  }
  return error;
}

/// Why the program would refuse the weights of \p result, or an empty string:
/// a build needs 2 of them, and the steps a practice of the sifts or the
/// merges is asked about are drawn of 100 at most (a page of more shows the
/// codes and the decoding alone).
std::string WeightsRefusal(const PracticeResult& result, bool chinese) {
  const std::size_t count = result.weights.size();
  const bool steps = result.kind == PracticeKind::Sift || result.kind == PracticeKind::Merge;
  if (count < MinTraceWeights || (steps && count > MaxTraceWeights)) {
    const std::string counted = std::to_string(count);
    const std::string needed = steps ? "2 to 100" : "2 or more";
    return chinese
               ? "结果有 " + counted + " 个权值；需要 " + (steps ? "2 到 100" : "至少 2") + " 个"
               : "the result has " + counted + (count == 1 ? " weight" : " weights") + "; " + needed + " are needed";
  }
  if (const auto error = CheckMergeSums(result.weights, chinese)) {
    return error->message;
  }
  return "";
}

/// Says on \p err that the file named \p name is refused, and why.
void Refuse(std::ostream& err, std::string name, bool chinese, const std::string& why) {
  name += chinese ? "：" : ": ";
  name += why;
  Complain(err, name);
}

}  // namespace

bool WriteGrades(std::ostream& out, std::ostream& err, const TraceOptions& options) {
  const bool chinese = options.chinese;
  std::vector<GradebookRow> rows;
  bool allRead = true;
  for (const std::string_view file : options.files) {
    const std::string path(file);
    const std::string name = TextSource::File(path).Name(chinese);
    std::string text;
    if (std::string error = ReadResultFile(path, name, chinese, text); !error.empty()) {
      Complain(err, error);
      allRead = false;
      continue;
    }
    std::variant<PracticeResult, ResultRefusal> read = ReadResult(text);
    if (const auto* refusal = std::get_if<ResultRefusal>(&read)) {
      Refuse(err, name, chinese, RefusalMessage(*refusal, chinese));
      allRead = false;
      continue;
    }
    const auto& result = std::get<PracticeResult>(read);
    if (std::string refusal = WeightsRefusal(result, chinese); !refusal.empty()) {
      Refuse(err, name, chinese, refusal);
      allRead = false;
      continue;
    }
    rows.push_back({path, Grade(result)});
  }
  if (options.modeJson) {
    WriteGradebookJson(out, rows, chinese);
  } else {
    WriteGradebookCsv(out, rows, chinese);
  }
  return allRead;
}

//===- grade/grading.cpp - A result graded from its answers ---------------===//
///
/// \file
/// The grading walk: the weights checked against the seed, the build made
/// again, the questions of the kind worked out again, then each answer
/// matched to its question, judged and counted; the file's own figures and
/// words compared with the counted ones last.
///
//===----------------------------------------------------------------------===//
#include "grade/grading.h"

#include "grade/answer_key.h"
#include "seeded/seeded_weights.h"
#include "steps/step_record.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

/// The sizes a seed's exercise may have on the pages (seeded.js's seedOf).
constexpr int MinSeededWeights = 2;
constexpr int MaxSeededWeights = 31;
/// The head's symbols the exercise column names, at most.
constexpr std::size_t NamedSymbols = 12;
/// The time an answer may come after the end the result states: the page
/// takes both from one clock, rounded to whole milliseconds.
constexpr double TimeSlack = 1000;

std::string Joined(const std::vector<int>& values) {
  std::string text;
  for (const int value : values) {
    text += (text.empty() ? "" : " ") + std::to_string(value);
  }
  return text;
}

std::string ExerciseOf(const PracticeResult& result) {
  if (result.text) {
    std::string text = "text ";
    const ResultText& shown = *result.text;
    for (std::size_t i = 0; i < shown.head.size() && i < NamedSymbols; ++i) {
      const auto position = static_cast<std::size_t>(shown.head[i]);
      text += position < shown.symbols.size() ? shown.symbols[position] : "?";
    }
    if (shown.head.size() > NamedSymbols) {
      text += "…";
    }
    return result.seed ? text + " seed=" + std::to_string(*result.seed) : text;
  }
  if (result.seed) {
    return "seed=" + std::to_string(*result.seed) + "&n=" + std::to_string(result.n);
  }
  return Joined(result.weights);
}

/// The field of \p asked, as a result states it, that is not \p key's (of
/// \p bits questions in all, for a decoding), or an empty string when it
/// asks what the key asks.
std::string OtherField(const AskedQuestion& asked, const KeyQuestion& key, int bits) {
  switch (key.kind) {
  case PracticeKind::Sift:
    if (asked.step != key.step) {
      return "step";
    }
    if (asked.stepKind != StepKindName(key.stepKind)) {
      return "stepKind";
    }
    if (asked.direction != (key.down ? "down" : "up")) {
      return "direction";
    }
    if (asked.slot != key.slot) {
      return "slot";
    }
    return asked.node >= 0 && asked.node != key.node ? "node" : "";
  case PracticeKind::Merge:
    if (asked.step != key.step) {
      return "step";
    }
    return asked.first != key.first ? "first" : "";
  case PracticeKind::Codes:
    return "";  // a code's question is found by its leaf
  case PracticeKind::Decode:
    break;
  }
  if (asked.bit != key.bit) {
    return "bit";
  }
  if (asked.of >= 0 && asked.of != bits) {
    return "of";
  }
  if (asked.value != std::string(1, key.value)) {
    return "value";
  }
  return asked.at >= 0 && asked.at != key.at ? "at" : "";
}

/// What the grading keeps of each question of the key.
struct QuestionState {
  int number = 0;  ///< the number the answers give it (codes: theirs, else its place)
  bool answered = false;
  bool closed = false;  ///< answered right, or shown
  bool missed = false;  ///< answered wrong or shown
};

class Grading {
public:
  Grading(const PracticeResult& given, GradedResult& into) : result(given), graded(into) {}

  void Run() {
    const std::vector<int> weights = Weights();
    graded.weights = weights;
    // The codes and a decoding read the finished tree alone: a page without
    // steps (more leaves than it draws) practises them too.
    const bool building = result.kind == PracticeKind::Sift || result.kind == PracticeKind::Merge;
    record = RecordBuild(weights, building);
    std::vector<int> word;
    if (result.kind == PracticeKind::Decode) {
      word = Word();
    }
    key = AnswerKey(record, result.kind, word);
    states.resize(key.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
      states[i].number = static_cast<int>(i) + 1;
    }
    for (const std::string_view rule : RuleNames()) {
      if (rule != "shown") {
        graded.rules[std::string(rule)] = 0;
      }
    }
    double before = 0;
    bool timeBack = false;
    for (std::size_t i = 0; i < result.answers.size(); ++i) {
      const ResultAnswer& answer = result.answers[i];
      if (answer.time < before && !timeBack) {
        timeBack = true;
        Differ(Difference::Kind::TimeBack, static_cast<int>(i) + 1);
      }
      before = std::max(before, answer.time);
      Judge(static_cast<int>(i) + 1, answer);
    }
    Close();
    CompareFigures();
    Duration(before);
  }

private:
  void Differ(Difference::Kind kind, int answer = -1, long long figure = 0, std::string what = "",
              std::string stated = "", std::string counted = "") {
    graded.differences.push_back({kind, answer, figure, std::move(what), std::move(stated), std::move(counted)});
  }

  /// The weights to grade: the seed's when a seed drew them, else the file's.
  std::vector<int> Weights() {
    if (!result.seed || result.text) {
      return result.weights;
    }
    if (result.n < MinSeededWeights || result.n > MaxSeededWeights) {
      Differ(Difference::Kind::SeedSize, -1, result.n);
      return result.weights;
    }
    std::vector<int> seeded = SeededWeights(*result.seed, result.n);
    if (seeded != result.weights) {
      Differ(Difference::Kind::SeedWeights, -1, static_cast<long long>(*result.seed));
    }
    return seeded;
  }

  /// The word a decoding practice decodes: none without a text, and only
  /// from a text whose symbols match its weights.
  std::vector<int> Word() {
    if (!result.text) {
      Differ(Difference::Kind::NoText);
      return {};
    }
    const ResultText& text = *result.text;
    const bool named = std::all_of(text.head.begin(), text.head.end(), [&](int position) {
      return static_cast<std::size_t>(position) < text.symbols.size();
    });
    if (text.symbols.size() != result.weights.size() || !named || text.head.empty()) {
      Differ(Difference::Kind::TextSymbols);
      return {};
    }
    return DecodeWord(text, result.seed);
  }

  /// The question of the key answer \p answer is given to, or none.
  std::optional<std::size_t> QuestionOf(int index, const ResultAnswer& answer) {
    const int number = answer.question.number;
    if (result.kind == PracticeKind::Codes) {
      const int leaf = answer.question.leaf;
      if (leaf < 0 || static_cast<std::size_t>(leaf) >= key.size()) {
        Differ(Difference::Kind::NoSuchQuestion, index, number);
        return std::nullopt;
      }
      // A code's question is its leaf's, whatever its number: the same
      // number for every try at one leaf.
      QuestionState& state = states[static_cast<std::size_t>(leaf)];
      if (state.answered && state.number != number) {
        Differ(Difference::Kind::OtherQuestion, index, number, "number");
      }
      state.number = number;
      return static_cast<std::size_t>(leaf);
    }
    if (static_cast<std::size_t>(number) > key.size()) {
      Differ(Difference::Kind::NoSuchQuestion, index, number);
      return std::nullopt;
    }
    return static_cast<std::size_t>(number - 1);
  }

  /// The questions come one at a time: an answer goes to the question
  /// waiting, the one after the last closed. The first answer out of
  /// order is said (those after it follow from it).
  void CheckOrder(int index, std::size_t at) {
    const QuestionState& state = states[at];
    const bool waits = !state.closed && (result.kind == PracticeKind::Codes || at == waiting);
    if (!waits && !outOfOrder) {
      outOfOrder = true;
      Differ(Difference::Kind::OutOfOrder, index, state.number);
    }
  }

  void Judge(int index, const ResultAnswer& answer) {
    const std::optional<std::size_t> at = QuestionOf(index, answer);
    if (!at) {
      return;
    }
    const KeyQuestion& question = key[*at];
    QuestionState& state = states[*at];
    if (std::string field = OtherField(answer.question, question, static_cast<int>(key.size())); !field.empty()) {
      Differ(Difference::Kind::OtherQuestion, index, answer.question.number, std::move(field));
    }
    CheckOrder(index, *at);
    state.answered = true;
    std::string verdict;
    std::string rule;
    if (!answer.answered) {
      verdict = "shown";
      ++graded.shown;
      state.missed = state.closed = true;
    } else {
      const AnswerGrade grade = GradeAnswer(record, question, *answer.answered);
      if (!grade.offered) {
        Differ(Difference::Kind::NotOffered, index, 0, *answer.answered);
      }
      verdict = grade.right ? "right" : "wrong";
      if (grade.right) {
        state.closed = true;
      } else {
        state.missed = true;
        rule = grade.rule;
        ++graded.rules[rule];
      }
    }
    if (state.closed && *at == waiting) {
      ++waiting;
    }
    graded.hints += answer.hint ? 1 : 0;
    if (answer.right != question.right) {
      Differ(Difference::Kind::RightAnswer, index, 0, answer.right, "", question.right);
    }
    if (answer.verdict != verdict) {
      Differ(Difference::Kind::Verdict, index, 0, answer.verdict, "", verdict);
    }
    if (answer.rule.value_or("") != rule) {
      Differ(Difference::Kind::Rule, index, 0, answer.rule.value_or("null"), "", rule.empty() ? "null" : rule);
    }
  }

  /// Every question must have been answered right or shown; one that was
  /// not counts as a mistake.
  void Close() {
    int open = 0;
    int first = 0;
    for (const QuestionState& state : states) {
      if (!state.closed) {
        first = open++ == 0 ? state.number : first;
      }
      graded.mistakes += state.missed || !state.closed ? 1 : 0;
    }
    if (open > 0) {
      Differ(Difference::Kind::Unanswered, -1, first, std::to_string(open));
    }
    graded.questions = static_cast<int>(key.size());
  }

  void CompareFigure(const std::string& name, int stated, int counted) {
    if (stated != counted) {
      Differ(Difference::Kind::Figure, -1, 0, name, std::to_string(stated), std::to_string(counted));
    }
  }

  void CompareFigures() {
    CompareFigure("questions", result.questions, graded.questions);
    CompareFigure("mistakes", result.mistakes, graded.mistakes);
    CompareFigure("hints", result.hints, graded.hints);
    CompareFigure("shown", result.shown, graded.shown);
    std::map<std::string, int> counted;
    for (const auto& [rule, count] : graded.rules) {
      if (count > 0) {
        counted[rule] = count;
      }
    }
    if (graded.shown > 0) {
      counted["shown"] = graded.shown;
    }
    for (const auto& [rule, count] : result.rules) {
      if (count > 0 || counted.count(rule) > 0) {
        CompareFigure("rules." + rule, count, counted.count(rule) > 0 ? counted.at(rule) : 0);
      }
    }
    for (const auto& [rule, count] : counted) {
      if (result.rules.count(rule) == 0) {
        CompareFigure("rules." + rule, 0, count);
      }
    }
  }

  /// The time from the start to the end, and that every answer falls in it.
  void Duration(double lastAnswer) {
    const std::optional<std::int64_t> started = UtcMilliseconds(result.started);
    const std::optional<std::int64_t> finished = UtcMilliseconds(result.finished);
    if (!started || !finished || *finished < *started ||
        lastAnswer > static_cast<double>(*finished - *started) + TimeSlack) {
      Differ(Difference::Kind::Times);
      return;
    }
    graded.seconds = static_cast<double>(*finished - *started) / 1000;
  }

  const PracticeResult& result;
  GradedResult& graded;
  BuildRecord record;
  std::vector<KeyQuestion> key;
  std::vector<QuestionState> states;
  std::size_t waiting = 0;  ///< the question the page waits on, one after another
  bool outOfOrder = false;
};

}  // namespace

namespace {

std::string English(const Difference& difference) {
  const std::string figure = std::to_string(difference.figure);
  const std::string at = "answer " + std::to_string(difference.answer) + ": ";
  const std::string& what = difference.what;
  switch (difference.kind) {
  case Difference::Kind::SeedWeights:
    return "the weights are not those of seed " + figure;
  case Difference::Kind::SeedSize:
    return "a seed's n of " + figure + " is not 2 to 31";
  case Difference::Kind::TextSymbols:
    return "the text's symbols do not match its weights";
  case Difference::Kind::NoText:
    return "a decoding practice needs a text";
  case Difference::Kind::NoSuchQuestion:
    return at + "question " + figure + " was never asked";
  case Difference::Kind::OtherQuestion:
    return at + "question " + figure + " did not ask this (" + what + ")";
  case Difference::Kind::OutOfOrder:
    return at + "question " + figure + " was not waiting";
  case Difference::Kind::NotOffered:
    return at + "'" + what + "' is not an answer the page offers";
  case Difference::Kind::RightAnswer:
    return at + "the right answer is '" + difference.counted + "', not '" + what + "'";
  case Difference::Kind::Verdict:
    return at + "the verdict is " + difference.counted + ", not " + what;
  case Difference::Kind::Rule:
    return at + "the rule is " + difference.counted + ", not " + what;
  case Difference::Kind::TimeBack:
    return at + "its time is before the answer's before it";
  case Difference::Kind::Unanswered:
    return what + " questions never answered right or shown, the first question " + figure;
  case Difference::Kind::Figure:
    return what + ": counted " + difference.counted + ", stated " + difference.stated;
  case Difference::Kind::Times:
    break;
  }
  return "the start and end are not two times in order";
}

std::string Chinese(const Difference& difference) {
  const std::string figure = std::to_string(difference.figure);
  const std::string at = "第 " + std::to_string(difference.answer) + " 个回答：";
  const std::string& what = difference.what;
  switch (difference.kind) {
  case Difference::Kind::SeedWeights:
    return "权值不是种子 " + figure + " 给出的";
  case Difference::Kind::SeedSize:
    return "种子的 n = " + figure + " 不在 2 到 31 之间";
  case Difference::Kind::TextSymbols:
    return "文本的符号与其权值不符";
  case Difference::Kind::NoText:
    return "解码练习需要文本";
  case Difference::Kind::NoSuchQuestion:
    return at + "没有问过第 " + figure + " 题";
  case Difference::Kind::OtherQuestion:
    return at + "第 " + figure + " 题问的不是这个（" + what + "）";
  case Difference::Kind::OutOfOrder:
    return at + "第 " + figure + " 题此时并未等待回答";
  case Difference::Kind::NotOffered:
    return at + "“" + what + "”不是页面提供的答案";
  case Difference::Kind::RightAnswer:
    return at + "正确答案是“" + difference.counted + "”，不是“" + what + "”";
  case Difference::Kind::Verdict:
    return at + "判定是 " + difference.counted + "，不是 " + what;
  case Difference::Kind::Rule:
    return at + "规则是 " + difference.counted + "，不是 " + what;
  case Difference::Kind::TimeBack:
    return at + "时间早于前一个回答";
  case Difference::Kind::Unanswered:
    return what + " 道题没有答对也没有演示，第一道是第 " + figure + " 题";
  case Difference::Kind::Figure:
    return what + "：数得 " + difference.counted + "，写的是 " + difference.stated;
  case Difference::Kind::Times:
    break;
  }
  return "开始和结束的时间不对";
}

}  // namespace

std::string DifferenceMessage(const Difference& difference, bool chinese) {
  return chinese ? Chinese(difference) : English(difference);
}

GradedResult Grade(const PracticeResult& result) {
  GradedResult graded;
  graded.name = result.name;
  graded.kind = result.kind;
  graded.exercise = ExerciseOf(result);
  Grading(result, graded).Run();
  return graded;
}

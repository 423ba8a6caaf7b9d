//===- grade/grading.h - A result graded from its answers -------*- C++ -*-===//
///
/// \file
/// Grade, which grades a practice's result from its answers alone: the build
/// made again from its weights (a seed's weights drawn again), every right
/// answer worked out again (grade/answer_key.h), every answer judged, and the
/// mistakes, hints, answers shown and wrong tries by rule counted; and
/// whatever the file states otherwise (the right answers, the verdicts, the
/// rules, the figures, what was asked) found and said, so that an edited
/// result is marked and gets the counted figures.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_GRADE_GRADING_H
#define HUFFMAN_GRADE_GRADING_H

#include "grade/practice_result.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

/// One thing a result states that its answers do not bear out.
struct Difference {
  enum class Kind {
    SeedWeights,     ///< the weights are not the seed's (figure: the seed)
    SeedSize,        ///< a seed's n is not a size the pages draw (figure: n)
    TextSymbols,     ///< the text's symbols do not match its weights, or its head names no symbol
    NoText,          ///< a decoding practice on a page without a text
    NoSuchQuestion,  ///< answer: its question was never asked (figure: the number)
    OtherQuestion,   ///< answer: what it says was asked is not what was (what: the field)
    OutOfOrder,      ///< answer: given to a question not waiting (figure: the number)
    NotOffered,      ///< answer: not an answer the page offers (what: the answer)
    RightAnswer,     ///< answer: the right answer stated (what) is not the right one (counted)
    Verdict,         ///< answer: the verdict stated (what) is not the one counted (counted)
    Rule,            ///< answer: the rule stated (what) is not the one counted (counted)
    TimeBack,        ///< answer: its time is earlier than the answer's before
    Unanswered,      ///< question (figure) has no right or shown answer; what: how many such
    Figure,          ///< the figure (what) stated is not the one counted (stated, counted)
    Times,           ///< the start and end are not two times in order
  };
  Kind kind = Kind::Figure;
  int answer = -1;  ///< the answer's index from 1, or -1
  long long figure = 0;
  std::string what;
  std::string stated;
  std::string counted;
};

/// \p difference in English, or in Chinese with \p chinese. O(size).
std::string DifferenceMessage(const Difference& difference, bool chinese);

/// A result as graded: who, what, and the figures counted from its answers.
struct GradedResult {
  std::string name;
  PracticeKind kind = PracticeKind::Sift;
  std::string exercise;  ///< "seed=N&n=M", the weights, or "text ..." (and its word's seed)
  std::vector<int> weights;
  int questions = 0;
  int mistakes = 0;                  ///< the questions answered wrong or shown (once each) or never answered right
  int hints = 0;                     ///< the answers given after a hint
  int shown = 0;                     ///< the answers shown by "Show me"
  std::map<std::string, int> rules;  ///< wrong tries by rule, every rule of RuleNames() but "shown"
  std::optional<double> seconds;     ///< from the start to the end, when both are times
  std::vector<Difference> differences;
  [[nodiscard]] bool Consistent() const { return differences.empty(); }
};

/// Grades \p result: its weights must be ones the program builds (2 or
/// more, every merge within 32 bits; for the sifts and merges, whose steps
/// are drawn, at most 100; the caller checks). O(steps x heap + answers)
/// for the sifts and merges, O(n log n + answers) for the codes and decoding.
GradedResult Grade(const PracticeResult& result);

#endif  // HUFFMAN_GRADE_GRADING_H

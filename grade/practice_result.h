//===- grade/practice_result.h - A practice's result, as read ---*- C++ -*-===//
///
/// \file
/// PracticeResult, the result a learner's page writes when a practice ends
/// (docs/results.md, "format": 1): who, which kind of practice, of which
/// weights (or text, and seed), every answer in order with what was asked,
/// and the figures the page counted; and ReadResult, which reads one from its
/// JSON text or says why the text is none.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_GRADE_PRACTICE_RESULT_H
#define HUFFMAN_GRADE_PRACTICE_RESULT_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The result format this program reads; a result of a later one is refused.
constexpr int ResultFormat = 1;

/// The kinds of practice, as a result names them: the heap's sifts, the
/// roots each merge joins, the finished tree's codes, a text's bits decoded.
enum class PracticeKind { Sift, Merge, Codes, Decode };

/// The name of \p kind in a result ("sift", "merge", "codes", "decode"). O(1).
std::string_view KindName(PracticeKind kind);

/// What one question asked, as the result states it; the fields of the
/// other kinds are -1 (or empty).
struct AskedQuestion {
  int number = 0;  ///< from 1, the same for every answer to one question
  // A sift's and a merge's: the step of the build it belongs to.
  int step = -1;
  std::string stepKind;  ///< "load", "removal" or "insertion"
  // A sift's: which way, the slot of the node sifted (its hole), its node id
  // (-1 when the result names it in words).
  std::string direction;  ///< "down" or "up"
  int slot = -1;
  int node = -1;
  // A merge's: whether it asks for the first of the two roots (the left child).
  std::optional<bool> first;
  // A code's: the leaf by input position.
  int leaf = -1;
  // A decoding's: the bit (from 0), of how many, its value, the node it is
  // read at (-1 when the result names it in words).
  int bit = -1;
  int of = -1;
  std::string value;  ///< "0" or "1"
  int at = -1;
};

/// One answer: to which question, what the learner answered (none for "Show
/// me"), and what the page said of it.
struct ResultAnswer {
  AskedQuestion question;
  std::optional<std::string> answered;
  std::string right;                ///< the right answer the page stated
  std::string verdict;              ///< "right", "wrong" or "shown"
  std::optional<std::string> rule;  ///< the rule a wrong answer breaks, as the page named it
  bool hint = false;                ///< a hint was asked for before it
  double time = 0;                  ///< milliseconds since the practice started
};

/// A text's part of a result made on a text's page: its symbols, as the page
/// names them, and the first of them in the text's order (input positions).
struct ResultText {
  std::string unit;  ///< "codePoint" or "byte"
  std::vector<std::string> symbols;
  std::vector<int> head;
};

/// A practice's result, as its file states it. Nothing here is checked
/// against the build; the grading does that (grade/grading.h).
struct PracticeResult {
  int format = ResultFormat;
  std::string program;  ///< the program's name and version that made the page
  std::string name;     ///< the learner's
  PracticeKind kind = PracticeKind::Sift;
  std::vector<int> weights;           ///< the build's: the seed's, the page's, or a text's counts
  std::optional<std::uint32_t> seed;  ///< the seed that drew the weights (or a text's word)
  int n = 0;                          ///< how many weights the seed drew; 0 without a seed
  std::optional<ResultText> text;     ///< on a text's page
  std::string started;                ///< when the practice started and ended, ISO 8601 UTC
  std::string finished;
  std::vector<ResultAnswer> answers;  ///< in the order given
  // The figures the page counted.
  int questions = 0;
  int mistakes = 0;
  int hints = 0;
  int shown = 0;
  std::map<std::string, int> rules;  ///< wrong tries by rule, and "shown"
};

/// Why a text is not a result this program reads.
struct ResultRefusal {
  enum class Kind {
    NotJson,      ///< detail: the parser's words
    NotResult,    ///< detail: the field missing or wrong
    NewerFormat,  ///< figure: the format
  };
  Kind kind = Kind::NotResult;
  std::string detail;
  std::int64_t figure = 0;
};

/// \p refusal in English, or in Chinese with \p chinese. O(size of detail).
std::string RefusalMessage(const ResultRefusal& refusal, bool chinese);

/// Reads the result in \p text (a JSON object, docs/results.md): every
/// field of format 1 there and of its type, integers in range. O(size).
std::variant<PracticeResult, ResultRefusal> ReadResult(std::string_view text);

/// The milliseconds since 1970 of \p time, an ISO 8601 time in UTC as a
/// page writes one ("2027-01-02T09:04:31.250Z", the fraction optional), or
/// none when it is not one. O(1).
std::optional<std::int64_t> UtcMilliseconds(std::string_view time);

#endif  // HUFFMAN_GRADE_PRACTICE_RESULT_H

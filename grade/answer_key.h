//===- grade/answer_key.h - A practice's questions, worked out again -*- C++ -*-===//
///
/// \file
/// The questions a practice of each kind asks of a build, in the order the
/// page asks them, each with its right answer, worked out from the build
/// that the program's own heap and tree make of the weights (its record,
/// steps/step_record.h): every decision of every sift with the heap's tie
/// rules, the node each removal takes, each leaf's code, the child each bit
/// of a word leads to. And the grading of one answer against its question:
/// right or not, the rule a wrong one breaks (by the names the page counts
/// them under), and whether the page could have offered it at all.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_GRADE_ANSWER_KEY_H
#define HUFFMAN_GRADE_ANSWER_KEY_H

#include "grade/practice_result.h"
#include "heap/heap_step.h"
#include "steps/step_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The answers as a result writes them: a slot of the heap, "it stays", a
/// node of the tree by id ("#7"); a code is its bits. O(1).
std::string SlotAnswer(int slot);
std::string NodeAnswer(int id);
inline constexpr std::string_view StaysAnswer = "stays";

/// One question of a practice and its right answer. The fields of the other
/// kinds are left as they are made.
struct KeyQuestion {
  PracticeKind kind = PracticeKind::Sift;
  // A sift's and a merge's: the step it belongs to.
  int step = -1;
  HeapStepKind stepKind = HeapStepKind::Load;
  // A sift's: down or up, the hole the sifted node stands in, its node id,
  // the heap's size, the slot its weight is compared with (the lighter
  // child, or the parent), and the node id in every slot as the question waits.
  bool down = true;
  int slot = -1;
  int node = -1;
  int size = 0;
  int compared = -1;
  std::vector<int> slots;
  // A merge's: whether it asks for the first root of the two (the left
  // child); the heap's nodes, and the one taken out and held, as it waits.
  bool first = false;
  std::vector<int> heap;
  std::vector<int> held;
  // A code's: the leaf by input position.
  int leaf = -1;
  // A decoding's: the bit (from 0), its value, the node it is read at.
  int bit = -1;
  char value = '0';
  int at = -1;
  std::string right;  ///< the right answer, as a result writes it
};

/// The questions of a practice of \p kind on \p record (a build with its
/// steps), in the page's order: a sift's decisions step by step (the load's
/// sift downs first), each removal of the merges, a code per leaf by input
/// position, each bit of the symbols of \p word (input positions) for a
/// decoding. O(steps x heap) for the sifts, O(n) or O(bits) for the rest.
std::vector<KeyQuestion> AnswerKey(const BuildRecord& record, PracticeKind kind, const std::vector<int>& word);

/// How one answer fares: right or not; for a wrong one, the rule it breaks;
/// and whether the page offers it as an answer to the question (a slot of
/// the heap, a root of the forest, a child of the node reached; any bits
/// for a code).
struct AnswerGrade {
  bool right = false;
  std::string rule;  ///< empty for a right answer
  bool offered = true;
};

/// Grades \p given, as a result writes it (a sift's own slot means "it
/// stays"; white space in a code is left out), as the answer to
/// \p question of \p record. O(1), O(code length) for a code.
AnswerGrade GradeAnswer(const BuildRecord& record, const KeyQuestion& question, std::string_view given);

/// The rules a wrong answer can break, in the order the gradebook's columns
/// give them (each kind's together), and "shown" last: an answer shown by
/// "Show me".
const std::vector<std::string_view>& RuleNames();

/// The most symbols a decoding practice decodes.
constexpr std::size_t DecodeSymbols = 5;

/// The symbols (input positions) a decoding practice decodes on the page of
/// \p text: its first DecodeSymbols, or with \p seed as many drawn by
/// mulberry32 from its symbols. O(DecodeSymbols).
std::vector<int> DecodeWord(const ResultText& text, std::optional<std::uint32_t> seed);

#endif  // HUFFMAN_GRADE_ANSWER_KEY_H

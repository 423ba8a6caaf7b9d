//===- grade/answer_key.cpp - A practice's questions, worked out again ----===//
///
/// \file
/// The questions of each kind read off a build's record: the sifts replayed
/// comparison by comparison from where each step's sift starts, the merges
/// from the node each removal took, the codes and the walks from the tree's
/// links; and the rules of wrong answers in the heap's terms, as the page
/// words them.
///
//===----------------------------------------------------------------------===//
#include "grade/answer_key.h"

#include "seeded/seeded_weights.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <utility>

namespace {

/// The sift runs of step \p k: the load's sifts down, else the step's one.
std::vector<HeapSift> RunsOf(const StepRecord& step) {
  if (step.kind == HeapStepKind::Load) {
    return step.sifts;
  }
  // A step that is not a load has one sift, so it is wrapped as a list of one. An empty path gets
  // start slot 0, because front() may not be called on an empty vector.
  return {HeapSift{step.path.empty() ? 0 : step.path.front(), step.path, step.compares}};
}

/// The node ids by slot as step \p k's sift starts: the weights in input
/// order for the load; after a removal's swap, the last slot's node at the
/// root; with an insertion's node in the new last slot.
std::vector<int> SlotsBefore(const BuildRecord& record, std::size_t k) {
  const StepRecord& step = record.steps[k];
  if (step.kind == HeapStepKind::Load) {
    std::vector<int> slots(record.weights.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      slots[i] = static_cast<int>(i);
    }
    return slots;
  }
  // Step k - 1 is read without a check, so a load has to come before the first insertion or
  // removal.
  std::vector<int> slots = record.steps[k - 1].nodes;
  if (step.kind == HeapStepKind::Insertion) {
    slots.push_back(step.node);
  } else if (!slots.empty()) {
    // Nodes {4, 1, 3, 2} become {2, 1, 3}: the root leaves and the last node takes its slot. With
    // a single node the copy is onto itself and the heap ends up empty.
    slots.front() = slots.back();
    slots.pop_back();
  }
  return slots;
}

// Replays each recorded sift on a copy of the heap and turns each comparison that decides
// something into a question. The swaps carry over from one run of a load to the next, since the
// later sifts start from what the earlier ones left.
void AddSiftQuestions(const BuildRecord& record, std::vector<KeyQuestion>& key) {
  for (std::size_t k = 0; k < record.steps.size(); ++k) {
    const StepRecord& step = record.steps[k];
    std::vector<int> slots = SlotsBefore(record, k);
    const bool up = step.kind == HeapStepKind::Insertion;
    for (const HeapSift& run : RunsOf(step)) {
      // Index into run.path of the slot the sifted node stands in; it advances only when the node
      // moves.
      std::size_t at = 0;
      for (const SlotPair& pair : run.compares) {
        // A sift down compares two children first: no decision yet.
        if (!up && pair[0] % 2 == 1 && pair[1] == pair[0] + 1) {
          // Siblings are an odd slot and the one after it, such as 3 and 4. A hole compared with
          // its child never looks like this: child 2h + 1 equals h + 1 only for hole 0, which is
          // even.
          continue;
        }
        const int hole = run.path[at];
        // Going up, the parent is the first slot of the pair; going down, the child is the second.
        const int other = up ? pair[0] : pair[1];
        // The path tells the outcome: with path {0, 2, 5} and at = 0, a comparison with slot 2 is
        // a move. At the last entry of the path there is no next slot, so the answer is that the
        // node stays.
        const bool moved = at + 1 < run.path.size() && run.path[at + 1] == other;
        KeyQuestion question;
        question.kind = PracticeKind::Sift;
        question.step = static_cast<int>(k);
        question.stepKind = step.kind;
        question.down = !up;
        question.slot = hole;
        question.node = slots[static_cast<std::size_t>(hole)];
        question.size = static_cast<int>(slots.size());
        question.compared = other;
        // Copied before the swap below, so the question keeps the heap as it stood when it was
        // asked; GradeSift reads its weights from this copy.
        question.slots = slots;
        question.right = moved ? SlotAnswer(other) : std::string(StaysAnswer);
        key.push_back(std::move(question));
        if (moved) {
          // Keeps the sifted node in the hole, so the next question finds the same node id at
          // run.path[at].
          std::swap(slots[static_cast<std::size_t>(hole)], slots[static_cast<std::size_t>(other)]);
          ++at;
        }
      }
    }
  }
}

// Makes one question of each removal. For a load, a removal of #3, a removal of #1 and an
// insertion, the first question has first set and answer #3, the second holds #3 and has answer
// #1.
void AddMergeQuestions(const BuildRecord& record, std::vector<KeyQuestion>& key) {
  for (std::size_t k = 1; k < record.steps.size(); ++k) {
    const StepRecord& step = record.steps[k];
    if (step.kind != HeapStepKind::Removal) {
      continue;
    }
    const StepRecord& before = record.steps[k - 1];
    KeyQuestion question;
    question.kind = PracticeKind::Merge;
    question.step = static_cast<int>(k);
    question.stepKind = step.kind;
    // Removals come in pairs before each join, so one that directly follows another removal asks
    // for the second root.
    question.first = before.kind != HeapStepKind::Removal;
    // The heap before this removal, so it still contains the node that is the right answer.
    question.heap = before.nodes;
    if (!question.first) {
      question.held.push_back(before.node);
    }
    question.right = NodeAnswer(step.node);
    key.push_back(std::move(question));
  }
}

/// Each leaf's code by input position, read off the tree: 0 left, 1 right.
std::vector<std::string> CodesByLeaf(const BuildRecord& record) {
  std::vector<std::string> codes(record.weights.size());
  std::vector<std::pair<int, std::string>> stack;
  if (record.root >= 0) {
    stack.emplace_back(record.root, "");
  }
  while (!stack.empty()) {
    auto [id, code] = std::move(stack.back());
    stack.pop_back();
    const NodeRecord& node = record.nodes[static_cast<std::size_t>(id)];
    if (node.position >= 0) {
      // A tree of one leaf has no edges and would give an empty code, so its leaf gets "0".
      codes[static_cast<std::size_t>(node.position)] = code.empty() ? "0" : code;
    } else {
      // Right is pushed first so that left is popped first, though the result does not depend on
      // it: each code is stored by its leaf's position.
      stack.emplace_back(node.right, code + '1');
      stack.emplace_back(node.left, code + '0');
    }
  }
  return codes;
}

void AddCodeQuestions(const BuildRecord& record, std::vector<KeyQuestion>& key) {
  std::vector<std::string> codes = CodesByLeaf(record);
  // Question i is the one for leaf i, as the key starts out empty; the grading finds a code's
  // question by using the leaf as its index.
  for (std::size_t leaf = 0; leaf < codes.size(); ++leaf) {
    KeyQuestion question;
    question.kind = PracticeKind::Codes;
    question.leaf = static_cast<int>(leaf);
    question.right = std::move(codes[leaf]);
    key.push_back(std::move(question));
  }
}

void AddDecodeQuestions(const BuildRecord& record, const std::vector<int>& word, std::vector<KeyQuestion>& key) {
  const std::vector<std::string> codes = CodesByLeaf(record);
  // Counts on across the symbols, while the walk goes back to the root for each one. Codes "10"
  // and "0" in turn give bits 0, 1 and 2, with bits 0 and 2 read at the root.
  int bit = 0;
  for (const int position : word) {
    if (position < 0 || static_cast<std::size_t>(position) >= codes.size()) {
      continue;
    }
    int at = record.root;
    for (const char value : codes[static_cast<std::size_t>(position)]) {
      const NodeRecord& node = record.nodes[static_cast<std::size_t>(at)];
      if (node.position >= 0) {
        break;  // a tree of one leaf reads its code at the root
      }
      KeyQuestion question;
      question.kind = PracticeKind::Decode;
      question.bit = bit++;
      question.value = value;
      question.at = at;
      const int child = value == '0' ? node.left : node.right;
      question.right = NodeAnswer(child);
      key.push_back(std::move(question));
      at = child;
    }
  }
}

/// The number in "PREFIXN" (N decimal, no sign, no leading zero), or none.
std::optional<int> NumberAfter(std::string_view text, std::string_view prefix) {
  // The last test refuses "slot 07" but lets "slot 0" through, because a zero may stand alone.
  if (text.substr(0, prefix.size()) != prefix || text.size() == prefix.size() ||
      (text.size() > prefix.size() + 1 && text[prefix.size()] == '0')) {
    return std::nullopt;
  }
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data() + prefix.size(), end, value);
  // Refuses text with no digits, a number too large for int, anything left after the digits, and a
  // value below zero.
  if (error != std::errc() || ptr != end || value < 0) {
    return std::nullopt;
  }
  return value;
}

// The id is not checked here, so callers must pass one that is in the record.
int WeightOf(const BuildRecord& record, int id) { return record.nodes[static_cast<std::size_t>(id)].weight; }

/// A sift's rule, as the page's practice words it.
AnswerGrade GradeSift(const BuildRecord& record, const KeyQuestion& question, std::string_view given) {
  std::optional<int> slot = NumberAfter(given, "slot ");
  const bool stays = given == StaysAnswer || slot == question.slot;
  if (stays) {
    // From here on an empty slot means that the node stays, whether the answer was "stays" or
    // named the hole itself.
    slot.reset();
  }
  if (!stays && !slot) {
    return {false, question.down ? "onlyChild" : "onlyParent", false};
  }
  const std::string answer = stays ? std::string(StaysAnswer) : SlotAnswer(*slot);
  if (answer == question.right) {
    return {true, "", true};
  }
  // Goes from slot to node to weight through the question's own copy of the heap, not the heap at
  // the end of the step.
  const auto weight = [&](int at) { return WeightOf(record, question.slots[static_cast<std::size_t>(at)]); };
  const int x = weight(question.slot);
  const bool inHeap = !slot || *slot < question.size;
  if (!question.down) {
    // Slots 5 and 6 both give parent 2. The hole is never the root here, since a sift up asks only
    // when there is a parent to compare with.
    const int parent = (question.slot - 1) / 2;
    if (slot && *slot != parent) {
      return {false, "onlyParent", inHeap};
    }
    if (slot) {
      return {false, "lighterParent", true};  // it moves to its parent, which is lighter and stays
    }
    // Staying was wrong, so the node had to move up: past a parent of equal weight, or in place of
    // a heavier one.
    return {false, weight(parent) == x ? "pass" : "heavierParent", true};
  }
  const int left = 2 * question.slot + 1;
  const int right = left + 1;
  // In a heap of size 4, slot 1 has child 3 but no child 4, so slot 4 is then refused as no child.
  const bool twoChildren = right < question.size;
  if (slot && *slot != left && !(twoChildren && *slot == right)) {
    return {false, "onlyChild", inHeap};
  }
  if (slot && *slot != question.compared) {
    // Reached only when the answer names the sibling of the compared child, so both children exist
    // and both weights can be read. Children of 3 and 3 break "left", children of 3 and 5 break
    // "lighterChild".
    return {false, weight(left) == weight(right) ? "left" : "lighterChild", true};
  }
  if (!slot) {
    return {false, "rises", true};
  }
  // The right child was named but the node stays: its weight equals the child's ("stop") or is
  // less ("heavierChild").
  return {false, weight(question.compared) == x ? "stop" : "heavierChild", true};
}

AnswerGrade GradeMerge(const BuildRecord& record, const KeyQuestion& question, std::string_view given) {
  const std::optional<int> id = NumberAfter(given, "#");
  // An id outside the record is turned away here, before WeightOf could index with it.
  if (!id || static_cast<std::size_t>(*id) >= record.nodes.size()) {
    return {false, "lightest", false};
  }
  if (NodeAnswer(*id) == question.right) {
    return {true, "", true};
  }
  const bool held = std::find(question.held.begin(), question.held.end(), *id) != question.held.end();
  const bool root = held || std::find(question.heap.begin(), question.heap.end(), *id) != question.heap.end();
  if (held) {
    return {false, "taken", true};
  }
  // Safe to dereference without a check, because AddMergeQuestions wrote this text with
  // NodeAnswer.
  const int rightId = *NumberAfter(question.right, "#");
  // If the right node weighs 4, naming one of 6 breaks "lightest" and naming another of 4 breaks
  // "heapTie". A node that is neither held nor in the heap is graded too, but marked as not
  // offered.
  return {false, WeightOf(record, *id) > WeightOf(record, rightId) ? "lightest" : "heapTie", root};
}

AnswerGrade GradeCode(const KeyQuestion& question, std::string_view given) {
  std::string bits;
  for (const char c : given) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      bits += c;
    }
  }
  if (bits == question.right) {
    return {true, "", true};
  }
  // Only an answer with nothing left after the white space is dropped counts as not offered.
  return {false, "edges", !bits.empty()};
}

AnswerGrade GradeBit(const BuildRecord& record, const KeyQuestion& question, std::string_view given) {
  if (given == question.right) {
    return {true, "", true};
  }
  // This is an inner node, as AddDecodeQuestions stops at a leaf before it makes a question, so
  // both links lead to children.
  const NodeRecord& node = record.nodes[static_cast<std::size_t>(question.at)];
  const std::optional<int> id = NumberAfter(given, "#");
  return {false, "bitSide", id && (*id == node.left || *id == node.right)};
}

}  // namespace

// The prefix has to stay the one GradeSift hands to NumberAfter, or written slots could no longer
// be read back.
std::string SlotAnswer(int slot) { return "slot " + std::to_string(slot); }

std::string NodeAnswer(int id) { return "#" + std::to_string(id); }

std::vector<KeyQuestion> AnswerKey(const BuildRecord& record, PracticeKind kind, const std::vector<int>& word) {
  std::vector<KeyQuestion> key;
  switch (kind) {
  case PracticeKind::Sift:
    AddSiftQuestions(record, key);
    break;
  case PracticeKind::Merge:
    AddMergeQuestions(record, key);
    break;
  case PracticeKind::Codes:
    AddCodeQuestions(record, key);
    break;
  case PracticeKind::Decode:
    AddDecodeQuestions(record, word, key);
    break;
  }
  return key;
}

AnswerGrade GradeAnswer(const BuildRecord& record, const KeyQuestion& question, std::string_view given) {
  switch (question.kind) {
  case PracticeKind::Sift:
    return GradeSift(record, question, given);
  case PracticeKind::Merge:
    return GradeMerge(record, question, given);
  case PracticeKind::Codes:
    return GradeCode(question, given);
  case PracticeKind::Decode:
    // Decode is graded after the switch, so that each path through the function returns a grade.
    break;
  }
  return GradeBit(record, question, given);
}

const std::vector<std::string_view>& RuleNames() {
  // Built once and kept for the whole run, so the returned reference stays valid; the gradebook
  // takes its column order from here.
  static const std::vector<std::string_view> names = {
      "onlyChild", "lighterChild",  "left",     "rises",   "heavierChild", "stop",  "onlyParent", "heavierParent",
      "pass",      "lighterParent", "lightest", "heapTie", "taken",        "edges", "bitSide",    "shown",
  };
  return names;
}

std::vector<int> DecodeWord(const ResultText& text, std::optional<std::uint32_t> seed) {
  const std::size_t count = std::min(DecodeSymbols, text.head.size());
  if (!seed) {
    return {text.head.begin(), text.head.begin() + static_cast<std::ptrdiff_t>(count)};
  }
  Mulberry32 next(*seed);
  std::vector<int> word;
  // The head sets how many symbols are drawn, the symbol list what they are drawn from, and one
  // may come up twice. The list must not be empty; Grading::Word checks this before it calls.
  for (std::size_t i = 0; i < count; ++i) {
    word.push_back(static_cast<int>(next.Below(static_cast<std::uint32_t>(text.symbols.size()))));
  }
  return word;
}

//===- check/step_reasons.h - Why a slot holds its weight -------*- C++ -*-===//
///
/// \file
/// The heap's rules by name, and the reason, worked out from the recorded
/// steps of a build, why a slot of a step or a place of the breadth-first
/// listing holds the weight it holds.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_CHECK_STEP_REASONS_H
#define HUFFMAN_CHECK_STEP_REASONS_H

#include "steps/step_record.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// A rule that decides where a weight goes.
enum class HeapRule {
  LighterChildRises,       ///< sifting down, the lighter child rises past a heavier node
  LeftOfEqualChildren,     ///< of two equal children the left is taken
  EqualChildStops,         ///< a child of equal weight stops the descent
  HeavierChildStops,       ///< a node stops above a child heavier than it
  NoChildStops,            ///< a slot with no child ends the descent
  HeavierParentMovesDown,  ///< sifting up, a heavier parent moves down
  EqualParentPassed,       ///< a parent of equal weight is passed on the way up
  LighterParentStops,      ///< a lighter parent stops the climb
  RootEndsClimb,           ///< the climb ends at the root
  OffPathKept,             ///< a slot off the sift path keeps its weight
  HeapSize,                ///< a removal leaves one node less, an insertion one more
  FirstOutGoesLeft,        ///< of a merge's two nodes, the first taken out is the left child
  RootIsLastMerge,         ///< the tree's root is the last node put in
};

/// The language a check writes its messages in.
enum class CheckLanguage { English, Chinese };

/// The rule's name as the reports write it in \p language. O(1); the text is
/// static.
std::string_view RuleName(HeapRule rule, CheckLanguage language = CheckLanguage::English);

/// A reason: one sentence, and the rules it names in the order it names them.
struct SlotReason {
  std::string text;
  std::vector<HeapRule> rules;
};

/// Why slot \p slot holds its weight after step \p step (1 or later) of
/// \p record, from the step before it and the step's sift path; a slot at or
/// past the heap's size gets the reason of its size. The text is in
/// \p language. O(log n); the caller owns the result.
SlotReason ExplainSlot(const BuildRecord& record, std::size_t step, std::size_t slot,
                       CheckLanguage language = CheckLanguage::English);

/// The node ids of \p record's tree in breadth-first order. O(n).
std::vector<int> BreadthFirstIds(const BuildRecord& record);

/// Why place \p place of the breadth-first listing holds its weight: whose
/// child it is, which removal made it left or right, and, when another node
/// of its weight was in the heap, what put it ahead. The text is in
/// \p language. O(n).
SlotReason ExplainListing(const BuildRecord& record, std::size_t place,
                          CheckLanguage language = CheckLanguage::English);

#endif  // HUFFMAN_CHECK_STEP_REASONS_H

//===- check/step_reasons.cpp - Why a slot holds its weight ---------------===//
///
/// \file
/// The reasons of the slots of a removal (the last node sifted down from the
/// root) and of an insertion (the new node sifted up from the last slot), and
/// of the places of the breadth-first listing. Every comparison named is one
/// the heap made: the weights come from the step before, the route from the
/// recorded sift path.
///
//===----------------------------------------------------------------------===//
#include "check/step_reasons.h"

#include <algorithm>

namespace {

std::string Num(long long value) { return std::to_string(value); }

std::string SlotName(int slot) { return "slot " + Num(slot); }

/// What the heap finds below slot \p slot of a heap of \p size slots whose
/// weights are \p weights: its children, and the one it takes.
struct Children {
  int left = -1;   ///< -1 when the slot has no child
  int right = -1;  ///< -1 when it has at most one
  int taken = -1;  ///< the lighter child, the left of two equal ones
  bool tie = false;
};

Children ChildrenOf(const std::vector<int>& weights, int size, int slot) {
  Children children;
  if (2 * slot + 1 < size) {
    children.left = 2 * slot + 1;
    children.taken = children.left;
  }
  if (2 * slot + 2 < size) {
    children.right = 2 * slot + 2;
    const int l = weights[static_cast<std::size_t>(children.left)];
    const int r = weights[static_cast<std::size_t>(children.right)];
    children.tie = l == r;
    if (r < l) {
      children.taken = children.right;
    }
  }
  return children;
}

int At(const std::vector<int>& weights, int slot) { return weights[static_cast<std::size_t>(slot)]; }

/// "its children weigh 0 (slot 1) and 0 (slot 2), and of two equal children
/// the left is taken", noting the rule in \p reason.
std::string ChildrenText(const std::vector<int>& weights, const Children& children, SlotReason& reason) {
  if (children.left < 0) {
    return "it has no child";
  }
  const std::string left = Num(At(weights, children.left)) + " (" + SlotName(children.left) + ")";
  if (children.right < 0) {
    return "its one child weighs " + left;
  }
  std::string text = "its children weigh " + left + " and " + Num(At(weights, children.right)) + " (" +
                     SlotName(children.right) + "), and ";
  if (children.tie) {
    reason.rules.push_back(HeapRule::LeftOfEqualChildren);
    return text + std::string(RuleName(HeapRule::LeftOfEqualChildren));
  }
  return text + "the lighter is taken";
}

/// Why the sifted node of weight \p sifted stays at \p slot: no child, or the
/// taken child is not lighter.
std::string StopText(const std::vector<int>& weights, int size, int slot, int sifted, SlotReason& reason) {
  const Children children = ChildrenOf(weights, size, slot);
  std::string text = ChildrenText(weights, children, reason);
  if (children.taken < 0) {
    reason.rules.push_back(HeapRule::NoChildStops);
    return text + ", and " + std::string(RuleName(HeapRule::NoChildStops));
  }
  const HeapRule rule = At(weights, children.taken) == sifted ? HeapRule::EqualChildStops : HeapRule::HeavierChildStops;
  reason.rules.push_back(rule);
  return text + ", and " + std::string(RuleName(rule));
}

std::string PathText(const std::vector<int>& path) {
  std::string text;
  for (const int slot : path) {
    text += (text.empty() ? "" : " -> ") + Num(slot);
  }
  return text;
}

SlotReason OffPath(const std::vector<int>& path) {
  SlotReason reason;
  reason.rules.push_back(HeapRule::OffPathKept);
  reason.text = "it is off the sift path (" + PathText(path) +
                "), so it keeps its weight from the line before: " + std::string(RuleName(HeapRule::OffPathKept));
  return reason;
}

SlotReason ExplainRemoval(const StepRecord& before, const StepRecord& step, int slot) {
  SlotReason reason;
  const int size = static_cast<int>(step.heap.size());
  if (slot >= size) {
    reason.rules.push_back(HeapRule::HeapSize);
    reason.text = "the heap holds " + Num(size) + (size == 1 ? " node" : " nodes") +
                  " after this removal: " + std::string(RuleName(HeapRule::HeapSize));
    return reason;
  }
  const std::vector<int>& weights = before.heap;  // below the sifted node, the slots are as before
  const int sifted = weights.back();
  const std::vector<int>& path = step.path;
  const std::string start = "the last node, " + Num(sifted) + ", moves to the root and ";
  const auto on = std::find(path.begin(), path.end(), slot);
  if (on != path.end() && on + 1 != path.end()) {  // a child rose into the slot
    const Children children = ChildrenOf(weights, size, slot);
    const std::string text = ChildrenText(weights, children, reason);
    reason.rules.push_back(HeapRule::LighterChildRises);
    reason.text = start + "sifts down; at " + SlotName(slot) + " " + text + ", and " +
                  Num(At(weights, children.taken)) + " is lighter than " + Num(sifted) + ": " +
                  std::string(RuleName(HeapRule::LighterChildRises));
    return reason;
  }
  if (on != path.end()) {  // the sifted node rests here
    std::string text = start;
    if (path.size() == 1) {
      text += "stays there: ";
    } else {
      const int above = *(on - 1);
      text += "sifts down to " + SlotName(slot) + ": at " + SlotName(above) + " " +
              ChildrenText(weights, ChildrenOf(weights, size, above), reason) + "; at " + SlotName(slot) + " ";
    }
    reason.text = text + StopText(weights, size, slot, sifted, reason);
    return reason;
  }
  const int parent = (slot - 1) / 2;
  const auto from = std::find(path.begin(), path.end(), parent);
  if (slot > 0 && from != path.end()) {
    if (from + 1 != path.end()) {  // the other child was taken
      const std::string text = ChildrenText(weights, ChildrenOf(weights, size, parent), reason);
      reason.rules.push_back(HeapRule::LighterChildRises);
      reason.text = start + "sifts down; at " + SlotName(parent) + " " + text + ", so " + SlotName(*(from + 1)) +
                    " rises and this slot keeps its weight";
    } else {
      reason.text = start + "stops at " + SlotName(parent) + ": " + StopText(weights, size, parent, sifted, reason) +
                    ", so its children keep their weights";
    }
    return reason;
  }
  return OffPath(path);
}

SlotReason ExplainInsertion(const BuildRecord& record, const StepRecord& before, const StepRecord& step, int slot) {
  SlotReason reason;
  const int size = static_cast<int>(step.heap.size());
  const NodeRecord& node = record.nodes[static_cast<std::size_t>(step.node)];
  const std::string made = "the new node " + Num(node.weight) + " (" +
                           Num(record.nodes[static_cast<std::size_t>(node.left)].weight) + " + " +
                           Num(record.nodes[static_cast<std::size_t>(node.right)].weight) + ")";
  if (slot >= size) {
    reason.rules.push_back(HeapRule::HeapSize);
    reason.text = "the heap holds " + Num(size) +
                  " nodes after this insertion: " + std::string(RuleName(HeapRule::HeapSize)) + ", " + made + " at " +
                  SlotName(size - 1);
    return reason;
  }
  const std::vector<int>& weights = before.heap;  // above the new node, the slots are as before
  const std::vector<int>& path = step.path;
  const auto passText = [&](int parent) {
    const HeapRule rule =
        At(weights, parent) == node.weight ? HeapRule::EqualParentPassed : HeapRule::HeavierParentMovesDown;
    reason.rules.push_back(rule);
    return "its parent, " + Num(At(weights, parent)) + " (" + SlotName(parent) + "), " +
           (rule == HeapRule::EqualParentPassed ? "weighs the same, and " : "is heavier, and ") +
           std::string(RuleName(rule));
  };
  const auto stopText = [&](int at) {
    if (at == 0) {
      reason.rules.push_back(HeapRule::RootEndsClimb);
      return std::string(RuleName(HeapRule::RootEndsClimb));
    }
    const int parent = (at - 1) / 2;
    reason.rules.push_back(HeapRule::LighterParentStops);
    return "its parent, " + Num(At(weights, parent)) + " (" + SlotName(parent) + "), is lighter, and " +
           std::string(RuleName(HeapRule::LighterParentStops));
  };
  const std::string start = made + " goes into " + SlotName(size - 1);
  const auto on = std::find(path.begin(), path.end(), slot);
  if (on != path.end() && on + 1 != path.end()) {  // a parent moved down into the slot
    reason.text = start + " and climbs; at " + SlotName(slot) + " " + passText(*(on + 1)) + ", so " +
                  Num(At(weights, *(on + 1))) + " moves down into " + SlotName(slot);
    return reason;
  }
  if (on != path.end()) {  // the new node rests here
    std::string text = start;
    if (path.size() == 1) {
      text += " and stays there: ";
    } else {
      text += " and climbs to " + SlotName(slot) + ": at " + SlotName(*(on - 1)) + " " + passText(slot) + "; at " +
              SlotName(slot) + " ";
    }
    reason.text = text + stopText(slot);
    return reason;
  }
  if (!path.empty() && path.back() > 0 && slot == (path.back() - 1) / 2) {
    reason.text = start + " and climbs to " + SlotName(path.back()) + ", where " + stopText(path.back()) +
                  ", so this slot keeps its weight";
    return reason;
  }
  return OffPath(path);
}

/// The index of the step that puts \p id in, or removes it when \p removal.
std::size_t StepOf(const BuildRecord& record, int id, HeapStepKind kind) {
  for (std::size_t i = 1; i < record.steps.size(); ++i) {
    if (record.steps[i].kind == kind && record.steps[i].node == id) {
      return i;
    }
  }
  return 0;
}

/// A tie the heap broke: the step, the rule and the weight of the equal nodes.
struct Tie {
  std::size_t step = 0;
  HeapRule rule = HeapRule::LeftOfEqualChildren;
  int weight = 0;
};

/// Every tie the heap broke in \p record, step by step along each sift path.
std::vector<Tie> Ties(const BuildRecord& record) {
  std::vector<Tie> ties;
  for (std::size_t s = 1; s < record.steps.size(); ++s) {
    const std::vector<int>& weights = record.steps[s - 1].heap;
    const StepRecord& step = record.steps[s];
    const int size = static_cast<int>(step.heap.size());
    if (step.kind == HeapStepKind::Insertion) {
      const int weight = record.nodes[static_cast<std::size_t>(step.node)].weight;
      for (std::size_t i = 1; i < step.path.size(); ++i) {
        if (At(weights, step.path[i]) == weight) {
          ties.push_back({s, HeapRule::EqualParentPassed, weight});
        }
      }
      continue;
    }
    for (std::size_t i = 0; i < step.path.size(); ++i) {
      const Children children = ChildrenOf(weights, size, step.path[i]);
      if (children.tie) {
        ties.push_back({s, HeapRule::LeftOfEqualChildren, At(weights, children.left)});
      }
      if (i + 1 == step.path.size() && children.taken >= 0 && At(weights, children.taken) == weights.back()) {
        ties.push_back({s, HeapRule::EqualChildStops, weights.back()});
      }
    }
  }
  return ties;
}

/// Names the ties the heap broke between nodes of weight \p weight or
/// \p other, which decide which of them goes where in the tree.
void AddTies(const BuildRecord& record, int weight, int other, SlotReason& reason) {
  std::string text;
  for (const Tie& tie : Ties(record)) {
    if (tie.weight == weight || tie.weight == other) {
      text += std::string(text.empty() ? "" : ", ") + "trace line " + Num(static_cast<long long>(tie.step)) + " (" +
              Num(tie.weight) + ": " + std::string(RuleName(tie.rule)) + ")";
      reason.rules.push_back(tie.rule);
    }
  }
  if (!text.empty()) {
    reason.text += "; which of equal nodes goes where follows from the ties the heap broke at " + text;
  }
}

}  // namespace

std::string_view RuleName(HeapRule rule) {
  switch (rule) {
  case HeapRule::LighterChildRises:
    return "the lighter child rises";
  case HeapRule::LeftOfEqualChildren:
    return "of two equal children the left is taken";
  case HeapRule::EqualChildStops:
    return "a child of equal weight stops the descent";
  case HeapRule::HeavierChildStops:
    return "a heavier child stops the descent";
  case HeapRule::NoChildStops:
    return "a slot with no child ends the descent";
  case HeapRule::HeavierParentMovesDown:
    return "a heavier parent moves down";
  case HeapRule::EqualParentPassed:
    return "a parent of equal weight is passed on the way up";
  case HeapRule::LighterParentStops:
    return "a lighter parent stops the climb";
  case HeapRule::RootEndsClimb:
    return "the climb ends at the root";
  case HeapRule::OffPathKept:
    return "a slot off the sift path keeps its weight";
  case HeapRule::HeapSize:
    return "a removal takes out the root and moves the last node there, an insertion adds a slot";
  case HeapRule::FirstOutGoesLeft:
    return "of the two nodes taken out for a merge the first is the left child";
  case HeapRule::RootIsLastMerge:
    return "the root is the last node put in";
  }
  return "";
}

SlotReason ExplainSlot(const BuildRecord& record, std::size_t step, std::size_t slot) {
  const StepRecord& current = record.steps[step];
  const StepRecord& before = record.steps[step - 1];
  const int at = static_cast<int>(std::min<std::size_t>(slot, current.heap.size()));
  return current.kind == HeapStepKind::Removal ? ExplainRemoval(before, current, at)
                                               : ExplainInsertion(record, before, current, at);
}

std::vector<int> BreadthFirstIds(const BuildRecord& record) {
  std::vector<int> ids;
  if (record.root < 0) {
    return ids;
  }
  ids.push_back(record.root);
  for (std::size_t next = 0; next < ids.size(); ++next) {  // ids is its own queue
    const NodeRecord& node = record.nodes[static_cast<std::size_t>(ids[next])];
    if (node.left >= 0) {
      ids.push_back(node.left);
      ids.push_back(node.right);
    }
  }
  return ids;
}

SlotReason ExplainListing(const BuildRecord& record, std::size_t place) {
  SlotReason reason;
  const std::vector<int> ids = BreadthFirstIds(record);
  if (place >= ids.size()) {
    reason.text = "the tree has " + Num(static_cast<long long>(ids.size())) + " nodes, and the listing holds each once";
    return reason;
  }
  const int id = ids[place];
  if (id == record.root) {
    reason.rules.push_back(HeapRule::RootIsLastMerge);
    reason.text = "it is the root, and " + std::string(RuleName(HeapRule::RootIsLastMerge));
    return reason;
  }
  int parent = 0;
  while (record.nodes[static_cast<std::size_t>(parent)].left != id &&
         record.nodes[static_cast<std::size_t>(parent)].right != id) {
    ++parent;
  }
  const NodeRecord& up = record.nodes[static_cast<std::size_t>(parent)];
  const bool left = up.left == id;
  const std::size_t made = StepOf(record, parent, HeapStepKind::Insertion);
  const std::size_t removal = StepOf(record, id, HeapStepKind::Removal);
  reason.rules.push_back(HeapRule::FirstOutGoesLeft);
  reason.text = std::string("it is the ") + (left ? "left" : "right") + " child of " + Num(up.weight) +
                " (put in at trace line " + Num(static_cast<long long>(made)) + "): it was taken out " +
                (left ? "first" : "second") + ", at trace line " + Num(static_cast<long long>(removal)) + ", and " +
                std::string(RuleName(HeapRule::FirstOutGoesLeft));
  AddTies(record, up.weight, record.nodes[static_cast<std::size_t>(id)].weight, reason);
  return reason;
}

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

#include "strings/write.h"

#include <algorithm>

namespace {

std::string Num(long long value) { return std::to_string(value); }

/// Picks the text of the language the reasons are written in.
struct Say {
  CheckLanguage language = CheckLanguage::English;
  // Both texts are built before the call picks one, whatever the language. A helper that adds to a
  // reason's rules, such as ChildrenText, must therefore run once beforehand and be passed in as a
  // finished string; called inside both arguments it would record its rule twice.
  [[nodiscard]] std::string operator()(const std::string& english, const std::string& chinese) const {
    return language == CheckLanguage::Chinese ? chinese : english;
  }
  [[nodiscard]] std::string Slot(int slot) const { return (*this)("slot ", "槽位 ") + Num(slot); }
  [[nodiscard]] std::string Rule(HeapRule rule) const { return std::string(RuleName(rule, language)); }
  /// "5 (slot 2)", "5（槽位 2）".
  [[nodiscard]] std::string At(int weight, int slot) const {
    return (*this)(Num(weight) + " (" + Slot(slot) + ")", Num(weight) + "（" + Slot(slot) + "）");
  }
  /// "1 node", "2 nodes", "2 个节点".
  [[nodiscard]] std::string Nodes(long long count) const {
    return (*this)(Counted(static_cast<unsigned long long>(count), "node", "nodes"), Num(count) + " 个节点");
  }
};

/// The parent of slot \p slot (above 0) in the heap's array.
int Parent(int slot) { return (slot - 1) / 2; }

/// What the heap finds below slot \p slot of a heap of \p size slots whose
/// weights are \p weights: its children, and the one it takes.
struct Children {
  int left = -1;   ///< -1 when the slot has no child
  int right = -1;  ///< -1 when it has at most one
  int taken = -1;  ///< the lighter child, the left of two equal ones
  // Set only when both children exist and weigh the same; taken is then the left one.
  bool tie = false;
};

// The size is passed apart from the weights because, for a removal, the weights are those of the
// heap before it, whose last entry is the node being sifted. With weights {1, 3, 2, 5} and size 3,
// slot 1 has no child: its left child would be slot 3, which still holds the 5 that is moving to
// the root.
Children ChildrenOf(const std::vector<int>& weights, int size, int slot) {
  Children children;
  if (2 * slot + 1 < size) {
    children.left = 2 * slot + 1;
    children.taken = children.left;
  }
  // A right child implies a left one, so children.left is already a valid index here.
  if (2 * slot + 2 < size) {
    children.right = 2 * slot + 2;
    const int l = weights[static_cast<std::size_t>(children.left)];
    const int r = weights[static_cast<std::size_t>(children.right)];
    children.tie = l == r;
    // The comparison is strict so that the left child stays taken on a tie: weights 4 and 4 leave
    // taken at the left slot, while 4 and 3 switch it to the right.
    if (r < l) {
      children.taken = children.right;
    }
  }
  return children;
}

// There is no range check: the slot must lie within the weights, so callers rule out a -1 from
// Children first.
int At(const std::vector<int>& weights, int slot) { return weights[static_cast<std::size_t>(slot)]; }

/// "its children weigh 0 (slot 1) and 0 (slot 2), and of two equal children
/// the left is taken", noting the rule in \p reason.
std::string ChildrenText(const Say& say, const std::vector<int>& weights, const Children& children,
                         SlotReason& reason) {
  // No rule is noted for a missing child; StopText adds NoChildStops itself when the descent ends
  // here.
  if (children.left < 0) {
    return say("it has no child", "它没有孩子");
  }
  const std::string left = say.At(At(weights, children.left), children.left);
  if (children.right < 0) {
    return say("its one child weighs " + left, "它只有一个孩子 " + left);
  }
  const std::string right = say.At(At(weights, children.right), children.right);
  std::string text =
      say("its children weigh " + left + " and " + right + "; ", "它的两个孩子是 " + left + "和 " + right + "，");
  // A tie is the one case that adds a rule to the reason, ahead of whatever rule the caller adds
  // after this returns.
  if (children.tie) {
    reason.rules.push_back(HeapRule::LeftOfEqualChildren);
    return text + say.Rule(HeapRule::LeftOfEqualChildren);
  }
  return text + say("the lighter child is the one compared", "参与比较的是较轻的孩子");
}

/// Why the sifted node of weight \p sifted stays at \p slot: no child, or the
/// taken child is not lighter.
std::string StopText(const Say& say, const std::vector<int>& weights, int size, int slot, int sifted,
                     SlotReason& reason) {
  // The rules end up in the order of the sentence: a possible tie between the children first,
  // noted by ChildrenText, then the rule that stops the node.
  const Children children = ChildrenOf(weights, size, slot);
  const std::string text = ChildrenText(say, weights, children, reason);
  // This has to return before the weight of the taken child is read, since taken is -1 here.
  if (children.taken < 0) {
    reason.rules.push_back(HeapRule::NoChildStops);
    return text + say(": ", "：") + say.Rule(HeapRule::NoChildStops);
  }
  const int child = At(weights, children.taken);
  // Only equal and heavier are told apart, because the caller passes the slot where the sift path
  // ended, and a lighter child would have continued it. A sifted 5 above a taken 5 gives
  // EqualChildStops, above a 7 HeavierChildStops.
  const HeapRule rule = child == sifted ? HeapRule::EqualChildStops : HeapRule::HeavierChildStops;
  reason.rules.push_back(rule);
  const std::string compared = rule == HeapRule::EqualChildStops
                                   ? say(", and " + Num(child) + " weighs the same as " + Num(sifted),
                                         "，" + Num(child) + " 与 " + Num(sifted) + " 一样重")
                                   : say(", and " + Num(child) + " is heavier than " + Num(sifted),
                                         "，" + Num(child) + " 比 " + Num(sifted) + " 重");
  return text + compared + say(": ", "：") + say.Rule(rule);
}

// Joins the slots in the order of the path, so {0, 2, 5} becomes "0 -> 2 -> 5".
std::string PathText(const std::vector<int>& path) {
  std::string text;
  for (const int slot : path) {
    text += (text.empty() ? "" : " -> ") + Num(slot);
  }
  return text;
}

// The last resort of both explanations, for a slot that is neither on the path nor next to it in a
// way that one of the sift's comparisons would explain.
SlotReason OffPath(const Say& say, const std::vector<int>& path) {
  SlotReason reason;
  reason.rules.push_back(HeapRule::OffPathKept);
  reason.text = say("it is off the sift path (" + PathText(path) + "), so it keeps its weight from the line before: ",
                    "它不在筛选路径（" + PathText(path) + "）上，所以保持上一行的权值：") +
                say.Rule(HeapRule::OffPathKept);
  return reason;
}

// The path runs from the root downwards, and the slot's relation to it picks the case. Take {1, 3,
// 2, 5} before the removal: 5 moves to the root, the 2 in slot 2 is lighter than the 3 in slot 1
// and rises, and the path is 0, 2. Slot 0 received a child, slot 2 is where 5 rests, and slot 1 is
// the child not taken, so the heap becomes {2, 3, 5}.
SlotReason ExplainRemoval(const Say& say, const StepRecord& before, const StepRecord& step, int slot) {
  SlotReason reason;
  const int size = static_cast<int>(step.heap.size());
  // Also covers a removal that empties the heap: size is then 0, every slot is past the end, and
  // nothing below has to cope with an empty heap.
  if (slot >= size) {
    reason.rules.push_back(HeapRule::HeapSize);
    reason.text = say("the heap holds " + say.Nodes(size) + " after this removal: ",
                      "这次取出之后堆中有 " + say.Nodes(size) + "：") +
                  say.Rule(HeapRule::HeapSize);
    return reason;
  }
  const std::vector<int>& weights = before.heap;  // below the sifted node, the slots are as before
  // The sifted node is still the last entry of the old weights, at an index the new size excludes,
  // so ChildrenOf never offers it as a child of itself.
  const int sifted = weights.back();
  const std::vector<int>& path = step.path;
  const std::string start =
      say("the last node, " + Num(sifted) + ", moves to the root and ", "最后一个节点 " + Num(sifted) + " 移到根，");
  const auto on = std::find(path.begin(), path.end(), slot);
  // A further entry after this slot means that the descent went on, so the slot now holds the
  // child that was taken. The path's last entry is left to the next case.
  if (on != path.end() && on + 1 != path.end()) {  // a child rose into the slot
    const Children children = ChildrenOf(weights, size, slot);
    // Called ahead of the sentence so that a tie is noted once, and before LighterChildRises is
    // added.
    const std::string text = ChildrenText(say, weights, children, reason);
    const std::string child = Num(At(weights, children.taken));
    reason.rules.push_back(HeapRule::LighterChildRises);
    reason.text = start +
                  say("sifts down; at " + say.Slot(slot) + " " + text + ", and " + child + " is lighter than " +
                          Num(sifted) + ": ",
                      "下沉；在" + say.Slot(slot) + "，" + text + "，" + child + " 比 " + Num(sifted) + " 轻：") +
                  say.Rule(HeapRule::LighterChildRises);
    return reason;
  }
  if (on != path.end()) {  // the sifted node rests here
    std::string text = start;
    if (path.size() == 1) {
      text += say("stays there: ", "留在那里：");
    } else {
      // The resting slot is the last of at least two path entries, so the entry before it exists
      // and is its parent.
      const int above = *(on - 1);
      // Two comparisons are told here: the one that brought the node down from the slot above,
      // and, through StopText, the one that ended the descent. Each can add LeftOfEqualChildren,
      // so that rule may appear twice in one reason.
      const std::string children = ChildrenText(say, weights, ChildrenOf(weights, size, above), reason);
      text +=
          say("sifts down to " + say.Slot(slot) + ": at " + say.Slot(above) + " " + children + "; at " +
                  say.Slot(slot) + " ",
              "下沉到" + say.Slot(slot) + "：在" + say.Slot(above) + "，" + children + "；在" + say.Slot(slot) + "，");
    }
    reason.text = text + StopText(say, weights, size, slot, sifted, reason);
    return reason;
  }
  // Integer division would make Parent(0) equal 0, the root its own parent; -1 matches no path
  // entry instead.
  const int parent = slot > 0 ? Parent(slot) : -1;
  const auto from = std::find(path.begin(), path.end(), parent);
  if (slot > 0 && from != path.end()) {
    // The slot itself is not on the path by now, so the entry after its parent must be its
    // sibling, the child that rose.
    if (from + 1 != path.end()) {  // the other child was taken
      const std::string text = ChildrenText(say, weights, ChildrenOf(weights, size, parent), reason);
      reason.rules.push_back(HeapRule::LighterChildRises);
      reason.text = start + say("sifts down; at " + say.Slot(parent) + " " + text + ", so the child in " +
                                    say.Slot(*(from + 1)) + " rises and this slot keeps its weight",
                                "下沉；在" + say.Slot(parent) + "，" + text + "，所以" + say.Slot(*(from + 1)) +
                                    " 的孩子上移，这个槽位保持原权值");
    } else {
      // The sifted node rests in the parent, so this slot lost no weight upwards. The stop is
      // explained from the parent, whose children include this slot.
      const std::string stop = StopText(say, weights, size, parent, sifted, reason);
      reason.text = start + say("stops at " + say.Slot(parent) + ": " + stop + ", so its children keep their weights",
                                "停在" + say.Slot(parent) + "：" + stop + "，所以它的孩子保持原权值");
    }
    return reason;
  }
  return OffPath(say, path);
}

// The path runs the other way here, from the new last slot up towards the root. Take {2, 5, 4}
// before and a new node of weight 3: it enters slot 3, passes the heavier 5 in slot 1 and stops
// below the 2, so the path is 3, 1 and the heap becomes {2, 3, 4, 5}. Slot 3 received a parent,
// slot 1 is where 3 rests, slot 0 is the parent that stopped it, and slot 2 is off the path.
SlotReason ExplainInsertion(const Say& say, const BuildRecord& record, const StepRecord& before, const StepRecord& step,
                            int slot) {
  SlotReason reason;
  const int size = static_cast<int>(step.heap.size());
  // The inserted node must be a merge: its left and right are used as indices at once to spell out
  // the sum.
  const NodeRecord& node = record.nodes[static_cast<std::size_t>(step.node)];
  const std::string sum = Num(record.nodes[static_cast<std::size_t>(node.left)].weight) + " + " +
                          Num(record.nodes[static_cast<std::size_t>(node.right)].weight);
  const std::string made =
      say("the new node " + Num(node.weight) + " (" + sum + ")", "新节点 " + Num(node.weight) + "（" + sum + "）");
  // The size already counts the new node, so its first slot is size - 1.
  const std::string start = made + say(" goes into " + say.Slot(size - 1), "放入" + say.Slot(size - 1));
  if (slot >= size) {
    reason.rules.push_back(HeapRule::HeapSize);
    reason.text = say("the heap holds " + say.Nodes(size) + " after this insertion: ",
                      "这次插入之后堆中有 " + say.Nodes(size) + "：") +
                  say.Rule(HeapRule::HeapSize) + say("; ", "；") + start;
    return reason;
  }
  // The old heap has no entry for the slot the new node entered, so only slots above it may be
  // looked up here.
  const std::vector<int>& weights = before.heap;  // above the new node, the slots are as before
  const std::vector<int>& path = step.path;
  // Adds a rule on each call, so it is called once per reason and its text reused for both
  // languages. An equal parent is passed just as a heavier one is: a new 5 climbs over a 5 as well
  // as over a 6.
  const auto passText = [&](int parent) {
    const HeapRule rule =
        At(weights, parent) == node.weight ? HeapRule::EqualParentPassed : HeapRule::HeavierParentMovesDown;
    reason.rules.push_back(rule);
    const std::string at = say.At(At(weights, parent), parent);
    return say("its parent, " + at +
                   (rule == HeapRule::EqualParentPassed ? ", weighs the same, and " : ", is heavier, and "),
               "它的父节点 " + at + (rule == HeapRule::EqualParentPassed ? "与它一样重，" : "比它重，")) +
           say.Rule(rule);
  };
  const auto stopText = [&](int at) {
    // The root must be handled first, because Parent(0) yields 0 and the root would be compared
    // with itself.
    if (at == 0) {
      reason.rules.push_back(HeapRule::RootEndsClimb);
      return say.Rule(HeapRule::RootEndsClimb);
    }
    // The parent can be called lighter without a check, since an equal or heavier one would have
    // been passed and the path would be longer.
    const int parent = Parent(at);
    reason.rules.push_back(HeapRule::LighterParentStops);
    const std::string where = say.At(At(weights, parent), parent);
    return say("its parent, " + where + ", is lighter, and ", "它的父节点 " + where + "比它轻，") +
           say.Rule(HeapRule::LighterParentStops);
  };
  const auto on = std::find(path.begin(), path.end(), slot);
  if (on != path.end() && on + 1 != path.end()) {  // a parent moved down into the slot
    // Going upwards, the next path entry is the parent whose weight came down into this slot.
    const int parent = *(on + 1);
    const std::string pass = passText(parent);
    reason.text = start + say(" and climbs; at " + say.Slot(slot) + " " + pass + ", so " + Num(At(weights, parent)) +
                                  " moves down into " + say.Slot(slot),
                              " 并上浮；在" + say.Slot(slot) + "，" + pass + "，所以 " + Num(At(weights, parent)) +
                                  " 下移到" + say.Slot(slot));
    return reason;
  }
  if (on != path.end()) {  // the new node rests here
    std::string text = start;
    if (path.size() == 1) {
      text += say(" and stays there: ", " 并留在那里：");
    } else {
      // Before the step, the resting slot held the last parent passed, so its old weight is the
      // one to compare; that weight moved down into the path entry before it.
      const std::string pass = passText(slot);
      text += say(" and climbs to " + say.Slot(slot) + ": at " + say.Slot(*(on - 1)) + " " + pass + "; at " +
                      say.Slot(slot) + " ",
                  " 并上浮到" + say.Slot(slot) + "：在" + say.Slot(*(on - 1)) + "，" + pass + "；在" + say.Slot(slot) +
                      "，");
    }
    reason.text = text + stopText(slot);
    return reason;
  }
  // The parent of the resting slot was compared but did not move. The test for above 0 keeps out a
  // climb that ended at the root, where no such parent exists.
  if (!path.empty() && path.back() > 0 && slot == Parent(path.back())) {
    const std::string stop = stopText(path.back());
    reason.text = start +
                  (path.size() == 1 ? say(" and stays there: ", " 并留在那里：")
                                    : say(" and climbs to " + say.Slot(path.back()) + ", where ",
                                          " 并上浮到" + say.Slot(path.back()) + "，")) +
                  stop + say(", so this slot keeps its weight", "，所以这个槽位保持原权值");
    return reason;
  }
  return OffPath(say, path);
}

/// The index of the step that puts \p id in, or removes it when \p removal.
std::size_t StepOf(const BuildRecord& record, int id, HeapStepKind kind) {
  // The kind must match as well as the id, since a node put in by one step can be taken out by a
  // later one. The search starts at 1, so a result of 0 means that no step matched.
  for (std::size_t i = 1; i < record.steps.size(); ++i) {
    if (record.steps[i].kind == kind && record.steps[i].node == id) {
      return i;
    }
  }
  return 0;
}

/// A tie the heap broke: the step, the rule and the weight of the equal nodes.
struct Tie {
  // An index into the record's steps, printed unchanged as the trace line.
  std::size_t step = 0;
  HeapRule rule = HeapRule::LeftOfEqualChildren;
  int weight = 0;
};

/// Every tie the heap broke in \p record, step by step along each sift path.
std::vector<Tie> Ties(const BuildRecord& record) {
  std::vector<Tie> ties;
  // Each step is judged against the heap left by the one before it, so step 0 has nothing to
  // compare with.
  for (std::size_t s = 1; s < record.steps.size(); ++s) {
    const std::vector<int>& weights = record.steps[s - 1].heap;
    const StepRecord& step = record.steps[s];
    const int size = static_cast<int>(step.heap.size());
    if (step.kind == HeapStepKind::Insertion) {
      const int weight = record.nodes[static_cast<std::size_t>(step.node)].weight;
      // The first path entry is the slot the new node entered, which the old heap does not have.
      // The later entries are the parents it passed, and an equal weight among them is a tie.
      for (std::size_t i = 1; i < step.path.size(); ++i) {
        if (At(weights, step.path[i]) == weight) {
          ties.push_back({s, HeapRule::EqualParentPassed, weight});
        }
      }
      continue;
    }
    // The whole path is walked, the resting slot included, because the children there were
    // compared with each other too.
    for (std::size_t i = 0; i < step.path.size(); ++i) {
      const Children children = ChildrenOf(weights, size, step.path[i]);
      if (children.tie) {
        ties.push_back({s, HeapRule::LeftOfEqualChildren, At(weights, children.left)});
      }
      // An equal child ends the descent, so this tie can occur only at the last entry. One slot
      // can give both ties: with {3, 4, 4, 4} before the removal, the sifted 4 stays at the root
      // above two equal children of its own weight.
      if (i + 1 == step.path.size() && children.taken >= 0 && At(weights, children.taken) == weights.back()) {
        ties.push_back({s, HeapRule::EqualChildStops, weights.back()});
      }
    }
  }
  return ties;
}

/// Names the ties the heap broke between nodes of weight \p weight or
/// \p other, which decide which of them goes where in the tree.
void AddTies(const Say& say, const BuildRecord& record, int weight, int other, SlotReason& reason) {
  std::string text;
  for (const Tie& tie : Ties(record)) {
    // Ties are matched by weight and not by node, so each tie at either weight is listed, from the
    // whole build.
    if (tie.weight == weight || tie.weight == other) {
      const std::string line = Num(static_cast<long long>(tie.step));
      text += (text.empty() ? "" : say(", ", "、")) +
              say("trace line " + line + " (" + Num(tie.weight) + ": " + say.Rule(tie.rule) + ")",
                  "轨迹第 " + line + " 行（" + Num(tie.weight) + "：" + say.Rule(tie.rule) + "）");
      reason.rules.push_back(tie.rule);
    }
  }
  // Without a matching tie the reason stays as it was, and no empty clause is added.
  if (!text.empty()) {
    reason.text += say("; which of equal nodes goes where follows from the ties the heap broke at ",
                       "；相等的节点各去哪里，取决于堆在这些地方的取舍：") +
                   text;
  }
}

}  // namespace

// The names are string literals, so the returned view stays valid for the whole run. They are set
// into the middle of longer sentences, hence the small first letter and the missing full stop. A
// value without a case gives an empty name.
std::string_view RuleName(HeapRule rule, CheckLanguage language) {
  const bool zh = language == CheckLanguage::Chinese;
  switch (rule) {
  case HeapRule::LighterChildRises:
    return zh ? "较轻的孩子上移" : "the lighter child rises";
  case HeapRule::LeftOfEqualChildren:
    return zh ? "两个孩子相等时取左孩子" : "of two equal children the left is taken";
  case HeapRule::EqualChildStops:
    return zh ? "相等的孩子使下沉停止" : "a child of equal weight stops the descent";
  case HeapRule::HeavierChildStops:
    return zh ? "较重的孩子使下沉停止" : "a heavier child stops the descent";
  case HeapRule::NoChildStops:
    return zh ? "没有孩子的槽位结束下沉" : "a slot with no child ends the descent";
  case HeapRule::HeavierParentMovesDown:
    return zh ? "较重的父节点下移" : "a heavier parent moves down";
  case HeapRule::EqualParentPassed:
    return zh ? "上浮时越过相等的父节点" : "a parent of equal weight is passed on the way up";
  case HeapRule::LighterParentStops:
    return zh ? "较轻的父节点使上浮停止" : "a lighter parent stops the climb";
  case HeapRule::RootEndsClimb:
    return zh ? "上浮到根为止" : "the climb ends at the root";
  case HeapRule::OffPathKept:
    return zh ? "不在筛选路径上的槽位保持原权值" : "a slot off the sift path keeps its weight";
  case HeapRule::HeapSize:
    return zh ? "取出拿走根并把最后一个节点移到根，插入增加一个槽位"
              : "a removal takes out the root and moves the last node there, an insertion adds a slot";
  case HeapRule::FirstOutGoesLeft:
    return zh ? "合并时先取出的节点是左孩子" : "of the two nodes taken out for a merge, the first is the left child";
  case HeapRule::RootIsLastMerge:
    return zh ? "根是最后插入的节点" : "the root is the last node put in";
  }
  return "";
}

// The step must be at least 1 and within the record, as the heap of the step before it is read
// too.
SlotReason ExplainSlot(const BuildRecord& record, std::size_t step, std::size_t slot, CheckLanguage language) {
  const Say say{language};
  const StepRecord& current = record.steps[step];
  const StepRecord& before = record.steps[step - 1];
  // Any slot past the end is cut to the heap's size before it is narrowed to int; with 3 slots, a
  // slot of 40 becomes 3. Both explanations take a slot equal to the size as lying outside the
  // heap.
  const int at = static_cast<int>(std::min<std::size_t>(slot, current.heap.size()));
  return current.kind == HeapStepKind::Removal ? ExplainRemoval(say, before, current, at)
                                               : ExplainInsertion(say, record, before, current, at);
}

std::vector<int> BreadthFirstIds(const BuildRecord& record) {
  std::vector<int> ids;
  if (record.root < 0) {
    return ids;
  }
  ids.push_back(record.root);
  // An index is used rather than an iterator because the pushes below may move the vector's
  // storage. The size is read afresh each round, so the loop ends once no node adds children.
  for (std::size_t next = 0; next < ids.size(); ++next) {  // ids is its own queue
    const NodeRecord& node = record.nodes[static_cast<std::size_t>(ids[next])];
    // A left child is taken to mean that there is a right one too: a node has two children or
    // none.
    if (node.left >= 0) {
      ids.push_back(node.left);
      ids.push_back(node.right);
    }
  }
  return ids;
}

SlotReason ExplainListing(const BuildRecord& record, std::size_t place, CheckLanguage language) {
  const Say say{language};
  SlotReason reason;
  const std::vector<int> ids = BreadthFirstIds(record);
  // This also answers for a record without a root, whose listing is empty.
  if (place >= ids.size()) {
    const std::string nodes = say.Nodes(static_cast<long long>(ids.size()));
    reason.text = say("the tree has " + nodes + ", and the listing holds each once",
                      "树有 " + nodes + "，列表中每个节点出现一次");
    return reason;
  }
  const int id = ids[place];
  // The root has no parent, so it must be dealt with before the search below, which would not find
  // one.
  if (id == record.root) {
    reason.rules.push_back(HeapRule::RootIsLastMerge);
    reason.text = say("it is the root, and ", "它是根，") + say.Rule(HeapRule::RootIsLastMerge);
    return reason;
  }
  int parent = 0;
  // The scan needs no bound of its own: the id came from walking down from the root, so some node
  // names it as a child.
  while (record.nodes[static_cast<std::size_t>(parent)].left != id &&
         record.nodes[static_cast<std::size_t>(parent)].right != id) {
    ++parent;
  }
  const NodeRecord& up = record.nodes[static_cast<std::size_t>(parent)];
  const bool left = up.left == id;
  // The two trace lines are found by different kinds of step: the one that put the parent in and
  // the one that took this node out.
  const std::string made = Num(static_cast<long long>(StepOf(record, parent, HeapStepKind::Insertion)));
  const std::string removal = Num(static_cast<long long>(StepOf(record, id, HeapStepKind::Removal)));
  reason.rules.push_back(HeapRule::FirstOutGoesLeft);
  // Being the left child is reported as having been taken out first, the right one second, as
  // FirstOutGoesLeft states. The std::string is needed because two character pointers cannot be
  // added.
  reason.text = say(std::string("it is the ") + (left ? "left" : "right") + " child of " + Num(up.weight) +
                        " (put in at trace line " + made + "): it was taken out " + (left ? "first" : "second") +
                        ", at trace line " + removal + ", and ",
                    "它是 " + Num(up.weight) + "（在轨迹第 " + made + " 行插入）的" + (left ? "左" : "右") +
                        "孩子：它在轨迹第 " + removal + " 行" + (left ? "先" : "后") + "被取出，") +
                say.Rule(HeapRule::FirstOutGoesLeft);
  // Comes last because it extends the finished text, with the ties at the parent's weight and at
  // this node's own.
  AddTies(say, record, up.weight, record.nodes[static_cast<std::size_t>(id)].weight, reason);
  return reason;
}

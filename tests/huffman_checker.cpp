//===- tests/huffman_checker.cpp - Independent check of a build -----------===//
#include "huffman_checker.h"

#include "heap/labels.h"
#include "tree/huffman_builder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <queue>
#include <set>
#include <sstream>
#include <string_view>

namespace {

// Recomputes what a Huffman build must produce and compares it with what was captured; a check
// returns an empty string on success or the text of the first mismatch. CaptureBuild fills a
// BuildResult, and CheckBuild first settles whether the list had to be refused, then runs the
// trace, tree and record checks in that order. Trace and tree are compared by weight, the record
// by node id and slot. The record check starts from the load and uses the slots of one step as the
// starting heap of the next, so an error is reported at the step where it arises. The root in a
// BuildResult points into the builder, which must outlive the checks.
constexpr std::size_t Capacity = 100;

/// The merge sums of an optimal build, in 64-bit arithmetic, lightest first.
std::vector<std::int64_t> OptimalMergeSums(const std::vector<int>& weights) {
  // std::greater turns the queue into a min-heap, and widening to 64 bits keeps sums exact where
  // int would overflow. The weights 1, 1, 2 give the sums 2 and 4.
  std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> queue(weights.begin(), weights.end());
  std::vector<std::int64_t> sums;
  // Zero or one weight gives no sums, which matches a lone leaf at depth 0 with cost 0.
  while (queue.size() > 1) {
    const std::int64_t a = queue.top();
    queue.pop();
    const std::int64_t b = queue.top();
    queue.pop();
    sums.push_back(a + b);
    queue.push(a + b);
  }
  return sums;
}

// Tests both ends of the range, since negative weights can push a sum below the minimum of int.
bool FitsInt(std::int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

/// Parses "w w w " (every weight followed by one space) strictly.
std::optional<std::vector<std::int64_t>> ParseWeights(std::string_view text) {
  std::vector<std::int64_t> weights;
  // Empty text parses to an empty list, not to a failure: the second removal of the last merge
  // leaves a heap with no weights to show.
  while (!text.empty()) {
    std::int64_t value = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::size_t used = static_cast<std::size_t>(ptr - text.data());
    // The length test must come before text[used], which would otherwise read past the view. It
    // also rejects a last weight without its space, as in "3 4". A doubled space fails too,
    // because from_chars does not skip blanks.
    if (error != std::errc() || used == 0 || used >= text.size() || text[used] != ' ') {
      return std::nullopt;
    }
    weights.push_back(value);
    text.remove_prefix(used + 1);
  }
  return weights;
}

// Lists the values in ascending order with a space after each one, so the caller's message
// continues with "instead of" directly.
std::string Show(const std::multiset<std::int64_t>& values) {
  std::ostringstream out;
  for (std::int64_t v : values) {
    out << v << ' ';
  }
  return out.str();
}

}  // namespace

std::string CheckTrace(const std::vector<int>& weights, std::string_view trace, LabelEncoding encoding) {
  const std::string_view removal = RemovalLabel(encoding);
  const std::string_view insertion = InsertionLabel(encoding);
  // A multiset keeps equal weights apart, and its first element is the minimum that the next
  // removal must take.
  std::multiset<std::int64_t> model(weights.begin(), weights.end());
  std::int64_t removed[2] = {0, 0};
  std::size_t line = 0;
  while (!trace.empty()) {
    // Both views refer to the caller's characters, so text stays valid while trace is shortened
    // past it.
    const std::size_t end = trace.find('\n');
    if (end == std::string_view::npos) {
      return "trace line " + std::to_string(line + 1) + " has no newline";
    }
    std::string_view text = trace.substr(0, end);
    trace.remove_prefix(end + 1);
    // Lines come in groups of three: removal, removal, insertion. The weights 1 and 2 give lines
    // holding "2 ", then nothing, then "3 ".
    const bool isRemoval = line % 3 != 2;
    const std::string_view label = isRemoval ? removal : insertion;
    // substr clamps to the length of the line, so a line shorter than the label compares unequal
    // instead of throwing.
    if (text.substr(0, label.size()) != label) {
      return "trace line " + std::to_string(line + 1) + " lacks the " + (isRemoval ? "removal" : "insertion") +
             " label";
    }
    const auto slots = ParseWeights(text.substr(label.size()));
    if (!slots) {
      return "trace line " + std::to_string(line + 1) + " is not a list of weights";
    }
    if (isRemoval) {
      // Dereferencing begin() of an empty multiset is undefined, so a surplus removal has to be
      // caught first.
      if (model.empty()) {
        return "removal from an empty heap";
      }
      removed[line % 3] = *model.begin();
      // Erasing by iterator drops one copy; erasing by value would drop the equal weights as well.
      model.erase(model.begin());
    } else {
      model.insert(removed[0] + removed[1]);
    }
    // The parent of slot j is (j - 1) / 2, so slots 3 and 4 are compared with slot 1. Equal
    // weights are in order. An empty line skips the loop.
    for (std::size_t j = 1; j < slots->size(); ++j) {
      if ((*slots)[(j - 1) / 2] > (*slots)[j]) {
        return "trace line " + std::to_string(line + 1) + " breaks the heap order at slot " + std::to_string(j);
      }
    }
    // Compares contents without regard to slot order; the exact layout is left to CheckRecord.
    const std::multiset<std::int64_t> shown(slots->begin(), slots->end());
    if (shown != model) {
      return "trace line " + std::to_string(line + 1) + " holds " + Show(shown) + "instead of " + Show(model);
    }
    ++line;
  }
  // A merge writes three lines, so five weights need 12. The guard keeps the unsigned size - 1
  // from wrapping on an empty list.
  const std::size_t expected = weights.size() < 2 ? 0 : 3 * (weights.size() - 1);
  if (line != expected) {
    return "trace has " + std::to_string(line) + " lines instead of " + std::to_string(expected);
  }
  return "";
}

std::string CheckTree(const std::vector<int>& weights, const BuildResult& result) {
  const std::size_t n = weights.size();
  if (n == 0) {
    return result.root == nullptr && result.listing.empty() ? "" : "an empty list built a tree";
  }
  if (result.root == nullptr) {
    return "no root";
  }
  if (result.root->parent != nullptr) {
    return "the root has a parent";
  }
  // Breadth-first walk with depths; stops if the tree grows past 2n-1 nodes.
  std::deque<std::pair<const HuffmanNode*, std::int64_t>> queue{{result.root, 0}};
  std::vector<std::int64_t> order;
  std::multiset<std::int64_t> leaves;
  std::int64_t pathLength = 0;
  while (!queue.empty()) {
    // The pair is copied, not referenced, because pop_front destroys the element.
    const auto [node, depth] = queue.front();
    queue.pop_front();
    order.push_back(node->weight);
    // Bounds the walk even if child links form a cycle. Merging n leaves takes n-1 inner nodes,
    // hence 2n-1; n is at least 1 here, so the subtraction does not wrap.
    if (order.size() > 2 * n - 1) {
      return "the tree has more than 2n-1 nodes";
    }
    if (node->leftChild == nullptr && node->rightChild == nullptr) {
      leaves.insert(node->weight);
      // depth is 64-bit, so the product is too. A lone root leaf adds 0.
      pathLength += node->weight * depth;
      continue;
    }
    // Both children must exist before the sum and parent checks below dereference them.
    if (node->leftChild == nullptr || node->rightChild == nullptr) {
      return "a node of weight " + std::to_string(node->weight) + " has one child";
    }
    // Widens before adding, so a sum that wrapped in int shows up as a mismatch.
    if (static_cast<std::int64_t>(node->weight) !=
        static_cast<std::int64_t>(node->leftChild->weight) + node->rightChild->weight) {
      return "a node of weight " + std::to_string(node->weight) + " is not the sum of its children";
    }
    // Queuing left before right fixes the order that the listing is compared with.
    for (const HuffmanNode* child : {node->leftChild, node->rightChild}) {
      if (child->parent != node) {
        return "a child of weight " + std::to_string(child->weight) + " has a wrong parent link";
      }
      queue.emplace_back(child, depth + 1);
    }
  }
  if (order.size() != 2 * n - 1) {
    return "the tree has " + std::to_string(order.size()) + " nodes instead of 2n-1";
  }
  if (leaves != std::multiset<std::int64_t>(weights.begin(), weights.end())) {
    return "the leaves are not the input weights";
  }
  // Compares the whole sequence, so the right weights in the wrong order fail as well.
  const auto listed = ParseWeights(result.listing);
  if (!listed || *listed != order) {
    return "the listing is not the tree in breadth-first order";
  }
  // The sum of the merges equals the weighted path length, because a leaf is counted once in each
  // node above it. For 1, 2, 3 the merges 3 and 6 give 9, and the depths 2, 2, 1 give 2 + 4 + 3 =
  // 9.
  std::int64_t optimal = 0;
  for (std::int64_t sum : OptimalMergeSums(weights)) {
    optimal += sum;
  }
  if (pathLength != optimal) {
    return "weighted path length " + std::to_string(pathLength) + " is not the optimum " + std::to_string(optimal);
  }
  return "";
}

namespace {

/// Checks one removal or insertion against the step before it: the sift path
/// is a real one, the slots along it moved by one place, and no other slot
/// changed.
std::string CheckSift(const StepRecord& before, const StepRecord& step, int inserted) {
  const std::vector<int>& path = step.path;
  const std::size_t size = step.nodes.size();
  const bool removal = step.kind == HeapStepKind::Removal;
  // Puts the one on the smaller side instead of subtracting, which would wrap for an empty heap.
  // It also ensures that a removal has a before.nodes[0] to read below.
  if (size + (removal ? 1 : 0) != before.nodes.size() + (removal ? 0 : 1)) {
    return "the heap did not change size by one";
  }
  if (removal && step.node != before.nodes[0]) {
    return "a removal did not take the root";
  }
  // Taking the last node leaves nothing to sift, so the path must be empty.
  if (size == 0) {
    return path.empty() ? "" : "the removal that empties the heap has a path";
  }
  // A removal puts the last node into slot 0 and sifts it down; an insertion appends in the last
  // slot and sifts up.
  if (path.empty() || path[0] != (removal ? 0 : static_cast<int>(size) - 1)) {
    return "a sift path does not start where the sift starts";
  }
  for (std::size_t j = 1; j < path.size(); ++j) {
    const int from = path[j - 1];
    const bool linked = removal ? (path[j] == 2 * from + 1 || path[j] == 2 * from + 2) : path[j] == (from - 1) / 2;
    // In C++ (0 - 1) / 2 is 0, so the root would pass as its own parent without the extra test.
    // The upper bound keeps the path usable as indices further down.
    if (!linked || (from == 0 && !removal) || path[j] >= static_cast<int>(size)) {
      return "a sift path leaves the tree of slots";
    }
  }
  std::vector<int> expected = before.nodes;
  if (removal) {
    expected[0] = expected.back();
    expected.pop_back();
  } else {
    expected.push_back(inserted);
  }
  // Saved first, since the shift overwrites the starting slot.
  const int moving = expected[static_cast<std::size_t>(path[0])];
  // Pulls the next node on the path into the slot before it. Removing A from A B C D gives D B C;
  // the path 0, 1 then gives B D C.
  for (std::size_t j = 0; j + 1 < path.size(); ++j) {
    expected[static_cast<std::size_t>(path[j])] = expected[static_cast<std::size_t>(path[j + 1])];
  }
  expected[static_cast<std::size_t>(path.back())] = moving;
  return step.nodes == expected ? "" : "the slots are not the heap before the step, sifted along the path";
}

/// The weight of each node id, from the record's tree.
using WeightOf = std::function<std::int64_t(int id)>;

/// A sift as the checker's model of the heap makes it.
struct ModelSift {
  std::vector<int> path;
  std::vector<SlotPair> compares;
};

/// Sifts the node in slot \p hole of \p slots (node ids) down by the heap's
/// rules, written out here on their own: the node stands in the hole; of two
/// children the lighter rises, the left of two equal ones; the descent stops at
/// a child that is not lighter than the node. Notes every comparison as [a, b].
ModelSift ModelSiftDown(std::vector<int>& slots, int hole, const WeightOf& weightOf) {
  // The path includes the starting slot, so a sift that moves nothing still has one entry.
  ModelSift sift{{hole}, {}};
  const int size = static_cast<int>(slots.size());
  const int moving = slots[static_cast<std::size_t>(hole)];
  auto weight = [&](int slot) { return weightOf(slots[static_cast<std::size_t>(slot)]); };
  while (2 * hole + 1 < size) {
    const int left = 2 * hole + 1;
    const int right = left + 1;
    int child = left;
    if (right < size) {
      // Two children cost a comparison between them; a lone left child skips it.
      sift.compares.push_back({left, right});
      if (weight(right) < weight(left)) {
        child = right;
      }
    }
    // Noted before the test, so the comparison that ends the descent is recorded too. Weights 5,
    // 2, 2 from slot 0 give the pairs 1,2 and 0,1 and the path 0, 1.
    sift.compares.push_back({hole, child});
    // Uses the saved node, because slots[hole] holds a stale id once the descent has moved.
    if (weight(child) >= weightOf(moving)) {
      break;
    }
    slots[static_cast<std::size_t>(hole)] = slots[static_cast<std::size_t>(child)];
    hole = child;
    sift.path.push_back(hole);
  }
  slots[static_cast<std::size_t>(hole)] = moving;
  return sift;
}

/// Sifts the node in slot \p hole up: it climbs past every parent that is
/// not lighter than it, a parent of equal weight included.
ModelSift ModelSiftUp(std::vector<int>& slots, int hole, const WeightOf& weightOf) {
  ModelSift sift{{hole}, {}};
  const int moving = slots[static_cast<std::size_t>(hole)];
  while (hole > 0) {
    const int parent = (hole - 1) / 2;
    sift.compares.push_back({parent, hole});
    // The strict test lets a node pass a parent of equal weight, so among equals the newest ends
    // up on top.
    if (weightOf(slots[static_cast<std::size_t>(parent)]) < weightOf(moving)) {
      break;
    }
    slots[static_cast<std::size_t>(hole)] = slots[static_cast<std::size_t>(parent)];
    hole = parent;
    sift.path.push_back(hole);
  }
  slots[static_cast<std::size_t>(hole)] = moving;
  return sift;
}

/// Checks the load: every leaf of \p everyLeaf (0..n-1) once, with its weight;
/// its sifts, one by one, against the model's ordering of the input (slot i
/// holding leaf i); its comparisons against theirs; and its slots against
/// where the sifts leave them.
std::string CheckLoad(const StepRecord& load, const std::vector<int>& weights, const std::vector<int>& everyLeaf,
                      const WeightOf& weightOf) {
  // Comparing the sorted ids with 0..n-1 catches duplicates, gaps and ids out of range at once, so
  // the ids can index weights below.
  std::vector<int> positions = load.nodes;
  std::sort(positions.begin(), positions.end());
  if (positions != everyLeaf || load.heap.size() != weights.size()) {
    return "the load does not hold every leaf once";
  }
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (load.heap[i] != weights[static_cast<std::size_t>(load.nodes[i])]) {
      return "a leaf of the load does not have its weight";
    }
  }
  std::vector<int> slots = everyLeaf;
  // Every slot with a child, the last first; the division truncates, so one
  // weight still gets its one (empty) sift at slot 0.
  std::vector<int> starts;
  // Five weights give the starts 1 and 0. An empty list gives -1 and no sift; this relies on
  // signed arithmetic.
  for (int start = (static_cast<int>(slots.size()) - 2) / 2; start >= 0; --start) {
    starts.push_back(start);
  }
  // Equal counts are needed before load.sifts is indexed by m.
  if (load.sifts.size() != starts.size()) {
    return "the load lists " + std::to_string(load.sifts.size()) + " sifts instead of " + std::to_string(starts.size());
  }
  std::vector<SlotPair> all;
  for (std::size_t m = 0; m < starts.size(); ++m) {
    const HeapSift& sift = load.sifts[m];
    const std::string at = "load sift " + std::to_string(m) + ": ";
    if (sift.start != starts[m]) {
      return at + "starts at slot " + std::to_string(sift.start) + " instead of " + std::to_string(starts[m]);
    }
    // Changes slots in place, so a sift sees the order left by the ones before it.
    const ModelSift model = ModelSiftDown(slots, starts[m], weightOf);
    if (sift.path != model.path) {
      return at + "the path is not the one the tie rules give";
    }
    if (sift.compares != model.compares) {
      return at + "the comparisons are not the ones the tie rules give";
    }
    all.insert(all.end(), model.compares.begin(), model.compares.end());
  }
  if (!load.path.empty()) {
    return "the load has a path of its own";
  }
  if (load.compares != all) {
    return "the load's comparisons are not its sifts' one after the other";
  }
  if (load.nodes != slots) {
    return "the load's slots are not the input ordered by its sifts";
  }
  return "";
}

/// Checks the path and comparisons of one removal or insertion against the
/// model's sift of the slots before it.
std::string CheckComparisons(const StepRecord& before, const StepRecord& step, int inserted, const WeightOf& weightOf) {
  if (!step.sifts.empty()) {
    return "a removal or insertion lists sifts";
  }
  std::vector<int> slots = before.nodes;
  // Stays empty for the removal that empties the heap, which then must show no path and no
  // comparisons.
  ModelSift model;
  if (step.kind == HeapStepKind::Removal) {
    slots[0] = slots.back();
    slots.pop_back();
    // ModelSiftDown reads the starting slot at once, so it cannot be given an empty list.
    if (!slots.empty()) {
      model = ModelSiftDown(slots, 0, weightOf);
    }
  } else {
    slots.push_back(inserted);
    model = ModelSiftUp(slots, static_cast<int>(slots.size()) - 1, weightOf);
  }
  if (step.path != model.path) {
    return "the sift path is not the one the tie rules give";
  }
  if (step.compares != model.compares) {
    return "the comparisons are not the ones the sift makes by the tie rules";
  }
  return "";
}

}  // namespace

std::string CheckRecord(const std::vector<int>& weights, const BuildResult& result) {
  const BuildRecord& record = result.record;
  const std::size_t n = weights.size();
  const std::size_t merges = n < 2 ? 0 : n - 1;
  // Five weights need 13 steps: the load and three for each of four merges. The count is at least
  // 1, so steps[0] exists.
  if (record.weights != weights || record.steps.size() != 3 * merges + 1) {
    return "the record does not hold the weights and 3(n-1)+1 steps";
  }
  std::vector<int> everyLeaf(n);
  std::iota(everyLeaf.begin(), everyLeaf.end(), 0);
  // at() throws on an id outside the record instead of reading past it.
  const WeightOf weightOf = [&record](int id) {
    return static_cast<std::int64_t>(record.nodes.at(static_cast<std::size_t>(id)).weight);
  };
  if (std::string failure = CheckLoad(record.steps[0], weights, everyLeaf, weightOf); !failure.empty()) {
    return failure;
  }
  std::istringstream lines(result.trace);
  std::string line;
  for (std::size_t k = 1; k < record.steps.size(); ++k) {
    const StepRecord& step = record.steps[k];
    const std::string at = "step " + std::to_string(k) + ": ";
    std::getline(lines, line);
    // Ties the record to the text, with GBK labels fixed here; a build with other labels would
    // fail.
    if (StepLine(step, LabelEncoding::Gbk) != line) {
      return at + "the record's line is not the console line";
    }
    for (std::size_t i = 0; i < step.nodes.size(); ++i) {
      if (step.heap[i] != record.nodes.at(static_cast<std::size_t>(step.nodes[i])).weight) {
        return at + "a slot's weight is not its node's";
      }
    }
    int inserted = -1;
    if (step.kind == HeapStepKind::Insertion) {
      // Leaves take the ids 0..n-1 and merged nodes follow in order of creation. With n = 5, step
      // 3 makes node 5 and step 12 makes node 8, the last of nine.
      inserted = static_cast<int>(n + k / 3 - 1);
      const NodeRecord& made = record.nodes.at(static_cast<std::size_t>(inserted));
      if (step.node != inserted || made.left != record.steps[k - 2].node || made.right != record.steps[k - 1].node) {
        return at + "the inserted node is not the one made over the two removed";
      }
    }
    if (step.kind != (k % 3 == 0 ? HeapStepKind::Insertion : HeapStepKind::Removal)) {
      return at + "the steps are not removal, removal, insertion";
    }
    // CheckSift compares the layout with the recorded path, without weights; CheckComparisons then
    // decides whether that path is the one the weights require.
    if (std::string failure = CheckSift(record.steps[k - 1], step, inserted); !failure.empty()) {
      return at + failure;
    }
    if (std::string failure = CheckComparisons(record.steps[k - 1], step, inserted, weightOf); !failure.empty()) {
      return at + failure;
    }
  }
  std::vector<int> coded;
  // Gathers the input positions alone; the code strings are not compared here.
  for (const LeafCode& leaf : record.codes) {
    coded.push_back(leaf.position);
  }
  std::sort(coded.begin(), coded.end());
  if (coded != everyLeaf) {
    return "the codes' input positions are not a permutation of 0..n-1";
  }
  return "";
}

std::string CheckBuild(const std::vector<int>& weights, const BuildResult& result) {
  bool mustRefuse = weights.size() > Capacity;
  // One merge sum outside int is enough to require a refusal: 2147483647 and 1 add up to
  // 2147483648. The sums are not computed for a list that is already too long.
  for (std::int64_t sum : mustRefuse ? std::vector<std::int64_t>() : OptimalMergeSums(weights)) {
    mustRefuse = mustRefuse || !FitsInt(sum);
  }
  if (mustRefuse || !result.accepted) {
    if (mustRefuse != !result.accepted) {
      return mustRefuse ? "accepted a list it must refuse" : "refused a list it can build";
    }
    // A refusal must leave no output, even where the overflow would come at a late merge.
    if (!result.trace.empty() || !result.listing.empty() || result.root != nullptr) {
      return "a refused list left output or a tree";
    }
    return "";
  }
  if (std::string failure = CheckTrace(weights, result.trace); !failure.empty()) {
    return failure;
  }
  if (std::string failure = CheckTree(weights, result); !failure.empty()) {
    return failure;
  }
  return CheckRecord(weights, result);
}

// out must be the stream that builder writes to, otherwise both captured texts stay empty.
BuildResult CaptureBuild(HuffmanBuilder& builder, std::ostringstream& out, const std::vector<int>& weights) {
  BuildResult result;
  // Drops text from earlier use, so the trace belongs to this build alone.
  out.str("");
  StepRecorder recorder(weights);
  builder.SetListener(recorder.Listener());
  result.accepted = builder.CreateTree(weights.data(), static_cast<int>(weights.size()));
  // Detached here because the recorder is local to this function.
  builder.SetListener({});
  result.record = recorder.Finish(builder.Root());
  // Copied before the stream is cleared again, which keeps the trace and the listing apart.
  result.trace = out.str();
  out.str("");
  builder.LevelOrder();
  result.listing = out.str();
  result.root = builder.Root();
  return result;
}

std::string BuildAndCheck(const std::vector<int>& weights) {
  std::ostringstream out;
  // Named locals keep the tree alive until CheckBuild has returned, and the stream is destroyed
  // after the builder that writes to it.
  HuffmanBuilder builder(out);
  return CheckBuild(weights, CaptureBuild(builder, out, weights));
}

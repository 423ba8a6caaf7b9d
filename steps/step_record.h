//===- steps/step_record.h - Every step of a build, as data -----*- C++ -*-===//
///
/// \file
/// BuildRecord, the whole heap-driven build of one weight list as data: the
/// heap after the load and after every removal and insertion, the sift paths
/// and comparisons, the tree with node ids, and the codes; and StepRecorder, which makes it by
/// listening to the builder's heap.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STEPS_STEP_RECORD_H
#define HUFFMAN_STEPS_STEP_RECORD_H

#include "heap/heap_step.h"
#include "heap/huffman_node.h"
#include "heap/labels.h"
#include "tree/tree_views.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// A node of the tree. Ids are indices into BuildRecord::nodes: the leaves
/// first, by input position, then the combined nodes in the order they were
/// made.
struct NodeRecord {
  int weight = 0;
  int position = -1;  ///< a leaf's input position; -1 for a combined node
  int left = -1;      ///< a combined node's child ids; -1 for a leaf
  int right = -1;
};

/// The heap right after one step.
struct StepRecord {
  HeapStepKind kind = HeapStepKind::Load;
  std::vector<int> heap;           ///< the weights, in slot order
  std::vector<int> nodes;          ///< the node id of each slot
  std::vector<int> path;           ///< the slots the sift visited (see HeapStep::path)
  std::vector<SlotPair> compares;  ///< the comparisons made (see HeapStep::compares)
  std::vector<HeapSift> sifts;     ///< the load's sifts down (see HeapStep::sifts)
  int node = -1;                   ///< the id taken out or put in; -1 for the load
};

/// A whole build: 3(n-1)+1 steps for n >= 1 weights, the load first.
struct BuildRecord {
  std::vector<int> weights;
  std::vector<StepRecord> steps;
  std::vector<NodeRecord> nodes;
  int root = -1;  ///< -1 for an empty tree
  std::vector<LeafCode> codes;
  std::int64_t wpl = 0;
  /// The steps were not recorded (a build too big to trace): steps is empty,
  /// the tree and the codes are whole.
  bool stepsLeftOut = false;
};

/// Takes each step of a build as it is made; the step is valid only during
/// the call.
using StepSink = std::function<void(const StepRecord&)>;

/// Records the steps of one build. Hand Listener() to the builder before the
/// build and call Finish() after it.
class StepRecorder {
public:
  /// A recorder for a build of \p weights; without \p withSteps it records
  /// the tree's nodes alone, not the heap after each step (which would take
  /// O(n^2) for n weights). With \p onStep each step goes to it as it is made
  /// instead of into the record, whose steps stay empty: O(n) memory however
  /// many steps. O(n).
  explicit StepRecorder(const std::vector<int>& weights, bool withSteps = true, StepSink onStep = {});
  StepRecorder(const StepRecorder&) = delete;
  StepRecorder& operator=(const StepRecorder&) = delete;
  ~StepRecorder() = default;

  /// A listener that records into this recorder, which must outlive it. O(1).
  HeapListener Listener();

  /// Completes the record with the finished tree under \p root (null for an
  /// empty tree) and hands it over. O(n * depth).
  BuildRecord Finish(const HuffmanNode* root);

private:
  void Record(const HeapStep& step);
  [[nodiscard]] int IdOf(const HuffmanNode& value) const;

  BuildRecord record;
  bool steps;
  StepSink sink;
  // A combined node is known by its children: its left child is a tree node
  // that hangs from it alone.
  std::unordered_map<const HuffmanNode*, int> combinedByLeftChild;
};

/// Builds \p weights (with the builder's trace discarded) and records it,
/// with its steps or, without \p withSteps, only its tree and codes; with
/// \p onStep the steps go to it as they are made (see StepRecorder).
/// Returns an empty record when the builder refuses the list, before any
/// step. O(n^2) with steps (each holds the heap; O(n) memory with
/// \p onStep), O(n log n + n * depth) without.
BuildRecord RecordBuild(const std::vector<int>& weights, bool withSteps = true, StepSink onStep = {});

/// The console line of \p step, labels in \p encoding, without the newline;
/// empty for the load. O(heap size).
std::string StepLine(const StepRecord& step, LabelEncoding encoding);

/// The name a step's kind has in the record's JSON and in a practice
/// result: "load", "removal" or "insertion". O(1).
std::string_view StepKindName(HeapStepKind kind);

#endif  // HUFFMAN_STEPS_STEP_RECORD_H

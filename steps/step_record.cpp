//===- steps/step_record.cpp - Every step of a build, as data -------------===//
///
/// \file
/// The recorder that turns heap steps into a BuildRecord, and the console line
/// of a recorded step.
///
//===----------------------------------------------------------------------===//
#include "steps/step_record.h"

#include "strings/write.h"
#include "tree/huffman_builder.h"

#include <cstddef>
#include <ostream>
#include <utility>

// Turns the heap's step notifications into a BuildRecord. The leaves get their ids here, each
// insertion then appends one combined node, and Finish adds root, codes and path length once the
// tree stands. RecordBuild runs that order: recorder, listener, build, Finish. StepLine and
// StepKindName only format what was recorded.
StepRecorder::StepRecorder(const std::vector<int>& weights, bool withSteps, StepSink onStep)
    : steps(withSteps), sink(std::move(onStep)) {
  record.weights = weights;
  record.stepsLeftOut = !withSteps;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    record.nodes.push_back({weights[i], static_cast<int>(i), -1, -1});
  }
}

HeapListener StepRecorder::Listener() {
  return [this](const HeapStep& step) { Record(step); };
}

// A leaf carries its id as its position; a combined node is looked up by its left child's address,
// and at() throws if its insertion has not been recorded yet.
int StepRecorder::IdOf(const HuffmanNode& value) const {
  return value.IsLeaf() ? value.position : combinedByLeftChild.at(value.leftChild);
}

void StepRecorder::Record(const HeapStep& step) {
  StepRecord entry;
  entry.kind = step.kind;
  // Runs before the withSteps return, so the tree is whole even without steps, and before the IdOf
  // calls below, which need the new id. Weights 5 and 2 are nodes 0 and 1, so their sum 7 becomes
  // node 2.
  if (step.kind == HeapStepKind::Insertion) {
    const HuffmanNode& combined = *step.node;
    const int id = static_cast<int>(record.nodes.size());
    record.nodes.push_back({combined.weight, -1, IdOf(*combined.leftChild), IdOf(*combined.rightChild)});
    combinedByLeftChild[combined.leftChild] = id;
  }
  if (!steps) {
    return;
  }
  if (step.node != nullptr) {
    entry.node = IdOf(*step.node);
  }
  for (int i = 0; i < step.size; ++i) {
    entry.heap.push_back(step.slots[i].weight);
    entry.nodes.push_back(IdOf(step.slots[i]));
  }
  entry.path = step.path;
  entry.compares = step.compares;
  entry.sifts = step.sifts;
  if (sink) {
    sink(entry);
  } else {
    record.steps.push_back(std::move(entry));
  }
}

BuildRecord StepRecorder::Finish(const HuffmanNode* root) {
  if (root != nullptr) {
    record.root = IdOf(*root);
    record.codes = LeafCodes(root);
    record.wpl = WeightedPathLength(record.codes);
  }
  // Moves the member out, so Finish can serve only one build.
  return std::move(record);
}

BuildRecord RecordBuild(const std::vector<int>& weights, bool withSteps, StepSink onStep) {
  StepRecorder recorder(weights, withSteps, std::move(onStep));
  UntracedBuild build;
  // Must precede CreateTree, whose steps are reported while it runs.
  build.builder.SetListener(recorder.Listener());
  if (!build.builder.CreateTree(weights.data(), static_cast<int>(weights.size()))) {
    return {};
  }
  return recorder.Finish(build.builder.Root());
}

std::string StepLine(const StepRecord& step, LabelEncoding encoding) {
  if (step.kind == HeapStepKind::Load) {
    return "";
  }
  std::string line(step.kind == HeapStepKind::Removal ? RemovalLabel(encoding) : InsertionLabel(encoding));
  char text[MaxWeightText];
  for (const int weight : step.heap) {
    // Appends the range from text to the returned end, so the line keeps a space after its last
    // weight.
    line.append(text, FormatWeight(text, weight));
  }
  return line;
}

std::string_view StepKindName(HeapStepKind kind) {
  switch (kind) {
  case HeapStepKind::Load:
    return "load";
  case HeapStepKind::Removal:
    return "removal";
  case HeapStepKind::Insertion:
    break;
  }
  return "insertion";
}

//===- steps/json_writer.cpp - A build record as JSON ---------------------===//
///
/// \file
/// Builds the document with nlohmann/json, which does the escaping.
///
//===----------------------------------------------------------------------===//
#include "steps/json_writer.h"

#include "compare/cost_plot.h"

#include <nlohmann/json.hpp>

#include <cstddef>

namespace {

const char* KindName(HeapStepKind kind) {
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

/// Slot pairs as arrays of two; written out here rather than through the
/// library's conversion of std::array, which costs the WebAssembly page more.
nlohmann::ordered_json PairsJson(const std::vector<SlotPair>& pairs) {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const SlotPair& pair : pairs) {
    json.push_back(nlohmann::ordered_json::array({pair[0], pair[1]}));
  }
  return json;
}

/// The slots whose node differs from \p before's, as [slot, id] pairs in
/// slot order: a step's heap as a change of the one before it.
nlohmann::ordered_json ChangedSlots(const std::vector<int>& before, const std::vector<int>& after) {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (std::size_t slot = 0; slot < after.size(); ++slot) {
    if (slot >= before.size() || before[slot] != after[slot]) {
      json.push_back(nlohmann::ordered_json::array({slot, after[slot]}));
    }
  }
  return json;
}

/// Step \p step as JSON; \p before is the heap's node ids of the step before
/// it (empty for the load), which a compact step is written against.
nlohmann::ordered_json StepJson(const StepRecord& step, const std::vector<int>& before, JsonDetail detail) {
  nlohmann::ordered_json json = {{"kind", KindName(step.kind)}};
  if (detail == JsonDetail::Full) {
    json["heap"] = step.heap;
    json["nodes"] = step.nodes;
  } else {
    json["size"] = step.nodes.size();
    json["set"] = ChangedSlots(before, step.nodes);
  }
  json["path"] = step.path;
  json["compares"] = PairsJson(step.compares);
  if (step.kind == HeapStepKind::Load) {
    nlohmann::ordered_json sifts = nlohmann::ordered_json::array();
    for (const HeapSift& sift : step.sifts) {
      sifts.push_back({{"start", sift.start}, {"path", sift.path}, {"compares", PairsJson(sift.compares)}});
    }
    json["sifts"] = std::move(sifts);
  }
  json["node"] = nullptr;
  if (step.kind != HeapStepKind::Load) {
    json["node"] = step.node;
    if (detail == JsonDetail::Full) {
      json["line"] = StepLine(step, LabelEncoding::Utf8);
    }
  }
  return json;
}

/// A method's name and totals, as --compare --json writes them.
nlohmann::ordered_json MethodTotals(const MethodBuild& build) {
  return {{"method", MethodName(build.method)},
          {"comparisons", build.total.comparisons},
          {"moves", build.total.moves},
          {"wpl", build.weightedPathLength}};
}

nlohmann::ordered_json CostJson(const BuildCost& cost) {
  return {{"comparisons", cost.comparisons}, {"moves", cost.moves}};
}

/// The record's `compare`: each method's totals, whether its tree is the
/// heap's, its setup and (when kept) its merges as [first, second,
/// comparisons, moves]; then the plot's figures.
nlohmann::ordered_json CompareJson(const BuildComparison& comparison) {
  nlohmann::ordered_json methods = nlohmann::ordered_json::array();
  for (const MethodBuild& build : comparison.methods) {
    nlohmann::ordered_json json = MethodTotals(build);
    json["heapTree"] = build.heapTree;
    json["setup"] = CostJson(build.setup);
    if (comparison.mergesKept) {
      nlohmann::ordered_json merges = nlohmann::ordered_json::array();
      for (const MergeCost& merge : build.merges) {
        merges.push_back(
            nlohmann::ordered_json::array({merge.first, merge.second, merge.cost.comparisons, merge.cost.moves}));
      }
      json["merges"] = std::move(merges);
    }
    methods.push_back(std::move(json));
  }
  const CostPlot& plot = ComparisonPlot();
  nlohmann::ordered_json counts = nlohmann::ordered_json::object();
  for (std::size_t method = 0; method < AllBuildMethods.size(); ++method) {
    counts[std::string(MethodName(AllBuildMethods[method]))] = plot.comparisons[method];
  }
  return {{"methods", std::move(methods)},
          {"plot",
           {{"seed", PlotSeed},
            {"first", PlotFewest},
            {"last", PlotMost},
            {"largestWeight", PlotMostWeight},
            {"comparisons", std::move(counts)}}}};
}

}  // namespace

std::string ComparisonJson(const BuildComparison& comparison) {
  nlohmann::ordered_json methods = nlohmann::ordered_json::array();
  for (const MethodBuild& build : comparison.methods) {
    methods.push_back(MethodTotals(build));
  }
  return nlohmann::ordered_json{{"methods", std::move(methods)}}.dump(2);
}

std::string RecordJson(const BuildRecord& record, const std::vector<std::string>& symbols, int indent,
                       JsonDetail detail, const TextSummary* text, const BuildComparison* comparison) {
  auto symbolOf = [&symbols](int position) { return symbols.at(static_cast<std::size_t>(position)); };
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  const std::vector<int> none;
  for (std::size_t k = 0; k < record.steps.size(); ++k) {
    steps.push_back(StepJson(record.steps[k], k == 0 ? none : record.steps[k - 1].nodes, detail));
  }
  nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
  for (std::size_t id = 0; id < record.nodes.size(); ++id) {
    const NodeRecord& node = record.nodes[id];
    nlohmann::ordered_json json = {{"id", id}, {"weight", node.weight}};
    if (node.position >= 0) {
      json["position"] = node.position;
      if (!symbols.empty()) {
        json["symbol"] = symbolOf(node.position);
      }
    } else {
      json["left"] = node.left;
      json["right"] = node.right;
    }
    nodes.push_back(std::move(json));
  }
  nlohmann::ordered_json codes = nlohmann::ordered_json::array();
  const std::vector<std::string> canonical = CanonicalLeafCodes(record.codes);
  for (std::size_t i = 0; i < record.codes.size(); ++i) {
    const LeafCode& leaf = record.codes[i];
    nlohmann::ordered_json json = {{"weight", leaf.weight},
                                   {"position", leaf.position},
                                   {"code", leaf.code},
                                   {"length", leaf.code.size()},
                                   {"canonical", canonical[i]}};
    if (!symbols.empty()) {
      json["symbol"] = symbolOf(leaf.position);
    }
    codes.push_back(std::move(json));
  }
  nlohmann::ordered_json document = {{"weights", record.weights}};
  if (!symbols.empty()) {
    document["symbols"] = symbols;
  }
  if (text != nullptr) {
    document["text"] = {{"unit", text->bytes ? "byte" : "codePoint"},
                        {"symbols", text->symbols},
                        {"bytes", text->bytesCount},
                        {"head", text->head},
                        {"huffmanBits", text->huffmanBits},
                        {"fixedWidth", text->fixedWidth},
                        {"fixedBits", text->fixedBits},
                        {"textBits", text->textBits},
                        {"ratioFixed", text->ratioFixed},
                        {"ratioText", text->ratioText}};
  }
  document["steps"] = std::move(steps);
  if (record.stepsLeftOut) {
    document["stepsLeftOut"] = true;
  }
  if (comparison != nullptr) {
    document["compare"] = CompareJson(*comparison);
  }
  document["tree"] = {{"root", record.root < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(record.root)},
                      {"nodes", std::move(nodes)}};
  document["codes"] = std::move(codes);
  document["wpl"] = record.wpl;
  return document.dump(indent);
}

//===- steps/json_writer.cpp - A build record as JSON ---------------------===//
///
/// \file
/// Writes the document through JsonText, value by value as the record (or the
/// build) gives them, so that nothing of the document is held but the step
/// being written.
///
//===----------------------------------------------------------------------===//
#include "steps/json_writer.h"

#include "compare/cost_plot.h"

#include <cstddef>
#include <sstream>

namespace {

// Writes one array as the next value, so the caller must have given a key or opened an array
// first. With no values JsonText puts nothing between the brackets and the result is `[]`.
void WriteInts(JsonText& json, const std::vector<int>& values) {
  json.Open('[');
  for (const int value : values) {
    json.Number(value);
  }
  json.Close();
}

/// Slot pairs as arrays of two.
void WritePairs(JsonText& json, const std::vector<SlotPair>& pairs) {
  json.Open('[');
  for (const SlotPair& pair : pairs) {
    json.Open('[');
    json.Number(pair[0]);
    json.Number(pair[1]);
    json.Close();
  }
  json.Close();
}

/// The slots whose node differs from \p before's, as [slot, id] pairs in
/// slot order: a step's heap as a change of the one before it.
void WriteChangedSlots(JsonText& json, const std::vector<int>& before, const std::vector<int>& after) {
  // A slot that has gone gets no pair: from [4, 2, 7] to [9, 2] this writes only [[0, 9]]. The
  // step's `size` is what tells a reader to drop slot 2, so the two members are needed together.
  json.Open('[');
  for (std::size_t slot = 0; slot < after.size(); ++slot) {
    // The size is tested first: it keeps before[slot] in range and has a slot the earlier heap
    // lacked written whatever its node.
    if (slot >= before.size() || before[slot] != after[slot]) {
      json.Open('[');
      // Number is overloaded for int, int64_t and uint64_t; naming the type keeps the call
      // unambiguous where size_t is none of these.
      json.Number(std::uint64_t{slot});
      json.Number(after[slot]);
      json.Close();
    }
  }
  json.Close();
}

/// Writes step \p step; \p before is the heap's node ids of the step before
/// it (empty for the load), which a compact step is written against.
void WriteStepObject(JsonText& json, const StepRecord& step, const std::vector<int>& before, JsonDetail detail) {
  json.Open('{');
  json.Key("kind");
  json.String(StepKindName(step.kind));
  // A full step stands on its own and ignores `before`. A compact one leaves out `heap` and can be
  // rebuilt only by applying the steps in order from the load, whose empty `before` makes every
  // slot a change.
  if (detail == JsonDetail::Full) {
    json.Key("heap");
    WriteInts(json, step.heap);
    json.Key("nodes");
    WriteInts(json, step.nodes);
  } else {
    json.Key("size");
    json.Number(std::uint64_t{step.nodes.size()});
    json.Key("set");
    WriteChangedSlots(json, before, step.nodes);
  }
  json.Key("path");
  WriteInts(json, step.path);
  json.Key("compares");
  WritePairs(json, step.compares);
  if (step.kind == HeapStepKind::Load) {
    json.Key("sifts");
    json.Open('[');
    // The deepest nesting is here: document, steps, step, sifts, sift, compares and pair make
    // seven of the eight levels JsonText has room for. A ninth would abort the program.
    for (const HeapSift& sift : step.sifts) {
      json.Open('{');
      json.Key("start");
      json.Number(sift.start);
      json.Key("path");
      WriteInts(json, sift.path);
      json.Key("compares");
      WritePairs(json, sift.compares);
      json.Close();
    }
    json.Close();
  }
  json.Key("node");
  // The load has no single node, so `node` is null and no `line` follows, even in full detail.
  if (step.kind == HeapStepKind::Load) {
    json.Null();
  } else {
    json.Number(step.node);
    if (detail == JsonDetail::Full) {
      json.Key("line");
      json.String(StepLine(step, LabelEncoding::Utf8));
    }
  }
  json.Close();
}

void WriteCost(JsonText& json, const BuildCost& cost) {
  json.Open('{');
  json.Key("comparisons");
  json.Number(cost.comparisons);
  json.Key("moves");
  json.Number(cost.moves);
  json.Close();
}

/// A method's name and totals, the members --compare --json writes of it.
void WriteMethodTotals(JsonText& json, const MethodBuild& build) {
  // Adds members to an object the caller has opened and will close, so that WriteMethods can put
  // more members after them.
  json.Key("method");
  json.String(MethodName(build.method));
  json.Key("comparisons");
  json.Number(build.total.comparisons);
  json.Key("moves");
  json.Number(build.total.moves);
  json.Key("wpl");
  json.Number(build.weightedPathLength);
}

/// The comparison's `methods`: each method's totals and, with \p detail (the
/// record's), whether its tree is the heap's, its setup and (when kept) its
/// merges as [first, second, comparisons, moves].
void WriteMethods(JsonText& json, const BuildComparison& comparison, bool detail) {
  // Writes a key as well as its value, so it must be called inside an open object. Both
  // ComparisonJson and WriteComparison call it; `detail` alone separates their output.
  json.Key("methods");
  json.Open('[');
  for (const MethodBuild& build : comparison.methods) {
    json.Open('{');
    WriteMethodTotals(json, build);
    if (detail) {
      json.Key("heapTree");
      if (build.heapTree) {
        json.True();
      } else {
        json.False();
      }
      json.Key("setup");
      WriteCost(json, build.setup);
    }
    // When the merges were not kept the member is missing altogether, which a reader can tell from
    // an empty array.
    if (detail && comparison.mergesKept) {
      json.Key("merges");
      json.Open('[');
      for (const MergeCost& merge : build.merges) {
        json.Open('[');
        json.Number(merge.first);
        json.Number(merge.second);
        json.Number(merge.cost.comparisons);
        json.Number(merge.cost.moves);
        json.Close();
      }
      json.Close();
    }
    json.Close();
  }
  json.Close();
}

/// The record's `compare`: the methods in detail, then the plot's figures.
void WriteComparison(JsonText& json, const BuildComparison& comparison) {
  json.Open('{');
  WriteMethods(json, comparison, true);
  const CostPlot& plot = ComparisonPlot();
  json.Key("plot");
  json.Open('{');
  json.Key("seed");
  json.Number(std::uint64_t{PlotSeed});
  json.Key("first");
  json.Number(PlotFewest);
  json.Key("last");
  json.Number(PlotMost);
  json.Key("largestWeight");
  json.Number(PlotMostWeight);
  json.Key("comparisons");
  json.Open('{');
  // One index serves both the method names and the plot's counts, so plot.comparisons must keep
  // the order of AllBuildMethods; otherwise counts would appear under another method's name.
  for (std::size_t method = 0; method < AllBuildMethods.size(); ++method) {
    json.Key(MethodName(AllBuildMethods[method]));
    json.Open('[');
    for (const std::uint64_t count : plot.comparisons[method]) {
      json.Number(count);
    }
    json.Close();
  }
  json.Close();
  json.Close();
  json.Close();
}

}  // namespace

std::string ComparisonJson(const BuildComparison& comparison) {
  std::ostringstream document;
  JsonText json(document, 2);
  json.Open('{');
  WriteMethods(json, comparison, false);
  json.Close();
  return std::move(document).str();
}

// Runs the writer's three stages over a record already built and holds the whole text in memory. A
// caller that gives RecordJsonWriter its own stream avoids that.
std::string RecordJson(const BuildRecord& record, const std::vector<std::string>& symbols, int indent,
                       JsonDetail detail, const TextSummary* text, const BuildComparison* comparison) {
  std::ostringstream document;
  document.exceptions(std::ios::badbit);  // a lack of memory is thrown, not kept as a bad stream
  RecordJsonWriter writer(document, symbols, indent, detail);
  writer.WriteHead(record.weights, text);
  for (const StepRecord& step : record.steps) {
    writer.WriteStep(step);
  }
  writer.WriteTail(record, comparison);
  return std::move(document).str();
}

RecordJsonWriter::RecordJsonWriter(std::ostream& stream, const std::vector<std::string>& names, int spaces,
                                   JsonDetail stepDetail)
    : json(stream, spaces), symbols(names), detail(stepDetail) {}

// Leaves two levels open, the document's object and the `steps` array, which WriteTail closes. The
// order is therefore WriteHead once, WriteStep for each step, then WriteTail once.
void RecordJsonWriter::WriteHead(const std::vector<int>& weights, const TextSummary* text) {
  json.Open('{');
  json.Key("weights");
  WriteInts(json, weights);
  // Without symbols the member is left out, and WriteTail leaves out each leaf's `symbol` by the
  // same test.
  if (!symbols.empty()) {
    json.Key("symbols");
    json.Open('[');
    for (const std::string& symbol : symbols) {
      json.String(symbol);
    }
    json.Close();
  }
  if (text != nullptr) {
    json.Key("text");
    json.Open('{');
    json.Key("unit");
    json.String(text->bytes ? "byte" : "codePoint");
    json.Key("symbols");
    json.Number(text->symbols);
    json.Key("bytes");
    json.Number(text->bytesCount);
    json.Key("head");
    WriteInts(json, text->head);
    json.Key("huffmanBits");
    json.Number(text->huffmanBits);
    json.Key("fixedWidth");
    json.Number(text->fixedWidth);
    json.Key("fixedBits");
    json.Number(text->fixedBits);
    json.Key("textBits");
    json.Number(text->textBits);
    json.Key("ratioFixed");
    json.String(text->ratioFixed);
    json.Key("ratioText");
    json.String(text->ratioText);
    json.Close();
  }
  json.Key("steps");
  json.Open('[');
}

void RecordJsonWriter::WriteStep(const StepRecord& step) {
  WriteStepObject(json, step, before, detail);
  // Kept only after the step is written, since the step is compared with the one before it. Full
  // detail never reads `before` and is spared the copy.
  if (detail == JsonDetail::Compact) {
    before = step.nodes;
  }
}

void RecordJsonWriter::WriteTail(const BuildRecord& record, const BuildComparison* comparison) {
  // Ends the `steps` array that WriteHead opened; if no step was written it reads `[]`.
  json.Close();
  if (record.stepsLeftOut) {
    json.Key("stepsLeftOut");
    json.True();
  }
  if (comparison != nullptr) {
    json.Key("compare");
    WriteComparison(json, *comparison);
  }
  // at() throws std::out_of_range if a position has no symbol, a negative one included, as the
  // cast makes it huge. Both uses first check that there are symbols.
  auto symbolOf = [this](int position) -> const std::string& { return symbols.at(static_cast<std::size_t>(position)); };
  json.Key("tree");
  json.Open('{');
  json.Key("root");
  // A negative root means there is no tree, and is written as null.
  if (record.root < 0) {
    json.Null();
  } else {
    json.Number(record.root);
  }
  json.Key("nodes");
  json.Open('[');
  for (std::size_t id = 0; id < record.nodes.size(); ++id) {
    const NodeRecord& node = record.nodes[id];
    json.Open('{');
    json.Key("id");
    json.Number(std::uint64_t{id});
    json.Key("weight");
    json.Number(node.weight);
    // A position of 0 or more marks a leaf, which gets its position and symbol; any other node
    // gets its two children instead. Readers can tell the kinds apart by which members are
    // present.
    if (node.position >= 0) {
      json.Key("position");
      json.Number(node.position);
      if (!symbols.empty()) {
        json.Key("symbol");
        json.String(symbolOf(node.position));
      }
    } else {
      json.Key("left");
      json.Number(node.left);
      json.Key("right");
      json.Number(node.right);
    }
    json.Close();
  }
  json.Close();
  json.Close();
  json.Key("codes");
  json.Open('[');
  // Worked out once from all the codes together, then read by the same index as record.codes, so
  // the result must keep that order and length.
  const std::vector<std::string> canonical = CanonicalLeafCodes(record.codes);
  for (std::size_t i = 0; i < record.codes.size(); ++i) {
    const LeafCode& leaf = record.codes[i];
    json.Open('{');
    json.Key("weight");
    json.Number(leaf.weight);
    json.Key("position");
    json.Number(leaf.position);
    json.Key("code");
    json.String(leaf.code);
    json.Key("length");
    // The count of characters in `code`: "010" gives 3.
    json.Number(std::uint64_t{leaf.code.size()});
    json.Key("canonical");
    json.String(canonical[i]);
    if (!symbols.empty()) {
      json.Key("symbol");
      json.String(symbolOf(leaf.position));
    }
    json.Close();
  }
  json.Close();
  json.Key("wpl");
  json.Number(record.wpl);
  json.Close();
}

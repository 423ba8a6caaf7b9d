//===- check/trace_check.cpp - A written trace against the heap's ---------===//
///
/// \file
/// The heap's lines from the record, the line-by-line match that tells a
/// missing or an extra line from a wrong one, and the report.
///
//===----------------------------------------------------------------------===//
#include "check/trace_check.h"

#include "heap/text_output.h"

#include <cstddef>
#include <optional>

namespace {

/// A line the heap gives: a step's heap, or the breadth-first listing.
struct HeapLine {
  int number = 0;                          ///< from 1; the listing is the last
  WrittenLabel kind = WrittenLabel::None;  ///< None for the listing
  std::vector<int> weights;
  std::size_t step = 0;  ///< the step in the record; 0 for the listing
};

std::vector<HeapLine> HeapLines(const BuildRecord& record, bool plain) {
  std::vector<HeapLine> lines;
  for (std::size_t s = 1; s < record.steps.size(); ++s) {
    const StepRecord& step = record.steps[s];
    if (plain && step.heap.empty()) {
      continue;  // numbers alone write the emptied heap as a blank line
    }
    const WrittenLabel kind = step.kind == HeapStepKind::Removal ? WrittenLabel::Removal : WrittenLabel::Insertion;
    lines.push_back({static_cast<int>(s), kind, step.heap, s});
  }
  HeapLine listing{static_cast<int>(record.steps.size()), WrittenLabel::None, {}, 0};
  for (const int id : BreadthFirstIds(record)) {
    listing.weights.push_back(record.nodes[static_cast<std::size_t>(id)].weight);
  }
  lines.push_back(std::move(listing));
  return lines;
}

bool Matches(const WrittenLine& written, const HeapLine& heap) {
  return written.weights == heap.weights && (written.label == WrittenLabel::None || written.label == heap.kind);
}

/// The written trace from line \p i on against the heap's from line \p j on,
/// the final listing written or not.
bool RestMatches(const std::vector<WrittenLine>& written, std::size_t i, const std::vector<HeapLine>& heap,
                 std::size_t j) {
  for (; i < written.size() && j < heap.size(); ++i, ++j) {
    if (!Matches(written[i], heap[j])) {
      return false;
    }
  }
  return i == written.size() && j + 1 >= heap.size();
}

std::string_view Label(WrittenLabel kind, LabelEncoding encoding) {
  return kind == WrittenLabel::Removal ? RemovalLabel(encoding) : InsertionLabel(encoding);
}

/// \p heap as written with labels in \p encoding, or without labels.
std::string LineText(const HeapLine& heap, std::optional<LabelEncoding> encoding) {
  std::string text;
  if (encoding && heap.kind != WrittenLabel::None) {
    text = Label(heap.kind, *encoding);
  }
  char number[MaxWeightText];
  for (const int weight : heap.weights) {
    text.append(number, FormatWeight(number, weight));
  }
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

std::optional<LabelEncoding> LabelsOf(const WrittenLine& line) {
  return line.label == WrittenLabel::None ? std::nullopt : std::optional(line.encoding);
}

/// The reason a written line differs from the heap's line \p heap.
SlotReason WrongLineReason(const BuildRecord& record, const WrittenLine& written, const HeapLine& heap) {
  const std::vector<int>& mine = written.weights;
  const std::vector<int>& real = heap.weights;
  if (mine == real) {
    if (heap.kind == WrittenLabel::None) {
      return {"the last line is the breadth-first listing of the tree, written without a label", {}};
    }
    return {std::string("the weights are right, but the heap's line here comes after ") +
                (heap.kind == WrittenLabel::Removal ? "a removal" : "an insertion") + ", labelled " +
                Quoted(Label(heap.kind, written.encoding)),
            {}};
  }
  std::size_t k = 0;
  while (k < mine.size() && k < real.size() && mine[k] == real[k]) {
    ++k;
  }
  const std::string place = (heap.kind == WrittenLabel::None ? "place " : "slot ") + std::to_string(k);
  SlotReason reason = heap.kind == WrittenLabel::None ? ExplainListing(record, k) : ExplainSlot(record, heap.step, k);
  std::string head;
  if (k >= real.size()) {
    head = place + " is written (" + std::to_string(mine[k]) + ")";
  } else if (k >= mine.size()) {
    head = place + " holds " + std::to_string(real[k]) + ", not written";
  } else {
    head = place + " holds " + std::to_string(real[k]) + ", not " + std::to_string(mine[k]);
  }
  reason.text = head + ": " + reason.text;
  return reason;
}

}  // namespace

TraceCheck CheckWrittenTrace(const BuildRecord& record, const WrittenTrace& trace) {
  const std::vector<WrittenLine>& written = trace.lines;
  const std::vector<HeapLine> heap = HeapLines(record, trace.Plain());
  TraceCheck check;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < written.size() && j < heap.size() && Matches(written[i], heap[j])) {
    ++i;
    ++j;
  }
  if (i == written.size() && j + 1 >= heap.size()) {
    check.heapLines = static_cast<int>(record.steps.size()) - 1;
    check.listing = j == heap.size();
    return check;
  }
  if (i == written.size()) {  // the written trace stops early
    check.verdict = CheckVerdict::MissingLine;
    check.line = written.empty() ? 1 : written.back().number + 1;
    check.traceLine = heap[j].number;
    std::optional<LabelEncoding> labels;
    for (const WrittenLine& line : written) {
      labels = line.label == WrittenLabel::None ? labels : std::optional(line.encoding);
    }
    check.expected = LineText(heap[j], labels);
    return check;
  }
  check.line = written[i].number;
  check.written = written[i].text;
  if (j == heap.size() || (i + 1 < written.size() && RestMatches(written, i + 1, heap, j))) {
    check.verdict = CheckVerdict::ExtraLine;
    check.traceLine = j < heap.size() ? heap[j].number : 0;
    check.expected = j < heap.size() ? LineText(heap[j], LabelsOf(written[i + 1])) : "";
    return check;
  }
  check.traceLine = heap[j].number;
  check.expected = LineText(heap[j], LabelsOf(written[i]));
  if (RestMatches(written, i, heap, j + 1)) {
    check.verdict = CheckVerdict::MissingLine;
    return check;
  }
  check.verdict = CheckVerdict::WrongLine;
  check.reason = WrongLineReason(record, written[i], heap[j]);
  return check;
}

std::string CheckReport(const TraceCheck& check) {
  const std::string line = "line " + std::to_string(check.line) + ": ";
  const std::string traceLine = " (trace line " + std::to_string(check.traceLine) + ")";
  switch (check.verdict) {
  case CheckVerdict::Right:
    return "the trace is right: " + std::to_string(check.heapLines) + " heap lines" +
           (check.listing ? " and the breadth-first listing" : ", the breadth-first listing left out");
  case CheckVerdict::WrongLine:
    return line + "written " + Quoted(check.written) + ", the heap gives " + Quoted(check.expected) + traceLine + ": " +
           check.reason.text;
  case CheckVerdict::MissingLine:
    return line + "a line is missing: the heap gives " + Quoted(check.expected) + traceLine +
           (check.written.empty() ? ", and the written trace ends before it"
                                  : " before the written " + Quoted(check.written));
  case CheckVerdict::ExtraLine:
    return line + "an extra line " + Quoted(check.written) +
           (check.traceLine == 0 ? ": the heap's trace has ended"
                                 : ": the heap's next line, " + Quoted(check.expected) + traceLine +
                                       ", is written on the line after it");
  }
  return "";
}

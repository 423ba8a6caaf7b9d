//===- check/trace_check.cpp - A written trace against the heap's ---------===//
///
/// \file
/// The heap's lines from the record, the line-by-line match that tells a
/// missing or an extra line from a wrong one, and the report.
///
//===----------------------------------------------------------------------===//
#include "check/trace_check.h"

#include "strings/quoted.h"
#include "strings/write.h"

#include <algorithm>
#include <cstddef>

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
  return !written.programOutput && written.weights == heap.weights &&
         (written.label == WrittenLabel::None || written.label == heap.kind);
}

/// How many lines match in a row, the written trace's from line \p i on
/// against the heap's from line \p j on.
std::size_t Run(const std::vector<WrittenLine>& written, std::size_t i, const std::vector<HeapLine>& heap,
                std::size_t j) {
  std::size_t run = 0;
  while (i + run < written.size() && j + run < heap.size() && Matches(written[i + run], heap[j + run])) {
    ++run;
  }
  return run;
}

/// The written trace from line \p i on against the heap's from line \p j on,
/// the final listing written or not.
bool RestMatches(const std::vector<WrittenLine>& written, std::size_t i, const std::vector<HeapLine>& heap,
                 std::size_t j) {
  const std::size_t run = Run(written, i, heap, j);
  return i + run == written.size() && j + run + 1 >= heap.size();
}

std::string_view Label(WrittenLabel kind) {
  return kind == WrittenLabel::Removal ? RemovalLabel(LabelEncoding::Utf8) : InsertionLabel(LabelEncoding::Utf8);
}

/// \p heap as written, with its label in UTF-8 when \p labelled.
std::string LineText(const HeapLine& heap, bool labelled) {
  std::string text;
  if (labelled && heap.kind != WrittenLabel::None) {
    text = Label(heap.kind);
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

/// \p line as written, with the program's label, when it has one, in UTF-8.
std::string WrittenText(const WrittenLine& line) {
  if (line.label == WrittenLabel::None) {
    return line.text;
  }
  return std::string(Label(line.label)) + line.text.substr(line.labelLength);
}

bool Labelled(const WrittenLine& line) { return line.label != WrittenLabel::None; }

/// Whether \p weights, three or more read as a heap's array, keep a
/// max-heap's order (every parent at least its children) and break a
/// min-heap's.
bool LooksLikeMaxHeap(const std::vector<int>& weights) {
  if (weights.size() < 3) {
    return false;
  }
  bool broken = false;
  for (std::size_t slot = 1; slot < weights.size(); ++slot) {
    const int parent = weights[(slot - 1) / 2];
    if (parent < weights[slot]) {
      return false;
    }
    broken = broken || parent > weights[slot];
  }
  return broken;
}

/// Why a line with the heap's weights is wrong: its label.
SlotReason LabelReason(const HeapLine& heap, bool zh) {
  if (heap.kind == WrittenLabel::None) {
    return {zh ? "最后一行是树的广度优先列表，不带标签"
               : "the last line is the breadth-first listing of the tree, written without a label",
            {}};
  }
  const bool removal = heap.kind == WrittenLabel::Removal;
  return {zh ? std::string("权值是对的，但堆在这里的一行来自一次") + (removal ? "取出" : "插入") + "，标签是 " +
                   Quoted(Label(heap.kind))
             : std::string("the weights are right, but the heap's line here comes after ") +
                   (removal ? "a removal" : "an insertion") + ", labelled " + Quoted(Label(heap.kind)),
          {}};
}

/// "slot 3 holds 6, not 4" and the like, for the first place \p k where
/// \p mine and \p real differ. In Chinese a space stands between a number
/// and a word ("槽位 3 应为 6"), none between two words ("第 10 位应为 3").
std::string DifferenceText(const std::string& place, std::size_t k, const std::vector<int>& mine,
                           const std::vector<int>& real, bool zh) {
  const std::string said = zh && place.back() >= '0' && place.back() <= '9' ? place + " " : place;
  if (k >= real.size()) {
    return zh ? said + "多写了（" + std::to_string(mine[k]) + "）"
              : place + " is written (" + std::to_string(mine[k]) + ")";
  }
  if (k >= mine.size()) {
    return zh ? said + "应为 " + std::to_string(real[k]) + "，没有写出"
              : place + " holds " + std::to_string(real[k]) + ", not written";
  }
  return zh ? said + "应为 " + std::to_string(real[k]) + "，而不是 " + std::to_string(mine[k])
            : place + " holds " + std::to_string(real[k]) + ", not " + std::to_string(mine[k]);
}

/// The reason a written line differs from the heap's line \p heap.
SlotReason WrongLineReason(const BuildRecord& record, const WrittenLine& written, const HeapLine& heap,
                           CheckLanguage language) {
  const bool zh = language == CheckLanguage::Chinese;
  if (written.programOutput) {
    return {zh ? "这一行是程序在列表之后写的输出，不是堆的一行"
               : "this is a line the program writes after the listing, not one of the heap's",
            {}};
  }
  const std::vector<int>& mine = written.weights;
  const std::vector<int>& real = heap.weights;
  if (mine == real) {
    return LabelReason(heap, zh);
  }
  std::size_t k = 0;
  while (k < mine.size() && k < real.size() && mine[k] == real[k]) {
    ++k;
  }
  const bool listing = heap.kind == WrittenLabel::None;
  const std::string at = std::to_string(k);
  const std::string place = zh ? (listing ? "第 " + at + " 位" : "槽位 " + at) : (listing ? "place " : "slot ") + at;
  SlotReason reason = listing ? ExplainListing(record, k, language) : ExplainSlot(record, heap.step, k, language);
  reason.text = DifferenceText(place, k, mine, real, zh) + (zh ? "：" : ": ") + reason.text;
  return reason;
}

/// Whether the written lines from \p i on, after the listing, are the
/// program's own output there: leaves' codes, then from its first line of
/// another shape on whatever it wrote.
bool TrailerFrom(const std::vector<WrittenLine>& written, std::size_t i) {
  for (; i < written.size() && !written[i].programOutput; ++i) {
    if (Labelled(written[i]) || written[i].ownLabel || !IsTrailerLine(written[i].text, true)) {
      return false;
    }
  }
  return true;
}

}  // namespace

/// The most heap lines in a row a written trace may leave out and still be
/// reported as missing a line there, rather than as wrong.
constexpr std::size_t MostMissing = 3;

TraceCheck CheckWrittenTrace(const BuildRecord& record, const WrittenTrace& trace, CheckLanguage language) {
  const std::vector<WrittenLine>& written = trace.lines;
  const std::vector<HeapLine> heap = HeapLines(record, trace.Plain());
  TraceCheck check;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < written.size() && j < heap.size() && Matches(written[i], heap[j])) {
    ++i;
    ++j;
  }
  const bool trailer = j == heap.size() && i < written.size() && TrailerFrom(written, i);
  if ((i == written.size() && j + 1 >= heap.size()) || trailer) {
    check.heapLines = static_cast<int>(record.steps.size()) - 1;
    check.listing = j == heap.size();
    check.trailer = trailer;
    return check;
  }
  if (i == written.size()) {  // the written trace stops early
    check.verdict = CheckVerdict::MissingLine;
    check.line = written.empty() ? 1 : written.back().number + 1;
    check.traceLine = heap[j].number;
    // Labelled like the last line that has one of the program's labels.
    const bool labelled = std::any_of(written.begin(), written.end(), Labelled);
    check.expected = LineText(heap[j], labelled);
    return check;
  }
  check.line = written[i].number;
  check.written = WrittenText(written[i]);
  if (j == heap.size() || (i + 1 < written.size() && RestMatches(written, i + 1, heap, j))) {
    check.verdict = CheckVerdict::ExtraLine;
    check.traceLine = j < heap.size() ? heap[j].number : 0;
    check.expected = j < heap.size() ? LineText(heap[j], Labelled(written[i + 1])) : "";
    return check;
  }
  check.traceLine = heap[j].number;
  // A line of the program's output has no label: the heap's line is written
  // as the trace writes its own.
  check.expected = LineText(heap[j], written[i].programOutput ? std::any_of(written.begin(), written.end(), Labelled)
                                                              : Labelled(written[i]));
  // A line left out or put in shows as the lines after it matching the
  // heap's shifted by one, further than they match unshifted.
  const std::size_t unshifted = Run(written, i + 1, heap, j + 1);
  const std::size_t missing = Run(written, i, heap, j + 1);
  const std::size_t extra = Run(written, i + 1, heap, j);
  // Up to MostMissing heap lines left out: the rest matches once they are, or
  // more of it than if the line were wrong.
  bool gap = false;
  for (std::size_t skipped = 1; skipped <= MostMissing && !gap && j + skipped <= heap.size(); ++skipped) {
    const std::size_t run = skipped == 1 ? missing : Run(written, i, heap, j + skipped);
    gap = RestMatches(written, i, heap, j + skipped) || (run > unshifted && run >= extra);
  }
  if (gap) {
    check.verdict = CheckVerdict::MissingLine;
    return check;
  }
  if (extra > unshifted) {
    check.verdict = CheckVerdict::ExtraLine;
    check.expected = LineText(heap[j], Labelled(written[i + 1]));
    return check;
  }
  check.verdict = CheckVerdict::WrongLine;
  check.reason = WrongLineReason(record, written[i], heap[j], language);
  check.maxHeap = heap[j].kind != WrittenLabel::None && LooksLikeMaxHeap(written[i].weights);
  return check;
}

namespace {

std::string RightReport(const TraceCheck& check, bool zh) {
  const auto lines = static_cast<unsigned long long>(check.heapLines);
  const std::string trailer = !check.trailer ? ""
                              : zh ? "；列表之后程序自己写的各行（编码、WPL、文本的表和总计）不检查"
                                   : "; what follows the listing (codes, WPL, a text's table and totals) "
                                     "is the program's own output and is not checked";
  if (zh) {
    return "轨迹正确：" + std::to_string(lines) + " 行堆" + (check.listing ? "和广度优先列表" : "，未写广度优先列表") +
           trailer;
  }
  return "the trace is right: " + Counted(lines, "heap line", "heap lines") +
         (check.listing ? " and the breadth-first listing" : ", the breadth-first listing left out") + trailer;
}

std::string WrongReport(const TraceCheck& check, const std::string& line, const std::string& traceLine, bool zh) {
  const std::string maxHeap = !check.maxHeap ? ""
                              : zh ? "这看起来是最大堆：最小堆中每个父节点都不大于它的孩子；"
                                   : "this looks like a max-heap: in a min-heap every parent is at most "
                                     "its children; ";
  if (zh) {
    return line + "写的是 " + Quoted(check.written) + "，堆给出 " + Quoted(check.expected) + traceLine + "：" +
           maxHeap + check.reason.text;
  }
  return line + "written " + Quoted(check.written) + ", the heap gives " + Quoted(check.expected) + traceLine + ": " +
         maxHeap + check.reason.text;
}

std::string MissingReport(const TraceCheck& check, const std::string& line, const std::string& traceLine, bool zh) {
  if (zh) {
    return line + "缺了一行：堆给出 " + Quoted(check.expected) + traceLine +
           (check.written.empty() ? "，写出的轨迹在它之前就结束了" : "，应写在 " + Quoted(check.written) + " 之前");
  }
  return line + "a line is missing: the heap gives " + Quoted(check.expected) + traceLine +
         (check.written.empty() ? ", and the written trace ends before it"
                                : " before the written " + Quoted(check.written));
}

std::string ExtraReport(const TraceCheck& check, const std::string& line, const std::string& traceLine, bool zh) {
  if (zh) {
    return line + "多了一行 " + Quoted(check.written) +
           (check.traceLine == 0 ? "：堆的轨迹已经结束"
                                 : "：堆的下一行 " + Quoted(check.expected) + traceLine + "写在了它后面一行");
  }
  return line + "an extra line " + Quoted(check.written) +
         (check.traceLine == 0
              ? ": the heap's trace has ended"
              : ": the heap's next line, " + Quoted(check.expected) + traceLine + ", is written on the line after it");
}

}  // namespace

std::string CheckReport(const TraceCheck& check, CheckLanguage language) {
  const bool zh = language == CheckLanguage::Chinese;
  const std::string number = std::to_string(check.line);
  const std::string line = zh ? "第 " + number + " 行：" : "line " + number + ": ";
  const std::string traceLine = zh ? "（轨迹第 " + std::to_string(check.traceLine) + " 行）"
                                   : " (trace line " + std::to_string(check.traceLine) + ")";
  switch (check.verdict) {
  case CheckVerdict::Right:
    return RightReport(check, zh);
  case CheckVerdict::WrongLine:
    return WrongReport(check, line, traceLine, zh);
  case CheckVerdict::MissingLine:
    return MissingReport(check, line, traceLine, zh);
  case CheckVerdict::ExtraLine:
    return ExtraReport(check, line, traceLine, zh);
  }
  return "";
}

std::string_view VerdictName(CheckVerdict verdict) {
  switch (verdict) {
  case CheckVerdict::Right:
    return "right";
  case CheckVerdict::WrongLine:
    return "wrong";
  case CheckVerdict::MissingLine:
    return "missing";
  case CheckVerdict::ExtraLine:
    return "extra";
  }
  return "";
}

std::string_view RuleKey(HeapRule rule) {
  switch (rule) {
  case HeapRule::LighterChildRises:
    return "lighter-child-rises";
  case HeapRule::LeftOfEqualChildren:
    return "left-of-equal-children";
  case HeapRule::EqualChildStops:
    return "equal-child-stops";
  case HeapRule::HeavierChildStops:
    return "heavier-child-stops";
  case HeapRule::NoChildStops:
    return "no-child-stops";
  case HeapRule::HeavierParentMovesDown:
    return "heavier-parent-moves-down";
  case HeapRule::EqualParentPassed:
    return "equal-parent-passed";
  case HeapRule::LighterParentStops:
    return "lighter-parent-stops";
  case HeapRule::RootEndsClimb:
    return "root-ends-climb";
  case HeapRule::OffPathKept:
    return "off-path-kept";
  case HeapRule::HeapSize:
    return "heap-size";
  case HeapRule::FirstOutGoesLeft:
    return "first-out-goes-left";
  case HeapRule::RootIsLastMerge:
    return "root-is-last-merge";
  }
  return "";
}

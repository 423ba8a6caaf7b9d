//===- compare/comparison_table.cpp - The four builds as a table ----------===//
///
/// \file
/// The table's columns, sized to their widest entry, and the note on trees.
///
//===----------------------------------------------------------------------===//
#include "compare/comparison_table.h"

#include "strings/write.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every figure is turned into text first, since a column's width is known only once its heading
// and all its entries have been measured. Headings and rows then pass through one row writer, so
// they line up. The methods whose tree differs from the heap's are gathered last and joined into
// one sentence.
constexpr std::array<std::string_view, 4> Headings = {"method", "comparisons", "moves", "wpl"};

/// Writes \p text padded with spaces to \p width: on the left for a number
/// (right-aligned), on the right for a name.
void WriteCell(std::ostream& out, std::string_view text, std::size_t width, bool number) {
  // The min keeps the unsigned subtraction from wrapping: a text wider than the column gets no
  // padding. "moves" in a width of 8 gets 3 spaces.
  const std::string padding(width - std::min(width, text.size()), ' ');
  if (number) {
    WriteText(out, padding);
  }
  WriteText(out, text);
  if (!number) {
    WriteText(out, padding);
  }
}

}  // namespace

// With no methods, as CompareBuilds returns for weights it rejects, only the heading line is
// written.
void WriteComparisonTable(std::ostream& out, const BuildComparison& comparison) {
  std::vector<std::array<std::string, 4>> rows;
  for (const MethodBuild& build : comparison.methods) {
    rows.push_back({std::string(MethodName(build.method)), std::to_string(build.total.comparisons),
                    std::to_string(build.total.moves), std::to_string(build.weightedPathLength)});
  }
  std::array<std::size_t, 4> widths{};
  for (std::size_t column = 0; column < widths.size(); ++column) {
    widths[column] = Headings[column].size();
    for (const auto& row : rows) {
      widths[column] = std::max(widths[column], row[column].size());
    }
  }
  // Generic because the headings are string views and the rows are strings.
  const auto writeRow = [&](const auto& cells) {
    for (std::size_t column = 0; column < widths.size(); ++column) {
      WriteText(out, column == 0 ? "" : "  ");
      WriteCell(out, cells[column], widths[column], column > 0);
    }
    out.put('\n');
  };
  writeRow(Headings);
  for (const auto& row : rows) {
    writeRow(row);
  }
  // The views stay valid because MethodName returns string literals.
  std::vector<std::string_view> others;
  for (const MethodBuild& build : comparison.methods) {
    if (!build.heapTree) {
      others.push_back(MethodName(build.method));
    }
  }
  if (others.empty()) {
    return;
  }
  for (std::size_t i = 0; i < others.size(); ++i) {
    // Three names read "sorted, scan and queues", two read "sorted and scan".
    WriteText(out, i == 0 ? "" : i + 1 == others.size() ? " and " : ", ");
    WriteText(out, others[i]);
  }
  WriteText(out, others.size() == 1 ? " builds" : " build");
  WriteText(out,
            " another tree than the heap's, of the same weighted path length: ties of equal weights are"
            " broken another way (the heap takes the node its slots give first, the others the node that"
            " came first)\n");
}

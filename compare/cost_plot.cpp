//===- compare/cost_plot.cpp - Comparisons against n, by every method -----===//
///
/// \file
/// The plot's weights, drawn from its seed as the page's exercises draw
/// theirs, and the plot counted from them once.
///
//===----------------------------------------------------------------------===//
#include "compare/cost_plot.h"

#include "seeded/seeded_weights.h"

#include <cstddef>

std::vector<int> PlotWeights(int n) { return SeededWeights(PlotSeed, n); }

const CostPlot& ComparisonPlot() {
  static const CostPlot plot = [] {
    CostPlot counted;
    for (int n = PlotFewest; n <= PlotMost; ++n) {
      const BuildComparison comparison = CompareBuilds(PlotWeights(n), false);
      for (std::size_t method = 0; method < comparison.methods.size(); ++method) {
        counted.comparisons[method].push_back(comparison.methods[method].total.comparisons);
      }
    }
    return counted;
  }();
  return plot;
}

//===- compare/cost_plot.cpp - Comparisons against n, by every method -----===//
///
/// \file
/// mulberry32, as the page's exercises draw their weights, and the plot
/// counted from it once.
///
//===----------------------------------------------------------------------===//
#include "compare/cost_plot.h"

#include <cstddef>

namespace {

/// mulberry32: a 32-bit state advanced by 0x6D2B79F5 and mixed into one
/// 32-bit number a call, the numerator of a fraction of 2^32.
class Mulberry32 {
public:
  explicit Mulberry32(std::uint32_t seed) : state(seed) {}

  std::uint32_t Next() {
    state += 0x6D2B79F5U;
    std::uint32_t r = (state ^ (state >> 15U)) * (state | 1U);
    r ^= r + (r ^ (r >> 7U)) * (r | 61U);
    return r ^ (r >> 14U);
  }

private:
  std::uint32_t state;
};

}  // namespace

std::vector<int> PlotWeights(int n) {
  Mulberry32 next(PlotSeed);
  std::vector<int> weights;
  weights.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // floor(20 x) for x = Next() / 2^32, in integers.
    weights.push_back(1 + static_cast<int>((std::uint64_t{next.Next()} * PlotMostWeight) >> 32U));
  }
  return weights;
}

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

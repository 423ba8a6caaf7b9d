//===- compare/cost_plot.h - Comparisons against n, by every method -*- C++ -*-===//
///
/// \file
/// The figures of the page's plot: the comparisons each method makes for
/// n = 2 to 100 random weights, drawn from one fixed seed so that every page
/// shows the same curves and anyone can count them again.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_COMPARE_COST_PLOT_H
#define HUFFMAN_COMPARE_COST_PLOT_H

#include "compare/build_methods.h"

#include "seeded/seeded_weights.h"
#include <array>

#include <cstdint>
#include <vector>

/// The seed of the plot's weights.
constexpr std::uint32_t PlotSeed = 7;
/// The plot's weights lie from 1 to PlotMostWeight, as an exercise's do.
constexpr int PlotMostWeight = SeededMostWeight;
/// The sizes plotted: n = PlotFewest to PlotMost.
constexpr int PlotFewest = 2;
constexpr int PlotMost = 100;

/// The weights of the plot's point n: the first \p n numbers that mulberry32
/// draws from PlotSeed, each 1 + floor(20 x), the rule by which the page's
/// exercises draw the weights of a seed (web/stepper/practice/seeded.js).
/// So point n + 1 adds one weight to point n. O(n) for n >= 0; the caller
/// owns them.
std::vector<int> PlotWeights(int n);

/// The comparisons of every method at every n, from PlotFewest up.
struct CostPlot {
  std::array<std::vector<std::uint64_t>, AllBuildMethods.size()> comparisons;  ///< in AllBuildMethods order
};

/// The plot, counted by CompareBuilds the first time it is asked for.
/// O(PlotMost^2 log PlotMost) once, O(1) after; the plot lives as long as
/// the program.
const CostPlot& ComparisonPlot();

#endif  // HUFFMAN_COMPARE_COST_PLOT_H

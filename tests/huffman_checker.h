//===- tests/huffman_checker.h - Independent check of a build --*- C++ -*-===//
///
/// \file
/// A checker of what HuffmanBuilder produced for a weight list, against facts
/// worked out without the heap code: a multiset model of the heap's contents,
/// a model of its sift rules that replays every recorded sift and comparison,
/// and the optimal Huffman cost from a 64-bit priority queue. Shared by the
/// randomized test and the fuzz target.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_TESTS_HUFFMAN_CHECKER_H
#define HUFFMAN_TESTS_HUFFMAN_CHECKER_H

#include "heap/huffman_node.h"
#include "heap/labels.h"
#include "steps/step_record.h"
#include "tree/huffman_builder.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

/// What one CreateTree call and the LevelOrder after it produced.
struct BuildResult {
  bool accepted = false;
  std::string trace;    ///< everything CreateTree wrote
  std::string listing;  ///< everything LevelOrder wrote
  const HuffmanNode* root = nullptr;
  BuildRecord record;  ///< the steps a listener saw during CreateTree
};

/// Runs \p builder, which writes to \p out, over \p weights with a step
/// recorder attached, then lists its tree, and captures both texts and the
/// record. The result's root belongs to \p builder.
BuildResult CaptureBuild(HuffmanBuilder& builder, std::ostringstream& out, const std::vector<int>& weights);

/// Checks \p result against \p weights: the trace, the tree and the step
/// record; returns a description of the first property that fails, or an
/// empty string. O(n^2) for the trace lines.
std::string CheckBuild(const std::vector<int>& weights, const BuildResult& result);

/// The parts of CheckBuild, each on its own, for tests of the checker itself.
/// CheckTrace: the lines, their labels in \p encoding, their count, the heap
/// order of each and the multiset it holds.
std::string CheckTrace(const std::vector<int>& weights, std::string_view trace,
                       LabelEncoding encoding = LabelEncoding::Gbk);
/// CheckTree: the shape, sums, leaves, parent links, listing and optimality.
std::string CheckTree(const std::vector<int>& weights, const BuildResult& result);
/// CheckRecord: the step record against the trace and every sift: each sift's
/// path and comparisons, and each of the load's sifts in order, replayed by the
/// checker's own model of the heap's rules.
std::string CheckRecord(const std::vector<int>& weights, const BuildResult& result);

/// Builds \p weights with a fresh HuffmanBuilder (GBK labels, output captured)
/// and checks the result with CheckBuild.
std::string BuildAndCheck(const std::vector<int>& weights);

#endif  // HUFFMAN_TESTS_HUFFMAN_CHECKER_H

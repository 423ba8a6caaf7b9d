//===- tests/compare_test.cpp - The heap and its rivals, counted ----------===//
///
/// \file
/// Each rival's counts held to a small model of it that does the work as a
/// learner would, one comparison and one shifted weight at a time, on a table
/// of lists (ties of every kind, negatives, sorted and reversed lists, random
/// ones); the heap's held to its own step record; the plot, the table and
/// the JSON of huffman-trace --compare.
///
//===----------------------------------------------------------------------===//
#include "compare/build_methods.h"
#include "compare/comparison_table.h"
#include "compare/cost_plot.h"
#include "steps/json_writer.h"
#include "steps/step_record.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// A node as the models hold it: its weight and its id (the leaf of input
/// position i is i, the sum of merge m is n + m).
struct Item {
  std::int64_t weight;
  int id;
};

/// What a model did: its counts, merge by merge, and its tree as the code of
/// each leaf by input position.
struct Model {
  BuildCost setup;
  std::vector<MergeCost> merges;
  std::vector<std::string> codes;
  std::int64_t wpl = 0;
};

std::vector<Item> Leaves(const std::vector<int>& weights) {
  std::vector<Item> items;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    items.push_back({weights[i], static_cast<int>(i)});
  }
  return items;
}

/// Insertion sort, compared from the sorted part's right end and stopped at
/// the first weight not greater; each greater weight shifted is a move.
std::vector<Item> InsertionSort(std::vector<Item> list, BuildCost& cost) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    const Item key = list[i];
    std::size_t j = i;
    while (j > 0) {
      ++cost.comparisons;
      if (list[j - 1].weight <= key.weight) {
        break;
      }
      list[j] = list[j - 1];
      ++cost.moves;
      --j;
    }
    list[j] = key;
  }
  return list;
}

/// Fills in the codes and the WPL of the tree the model's merges make.
void FinishTree(const std::vector<int>& weights, Model& model) {
  const std::size_t n = weights.size();
  model.codes.assign(n, "");
  if (n == 1) {
    model.codes[0] = "0";
    model.wpl = weights[0];
    return;
  }
  std::vector<std::string> code(2 * n - 1);
  for (std::size_t m = model.merges.size(); m-- > 0;) {
    code[static_cast<std::size_t>(model.merges[m].first)] = code[n + m] + "0";
    code[static_cast<std::size_t>(model.merges[m].second)] = code[n + m] + "1";
  }
  for (std::size_t i = 0; i < n; ++i) {
    model.codes[i] = code[i];
    model.wpl += weights[i] * static_cast<std::int64_t>(code[i].size());
  }
}

/// The n - 1 merges of a model that takes each lightest node with \p take
/// (counting into the merge's cost) and keeps each sum with \p keep, which
/// costs one move.
template <typename Take, typename Keep> void MergeAll(int n, Model& model, Take take, Keep keep) {
  for (int m = 0; m + 1 < n; ++m) {
    MergeCost merge;
    const Item first = take(merge.cost);
    const Item second = take(merge.cost);
    merge.first = first.id;
    merge.second = second.id;
    keep(Item{first.weight + second.weight, n + m});
    ++merge.cost.moves;
    model.merges.push_back(merge);
  }
}

Model SortedList(const std::vector<int>& weights) {
  Model model;
  std::vector<Item> list = InsertionSort(Leaves(weights), model.setup);
  const int n = static_cast<int>(weights.size());
  for (int m = 0; m + 1 < n; ++m) {
    MergeCost merge{list[0].id, list[1].id, {}};
    const Item sum{list[0].weight + list[1].weight, n + m};
    list.erase(list.begin(), list.begin() + 2);
    std::size_t at = 0;
    while (at < list.size()) {
      ++merge.cost.comparisons;
      if (list[at].weight > sum.weight) {
        break;
      }
      ++at;
    }
    merge.cost.moves += list.size() - at + 1;  // those after it, one place back; the sum itself
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), sum);
    model.merges.push_back(merge);
  }
  FinishTree(weights, model);
  return model;
}

Model Scan(const std::vector<int>& weights) {
  Model model;
  std::vector<Item> list = Leaves(weights);
  const int n = static_cast<int>(weights.size());
  const auto takeLightest = [&list](BuildCost& cost) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
      ++cost.comparisons;
      if (list[i].weight < list[best].weight) {
        best = i;
      }
    }
    const Item taken = list[best];
    cost.moves += list.size() - 1 - best;  // those after it, one place forward
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(best));
    return taken;
  };
  MergeAll(n, model, takeLightest, [&list](const Item& sum) { list.push_back(sum); });
  FinishTree(weights, model);
  return model;
}

Model Queues(const std::vector<int>& weights) {
  Model model;
  const std::vector<Item> sorted = InsertionSort(Leaves(weights), model.setup);
  std::deque<Item> leaves(sorted.begin(), sorted.end());
  std::deque<Item> sums;
  const int n = static_cast<int>(weights.size());
  const auto take = [&](BuildCost& cost) {
    std::deque<Item>* from = leaves.empty() ? &sums : &leaves;
    if (!leaves.empty() && !sums.empty()) {
      ++cost.comparisons;
      from = leaves.front().weight <= sums.front().weight ? &leaves : &sums;
    }
    const Item taken = from->front();
    from->pop_front();
    return taken;
  };
  MergeAll(n, model, take, [&sums](const Item& sum) { sums.push_back(sum); });
  FinishTree(weights, model);
  return model;
}

/// The heap as its step record has it: every step's comparisons; a move for
/// each slot of a removal's or an insertion's path (the last node into the
/// root, or the sum into the new slot, then one a level), and for each level
/// a sift of the load went down.
Model HeapFromRecord(const std::vector<int>& weights) {
  const BuildRecord record = RecordBuild(weights);
  Model model;
  const std::size_t n = weights.size();
  for (const StepRecord& step : record.steps) {
    if (step.kind == HeapStepKind::Load) {
      model.setup.comparisons = step.compares.size();
      for (const HeapSift& sift : step.sifts) {
        model.setup.moves += sift.path.size() - 1;
      }
      continue;
    }
    if (step.kind == HeapStepKind::Removal && (model.merges.empty() || model.merges.back().second >= 0)) {
      model.merges.push_back({});
    }
    MergeCost& merge = model.merges.back();
    merge.cost.comparisons += step.compares.size();
    merge.cost.moves += step.path.size();
    if (step.kind == HeapStepKind::Insertion) {
      const NodeRecord& made = record.nodes[static_cast<std::size_t>(step.node)];
      merge.first = made.left;
      merge.second = made.right;
    }
  }
  model.codes.resize(n);
  for (const LeafCode& leaf : record.codes) {
    model.codes[static_cast<std::size_t>(leaf.position)] = leaf.code;
  }
  model.wpl = record.wpl;
  return model;
}

/// The lists of the tables: every tie the heap and the rivals meet.
std::vector<std::vector<int>> Lists() {
  std::vector<std::vector<int>> lists = {
      {7},
      {5, 2},
      {2, 5},
      {0, 1, 2, 3, 4, 5, 6},
      {6, 5, 4, 3, 2, 1, 0},
      {3, 3, 3, 3, 3},
      {0, 0, 0, 1},
      {1, 1, 1, 2},
      {1, 1, 1, 1, 2},
      {5, 2, 9, 1, 1, 4},
      {2, 2, 4, 4, 8},  // sums that tie leaves
      {-3, 4, -1},
      {-5, -4, -3, 10},
      {2147483646, 1, -2147483647, -1},
      {0, 0},
  };
  std::mt19937 random(20240611U);
  for (const int size : {2, 3, 8, 17, 40, 100}) {
    for (const int largest : {3, 1000}) {
      std::vector<int> list;
      for (int i = 0; i < size; ++i) {
        list.push_back(static_cast<int>(random() % static_cast<unsigned>(largest)));
      }
      lists.push_back(list);
    }
  }
  return lists;
}

std::string Named(const std::vector<int>& weights) {
  std::string name;
  for (const int weight : weights) {
    name += (name.empty() ? "" : " ") + std::to_string(weight);
  }
  return name.size() > 60 ? name.substr(0, 60) + "..." : name;
}

/// Holds \p build to \p model: the setup, every merge's nodes and costs, the
/// totals, the WPL; and to the heap's tree, whether it is the same.
void ExpectModel(const MethodBuild& build, const Model& model, const Model& heap) {
  SCOPED_TRACE(std::string(MethodName(build.method)));
  EXPECT_EQ(build.setup.comparisons, model.setup.comparisons);
  EXPECT_EQ(build.setup.moves, model.setup.moves);
  ASSERT_EQ(build.merges.size(), model.merges.size());
  BuildCost total = model.setup;
  for (std::size_t m = 0; m < model.merges.size(); ++m) {
    SCOPED_TRACE("merge " + std::to_string(m));
    EXPECT_EQ(build.merges[m].first, model.merges[m].first);
    EXPECT_EQ(build.merges[m].second, model.merges[m].second);
    EXPECT_EQ(build.merges[m].cost.comparisons, model.merges[m].cost.comparisons);
    EXPECT_EQ(build.merges[m].cost.moves, model.merges[m].cost.moves);
    total += model.merges[m].cost;
  }
  EXPECT_EQ(build.total.comparisons, total.comparisons);
  EXPECT_EQ(build.total.moves, total.moves);
  EXPECT_EQ(build.weightedPathLength, model.wpl);
  EXPECT_EQ(build.weightedPathLength, heap.wpl) << "every method's tree is a Huffman tree";
  EXPECT_EQ(build.heapTree, model.codes == heap.codes);
}

TEST(CompareBuilds, EachMethodCountsWhatItsModelCounts) {
  for (const std::vector<int>& weights : Lists()) {
    SCOPED_TRACE(Named(weights));
    const BuildComparison comparison = CompareBuilds(weights);
    ASSERT_EQ(comparison.methods.size(), 4U);
    const Model heap = HeapFromRecord(weights);
    ExpectModel(comparison.methods[0], heap, heap);
    ExpectModel(comparison.methods[1], SortedList(weights), heap);
    ExpectModel(comparison.methods[2], Scan(weights), heap);
    ExpectModel(comparison.methods[3], Queues(weights), heap);
    for (std::size_t i = 0; i < AllBuildMethods.size(); ++i) {
      EXPECT_EQ(comparison.methods[i].method, AllBuildMethods[i]);
    }
  }
}

TEST(CompareBuilds, TheTieRulesDecideWhetherTheTreesDiffer) {
  // 0 to 6: the combined 3 climbs above the leaf 3 in the heap, while the
  // rivals take the leaf first. 5 2 and 1 2 4 (no ties) make one tree; in 1 2 3 the sum 3 ties the leaf 3.
  const struct {
    std::vector<int> weights;
    bool heapTree;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5, 6}, false}, {{5, 2}, true}, {{1, 2, 4}, true}, {{1, 2, 3}, false}, {{1, 1, 1, 2}, false}};
  for (const auto& c : cases) {
    const BuildComparison comparison = CompareBuilds(c.weights);
    EXPECT_TRUE(comparison.methods[0].heapTree);
    for (std::size_t i = 1; i < comparison.methods.size(); ++i) {
      EXPECT_EQ(comparison.methods[i].heapTree, c.heapTree) << Named(c.weights) << " " << i;
    }
  }
}

TEST(CompareBuilds, LeavesOutTheMergesButNotTheirCounts) {
  const std::vector<int> weights = {5, 2, 9, 1, 1, 4};
  const BuildComparison kept = CompareBuilds(weights);
  const BuildComparison left = CompareBuilds(weights, false);
  EXPECT_TRUE(kept.mergesKept);
  EXPECT_FALSE(left.mergesKept);
  for (std::size_t i = 0; i < kept.methods.size(); ++i) {
    EXPECT_TRUE(left.methods[i].merges.empty());
    EXPECT_EQ(left.methods[i].total.comparisons, kept.methods[i].total.comparisons);
    EXPECT_EQ(left.methods[i].total.moves, kept.methods[i].total.moves);
    EXPECT_EQ(left.methods[i].heapTree, kept.methods[i].heapTree);
  }
}

TEST(CompareBuilds, RefusesWhatTheBuilderRefuses) {
  EXPECT_TRUE(CompareBuilds({}).methods.empty());
  EXPECT_TRUE(CompareBuilds({2147483647, 1}).methods.empty());
}

TEST(CompareBuilds, CountsPastThirtyTwoBitsWithoutTheQuadraticWork) {
  // 140000 weights, the first half 2s and the second 1s: the insertion sort
  // shifts each 1 past every 2, 70000^2 moves (past 2^32), and compares once
  // more for every weight but the first of each half; the scan compares
  // (n-1)^2 times. Counted as fast as the heap builds.
  constexpr std::uint64_t n = 140000;
  std::vector<int> weights(n / 2, 2);
  weights.resize(n, 1);
  const BuildComparison comparison = CompareBuilds(weights, false);
  ASSERT_EQ(comparison.methods.size(), 4U);
  const MethodBuild& sorted = comparison.methods[1];
  EXPECT_EQ(sorted.setup.moves, (n / 2) * (n / 2));
  EXPECT_EQ(sorted.setup.comparisons, (n / 2) * (n / 2) + n - 2);
  EXPECT_EQ(comparison.methods[2].total.comparisons, (n - 1) * (n - 1));
  EXPECT_EQ(comparison.methods[3].setup.moves, (n / 2) * (n / 2));
}

TEST(ComparisonPlot, ItsWeightsAreTheExercisesOfItsSeed) {
  // web/stepper/practice/seeded.js: seededWeights(7, 12).
  EXPECT_EQ(PlotWeights(12), (std::vector<int>{1, 2, 20, 14, 11, 9, 10, 5, 12, 15, 6, 4}));
  for (const int weight : PlotWeights(PlotMost)) {
    EXPECT_GE(weight, 1);
    EXPECT_LE(weight, PlotMostWeight);
  }
}

TEST(ComparisonPlot, HoldsEveryMethodAtEveryN) {
  const CostPlot& plot = ComparisonPlot();
  for (std::size_t method = 0; method < AllBuildMethods.size(); ++method) {
    ASSERT_EQ(plot.comparisons[method].size(), static_cast<std::size_t>(PlotMost - PlotFewest + 1));
  }
  for (int n = PlotFewest; n <= PlotMost; ++n) {
    const auto at = static_cast<std::size_t>(n - PlotFewest);
    // A scan of s weights compares s - 1 times: (n-1)^2 in all.
    EXPECT_EQ(plot.comparisons[2][at], static_cast<std::uint64_t>((n - 1) * (n - 1))) << n;
    const BuildComparison comparison = CompareBuilds(PlotWeights(n));
    for (std::size_t method = 0; method < AllBuildMethods.size(); ++method) {
      EXPECT_EQ(plot.comparisons[method][at], comparison.methods[method].total.comparisons) << n << " " << method;
    }
  }
}

TEST(ComparisonTable, ALinePerMethodAndTheTreesThatDiffer) {
  std::ostringstream two;
  WriteComparisonTable(two, CompareBuilds({5, 2}));
  EXPECT_EQ(two.str(),
            "method  comparisons  moves  wpl\n"
            "heap              1      3    7\n"
            "sorted            1      2    7\n"
            "scan              1      1    7\n"
            "queues            1      2    7\n");
  std::ostringstream fixed;
  WriteComparisonTable(fixed, CompareBuilds({0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(fixed.str(),
            "method  comparisons  moves  wpl\n"
            "heap             34     31   52\n"
            "sorted           15     14   52\n"
            "scan             36     34   52\n"
            "queues           12      6   52\n"
            "sorted, scan and queues build another tree than the heap's, of the same weighted path length: ties of "
            "equal weights are broken another way (the heap takes the node its slots give first, the others the node "
            "that came first)\n");
}

TEST(ComparisonJson, TheMethodsTotals) {
  const nlohmann::json json = nlohmann::json::parse(ComparisonJson(CompareBuilds({5, 2})));
  EXPECT_EQ(json, nlohmann::json::parse(R"({"methods": [
      {"method": "heap", "comparisons": 1, "moves": 3, "wpl": 7},
      {"method": "sorted", "comparisons": 1, "moves": 2, "wpl": 7},
      {"method": "scan", "comparisons": 1, "moves": 1, "wpl": 7},
      {"method": "queues", "comparisons": 1, "moves": 2, "wpl": 7}]})"));
}

TEST(RecordJson, TheComparisonWithItsMergesAndThePlot) {
  const std::vector<int> weights = {5, 2};
  const BuildComparison comparison = CompareBuilds(weights);
  const nlohmann::json doc =
      nlohmann::json::parse(RecordJson(RecordBuild(weights), {}, -1, JsonDetail::Compact, nullptr, &comparison));
  const nlohmann::json& compare = doc["compare"];
  EXPECT_EQ(compare["methods"][0], nlohmann::json::parse(R"({"method": "heap", "comparisons": 1, "moves": 3,
      "wpl": 7, "heapTree": true, "setup": {"comparisons": 1, "moves": 1}, "merges": [[1, 0, 0, 2]]})"));
  EXPECT_EQ(compare["methods"][2], nlohmann::json::parse(R"({"method": "scan", "comparisons": 1, "moves": 1,
      "wpl": 7, "heapTree": true, "setup": {"comparisons": 0, "moves": 0}, "merges": [[1, 0, 1, 1]]})"));
  const nlohmann::json& plot = compare["plot"];
  EXPECT_EQ(plot["seed"], PlotSeed);
  EXPECT_EQ(plot["first"], PlotFewest);
  EXPECT_EQ(plot["last"], PlotMost);
  EXPECT_EQ(plot["largestWeight"], PlotMostWeight);
  for (const BuildMethod method : AllBuildMethods) {
    EXPECT_EQ(plot["comparisons"][std::string(MethodName(method))].size(), 99U);
  }
  // Without the steps, the merges are left out too.
  const BuildComparison totals = CompareBuilds(weights, false);
  const nlohmann::json without =
      nlohmann::json::parse(RecordJson(RecordBuild(weights, false), {}, -1, JsonDetail::Full, nullptr, &totals));
  EXPECT_FALSE(without["compare"]["methods"][1].contains("merges"));
  EXPECT_EQ(without["compare"]["methods"][1]["comparisons"], 1);
  EXPECT_FALSE(nlohmann::json::parse(RecordJson(RecordBuild(weights), {}, -1)).contains("compare"));
}

}  // namespace

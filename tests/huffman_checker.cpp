//===- tests/huffman_checker.cpp - Independent check of a build -----------===//
#include "huffman_checker.h"

#include "heap/labels.h"
#include "tree/huffman_builder.h"

#include <charconv>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <set>
#include <sstream>
#include <string_view>

namespace {

constexpr std::size_t Capacity = 100;

/// The merge sums of an optimal build, in 64-bit arithmetic, lightest first.
std::vector<std::int64_t> OptimalMergeSums(const std::vector<int>& weights) {
  std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> queue(weights.begin(), weights.end());
  std::vector<std::int64_t> sums;
  while (queue.size() > 1) {
    const std::int64_t a = queue.top();
    queue.pop();
    const std::int64_t b = queue.top();
    queue.pop();
    sums.push_back(a + b);
    queue.push(a + b);
  }
  return sums;
}

bool FitsInt(std::int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

/// Parses "w w w " (every weight followed by one space) strictly.
std::optional<std::vector<std::int64_t>> ParseWeights(std::string_view text) {
  std::vector<std::int64_t> weights;
  while (!text.empty()) {
    std::int64_t value = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::size_t used = static_cast<std::size_t>(ptr - text.data());
    if (error != std::errc() || used == 0 || used >= text.size() || text[used] != ' ') {
      return std::nullopt;
    }
    weights.push_back(value);
    text.remove_prefix(used + 1);
  }
  return weights;
}

std::string Show(const std::multiset<std::int64_t>& values) {
  std::ostringstream out;
  for (std::int64_t v : values) {
    out << v << ' ';
  }
  return out.str();
}

std::string CheckTrace(const std::vector<int>& weights, std::string_view trace) {
  const std::string_view removal = RemovalLabel(LabelEncoding::Gbk);
  const std::string_view insertion = InsertionLabel(LabelEncoding::Gbk);
  std::multiset<std::int64_t> model(weights.begin(), weights.end());
  std::int64_t removed[2] = {0, 0};
  std::size_t line = 0;
  while (!trace.empty()) {
    const std::size_t end = trace.find('\n');
    if (end == std::string_view::npos) {
      return "trace line " + std::to_string(line + 1) + " has no newline";
    }
    std::string_view text = trace.substr(0, end);
    trace.remove_prefix(end + 1);
    const bool isRemoval = line % 3 != 2;
    const std::string_view label = isRemoval ? removal : insertion;
    if (text.substr(0, label.size()) != label) {
      return "trace line " + std::to_string(line + 1) + " lacks the " + (isRemoval ? "removal" : "insertion") +
             " label";
    }
    const auto slots = ParseWeights(text.substr(label.size()));
    if (!slots) {
      return "trace line " + std::to_string(line + 1) + " is not a list of weights";
    }
    if (isRemoval) {
      if (model.empty()) {
        return "removal from an empty heap";
      }
      removed[line % 3] = *model.begin();
      model.erase(model.begin());
    } else {
      model.insert(removed[0] + removed[1]);
    }
    for (std::size_t j = 1; j < slots->size(); ++j) {
      if ((*slots)[(j - 1) / 2] > (*slots)[j]) {
        return "trace line " + std::to_string(line + 1) + " breaks the heap order at slot " + std::to_string(j);
      }
    }
    const std::multiset<std::int64_t> shown(slots->begin(), slots->end());
    if (shown != model) {
      return "trace line " + std::to_string(line + 1) + " holds " + Show(shown) + "instead of " + Show(model);
    }
    ++line;
  }
  const std::size_t expected = weights.size() < 2 ? 0 : 3 * (weights.size() - 1);
  if (line != expected) {
    return "trace has " + std::to_string(line) + " lines instead of " + std::to_string(expected);
  }
  return "";
}

std::string CheckTree(const std::vector<int>& weights, const BuildResult& result) {
  const std::size_t n = weights.size();
  if (n == 0) {
    return result.root == nullptr && result.listing.empty() ? "" : "an empty list built a tree";
  }
  if (result.root == nullptr) {
    return "no root";
  }
  if (result.root->parent != nullptr) {
    return "the root has a parent";
  }
  // Breadth-first walk with depths; stops if the tree grows past 2n-1 nodes.
  std::deque<std::pair<const HuffmanNode*, std::int64_t>> queue{{result.root, 0}};
  std::vector<std::int64_t> order;
  std::multiset<std::int64_t> leaves;
  std::int64_t pathLength = 0;
  while (!queue.empty()) {
    const auto [node, depth] = queue.front();
    queue.pop_front();
    order.push_back(node->weight);
    if (order.size() > 2 * n - 1) {
      return "the tree has more than 2n-1 nodes";
    }
    if (node->leftChild == nullptr && node->rightChild == nullptr) {
      leaves.insert(node->weight);
      pathLength += node->weight * depth;
      continue;
    }
    if (node->leftChild == nullptr || node->rightChild == nullptr) {
      return "a node of weight " + std::to_string(node->weight) + " has one child";
    }
    if (static_cast<std::int64_t>(node->weight) !=
        static_cast<std::int64_t>(node->leftChild->weight) + node->rightChild->weight) {
      return "a node of weight " + std::to_string(node->weight) + " is not the sum of its children";
    }
    for (const HuffmanNode* child : {node->leftChild, node->rightChild}) {
      if (child->parent != node) {
        return "a child of weight " + std::to_string(child->weight) + " has a wrong parent link";
      }
      queue.emplace_back(child, depth + 1);
    }
  }
  if (order.size() != 2 * n - 1) {
    return "the tree has " + std::to_string(order.size()) + " nodes instead of 2n-1";
  }
  if (leaves != std::multiset<std::int64_t>(weights.begin(), weights.end())) {
    return "the leaves are not the input weights";
  }
  const auto listed = ParseWeights(result.listing);
  if (!listed || *listed != order) {
    return "the listing is not the tree in breadth-first order";
  }
  std::int64_t optimal = 0;
  for (std::int64_t sum : OptimalMergeSums(weights)) {
    optimal += sum;
  }
  if (pathLength != optimal) {
    return "weighted path length " + std::to_string(pathLength) + " is not the optimum " + std::to_string(optimal);
  }
  return "";
}

}  // namespace

std::string CheckBuild(const std::vector<int>& weights, const BuildResult& result) {
  bool mustRefuse = weights.size() > Capacity;
  for (std::int64_t sum : mustRefuse ? std::vector<std::int64_t>() : OptimalMergeSums(weights)) {
    mustRefuse = mustRefuse || !FitsInt(sum);
  }
  if (mustRefuse || !result.accepted) {
    if (mustRefuse != !result.accepted) {
      return mustRefuse ? "accepted a list it must refuse" : "refused a list it can build";
    }
    if (!result.trace.empty() || !result.listing.empty() || result.root != nullptr) {
      return "a refused list left output or a tree";
    }
    return "";
  }
  if (std::string failure = CheckTrace(weights, result.trace); !failure.empty()) {
    return failure;
  }
  return CheckTree(weights, result);
}

BuildResult CaptureBuild(HuffmanBuilder& builder, std::ostringstream& out, const std::vector<int>& weights) {
  BuildResult result;
  out.str("");
  result.accepted = builder.CreateTree(weights.data(), static_cast<int>(weights.size()));
  result.trace = out.str();
  out.str("");
  builder.LevelOrder();
  result.listing = out.str();
  result.root = builder.Root();
  return result;
}

std::string BuildAndCheck(const std::vector<int>& weights) {
  std::ostringstream out;
  HuffmanBuilder builder(out);
  return CheckBuild(weights, CaptureBuild(builder, out, weights));
}

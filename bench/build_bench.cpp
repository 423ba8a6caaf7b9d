//===- bench/build_bench.cpp - Cost of a traced Huffman build -------------===//
///
/// \file
/// Times HuffmanBuilder::CreateTree for 7, 25, 50 and 100 weights, its trace
/// written to a stream that accepts and drops every byte, beside a
/// std::priority_queue Huffman build of the same weights without a trace. The
/// per_weight counter is the time per weight.
///
//===----------------------------------------------------------------------===//
#include "tree/huffman_builder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <queue>
#include <random>
#include <streambuf>
#include <vector>

namespace {

/// A stream buffer that takes everything written to it and keeps nothing, so
/// the trace is formatted and written in full but costs no I/O.
class DiscardBuffer : public std::streambuf {
protected:
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
  std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
};

std::vector<int> Weights(std::int64_t n) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> weight(0, 1000);
  std::vector<int> weights(static_cast<std::size_t>(n));
  for (int& w : weights) {
    w = weight(rng);
  }
  return weights;
}

void PerWeight(benchmark::State& state) {
  state.counters["per_weight"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CreateTree(benchmark::State& state) {
  const std::vector<int> weights = Weights(state.range(0));
  DiscardBuffer buffer;
  std::ostream discard(&buffer);
  for (auto _ : state) {
    HuffmanBuilder builder(discard);
    benchmark::DoNotOptimize(builder.CreateTree(weights.data(), static_cast<int>(weights.size())));
    benchmark::DoNotOptimize(builder.Root());
  }
  PerWeight(state);
}

void BM_PriorityQueueReference(benchmark::State& state) {
  const std::vector<int> weights = Weights(state.range(0));
  for (auto _ : state) {
    std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> queue(weights.begin(), weights.end());
    std::int64_t cost = 0;
    while (queue.size() > 1) {
      const std::int64_t a = queue.top();
      queue.pop();
      const std::int64_t b = queue.top();
      queue.pop();
      cost += a + b;
      queue.push(a + b);
    }
    benchmark::DoNotOptimize(cost);
  }
  PerWeight(state);
}

BENCHMARK(BM_CreateTree)->Arg(7)->Arg(25)->Arg(50)->Arg(100);
BENCHMARK(BM_PriorityQueueReference)->Arg(7)->Arg(25)->Arg(50)->Arg(100);

}  // namespace

BENCHMARK_MAIN();

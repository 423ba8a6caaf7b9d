//===- pack/block_pipeline_tbb.cpp - The blocks of a file on every core ---===//
///
/// \file
/// The pipeline on oneTBB's parallel_pipeline in an arena of the threads
/// asked for: a serial in-order filter that reads, a parallel one that
/// codes, a serial in-order one that writes, with as many tokens as slots,
/// so that no more blocks are in flight than there are slots. One thread
/// runs the stages in a loop, without the scheduler. Under
/// ThreadSanitizer, the order oneTBB keeps between the stages is told to it
/// (it cannot see into the library, which is not built for it): a serial
/// stage's call after its last one, a block's stage after the one before,
/// a block read into a slot after the last one written from it, and every
/// call after the start and before the end.
///
//===----------------------------------------------------------------------===//
#include "pack/block_pipeline.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <initializer_list>
#include <new>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define HUFFMAN_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HUFFMAN_TSAN 1
#endif
#endif
#if defined(HUFFMAN_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace {

/// A stage's call as ThreadSanitizer sees it, from its making to its end:
/// after what was done before the releases of \p after, and before what is
/// done after the acquires of \p before. Nothing elsewhere.
#if defined(HUFFMAN_TSAN)
class Ordered {
public:
  Ordered(std::initializer_list<const void*> after, std::initializer_list<const void*> before) {
    for (const void* order : after) {
      __tsan_acquire(const_cast<void*>(order));
    }
    for (const void* order : before) {
      releases[count++] = order;  // kept: the list's own array ends with the call
    }
  }
  Ordered(const Ordered&) = delete;
  Ordered& operator=(const Ordered&) = delete;
  ~Ordered() {
    for (std::size_t i = 0; i < count; ++i) {
      __tsan_release(const_cast<void*>(releases[i]));
    }
  }

private:
  std::array<const void*, 3> releases{};
  std::size_t count = 0;
};
#else
class Ordered {
public:
  Ordered(std::initializer_list<const void*> /*after*/, std::initializer_list<const void*> /*before*/) {}
};
#endif

}  // namespace

int PipelineThreads(int requested) {
  return requested > 0 ? requested : std::max(1, oneapi::tbb::info::default_concurrency());
}

std::size_t PipelineSlots(int threads) { return threads == 1 ? 1 : 2 * static_cast<std::size_t>(threads); }

void RunBlockPipeline(const PipelineStages& stages, int threads, std::size_t slots) {
  if (threads == 1 || slots == 1) {
    RunOnOneThread(stages);
    return;
  }
  // With as many tokens as slots, block k is read only when block k - slots
  // has been written (the writer takes them in order), so that its slot,
  // k mod slots, is free.
  std::size_t next = 0;
  std::atomic<bool> stopped{false};  // by the writer, for the reader
  // What ThreadSanitizer is told the order is kept by: the start and the
  // end, each serial stage's calls, each slot's stages.
  const char start = 0;
  const char end = 0;
  const char reading = 0;
  const char writing = 0;
  const std::vector<char> slot(slots);
  { const Ordered before{{}, {&start}}; }
  oneapi::tbb::task_arena arena(threads);
  arena.execute([&] {
    oneapi::tbb::parallel_pipeline(
        slots,
        oneapi::tbb::make_filter<void, std::size_t>(oneapi::tbb::filter_mode::serial_in_order,
                                                    [&](oneapi::tbb::flow_control& flow) {
                                                      const Ordered serial{{&start, &reading}, {&reading, &end}};
                                                      const std::size_t at = next++ % slots;
                                                      const Ordered place{{&slot[at]}, {&slot[at]}};
                                                      if (stopped.load(std::memory_order_acquire) || !stages.read(at)) {
                                                        flow.stop();
                                                      }
                                                      return at;
                                                    }) &
            oneapi::tbb::make_filter<std::size_t, std::size_t>(
                oneapi::tbb::filter_mode::parallel,
                [&](std::size_t at) {
                  const Ordered place{{&start, &slot[at]}, {&slot[at], &end}};
                  stages.code(at);
                  return at;
                }) &
            oneapi::tbb::make_filter<std::size_t, void>(oneapi::tbb::filter_mode::serial_in_order, [&](std::size_t at) {
              const Ordered serial{{&start, &writing, &slot[at]}, {&writing, &slot[at], &end}};
              if (!stopped.load(std::memory_order_acquire) && !stages.write(at)) {
                stopped.store(true, std::memory_order_release);
              }
            }));
  });
  const Ordered after{{&end}, {}};
}

struct PipelineThreadsScope::Handle {
  oneapi::tbb::task_scheduler_handle scheduler{oneapi::tbb::attach{}};
};

PipelineThreadsScope::PipelineThreadsScope() : handle(std::make_unique<Handle>()) {}

PipelineThreadsScope::~PipelineThreadsScope() {
  // False when another holds the threads still: they are then left to it.
  static_cast<void>(oneapi::tbb::finalize(handle->scheduler, std::nothrow));
}

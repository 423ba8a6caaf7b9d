//===- pack/block_pipeline_tbb.cpp - The blocks of a file on every core ---===//
///
/// \file
/// The pipeline on oneTBB's parallel_pipeline in an arena of the threads
/// asked for: a serial in-order filter that reads, a parallel one that
/// codes, a serial in-order one that writes, with as many tokens as slots,
/// so that no more blocks are in flight than there are slots. One thread
/// runs the stages in a loop, without the scheduler.
///
//===----------------------------------------------------------------------===//
#include "pack/block_pipeline.h"

#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>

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
  oneapi::tbb::task_arena arena(threads);
  arena.execute([&] {
    oneapi::tbb::parallel_pipeline(
        slots,
        oneapi::tbb::make_filter<void, std::size_t>(oneapi::tbb::filter_mode::serial_in_order,
                                                    [&](oneapi::tbb::flow_control& flow) {
                                                      const std::size_t slot = next++ % slots;
                                                      if (stopped.load(std::memory_order_acquire) ||
                                                          !stages.read(slot)) {
                                                        flow.stop();
                                                      }
                                                      return slot;
                                                    }) &
            oneapi::tbb::make_filter<std::size_t, std::size_t>(oneapi::tbb::filter_mode::parallel,
                                                               [&](std::size_t slot) {
                                                                 stages.code(slot);
                                                                 return slot;
                                                               }) &
            oneapi::tbb::make_filter<std::size_t, void>(oneapi::tbb::filter_mode::serial_in_order,
                                                        [&](std::size_t slot) {
                                                          if (!stopped.load(std::memory_order_acquire) &&
                                                              !stages.write(slot)) {
                                                            stopped.store(true, std::memory_order_release);
                                                          }
                                                        }));
  });
}

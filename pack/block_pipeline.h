//===- pack/block_pipeline.h - The blocks of a file, read, coded, written -*- C++ -*-===//
///
/// \file
/// The pipeline that a packing or an unpacking runs its blocks through:
/// a reader that takes them from the input one at a time, in order, a coder
/// that codes or decodes them, several at once on several threads, and a
/// writer that puts them out one at a time, in the order read. Each block
/// in flight has a slot of its own (the caller's buffers for it), and the
/// slots bound the memory: a block is read only into a slot whose block has
/// been written. One interface, two implementations: oneTBB's
/// parallel_pipeline (block_pipeline_tbb.cpp, libtbb-dev), and one thread's
/// loop where a program is built without oneTBB (block_pipeline_serial.cpp);
/// a program chooses by its CMake property HUFFMAN_THREADS.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_PACK_BLOCK_PIPELINE_H
#define HUFFMAN_PACK_BLOCK_PIPELINE_H

#include <cstddef>
#include <functional>
#include <memory>

/// The three stages of a pipeline, each given the slot of its block.
struct PipelineStages {
  /// Reads the next block into its slot; false when there is none (the
  /// input ended, failed or broke the format: nothing more is read, and the
  /// blocks read so far still go through). One call at a time, in order.
  std::function<bool(std::size_t slot)> read;
  /// Codes or decodes the block in its slot. Called on any thread, beside
  /// the other stages and the coding of other slots, once for each block
  /// read; it may touch nothing but its slot and what does not change.
  std::function<void(std::size_t slot)> code;
  /// Writes the block in its slot; false stops the pipeline: no block after
  /// it is written, and no more is read. One call at a time, in the order
  /// of reading.
  std::function<bool(std::size_t slot)> write;
};

/// The threads a pipeline runs on for a request of \p requested: that many
/// (0: one for each core the process may use), and 1 where the program is
/// built without a threaded pipeline. O(1).
int PipelineThreads(int requested);

/// The slots a pipeline of \p threads threads keeps: a few blocks in flight
/// for each thread, so that none waits for the reader or the writer while
/// another block is being coded. O(1).
std::size_t PipelineSlots(int threads);

/// Runs \p stages on the calling thread, in one slot: each block read,
/// coded and written in turn. O(blocks).
inline void RunOnOneThread(const PipelineStages& stages) {
  while (stages.read(0)) {
    stages.code(0);
    if (!stages.write(0)) {
      return;
    }
  }
}

/// Runs \p stages over the slots 0 to \p slots - 1 on \p threads threads
/// (PipelineThreads) until the reader has no more or the writer stops it:
/// block k (from 0) is read into slot k mod \p slots, and the blocks are
/// written in the order read, each after it is coded. An exception thrown
/// by a stage ends the pipeline and comes out of it. O(blocks).
void RunBlockPipeline(const PipelineStages& stages, int threads, std::size_t slots);

/// The pipeline's threads for as long as it lives: at its end it waits for
/// them to end (where they are oneTBB's), so that none outlives the program
/// and nothing of theirs is left (valgrind sees every block freed). A
/// program that runs pipelines on several threads makes one first thing in
/// main and keeps it to its end. Not copyable. O(1) to make; its end waits
/// for the threads' work to end.
class PipelineThreadsScope {
public:
  PipelineThreadsScope();
  PipelineThreadsScope(const PipelineThreadsScope&) = delete;
  PipelineThreadsScope& operator=(const PipelineThreadsScope&) = delete;
  ~PipelineThreadsScope();

private:
  struct Handle;
  std::unique_ptr<Handle> handle;  // oneTBB's hold on its threads, where there are any
};

#endif  // HUFFMAN_PACK_BLOCK_PIPELINE_H

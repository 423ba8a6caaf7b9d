//===- pack/block_pipeline_serial.cpp - The blocks of a file on one thread ===//
///
/// \file
/// The pipeline of a program built without oneTBB: each block read, coded
/// and written in turn, in one slot, on the calling thread.
///
//===----------------------------------------------------------------------===//
#include "pack/block_pipeline.h"

int PipelineThreads(int /*requested*/) { return 1; }

std::size_t PipelineSlots(int /*threads*/) { return 1; }

void RunBlockPipeline(const PipelineStages& stages, int /*threads*/, std::size_t /*slots*/) { RunOnOneThread(stages); }

struct PipelineThreadsScope::Handle {};

PipelineThreadsScope::PipelineThreadsScope() = default;

PipelineThreadsScope::~PipelineThreadsScope() = default;

//===- tests/out_of_memory_test.cpp - Every allocation of a run failing ---===//
///
/// \file
/// huffman-trace run in this process with one of its allocations failing, each
/// in turn: the run must end with the one line of a lack of memory and status
/// 2, or, where the program does without what it could not get, as it ends
/// with all of it. The program's operator new is replaced here to fail when
/// told to; this file is a test program of its own so that no other test
/// shares it.
///
//===----------------------------------------------------------------------===//
#include "app/trace_cli.h"
#include "text_util.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::size_t allocationsMade = 0;    // since the count was last started
std::size_t failingAllocation = 0;  // the one to fail, counted from 1; 0 for none

}  // namespace

void* operator new(std::size_t size) {
  if (++allocationsMade == failingAllocation) {
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

// The other forms go through the two above, so that every allocation is
// counted and each block is released by the allocator that made it (a
// sanitizer would otherwise make the forms not replaced here with its own,
// and find them released by free).
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }

/// A run cut off inside a build leaves the tree's nodes made so far
/// unreleased: the builder (huffman's own) releases a finished tree, and the
/// program ends right after with status 2, which takes them back. Leaks are
/// not looked for in this program (LeakSanitizer asks this at exit).
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizer's own hook
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

/// An output buffer that allocates nothing while it is written, as a
/// process's standard streams do not: its room is taken when it is made, and
/// what does not fit is refused.
class RoomBuffer : public std::streambuf {
public:
  RoomBuffer() { Empty(); }
  /// Takes back what was written. O(1).
  void Empty() { setp(room.data(), room.data() + room.size()); }
  [[nodiscard]] std::string Text() const { return {pbase(), pptr()}; }

private:
  std::vector<char> room = std::vector<char>(std::size_t{1} << 21U);  // a page of 100 weights, and more
};

struct RunResult {
  int status = 0;
  std::string out;
  std::string err;
  std::size_t allocations = 0;  // the allocations the run made
};

/// Runs huffman-trace on \p args with its allocation number \p failing (0 for
/// none) failing. O(the run).
RunResult RunFailing(const std::vector<std::string>& args, std::size_t failing) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  static RoomBuffer outBuffer;
  static RoomBuffer errBuffer;
  outBuffer.Empty();
  errBuffer.Empty();
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  RunResult run;
  allocationsMade = 0;
  failingAllocation = failing;
  run.status = RunTrace(views, out, err, LabelEncoding::Utf8);
  failingAllocation = 0;
  run.allocations = allocationsMade;
  run.out = outBuffer.Text();
  run.err = errBuffer.Text();
  return run;
}

TEST(OutOfMemory, EveryAllocationThatFailsEndsTheRunWithOneLine) {
  const ScratchFile file("abracadabra, 哈夫曼\n");
  const std::string trace = "GetMinNode()后得到的堆：5 \nGetMinNode()后得到的堆：\n插入父节点之后的堆：7 \n\n7 2 5 \n";
  const std::string english = "huffman-trace: out of memory\n";
  struct Case {
    std::vector<std::string> args;
    std::string said;  // the line of a lack of memory once the options are read
  };
  const Case cases[] = {
      {{"--codes", "3", "1", "2"}, english},
      {{"--dot", "3", "1", "2"}, english},
      {{"--json", "--text", "abracadabra"}, english},
      {{"--html", "5", "2"}, english},
      {{"--file", file.path, "--encode"}, english},
      {{"--text", "abracadabra", "--decode", "0111100"}, english},
      {{"--check-text", trace, "5", "2"}, english},
      {{"--check-text", trace, "--json", "5", "2"}, english},
      {{"--check-text", "2 5\n", "--language", "zh", "5", "2"}, "huffman-trace: 内存不足\n"},
      {{"--compress", "--file", file.path}, english},
      {{"--decompress", "--file", GOLDEN_DIR "/huffman.out.hp"}, english},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    const RunResult whole = RunFailing(c.args, 0);
    ASSERT_GT(whole.allocations, 0U);
    std::size_t said = 0;
    for (std::size_t k = 1; k <= whole.allocations; ++k) {
      const RunResult run = RunFailing(c.args, k);
      if (run.status == whole.status && run.out == whole.out && run.err == whole.err) {
        continue;  // done without it
      }
      EXPECT_EQ(run.status, 2) << "allocation " << k;
      // While the options are read, their language is not known yet.
      EXPECT_TRUE(run.err == c.said || run.err == english) << "allocation " << k << ": " << run.err;
      said += run.err == c.said ? 1 : 0;
    }
    EXPECT_GT(said, 0U);
  }
}

}  // namespace

// Memory freed inside the heap, between blocks still in use, goes back to
// the system only when it is asked for: the servers ask once they let a pair
// or a page go.
#include "tools/input/freed_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <unistd.h>
#define LORVENA_GLIBC_HEAP 1
#endif

namespace lorvena {
namespace {

#ifdef LORVENA_GLIBC_HEAP
int64_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}
#endif

TEST(FreedMemory, GoesBackToTheSystemWhenAskedFor) {
#ifndef LORVENA_GLIBC_HEAP
  GTEST_SKIP() << "only glibc's own heap keeps what is freed";
#else
  // 64 MiB in blocks the heap holds (each far below the size it maps alone),
  // every sixteenth kept so that the free ones cannot fall off the heap's top.
  constexpr size_t kBlock = 4096, kBlocks = 16384, kKeepEvery = 16;
  std::vector<char*> blocks(kBlocks);
  for (char*& b : blocks) {
    b = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(b, nullptr);
    for (size_t i = 0; i < kBlock; i += 512) static_cast<volatile char*>(b)[i] = 1;
  }
  for (size_t i = 0; i < kBlocks; ++i)
    if (i % kKeepEvery != 0) std::free(blocks[i]), blocks[i] = nullptr;
  int64_t before = resident_bytes();
  give_back_freed_memory();
  int64_t after = resident_bytes();
  for (char* b : blocks) std::free(b);
  EXPECT_GT(before - after, int64_t{32} << 20) << "resident before " << before << " bytes, after " << after;
#endif
}

}  // namespace
}  // namespace lorvena

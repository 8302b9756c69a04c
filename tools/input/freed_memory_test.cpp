// Memory freed inside the heap, between blocks still in use, goes back to
// the system only when it is asked for: the servers ask once they let a pair
// or a page go. A server's threads share one heap.
#include "tools/input/freed_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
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

// How many heaps the allocator holds, as it tells them.
int heaps() {
  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  malloc_info(0, f);
  std::fclose(f);
  int count = 0;
  for (std::string_view rest(text, size); rest.find("<heap nr=") != std::string_view::npos; ++count)
    rest.remove_prefix(rest.find("<heap nr=") + 1);
  std::free(text);
  return count;
}

// Eight threads that each hold memory while the others do.
void allocate_side_by_side() {
  constexpr int kThreads = 8;
  std::latch all_hold(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&all_hold] {
      std::vector<void*> held;
      for (int i = 0; i < 64; ++i) held.push_back(std::malloc(16 * 1024));
      all_hold.arrive_and_wait();
      for (void* p : held) std::free(p);
    });
  for (std::thread& t : threads) t.join();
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

// In a process of its own, which no earlier thread has given more heaps.
TEST(FreedMemory, AServersThreadsShareOneHeap) {
#ifndef LORVENA_GLIBC_HEAP
  GTEST_SKIP() << "only glibc's own heap is one a thread";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        keep_one_heap();
        allocate_side_by_side();
        std::fprintf(stderr, "heaps: %d\n", heaps());
        std::exit(heaps() == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "heaps: 1\n");
#endif
}

}  // namespace
}  // namespace lorvena

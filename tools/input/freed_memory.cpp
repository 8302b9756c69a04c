#include "tools/input/freed_memory.h"

// Any C library header tells which library this is; glibc's own then gives
// malloc_trim.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lorvena {

void give_back_freed_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void keep_one_heap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace lorvena

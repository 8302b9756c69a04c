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

}  // namespace lorvena

// Memory a long-running server let go of (a closed pair, a page made once)
// handed back to the system, so that its size follows what it holds.
#pragma once

namespace lorvena {

// glibc keeps freed memory in its heap; elsewhere nothing to do.
void give_back_freed_memory();

}  // namespace lorvena

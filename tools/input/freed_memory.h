// Memory a long-running server let go of (a closed pair, a page made once)
// handed back to the system, so that its size follows what it holds.
#pragma once

namespace lorvena {

// glibc keeps freed memory in its heap; elsewhere nothing to do.
void give_back_freed_memory();

// For a server whose threads take turns at large work (a compile, a page):
// one heap for all of them. glibc gives each thread a heap of its own, up to
// eight a processor, and each keeps, scattered, what it once held. Called
// before the threads start; elsewhere nothing to do.
void keep_one_heap();

}  // namespace lorvena

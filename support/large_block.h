// Freeing large blocks without a long wait on one thread: their pages are given
// back to the system on several threads first, so that the final release, which
// one thread does, finds little left to do.
#pragma once

#include <cstddef>

// free(block) of a malloc'd block of `bytes` bytes; from 8 MB
// on, its whole pages are dropped on up to `threads` threads beforehand. The block's
// content is lost from the start of the call.
void FreeLarge(void* block, size_t bytes, int threads);

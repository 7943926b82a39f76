// window_alloc.h - the one seam through which the window layer and the layers
// above it take zero-filled memory, so every out-of-memory path can be tested.
#pragma once
#include <cstddef>

// Zero-filled block of size bytes (at least one byte is taken), or null when
// the memory is not available (or a test made this call fail).
void* wn_alloc_zeroed(size_t size);
// Releases a block from wn_alloc_zeroed; null is allowed.
void wn_free(void* block);

// Test hook: the next n calls of wn_alloc_zeroed succeed, every later one
// fails. A negative n turns failing off (the start state).
void wn_alloc_fail_after(int n);

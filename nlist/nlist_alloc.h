// nlist_alloc.h - the one seam through which the list library takes memory,
// so that every out-of-memory path can be made to happen in a test.
#pragma once
#include <cstddef>

// Which out-of-memory text a failed allocation writes to standard error:
// headers and nodes are "malloc" allocations, data blocks and a sort's work
// array "calloc" ones.
enum LAllocKind { L_ALLOC_MALLOC, L_ALLOC_CALLOC };

// A zero-filled block of size bytes (at least one byte is taken, so a
// zero-size block is not null). On failure (no memory, a negative size, or a
// test made this call fail) writes the kind's text to standard error and
// returns null.
void* lAlloc(long size, LAllocKind kind);
// Releases a block from lAlloc; null is allowed.
void lFree(void* block);

// Test hook: the next n calls of lAlloc succeed and every later one fails.
// A negative n turns failing off (the start state).
void lAllocFailAfter(long n);
// Number of lAlloc calls since the last reset (successful or not).
long lAllocCalls();
// Turns failing off and clears the call count.
void lAllocReset();

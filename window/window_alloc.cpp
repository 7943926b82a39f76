// window_alloc.cpp - zero-filled allocation with a failure switch for tests.
#include "window/window_alloc.h"

#include <cstdlib>

static int allowed = -1;  // calls left before failing; negative = never fail

void* wn_alloc_zeroed(size_t size)
{
    if (allowed == 0)
        return nullptr;
    if (allowed > 0)
        allowed--;
    return std::calloc(size == 0 ? 1 : size, 1);
}

void wn_free(void* block) { std::free(block); }

void wn_alloc_fail_after(int n) { allowed = n < 0 ? -1 : n; }

// nlist_alloc.cpp - the list library's allocation seam.
#include "nlist/nlist_alloc.h"

#include <cstdio>
#include <cstdlib>

namespace {
long failAfter = -1;  // calls left before failing; negative: never fail
long calls = 0;
}  // namespace

void* lAlloc(long size, LAllocKind kind)
{
    ++calls;
    void* block = nullptr;
    bool refuse = false;
    if (failAfter == 0)
        refuse = true;
    else if (failAfter > 0)
        --failAfter;
    if (!refuse && size >= 0)
        block = std::calloc(1, size > 0 ? static_cast<size_t>(size) : 1);
    if (block == nullptr)
        std::fputs(kind == L_ALLOC_MALLOC ? "No more memory for malloc().\n"
                                          : "No more memory for calloc().\n",
                   stderr);
    return block;
}

void lFree(void* block)
{
    std::free(block);
}

void lAllocFailAfter(long n)
{
    failAfter = n < 0 ? -1 : n;
}

long lAllocCalls()
{
    return calls;
}

void lAllocReset()
{
    failAfter = -1;
    calls = 0;
}

// nlist_alloc.cpp - the list library's allocation seam.
//
// Small blocks (nodes and short data, up to 64 bytes) that lFree releases are
// kept on per-size free lists and handed out again, zero-filled, by lAlloc. A
// caller that builds and deletes lists of many small nodes over and over (the
// lookup rebuilds its entry list for every callsign) then pays for the heap
// once instead of for every node. Each block carries a 16-byte prefix that
// records its size class; the caller's part stays 16-byte aligned. Under
// AddressSanitizer a kept block is poisoned, so a use after lFree is still
// reported.
#include "nlist/nlist_alloc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define NLIST_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define NLIST_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define NLIST_POISON(p, n) ((void)(p), (void)(n))
#define NLIST_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

long failAfter = -1;  // calls left before failing; negative: never fail
long calls = 0;

constexpr size_t kPrefix = 16;      // size class in byte 0, free-list link at 8
constexpr size_t kClassBytes = 16;  // class c holds blocks of c * 16 bytes
constexpr size_t kClasses = 4;      // so blocks up to 64 bytes are kept
constexpr long kKeepPerClass = 8192;

unsigned char* freeList[kClasses + 1];
long freeCount[kClasses + 1];

unsigned char*& linkOf(unsigned char* raw) { return *reinterpret_cast<unsigned char**>(raw + 8); }

// Size class of a block of bytes: 1..kClasses, or 0 for a block not kept.
size_t classOf(size_t bytes) { return bytes <= kClasses * kClassBytes ? (bytes + kClassBytes - 1) / kClassBytes : 0; }

void* take(size_t bytes)
{
    const size_t cls = classOf(bytes);
    const size_t usable = cls != 0 ? cls * kClassBytes : bytes;
    unsigned char* raw = nullptr;
    if (cls != 0 && freeList[cls] != nullptr) {
        raw = freeList[cls];
        NLIST_UNPOISON(raw + kPrefix, usable);
        freeList[cls] = linkOf(raw);
        --freeCount[cls];
    } else {
        raw = static_cast<unsigned char*>(std::malloc(kPrefix + usable));
        if (raw == nullptr)
            return nullptr;
    }
    raw[0] = static_cast<unsigned char>(cls);
    std::memset(raw + kPrefix, 0, usable);
    return raw + kPrefix;
}

void drain()
{
    for (size_t cls = 1; cls <= kClasses; ++cls) {
        while (freeList[cls] != nullptr) {
            unsigned char* raw = freeList[cls];
            freeList[cls] = linkOf(raw);
            std::free(raw);
        }
        freeCount[cls] = 0;
    }
}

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
        block = take(size > 0 ? static_cast<size_t>(size) : 1);
    if (block == nullptr)
        std::fputs(kind == L_ALLOC_MALLOC ? "No more memory for malloc().\n" : "No more memory for calloc().\n",
                   stderr);
    return block;
}

void lFree(void* block)
{
    if (block == nullptr)
        return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kPrefix;
    const size_t cls = raw[0];
    if (cls == 0 || freeCount[cls] >= kKeepPerClass) {
        std::free(raw);
        return;
    }
    NLIST_POISON(raw + kPrefix, cls * kClassBytes);
    linkOf(raw) = freeList[cls];
    freeList[cls] = raw;
    ++freeCount[cls];
}

void lAllocFailAfter(long n) { failAfter = n < 0 ? -1 : n; }

long lAllocCalls() { return calls; }

void lAllocReset()
{
    failAfter = -1;
    calls = 0;
    drain();
}

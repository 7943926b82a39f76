// help_line_store.cpp - line texts kept in large blocks. A 32,000-line file
// stored line by line took 32,000 allocations, each with its own header and
// rounding, and as many releases at the end of the view (2 ms of its 2.5);
// a block holds a few hundred lines.
#include "help/help_line_store.h"

#include <cstdint>
#include <cstring>

#include "help/help_doc.h"
#include "window/window_alloc.h"

#if defined(__SANITIZE_ADDRESS__)
#define KOV_LINE_STORE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOV_LINE_STORE_ASAN 1
#endif
#endif

#if defined(KOV_LINE_STORE_ASAN)
#include <sanitizer/asan_interface.h>
#define KOV_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define KOV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define KOV_POISON(p, n) ((void)(p), (void)(n))
#define KOV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr size_t block_size = HLP_LINE_BLOCK_SIZE;
constexpr size_t line_alignment = 8;

struct LineBlock {
    LineBlock* next;  // the block filled before this one
    size_t used;      // bytes of text given out
    alignas(line_alignment) char text[block_size];
};

}  // namespace

char* hlp_store_line(HelpDoc* doc, const char* text, size_t length)
{
    // Lines start on 8-byte boundaries, so that under the address sanitizer
    // the bytes between two lines can be fenced off and a read past a
    // line's end is caught as it would be in a block of its own.
    const size_t need = (length + 2 + line_alignment - 1) & ~(line_alignment - 1);
    auto* block = static_cast<LineBlock*>(doc->line_blocks);
    if (!block || block_size - block->used < need) {
        auto* fresh = static_cast<LineBlock*>(wn_alloc_zeroed(sizeof(LineBlock)));
        if (!fresh)
            return nullptr;
        KOV_POISON(fresh->text, block_size);
        fresh->next = block;
        doc->line_blocks = fresh;
        block = fresh;
    }
    char* stored = block->text + block->used;
    block->used += need;
    KOV_UNPOISON(stored, length + 2);
    if (text)
        std::memcpy(stored, text, length);  // the block came zeroed: the zero bytes are there
    return stored;
}

void hlp_release_lines(HelpDoc* doc)
{
    auto* block = static_cast<LineBlock*>(doc->line_blocks);
    while (block) {
        LineBlock* next = block->next;
        KOV_UNPOISON(block->text, block_size);
        wn_free(block);
        block = next;
    }
    doc->line_blocks = nullptr;
}

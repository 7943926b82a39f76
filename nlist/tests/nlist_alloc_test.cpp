// nlist_alloc_test.cpp - every out-of-memory path of the library, made to
// happen through the allocation seam: the exact text on standard error, -17,
// and the lists as they were.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "nlist/tests/nlist_test_util.h"
#include "testing/scratch_dir.h"

namespace {

using V = std::vector<int32_t>;
// The whole captured standard-error text is compared to one of these two strings, so a failure
// path that prints more, prints less, or drops the newline fails the test.
const char kMalloc[] = "No more memory for malloc().\n";
const char kCalloc[] = "No more memory for calloc().\n";

using AllocTest = ListTest;

// This is a three-way comparison in the form lSort expects: 1 when equal, 2 when a is smaller, 3
// when a is larger. With L_ASCENDING, a node goes after another exactly when this answers 3. The
// values are copied out with memcpy, so the data pointers need no int32_t alignment.
int byValue(const void* a, const void* b)
{
    int32_t x, y;
    memcpy(&x, a, 4);
    memcpy(&y, b, 4);
    return x == y ? 1 : x < y ? 2 : 3;
}

// Runs op with the n-th allocation from now failing; returns op's result and
// what it wrote to standard error.
std::pair<int, std::string> failingAt(long n, const std::function<int()>& op)
{
    lAllocFailAfter(n);
    testing::internal::CaptureStderr();
    int rc = op();
    std::string err = testing::internal::GetCapturedStderr();
    // Injection is switched off again before returning, so allocations made later by the test or
    // by teardown succeed.
    lAllocFailAfter(-1);
    return {rc, err};
}

// How many allocations op makes when nothing fails (op runs on a fresh
// table built by setup).
long allocationsOf(const std::function<void()>& setup, const std::function<int()>& op)
{
    lReset();
    setup();
    long before = lAllocCalls();
    // The unfailing run must succeed; otherwise the count would not describe the path that the
    // later failing runs walk.
    EXPECT_GE(op(), 0);
    long count = lAllocCalls() - before;
    // The table is reset on both sides, so each count starts and ends on an empty table, apart
    // from the test's other lists.
    lReset();
    return count;
}

// Counts the entries of /proc/self/fd, which include the dot entries and the descriptor opendir
// holds. Those extras are the same on every call, so only differences matter. Without /proc it
// returns 0, and the comparison holds trivially.
int openDescriptors()
{
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d) != nullptr) ++count;
        closedir(d);
    }
    return count;
}

TEST_F(AllocTest, DefiningAListWithoutMemory)
{
    ASSERT_EQ(lDef(L_SINGLY, L_LINEAR), 1);  // firstlist: no allocation
    // Allocation 0 is the new header. It fails, so lDef must report L_ERR_NOMEM and chain nothing
    // after firstlist.
    auto [rc, err] = failingAt(0, [] { return lDef(L_DOUBLY, L_LINEAR); });
    EXPECT_EQ(rc, L_ERR_NOMEM);
    EXPECT_EQ(err, kMalloc);
    EXPECT_EQ(firstlist.nxt, nullptr);
    EXPECT_EQ(idMax, 2);
    // The failed attempt used up no id, so the retry still gets 2.
    EXPECT_EQ(lDef(L_DOUBLY, L_LINEAR), 2);
    // A freed header is used again without any allocation.
    ASSERT_EQ(lDel(2), 0);
    // The header freed by lDel is taken again, so the armed failure never fires: the result is id
    // 2 and nothing is printed.
    auto [rc2, err2] = failingAt(0, [] { return lDef(L_SINGLY, L_CIRCULAR); });
    EXPECT_EQ(rc2, 2);
    EXPECT_EQ(err2, "");
}

TEST_F(AllocTest, InsertingWithoutMemoryLeavesTheListAlone)
{
    struct Case {
        long failAt;
        const char* text;
    } cases[] = {{0, kMalloc}, {1, kCalloc}};
    for (const ListKind& kind : kAllKinds) {
        for (const Case& c : cases) {
            lReset();
            int16_t id = makeList(kind.sd, kind.cc, {1, 2, 3});
            // Puts the cursor on the middle node, so L_BEFORE and L_AFTER aim inside the list and
            // the cursor check below has meaning.
            ASSERT_EQ(lInfoIndxNode(id, 2, nullptr, nullptr), 0);
            for (int16_t where : {L_FIRST, L_BEFORE, L_AFTER, L_LAST}) {
                int32_t x = 9;
                auto [rc, err] = failingAt(c.failAt, [&] { return lInsNode(id, where, &x, 4, 0); });
                EXPECT_EQ(rc, L_ERR_NOMEM) << kind.name << " where " << where;
                EXPECT_EQ(err, c.text) << kind.name << " where " << where;
                EXPECT_EQ(values(id), (V{1, 2, 3})) << kind.name;
                EXPECT_EQ(currentValue(id), 2) << kind.name;
                EXPECT_EQ(linkProblems(id), "") << kind.name;
            }
        }
    }
    // Into an empty list, too.
    lReset();
    int16_t empty = static_cast<int16_t>(lDef(L_DOUBLY, L_CIRCULAR));
    int32_t x = 1;
    auto [rc, err] = failingAt(1, [&] { return lInsNode(empty, L_LAST, &x, 4, 0); });
    EXPECT_EQ(rc, L_ERR_NOMEM);
    EXPECT_EQ(err, kCalloc);
    EXPECT_EQ(lSize(empty), 0);
    EXPECT_EQ(linkProblems(empty), "");
}

TEST_F(AllocTest, NegativeSizeCannotBeAllocated)
{
    int16_t id = makeList(L_SINGLY, L_LINEAR, {1});
    char b[4] = {};
    // failingAt(-1) arms no failure. A negative size is refused by the allocator itself, with the
    // calloc text and L_ERR_NOMEM, for both insert and update.
    auto [rc, err] = failingAt(-1, [&] { return lInsNode(id, L_LAST, b, -4, 0); });
    EXPECT_EQ(rc, L_ERR_NOMEM);
    EXPECT_EQ(err, kCalloc);
    auto [rc2, err2] = failingAt(-1, [&] { return lUpdNode(id, b, -1, 0); });
    EXPECT_EQ(rc2, L_ERR_NOMEM);
    EXPECT_EQ(err2, kCalloc);
    EXPECT_EQ(values(id), (V{1}));
}

TEST_F(AllocTest, UpdatingWithoutMemoryKeepsTheOldNode)
{
    int16_t id = makeList(L_DOUBLY, L_LINEAR, {1, 2, 3});
    ASSERT_EQ(lInfoIndxNode(id, 2, nullptr, nullptr), 0);
    const char longer[8] = "1234567";
    // Growing the data from 4 to 8 bytes needs a new block. When that allocation fails, the
    // current node's size, flag and data must all be the old ones.
    auto [rc, err] = failingAt(0, [&] { return lUpdNode(id, longer, 8, 77); });
    EXPECT_EQ(rc, L_ERR_NOMEM);
    EXPECT_EQ(err, kCalloc);
    int16_t size = 0, flag = 0;
    ASSERT_EQ(lInfoNode(id, L_CURRENT, &size, &flag), 0);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(flag, 2);
    int32_t out = 0;
    // Node 2 of 3 is in the middle, so the position code is L_POS_MIDDLE.
    EXPECT_EQ(lGetNode(id, L_CURRENT, &out, 4), L_POS_MIDDLE) << "the node still has its data";
    EXPECT_EQ(out, 2);
    // The same size needs no memory.
    int32_t same = 20;
    // The size is unchanged, so the existing block is reused and the armed failure at allocation 0
    // is never reached.
    auto [rc2, err2] = failingAt(0, [&] { return lUpdIndxNode(id, 2, &same, 4, 5); });
    EXPECT_EQ(rc2, 0);
    EXPECT_EQ(err2, "");
    EXPECT_EQ(values(id), (V{1, 20, 3}));
}

TEST_F(AllocTest, SortingWithoutMemoryLeavesTheListAlone)
{
    // Twelve values with duplicates (5 and 3 appear twice), so every method meets equal keys.
    const V start = {5, 3, 8, 1, 9, 2, 7, 4, 6, 0, 5, 3};
    for (int16_t method = L_SORT_EXCHANGE; method <= L_SORT_SELECTION; ++method) {
        for (const ListKind& kind : kAllKinds) {
            auto setup = [&] { makeList(kind.sd, kind.cc, start); };
            auto op = [&] { return lSort(1, L_ASCENDING, method, byValue); };
            long total = allocationsOf(setup, op);
            ASSERT_GE(total, 1);
            if (method != L_SORT_QUICK) {
                // Quicksort also allocates its stack list (a header plus one entry per pushed pair
                // of bounds), so its total depends on the data. The other methods need only the
                // work array.
                EXPECT_EQ(total, 1) << "only the work array";
            }
            // Fails each allocation of the sort in turn, from the work array to the last stack
            // push. After each failure the list must keep its original order and links.
            for (long n = 0; n < total; ++n) {
                lReset();
                setup();
                auto [rc, err] = failingAt(n, op);
                SCOPED_TRACE(testing::Message() << kind.name << ", method " << method << ", allocation " << n);
                EXPECT_EQ(rc, L_ERR_NOMEM);
                EXPECT_TRUE(err == kMalloc || err == kCalloc) << err;
                EXPECT_EQ(values(1), start);
                EXPECT_EQ(linkProblems(1), "");
                // A header whose sd is 0 is free, so the quicksort's stack list must have been
                // deleted on every failure.
                EXPECT_EQ(firstlist.nxt == nullptr || firstlist.nxt->sd == 0, true) << "no stack list left";
            }
        }
    }
}

TEST_F(AllocTest, QuicksortStackHeaderWithoutMemory)
{
    makeList(L_SINGLY, L_LINEAR, {3, 1, 2});
    // Allocation 0 is the work array, 1 the stack's header.
    auto [rc, err] = failingAt(1, [] { return lSort(1, L_ASCENDING, L_SORT_QUICK, byValue); });
    EXPECT_EQ(rc, L_ERR_NOMEM);
    EXPECT_EQ(err, kMalloc);
    EXPECT_EQ(values(1), (V{3, 1, 2}));
}

TEST_F(AllocTest, LoadingWithoutMemoryLeavesNoListAndNoOpenFile)
{
    ScratchDir dir("nlist_alloc");
    ASSERT_TRUE(dir.ok());
    const std::string file = dir / "list.dmp";

    // The list has three 4-byte nodes. Per record, the load makes a block, a node and a data
    // allocation: 3 × 3 = 9, plus 1 for a header when firstlist is already taken.
    makeList(L_DOUBLY, L_CIRCULAR, {4, 5, 6});
    ASSERT_EQ(lDump(1, file.c_str()), 0);

    // With list 1 in use the loaded list needs a new header; on an empty
    // table it takes firstlist.
    for (bool needsHeader : {false, true}) {
        auto setup = [&] {
            if (needsHeader)
                lDef(L_SINGLY, L_LINEAR);
        };
        auto op = [&] { return lUndump(file.c_str()); };
        long total = allocationsOf(setup, op);
        EXPECT_EQ(total, needsHeader ? 10 : 9) << "header, then block + node + data per record";
        for (long n = 0; n < total; ++n) {
            lReset();
            setup();
            // Descriptors are counted before each failing load, so a file left open on any failure
            // path changes the count.
            const int fds = openDescriptors();
            auto [rc, err] = failingAt(n, op);
            SCOPED_TRACE(testing::Message() << "allocation " << n << (needsHeader ? ", new header" : ""));
            EXPECT_EQ(rc, L_ERR_NOMEM);
            EXPECT_TRUE(err == kMalloc || err == kCalloc) << err;
            EXPECT_EQ(openDescriptors(), fds) << "the file is closed";
            for (const ListHdr* h = &firstlist; h != nullptr; h = h->nxt) {
                // Only the list defined by setup may remain defined; any other defined header
                // would be a half-loaded list.
                if (h->id != 1 || !needsHeader) {
                    EXPECT_EQ(h->sd, 0) << "list " << h->id << " left behind";
                }
            }
        }
    }
}

TEST_F(AllocTest, ReleasedBlocksComeBackZeroFilled)
{
    // Small blocks are kept after lFree and handed out again: they must come
    // back cleared and aligned, whatever their last user left in them; large
    // ones too.
    for (long size : {1L, 15L, 16L, 17L, 40L, 64L, 65L, 4000L}) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 3; ++i) {
            // Each block is filled with 0xAB after a calloc and then freed, so a reused block that
            // still holds old bytes is caught by the malloc below. The sizes sit just below, at
            // and above 16 and 64, with one large size.
            auto* b = static_cast<unsigned char*>(lAlloc(size, L_ALLOC_CALLOC));
            ASSERT_NE(b, nullptr) << size;
            memset(b, 0xAB, static_cast<size_t>(size));
            blocks.push_back(b);
        }
        for (unsigned char* b : blocks) lFree(b);
        for (int i = 0; i < 3; ++i) {
            auto* b = static_cast<unsigned char*>(lAlloc(size, L_ALLOC_MALLOC));
            ASSERT_NE(b, nullptr) << size;
            // Even a malloc-mode request must come back zeroed and 16-byte aligned.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u) << size;
            for (long k = 0; k < size; ++k) ASSERT_EQ(b[k], 0) << "size " << size << ", byte " << k;
            blocks[static_cast<size_t>(i)] = b;
        }
        for (unsigned char* b : blocks) lFree(b);
    }
    // A list rebuilt from kept nodes holds exactly its new data.
    int16_t id = makeList(L_DOUBLY, L_LINEAR, {1, 2, 3});
    // Deleting and rebuilding reuses released nodes. The new list must show only 7 and 8, with
    // intact links.
    lDel(id);
    id = makeList(L_DOUBLY, L_LINEAR, {7, 8});
    EXPECT_EQ(values(id), (V{7, 8}));
    EXPECT_EQ(linkProblems(id), "");
}

}  // namespace

// nlist_find_test.cpp - searching by comparison and by flag, in both
// directions, with the cursor rules of each.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "nlist/tests/nlist_test_util.h"

namespace {

using FindTest = ListTest;
using V = std::vector<int32_t>;

// Counts calls to sameInt so a test can prove that no comparison was made.
long calls = 0;

// 0 when the 4-byte key equals the buffer, else 1: a "no" that looks like a
// position code.
int sameInt(const void* key, const void* buffer)
{
    ++calls;
    int32_t k, b;
    memcpy(&k, key, 4);
    memcpy(&b, buffer, 4);
    return k == b ? 0 : 1;
}

// Flags are set apart from the values: flag = 10 * value.
int16_t makeFlagged(int16_t sd, int16_t cc, const V& vals)
{
    // The flag is 10 times the value, so a test can tell from the copied data which node a flag
    // search hit (buffer * 10 == flag).
    int16_t id = static_cast<int16_t>(lDef(sd, cc));
    for (int32_t v : vals) EXPECT_EQ(lInsNode(id, L_LAST, &v, 4, static_cast<int16_t>(10 * v)), 0);
    return id;
}

TEST_F(FindTest, ByComparisonInBothDirections)
{
    struct Case {
        const char* name;
        int16_t sd, cc;
        int16_t cursor;  // 1-based start position of the cursor
        int16_t which;
        int32_t key;
        int expected;
        int16_t cursorAfter;  // 1-based
    } cases[] = {
        {"forward from first finds the first match", L_SINGLY, L_LINEAR, 4, L_FIRST, 2, 0, 2},
        {"match on the first node is 0 forwards", L_DOUBLY, L_LINEAR, 3, L_FIRST, 1, 0, 1},
        {"next from a match finds the last node", L_SINGLY, L_CIRCULAR, 2, L_NEXT, 2, 7, 4},
        {"next skips the current node", L_DOUBLY, L_LINEAR, 2, L_NEXT, 2, 7, 4},
        {"next from last in a linear list", L_DOUBLY, L_LINEAR, 4, L_NEXT, 2, L_ERR_NOMATCH, 4},
        {"next from last in a circular list", L_DOUBLY, L_CIRCULAR, 4, L_NEXT, 1, L_ERR_NOMATCH, 4},
        {"backward from last examines last", L_DOUBLY, L_LINEAR, 1, L_LAST, 2, 0, 4},
        {"backward match on first is 1", L_DOUBLY, L_CIRCULAR, 3, L_LAST, 1, 1, 1},
        {"previous skips the current node", L_DOUBLY, L_LINEAR, 4, L_PREV, 2, 0, 2},
        {"previous from first", L_DOUBLY, L_CIRCULAR, 1, L_PREV, 1, L_ERR_NOMATCH, 1},
        {"no match forward", L_SINGLY, L_LINEAR, 3, L_FIRST, 8, L_ERR_NOMATCH, 3},
        {"no match backward", L_DOUBLY, L_CIRCULAR, 3, L_LAST, 8, L_ERR_NOMATCH, 3},
        {"singly: last matches backward", L_SINGLY, L_LINEAR, 1, L_LAST, 2, 0, 4},
        {"singly: last compared, no match", L_SINGLY, L_LINEAR, 1, L_LAST, 3, L_ERR_NOMATCH, 1},
        {"singly: previous", L_SINGLY, L_LINEAR, 3, L_PREV, 1, L_ERR_SINGLY, 3},
    };
    // In the table, a forward hit returns 0 except on the last node, where it returns 7. A
    // backward hit returns 0 except on the first node, where it returns 1. On no match the cursor
    // stays where it was. Searching backward, a singly linked list compares only its last node,
    // and it refuses L_PREV with L_ERR_SINGLY.
    for (const Case& c : cases) {
        lReset();
        // Value 2 sits at positions 2 and 4, so forward and backward searches hit different nodes.
        int16_t id = makeFlagged(c.sd, c.cc, {1, 2, 3, 2});
        ASSERT_EQ(lInfoIndxNode(id, c.cursor, nullptr, nullptr), 0);
        // -1 marks the buffer as untouched; it is checked only on a hit.
        int32_t buffer = -1;
        EXPECT_EQ(lFndNode(id, c.which, sameInt, &c.key, &buffer, 4), c.expected) << c.name;
        const ListHdr* h = getAddress(id);
        const ListNode* at = h->first;
        // Walks from the first node to the expected one and compares pointers, because value 2
        // appears twice and a value check could not tell positions 2 and 4 apart.
        for (int i = 1; i < c.cursorAfter; ++i) at = at->nxt;
        EXPECT_EQ(h->current, at) << c.name << ": cursor";
        if (c.expected >= 0) {
            EXPECT_EQ(buffer, c.key) << c.name;
        }
    }
}

TEST_F(FindTest, OnlyNodesOfTheRightSizeAreCandidates)
{
    int16_t id = lDef(L_DOUBLY, L_LINEAR);
    // Both nodes hold 7, but only nodes whose size equals the buffer size are compared.
    const int32_t four = 7;
    const int16_t two = 7;
    ASSERT_EQ(lInsNode(id, L_LAST, &four, 4, 1), 0);
    ASSERT_EQ(lInsNode(id, L_LAST, &two, 2, 2), 0);
    ASSERT_EQ(lInsNode(id, L_LAST, &four, 4, 3), 0);
    auto sameShort = [](const void* key, const void* buffer) {
        int16_t k, b;
        memcpy(&k, key, 2);
        memcpy(&b, buffer, 2);
        return k == b ? 0 : 1;
    };
    int16_t buffer = 0;
    // The search hits the node with flag 2, although node 1 also holds 7 in its first bytes,
    // because node 1 is 4 bytes long.
    EXPECT_EQ(lFndNode(id, L_FIRST, sameShort, &two, &buffer, 2), 0);
    int16_t size = 0, flag = 0;
    ASSERT_EQ(lInfoNode(id, L_CURRENT, &size, &flag), 0);
    EXPECT_EQ(flag, 2);
    // No node of size 3: nothing compared at all.
    calls = 0;
    char small[3];
    // No node is 3 bytes long, so sameInt is never called.
    EXPECT_EQ(lFndNode(id, L_FIRST, sameInt, &four, small, 3), L_ERR_NOMATCH);
    EXPECT_EQ(calls, 0);
    // Singly linked, last node of another size: backward search refused.
    int16_t s = lDef(L_SINGLY, L_LINEAR);
    ASSERT_EQ(lInsNode(s, L_LAST, &four, 4, 0), 0);
    ASSERT_EQ(lInsNode(s, L_LAST, &two, 2, 0), 0);
    int32_t b4 = 0;
    // Searching backward on a singly list, only the last node can be examined. When that node has
    // the wrong size, the search is refused with L_ERR_SINGLY rather than answered with no match.
    EXPECT_EQ(lFndNode(s, L_LAST, sameInt, &four, &b4, 4), L_ERR_SINGLY);
}

TEST_F(FindTest, ComparisonSearchChecksInOrder)
{
    int16_t empty = static_cast<int16_t>(lDef(L_DOUBLY, L_LINEAR));
    int16_t id = makeFlagged(L_DOUBLY, L_LINEAR, {1, 2});
    int32_t key = 1, buf = 0;
    // Every call passes a null function, so the codes show the order of checks: id, then empty
    // list, then which, and only then func.
    EXPECT_EQ(lFndNode(9, 3, nullptr, &key, &buf, 4), L_ERR_ID);
    EXPECT_EQ(lFndNode(empty, 3, nullptr, &key, &buf, 4), L_ERR_EMPTY);
    for (int16_t which : {0, 3, 4, 5, 8})
        EXPECT_EQ(lFndNode(id, which, nullptr, &key, &buf, 4), L_ERR_WHICH) << "which " << which;
    EXPECT_EQ(lFndNode(id, L_FIRST, nullptr, &key, &buf, 4), L_ERR_FUNC);
}

TEST_F(FindTest, ByFlag)
{
    struct Case {
        const char* name;
        int16_t sd, cc;
        V vals;
        int16_t cursor;
        int16_t which;
        int16_t flag;
        int expected;
        int16_t cursorAfter;
    } cases[] = {
        {"forward from first", L_SINGLY, L_LINEAR, {1, 2, 3, 2}, 4, L_FIRST, 20, 0, 2},
        {"first node carries it", L_SINGLY, L_LINEAR, {1, 2, 3}, 3, L_FIRST, 10, 1, 1},
        {"absent forward stops on last", L_SINGLY, L_LINEAR, {1, 2, 3}, 1, L_FIRST, 99, L_ERR_NOMATCH, 3},
        {"next starts after current", L_DOUBLY, L_LINEAR, {1, 2, 3, 2}, 2, L_NEXT, 20, 7, 4},
        {"next from last, linear", L_DOUBLY, L_LINEAR, {1, 2, 3}, 3, L_NEXT, 10, L_ERR_NOMATCH, 3},
        {"next from last, circular", L_SINGLY, L_CIRCULAR, {1, 2, 3}, 3, L_NEXT, 10, 1, 1},
        {"backward from last", L_DOUBLY, L_LINEAR, {1, 2, 3, 2}, 1, L_LAST, 20, 7, 4},
        {"previous starts before current", L_DOUBLY, L_CIRCULAR, {1, 2, 3, 2}, 4, L_PREV, 20, 0, 2},
        {"absent backward stops on first", L_DOUBLY, L_LINEAR, {1, 2, 3}, 2, L_LAST, 99, L_ERR_NOMATCH, 1},
        {"previous from first, linear", L_DOUBLY, L_LINEAR, {1, 2}, 1, L_PREV, 10, L_ERR_NOMATCH, 1},
        {"singly backward", L_SINGLY, L_CIRCULAR, {1, 2}, 1, L_LAST, 20, L_ERR_SINGLY, 1},
        {"singly previous has no predecessor", L_SINGLY, L_LINEAR, {1, 2}, 2, L_PREV, 10, L_ERR_NOMATCH, 2},
        {"one node forward", L_DOUBLY, L_LINEAR, {5}, 1, L_FIRST, 50, 7, 1},
        {"one node backward", L_DOUBLY, L_LINEAR, {5}, 1, L_LAST, 50, 1, 1},
    };
    // Unlike the comparison search, a flag search that finds nothing leaves the cursor on the last
    // node it examined: the last node going forward, the first going backward. L_NEXT from the
    // last node of a circular list wraps to the first. L_PREV on a singly list answers no match
    // instead of L_ERR_SINGLY. With one node, a forward hit reports 7 and a backward hit reports
    // 1.
    for (const Case& c : cases) {
        lReset();
        int16_t id = makeFlagged(c.sd, c.cc, c.vals);
        ASSERT_EQ(lInfoIndxNode(id, c.cursor, nullptr, nullptr), 0);
        int32_t buffer = -1;
        EXPECT_EQ(lFndFlagNode(id, c.which, c.flag, &buffer, 4), c.expected) << c.name;
        EXPECT_EQ(currentValue(id), c.vals[c.cursorAfter - 1]) << c.name << ": cursor";
        if (c.expected >= 0) {
            // The copied value times 10 must equal the searched flag, which shows the data came
            // from the flagged node.
            EXPECT_EQ(buffer * 10, c.flag) << c.name;
        }
    }
}

TEST_F(FindTest, ByFlagSizeMismatchAndChecks)
{
    int16_t empty = static_cast<int16_t>(lDef(L_DOUBLY, L_LINEAR));
    int16_t id = makeFlagged(L_DOUBLY, L_LINEAR, {1, 2, 3});
    char small[2] = {'a', 'b'};
    // The buffer holds 2 bytes but the node with flag 20 holds 4. The result is L_ERR_SIZE and no
    // byte is copied, yet the cursor has already moved to that node.
    EXPECT_EQ(lFndFlagNode(id, L_FIRST, 20, small, 2), L_ERR_SIZE);
    EXPECT_EQ(currentValue(id), 2) << "the cursor moved to the flagged node";
    EXPECT_EQ(small[0], 'a');
    // With a bad id or an empty list, which 0 is never looked at, because those checks come first.
    EXPECT_EQ(lFndFlagNode(9, 0, 0, small, 2), L_ERR_ID);
    EXPECT_EQ(lFndFlagNode(empty, 0, 0, small, 2), L_ERR_EMPTY);
    for (int16_t which : {0, 3, 4, 5, 8})
        EXPECT_EQ(lFndFlagNode(id, which, 20, small, 2), L_ERR_WHICH) << "which " << which;
    // The rejected which values leave the cursor where the size mismatch put it.
    EXPECT_EQ(currentValue(id), 2);
}

}  // namespace

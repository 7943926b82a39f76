// nlist_index_test.cpp - reaching, reading, updating and deleting nodes by
// position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nlist/tests/nlist_test_util.h"

namespace {

using IndexTest = ListTest;
using V = std::vector<int32_t>;

// Each case builds the list fresh in every kind from kAllKinds and reads one 1-based position into
// a 4-byte buffer. Positions 0, -1 and one past the end give L_ERR_RANGE. The empty list gives
// L_ERR_EMPTY for position 1, so emptiness is checked before the range.
TEST_F(IndexTest, GetByPosition)
{
    struct Case {
        V vals;
        int16_t index;
        int expected;
    } cases[] = {
        {{1, 2}, 1, L_POS_FIRST},        {{1, 2}, 2, L_POS_LAST},       {{5}, 1, L_POS_LAST},
        {{1, 2, 3, 4}, 3, L_POS_MIDDLE}, {{1, 2, 3, 4}, 4, L_POS_LAST}, {{1, 2}, 0, L_ERR_RANGE},
        {{1, 2}, 3, L_ERR_RANGE},        {{1, 2}, -1, L_ERR_RANGE},     {{}, 1, L_ERR_EMPTY},
    };
    for (const ListKind& kind : kAllKinds) {
        for (const Case& c : cases) {
            // lReset clears the table so every case starts from the same state.
            lReset();
            int16_t id = makeList(kind.sd, kind.cc, c.vals);
            int32_t out = -1;
            SCOPED_TRACE(testing::Message() << kind.name << ", " << c.vals.size() << " nodes, index " << c.index);
            EXPECT_EQ(lGetIndxNode(id, c.index, &out, 4), c.expected);
            // A non-negative expected code counts as a successful read here, and any L_ERR_ code
            // counts as a failure.
            if (c.expected >= 0) {
                // Positions are 1-based, so index 3 of {1, 2, 3, 4} reads vals[2], which is 3.
                EXPECT_EQ(out, c.vals[c.index - 1]);
                EXPECT_EQ(currentValue(id), out);
            } else if (!c.vals.empty()) {
                // makeList leaves the cursor on the last node it appended, so a failed lookup must
                // not have moved it from there.
                EXPECT_EQ(currentValue(id), c.vals.back()) << "the cursor stays";
            }
        }
    }
    // The id is checked before the buffer is touched, so an unknown id fails with L_ERR_ID even
    // with a null buffer.
    EXPECT_EQ(lGetIndxNode(99, 1, nullptr, 4), L_ERR_ID);
}

TEST_F(IndexTest, SizeMismatchHasMovedTheCursor)
{
    int16_t id = makeList(L_SINGLY, L_LINEAR, {1, 2, 3});
    char small[3] = {};
    // A 3-byte buffer cannot take the 4-byte node, so nothing is copied. The cursor has still
    // moved to position 2, as the next line checks.
    EXPECT_EQ(lGetIndxNode(id, 2, small, 3), L_ERR_SIZE);
    EXPECT_EQ(currentValue(id), 2);
    int16_t size = 0, flag = 0;
    // lInfoIndxNode reports the stored size and flag without copying data; the size is 4 because
    // the nodes hold int32_t values.
    EXPECT_EQ(lInfoIndxNode(id, 3, &size, &flag), 0);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(flag, 3);
    // Position 4 of a three-node list is out of range.
    EXPECT_EQ(lInfoIndxNode(id, 4, &size, &flag), L_ERR_RANGE);
}

TEST_F(IndexTest, UpdateAndDeleteByPosition)
{
    for (const ListKind& kind : kAllKinds) {
        lReset();
        int16_t id = makeList(kind.sd, kind.cc, {1, 2, 3, 4});
        int32_t x = 30;
        // Updating position 3 replaces its data with 30 and its flag with 300, and leaves the
        // other nodes as they were.
        ASSERT_EQ(lUpdIndxNode(id, 3, &x, 4, 300), 0) << kind.name;
        EXPECT_EQ(values(id), (V{1, 2, 30, 4})) << kind.name;
        EXPECT_EQ(lUpdIndxNode(id, 5, &x, 4, 0), L_ERR_RANGE) << kind.name;

        // Deleting position 2 from {1, 2, 30, 4} leaves the cursor on the node that followed it,
        // 30.
        ASSERT_EQ(lDelIndxNode(id, 2), 0) << kind.name;
        EXPECT_EQ(values(id), (V{1, 30, 4})) << kind.name;
        EXPECT_EQ(currentValue(id), 30) << kind.name << ": cursor on the successor";
        // The last position has no successor, so after deleting it the cursor goes to the node
        // before it.
        ASSERT_EQ(lDelIndxNode(id, 3), 0) << kind.name;
        EXPECT_EQ(values(id), (V{1, 30})) << kind.name;
        EXPECT_EQ(currentValue(id), 30) << kind.name << ": cursor on the new last node";
        EXPECT_EQ(lDelIndxNode(id, 0), L_ERR_RANGE) << kind.name;
        // Two deletions at position 1 empty the list; the third call then reports L_ERR_EMPTY
        // rather than a range error.
        ASSERT_EQ(lDelIndxNode(id, 1), 0) << kind.name;
        ASSERT_EQ(lDelIndxNode(id, 1), 0) << kind.name;
        EXPECT_EQ(lDelIndxNode(id, 1), L_ERR_EMPTY) << kind.name;
        EXPECT_EQ(linkProblems(id), "") << kind.name;
    }
}

TEST_F(IndexTest, WalkingAListByPositionSeesEveryNode)
{
    // The lookup reads its entry list this way: 1 to lSize.
    V vals;
    for (int i = 0; i < 50; ++i) vals.push_back(i * 3);
    int16_t id = makeList(L_SINGLY, L_LINEAR, vals);
    V seen;
    // lSize is read each round, 50 here, and each read moves the cursor one node on from the last
    // one.
    for (int16_t j = 1; j <= lSize(id); ++j) {
        int32_t out = 0;
        ASSERT_GE(lGetIndxNode(id, j, &out, 4), 0);
        seen.push_back(out);
    }
    EXPECT_EQ(seen, vals);
}

TEST_F(IndexTest, WalkingUpwardsByPositionStepsEachLinkOnce)
{
    // A long entry list read from 1 to lSize must not walk from first for
    // every node: that made a lookup's list search quadratic.
    V vals;
    for (int i = 0; i < 2000; ++i) vals.push_back(i);
    int16_t id = makeList(L_SINGLY, L_LINEAR, vals);
    // lIndexSteps counts the links stepped by positional reads; clearing it means only this upward
    // walk is measured.
    lIndexSteps = 0;
    for (int16_t j = 1; j <= lSize(id); ++j) {
        int32_t out = -1;
        ASSERT_GE(lGetIndxNode(id, j, &out, 4), 0);
        ASSERT_EQ(out, j - 1);
    }
    // Stepping on from the cursor costs about one link per read, well under 2 × 2000. Restarting
    // from first each time would take about 2000 × 1999 / 2 steps, nearly two million.
    EXPECT_LT(lIndexSteps, 2 * static_cast<long>(vals.size()));
    // Going back down starts from first again and still lands right.
    int32_t out = -1;
    // Position 10 lies behind the cursor, which is now at 2000, on a singly list, so the walk
    // restarts from first. Position 10 is neither end, hence L_POS_MIDDLE, and its value is 9.
    EXPECT_EQ(lGetIndxNode(id, 10, &out, 4), L_POS_MIDDLE);
    EXPECT_EQ(out, 9);
}

// Reads the list by position, from position 5 upwards and then from 1, and
// compares with its links.
void expectPositionsMatchLinks(int16_t id, const std::string& what)
{
    // The expected values come from values(id), taken once before any positional read moves the
    // cursor.
    const V expected = values(id);
    std::vector<size_t> order;
    // Starting at 5 reads forward from wherever the change left the cursor, and the second pass
    // from 1 forces a restart at first. For lists shorter than five nodes the first pass is empty.
    for (size_t j = 5; j <= expected.size(); ++j) order.push_back(j);
    for (size_t j = 1; j <= expected.size(); ++j) order.push_back(j);
    for (size_t j : order) {
        int32_t out = -1;
        ASSERT_GE(lGetIndxNode(id, static_cast<int16_t>(j), &out, 4), 0) << what << ", index " << j;
        EXPECT_EQ(out, expected[j - 1]) << what << ", index " << j;
        EXPECT_EQ(currentValue(id), expected[j - 1]) << what << ", index " << j;
    }
}

// Reports equal as 1, x > y as 2 and x < y as 3. A sort asked for L_ASCENDING with it therefore
// puts larger values first, and the sort case turns 0..9 into 9..0.
int cmpDescending(const void* a, const void* b)
{
    int32_t x, y;
    memcpy(&x, a, 4);
    memcpy(&y, b, 4);
    return x == y ? 1 : (x > y ? 2 : 3);
}

TEST_F(IndexTest, PositionsStayRightAfterTheListChanges)
{
    // Each change comes after a read at position 5, with the cursor there:
    // a remembered position from before the change must not be used.
    struct Case {
        const char* what;
        void (*change)(int16_t id);
    } cases[] = {
        {"insert before the current node",
         [](int16_t id) {
             int32_t v = 100;
             lInsNode(id, L_BEFORE, &v, 4, 0);
         }},
        {"insert after the current node",
         [](int16_t id) {
             int32_t v = 100;
             lInsNode(id, L_AFTER, &v, 4, 0);
         }},
        {"insert before the first node",
         [](int16_t id) {
             int32_t v = 100;
             lInsNode(id, L_FIRST, &v, 4, 0);
         }},
        {"insert, then move back to the same node",
         [](int16_t id) {
             int32_t v = 100;
             lInsNode(id, L_FIRST, &v, 4, 0);
             int32_t out;
             // After inserting at the front, the node that was at position 5 is now at 6. Reading
             // 6 puts the cursor back on that same node under a new position.
             lGetIndxNode(id, 6, &out, 4);
         }},
        {"delete the first node", [](int16_t id) { lDelNode(id, L_FIRST); }},
        {"delete the current node", [](int16_t id) { lDelNode(id, L_CURRENT); }},
        {"delete the node at position 2", [](int16_t id) { lDelIndxNode(id, 2); }},
        {"sort descending", [](int16_t id) { lSort(id, L_ASCENDING, L_SORT_EXCHANGE, cmpDescending); }},
        {"delete and define again",
         [](int16_t id) {
             // lDef hands the freed id out again, so id now names a new ten-node list of 50..59.
             // Any position remembered from the deleted list no longer applies.
             lDel(id);
             int16_t again = static_cast<int16_t>(lDef(L_SINGLY, L_LINEAR));
             for (int32_t v = 50; v < 60; ++v) lInsNode(again, L_LAST, &v, 4, 0);
         }},
    };
    for (const ListKind& kind : kAllKinds) {
        for (const Case& c : cases) {
            lReset();
            int16_t id = makeList(kind.sd, kind.cc, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
            int32_t out = -1;
            // Position 5 of ten nodes is neither end, and the read leaves the cursor on the node
            // holding 4.
            ASSERT_EQ(lGetIndxNode(id, 5, &out, 4), L_POS_MIDDLE);
            c.change(id);
            expectPositionsMatchLinks(id, std::string(kind.name) + ", " + c.what);
        }
    }
}

}  // namespace

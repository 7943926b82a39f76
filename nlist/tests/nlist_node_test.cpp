// nlist_node_test.cpp - inserting, moving, reading, updating and deleting
// nodes, over all four kinds of list.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "nlist/tests/nlist_test_util.h"

namespace {

using NodeTest = ListTest;
using V = std::vector<int32_t>;

// Puts the cursor on node index (1-based) without reading it.
void cursorTo(int16_t id, int16_t index) { ASSERT_EQ(lInfoIndxNode(id, index, nullptr, nullptr), 0); }

TEST_F(NodeTest, InsertAtEveryPlaceInEveryKindOfList)
{
    struct Case {
        V start;
        int16_t cursor;  // 1-based, 0 = leave where the build left it
        int16_t where;
        V expected;
    } cases[] = {
        {{}, 0, L_FIRST, {9}},
        {{}, 0, L_BEFORE, {9}},
        {{}, 0, L_AFTER, {9}},
        {{}, 0, L_LAST, {9}},
        {{1, 2, 3}, 2, L_FIRST, {9, 1, 2, 3}},
        {{1, 2, 3}, 2, L_LAST, {1, 2, 3, 9}},
        {{1, 2, 3}, 1, L_BEFORE, {9, 1, 2, 3}},
        {{1, 2, 3}, 2, L_BEFORE, {1, 9, 2, 3}},
        {{1, 2, 3}, 3, L_BEFORE, {1, 2, 9, 3}},
        {{1, 2, 3}, 1, L_AFTER, {1, 9, 2, 3}},
        {{1, 2, 3}, 2, L_AFTER, {1, 2, 9, 3}},
        {{1, 2, 3}, 3, L_AFTER, {1, 2, 3, 9}},
        {{1}, 1, L_BEFORE, {9, 1}},
        {{1}, 1, L_AFTER, {1, 9}},
    };
    for (const ListKind& kind : kAllKinds) {
        for (const Case& c : cases) {
            lReset();
            int16_t id = makeList(kind.sd, kind.cc, c.start);
            // With cursor 0 the cursor stays where makeList left it, on the last node; an empty
            // list has no cursor node at all.
            if (c.cursor > 0)
                cursorTo(id, c.cursor);
            int32_t nine = 9;
            SCOPED_TRACE(testing::Message() << kind.name << ", " << c.start.size() << " nodes, cursor " << c.cursor
                                            << ", where " << c.where);
            // An empty list takes the node as its only node, whatever the where-code. On a
            // one-node list L_BEFORE and L_AFTER put it at the head and the tail.
            ASSERT_EQ(lInsNode(id, c.where, &nine, 4, 90), 0);
            EXPECT_EQ(values(id), c.expected);
            // Every insert makes the new node current, so a following L_AFTER or L_BEFORE works
            // relative to it.
            EXPECT_EQ(currentValue(id), 9) << "the new node is current";
            EXPECT_EQ(lSize(id), static_cast<int>(c.expected.size()));
            // linkProblems returns an empty string when it finds nothing wrong with the list's
            // links.
            EXPECT_EQ(linkProblems(id), "");
        }
    }
}

TEST_F(NodeTest, BadWhereCodesLeaveTheListAlone)
{
    // Both an empty list and a three-node circular list are tried, so the where-codes are rejected
    // whether or not a current node exists.
    int16_t empty = makeList(L_DOUBLY, L_LINEAR, {});
    int16_t three = makeList(L_SINGLY, L_CIRCULAR, {1, 2, 3});
    cursorTo(three, 2);
    int32_t x = 5;
    // Each of these where-codes gives L_ERR_WHERE and inserts nothing, which the checks after the
    // loop confirm.
    for (int16_t where : {0, 2, 4, 6, 8, -1}) {
        EXPECT_EQ(lInsNode(empty, where, &x, 4, 0), L_ERR_WHERE) << "where " << where;
        EXPECT_EQ(lInsNode(three, where, &x, 4, 0), L_ERR_WHERE) << "where " << where;
    }
    EXPECT_EQ(lSize(empty), 0);
    EXPECT_EQ(values(three), (V{1, 2, 3}));
    EXPECT_EQ(currentValue(three), 2);
    // Id 77 is unknown, so L_ERR_ID comes back before the where-code 9 is looked at.
    EXPECT_EQ(lInsNode(77, 9, &x, 4, 0), L_ERR_ID) << "the id is checked first";
}

TEST_F(NodeTest, InsertedDataIsACopy)
{
    int16_t id = lDef(L_SINGLY, L_LINEAR);
    char text[6] = "hello";
    ASSERT_EQ(lInsNode(id, L_LAST, text, 6, -3), 0);
    // Overwriting the caller's buffer after the insert must not change the node, which holds its
    // own copy.
    strcpy(text, "xxxxx");
    char out[6] = {};
    int16_t size = 0, flag = 0;
    EXPECT_EQ(lInfoNode(id, L_CURRENT, &size, &flag), 0);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(flag, -3);
    // The list has one node, so reading the first node also reads the last, giving L_POS_LAST.
    EXPECT_EQ(lGetNode(id, L_FIRST, out, 6), L_POS_LAST);
    EXPECT_STREQ(out, "hello");
    // A zero-size node is allowed and reads back with size 0.
    ASSERT_EQ(lInsNode(id, L_LAST, nullptr, 0, 4), 0);
    // A zero-size node read into a null buffer of size 0 has matching sizes and succeeds.
    EXPECT_EQ(lGetNode(id, L_LAST, nullptr, 0), L_POS_LAST);
}

TEST_F(NodeTest, MovesAndPositionCodes)
{
    struct Step {
        int16_t which;
        int expected;   // result of lGetNode
        int32_t value;  // value at the cursor afterwards
    };
    struct Case {
        const char* name;
        int16_t sd, cc;
        V start;
        std::vector<Step> steps;
    } cases[] = {
        {"linear walk forward",
         L_SINGLY,
         L_LINEAR,
         {1, 2, 3},
         {{L_FIRST, 1, 1}, {L_NEXT, 0, 2}, {L_NEXT, 7, 3}, {L_NEXT, L_ERR_NONODE, 3}, {L_CURRENT, 7, 3}}},
        {"linear walk backward",
         L_DOUBLY,
         L_LINEAR,
         {1, 2, 3},
         {{L_LAST, 7, 3}, {L_PREV, 0, 2}, {L_PREV, 1, 1}, {L_PREV, L_ERR_NONODE, 1}}},
        {"circular wraps both ways",
         L_DOUBLY,
         L_CIRCULAR,
         {1, 2, 3},
         {{L_LAST, 7, 3}, {L_NEXT, 1, 1}, {L_PREV, 7, 3}, {L_PREV, 0, 2}}},
        {"singly circular wraps forward",
         L_SINGLY,
         L_CIRCULAR,
         {1, 2, 3},
         {{L_LAST, 7, 3}, {L_NEXT, 1, 1}, {L_PREV, L_ERR_SINGLY, 1}}},
        {"backward on singly", L_SINGLY, L_LINEAR, {1, 2, 3}, {{L_LAST, 7, 3}, {L_PREV, L_ERR_SINGLY, 3}}},
        {"one node linear",
         L_DOUBLY,
         L_LINEAR,
         {5},
         {{L_FIRST, 7, 5}, {L_LAST, 1, 5}, {L_CURRENT, 7, 5}, {L_NEXT, L_ERR_NONODE, 5}, {L_PREV, L_ERR_NONODE, 5}}},
        {"one node circular", L_DOUBLY, L_CIRCULAR, {5}, {{L_NEXT, 7, 5}, {L_PREV, 1, 5}}},
        {"bad which codes",
         L_DOUBLY,
         L_LINEAR,
         {1, 2},
         {{L_FIRST, 1, 1}, {3, L_ERR_WHICH, 1}, {5, L_ERR_WHICH, 1}, {0, L_ERR_WHICH, 1}, {8, L_ERR_WHICH, 1}}},
    };
    // Each case runs its steps in order on one list, and every step starts from the cursor that
    // the previous step left.
    for (const Case& c : cases) {
        lReset();
        int16_t id = makeList(c.sd, c.cc, c.start);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            int32_t out = -1;
            // On failure, such as L_NEXT past the end of a linear list, the cursor stays where it
            // was, and the value column records that node.
            EXPECT_EQ(lGetNode(id, s.which, &out, 4), s.expected) << c.name << ", step " << i;
            EXPECT_EQ(currentValue(id), s.value) << c.name << ", step " << i;
            // The output buffer is only compared when the move succeeded.
            if (s.expected >= 0) {
                EXPECT_EQ(out, s.value) << c.name << ", step " << i;
            }
        }
    }
}

TEST_F(NodeTest, EmptyListsAndUnknownIds)
{
    int16_t id = lDef(L_DOUBLY, L_CIRCULAR);
    int32_t out = 0;
    // Every node call on an empty list fails with L_ERR_EMPTY, and the same calls with an unknown
    // id fail with L_ERR_ID.
    EXPECT_EQ(lGetNode(id, L_FIRST, &out, 4), L_ERR_EMPTY);
    EXPECT_EQ(lGetNode(id, 3, &out, 4), L_ERR_EMPTY) << "emptiness is checked before the which-code";
    EXPECT_EQ(lInfoNode(id, L_FIRST, nullptr, nullptr), L_ERR_EMPTY);
    EXPECT_EQ(lUpdNode(id, &out, 4, 0), L_ERR_EMPTY);
    EXPECT_EQ(lDelNode(id, 2), L_ERR_EMPTY);
    EXPECT_EQ(lGetNode(55, L_FIRST, &out, 4), L_ERR_ID);
    EXPECT_EQ(lInfoNode(55, L_FIRST, nullptr, nullptr), L_ERR_ID);
    EXPECT_EQ(lUpdNode(55, &out, 4, 0), L_ERR_ID);
    EXPECT_EQ(lDelNode(55, L_FIRST), L_ERR_ID);
}

TEST_F(NodeTest, SizeMismatchMovesTheCursorButCopiesNothing)
{
    int16_t id = makeList(L_DOUBLY, L_LINEAR, {1, 2, 3});
    cursorTo(id, 1);
    // The buffer is prefilled with 0xEE so that any copied byte would show.
    unsigned char out[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // Sizes must match exactly: a 3-byte buffer is too small and a 5-byte one too large. Each call
    // still moves the cursor one node on.
    EXPECT_EQ(lGetNode(id, L_NEXT, out, 3), L_ERR_SIZE);
    EXPECT_EQ(currentValue(id), 2);
    EXPECT_EQ(lGetNode(id, L_NEXT, out, 5), L_ERR_SIZE);
    EXPECT_EQ(currentValue(id), 3);
    for (unsigned char b : out) EXPECT_EQ(b, 0xEE);
}

TEST_F(NodeTest, DeleteEveryCaseInEveryKindOfList)
{
    struct Case {
        V start;
        int16_t cursor;
        int16_t which;
        V expected;
        int32_t current;  // -1: list empty
    } cases[] = {
        {{1, 2, 3, 4}, 3, L_FIRST, {2, 3, 4}, 2},
        {{1, 2, 3, 4}, 2, L_LAST, {1, 2, 3}, 3},
        {{1, 2, 3, 4}, 4, L_LAST, {1, 2, 3}, 3},
        {{1, 2, 3, 4}, 1, L_LAST, {1, 2, 3}, 3},
        {{1, 2, 3, 4}, 2, L_CURRENT, {1, 3, 4}, 3},
        {{1, 2, 3, 4}, 3, L_CURRENT, {1, 2, 4}, 4},
        {{1, 2, 3, 4}, 1, L_CURRENT, {2, 3, 4}, 2},
        {{1, 2, 3, 4}, 4, L_CURRENT, {1, 2, 3}, 3},
        {{1, 2}, 1, L_LAST, {1}, 1},
        {{1, 2}, 2, L_FIRST, {2}, 2},
        {{1}, 1, L_CURRENT, {}, -1},
        {{1}, 1, L_FIRST, {}, -1},
        {{1}, 1, L_LAST, {}, -1},
    };
    for (const ListKind& kind : kAllKinds) {
        for (const Case& c : cases) {
            lReset();
            int16_t id = makeList(kind.sd, kind.cc, c.start);
            // cursorTo asserts inside a helper, so a failed move only ends that helper; the case
            // then runs from the wrong cursor and fails its own checks.
            cursorTo(id, c.cursor);
            SCOPED_TRACE(testing::Message() << kind.name << ", " << c.start.size() << " nodes, cursor " << c.cursor
                                            << ", which " << c.which);
            // After L_FIRST the cursor is on the new first node, and after L_LAST on the new last
            // node, wherever it was before. After L_CURRENT it is on the successor, or on the new
            // last node when the last node goes.
            ASSERT_EQ(lDelNode(id, c.which), 0);
            EXPECT_EQ(values(id), c.expected);
            // The one-node cases expect -1, which this table uses to mark an empty list.
            EXPECT_EQ(currentValue(id), c.current);
            EXPECT_EQ(lSize(id), static_cast<int>(c.expected.size()));
            EXPECT_EQ(linkProblems(id), "");
        }
    }
}

TEST_F(NodeTest, DeleteRejectsMovingWhichCodes)
{
    int16_t id = makeList(L_DOUBLY, L_LINEAR, {1, 2, 3});
    cursorTo(id, 2);
    // The delete table uses only L_FIRST, L_LAST and L_CURRENT. These other codes give L_ERR_WHICH
    // and leave both the list and the cursor unchanged.
    for (int16_t which : {2, 3, 5, 6, 0}) {
        EXPECT_EQ(lDelNode(id, which), L_ERR_WHICH) << "which " << which;
    }
    EXPECT_EQ(values(id), (V{1, 2, 3}));
    EXPECT_EQ(currentValue(id), 2);
}

TEST_F(NodeTest, DeletingDownToEmptyAndRefilling)
{
    for (const ListKind& kind : kAllKinds) {
        lReset();
        int16_t id = makeList(kind.sd, kind.cc, {1, 2, 3, 4, 5});
        cursorTo(id, 3);
        while (lSize(id) > 0) ASSERT_EQ(lDelNode(id, L_CURRENT), 0) << kind.name;
        EXPECT_EQ(linkProblems(id), "") << kind.name;
        int32_t x = 8;
        // On the emptied list L_AFTER needs no current node, and the new node becomes the only
        // one.
        ASSERT_EQ(lInsNode(id, L_AFTER, &x, 4, 0), 0);
        EXPECT_EQ(values(id), (V{8})) << kind.name;
        EXPECT_EQ(linkProblems(id), "") << kind.name;
    }
}

TEST_F(NodeTest, UpdateReplacesDataAndFlagOfTheCurrentNode)
{
    int16_t id = makeList(L_SINGLY, L_LINEAR, {1, 2, 3});
    cursorTo(id, 2);
    int32_t same = 20;
    // Data of the same size is replaced, and the flag becomes 200.
    ASSERT_EQ(lUpdNode(id, &same, 4, 200), 0);
    EXPECT_EQ(values(id), (V{1, 20, 3}));
    const char longer[10] = "123456789";
    // A 10-byte record replaces a 4-byte one, so the node's size changes with its data.
    ASSERT_EQ(lUpdNode(id, longer, 10, -7), 0);
    int16_t size = 0, flag = 0;
    ASSERT_EQ(lInfoNode(id, L_CURRENT, &size, &flag), 0);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(flag, -7);
    char out[10] = {};
    // Node 2 of three is neither end, hence L_POS_MIDDLE.
    EXPECT_EQ(lGetNode(id, L_CURRENT, out, 10), L_POS_MIDDLE);
    EXPECT_STREQ(out, "123456789");
    EXPECT_EQ(linkProblems(id), "");
}

}  // namespace

// nlist_list_test.cpp - defining, describing and deleting lists; the table.
#include <gtest/gtest.h>

#include "nlist/tests/nlist_test_util.h"

namespace {

using ListTableTest = ListTest;

// A freed id is handed out again before a new one. After 1 and 2 are freed and reused, the next
// lDef skips the live 3 and gives 4.
TEST_F(ListTableTest, IdsCountUpFromOneAndFreedIdsComeBack)
{
    EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), 1);
    EXPECT_EQ(lDef(L_DOUBLY, L_CIRCULAR), 2);
    EXPECT_EQ(lDef(L_SINGLY, L_CIRCULAR), 3);
    EXPECT_EQ(lDel(1), 0);
    // Once deleted, the id is unknown to every call.
    EXPECT_EQ(lSize(1), L_ERR_ID);
    EXPECT_EQ(lDef(L_DOUBLY, L_LINEAR), 1);
    int16_t sd = 0, cc = 0, n = -1;
    // The reused header carries the new kind and none of the old list's nodes.
    EXPECT_EQ(lInfo(1, &sd, &cc, &n), 0);
    EXPECT_EQ(sd, L_DOUBLY);
    EXPECT_EQ(cc, L_LINEAR);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(lDel(2), 0);
    EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), 2);
    EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), 4);
}

TEST_F(ListTableTest, BadArgumentsGiveTheirCodes)
{
    struct Case {
        int16_t sd, cc;
        int expected;
    } cases[] = {
        {3, 3, L_ERR_SD}, {0, 3, L_ERR_SD}, {-1, 4, L_ERR_SD}, {3, 5, L_ERR_SD},
        {1, 5, L_ERR_CC}, {2, 0, L_ERR_CC}, {1, 2, L_ERR_CC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lDef(c.sd, c.cc), c.expected) << "sd " << c.sd << " cc " << c.cc;
        // Each failure records its code and the name of the failing call in lLastError.
        EXPECT_EQ(lLastError.code, c.expected);
        EXPECT_STREQ(lLastError.op, "lDef");
    }
    // Nothing was defined by the failures.
    EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), 1);
    EXPECT_EQ(lSize(99), L_ERR_ID);
    EXPECT_EQ(lInfo(99, nullptr, nullptr, nullptr), L_ERR_ID);
    EXPECT_EQ(lDel(99), L_ERR_ID);
    // Ids start at 1, so 0 is never a defined id.
    EXPECT_EQ(lDel(0), L_ERR_ID);
    // value holds the value from the latest failure, here the 0 passed to lDel, just as the hook
    // test sees 42.
    EXPECT_EQ(lLastError.value, 0);
}

TEST_F(ListTableTest, ErrorHookSeesEveryFailureAndPrintsNothing)
{
    // Both streams are captured so the test can show that failures write nothing.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(lSize(42), L_ERR_ID);
    EXPECT_EQ(lInsNode(42, L_LAST, "x", 1, 0), L_ERR_ID);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // calls counts the failures, two here. op, code and value describe only the latest one, the
    // lInsNode with id 42.
    EXPECT_EQ(lLastError.calls, 2);
    EXPECT_STREQ(lLastError.op, "lInsNode");
    EXPECT_EQ(lLastError.code, L_ERR_ID);
    EXPECT_EQ(lLastError.value, 42);
}

TEST_F(ListTableTest, DelEmptiesTheListAndFreesTheHeader)
{
    int16_t id = makeList(L_DOUBLY, L_CIRCULAR, {1, 2, 3});
    EXPECT_EQ(lSize(id), 3);
    EXPECT_EQ(lDel(id), 0);
    EXPECT_EQ(lSize(id), L_ERR_ID);
    EXPECT_EQ(lDel(id), L_ERR_ID);
    // The list was the first defined, so its header is firstlist. That header stays in place and
    // has its fields reset instead of being freed.
    const ListHdr* h = &firstlist;
    EXPECT_EQ(h->sd, 0);
    EXPECT_EQ(h->cc, 0);
    EXPECT_EQ(h->n, 0);
    EXPECT_EQ(h->first, nullptr);
}

TEST_F(ListTableTest, DelAllReturnsTheTableToItsStart)
{
    makeList(L_SINGLY, L_LINEAR, {1, 2});
    makeList(L_DOUBLY, L_LINEAR, {3});
    makeList(L_DOUBLY, L_CIRCULAR, {4, 5, 6});
    EXPECT_EQ(lDel(2), 0);
    // lDelAll succeeds even though list 2 is already deleted.
    EXPECT_EQ(lDelAll(), 0);
    for (int16_t id = 1; id <= 3; ++id) EXPECT_EQ(lSize(id), L_ERR_ID) << "id " << id;
    // Only firstlist is left, with id 1. idMax reads 2, the id that the second lDef below hands
    // out.
    EXPECT_EQ(firstlist.nxt, nullptr);
    EXPECT_EQ(firstlist.id, 1);
    EXPECT_EQ(idMax, 2);
    EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), 1);
    EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), 2);
}

TEST_F(ListTableTest, ListsAreIndependent)
{
    int16_t a = makeList(L_SINGLY, L_LINEAR, {1, 2, 3});
    int16_t b = makeList(L_DOUBLY, L_CIRCULAR, {7, 8});
    // Changing list a, or deleting it, must not touch list b's nodes or links.
    EXPECT_EQ(lDelNode(a, L_FIRST), 0);
    EXPECT_EQ(values(a), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(values(b), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(lDel(a), 0);
    EXPECT_EQ(values(b), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(linkProblems(b), "");
}

}  // namespace

namespace {

TEST_F(ListTableTest, CountsNeverWrapPastSixteenBits)
{
    // A list counts its nodes in 16 bits: the 32768th node is refused
    // instead of turning the count negative.
    int16_t id = static_cast<int16_t>(lDef(L_SINGLY, L_LINEAR));
    // Zero-size nodes keep 32767 inserts cheap, and every one of them must succeed.
    for (int i = 0; i < INT16_MAX; ++i) ASSERT_EQ(lInsNode(id, L_LAST, nullptr, 0, 0), 0) << "node " << i;
    testing::internal::CaptureStderr();
    // The 32768th node is refused with L_ERR_NOMEM, and nothing is printed.
    EXPECT_EQ(lInsNode(id, L_LAST, nullptr, 0, 0), L_ERR_NOMEM);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lSize(id), INT16_MAX);
    // The last position is still reachable; with zero-size nodes, a null buffer of size 0 matches.
    EXPECT_EQ(lGetIndxNode(id, INT16_MAX, nullptr, 0), L_POS_LAST);

    // Ids are 16-bit as well: 32767 is still handed out and works as any
    // id; after it there is no new header.
    idMax = INT16_MAX - 1;
    const int before_last = lDef(L_SINGLY, L_LINEAR);
    EXPECT_EQ(before_last, INT16_MAX - 1);
    const int last = lDef(L_DOUBLY, L_CIRCULAR);
    ASSERT_EQ(last, INT16_MAX);
    int16_t sd = 0, cc = 0, n = -1;
    EXPECT_EQ(lInfo(INT16_MAX, &sd, &cc, &n), 0);
    EXPECT_EQ(sd, L_DOUBLY);
    EXPECT_EQ(cc, L_CIRCULAR);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(lInsNode(INT16_MAX, L_LAST, nullptr, 0, 0), 0);
    EXPECT_EQ(lSize(INT16_MAX), 1);
    testing::internal::CaptureStderr();
    // With 32767 handed out there is no next id, so lDef fails with L_ERR_NOMEM and prints
    // nothing.
    EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), L_ERR_NOMEM);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A freed header is used again, id and all, even with the ids used up.
    EXPECT_EQ(lDel(static_cast<int16_t>(before_last)), 0);
    // lDef takes the freed header together with its old id, so no new id is needed.
    EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), before_last);
}

}  // namespace

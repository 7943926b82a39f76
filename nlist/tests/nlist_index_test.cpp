// nlist_index_test.cpp - reaching, reading, updating and deleting nodes by
// position.
#include <gtest/gtest.h>

#include <vector>

#include "nlist/tests/nlist_test_util.h"

namespace {

using IndexTest = ListTest;
using V = std::vector<int32_t>;

TEST_F(IndexTest, GetByPosition)
{
    struct Case {
        V vals;
        int16_t index;
        int expected;
    } cases[] = {
        {{1, 2}, 1, L_POS_FIRST}, {{1, 2}, 2, L_POS_LAST},     {{5}, 1, L_POS_LAST},
        {{1, 2, 3, 4}, 3, L_POS_MIDDLE}, {{1, 2, 3, 4}, 4, L_POS_LAST}, {{1, 2}, 0, L_ERR_RANGE},
        {{1, 2}, 3, L_ERR_RANGE}, {{1, 2}, -1, L_ERR_RANGE},    {{}, 1, L_ERR_EMPTY},
    };
    for (const ListKind& kind : kAllKinds) {
        for (const Case& c : cases) {
            lReset();
            int16_t id = makeList(kind.sd, kind.cc, c.vals);
            int32_t out = -1;
            SCOPED_TRACE(testing::Message() << kind.name << ", " << c.vals.size() << " nodes, index " << c.index);
            EXPECT_EQ(lGetIndxNode(id, c.index, &out, 4), c.expected);
            if (c.expected >= 0) {
                EXPECT_EQ(out, c.vals[c.index - 1]);
                EXPECT_EQ(currentValue(id), out);
            } else if (!c.vals.empty()) {
                EXPECT_EQ(currentValue(id), c.vals.back()) << "the cursor stays";
            }
        }
    }
    EXPECT_EQ(lGetIndxNode(99, 1, nullptr, 4), L_ERR_ID);
}

TEST_F(IndexTest, SizeMismatchHasMovedTheCursor)
{
    int16_t id = makeList(L_SINGLY, L_LINEAR, {1, 2, 3});
    char small[3] = {};
    EXPECT_EQ(lGetIndxNode(id, 2, small, 3), L_ERR_SIZE);
    EXPECT_EQ(currentValue(id), 2);
    int16_t size = 0, flag = 0;
    EXPECT_EQ(lInfoIndxNode(id, 3, &size, &flag), 0);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(lInfoIndxNode(id, 4, &size, &flag), L_ERR_RANGE);
}

TEST_F(IndexTest, UpdateAndDeleteByPosition)
{
    for (const ListKind& kind : kAllKinds) {
        lReset();
        int16_t id = makeList(kind.sd, kind.cc, {1, 2, 3, 4});
        int32_t x = 30;
        ASSERT_EQ(lUpdIndxNode(id, 3, &x, 4, 300), 0) << kind.name;
        EXPECT_EQ(values(id), (V{1, 2, 30, 4})) << kind.name;
        EXPECT_EQ(lUpdIndxNode(id, 5, &x, 4, 0), L_ERR_RANGE) << kind.name;

        ASSERT_EQ(lDelIndxNode(id, 2), 0) << kind.name;
        EXPECT_EQ(values(id), (V{1, 30, 4})) << kind.name;
        EXPECT_EQ(currentValue(id), 30) << kind.name << ": cursor on the successor";
        ASSERT_EQ(lDelIndxNode(id, 3), 0) << kind.name;
        EXPECT_EQ(values(id), (V{1, 30})) << kind.name;
        EXPECT_EQ(currentValue(id), 30) << kind.name << ": cursor on the new last node";
        EXPECT_EQ(lDelIndxNode(id, 0), L_ERR_RANGE) << kind.name;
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
    for (int i = 0; i < 50; ++i)
        vals.push_back(i * 3);
    int16_t id = makeList(L_SINGLY, L_LINEAR, vals);
    V seen;
    for (int16_t j = 1; j <= lSize(id); ++j) {
        int32_t out = 0;
        ASSERT_GE(lGetIndxNode(id, j, &out, 4), 0);
        seen.push_back(out);
    }
    EXPECT_EQ(seen, vals);
}

}  // namespace

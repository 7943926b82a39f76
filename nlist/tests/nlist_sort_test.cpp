// nlist_sort_test.cpp - the five sort methods in both orders on the same
// data, stability of the exchange and insertion sorts, relinking, and the
// argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "nlist/tests/nlist_test_util.h"

namespace {

// A record with a sort key and a tag that tells equal keys apart.
struct Rec {
    int32_t key;
    int32_t tag;
};

// Counts calls of byKey; the tests clear it before the sort they measure.
long comparisons = 0;

// Returns 1 for equal keys, 2 when a's key is smaller and 3 when it is larger.
int byKey(const void* a, const void* b)
{
    ++comparisons;
    Rec x, y;
    memcpy(&x, a, sizeof x);
    memcpy(&y, b, sizeof y);
    return x.key == y.key ? 1 : x.key < y.key ? 2 : 3;
}

// alwaysZero gives a result outside 1..3. alwaysAfter and alwaysBefore claim the same order
// whichever way round the arguments come, so they contradict themselves.
int alwaysZero(const void*, const void*) { return 0; }
int alwaysAfter(const void*, const void*) { return 3; }
int alwaysBefore(const void*, const void*) { return 2; }

const int16_t kMethods[] = {L_SORT_EXCHANGE, L_SORT_HEAP, L_SORT_INSERTION, L_SORT_QUICK, L_SORT_SELECTION};
const int16_t kOrders[] = {L_ASCENDING, L_DESCENDING};

class SortTest : public ListTest {
protected:
    // Each record's tag and its node's flag are both its insert index. Later checks use this to
    // tell equal keys apart and to see that flag and data moved together.
    int16_t build(int16_t sd, int16_t cc, const std::vector<int32_t>& keys)
    {
        int16_t id = static_cast<int16_t>(lDef(sd, cc));
        for (size_t i = 0; i < keys.size(); ++i) {
            Rec r{keys[i], static_cast<int32_t>(i)};
            EXPECT_EQ(lInsNode(id, L_LAST, &r, sizeof r, static_cast<int16_t>(i)), 0);
        }
        return id;
    }
    // Follows nxt from first exactly n times, so it stops correctly on circular lists and never
    // uses the cursor.
    static std::vector<Rec> records(int16_t id)
    {
        std::vector<Rec> out;
        const ListHdr* h = getAddress(id);
        const ListNode* node = h->first;
        for (int i = 0; i < h->n; ++i, node = node->nxt) {
            Rec r;
            memcpy(&r, node->data, sizeof r);
            out.push_back(r);
        }
        return out;
    }
    static std::vector<int32_t> keysOf(const std::vector<Rec>& recs)
    {
        std::vector<int32_t> k;
        for (const Rec& r : recs) k.push_back(r.key);
        return k;
    }
    // Gives the expected key order: std::sort's result, reversed for L_DESCENDING.
    static std::vector<int32_t> sortedKeys(std::vector<int32_t> keys, int16_t order)
    {
        std::sort(keys.begin(), keys.end());
        if (order == L_DESCENDING)
            std::reverse(keys.begin(), keys.end());
        return keys;
    }
    // Checks one sort of keys by method and order; stable methods must keep
    // equal keys in their original order.
    void checkSort(const std::vector<int32_t>& keys, int16_t method, int16_t order, int16_t sd = L_DOUBLY,
                   int16_t cc = L_LINEAR)
    {
        lReset();
        int16_t id = build(sd, cc, keys);
        ASSERT_EQ(lSort(id, order, method, byKey), 0);
        std::vector<Rec> got = records(id);
        EXPECT_EQ(keysOf(got), sortedKeys(keys, order));
        std::vector<int32_t> tags;
        for (const Rec& r : got) tags.push_back(r.tag);
        std::sort(tags.begin(), tags.end());
        // The sorted tags must be 0, 1, ..., n-1, so every node is present exactly once.
        for (size_t i = 0; i < tags.size(); ++i) ASSERT_EQ(tags[i], static_cast<int32_t>(i)) << "every node kept once";
        // Only the exchange and insertion sorts are required to be stable.
        if (method == L_SORT_EXCHANGE || method == L_SORT_INSERTION) {
            for (size_t i = 1; i < got.size(); ++i)
                if (got[i].key == got[i - 1].key) {
                    EXPECT_LT(got[i - 1].tag, got[i].tag) << "equal keys stay in order at " << i;
                }
        }
        EXPECT_EQ(linkProblems(id), "");
        const ListHdr* h = getAddress(id);
        // A sort must leave the cursor on the new first node.
        EXPECT_EQ(h->current, h->first) << "the cursor is on the first node";
        for (ListNode* n = h->first; n != h->last; n = n->nxt) {
            Rec r;
            memcpy(&r, n->data, sizeof r);
            // Each flag was set to its record's tag at insert, so a mismatch means data and flag
            // were separated.
            ASSERT_EQ(n->flag, r.tag) << "data and flag travel together";
        }
    }
};

TEST_F(SortTest, EveryMethodSortsTheSameDataBothWays)
{
    // Fourteen keys with 5 and 2 each appearing three times, so that equal keys are exercised.
    const std::vector<int32_t> keys = {5, 3, 9, 1, 5, 7, 2, 8, 2, 6, 4, 0, 5, 2};
    for (int16_t method : kMethods)
        for (int16_t order : kOrders) {
            SCOPED_TRACE(testing::Message() << "method " << method << ", order " << order);
            checkSort(keys, method, order);
        }
}

TEST_F(SortTest, ThreeOneTwo)
{
    for (int16_t method : kMethods) {
        checkSort({3, 1, 2}, method, L_ASCENDING);
        // After lReset, build's list gets id 1.
        EXPECT_EQ(keysOf(records(1)), (std::vector<int32_t>{1, 2, 3})) << "method " << method;
        checkSort({3, 1, 2}, method, L_DESCENDING);
        EXPECT_EQ(keysOf(records(1)), (std::vector<int32_t>{3, 2, 1})) << "method " << method;
    }
}

TEST_F(SortTest, EveryArrangementOfSmallLists)
{
    // All orderings of lists up to six nodes, with repeated keys, through
    // every method and order: the heap and quicksort index arithmetic meets
    // all its boundaries here.
    for (const std::vector<int32_t>& base :
         {std::vector<int32_t>{1, 2}, {1, 2, 3}, {1, 1, 2}, {1, 2, 2, 3}, {1, 2, 3, 4, 5}, {1, 1, 2, 3, 3, 4}}) {
        std::vector<int32_t> keys = base;
        // next_permutation visits every order only because each base starts sorted; {1, 1, 2}
        // yields its three distinct orders.
        do {
            for (int16_t method : kMethods)
                for (int16_t order : kOrders) {
                    SCOPED_TRACE(testing::Message() << "keys " << testing::PrintToString(keys) << ", method " << method
                                                    << ", order " << order);
                    checkSort(keys, method, order);
                    // Stopping at the first failure keeps one fault from being reported for every
                    // remaining arrangement.
                    if (HasFailure())
                        return;
                }
        } while (std::next_permutation(keys.begin(), keys.end()));
    }
}

TEST_F(SortTest, LargerRandomListsInEveryKindOfList)
{
    // The fixed seed keeps the 300 keys the same on every run, and values from 0 to 40 force many
    // duplicates.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int32_t> dist(0, 40);
    std::vector<int32_t> keys(300);
    for (int32_t& k : keys) k = dist(rng);
    for (const ListKind& kind : kAllKinds)
        for (int16_t method : kMethods)
            for (int16_t order : kOrders) {
                SCOPED_TRACE(testing::Message() << kind.name << ", method " << method << ", order " << order);
                checkSort(keys, method, order, kind.sd, kind.cc);
            }
}

TEST_F(SortTest, ExchangeSortOfASortedListComparesEachNeighbourOnce)
{
    for (int n : {2, 3, 10}) {
        std::vector<int32_t> keys;
        for (int i = 0; i < n; ++i) keys.push_back(i);
        lReset();
        int16_t id = build(L_SINGLY, L_LINEAR, keys);
        comparisons = 0;
        ASSERT_EQ(lSort(id, L_ASCENDING, L_SORT_EXCHANGE, byKey), 0);
        // On a sorted list the first pass makes no swap, so the exchange sort stops after n - 1
        // comparisons, for example 9 for 10 nodes.
        EXPECT_EQ(comparisons, n - 1) << n << " nodes";
    }
}

TEST_F(SortTest, QuicksortStackListIsGoneAfterwards)
{
    // The data list is id 1, so a list that quicksort defines for its stack would take id 2.
    int16_t id = build(L_DOUBLY, L_LINEAR, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    ASSERT_EQ(lSort(id, L_ASCENDING, L_SORT_QUICK, byKey), 0);
    EXPECT_EQ(lSize(2), L_ERR_ID);
    EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), 2) << "the stack's header is free again";
}

TEST_F(SortTest, ArgumentChecksInOrder)
{
    int16_t empty = build(L_DOUBLY, L_LINEAR, {});
    int16_t one = build(L_SINGLY, L_CIRCULAR, {4});
    int16_t two = build(L_SINGLY, L_LINEAR, {2, 1});
    struct Case {
        int16_t id, order, theory;
        Func func;
        int expected;
    } cases[] = {
        {9, 0, 0, nullptr, L_ERR_ID},     {empty, 0, 0, nullptr, L_ERR_EMPTY}, {two, 0, 1, byKey, L_ERR_ORDER},
        {two, 2, 1, byKey, L_ERR_ORDER},  {two, 1, 0, byKey, L_ERR_THEORY},    {two, -1, 6, byKey, L_ERR_THEORY},
        {two, 1, 1, nullptr, L_ERR_FUNC}, {one, 0, 1, byKey, L_ERR_ORDER},
    };
    // The checks come in this order: id, emptiness, order, theory, function. The one-node list
    // still gets L_ERR_ORDER, so order is checked before any one-node shortcut. An order of -1
    // passes, which leaves theory 6 to fail.
    for (const Case& c : cases)
        EXPECT_EQ(lSort(c.id, c.order, c.theory, c.func), c.expected)
            << "id " << c.id << " order " << c.order << " theory " << c.theory;
    // None of the failed calls touched the two-node list.
    EXPECT_EQ(keysOf(records(two)), (std::vector<int32_t>{2, 1}));

    comparisons = 0;
    for (int16_t method : kMethods) EXPECT_EQ(lSort(one, L_DESCENDING, method, byKey), 0);
    // With a single node, no method calls the comparison.
    EXPECT_EQ(comparisons, 0) << "a one-node list is left alone";
    EXPECT_EQ(linkProblems(one), "");
}

TEST_F(SortTest, OddComparisonResultsNeverHangOrLoseNodes)
{
    // Results other than 1, 2 and 3 count as "in order"; the exchange and
    // insertion sorts then leave the list as it is. A comparison that
    // contradicts itself must still end and keep every node.
    for (Func f : {alwaysZero, alwaysAfter, alwaysBefore}) {
        for (int16_t method : kMethods) {
            lReset();
            std::vector<int32_t> keys = {4, 1, 3, 1, 5, 9, 2, 6};
            int16_t id = build(L_DOUBLY, L_CIRCULAR, keys);
            ASSERT_EQ(lSort(id, L_ASCENDING, method, f), 0) << "method " << method;
            std::vector<int32_t> got = keysOf(records(id));
            // With alwaysZero everything counts as in order, so the stable methods must leave the
            // list exactly as built.
            if (f == alwaysZero && (method == L_SORT_EXCHANGE || method == L_SORT_INSERTION)) {
                EXPECT_EQ(got, keys) << "method " << method;
            }
            // For every function and method, the keys must still be the same multiset.
            std::sort(got.begin(), got.end());
            std::sort(keys.begin(), keys.end());
            EXPECT_EQ(got, keys) << "method " << method;
            EXPECT_EQ(linkProblems(id), "") << "method " << method;
        }
    }
}

// ---- The five methods step by step ----
// A plain transcription of each method over an array of records, written
// from the method descriptions alone, records every comparison (the tags of
// the two records, in call order). The library must make the same
// comparisons in the same order and end in the same order: that pins down
// each method, including where the unstable ones put equal keys.

using Trace = std::vector<std::pair<int32_t, int32_t>>;
// Holds tag pairs in call order; it is cleared before the reference run and again before the
// library run.
Trace trace;

int tracedByKey(const void* a, const void* b)
{
    Rec x, y;
    memcpy(&x, a, sizeof x);
    memcpy(&y, b, sizeof y);
    trace.emplace_back(x.tag, y.tag);
    return x.key == y.key ? 1 : x.key < y.key ? 2 : 3;
}

// Sorts x in place through tracedByKey. after and before turn a comparison result into "a goes
// after b" or "a goes before b" for the chosen order, so L_DESCENDING just swaps which result
// means which.
struct Reference {
    std::vector<Rec> x;
    int16_t order;
    int cmp(const Rec& a, const Rec& b) { return tracedByKey(&a, &b); }
    bool after(int c) const { return order == L_ASCENDING ? c == 3 : c == 2; }
    bool before(int c) const { return order == L_ASCENDING ? c == 2 : c == 3; }
    int n() const { return static_cast<int>(x.size()); }

    // Bubble passes run over a shrinking prefix, and a pass with no swap ends the sort; that is
    // what gives n - 1 comparisons on sorted input.
    void exchange()
    {
        bool switched = true;
        for (int i = 0; i < n() - 1 && switched; ++i) {
            switched = false;
            for (int j = 0; j <= n() - i - 2; ++j)
                if (after(cmp(x[j], x[j + 1]))) {
                    std::swap(x[j], x[j + 1]);
                    switched = true;
                }
        }
    }
    // The first loop builds a heap whose root sorts last, moving each new record up past parents
    // that sort before it. The second loop moves the root to position i and sifts the old x[i]
    // down over 0..i-1. For keys 3, 1, 2 ascending, the calls as tags are (0,1), (0,2), (2,1), and
    // the result is 1, 2, 3.
    void heap()
    {
        for (int i = 1; i <= n() - 1; ++i) {
            Rec t = x[i];
            int k = i;
            for (;;) {
                int f = k > 0 ? (k - 1) / 2 : 0;
                // The comparison is made before the k > 0 test, so a record at the root still
                // costs one comparison with x[0].
                int c = cmp(x[f], t);
                if (!(k > 0 && before(c)))
                    break;
                x[k] = x[f];
                k = f;
            }
            x[k] = t;
        }
        for (int i = n() - 1; i >= 1; --i) {
            Rec t = x[i];
            x[i] = x[0];
            int f = 0;
            // With i == 1 only the root remains, so k = -1 means there is no child. With i > 2 the
            // later-sorting of the two children is picked first.
            int k = i == 1 ? -1 : 1;
            if (i > 2 && after(cmp(x[2], x[1])))
                k = 2;
            for (;;) {
                int c = 0;
                if (k >= 0)
                    c = cmp(t, x[k]);
                if (!(k >= 0 && before(c)))
                    break;
                x[f] = x[k];
                f = k;
                k = 2 * f + 1;
                if (k + 1 <= i - 1 && before(cmp(x[k], x[k + 1])))
                    k = k + 1;
                // k beyond i - 1 means there is no child inside the shrinking heap, which ends the
                // sift.
                if (k > i - 1)
                    k = -1;
            }
            x[f] = t;
        }
    }
    // Moves x[i] left by swaps while it sorts before its left neighbour. An equal key stops it,
    // which keeps the sort stable.
    void insertion()
    {
        for (int i = 1; i <= n() - 1; ++i) {
            Rec t = x[i];
            int c = cmp(t, x[i - 1]);
            int j = i - 1;
            while (j >= 0 && before(c)) {
                std::swap(x[j], x[j + 1]);
                // Once the record reaches position 0, no further comparison is made.
                if (j > 0)
                    c = cmp(t, x[j - 1]);
                --j;
            }
        }
    }
    // The pivot is x[lb]. down skips records that are equal to it or sort before it, up skips
    // records that sort after it, and pairs out of place are swapped. The pivot then goes to up,
    // which is returned.
    int partition(int lb, int ub)
    {
        Rec a = x[lb];
        int up = ub, down = lb;
        while (down < up) {
            for (;;) {
                int c = cmp(x[down], a);
                // The comparison is made even when down has reached ub, so that call is part of
                // the trace.
                if (down < ub && (c == 1 || before(c)))
                    ++down;
                else
                    break;
            }
            for (;;) {
                int c = cmp(x[up], a);
                // up needs no lower bound here: at lb it meets the pivot itself, which compares
                // equal and stops it.
                if (after(c))
                    --up;
                else
                    break;
            }
            if (down < up)
                std::swap(x[down], x[up]);
        }
        x[lb] = x[up];
        x[up] = a;
        return up;
    }
    // Uses an explicit stack of ranges. After each partition the larger side is pushed and the
    // smaller side is worked on at once.
    void quick()
    {
        std::vector<std::pair<int, int>> stack{{0, n() - 1}};
        while (!stack.empty()) {
            auto [lb, ub] = stack.back();
            stack.pop_back();
            while (lb < ub) {
                int j = partition(lb, ub);
                if (j - lb > ub - j) {
                    stack.emplace_back(lb, j - 1);
                    lb = j + 1;
                } else {
                    stack.emplace_back(j + 1, ub);
                    ub = j - 1;
                }
            }
        }
    }
    // For each end position i, finds the first record among 0..i that sorts after all those before
    // it and swaps it to i. Ties keep the earlier record, since only a strict "after" replaces t.
    void selection()
    {
        for (int i = n() - 1; i >= 1; --i) {
            Rec t = x[0];
            int m = 0;
            for (int j = 1; j <= i; ++j)
                if (after(cmp(x[j], t))) {
                    t = x[j];
                    m = j;
                }
            x[m] = x[i];
            x[i] = t;
        }
    }
    void run(int16_t method)
    {
        switch (method) {
        case L_SORT_EXCHANGE: exchange(); break;
        case L_SORT_HEAP: heap(); break;
        case L_SORT_INSERTION: insertion(); break;
        case L_SORT_QUICK: quick(); break;
        // Any other method value runs selection sort; the tests pass only the five values in
        // kMethods.
        default: selection(); break;
        }
    }
};

TEST_F(SortTest, EachMethodComparesAndMovesAsDescribed)
{
    std::mt19937 rng(7);
    std::vector<std::vector<int32_t>> inputs = {
        {3, 1, 2}, {2, 2, 2, 2, 2}, {5, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 4, 5, 6}, {3, 1, 2, 3, 1, 2, 2, 5, 0, 3}, {1, 0},
    };
    // Seed 7 gives six random lists of 9, 14, 19, 24, 29 and 34 keys drawn from 0..3, full of
    // ties.
    for (int r = 0; r < 6; ++r) {
        std::vector<int32_t> keys(9 + r * 5);
        for (int32_t& k : keys) k = static_cast<int32_t>(rng() % 4);
        inputs.push_back(keys);
    }
    for (const auto& keys : inputs) {
        for (int16_t method : kMethods) {
            for (int16_t order : kOrders) {
                SCOPED_TRACE(testing::Message()
                             << "method " << method << ", order " << order << ", " << keys.size() << " keys");
                Reference ref{{}, order};
                for (size_t i = 0; i < keys.size(); ++i) ref.x.push_back(Rec{keys[i], static_cast<int32_t>(i)});
                trace.clear();
                ref.run(method);
                // The trace is copied before clearing, because the library run reuses the same
                // global trace.
                const Trace expected = trace;

                lReset();
                int16_t id = build(L_DOUBLY, L_LINEAR, keys);
                trace.clear();
                ASSERT_EQ(lSort(id, order, method, tracedByKey), 0);
                EXPECT_EQ(trace, expected);
                std::vector<int32_t> got, want;
                for (const Rec& rec : records(id)) got.push_back(rec.tag);
                for (const Rec& rec : ref.x) want.push_back(rec.tag);
                // Comparing tags rather than keys catches any difference in where equal keys end
                // up.
                EXPECT_EQ(got, want);
            }
        }
    }
}

}  // namespace

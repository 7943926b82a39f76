// nlist_test_util.h - shared helpers of the list library tests: a fixture
// that starts every test from a clean table, building lists of small
// integers, reading a list back by walking its links, and checking every
// link invariant of a list.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "nlist/nlist.h"
#include "nlist/nlist_alloc.h"
#include "nlist/nlist_internal.h"

class ListTest : public ::testing::Test {
protected:
    void SetUp() override { lReset(); }
    void TearDown() override { lReset(); }
};

// The four kinds of list, for tables that run over all of them.
struct ListKind {
    int16_t sd;
    int16_t cc;
    const char* name;
};
inline const ListKind kAllKinds[] = {
    {L_SINGLY, L_LINEAR, "singly linear"},
    {L_SINGLY, L_CIRCULAR, "singly circular"},
    {L_DOUBLY, L_LINEAR, "doubly linear"},
    {L_DOUBLY, L_CIRCULAR, "doubly circular"},
};

// A new list of the kind holding the values in order (size 4, flag = value).
inline int16_t makeList(int16_t sd, int16_t cc, const std::vector<int32_t>& values)
{
    const int id = lDef(sd, cc);
    EXPECT_GT(id, 0);
    for (int32_t v : values) EXPECT_EQ(lInsNode(static_cast<int16_t>(id), L_LAST, &v, 4, static_cast<int16_t>(v)), 0);
    return static_cast<int16_t>(id);
}

// The 4-byte values of the list from first along nxt (n nodes), read from
// the nodes themselves so the cursor does not move.
inline std::vector<int32_t> values(int16_t id)
{
    std::vector<int32_t> out;
    const ListHdr* h = getAddress(id);
    if (h == nullptr)
        return out;
    const ListNode* node = h->first;
    for (int i = 0; i < h->n && node != nullptr; ++i, node = node->nxt) {
        int32_t v = 0;
        if (node->size == 4)
            memcpy(&v, node->data, 4);
        out.push_back(v);
    }
    return out;
}

// The 4-byte value at the cursor.
inline int32_t currentValue(int16_t id)
{
    const ListHdr* h = getAddress(id);
    int32_t v = -1;
    if (h != nullptr && h->current != nullptr && h->current->size == 4)
        memcpy(&v, h->current->data, 4);
    return v;
}

// Empty string when every link of the list is as its kind requires, else
// what is wrong.
inline std::string linkProblems(int16_t id)
{
    const ListHdr* h = getAddress(id);
    if (h == nullptr)
        return "no such list";
    if (h->n == 0)
        return (h->first || h->last || h->current) ? "empty list with nodes" : "";
    if (!h->first || !h->last || !h->current)
        return "missing first, last or current";
    const bool doubly = h->sd == L_DOUBLY;
    const bool circular = h->cc == L_CIRCULAR;
    const ListNode* node = h->first;
    bool currentSeen = false;
    for (int i = 0; i < h->n; ++i) {
        if (node == nullptr)
            return "chain ends after " + std::to_string(i) + " nodes";
        if (node == h->current)
            currentSeen = true;
        if (!doubly && node->prv != nullptr)
            return "prv set in a singly linked list";
        if (doubly && i > 0 && node->prv == nullptr)
            return "prv missing at node " + std::to_string(i);
        if (doubly && node->nxt != nullptr && (i < h->n - 1 || circular) && node->nxt->prv != node)
            return "prv of node " + std::to_string(i + 1) + " is wrong";
        if (i < h->n - 1)
            node = node->nxt;
    }
    if (node != h->last)
        return "n - 1 steps from first do not reach last";
    if (!currentSeen)
        return "current is not in the list";
    if (circular) {
        if (h->last->nxt != h->first)
            return "last.nxt is not first in a circular list";
        if (doubly && h->first->prv != h->last)
            return "first.prv is not last in a circular list";
    } else {
        if (h->last->nxt != nullptr)
            return "last.nxt set in a linear list";
        if (doubly && h->first->prv != nullptr)
            return "first.prv set in a linear list";
    }
    return "";
}

// nlist_index.cpp - reaching a node by its position, counted from 1.
#include <cstdint>
#include <cstring>

#include "nlist/nlist.h"
#include "nlist/nlist_internal.h"

namespace {

// The node the last access by position reached. Reading a list by position
// from 1 upwards is the common pattern (the lookup reads its entry list that
// way), and walking from here instead of from first makes that pattern
// linear instead of quadratic. Any change to a list's node order forgets it
// (indexForget), so it never names a stale position.
struct IndexMark {
    const ListHdr* h;
    ListNode* node;
    int16_t index;
};
IndexMark mark = {nullptr, nullptr, 0};

// Moves h's cursor to node index; 0 or -8, -13.
int setIndxNode(ListHdr* h, int16_t index, const char* op)
{
    if (h->n == 0)
        return lFail(op, L_ERR_EMPTY, h->id);
    if (index < 1 || index > h->n)
        return lFail(op, L_ERR_RANGE, index);
    if (index == 1) {
        h->current = h->first;
    } else if (index == h->n) {
        h->current = h->last;
    } else {
        ListNode* node = h->first;
        int16_t i = 1;
        if (mark.h == h && mark.index <= index) {
            node = mark.node;
            i = mark.index;
        }
        for (; i < index; ++i) {
            node = node->nxt;
            ++lIndexSteps;
        }
        h->current = node;
    }
    mark = IndexMark{h, h->current, index};
    return 0;
}

// The list with this id with its cursor on node index, or null after
// reporting the failure in *rc.
ListHdr* reach(int16_t id, int16_t index, const char* op, int* rc)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr) {
        *rc = lFail(op, L_ERR_ID, id);
        return nullptr;
    }
    *rc = setIndxNode(h, index, op);
    return *rc == 0 ? h : nullptr;
}

}  // namespace

long lIndexSteps = 0;

void indexForget() { mark = IndexMark{nullptr, nullptr, 0}; }

int lInfoIndxNode(int16_t id, int16_t index, int16_t* size, int16_t* flag)
{
    int rc = 0;
    ListHdr* h = reach(id, index, "lInfoIndxNode", &rc);
    if (h == nullptr)
        return rc;
    if (size != nullptr)
        *size = h->current->size;
    if (flag != nullptr)
        *flag = h->current->flag;
    return 0;
}

int lGetIndxNode(int16_t id, int16_t index, void* buffer, int16_t size)
{
    int rc = 0;
    ListHdr* h = reach(id, index, "lGetIndxNode", &rc);
    if (h == nullptr)
        return rc;
    const ListNode* node = h->current;
    if (node->size != size)
        return lFail("lGetIndxNode", L_ERR_SIZE, size);
    if (size > 0)
        std::memcpy(buffer, node->data, static_cast<size_t>(size));
    return posCode(h, false);
}

int lUpdIndxNode(int16_t id, int16_t index, const void* data, int16_t size, int16_t flag)
{
    int rc = 0;
    ListHdr* h = reach(id, index, "lUpdIndxNode", &rc);
    if (h == nullptr)
        return rc;
    return lUpdNode(id, data, size, flag);
}

int lDelIndxNode(int16_t id, int16_t index)
{
    int rc = 0;
    ListHdr* h = reach(id, index, "lDelIndxNode", &rc);
    if (h == nullptr)
        return rc;
    return lDelNode(id, L_CURRENT);
}

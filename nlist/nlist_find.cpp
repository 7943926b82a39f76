// nlist_find.cpp - searching a list by a caller's comparison or by the node
// flag, forwards or backwards from a chosen node.
#include <cstdint>
#include <cstring>

#include "nlist/nlist.h"
#include "nlist/nlist_internal.h"

namespace {

// Only these four directions can be searched; L_CURRENT is refused with the which error.
bool validWhich(int16_t which) { return which == L_FIRST || which == L_PREV || which == L_NEXT || which == L_LAST; }

// L_LAST searches backwards from the last node and L_PREV backwards from the cursor; L_FIRST and
// L_NEXT go forwards.
bool backwardWhich(int16_t which) { return which == L_PREV || which == L_LAST; }

// Copies node's data into buffer and asks func; -10 when the sizes differ
// (the node is not a candidate).
int compareNode(const ListNode* node, Func func, const void* key, void* buffer, int16_t size)
{
    // A node of another size is skipped without calling func, so func only ever sees a buffer
    // holding exactly size bytes.
    if (node->size != size)
        return L_ERR_NOMATCH;
    if (size > 0)
        std::memcpy(buffer, node->data, static_cast<size_t>(size));
    return func(key, buffer);
}

}  // namespace

int lFndNode(int16_t id, int16_t which, Func func, const void* key, void* buffer, int16_t size)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lFndNode", L_ERR_ID, id);
    if (h->n == 0)
        return lFail("lFndNode", L_ERR_EMPTY, id);
    if (!validWhich(which))
        return lFail("lFndNode", L_ERR_WHICH, which);
    if (func == nullptr)
        return lFail("lFndNode", L_ERR_FUNC, 0);

    // Only L_FIRST and L_LAST compare their start node. For L_PREV and L_NEXT the cursor's own
    // node is skipped and the walk begins at its neighbour.
    ListNode* node = which == L_FIRST ? h->first : which == L_LAST ? h->last : h->current;
    int r = L_ERR_NOMATCH;
    if (which == L_FIRST || which == L_LAST) {
        int c = compareNode(node, func, key, buffer, size);
        if (node->size == size)
            r = c;
    }
    const bool backward = backwardWhich(which);
    if (!backward) {
        // Stopping at last as well as at a null link keeps the walk from going round a circular
        // list more than once.
        while (r != 0 && node->nxt != nullptr && node != h->last) {
            node = node->nxt;
            if (node->size == size)
                r = compareNode(node, func, key, buffer, size);
        }
    } else {
        // A singly list can still answer L_LAST when the last node itself matches, because r is
        // then 0. L_PREV always arrives here with -10 and fails with -11.
        if (h->sd == L_SINGLY && r == L_ERR_NOMATCH)
            return lFail("lFndNode", L_ERR_SINGLY, which);
        while (r != 0 && node->prv != nullptr && node != h->first) {
            node = node->prv;
            if (node->size == size)
                r = compareNode(node, func, key, buffer, size);
        }
    }
    // Whatever the comparison answered for the last candidate, no match is
    // -10: a positive answer must not pass for a position code.
    if (r != 0)
        return lFail("lFndNode", L_ERR_NOMATCH, r);
    // The cursor moves only on a match; every failure above leaves it where it was.
    h->current = node;
    // A forward match reports last or middle, so a forward match on the first node of a longer
    // list reads as middle.
    if (!backward)
        return node == h->last ? L_POS_LAST : L_POS_MIDDLE;
    return node == h->first ? L_POS_FIRST : L_POS_MIDDLE;
}

int lFndFlagNode(int16_t id, int16_t which, int16_t flag, void* buffer, int16_t size)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lFndFlagNode", L_ERR_ID, id);
    if (h->n == 0)
        return lFail("lFndFlagNode", L_ERR_EMPTY, id);
    if (!validWhich(which))
        return lFail("lFndFlagNode", L_ERR_WHICH, which);

    // Here L_PREV and L_NEXT start at the cursor's neighbour. That neighbour is null on a linear
    // list at its end, and for L_PREV on a singly list (its nodes keep prv null), so the search
    // then fails with -10.
    ListNode* node = which == L_FIRST  ? h->first
                     : which == L_LAST ? h->last
                     : which == L_PREV ? h->current->prv
                                       : h->current->nxt;
    if (node == nullptr)
        return lFail("lFndFlagNode", L_ERR_NOMATCH, which);
    const bool backward = backwardWhich(which);
    if (!backward) {
        while (node->flag != flag && node != h->last) node = node->nxt;
    } else {
        if (h->sd == L_SINGLY)
            return lFail("lFndFlagNode", L_ERR_SINGLY, which);
        while (node->flag != flag && node != h->first) node = node->prv;
    }
    // The cursor stays on the last node examined even when no flag matched or the size is wrong.
    h->current = node;
    if (node->flag != flag)
        return lFail("lFndFlagNode", L_ERR_NOMATCH, flag);
    if (node->size != size)
        return lFail("lFndFlagNode", L_ERR_SIZE, size);
    if (size > 0)
        std::memcpy(buffer, node->data, static_cast<size_t>(size));
    return posCode(h, backward);
}

// nlist_node.cpp - inserting, reading, updating and deleting nodes, and
// moving a list's cursor.
#include <cstdint>
#include <cstring>

#include "nlist/nlist.h"
#include "nlist/nlist_alloc.h"
#include "nlist/nlist_internal.h"

int posCode(const ListHdr* h, bool backward)
{
    // A lone node is both first and last, so the direction of the request decides the code:
    // backward gives first, forward gives last.
    if (h->n == 1)
        return backward ? L_POS_FIRST : L_POS_LAST;
    if (h->current == h->first)
        return L_POS_FIRST;
    if (h->current == h->last)
        return L_POS_LAST;
    return L_POS_MIDDLE;
}

int replaceData(ListNode* node, const void* data, int16_t size)
{
    // A new block is taken only when the size changes or the node has none yet; a block of the
    // same size is overwritten in place. A negative size fails here because lAlloc refuses it, and
    // size 0 still gets a one-byte block.
    if (size != node->size || node->data == nullptr) {
        // The new block is taken before the old one goes, so a failure
        // leaves the node whole.
        auto* block = static_cast<unsigned char*>(lAlloc(size, L_ALLOC_CALLOC));
        if (block == nullptr)
            return L_ERR_NOMEM;
        lFree(node->data);
        node->data = block;
        node->size = size;
    }
    if (size > 0)
        std::memcpy(node->data, data, static_cast<size_t>(size));
    return 0;
}

// The node whose nxt is target, walking from start (stops at last).
static ListNode* nodeBefore(const ListHdr* h, ListNode* start, const ListNode* target)
{
    // Singly lists have no prv link, so the predecessor is found by walking. Stopping at last
    // keeps the walk finite on a circular list.
    ListNode* p = start;
    while (p->nxt != target && p != h->last) p = p->nxt;
    return p;
}

int lInsNode(int16_t id, int16_t where, const void* data, int16_t size, int16_t flag)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lInsNode", L_ERR_ID, id);
    if (where != L_FIRST && where != L_BEFORE && where != L_AFTER && where != L_LAST)
        return lFail("lInsNode", L_ERR_WHERE, where);
    // n is a 16-bit count: a list that already holds the most nodes it can
    // count takes no more.
    if (h->n == INT16_MAX)
        return lFail("lInsNode", L_ERR_NOMEM, h->n);

    // Node and data are both allocated before any link changes, so an out-of-memory failure leaves
    // the list as it was.
    auto* node = static_cast<ListNode*>(lAlloc(sizeof(ListNode), L_ALLOC_MALLOC));
    if (node == nullptr)
        return lFail("lInsNode", L_ERR_NOMEM, static_cast<long>(sizeof(ListNode)));
    if (replaceData(node, data, size) != 0) {
        lFree(node);
        return lFail("lInsNode", L_ERR_NOMEM, size);
    }
    node->flag = flag;

    const bool doubly = h->sd == L_DOUBLY;
    const bool circular = h->cc == L_CIRCULAR;
    ListNode* c = h->current;
    int16_t kind = where;
    // Any request on an empty list makes the first node. L_BEFORE at first becomes L_FIRST and
    // L_AFTER at last becomes L_LAST, so L_BEFORE below always has a node before c and L_AFTER one
    // after it.
    if (h->n == 0)
        kind = 0;
    else if (where == L_BEFORE && c == h->first)
        kind = L_FIRST;
    else if (where == L_AFTER && c == h->last)
        kind = L_LAST;

    switch (kind) {
    case 0:
        // A lone circular node links to itself, and prv does so only in a doubly list.
        node->prv = (circular && doubly) ? node : nullptr;
        node->nxt = circular ? node : nullptr;
        h->first = h->last = node;
        break;
    case L_FIRST:
        // The old first's prv is last in a doubly circular list and null otherwise; the new first
        // inherits it.
        node->prv = h->first->prv;
        node->nxt = h->first;
        // In a circular list last must wrap to the new first. In a linear list this rewrites the
        // null it already held.
        h->last->nxt = circular ? node : nullptr;
        if (doubly)
            h->first->prv = node;
        h->first = node;
        break;
    case L_BEFORE:
        node->prv = c->prv;
        node->nxt = c;
        if (doubly) {
            c->prv->nxt = node;
            c->prv = node;
        } else {
            nodeBefore(h, h->first, c)->nxt = node;
        }
        break;
    case L_AFTER:
        node->prv = doubly ? c : nullptr;
        node->nxt = c->nxt;
        if (doubly)
            c->nxt->prv = node;
        c->nxt = node;
        break;
    default:  // L_LAST
        node->prv = doubly ? h->last : nullptr;
        node->nxt = circular ? h->first : nullptr;
        if (doubly && circular)
            h->first->prv = node;
        h->last->nxt = node;
        h->last = node;
        break;
    }
    ++h->n;
    // The cursor ends on the inserted node. Positions have shifted, so the position mark is
    // dropped.
    h->current = node;
    indexForget();
    return 0;
}

int setWhchNode(ListHdr* h, int16_t which, const char* op)
{
    if (h->n == 0)
        return lFail(op, L_ERR_EMPTY, h->id);
    switch (which) {
    case L_FIRST: h->current = h->first; return 0;
    case L_CURRENT: return 0;
    case L_LAST: h->current = h->last; return 0;
    case L_NEXT:
        // On a circular list the last node's nxt is first, so L_NEXT wraps round; a linear list
        // fails at its end.
        if (h->current->nxt == nullptr)
            return lFail(op, L_ERR_NONODE, which);
        h->current = h->current->nxt;
        return 0;
    case L_PREV:
        if (h->sd == L_SINGLY)
            return lFail(op, L_ERR_SINGLY, which);
        if (h->current->prv == nullptr)
            return lFail(op, L_ERR_NONODE, which);
        h->current = h->current->prv;
        return 0;
    default: return lFail(op, L_ERR_WHICH, which);
    }
}

int lInfoNode(int16_t id, int16_t which, int16_t* size, int16_t* flag)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lInfoNode", L_ERR_ID, id);
    int rc = setWhchNode(h, which, "lInfoNode");
    if (rc != 0)
        return rc;
    if (size != nullptr)
        *size = h->current->size;
    if (flag != nullptr)
        *flag = h->current->flag;
    return 0;
}

int lGetNode(int16_t id, int16_t which, void* buffer, int16_t size)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lGetNode", L_ERR_ID, id);
    int rc = setWhchNode(h, which, "lGetNode");
    if (rc != 0)
        return rc;
    const ListNode* node = h->current;
    // The cursor has already moved when a size mismatch is reported, so a failed read still
    // changes the position.
    if (size != node->size)
        return lFail("lGetNode", L_ERR_SIZE, size);
    if (size > 0)
        std::memcpy(buffer, node->data, static_cast<size_t>(size));
    return posCode(h, which == L_PREV || which == L_LAST);
}

int lUpdNode(int16_t id, const void* data, int16_t size, int16_t flag)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lUpdNode", L_ERR_ID, id);
    if (h->n == 0)
        return lFail("lUpdNode", L_ERR_EMPTY, id);
    // Only the cursor's node can be updated, and the cursor stays on it. On failure neither data
    // nor flag changes.
    if (replaceData(h->current, data, size) != 0)
        return lFail("lUpdNode", L_ERR_NOMEM, size);
    h->current->flag = flag;
    return 0;
}

int lDelNode(int16_t id, int16_t which)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lDelNode", L_ERR_ID, id);
    if (h->n == 0)
        return lFail("lDelNode", L_ERR_EMPTY, id);
    if (which != L_FIRST && which != L_CURRENT && which != L_LAST)
        return lFail("lDelNode", L_ERR_WHICH, which);

    const bool doubly = h->sd == L_DOUBLY;
    const bool circular = h->cc == L_CIRCULAR;
    int16_t kind = which;
    // A lone node empties the list, and L_CURRENT on an end becomes that end's case, so L_CURRENT
    // below always has both neighbours.
    if (h->n == 1)
        kind = 0;
    else if (which == L_CURRENT && h->current == h->first)
        kind = L_FIRST;
    else if (which == L_CURRENT && h->current == h->last)
        kind = L_LAST;

    ListNode* v = nullptr;
    switch (kind) {
    case 0:
        v = h->first;
        h->first = h->current = h->last = nullptr;
        break;
    case L_FIRST: {
        v = h->first;
        ListNode* s = v->nxt;
        ListNode* p = v->prv;
        // In a circular list last must skip the removed node, and in a doubly circular list the
        // new first's prv becomes last.
        if (circular) {
            h->last->nxt = s;
            p = h->last;
        }
        if (doubly)
            s->prv = p;
        h->current = h->first = s;
        break;
    }
    case L_CURRENT: {
        v = h->current;
        ListNode* s = v->nxt;
        ListNode* p;
        if (doubly) {
            p = v->prv;
            s->prv = p;
        } else {
            p = nodeBefore(h, h->first, v);
        }
        p->nxt = s;
        // The cursor moves to the node that followed the deleted one.
        h->current = s;
        break;
    }
    default: {  // L_LAST
        v = h->last;
        ListNode* p;
        // Without prv the predecessor of last is found by walking. Any cursor other than last lies
        // before it, so starting there is never longer than starting at first.
        if (doubly)
            p = v->prv;
        else
            p = nodeBefore(h, h->current != h->last ? h->current : h->first, v);
        // s is what the new last links to: first in a circular list, null in a linear one.
        ListNode* s = circular ? h->first : nullptr;
        if (doubly && circular)
            s->prv = p;
        p->nxt = s;
        h->current = h->last = p;
        break;
    }
    }
    // The node is freed only after the links around it have been rewritten.
    lFree(v->data);
    lFree(v);
    --h->n;
    indexForget();
    return 0;
}

// nlist_list.cpp - the list table: defining, looking up, describing and
// deleting lists, and the library's reset.
#include <cstdint>

#include "nlist/nlist.h"
#include "nlist/nlist_alloc.h"
#include "nlist/nlist_internal.h"

// The first header is a static object with id 1 and is never freed. A header whose sd and cc are
// both zero is free and waits for reuse.
ListHdr firstlist = {1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
// Id the next appended header gets; a reused header keeps its own id.
int16_t idMax = 2;

int lFail(const char* op, int code, long value)
{
    lError(op, code, value);
    return code;
}

ListHdr* getAddress(int16_t id)
{
    // Walks the whole header chain from firstlist, so lookup cost grows with every header ever
    // appended, live or free.
    for (ListHdr* h = &firstlist; h != nullptr; h = h->nxt)
        if (h->id == id && (h->sd != 0 || h->cc != 0))
            return h;
    return nullptr;
}

void delNodes(ListHdr* h)
{
    ListNode* node = h->first;
    // Counting to n as well as checking for null stops the walk on a circular list, whose last
    // node links back to first.
    for (int16_t i = 0; i < h->n && node != nullptr; ++i) {
        ListNode* next = node->nxt;
        lFree(node->data);
        lFree(node);
        node = next;
    }
    h->n = 0;
    h->first = h->current = h->last = nullptr;
    // The position mark may name a freed node, so it is dropped.
    indexForget();
}

// id and nxt stay, so the header remains in the chain for lDef to reuse.
void delListInfo(ListHdr* h)
{
    h->sd = 0;
    h->cc = 0;
    h->n = 0;
    h->first = h->current = h->last = nullptr;
}

int lDef(int16_t sd, int16_t cc)
{
    if (sd != L_SINGLY && sd != L_DOUBLY)
        return lFail("lDef", L_ERR_SD, sd);
    if (cc != L_LINEAR && cc != L_CIRCULAR)
        return lFail("lDef", L_ERR_CC, cc);

    // The first free header is reused with its old id: after defining 1, 2 and 3 and deleting 2,
    // the next lDef returns 2 again.
    ListHdr* h = &firstlist;
    while (h->sd != 0 && h->nxt != nullptr) h = h->nxt;
    if (h->sd == 0) {
        h->sd = sd;
        h->cc = cc;
        return h->id;
    }

    // Ids are 16-bit: once 32767 has been handed out the counter has gone
    // past the last positive id and there is no next one.
    if (idMax < 1)
        return lFail("lDef", L_ERR_NOMEM, idMax);
    auto* added = static_cast<ListHdr*>(lAlloc(sizeof(ListHdr), L_ALLOC_MALLOC));
    if (added == nullptr)
        return lFail("lDef", L_ERR_NOMEM, static_cast<long>(sizeof(ListHdr)));
    added->id = idMax;
    idMax = static_cast<int16_t>(idMax + 1);  // wraps below 1 after the last id
    added->sd = sd;
    added->cc = cc;
    h->nxt = added;
    return added->id;
}

int lInfo(int16_t id, int16_t* sd, int16_t* cc, int16_t* n)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lInfo", L_ERR_ID, id);
    if (sd != nullptr)
        *sd = h->sd;
    if (cc != nullptr)
        *cc = h->cc;
    if (n != nullptr)
        *n = h->n;
    return 0;
}

int lSize(int16_t id)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lSize", L_ERR_ID, id);
    return h->n;
}

int lDel(int16_t id)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lDel", L_ERR_ID, id);
    delNodes(h);
    delListInfo(h);
    return 0;
}

int lDelAll()
{
    for (ListHdr* h = &firstlist; h != nullptr; h = h->nxt)
        if (h->sd != 0 && h->cc != 0)
            lDel(h->id);
    // The appended headers are freed only after every list is emptied. firstlist is static, so it
    // is reset in place instead.
    ListHdr* h = firstlist.nxt;
    while (h != nullptr) {
        ListHdr* next = h->nxt;
        lFree(h);
        h = next;
    }
    firstlist = ListHdr{1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    idMax = 2;
    indexForget();
    return 0;
}

void lReset()
{
    lDelAll();
    // The allocator reset comes after lDelAll, so the blocks just released to its free lists are
    // drained back to the heap.
    lAllocReset();
    lIndexSteps = 0;
    lLastError = LErrorRecord{nullptr, 0, 0, 0};
}

// nlist_sort.cpp - reordering a list with a caller's comparison function by
// one of five methods.
//
// The nodes are gathered into a work array, the array is sorted, and the list
// is relinked in array order; node data never move. Each method makes its
// comparisons in a fixed, documented order, so a caller's comparison count is
// predictable (an exchange sort of a sorted list makes exactly n - 1).
#include <cstdint>

#include "nlist/nlist.h"
#include "nlist/nlist_alloc.h"
#include "nlist/nlist_internal.h"

namespace {

// One unit of the quicksort's stack: bounds of a part of the work array.
struct bndtype {
    int16_t lb;
    int16_t ub;
};
static_assert(sizeof(bndtype) == 4, "a stack entry is 4 bytes");

struct Sorter {
    ListNode** x;
    int16_t order;
    Func func;

    int cmp(const ListNode* a, const ListNode* b) const { return func(a->data, b->data); }
    // For a comparison result c of a with b: a belongs after b / before b.
    bool after(int c) const { return order == L_ASCENDING ? c == 3 : c == 2; }
    bool before(int c) const { return order == L_ASCENDING ? c == 2 : c == 3; }
    void swap(int i, int j) const
    {
        ListNode* t = x[i];
        x[i] = x[j];
        x[j] = t;
    }
};

void exchangeSort(const Sorter& s, int n)
{
    bool switched = true;
    for (int i = 0; i < n - 1 && switched; ++i) {
        switched = false;
        for (int j = 0; j <= n - i - 2; ++j) {
            if (s.after(s.cmp(s.x[j], s.x[j + 1]))) {
                s.swap(j, j + 1);
                switched = true;
            }
        }
    }
}

void heapSort(const Sorter& s, int n)
{
    ListNode** x = s.x;
    for (int i = 1; i <= n - 1; ++i) {
        ListNode* t = x[i];
        int k = i;
        for (;;) {
            int f = (k - 1) / 2;
            int c = s.cmp(x[f], t);
            if (k > 0 && s.before(c)) {
                x[k] = x[f];
                k = f;
            } else {
                break;
            }
        }
        x[k] = t;
    }
    for (int i = n - 1; i >= 1; --i) {
        ListNode* t = x[i];
        x[i] = x[0];
        int f = 0;
        int k = i == 1 ? -1 : 1;
        if (i > 2 && s.after(s.cmp(x[2], x[1])))
            k = 2;
        for (;;) {
            int c = 0;
            if (k >= 0)
                c = s.cmp(t, x[k]);
            if (k >= 0 && s.before(c)) {
                x[f] = x[k];
                f = k;
                k = 2 * f + 1;
                if (k + 1 <= i - 1 && s.before(s.cmp(x[k], x[k + 1])))
                    k = k + 1;
                if (k > i - 1)
                    k = -1;
            } else {
                break;
            }
        }
        x[f] = t;
    }
}

void insertionSort(const Sorter& s, int n)
{
    for (int i = 1; i <= n - 1; ++i) {
        ListNode* t = s.x[i];
        int c = s.cmp(t, s.x[i - 1]);
        int j = i - 1;
        while (j >= 0 && s.before(c)) {
            s.swap(j, j + 1);
            if (j > 0)
                c = s.cmp(t, s.x[j - 1]);
            --j;
        }
    }
}

// Partitions x[lb..ub] around x[lb]; returns the pivot's final index.
int partition(const Sorter& s, int lb, int ub)
{
    ListNode** x = s.x;
    ListNode* a = x[lb];
    int up = ub;
    int down = lb;
    while (down < up) {
        for (;;) {
            // "Equal or before" is "not after" for the results 1, 2 and 3;
            // testing it so makes any other result count as in order, as in
            // the other methods, and a swapped pair always lets both
            // indices move on (a comparison that answers 0 cannot stall it).
            int c = s.cmp(x[down], a);
            if (down < ub && !s.after(c))
                ++down;
            else
                break;
        }
        for (;;) {
            int c = s.cmp(x[up], a);
            // A consistent comparison never puts the pivot after itself, so
            // up stops at lb at the latest; the bound keeps an inconsistent
            // one inside the array.
            if (s.after(c) && up > lb)
                --up;
            else
                break;
        }
        if (down < up)
            s.swap(down, up);
    }
    x[lb] = x[up];
    x[up] = a;
    return up;
}

bool push(int16_t stack, int lb, int ub)
{
    bndtype b{static_cast<int16_t>(lb), static_cast<int16_t>(ub)};
    return lInsNode(stack, L_LAST, &b, sizeof b, 0) == 0;
}

// The stack is a list of this library; a stack that cannot grow ends the
// sort with false (the caller then leaves the list as it was).
bool quickSort(const Sorter& s, int n)
{
    int stack = lDef(L_DOUBLY, L_LINEAR);
    if (stack < 0)
        return false;
    const auto sid = static_cast<int16_t>(stack);
    bool ok = push(sid, 0, n - 1);
    int16_t count = 0;
    while (ok && lInfo(sid, nullptr, nullptr, &count) == 0 && count > 0) {
        bndtype b{};
        lGetNode(sid, L_CURRENT, &b, sizeof b);
        lDelNode(sid, L_CURRENT);
        int lb = b.lb;
        int ub = b.ub;
        while (ok && lb < ub) {
            int j = partition(s, lb, ub);
            if (j - lb > ub - j) {
                ok = push(sid, lb, j - 1);
                lb = j + 1;
            } else {
                ok = push(sid, j + 1, ub);
                ub = j - 1;
            }
        }
    }
    lDel(sid);
    return ok;
}

void selectionSort(const Sorter& s, int n)
{
    ListNode** x = s.x;
    for (int i = n - 1; i >= 1; --i) {
        ListNode* t = x[0];
        int m = 0;
        for (int j = 1; j <= i; ++j) {
            if (s.after(s.cmp(x[j], t))) {
                t = x[j];
                m = j;
            }
        }
        x[m] = x[i];
        x[i] = t;
    }
}

void relink(ListHdr* h, ListNode** x, int n)
{
    const bool doubly = h->sd == L_DOUBLY;
    const bool circular = h->cc == L_CIRCULAR;
    h->first = x[0];
    h->last = x[n - 1];
    h->current = h->first;
    indexForget();
    for (int i = 0; i < n; ++i) {
        x[i]->nxt = i + 1 < n ? x[i + 1] : (circular ? h->first : nullptr);
        if (doubly)
            x[i]->prv = i > 0 ? x[i - 1] : (circular ? h->last : nullptr);
    }
}

}  // namespace

int lSort(int16_t id, int16_t order, int16_t theory, Func func)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lSort", L_ERR_ID, id);
    if (h->n == 0)
        return lFail("lSort", L_ERR_EMPTY, id);
    if (order != L_ASCENDING && order != L_DESCENDING)
        return lFail("lSort", L_ERR_ORDER, order);
    if (theory < L_SORT_EXCHANGE || theory > L_SORT_SELECTION)
        return lFail("lSort", L_ERR_THEORY, theory);
    if (func == nullptr)
        return lFail("lSort", L_ERR_FUNC, 0);
    if (h->n == 1)
        return 0;

    const int n = h->n;
    auto* x = static_cast<ListNode**>(lAlloc(static_cast<long>(sizeof(ListNode*)) * (n + 1), L_ALLOC_CALLOC));
    if (x == nullptr)
        return lFail("lSort", L_ERR_NOMEM, n);
    ListNode* node = h->first;
    for (int i = 0; i < n && node != nullptr; ++i, node = node->nxt) x[i] = node;

    Sorter s{x, order, func};
    bool ok = true;
    switch (theory) {
    case L_SORT_EXCHANGE: exchangeSort(s, n); break;
    case L_SORT_HEAP: heapSort(s, n); break;
    case L_SORT_INSERTION: insertionSort(s, n); break;
    case L_SORT_QUICK: ok = quickSort(s, n); break;
    default: selectionSort(s, n); break;
    }
    if (ok)
        relink(h, x, n);
    lFree(x);
    if (!ok)
        return lFail("lSort", L_ERR_NOMEM, n);
    return 0;
}

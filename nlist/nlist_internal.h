// nlist_internal.h - what the files of the list library share; not for callers.
#pragma once
#include <cstdint>

#include "nlist/nlist.h"

// The header of the list with this id, or null (free headers are never found).
ListHdr* getAddress(int16_t id);
// Moves h's cursor by which (1, 2, 4, 6, 7). 0 or -8, -4, -9, -11; op names
// the calling operation for lError. The id is checked by the caller.
int setWhchNode(ListHdr* h, int16_t which, const char* op);
// Position code of h's cursor; backward says whether the request moved
// backwards (decides the code of a one-node list).
int posCode(const ListHdr* h, bool backward);
// Releases every node of h with its data; h's node fields become empty.
void delNodes(ListHdr* h);
// Marks h free: sd, cc, n zero and no nodes (the nodes must be gone).
void delListInfo(ListHdr* h);
// Reports a failure through lError and returns code.
int lFail(const char* op, int code, long value);
// Replaces node's data with a zero-filled copy of size bytes of data; on
// out of memory returns -17 and the node is unchanged.
int replaceData(ListNode* node, const void* data, int16_t size);
// Forgets where the last access by position ended; called by everything that
// changes a list's node order or frees nodes or headers.
void indexForget();
// Steps taken along nxt by the accesses by position (for tests of their cost).
extern long lIndexSteps;

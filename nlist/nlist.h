// nlist.h - the list library: any number of linked lists of variable-size
// records, named by small integer ids.
//
// A caller never touches a node: it copies data into a node (lInsNode,
// lUpdNode), copies data out (lGetNode), moves the list's cursor, deletes
// nodes, sorts and searches, and can save a list to a dump file and load it
// back. Each list is fixed at creation as singly or doubly linked and as
// linear or circular. Every operation returns an integer: 0 (or, where
// stated, a position code or an id) on success, a negative L_ERR_* code on
// failure. Every failure first calls the error hook lError, which prints
// nothing; only the two out-of-memory texts are written to standard error:
//     "No more memory for malloc().\n"   (a header or a node)
//     "No more memory for calloc().\n"   (a data block or a sort's work array)
//
// Unless stated otherwise a failed operation leaves the list as it was.
// Exceptions: lGetNode / lGetIndxNode / lFndFlagNode move the cursor before
// they detect a size mismatch (-12), and lFndFlagNode leaves the cursor where
// its walk ended when no node carries the flag (-10).
//
// Dump file (lDump writes it, lUndump reads it), all integers 16-bit signed,
// little-endian, whatever the host:
//     Header  6 bytes      sd, cc, n
//     n times 4+size bytes Info (size, flag), then the size data bytes
// Nodes are written from first along nxt. The list id is not stored; a loaded
// list gets a new id. lDump overwrites an existing file from its start and
// does not shorten it, so bytes after the n-th record are ignored by lUndump.
// lUndump takes a file as a whole or not at all:
//     cannot be opened                          -14
//     shorter than the 6-byte Header             -14
//     sd not 1 or 2 / cc not 3 or 4              -1 / -2 (as lDef)
//     n below 0, a size below 0, or the file ends before the n-th record's
//     last data byte                              -14
//     out of memory while loading                 -17
// In every failure case no list is left behind and nothing outside the file
// is read.
#pragma once
#include <cstdint>

// One node. data holds the node's own copy of the caller's bytes.
struct ListNode {
    unsigned char* data;  // size bytes, allocated zero-filled
    int16_t size;         // length of data in bytes
    int16_t flag;         // the caller's value stored with the node
    ListNode* prv;        // previous node; always null in singly linked lists
    ListNode* nxt;        // next node
};

// One list. A header whose sd and cc are both 0 is free for reuse.
struct ListHdr {
    int16_t id;         // the list's id
    int16_t sd;         // L_SINGLY or L_DOUBLY; 0 = free
    int16_t cc;         // L_LINEAR or L_CIRCULAR; 0 = free
    int16_t n;          // number of nodes
    ListNode* first;    // null when empty
    ListNode* current;  // the cursor; null only when empty
    ListNode* last;     // null when empty
    ListHdr* nxt;       // next header in the list table
};

// The list table: a chain of headers starting at the static firstlist
// (id 1), and the next id to hand out.
extern ListHdr firstlist;
extern int16_t idMax;

// Linkage (sd) and shape (cc) of a list.
enum : int16_t {
    L_SINGLY = 1,
    L_DOUBLY = 2,
    L_LINEAR = 3,
    L_CIRCULAR = 4,
};

// Which-codes (the node an operation moves to or works on) and where-codes
// (where lInsNode puts a node) share one numbering.
enum : int16_t {
    L_FIRST = 1,    // which: first node          where: before the first node
    L_PREV = 2,     // which: node before current (doubly linked lists only)
    L_BEFORE = 3,   //                            where: before the current node
    L_CURRENT = 4,  // which: current node, no move
    L_AFTER = 5,    //                            where: after the current node
    L_NEXT = 6,     // which: node after current
    L_LAST = 7,     // which: last node           where: after the last node
};

// Position codes returned after a successful read or move: where the cursor
// now is. In a one-node list a backward request (which 2 or 7) gives
// L_POS_FIRST and every other request L_POS_LAST.
enum : int {
    L_POS_MIDDLE = 0,
    L_POS_FIRST = 1,
    L_POS_LAST = 7,
};

// Error codes.
enum : int {
    L_ERR_SD = -1,        // lDef: sd is not 1 or 2
    L_ERR_CC = -2,        // lDef: cc is not 3 or 4
    L_ERR_WHERE = -3,     // lInsNode: where-code not 1, 3, 5 or 7
    L_ERR_WHICH = -4,     // which-code not allowed for the operation
    L_ERR_ID = -5,        // no list with this id
    L_ERR_FUNC = -6,      // no comparison function given
    L_ERR_EMPTY = -8,     // the list is empty
    L_ERR_NONODE = -9,    // no node in the requested direction
    L_ERR_NOMATCH = -10,  // no matching node
    L_ERR_SINGLY = -11,   // backward move or search on a singly linked list
    L_ERR_SIZE = -12,     // the caller's size differs from the node's size
    L_ERR_RANGE = -13,    // position out of range
    L_ERR_FILE = -14,     // dump file cannot be opened, created, written or read
    L_ERR_ORDER = -15,    // sort order not 1 or -1
    L_ERR_THEORY = -16,   // sort method not 1 to 5
    L_ERR_NOMEM = -17,    // out of memory (or a list or the table is full)
};

// Sort orders and methods (lSort's order and theory).
enum : int16_t {
    L_ASCENDING = 1,
    L_DESCENDING = -1,
    L_SORT_EXCHANGE = 1,
    L_SORT_HEAP = 2,
    L_SORT_INSERTION = 3,
    L_SORT_QUICK = 4,
    L_SORT_SELECTION = 5,
};

// Comparison function, called with the addresses of two data blocks.
// lSort: 1 when equal, 2 when the first belongs before the second in
// ascending order, 3 when it belongs after it (any other value counts as "in
// order"). lFndNode: 0 for a match, anything else otherwise.
typedef int (*Func)(const void* a, const void* b);

// ---- Lists (nlist_list.cpp) ----

// Id of a new empty list (a freed header and its id are used again first).
// -1 sd not 1/2; -2 cc not 3/4; -17 out of memory (malloc text on stderr),
// or, without a text, every id up to 32767 in use.
int lDef(int16_t sd, int16_t cc);
// 0 and the list's sd, cc and node count (any out pointer may be null); -5.
int lInfo(int16_t id, int16_t* sd, int16_t* cc, int16_t* n);
// The number of nodes; -5.
int lSize(int16_t id);
// 0 after deleting all nodes and marking the header free; -5.
int lDel(int16_t id);
// 0 after deleting every list and returning the table to its start state.
int lDelAll();

// ---- Nodes (nlist_node.cpp) ----

// 0 after inserting a copy of size bytes of data at where (1, 3, 5, 7; any
// where-code makes the only node of an empty list); the new node becomes
// current. -5, -3, -17 (list unchanged; a size below 0 cannot be
// allocated and gives -17 with the calloc text). A list holds at most 32767 nodes
// (its count is 16-bit); one more gives -17 without a text on stderr.
int lInsNode(int16_t id, int16_t where, const void* data, int16_t size, int16_t flag);
// 0 after moving the cursor (which 1, 2, 4, 6, 7) and reading the node's size
// and flag (out pointers may be null); -5, -8, -4, -9 (no node that way, the
// cursor stays), -11 (which 2 on a singly linked list).
int lInfoNode(int16_t id, int16_t which, int16_t* size, int16_t* flag);
// Position code after moving the cursor as lInfoNode and copying the node's
// data into buffer; the move's error, or -12 when size differs from the
// node's size (the cursor has moved all the same).
int lGetNode(int16_t id, int16_t which, void* buffer, int16_t size);
// 0 after replacing the current node's data (size bytes) and flag; -5, -8,
// -17 (the node keeps its old data, size and flag).
int lUpdNode(int16_t id, const void* data, int16_t size, int16_t flag);
// 0 after deleting the first (1), current (4) or last (7) node; the cursor
// goes to the deleted node's successor, or to the new last node after the
// last node was deleted. -5, -8, -4.
int lDelNode(int16_t id, int16_t which);

// ---- Dump files (nlist_dump.cpp) ----

// 0 after writing the list to file (created read-only when it does not
// exist); -5; -14 when the file can neither be opened nor created, or a
// write fails.
int lDump(int16_t id, const char* file);
// Id of a new list holding the file's nodes in file order; see the top of
// this header for the outcomes of damaged files.
int lUndump(const char* file);

// ---- Sorting (nlist_sort.cpp) ----

// 0 after reordering the nodes with func by method theory (1 exchange,
// 2 heap, 3 insertion, 4 quicksort, 5 selection) in order 1 (ascending) or
// -1 (descending); the cursor goes to the first node. A one-node list is not
// changed. -5, -8, -15, -16, -6 (no func), -17 (list unchanged). Methods 1
// and 3 keep nodes that compare equal in their order.
int lSort(int16_t id, int16_t order, int16_t theory, Func func);

// ---- Searching (nlist_find.cpp) ----

// Searches from first (1, forward), last (7, backward), or the node after
// (6) or before (2) the current one, for a node of size bytes for which
// func(key, buffer) returns 0, copying each candidate's data into buffer.
// Found: the cursor moves there; forward searches return 7 when it is the
// last node and 0 otherwise, backward ones 1 when it is the first node and 0
// otherwise. Not found: the cursor stays and the result is -10, whatever
// func answered (a "no" of 1 or 7 must not pass for a position code).
// -5, -8, -4, -6, -11 (backward
// on a singly linked list before any comparison was made).
int lFndNode(int16_t id, int16_t which, Func func, const void* key, void* buffer, int16_t size);
// Walks from first (1) or the current node's successor (6) forward to last,
// or from last (7) or the current node's predecessor (2) backward to first,
// stopping at the first node carrying flag. The cursor moves to the node
// where the walk stopped even when it does not carry the flag (-10). Found:
// data copied into buffer, position code returned. -5, -8, -4, -10 (also
// when there is no successor/predecessor to start from), -11 (backward on a
// singly linked list), -12 (size differs).
int lFndFlagNode(int16_t id, int16_t which, int16_t flag, void* buffer, int16_t size);

// ---- Access by position, counted from 1 (nlist_index.cpp) ----
// Each first moves the cursor to node index: -5, -8, -13 (index below 1 or
// above the node count).

// 0 and node index's size and flag (out pointers may be null).
int lInfoIndxNode(int16_t id, int16_t index, int16_t* size, int16_t* flag);
// Position code (1 first, 7 last, 0 other; always 7 in a one-node list)
// after copying node index's data into buffer; -12 on a size mismatch (the
// cursor has moved).
int lGetIndxNode(int16_t id, int16_t index, void* buffer, int16_t size);
// As lUpdNode on node index.
int lUpdIndxNode(int16_t id, int16_t index, const void* data, int16_t size, int16_t flag);
// As lDelNode with which 4 on node index.
int lDelIndxNode(int16_t id, int16_t index);

// ---- Errors (nlist_error.cpp) ----

// The error hook: called by every failing operation with its name, the code
// and the offending value (the id, which-code, size, ...) before it returns.
// Prints nothing; it records the call in lLastError.
void lError(const char* op, int code, long value);

struct LErrorRecord {
    const char* op;  // name of the operation, null when nothing failed yet
    int code;
    long value;
    long calls;  // number of lError calls since the last reset
};
extern LErrorRecord lLastError;

// ---- Reset (nlist_list.cpp) ----

// Returns the whole library to its start state: every list deleted (as
// lDelAll), the error record cleared and the allocation seam's test hook off.
void lReset();

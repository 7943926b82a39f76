// nlist_error.cpp - the list library's error hook.
//
// Every failing operation passes through lError before it returns, which
// gives a debugger one place to stop and tests one place to look. It prints
// nothing: callers decide what a failure means to their users.
#include "nlist/nlist.h"

LErrorRecord lLastError = {nullptr, 0, 0, 0};

void lError(const char* op, int code, long value)
{
    lLastError.op = op;
    lLastError.code = code;
    lLastError.value = value;
    ++lLastError.calls;
}

// tavlin_faulty.cpp: tavlin with one fault injected, for end-to-end tests of
// failures a healthy system does not produce on demand.
//   tavlin_faulty open|read|seek|write NTH ERRNO  tavlin-arguments...
//     the NTH such file operation fails with the system error ERRNO
//   tavlin_faulty alloc NTH 0  tavlin-arguments...
//     a list already exists, and the list library's NTH allocation and all
//     later ones fail
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dosfile/dosfile.h"
#include "lookup/lookup_run.h"
#include "nlist/nlist.h"
#include "nlist/nlist_alloc.h"

int main(int argc, char** argv)
{
    if (argc < 4)
        return 120;
    const char* op = argv[1];
    long nth = std::strtol(argv[2], nullptr, 10);
    int err = static_cast<int>(std::strtol(argv[3], nullptr, 10));
    lookup::lookup_reset();
    if (std::strcmp(op, "alloc") == 0) {
        lDef(L_SINGLY, L_LINEAR);
        lAllocFailAfter(nth - 1);
    } else {
        DosOp which = std::strcmp(op, "open") == 0   ? DOS_OP_OPEN
                      : std::strcmp(op, "read") == 0 ? DOS_OP_READ
                      : std::strcmp(op, "seek") == 0 ? DOS_OP_SEEK
                                                     : DOS_OP_WRITE;
        dos_test_fail(which, nth, err);
    }
    // tavlin sees its usual argument list: program name, then its arguments.
    std::vector<char*> args;
    args.push_back(argv[0]);
    for (int i = 4; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    return lookup::tavlin_run(static_cast<int>(args.size()) - 1, args.data());
}

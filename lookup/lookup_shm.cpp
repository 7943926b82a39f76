// lookup_shm.cpp: attach and detach the caller's shared-memory result buffer.
#include "lookup/lookup_shm.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "lookup/lookup_format.h"

namespace lookup {

int lkp_shm_attach(uint32_t id, uint8_t** buf)
{
    *buf = nullptr;
    // Segment ids are ints; the hexadecimal text carries their bit pattern.
    int shmid = static_cast<int>(id);
    struct shmid_ds ds;
    // IPC_STAT runs first so the size can be checked before attaching. An id that names no
    // segment, or one the caller may not read, fails here.
    if (shmctl(shmid, IPC_STAT, &ds) != 0) {
        std::fprintf(stderr, "tavlin: cannot use shared memory segment %x: %s\n", static_cast<unsigned>(id),
                     std::strerror(errno));
        return 0;
    }
    // The result is written into the buffer up to LKP_RESULT_SIZE bytes, so a smaller segment is
    // refused before attaching.
    if (ds.shm_segsz < LKP_RESULT_SIZE) {
        std::fprintf(stderr, "tavlin: shared memory segment %x holds %zu bytes, %zu needed\n",
                     static_cast<unsigned>(id), static_cast<size_t>(ds.shm_segsz), LKP_RESULT_SIZE);
        return 0;
    }
    void* p = shmat(shmid, nullptr, 0);
    // shmat reports failure with (void*)-1, not with null.
    if (p == reinterpret_cast<void*>(-1)) {
        std::fprintf(stderr, "tavlin: cannot attach shared memory segment %x: %s\n", static_cast<unsigned>(id),
                     std::strerror(errno));
        return 0;
    }
    *buf = static_cast<uint8_t*>(p);
    return 1;
}

void lkp_shm_detach(uint8_t* buf)
{
    if (buf != nullptr)
        shmdt(buf);
}

}  // namespace lookup

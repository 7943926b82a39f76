// nlist_dump.cpp - saving a list to a dump file and loading it back.
//
// The file is a sequence of 16-bit little-endian integers and raw data bytes
// (layout in nlist.h), written and read byte by byte through small buffers so
// that it is the same on every host. Loading checks the whole file before it
// defines the list, so a damaged file never leaves a half-built list.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "nlist/nlist.h"
#include "nlist/nlist_alloc.h"
#include "nlist/nlist_internal.h"

namespace {

// Buffered writer over a file descriptor; remembers the first failure.
struct Writer {
    int fd;
    unsigned char buf[512];
    size_t used;
    bool failed;
};

void flush(Writer& w)
{
    size_t done = 0;
    while (!w.failed && done < w.used) {
        ssize_t k = ::write(w.fd, w.buf + done, w.used - done);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            w.failed = true;
        else
            done += static_cast<size_t>(k);
    }
    w.used = 0;
}

void putBytes(Writer& w, const unsigned char* p, size_t count)
{
    while (count > 0 && !w.failed) {
        size_t room = sizeof w.buf - w.used;
        size_t k = count < room ? count : room;
        std::memcpy(w.buf + w.used, p, k);
        w.used += k;
        p += k;
        count -= k;
        if (w.used == sizeof w.buf)
            flush(w);
    }
}

void put16(Writer& w, int16_t value)
{
    const auto u = static_cast<uint16_t>(value);
    const unsigned char b[2] = {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>(u >> 8)};
    putBytes(w, b, 2);
}

// Buffered reader over a file descriptor. Every read is bounded by what the
// file holds: a short read is a failure, never a partly filled value.
struct Reader {
    int fd;
    unsigned char buf[512];
    size_t pos;
    size_t len;
};

bool getBytes(Reader& r, unsigned char* dst, size_t count)
{
    while (count > 0) {
        if (r.pos == r.len) {
            ssize_t k = ::read(r.fd, r.buf, sizeof r.buf);
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0)
                return false;
            r.pos = 0;
            r.len = static_cast<size_t>(k);
        }
        size_t avail = r.len - r.pos;
        size_t k = count < avail ? count : avail;
        if (dst != nullptr) {
            std::memcpy(dst, r.buf + r.pos, k);
            dst += k;
        }
        r.pos += k;
        count -= k;
    }
    return true;
}

bool get16(Reader& r, int16_t& value)
{
    unsigned char b[2];
    if (!getBytes(r, b, 2))
        return false;
    value = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    return true;
}

bool rewindReader(Reader& r)
{
    r.pos = r.len = 0;
    return ::lseek(r.fd, 0, SEEK_SET) == 0;
}

// Checks that the n records after the Header are all there: sizes not
// negative and every data byte inside the file.
bool recordsComplete(Reader& r, int16_t n)
{
    for (int16_t i = 0; i < n; ++i) {
        int16_t size = 0;
        int16_t flag = 0;
        if (!get16(r, size) || !get16(r, flag) || size < 0)
            return false;
        if (!getBytes(r, nullptr, static_cast<size_t>(size)))
            return false;
    }
    return true;
}

// Reads the n records into the new list id. 0, or -14 (the file changed
// under us) or -17.
int loadRecords(Reader& r, int16_t id, int16_t n)
{
    for (int16_t i = 0; i < n; ++i) {
        int16_t size = 0;
        int16_t flag = 0;
        if (!get16(r, size) || !get16(r, flag) || size < 0)
            return lFail("lUndump", L_ERR_FILE, i);
        auto* block = static_cast<unsigned char*>(lAlloc(size, L_ALLOC_CALLOC));
        if (block == nullptr)
            return lFail("lUndump", L_ERR_NOMEM, size);
        bool ok = getBytes(r, block, static_cast<size_t>(size));
        int rc = ok ? lInsNode(id, L_LAST, block, size, flag) : L_ERR_FILE;
        lFree(block);
        if (!ok)
            return lFail("lUndump", L_ERR_FILE, i);
        if (rc != 0)
            return rc;
    }
    return 0;
}

}  // namespace

int lDump(int16_t id, const char* file)
{
    ListHdr* h = getAddress(id);
    if (h == nullptr)
        return lFail("lDump", L_ERR_ID, id);
    int fd = ::open(file, O_RDWR);
    if (fd < 0)
        fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0444);
    if (fd < 0)
        return lFail("lDump", L_ERR_FILE, id);

    Writer w{};
    w.fd = fd;
    put16(w, h->sd);
    put16(w, h->cc);
    put16(w, h->n);
    const ListNode* node = h->first;
    for (int16_t i = 0; i < h->n; ++i, node = node->nxt) {
        put16(w, node->size);
        put16(w, node->flag);
        if (node->size > 0)
            putBytes(w, node->data, static_cast<size_t>(node->size));
    }
    flush(w);
    bool failed = w.failed;
    if (::close(fd) != 0)
        failed = true;
    if (failed)
        return lFail("lDump", L_ERR_FILE, id);
    return 0;
}

int lUndump(const char* file)
{
    int fd = ::open(file, O_RDONLY);
    if (fd < 0)
        return lFail("lUndump", L_ERR_FILE, 0);

    Reader r{};
    r.fd = fd;
    int16_t sd = 0;
    int16_t cc = 0;
    int16_t n = 0;
    int result;
    if (!get16(r, sd) || !get16(r, cc) || !get16(r, n)) {
        result = lFail("lUndump", L_ERR_FILE, 0);
    } else if (sd != L_SINGLY && sd != L_DOUBLY) {
        result = lFail("lUndump", L_ERR_SD, sd);
    } else if (cc != L_LINEAR && cc != L_CIRCULAR) {
        result = lFail("lUndump", L_ERR_CC, cc);
    } else if (n < 0 || !recordsComplete(r, n) || !rewindReader(r) || !getBytes(r, nullptr, 6)) {
        result = lFail("lUndump", L_ERR_FILE, n);
    } else {
        result = lDef(sd, cc);
        if (result > 0) {
            int rc = loadRecords(r, static_cast<int16_t>(result), n);
            if (rc != 0) {
                lDel(static_cast<int16_t>(result));
                result = rc;
            }
        }
    }
    ::close(fd);
    return result;
}

// dbbuild_file.cpp: output files that replace their targets only when they
// are complete: written under a temporary name in the same directory (so the
// rename stays on one file system), flushed with fsync, then renamed.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbbuild/dbbuild.h"

namespace {
long fail_write_at = 0;  // test seam: 0 off, else the write number that fails
// Counts every write attempt since the last reset, across all outputs and including EINTR retries,
// so with fail_write_at 3 the third attempt fails with EIO.
long writes = 0;

// Gives the directory part of path so the temporary file is created beside its target: "db/x.idx"
// gives "db", "x.idx" gives ".", and "/x" gives "/".
std::string dir_of(const std::string& path)
{
    size_t s = path.rfind('/');
    if (s == std::string::npos)
        return ".";
    if (s == 0)
        return "/";
    return path.substr(0, s);
}

std::string name_of(const std::string& path)
{
    size_t s = path.rfind('/');
    return s == std::string::npos ? path : path.substr(s + 1);
}
}  // namespace

void dbb_io_fail_write_at(long n)
{
    fail_write_at = n;
    writes = 0;
}

void dbb_io_reset()
{
    fail_write_at = 0;
    writes = 0;
}

// An empty dir yields the bare name, keeping it relative to the working directory, and a trailing
// slash is not doubled.
std::string dbb_join(const std::string& dir, const char* name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

int dbb_out_open(dbb_out& o, const std::string& target, std::string& err)
{
    o.target = target;
    o.failed = false;
    std::string temp_name = ".";
    temp_name += name_of(target);
    temp_name += ".tmp.XXXXXX";
    std::string tmpl = dbb_join(dir_of(target), temp_name.c_str());
    // mkstemp replaces the six X's in place, so the template is copied into a writable,
    // NUL-terminated buffer: "db/x.idx" becomes "db/.x.idx.tmp.XXXXXX".
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    o.fd = mkstemp(buf.data());
    if (o.fd < 0) {
        err = "cannot create a temporary file in " + dir_of(target) + ": " + std::strerror(errno);
        o.temp.clear();
        return DBB_ERR_WRITE;
    }
    o.temp = buf.data();
    // mkstemp makes the file private; the database is for everyone the
    // umask allows, like any other new file.
    mode_t mask = umask(0);
    // umask can only be read by setting it, so the old mask is restored at once; with mask 022 the
    // file becomes 0644.
    umask(mask);
    fchmod(o.fd, 0666 & ~mask);
    return DBB_OK;
}

int dbb_out_write(dbb_out& o, const void* p, size_t n, std::string& err)
{
    const char* c = static_cast<const char*>(p);
    // write may accept fewer than n bytes, so the loop resumes after the part written until all n
    // are out.
    while (n > 0) {
        ssize_t w;
        ++writes;
        if (fail_write_at > 0 && writes == fail_write_at) {
            errno = EIO;
            w = -1;
        } else {
            w = ::write(o.fd, c, n);
        }
        if (w < 0) {
            if (errno == EINTR)
                continue;
            err = "writing " + o.temp + ": " + std::strerror(errno);
            o.failed = true;
            return DBB_ERR_WRITE;
        }
        c += w;
        n -= static_cast<size_t>(w);
    }
    return DBB_OK;
}

int dbb_out_finish(dbb_out& o, std::string& err)
{
    if (fsync(o.fd) != 0) {
        err = "flushing " + o.temp + ": " + std::strerror(errno);
        o.failed = true;
        return DBB_ERR_WRITE;
    }
    // fd is cleared before close so that a later dbb_out_abort never closes it twice; temp stays
    // set so abort can still unlink the file.
    int fd = o.fd;
    o.fd = -1;
    if (close(fd) != 0) {
        err = "closing " + o.temp + ": " + std::strerror(errno);
        o.failed = true;
        return DBB_ERR_WRITE;
    }
    return DBB_OK;
}

int dbb_out_commit(dbb_out& o, std::string& err)
{
    // The rename replaces the target in one step, since temp is in the target's directory; on
    // failure temp is kept for dbb_out_abort to remove, and clearing it on success turns that
    // removal into a no-op.
    if (rename(o.temp.c_str(), o.target.c_str()) != 0) {
        err = "renaming " + o.temp + " to " + o.target + ": " + std::strerror(errno);
        return DBB_ERR_WRITE;
    }
    o.temp.clear();
    return DBB_OK;
}

void dbb_out_abort(dbb_out& o)
{
    if (o.fd >= 0) {
        close(o.fd);
        o.fd = -1;
    }
    if (!o.temp.empty()) {
        unlink(o.temp.c_str());
        o.temp.clear();
    }
}

// Flushing the directory is what makes renames within it durable; returns -1 when it cannot be
// opened, else fsync's result.
int dbb_sync_dir(const std::string& dir)
{
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -1;
    int rc = fsync(fd);
    close(fd);
    return rc;
}

int dbb_read_file(const std::string& path, std::string& out, std::string& err)
{
    out.clear();
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        err = path + ": cannot open (" + std::strerror(errno) + ")";
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        err = path + ": is a directory";
        return -1;
    }
    // The size only reserves room; the loop reads to end of file whatever the size turns out to
    // be.
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = path + ": read error (" + std::strerror(errno) + ")";
            close(fd);
            return -1;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return 0;
}

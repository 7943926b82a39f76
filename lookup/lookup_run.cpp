// lookup_run.cpp: the run of tavlin from the command line to the exit
// status, and the lookup itself over the two open database files.
#include "lookup/lookup_run.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "lookup/lookup_batch.h"
#include "lookup/lookup_criterr.h"
#include "lookup/lookup_data.h"
#include "dosfile/dosfile.h"
#include "lookup/lookup_getopt.h"
#include "lookup/lookup_index.h"
#include "lookup/lookup_lock.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_shm.h"
#include "nlist/nlist.h"

namespace lookup {

namespace {

// The program's own result buffer, used when no caller buffer was named.
uint8_t g_own_buffer[LKP_RESULT_SIZE];

std::string join(const std::string& dir, const char* name) { return dir + "/" + name; }

// Both files open: the index search and the record. Message number.
int search(int ifh, int dfh, const char* Ucall)
{
    int msg = lkp_index_lookup(ifh, Ucall);
    if (msg != LKP_MSG_NONE)
        return msg;
    return lkp_read_record(dfh, get_le32(Idx.Pointer), Ucall);
}

// After a usage error: what is wrong with -m, if anything, then the usage
// line when anything else is wrong too (or instead).
void report_usage(const LkpOptions& o)
{
    if (o.batch) {
        std::fputs(LKP_USAGE, stderr);
        return;
    }
    int others = o.errflg;
    if (o.addr_bad && o.addr[0] != '\0') {
        std::fprintf(stderr, "tavlin: -m %s names no shared memory segment (a hexadecimal id of at most 32 bits)\n",
                     o.addr_text.c_str());
        --others;
    }
    if (others > 0)
        std::fputs(LKP_USAGE, stderr);
}

}  // namespace

int lkp_open_files(const std::string& dir, const std::string& ifile, const std::string& dfile, int* ifh, int* dfh)
{
    // Under the database lock, so that both come from the same build.
    int lock = lkp_lock_shared(dir);
    *ifh = dos_open(ifile.c_str());
    *dfh = dos_open(dfile.c_str());
    lkp_unlock(lock);
    if (*ifh < 0)
        return LKP_MSG_IDX_OPEN;
    if (*dfh < 0)
        return LKP_MSG_DAT_OPEN;
    return LKP_MSG_NONE;
}

std::string lkp_file_name(const std::string& dir, const char* name) { return join(dir, name); }

int tavlin_run(int argc, char** argv)
{
    dos_errno = 0;
    LkpOptions o;
    if (lkp_parse_options(argc, argv, &o) != 0) {
        report_usage(o);
        return LKP_EXIT_USAGE;
    }
    if (o.batch)
        return lkp_batch(o.path, 0, 1);

    // The result buffer: the caller's shared-memory segment or our own. A -m
    // text that reads as 0 names no segment: it still counts as "-m given"
    // for the usage rules, the answer goes to our own buffer and so only to
    // the -f file, if any, and the exit status tells the outcome. Callers rely on "-m 0" meaning
    // exactly that, so a segment whose id is 0 cannot be named (lookup_shm.h).
    uint8_t* shm = nullptr;
    uint8_t* stuff = g_own_buffer;
    if (o.addr_value != 0) {
        if (!lkp_shm_attach(o.addr_value, &shm))
            return LKP_EXIT_USAGE;
        stuff = shm;
    } else {
        std::memset(g_own_buffer, 0, sizeof g_own_buffer);
    }

    if (o.Test) {
        std::snprintf(reinterpret_cast<char*>(stuff), LKP_RESULT_SIZE, "ERROR test -p %s -f %s -m %s", o.path.c_str(),
                      o.dfile.c_str(), o.addr);
    }

    int fd = -1;
    if (!o.dfile.empty()) {
        fd = dos_creat(o.dfile.c_str());
        if (fd < 0) {
            lkp_shm_detach(shm);
            return LKP_EXIT_NOTFOUND;
        }
    }

    std::string Ucall = lkp_normalise_call(o.callarg);
    std::string DFileName = join(o.path, LKP_DATA_FILE);
    std::string IFileName = join(o.path, LKP_INDEX_FILE);

    dos_harderr(crit_error_handler);

    int ifh = -1;
    int dfh = -1;
    int msg = lkp_open_files(o.path, IFileName, DFileName, &ifh, &dfh);
    if (msg == LKP_MSG_IDX_OPEN)
        lkp_message(stuff, msg, IFileName.c_str());
    else if (msg == LKP_MSG_DAT_OPEN)
        lkp_message(stuff, msg, DFileName.c_str());
    else {
        msg = search(ifh, dfh, Ucall.c_str());
        if (msg == LKP_MSG_NONE)
            std::memcpy(stuff, &Des, CALLDAT_SIZE);
        else
            lkp_message(stuff, msg, Ucall.c_str());
    }
    int status = lkp_msg_status(msg);

    // A result that did not reach the output file was not delivered.
    if (!flushit(fd, stuff))
        status = LKP_EXIT_NOTFOUND;
    lkp_shm_detach(shm);
    lkp_index_release();
    if (ifh >= 0)
        dos_close(ifh);
    if (dfh >= 0)
        dos_close(dfh);
    return status;
}

int lkp_lookup(const char* dir, const char* call, s_calldat* out, char* msgbuf)
{
    std::string Ucall = lkp_normalise_call(call);
    std::string IFileName = join(dir, LKP_INDEX_FILE);
    std::string DFileName = join(dir, LKP_DATA_FILE);
    dos_harderr(crit_error_handler);

    int ifh = -1;
    int dfh = -1;
    int msg = lkp_open_files(dir, IFileName, DFileName, &ifh, &dfh);
    if (msg == LKP_MSG_NONE)
        msg = search(ifh, dfh, Ucall.c_str());
    if (msg == LKP_MSG_NONE) {
        if (out != nullptr)
            *out = Des;
    } else if (msgbuf != nullptr) {
        const char* text = msg == LKP_MSG_IDX_OPEN   ? IFileName.c_str()
                           : msg == LKP_MSG_DAT_OPEN ? DFileName.c_str()
                                                     : Ucall.c_str();
        lkp_message(reinterpret_cast<uint8_t*>(msgbuf), msg, text);
    }
    lkp_index_release();
    if (ifh >= 0)
        dos_close(ifh);
    if (dfh >= 0)
        dos_close(dfh);
    return msg;
}

void lookup_reset()
{
    getopt_reset();
    dos_reset();
    criterr_reset();
    index_reset();
    data_reset();
    lReset();
}

}  // namespace lookup

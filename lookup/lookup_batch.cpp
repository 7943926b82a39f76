// lookup_batch.cpp: tavlin -b. The database is opened once, the chain read
// once; each input line then costs the block search and one record read.
#include "lookup/lookup_batch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "dosfile/dosfile.h"
#include "lookup/lookup_criterr.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_index.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_run.h"
#include "lookup/lookup_show.h"
#include "nlist/nlist.h"

namespace lookup {

namespace {

constexpr size_t kReadChunk = 1 << 16;

// Collects one input line: its first LKP_BATCH_KEEP bytes, and of the rest
// only what the normalisation needs, whether it holds anything but blanks.
// The byte seen last beyond the kept part is held back one step, because a
// CR before the line break is not part of the line.
struct LineState {
    std::string kept;
    bool beyond = false;           // the line is longer than the kept part
    bool beyond_nonblank = false;  // a byte other than a blank lies beyond
    char pending = 0;              // the latest byte beyond, not yet counted
    bool started = false;          // some byte of the line has been read

    void add(const char* p, size_t n)
    {
        if (n == 0)
            return;
        started = true;
        size_t room = kept.size() < LKP_BATCH_KEEP ? LKP_BATCH_KEEP - kept.size() : 0;
        size_t take = n < room ? n : room;
        kept.append(p, take);
        for (size_t i = take; i < n; ++i) {
            if (beyond && pending != ' ')
                beyond_nonblank = true;
            pending = p[i];
            beyond = true;
        }
    }
    // The callsign as looked up; resets for the next line.
    std::string finish()
    {
        if (beyond) {
            if (pending != '\r' && pending != ' ')
                beyond_nonblank = true;
        } else if (!kept.empty() && kept.back() == '\r') {
            kept.pop_back();
        }
        std::string call;
        if (beyond_nonblank) {
            // Blanks at the end of the kept part are inside the callsign.
            call = kept;
            for (char& ch : call)
                if (ch >= 'a' && ch <= 'z')
                    ch = static_cast<char>(ch - 'a' + 'A');
        } else {
            call = lkp_normalise_call(kept);
        }
        *this = LineState{};
        return call;
    }
};

// Writes all of out to fd; false on an error.
bool write_all(int fd, const std::string& out)
{
    size_t done = 0;
    while (done < out.size()) {
        ssize_t w = ::write(fd, out.data() + done, out.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

// A message of the table as one line of text (lkp_message, then the --show
// form of it).
std::string message_text(int msg, const std::string& text)
{
    uint8_t buf[LKP_RESULT_SIZE] = {};
    lkp_message(buf, msg, text.c_str());
    return lkp_show_message(buf);
}

}  // namespace

int lkp_db_open(const std::string& dir, LkpDb* db, std::string* text)
{
    *db = LkpDb{};
    const std::string ifile = lkp_file_name(dir, LKP_INDEX_FILE);
    const std::string dfile = lkp_file_name(dir, LKP_DATA_FILE);
    dos_harderr(crit_error_handler);
    int msg = lkp_open_files(dir, ifile, dfile, &db->ifh, &db->dfh);
    if (msg == LKP_MSG_IDX_OPEN)
        *text = ifile;
    if (msg == LKP_MSG_DAT_OPEN)
        *text = dfile;
    if (msg == LKP_MSG_NONE) {
        lkp_index_release();
        msg = lkp_read_chain(db->ifh, &db->last_block);
    }
    if (msg == LKP_MSG_NONE) {
        // The list was for the single lookup's search; a batch looks each
        // callsign up in a table of the same entries, first one of a key kept.
        int size = lSize(List);
        db->chain.reserve(static_cast<size_t>(size > 0 ? size : 0));
        for (int j = 1; j <= size; ++j) {
            sidx raw;
            if (lGetIndxNode(List, static_cast<int16_t>(j), &raw, IDX_ENTRY_SIZE) < 0)
                continue;
            sidx e;
            lkp_key_entry(reinterpret_cast<const uint8_t*>(&raw), &e);
            db->chain.emplace(std::string(e.call), e);
        }
        db->head_msg = lkp_read_table_header(db->dfh, db->head);
        db->head_errno = dos_errno;
    }
    lkp_index_release();
    if (msg != LKP_MSG_NONE)
        lkp_db_close(db);
    return msg;
}

int lkp_db_find(LkpDb* db, const std::string& call, s_calldat* out)
{
    dos_errno = 0;
    // A key holds 7 characters and no NUL: such a callsign is in no entry.
    if (call.size() > IDX_KEY_LEN || call.find('\0') != std::string::npos)
        return LKP_MSG_NOT_FOUND;
    uint8_t block[IDX_BLOCK_SIZE];
    int msg = lkp_block_search(db->ifh, call.c_str(), db->last_block, block);
    if (msg != LKP_MSG_NONE)
        return msg;
    if (!lkp_find_in_block(call.c_str(), block)) {
        auto it = db->chain.find(call);
        if (it == db->chain.end())
            return LKP_MSG_NOT_FOUND;
        Idx = it->second;
    }
    if (db->head_msg != LKP_MSG_NONE) {
        dos_errno = db->head_errno;
        return db->head_msg;
    }
    msg = lkp_read_record_at(db->dfh, db->head, get_le32(Idx.Pointer), call.c_str());
    if (msg == LKP_MSG_NONE)
        *out = Des;
    return msg;
}

void lkp_db_close(LkpDb* db)
{
    if (db->ifh >= 0)
        dos_close(db->ifh);
    if (db->dfh >= 0)
        dos_close(db->dfh);
    db->ifh = db->dfh = -1;
    db->chain.clear();
}

std::string lkp_batch_answer(const std::string& call, int msg, const s_calldat& rec)
{
    std::string line;
    lkp_show_bytes(reinterpret_cast<const uint8_t*>(call.data()), call.size(), line);
    if (msg == LKP_MSG_NONE) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&rec);
        for (const LkpShowField& f : LKP_SHOW_FIELDS) {
            line += '\t';
            lkp_show_text(bytes + f.offset, f.width, line);
        }
    } else {
        // The message names the callsign; a NUL in it is shown, not obeyed.
        std::string named;
        for (char ch : call) {
            if (ch == '\0')
                named += "\\x00";
            else
                named += ch;
        }
        line += '\t';
        line += message_text(msg, named);
    }
    line += '\n';
    return line;
}

int lkp_batch(const std::string& dir, int in_fd, int out_fd)
{
    LkpDb db;
    std::string text;
    int msg = lkp_db_open(dir, &db, &text);
    if (msg != LKP_MSG_NONE) {
        std::fprintf(stderr, "tavlin: %s\n", message_text(msg, text).c_str());
        return lkp_msg_status(msg);
    }

    int status = LKP_EXIT_OK;
    std::string out;
    LineState line;
    s_calldat rec = {};
    std::vector<char> buf(kReadChunk);
    auto answer = [&](const std::string& call) {
        int m = lkp_db_find(&db, call, &rec);
        if (m != LKP_MSG_NONE && m != LKP_MSG_NOT_FOUND)
            status = LKP_EXIT_USAGE;
        out += lkp_batch_answer(call, m, rec);
    };
    for (;;) {
        // Everything read so far is answered before the next read, which
        // may wait for a caller that waits for these answers.
        if (!out.empty()) {
            if (!write_all(out_fd, out)) {
                std::fprintf(stderr, "tavlin: writing the answers: %s\n", std::strerror(errno));
                lkp_db_close(&db);
                return LKP_EXIT_NOTFOUND;
            }
            out.clear();
        }
        ssize_t got = ::read(in_fd, buf.data(), buf.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            std::fprintf(stderr, "tavlin: reading the callsigns: %s\n", std::strerror(errno));
            status = LKP_EXIT_USAGE;
            break;
        }
        if (got == 0) {
            if (line.started)
                answer(line.finish());
            break;
        }
        const char* p = buf.data();
        const char* end = p + got;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (nl == nullptr) {
                line.add(p, static_cast<size_t>(end - p));
                break;
            }
            line.add(p, static_cast<size_t>(nl - p));
            answer(line.finish());
            p = nl + 1;
        }
    }
    if (!out.empty() && !write_all(out_fd, out)) {
        std::fprintf(stderr, "tavlin: writing the answers: %s\n", std::strerror(errno));
        status = LKP_EXIT_NOTFOUND;
    }
    lkp_db_close(&db);
    return status;
}

}  // namespace lookup

// lookup_result.cpp: the message table with its exit statuses, formatting a
// message into the result buffer, and delivering the buffer to the -f file.
#include "lookup/lookup_result.h"

#include <cstdio>

#include "dosfile/dosfile.h"

namespace lookup {

namespace {

// Tells lkp_message what fills the format: the caller's text, dos_errno, or nothing. With ARG_NONE
// the format goes through "%s", so a percent sign in it would be printed as it stands.
enum ArgKind { ARG_NONE, ARG_TEXT, ARG_ERRNO };

struct MsgDef {
    const char* fmt;
    int status;
    ArgKind arg;
};

// Indexed by LkpMsg value, so its order must match the enum. Entry 0 belongs to LKP_MSG_NONE and
// is never formatted, because lkp_message returns before reaching it.
constexpr MsgDef kMessages[LKP_MSG_COUNT] = {
    {"", LKP_EXIT_OK, ARG_NONE},
    {"ERROR Can't open index file, %s\n", LKP_EXIT_NOTFOUND, ARG_TEXT},
    {"ERROR Can't open data file, %s\n", LKP_EXIT_NOTFOUND, ARG_TEXT},
    {"ERROR Initial index read failed, errno=%d", LKP_EXIT_USAGE, ARG_ERRNO},
    {"ERROR List creation failed", LKP_EXIT_USAGE, ARG_NONE},
    {"ERROR Extension index seek failed, errno=%d", LKP_EXIT_USAGE, ARG_ERRNO},
    {"ERROR Extension index read failed, errno=%d", LKP_EXIT_USAGE, ARG_ERRNO},
    {"ERROR List insert failed", LKP_EXIT_USAGE, ARG_NONE},
    {"ERROR index Seek failed, errno=%d", LKP_EXIT_NOTFOUND, ARG_ERRNO},
    {"ERROR index Read failed, errno=%d", LKP_EXIT_USAGE, ARG_ERRNO},
    {"ERROR Call, %s, not found", LKP_EXIT_NOTFOUND, ARG_TEXT},
    {"ERROR data Read failed, errno=%d", LKP_EXIT_USAGE, ARG_ERRNO},
    {"ERROR data seek failed, errno=%d", LKP_EXIT_USAGE, ARG_ERRNO},
};

}  // namespace

int lkp_msg_status(int msg)
{
    // LKP_MSG_NONE and any number outside the table both give status 0, so an unknown message
    // counts as success.
    if (msg <= LKP_MSG_NONE || msg >= LKP_MSG_COUNT)
        return LKP_EXIT_OK;
    return kMessages[msg].status;
}

int lkp_message(uint8_t* stuff, int msg, const char* text)
{
    // Same range check as lkp_msg_status: for these numbers the buffer is left exactly as it was.
    if (msg <= LKP_MSG_NONE || msg >= LKP_MSG_COUNT)
        return LKP_EXIT_OK;
    const MsgDef& m = kMessages[msg];
    char* out = reinterpret_cast<char*>(stuff);
    switch (m.arg) {
    // A null text fills %s as an empty string. snprintf keeps at most 255 characters plus the NUL,
    // so a long file name is cut.
    case ARG_TEXT: std::snprintf(out, LKP_RESULT_SIZE, m.fmt, text != nullptr ? text : ""); break;
    case ARG_ERRNO: std::snprintf(out, LKP_RESULT_SIZE, m.fmt, dos_errno); break;
    case ARG_NONE: std::snprintf(out, LKP_RESULT_SIZE, "%s", m.fmt); break;
    }
    return m.status;
}

int flushit(int fd, const uint8_t* stuff)
{
    if (fd < 0)
        return 1;
    // All 256 bytes are written, not just up to the NUL, so the file always holds the whole
    // buffer. A short write counts as failure.
    int ok = dos_write(fd, stuff, LKP_RESULT_SIZE) == static_cast<long>(LKP_RESULT_SIZE);
    // The file was opened without emptying it: cut what an older, longer
    // file held beyond the result.
    if (ok && dos_chsize(fd, LKP_RESULT_SIZE) != 0)
        ok = 0;
    // The close happens even after a failed write or cut, so fd is never left open. A failed close
    // also marks the delivery as failed.
    if (dos_close(fd) != 0)
        ok = 0;
    return ok;
}

}  // namespace lookup

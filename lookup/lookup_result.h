// lookup_result.h: the 256-byte result buffer, tavlin's message table and
// exit statuses, and delivery of the buffer to the output file (flushit).
#pragma once

#include <cstddef>
#include <cstdint>

#include "lookup/lookup_format.h"

namespace lookup {

// Exit statuses.
inline constexpr int LKP_EXIT_OK = 0;        // record found and delivered
inline constexpr int LKP_EXIT_USAGE = 2;     // usage error, or a read / list failure
inline constexpr int LKP_EXIT_NOTFOUND = 9;  // output file, open, index seek, not found

// Messages of the lookup, in the order of the table in lookup_result.cpp.
// LKP_MSG_NONE means success.
enum LkpMsg {
    LKP_MSG_NONE = 0,
    LKP_MSG_IDX_OPEN,      // "ERROR Can't open index file, %s\n"
    LKP_MSG_DAT_OPEN,      // "ERROR Can't open data file, %s\n"
    LKP_MSG_INITIAL_READ,  // "ERROR Initial index read failed, errno=%d"
    LKP_MSG_LIST_CREATE,   // "ERROR List creation failed"
    LKP_MSG_EXT_SEEK,      // "ERROR Extension index seek failed, errno=%d"
    LKP_MSG_EXT_READ,      // "ERROR Extension index read failed, errno=%d"
    LKP_MSG_LIST_INSERT,   // "ERROR List insert failed"
    LKP_MSG_IDX_SEEK,      // "ERROR index Seek failed, errno=%d"
    LKP_MSG_IDX_READ,      // "ERROR index Read failed, errno=%d"
    LKP_MSG_NOT_FOUND,     // "ERROR Call, %s, not found"
    LKP_MSG_DATA_READ,     // "ERROR data Read failed, errno=%d"
    LKP_MSG_DATA_SEEK,     // "ERROR data seek failed, errno=%d"
    LKP_MSG_COUNT
};

// Exit status that goes with a message.
int lkp_msg_status(int msg);

// Formats message msg into the 256-byte buffer stuff as a NUL-terminated
// text (text fills a %s, the run-time library's error number a %d; a text
// too long for the buffer is cut). Returns the message's exit status.
int lkp_message(uint8_t* stuff, int msg, const char* text);

// Writes exactly the 256 bytes of stuff to the output file fd, cuts the file
// to those 256 bytes and closes it; without a file (fd < 0) does nothing. 1
// when all went well (or there was no file), 0 when the write, the cut or the
// close failed.
int flushit(int fd, const uint8_t* stuff);

}  // namespace lookup

// help_number.h - the viewer's four-character status numbers.
#pragma once

// Formats n right-aligned in exactly 4 characters, blanks on the left, into
// a static 5-byte text that the next call overwrites. 0 gives four blanks.
// Returns null, and leaves the text as it was, for a number below 0 or of
// 10000 and more: such a status field keeps what it showed before.
const char* hlp_format_number(int n);

// help_font.cpp - the FONT command's font loading.
#include "help/help_markup.h"
#include "window/window_alloc.h"
#include "window/window_vga.h"

void hlp_load_font(const char* name, int16_t block)
{
    // When the buffer cannot be taken, the current font stays. A height of 0 or less loads
    // nothing, and the buffer is freed either way.
    uint8_t* buffer = static_cast<uint8_t*>(wn_alloc_zeroed(VID_FONT_MAX_BYTES));
    if (!buffer)
        return;
    const int16_t height = vid_font_load_file(buffer, VID_FONT_MAX_BYTES, name);
    if (height > 0) {
        vid_font_load(buffer, block, 0, 256, height, 0);
        vid_font_select(0, 1);
    }
    wn_free(buffer);
}

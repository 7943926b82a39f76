// window_font_fuzz.cpp: libFuzzer target for fonts: the font file loader and
// the character generator services (INT 10h AH=11h) with arbitrary registers.
// Input: an options byte, a 16-bit file length, that many bytes of font file,
// then 9-byte register sets (AX, BX, CX, DX, a pointer choice). A loaded file
// font goes into a block (or, in graphics-mode text, becomes the graphics
// font) and some glyphs are drawn; the sanitizers report any stray access.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/console.h"
#include "pc/pc.h"
#include "pc/pc_video.h"
#include "window/window.h"
#include "window/window_testing.h"
#include "window/window_vga.h"
#include "testing/fuzz_files.h"

namespace {

uint16_t word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A caller's glyph table: room for 256 glyphs of the largest BH (255 bytes),
// the most any AH=11h call may read.
uint8_t g_table[256 * 255];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz_scratch_dir("window_font_fuzz") + "/font";
    if (size < 3)
        return 0;
    const uint8_t opt = data[0];
    size_t flen = word(data + 1);
    data += 3;
    size -= 3;
    if (flen > size)
        flen = size;
    fuzz_put(path, data, flen);
    const uint8_t* ops = data + flen;
    size_t nops = (size - flen) / 9;
    for (size_t i = 0; i < sizeof g_table; i++) g_table[i] = static_cast<uint8_t>(i * 31 + opt);

    if (wn_test_start(25) != 0)
        std::abort();
    con_init();
    const bool graphics = opt & 1;
    if (graphics) {
        PcRegs r{.ax = static_cast<uint16_t>((opt & 2) ? 0x000D : 0x0012)};
        pc_int10(r);
        const int16_t w = (opt & 2) ? 320 : 640, h = (opt & 2) ? 200 : 480;
        vid_gtext_init(w, h, 8 + (opt >> 4), 8 + (opt >> 4), -1, 0);
    }

    static const size_t kSizes[] = {VID_FONT_MAX_BYTES, 256 * 14, 256, 0};
    const size_t bsize = kSizes[(opt >> 2) & 3];
    std::vector<uint8_t> buffer(bsize);
    int16_t fh = vid_font_load_file(buffer.data(), bsize, path.c_str());
    if (fh < 0 || fh > VID_FONT_MAX_HEIGHT || static_cast<size_t>(fh) * 256 > bsize)
        std::abort();
    if (fh > 0)
        vid_font_load(buffer.data(), opt >> 5, 0, 256, fh, opt & 2);

    for (size_t i = 0; i < nops; i++, ops += 9) {
        PcRegs r{.ax = static_cast<uint16_t>(0x1100 | ops[0]),
                 .bx = word(ops + 2),
                 .cx = word(ops + 4),
                 .dx = word(ops + 6)};
        switch (ops[8] & 3) {
        case 0: r.ptr = nullptr; break;
        case 1: r.ptr = g_table; break;
        default: r.ptr = buffer.empty() ? nullptr : buffer.data(); break;
        }
        // A table the caller hands over is at least as long as its call says.
        if (r.ptr == buffer.data() && static_cast<size_t>(r.cx) * pc_hi(r.bx) > bsize)
            r.ptr = g_table;
        if (r.ptr == buffer.data() && ops[0] == 0x21 && static_cast<size_t>(r.cx) * 256 > bsize)
            r.ptr = g_table;
        pc_int10(r);
        if (ops[0] == 0x30 && r.ptr != nullptr) {
            volatile uint8_t sink = r.ptr[0];
            (void)sink;
        }
    }
    if (graphics) {
        vid_gtext_set_attr(0x1E);
        for (int c = 0; c < 256; c += 17)
            vid_gtext_glyph(static_cast<int16_t>(c % 80), static_cast<int16_t>(c % 25), static_cast<uint8_t>(c));
        vid_gtext_cursor_shape(2);
        vid_gtext_cursor_set(3, 3);
    }
    int16_t bpg = 0, last = 0;
    for (int16_t s = 0; s < 8; s++) vid_font_info(s, &bpg, &last);
    pc_present();
    wn_reset();
    pc_stop();
    return 0;
}

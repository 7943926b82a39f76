// help_viewer_fuzz.cpp: libFuzzer target for the whole viewer: a help file
// shown in a rectangle, driven by a stream of keys and mouse clicks, with
// its search dialog, following, history, scroll bars and reloads.
// Input: four bytes for the rectangle (sx, sy, ex, ey, each 0 to 84 so that
// both refused and accepted ones come up), a byte for the length of the
// help file, then the file, then the events. Each event byte picks a key of
// the table below, or (values from 0xC0 on) a click or double click at the
// cell given by the next two bytes. When the events run out the viewer is
// sent Esc until it ends.
// The file is written group-writable, so its DOS commands and command
// keywords never run; a DELAY in it is renamed so that no input waits.
#include <strings.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console_input.h"
#include "help/help_cmdline.h"
#include "help/help_testing.h"
#include "help/help_viewer.h"
#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_mouse.h"
#include "testing/fuzz_files.h"

namespace {

const uint16_t kKeys[] = {
    KBD_UP,
    KBD_DOWN,
    KBD_LEFT,
    KBD_RIGHT,
    KBD_PGUP,
    KBD_PGDN,
    KBD_HOME,
    KBD_END,
    KBD_CTRL_HOME,
    KBD_CTRL_END,
    KBD_CTRL_PGUP,
    KBD_CTRL_PGDN,
    KBD_TAB,
    KBD_SHIFT_TAB,
    KBD_ENTER,
    KBD_BACKSPACE,
    KBD_ESC,
    KBD_F1,
    KBD_INS,
    KBD_DEL,
    0x11F /* Alt-S */,
    0x113 /* Alt-R */,
    0x119 /* Alt-P */,
    0x117 /* Alt-I */,
    0x121 /* Alt-F */,
    25 /* Ctrl-Y */,
    'a',
    'b',
    'f',
    'g',
    'k',
    'p',
    'r',
    's',
    'A',
    'B',
    'C',
    'F',
    'G',
    'K',
    'P',
    'R',
    'S',
    '>',
    ' ',
    '.',
    'H',
    '1',
    0x82,
};

void rename_delays(std::string& text)
{
    for (size_t i = 0; i + 5 <= text.size(); i++)
        if (strncasecmp(text.data() + i, "DELAY", 5) == 0)
            text[i + 4] = 'X';
}

uint16_t key_word(uint16_t code) { return code < 0x100 ? code : static_cast<uint16_t>((code - 0x100) << 8); }

void queue_click(int col, int row)
{
    pc_headless_queue_mouse(col * 8, row * 8, 1);
    pc_headless_queue_mouse(col * 8, row * 8, 0);
}

// Every wait of the viewer first calls the idle hook: with the events used
// up it sends Esc, which ends an edit, the dialog and the viewer in turn.
void end_when_done()
{
    if (pc_headless_queue_size() == 0)
        pc_headless_queue_key(KBD_ESC);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = fuzz_scratch_dir("help_viewer_fuzz");
    static const std::string name = "FUZZ.HLP";
    if (size < 5)
        return 0;
    int16_t rect[4];
    for (int i = 0; i < 4; i++) rect[i] = static_cast<int16_t>(data[i] % 85);
    size_t file_len = data[4] * 8u;
    const uint8_t* p = data + 5;
    size_t left = size - 5;
    if (file_len > left)
        file_len = left;
    std::string text(reinterpret_cast<const char*>(p), file_len);
    rename_delays(text);
    const std::string path = dir + "/" + name;
    fuzz_put(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    chmod(path.c_str(), 0666);
    p += file_len;
    left -= file_len;

    if (hlp_test_start(25) != 0)
        std::abort();
    pc_mouse_set_installed(true);
    hlp_start_services();
    for (size_t i = 0; i < left; i++) {
        uint8_t b = p[i];
        if (b >= 0xC0 && i + 2 < left) {
            int col = p[i + 1] % 80, row = p[i + 2] % 25;
            queue_click(col, row);
            if (b >= 0xE0)
                queue_click(col, row);
            i += 2;
        } else {
            pc_headless_queue_key(key_word(kKeys[b % (sizeof kKeys / sizeof kKeys[0])]));
        }
    }
    kbd_set_idle(end_when_done);
    // The viewer finds the file in its directory through KOVHELP.
    setenv("KOVHELP", dir.c_str(), 1);
    hlp_run_viewer(rect[0], rect[1], rect[2], rect[3], name.c_str(), "", 0);
    kbd_set_idle(nullptr);
    hlp_stop_services();
    pc_stop();
    return 0;
}

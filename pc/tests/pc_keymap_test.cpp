// pc_keymap_test.cpp - the decoder from terminal-library input to BIOS key
// words: every key the program names, raw sequences, and damaged input.
#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pc/pc_keyboard.h"
#include "pc/pc_keymap.h"

namespace {

// One decoder input: code true means value is a terminal library key code such as KEY_UP, false
// means it is a character code point.
struct Ev {
    bool code;
    uint32_t value;
};

// Each byte becomes one character event; going through unsigned char keeps bytes of 0x80 and up
// from turning negative.
std::vector<Ev> chars(const std::string& s)
{
    std::vector<Ev> v;
    for (unsigned char c : s) v.push_back({false, c});
    return v;
}

// A single key code event, such as KEY_F(1) or a run-time code bound by make_decoder.
std::vector<Ev> key(int code) { return {{true, static_cast<uint32_t>(code)}}; }
// A single character above ASCII, such as 0xE9, sent as one code point rather than as bytes.
std::vector<Ev> wide(uint32_t cp) { return {{false, cp}}; }

// Run-time codes the fixture gives the extended names, as the library would.
constexpr int kCtrlLeft = 600, kCtrlRight = 601, kCtrlHome = 602, kCtrlEnd = 603, kCtrlPgUp = 604, kCtrlPgDn = 605;

// Binds six run-time codes to extended key names, so table entries can send Ctrl-arrow keys as a
// library would report them.
PcKeyDecoder make_decoder()
{
    PcKeyDecoder d;
    pc_keymap_bind(d, kCtrlLeft, "kLFT5");
    pc_keymap_bind(d, kCtrlRight, "kRIT5");
    pc_keymap_bind(d, kCtrlHome, "kHOM5");
    pc_keymap_bind(d, kCtrlEnd, "kEND5");
    pc_keymap_bind(d, kCtrlPgUp, "kPRV5");
    pc_keymap_bind(d, kCtrlPgDn, "kNXT5");
    return d;
}

// Feeds everything in one burst at time 0, then lets the held input time out.
std::vector<PcKey> decode(PcKeyDecoder& d, const std::vector<Ev>& events)
{
    std::vector<PcKey> out;
    PcKey buf[PC_KEYMAP_MAX_OUT];
    for (const Ev& e : events) {
        // Every event is fed at time 0, so no wait can expire between them and an Esc prefix
        // always joins the input after it.
        int n = pc_keymap_feed(d, e.code, e.value, 0, buf);
        out.insert(out.end(), buf, buf + n);
    }
    // At 100 ms, anything still held is flushed, such as a lone Esc or a partial sequence; 100 is
    // far past the Esc wait, which the timing test bounds below 6 ms.
    int n = pc_keymap_timeout(d, 100, buf);
    out.insert(out.end(), buf, buf + n);
    return out;
}

// Renders each word as four hex digits and a space, e.g. 0x1E61 then 0x2D00 as "1E61 2D00 "; no
// keys gives "", so an empty expected list compares equal.
std::string words(const std::vector<PcKey>& keys)
{
    std::string s;
    // "%04X " needs five characters plus the terminator, and a 16-bit word never prints more than
    // four hex digits.
    char b[8];
    for (const PcKey& k : keys) {
        std::snprintf(b, sizeof b, "%04X ", k.word);
        s += b;
    }
    return s;
}

struct Case {
    const char* what;
    std::vector<Ev> in;
    std::vector<uint16_t> want;
};

// The shift byte is set to 0 because words prints only the word.
std::string expected(const std::vector<uint16_t>& w)
{
    std::vector<PcKey> k;
    for (uint16_t x : w) k.push_back({x, 0});
    return words(k);
}

void run_table(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // Each case gets a fresh decoder, so input held over from one case cannot leak into the
        // next.
        PcKeyDecoder d = make_decoder();
        EXPECT_EQ(words(decode(d, c.in)), expected(c.want)) << c.what;
        // After the final flush, the decoder must be back in Ground; a case that leaves it holding
        // input fails even when its words match.
        EXPECT_EQ(d.state, PcKeyDecoder::State::Ground) << c.what << ": decoder left holding input";
    }
}

}  // namespace

TEST(PcKeymap, EveryKeyTheProgramNamesGivesItsBiosWord)
{
    // A word is the scan code in the high byte and the character in the low byte, e.g. 'a' gives
    // 0x1E61; extended keys and Esc-prefixed Alt letters have 0 low, e.g. Alt-X gives 0x2D00 with
    // the same scan as 'x'; shifted F keys arrive as F13, F25 and F49; a character CP437 has, such
    // as U+00E9, gives its CP437 code with scan 0.
    run_table({
        {"a", chars("a"), {0x1E61}},
        {"Shift-A", chars("A"), {0x1E41}},
        {"z", chars("z"), {0x2C7A}},
        {"digit 1", chars("1"), {0x0231}},
        {"digit 0", chars("0"), {0x0B30}},
        {"space", chars(" "), {0x3920}},
        {"tilde", chars("~"), {0x297E}},
        {"question mark", chars("?"), {0x353F}},
        {"Enter (CR)", chars("\r"), {0x1C0D}},
        {"Enter (keypad)", key(KEY_ENTER), {0x1C0D}},
        {"Ctrl-Enter (LF)", chars("\n"), {0x1C0A}},
        {"Esc alone", chars("\x1b"), {0x011B}},
        {"Backspace as ^H", chars("\x08"), {0x0E08}},
        {"Backspace as ^?", chars("\x7f"), {0x0E08}},
        {"Backspace key code", key(KEY_BACKSPACE), {0x0E08}},
        {"Tab", chars("\t"), {0x0F09}},
        {"Shift-Tab", key(KEY_BTAB), {0x0F00}},
        {"Up", key(KEY_UP), {0x4800}},
        {"Down", key(KEY_DOWN), {0x5000}},
        {"Left", key(KEY_LEFT), {0x4B00}},
        {"Right", key(KEY_RIGHT), {0x4D00}},
        {"Home", key(KEY_HOME), {0x4700}},
        {"End", key(KEY_END), {0x4F00}},
        {"PgUp", key(KEY_PPAGE), {0x4900}},
        {"PgDn", key(KEY_NPAGE), {0x5100}},
        {"Ins", key(KEY_IC), {0x5200}},
        {"Del", key(KEY_DC), {0x5300}},
        {"Ctrl-Left", key(kCtrlLeft), {0x7300}},
        {"Ctrl-Right", key(kCtrlRight), {0x7400}},
        {"Ctrl-Home", key(kCtrlHome), {0x7700}},
        {"Ctrl-End", key(kCtrlEnd), {0x7500}},
        {"Ctrl-PgUp", key(kCtrlPgUp), {0x8400}},
        {"Ctrl-PgDn", key(kCtrlPgDn), {0x7600}},
        {"F1", key(KEY_F(1)), {0x3B00}},
        {"F5", key(KEY_F(5)), {0x3F00}},
        {"F10", key(KEY_F(10)), {0x4400}},
        {"F11", key(KEY_F(11)), {0x8500}},
        {"F12", key(KEY_F(12)), {0x8600}},
        {"Shift-F1 (F13)", key(KEY_F(13)), {0x5400}},
        {"Ctrl-F1 (F25)", key(KEY_F(25)), {0x5E00}},
        {"Alt-F1 (F49)", key(KEY_F(49)), {0x6800}},
        {"Alt-Q", chars("\x1bq"), {0x1000}},
        {"Alt-X", chars("\x1bx"), {0x2D00}},
        {"Alt-M", chars("\x1bm"), {0x3200}},
        {"Alt-Shift-x", chars("\x1bX"), {0x2D00}},
        {"Alt-1",
         chars("\x1b"
               "1"),
         {0x7800}},
        {"Alt-0",
         chars("\x1b"
               "0"),
         {0x8100}},
        {"Ctrl-A", chars("\x01"), {0x1E01}},
        {"Ctrl-C", chars("\x03"), {0x2E03}},
        {"Ctrl-O", chars("\x0f"), {0x180F}},
        {"Ctrl-Y", chars("\x19"), {0x1519}},
        {"Ctrl-Z", chars("\x1a"), {0x2C1A}},
        {"Ctrl-Break", key(KEY_BREAK), {0x0000}},
        {"e acute (code page 437)", wide(0xE9), {0x0082}},
        {"pound sign", wide(0xA3), {0x009C}},
    });
}

TEST(PcKeymap, ExtendedNamesBindOnlyKnownNames)
{
    PcKeyDecoder d;
    // Binding returns false for an unknown or null name, and the count does not grow for either.
    EXPECT_TRUE(pc_keymap_bind(d, 700, "kLFT5"));
    EXPECT_FALSE(pc_keymap_bind(d, 701, "kXYZ9"));
    EXPECT_FALSE(pc_keymap_bind(d, 702, nullptr));
    // Binding code 700 again moves it to the new name, so binding_count stays at 1 and 700 now
    // decodes as Ctrl-Right, 0x7400.
    EXPECT_TRUE(pc_keymap_bind(d, 700, "kRIT5")) << "rebinding replaces";
    EXPECT_EQ(d.binding_count, 1);
    EXPECT_EQ(words(decode(d, key(700))), "7400 ");
    // Code 701 was never bound, because its only bind failed, so it yields no key.
    EXPECT_EQ(words(decode(d, key(701))), "") << "unbound code dropped";
    // Every name in the published list must be accepted.
    for (int i = 0; pc_keymap_extended_names[i]; ++i)
        EXPECT_TRUE(pc_keymap_bind(d, 800 + i, pc_keymap_extended_names[i])) << pc_keymap_extended_names[i];
}

TEST(PcKeymap, RawXtermSequencesTheLibraryMissedStillDecode)
{
    // These sequences arrive as plain characters when the library did not translate them; the
    // modifier parameter is 5 for Ctrl, 2 for Shift and 3 for Alt, as in ESC [ 1;5D for Ctrl-Left,
    // and CSI u puts the code point first, so 97;5u is Ctrl-a, 0x1E01.
    run_table({
        {"CSI A", chars("\x1b[A"), {0x4800}},
        {"SS3 D", chars("\x1bOD"), {0x4B00}},
        {"Ctrl-Left", chars("\x1b[1;5D"), {0x7300}},
        {"Ctrl-Home", chars("\x1b[1;5H"), {0x7700}},
        {"Ctrl-End", chars("\x1b[1;5F"), {0x7500}},
        {"Ctrl-PgUp", chars("\x1b[5;5~"), {0x8400}},
        {"Ctrl-PgDn", chars("\x1b[6;5~"), {0x7600}},
        {"Home (tmux)", chars("\x1b[1~"), {0x4700}},
        {"End (tmux)", chars("\x1b[4~"), {0x4F00}},
        {"Ins", chars("\x1b[2~"), {0x5200}},
        {"Del", chars("\x1b[3~"), {0x5300}},
        {"F1 SS3", chars("\x1bOP"), {0x3B00}},
        {"F5", chars("\x1b[15~"), {0x3F00}},
        {"F10", chars("\x1b[21~"), {0x4400}},
        {"F12", chars("\x1b[24~"), {0x8600}},
        {"Shift-F1", chars("\x1b[1;2P"), {0x5400}},
        {"Shift-Tab", chars("\x1b[Z"), {0x0F00}},
        {"Linux console F1", chars("\x1b[[A"), {0x3B00}},
        {"Alt-Up", chars("\x1b[1;3A"), {0x9800}},
        {"Ctrl-Enter as CSI u", chars("\x1b[13;5u"), {0x1C0A}},
        {"Ctrl-Enter as modifyOtherKeys", chars("\x1b[27;5;13~"), {0x1C0A}},
        {"Enter as CSI u", chars("\x1b[13u"), {0x1C0D}},
        {"Shift-Tab as CSI u", chars("\x1b[9;2u"), {0x0F00}},
        {"Ctrl-a as CSI u", chars("\x1b[97;5u"), {0x1E01}},
        {"Alt-x as CSI u", chars("\x1b[120;3u"), {0x2D00}},
        {"Shift-a as CSI u", chars("\x1b[97;2u"), {0x1E41}},
        {"Esc as CSI u", chars("\x1b[27u"), {0x011B}},
    });
}

TEST(PcKeymap, UnknownAndDamagedInputIsDroppedNotMangled)
{
    // A parameter run of 40 digits, which must be dropped without a key.
    std::string long_params = "\x1b[" + std::string(40, '1') + "~";
    // Sequences the decoder does not know give no key at all; when a control character or a key
    // code cuts a sequence short, the partial input is dropped and the interrupting input is
    // decoded as usual; an ESC [ or ESC O with nothing after it turns into an Alt key once the
    // flush comes.
    run_table({
        {"unknown tilde key", chars("\x1b[99~"), {}},
        {"bracketed paste start", chars("\x1b[200~"), {}},
        {"device attributes answer", chars("\x1b[?1;2c"), {}},
        {"SGR mouse report as text", chars("\x1b[<0;5;5M"), {}},
        {"X10-style private", chars("\x1b[>0;1;2c"), {}},
        {"unknown SS3", chars("\x1bOz"), {}},
        {"three parameters", chars("\x1b[1;5;7A"), {}},
        {"overlong parameters", chars(long_params), {}},
        {"huge parameter", chars("\x1b[99999999~"), {}},
        {"CSI u beyond Unicode", chars("\x1b[99999999u"), {}},
        {"CSI u with Ctrl and a digit", chars("\x1b[49;5u"), {}},
        {"CSI u of a character without a PC glyph", chars("\x1b[20013u"), {}},
        {"modifyOtherKeys without its code", chars("\x1b[27;5~"), {}},
        {"partial sequence then nothing", chars("\x1b[1;5"), {}},
        {"sequence broken by a control char", chars("\x1b[1;\x01"), {0x1E01}},
        {"sequence broken by a key code", {{false, 0x1b}, {false, '['}, {true, KEY_UP}}, {0x4800}},
        {"ESC [ alone is Alt-[", chars("\x1b["), {0x1A00}},
        {"ESC O alone is Alt-O", chars("\x1bO"), {0x1800}},
        {"ESC ESC is two Esc keys", chars("\x1b\x1b"), {0x011B, 0x011B}},
        {"ESC before a key code", {{false, 0x1b}, {true, KEY_UP}}, {0x011B, 0x4800}},
        {"ESC before a non-PC character", {{false, 0x1b}, {false, 0x4E2D}}, {0x011B}},
        {"character without a PC glyph", wide(0x4E2D), {}},
        {"emoji", wide(0x1F600), {}},
        {"unknown key code", key(KEY_F(61)), {}},
        {"suspend key", key(KEY_SUSPEND), {}},
    });
}

TEST(PcKeymap, ShiftStateGoesWithTheKey)
{
    struct ShiftCase {
        const char* what;
        std::vector<Ev> in;
        uint8_t shift;
    };
    // The shift byte follows the way the key was typed: Shift for a capital letter or Shift-Tab,
    // Ctrl for a control character or a bound Ctrl key, Alt for an Esc-prefixed letter.
    const std::vector<ShiftCase> cases = {
        {"a", chars("a"), 0},
        {"A", chars("A"), PC_SHIFT_LEFT},
        {"Ctrl-A", chars("\x01"), PC_SHIFT_CTRL},
        {"Alt-X", chars("\x1bx"), PC_SHIFT_ALT},
        {"Ctrl-Left", key(kCtrlLeft), PC_SHIFT_CTRL},
        {"Shift-Tab", key(KEY_BTAB), PC_SHIFT_LEFT},
    };
    for (const ShiftCase& c : cases) {
        PcKeyDecoder d = make_decoder();
        auto k = decode(d, c.in);
        // The size is asserted first, so k[0] is never read from an empty result.
        ASSERT_EQ(k.size(), 1u) << c.what;
        EXPECT_EQ(k[0].shift, c.shift) << c.what;
    }
}

TEST(PcKeymap, LoneEscLandsAfterItsShortWaitAndNoSooner)
{
    PcKeyDecoder d;
    PcKey out[PC_KEYMAP_MAX_OUT];
    // A wait of -1 means nothing is held.
    EXPECT_EQ(pc_keymap_wait_ms(d, 0), -1) << "nothing held";
    // Esc at 1000 ms yields nothing yet, because it may begin a sequence.
    EXPECT_EQ(pc_keymap_feed(d, false, 0x1B, 1000, out), 0);
    // One millisecond later, the wait that remains is esc_wait_ms minus 1.
    EXPECT_EQ(pc_keymap_wait_ms(d, 1001), d.esc_wait_ms - 1);
    // One millisecond before the deadline, the flush still yields nothing; exactly at 1000 plus
    // esc_wait_ms, the Esc comes out.
    EXPECT_EQ(pc_keymap_timeout(d, 1000 + d.esc_wait_ms - 1, out), 0) << "too early";
    ASSERT_EQ(pc_keymap_timeout(d, 1000 + d.esc_wait_ms, out), 1);
    EXPECT_EQ(out[0].word, 0x011B);
    EXPECT_EQ(d.esc_wait_ms, PC_ESC_WAIT_MS);
    // The library's Esc wait and the decoder's, added together, must fit in one fast timer tick.
    EXPECT_LT(2 * PC_ESC_WAIT_MS, 11) << "the library's wait and the decoder's within one fast tick";

    // A letter after the Esc has landed is just the letter.
    ASSERT_EQ(pc_keymap_feed(d, false, 'x', 1000 + d.esc_wait_ms + 1, out), 1);
    // Scan 0x2D with 'x' in the low byte: a plain letter, not an Alt key.
    EXPECT_EQ(out[0].word, 0x2D78);

    // A letter arriving before the wait is over makes an Alt key.
    ASSERT_EQ(pc_keymap_feed(d, false, 0x1B, 2000, out), 0);
    // An 'x' one millisecond after the Esc joins it, giving Alt-X with a 0 low byte.
    ASSERT_EQ(pc_keymap_feed(d, false, 'x', 2001, out), 1);
    EXPECT_EQ(out[0].word, 0x2D00);
}

TEST(PcKeymap, NoInputStreamCrashesOrSticksTheDecoder)
{
    // A deterministic stream of bytes, escape-heavy, and key codes.
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so every run feeds the same stream and a
    // failure repeats.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 30 of the state, a value from 0 to 0x7FFF.
        return (seed >> 16) & 0x7FFF;
    };
    PcKeyDecoder d;
    PcKey out[PC_KEYMAP_MAX_OUT];
    int64_t t = 0;
    for (int i = 0; i < 20000; ++i) {
        uint32_t r = next();
        // About one event in 17 is a key code from KEY_MIN to KEY_MIN + 0x1FF; the other events
        // are ESC when r % 5 is 0, '[' when it is 1, and otherwise a 7-bit character, so partial
        // sequences are common.
        bool code = r % 17 == 0;
        uint32_t v = code ? KEY_MIN + r % 0x200 : (r % 5 == 0 ? 0x1B : r % 5 == 1 ? '[' : r % 0x80);
        int n = pc_keymap_feed(d, code, v, t, out);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, PC_KEYMAP_MAX_OUT);
        // About one event in 13 advances time by 50 ms and flushes; a flush may give at most one
        // key and must leave the decoder in Ground.
        if (r % 13 == 0) {
            t += 50;
            ASSERT_LE(pc_keymap_timeout(d, t, out), 1);
            ASSERT_EQ(d.state, PcKeyDecoder::State::Ground);
        }
    }
    // After the stream, plain typing decodes normally.
    t += 50;
    // This flush clears any Esc still held, so the 'a' fed next is not joined with it into an Alt
    // key.
    pc_keymap_timeout(d, t, out);
    ASSERT_EQ(pc_keymap_feed(d, false, 'a', t, out), 1);
    EXPECT_EQ(out[0].word, 0x1E61);
}

TEST(PcKeymap, SgrMouseReportsAreReadAndDamagedOnesGiveNothing)
{
    struct MouseCase {
        const char* what;
        std::string in;
        bool ready;
        PcMouseReport want;
    };
    // A report's column and row are 1-based and come back 0-based, so ;3;4 gives column 2 and row
    // 3; a final m marks a release, and a column of 0, the wrong count of numbers, an empty
    // number, a colon, another final byte or an oversized number gives no report.
    const std::vector<MouseCase> cases = {
        {"left press", "\x1b[<0;3;4M", true, {0, 2, 3, false}},
        {"left release", "\x1b[<0;3;4m", true, {0, 2, 3, true}},
        {"wheel down", "\x1b[<65;80;25M", true, {65, 79, 24, false}},
        {"wheel right with Shift", "\x1b[<71;1;1M", true, {71, 0, 0, false}},
        {"a wide terminal", "\x1b[<2;300;120M", true, {2, 299, 119, false}},
        {"column 0", "\x1b[<0;0;4M", false, {}},
        {"two numbers", "\x1b[<0;4M", false, {}},
        {"four numbers", "\x1b[<0;1;1;1M", false, {}},
        {"empty number", "\x1b[<0;;4M", false, {}},
        {"a colon inside", "\x1b[<0:1;3;4M", false, {}},
        {"another final", "\x1b[<0;1;1~", false, {}},
        {"huge number", "\x1b[<0;99999;1M", false, {}},
    };
    for (const MouseCase& c : cases) {
        PcKeyDecoder d = make_decoder();
        EXPECT_EQ(words(decode(d, chars(c.in))), "") << c.what << ": no key";
        EXPECT_EQ(d.mouse_ready, c.ready) << c.what;
        // The field checks run only when a report is both expected and present, so a wrong
        // mouse_ready is reported once, by the check above.
        if (!c.ready || !d.mouse_ready)
            continue;
        EXPECT_EQ(d.mouse.code, c.want.code) << c.what;
        EXPECT_EQ(d.mouse.col, c.want.col) << c.what;
        EXPECT_EQ(d.mouse.row, c.want.row) << c.what;
        EXPECT_EQ(d.mouse.release, c.want.release) << c.what;
    }
    // A key right after a report still arrives.
    PcKeyDecoder d = make_decoder();
    // Decoding a report does not swallow the key right after it: 'a' still gives 0x1E61, and the
    // report stays ready.
    EXPECT_EQ(words(decode(d, chars("\x1b[<0;3;4Ma"))), "1E61 ");
    EXPECT_TRUE(d.mouse_ready);
}

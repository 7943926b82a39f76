// pc_keymap.cpp - the decoder from terminal-library input to BIOS key words
// (see pc_keymap.h): the state machine that holds an ESC, collects the escape
// sequences the library passed through as characters, and reads them. What
// each key is lives in pc_keymap_keys.cpp.
#include "pc/pc_keymap.h"

#include "pc/pc_keyboard.h"
#include "pc/pc_keymap_internal.h"

using namespace keymap;

namespace {

// A complete ESC [ or ESC O sequence the library passed through as
// characters. Only the xterm forms of the keys in the table are taken; any
// other sequence (private markers, odd parameters) gives nothing.
bool sequence_key(const char* params, int len, char final, PcKey* key)
{
    constexpr int kMaxParams = 3;
    int values[kMaxParams] = {0, 0, 0};
    int count = 0;
    bool digits = false;
    for (int i = 0; i < len; ++i) {
        char ch = params[i];
        if (ch >= '0' && ch <= '9') {
            values[count] = values[count] * 10 + (ch - '0');
            if (values[count] > 0x10FFFF)
                return false;
            digits = true;
        } else if (ch == ';') {
            if (++count >= kMaxParams)
                return false;
        } else if (!(len == 1 && ch == '[')) {
            return false;
        }
    }
    int n = count + (digits || count > 0 ? 1 : 0);
    KeyId id;
    if (len == 1 && params[0] == '[') {  // the Linux console's F1-F5: ESC [ [ A-E
        if (final < 'A' || final > 'E')
            return false;
        *key = key_word(static_cast<KeyId>(K_F1 + final - 'A'), M_PLAIN);
        return true;
    }
    if (final == 'Z' && n == 0) {
        *key = {0x0F00, PC_SHIFT_LEFT};
        return true;
    }
    if (final == 'u' && (n == 1 || n == 2))
        return modified_char(values[0], n == 2 ? values[1] : 1, key);
    if (final == '~' && n == 3 && values[0] == 27)
        return modified_char(values[2], values[1], key);
    if (final == '~') {
        if (n < 1 || n > 2 || !tilde_key(values[0], &id))
            return false;
        *key = key_word(id, modifier(n == 2 ? values[1] : 1));
        return true;
    }
    if (!letter_key(final, &id))
        return false;
    if (n == 0) {
        *key = key_word(id, M_PLAIN);
        return true;
    }
    if (n == 2 && values[0] == 1) {
        *key = key_word(id, modifier(values[1]));
        return true;
    }
    return false;
}

// ESC [ < b ; col ; row M (press, wheel, motion) or m (release): three
// decimal numbers, the cells counted from 1.
bool sgr_mouse(const char* params, int len, char final, PcMouseReport* report)
{
    if (len < 2 || params[0] != '<' || (final != 'M' && final != 'm'))
        return false;
    int values[3] = {0, 0, 0};
    int count = 0;
    bool digits = false;
    for (int i = 1; i < len; ++i) {
        const char ch = params[i];
        if (ch >= '0' && ch <= '9') {
            values[count] = values[count] * 10 + (ch - '0');
            if (values[count] > 0xFFFF)
                return false;
            digits = true;
        } else if (ch == ';' && digits && count < 2) {
            ++count;
            digits = false;
        } else {
            return false;
        }
    }
    if (count != 2 || !digits || values[1] < 1 || values[2] < 1)
        return false;
    *report = PcMouseReport{values[0], values[1] - 1, values[2] - 1, final == 'm'};
    return true;
}

using State = PcKeyDecoder::State;

constexpr PcKey kEscKey = {0x011B, 0};

void start_sequence(PcKeyDecoder& d, State state, int64_t now_ms)
{
    d.state = state;
    d.since_ms = now_ms;
    d.sequence_len = 0;
    d.overlong = false;
}

// A character or key code with nothing held.
int ground(PcKeyDecoder& d, bool is_code, uint32_t value, int64_t now_ms, PcKey* out)
{
    if (is_code)
        return code_key(d, value, out) ? 1 : 0;
    if (value == 0x1B) {
        d.state = State::Esc;
        d.since_ms = now_ms;
        return 0;
    }
    return char_key(value, out) ? 1 : 0;
}

}  // namespace

int pc_keymap_feed(PcKeyDecoder& d, bool is_code, uint32_t value, int64_t now_ms, PcKey* out)
{
    switch (d.state) {
    case State::Ground: return ground(d, is_code, value, now_ms, out);
    case State::Esc:
        if (!is_code && value == '[') {
            start_sequence(d, State::Sequence, now_ms);
            return 0;
        }
        if (!is_code && value == 'O') {
            start_sequence(d, State::Ss3, now_ms);
            return 0;
        }
        if (!is_code && value != 0x1B && alt_key(value, out)) {
            d.state = State::Ground;
            return 1;
        }
        // Anything else after ESC: the ESC was the Esc key on its own.
        d.state = State::Ground;
        out[0] = kEscKey;
        return 1 + ground(d, is_code, value, now_ms, out + 1);
    case State::Sequence:
    case State::Ss3: {
        bool ss3 = d.state == State::Ss3;
        bool console_f = !ss3 && d.sequence_len == 0 && value == '[';
        if (!is_code && ((value >= 0x20 && value <= 0x3F && !(ss3 && value > '9' && value != ';')) || console_f)) {
            if (d.sequence_len < PcKeyDecoder::kMaxSequence)
                d.sequence[d.sequence_len++] = static_cast<char>(value);
            else
                d.overlong = true;
            d.since_ms = now_ms;
            return 0;
        }
        if (!is_code && value >= 0x40 && value <= 0x7E) {
            d.state = State::Ground;
            if (d.overlong)
                return 0;
            if (ss3 && !(value >= 'A' && value <= 'S'))
                return 0;
            if (d.sequence_len > 0 && d.sequence[0] == '<') {
                d.mouse_ready = sgr_mouse(d.sequence, d.sequence_len, static_cast<char>(value), &d.mouse);
                return 0;
            }
            return sequence_key(d.sequence, d.sequence_len, static_cast<char>(value), out) ? 1 : 0;
        }
        // Broken off by something that cannot continue it: drop what was
        // collected and take the new input on its own.
        d.state = State::Ground;
        return ground(d, is_code, value, now_ms, out);
    }
    }
    return 0;
}

int pc_keymap_timeout(PcKeyDecoder& d, int64_t now_ms, PcKey* out)
{
    if (d.state == State::Ground || now_ms - d.since_ms < d.esc_wait_ms)
        return 0;
    State was = d.state;
    d.state = State::Ground;
    if (was == State::Esc) {
        out[0] = kEscKey;
        return 1;
    }
    // ESC [ or ESC O with nothing after: Alt-[ and Alt-O (Alt-Shift-o).
    if (d.sequence_len == 0)
        return alt_key(was == State::Ss3 ? 'O' : '[', out) ? 1 : 0;
    return 0;
}

int pc_keymap_wait_ms(const PcKeyDecoder& d, int64_t now_ms)
{
    if (d.state == State::Ground)
        return -1;
    int64_t left = d.since_ms + d.esc_wait_ms - now_ms;
    return left < 0 ? 0 : static_cast<int>(left);
}

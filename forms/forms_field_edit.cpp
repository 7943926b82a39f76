// forms_field_edit.cpp - the masked field editor's loop: keys and mouse
// presses until an exit key or a press outside the field.
//
// Positions: d is the cursor, e the fill extent (the first position after the
// entered text, which the cursor may not pass), L the last editable position,
// F the first one. Literal positions (blank in the picture) are skipped.
#include <cstring>

#include "console/console_input.h"
#include "forms/forms_field.h"
#include "forms/forms_internal.h"

// Shared by every fld_edit call; call_hook does nothing while it is null.
static FldEditHook edit_hook = nullptr;
// Consulted only in enter, and only when FLD_VALIDATE is among the options.
static FldValidator validator_hook = nullptr;

void fld_set_hook(FldEditHook hook) { edit_hook = hook; }
void fld_set_validator(FldValidator validator) { validator_hook = validator; }

void fld_reset()
{
    edit_hook = nullptr;
    validator_hook = nullptr;
}

namespace {

// The state of one fld_edit call: picture and template copied and cut or padded to the same length
// P, and buf holding the text being edited.
struct Edit {
    char buf[FLD_MAX_LENGTH + 1];
    char pic[FLD_MAX_LENGTH + 1];
    // Padded with blanks up to P, so tpl[i] is valid for every position, even when the caller's
    // template is shorter.
    char tpl[FLD_MAX_LENGTH + 1];
    int P = 0;         // field length
    // When every position is literal, L and F both end at 0.
    int L = 0;         // last editable position
    int F = 0;         // first editable position
    int d = 0;         // cursor
    int e = 0;         // fill extent
    int off = 0;       // horizontal scroll offset
    int editable = 0;  // number of editable positions (right-justified entry)
    // Counts up towards editable; reaching it sets auto_exit under FLD_AUTO_EXIT.
    int typed = 0;     // characters typed (right-justified entry)
    bool insert = false;
    // Set by any command key or by the first typed character; FLD_CLEAR_ON_TYPE clears the field
    // only while it is still false.
    bool first_key = false;
    bool auto_exit = false;
    bool right = false;
    uint16_t options = 0;
    Window* win = nullptr;

    // An index outside 0..P-1 is never literal, so the skipping loops stop at the ends of the
    // field.
    bool literal(int i) const { return i >= 0 && i < P && pic[i] == ' '; }

    // Moves back over literals; on reaching the start it resets the scroll and settles on the
    // first editable position. With picture "## ##" and d = 3: d becomes 2 (literal), then 1.
    void step_left()
    {
        d--;
        while (d > 0 && literal(d)) d--;
        if (d <= 0) {
            d = 0;
            off = 0;
            while (d < L && literal(d)) d++;
        }
    }
    void step_right()
    {
        d++;
        while (d < L && literal(d)) d++;
    }
    // Copies P characters and the terminator, leaving the field empty again.
    void clear_to_template() { std::memcpy(buf, tpl, static_cast<size_t>(P) + 1); }
    void call_hook(int16_t phase)
    {
        if (edit_hook == nullptr)
            return;
        // The address of kbd_event_kind lets the hook turn the event just read into a key.
        edit_hook(buf, pic, tpl, static_cast<int16_t>(d), static_cast<int16_t>(e), phase, &kbd_event_kind, win);
        // Whatever the hook did, the buffer ends within the field, and while
        // editing goes on it stays one field long.
        buf[P] = '\0';
        // In the start and input phases a hook that shortened the buffer gets template characters
        // back at its tail; the end-phase result is left trimmed.
        if (phase != FLD_PHASE_END)
            for (int i = static_cast<int>(std::strlen(buf)); i < P; i++) buf[i] = tpl[i];
    }
    void delete_here();
    void enter(uint8_t c);
    // Handles one key; returns true when it ends the edit.
    bool key(uint16_t k);
};

// Removes the character at d, then recomputes the fill extent: one less when the deletion was
// before it, back over literals, then forward past e again if that cell still holds a character
// that differs from the template.
void Edit::delete_here()
{
    fld_delete_at(buf, tpl, pic, static_cast<int16_t>(d));
    if (d < e)
        e--;
    while (e > 0 && literal(e)) e--;
    if (e == 0)
        while (e < L && literal(e)) e++;
    // A typed character equal to the template's character at that position counts as empty here.
    if (buf[e] != tpl[e]) {
        e++;
        while (e < L && literal(e)) e++;
    }
    // The cursor may not stay beyond the shrunk fill extent.
    if (d > e)
        d = e;
}

void Edit::enter(uint8_t c)
{
    if (c == 0)
        return;
    // With no position under the cursor there is nowhere to put the character.
    if (!right && d >= P)
        return;
    if (right && P == 0)
        return;
    char ch = static_cast<char>(c);
    // A blank (literal) picture character accepts nothing; for 'U' and 'L' ch may come back
    // case-converted.
    if (!fld_accepts(&ch, pic[d]))
        return;
    // The clear only happens after the character was accepted, so a rejected key leaves the old
    // value in place.
    if ((options & FLD_CLEAR_ON_TYPE) && !first_key) {
        first_key = true;
        clear_to_template();
        if (right) {
            typed = 0;
        } else {
            e = 0;
            off = 0;
            d = F;
        }
    }
    if (options & FLD_AUTO_EXIT) {
        if (!right && d == L)
            auto_exit = true;
        // With 3 editable positions, the third accepted character makes typed equal 3 and sets
        // auto_exit.
        if (right && typed < editable && ++typed == editable)
            auto_exit = true;
    }
    // Insert mode shifts the editable characters from d one slot right before the new one
    // overwrites d; the fill extent grows unless it is already at L.
    if (!right && insert) {
        fld_insert_slot(buf, tpl, pic, static_cast<int16_t>(d));
        if (e < L) {
            e++;
            while (e < L && literal(e)) e++;
        }
    }
    // Right-justified entry always writes at d (which stays at L) after shifting the earlier
    // characters left.
    if (right)
        fld_push_left(buf, tpl, pic, static_cast<int16_t>(d));
    buf[d] = ch;
    if ((options & FLD_VALIDATE) && validator_hook != nullptr &&
        validator_hook(buf, pic, tpl, static_cast<int16_t>(d), static_cast<int16_t>(e), win) == 0) {
        buf[d] = tpl[d];
        return;
    }
    // At L the cursor stays put, so further characters overwrite the last position.
    if (!right && d < L)
        step_right();
}

bool Edit::key(uint16_t k)
{
    switch (k) {
    case KBD_TAB:
    case KBD_ENTER:
    case KBD_ESC:
    case KBD_UP:
    case KBD_PGUP:
    case KBD_DOWN:
    case KBD_PGDN: return true;
    case KBD_LEFT:
    case KBD_BACKSPACE:
    case KBD_DEL:
    case KBD_RIGHT:
    case KBD_HOME:
    case KBD_END:
    case KBD_INS:
    case 25:  // Ctrl-Y
        first_key = true;
        break;
    default:
        // Other extended codes (function keys, Alt combinations) mean
        // nothing here and are not typed as their low byte.
        if (k < 0x100)
            enter(static_cast<uint8_t>(k));
        return false;
    }
    // Right-justified fields have no cursor movement: only Backspace, Del and Ctrl-Y act, and
    // Left, Right, Home, End and Ins do nothing.
    if (right) {
        if (k == KBD_BACKSPACE || k == KBD_DEL) {
            fld_delete_right(buf, tpl, pic, static_cast<int16_t>(d));
            // Keeps the auto-exit count in step with the characters actually left in the field.
            if (typed > 0)
                typed--;
        } else if (k == 25) {
            clear_to_template();
            typed = 0;
        }
        return false;
    }
    switch (k) {
    case KBD_LEFT:
        if (d > 0)
            step_left();
        break;
    case KBD_BACKSPACE:
        // Backspace deletes the character to the left; at position 0 it does nothing.
        if (d > 0) {
            step_left();
            delete_here();
        }
        break;
    case KBD_DEL:
        if (d <= e)
            delete_here();
        break;
    case KBD_RIGHT:
        // The cursor may reach the fill extent but never pass it.
        if (d + 1 <= e)
            step_right();
        break;
    case KBD_HOME:
        off = 0;
        d = F;
        break;
    case KBD_END: d = e; break;
    case KBD_INS:
        insert = !insert;
        // Cursor shape 1 marks insert mode, 0 overwrite, the same shape fld_edit starts with.
        wn_cursor_shape(insert ? 1 : 0);
        break;
    default:  // Ctrl-Y
        clear_to_template();
        e = 0;
        off = 0;
        d = F;
        break;
    }
    return false;
}

}  // namespace

int16_t fld_edit(char* value, const char* templ, const char* picture, uint8_t colour, uint16_t options, int16_t width,
                 Window* win)
{
    // Without a value or a window, nothing is edited and the call reports Esc.
    if (value == nullptr || win == nullptr)
        return KBD_ESC;
    if (templ == nullptr)
        templ = "";
    if (picture == nullptr)
        picture = "";
    Edit ed;
    ed.options = options;
    ed.win = win;
    ed.right = options & FLD_RIGHT;
    size_t plen = std::strlen(picture);
    ed.P = static_cast<int>(plen > static_cast<size_t>(FLD_MAX_LENGTH) ? FLD_MAX_LENGTH : plen);
    std::memcpy(ed.pic, picture, static_cast<size_t>(ed.P));
    ed.pic[ed.P] = '\0';
    size_t tlen = std::strlen(templ);
    // The template is cut or padded with blanks to P; blanks are later drawn in the window's own
    // colour.
    for (int i = 0; i < ed.P; i++) ed.tpl[i] = static_cast<size_t>(i) < tlen ? templ[i] : ' ';
    ed.tpl[ed.P] = '\0';
    // Example: picture "## ##" gives P = 5, L = 4, F = 0 and 4 editable positions.
    ed.L = ed.P > 0 ? ed.P - 1 : 0;
    while (ed.L > 0 && ed.literal(ed.L)) ed.L--;
    ed.F = 0;
    while (ed.F < ed.L && ed.literal(ed.F)) ed.F++;
    for (int i = 0; i < ed.P; i++)
        if (!ed.literal(i))
            ed.editable++;

    if (!ed.right) {
        // For value "12" in picture "##-##", fld_merge returns 2, so entry continues at position 2
        // (the literal, skipped when the cursor moves there).
        int e = fld_merge(value, ed.tpl, ed.pic, ed.buf);
        ed.e = e < ed.L ? e : ed.L;
        ed.d = ed.F;
    } else {
        fld_merge_right(value, ed.tpl, ed.pic, ed.buf);
        // Right-justified entry always happens at the last editable position.
        ed.d = ed.e = ed.L;
    }
    ed.call_hook(FLD_PHASE_START);
    // The field's origin in window coordinates; every redraw positions the cursor relative to it.
    int x0 = win->cur_x, y0 = win->cur_y;
    wn_cursor_shape(0);

    int16_t result = 0;
    for (;;) {
        // An auto exit set by the previous key still gets one more redraw, so the last character
        // is shown before the loop ends with Enter.
        bool read_input = !ed.auto_exit;
        if (ed.auto_exit)
            result = KBD_ENTER;
        if (!ed.right) {
            if (ed.e < ed.d)
                ed.e = ed.d;
            // Keeps the cursor inside the width cells shown: with width 10 and d = 12, off becomes
            // 3.
            if (ed.d >= ed.off + width)
                ed.off = ed.d - width + 1;
            if (ed.d < ed.off)
                ed.off = ed.d;
        }
        // Capitalisation changes the buffer itself, so the stored value is capitalised as well.
        if (options & FLD_CAPITALIZE)
            fld_capitalize(ed.buf, ed.tpl);
        fld_show(static_cast<int16_t>(x0), static_cast<int16_t>(y0), colour, ed.buf, ed.tpl,
                 static_cast<int16_t>(ed.off), width, (options & FLD_INDICATORS) ? 1 : 0, win);
        frm_cursor_at(win, x0 + ed.d - ed.off, y0);
        wn_cursor_to_window(win);
        if (!read_input)
            break;

        kbd_wait_event();
        // The input-phase hook runs before the event is examined, so it may turn a press into a
        // key by setting kbd_event_kind to 0.
        ed.call_hook(FLD_PHASE_INPUT);
        if (kbd_event_kind == 1) {
            // The cells the field shows on the screen. A press beside them
            // ends the edit; a press on them puts the cursor on the
            // character shown there, scrolled or not.
            int b = (win->flags & WN_BORDER) ? 1 : 0;
            int first_col = win->rect.left + x0 + b;
            int first_row = win->rect.top + y0 + b;
            // Fewer than width cells when the rest of the field from the scroll offset is shorter;
            // the indicator cells left and right lie outside this range.
            int shown = width < ed.P - ed.off ? width : ed.P - ed.off;
            if (mou_row != first_row || mou_col < first_col || mou_col > first_col + shown - 1) {
                result = FLD_EXIT_PRESS;
                break;
            }
            if (!ed.right) {
                int p = mou_col - first_col + ed.off;
                // A press beyond the fill extent puts the cursor at the fill extent; a literal
                // under it is skipped to the right.
                ed.d = (p >= 0 && p <= ed.e) ? p : ed.e;
                while (ed.d < ed.L && ed.literal(ed.d)) ed.d++;
            }
            continue;
        }
        if (ed.key(kbd_key)) {
            result = static_cast<int16_t>(kbd_key);
            break;
        }
    }

    wn_cursor_hide();
    // FLD_STRIP takes precedence over FLD_TRIM; a right-justified field trims its leading template
    // characters instead of trailing ones.
    if (options & FLD_STRIP)
        fld_strip_template(ed.buf, ed.tpl);
    else if (options & FLD_TRIM)
        ed.right ? fld_trim_leading(ed.buf, ed.tpl) : fld_trim_trailing(ed.buf, ed.tpl);
    // The end-phase hook sees the cleaned text and can still change what is stored.
    ed.call_hook(FLD_PHASE_END);
    if (result != KBD_ESC)
        std::strcpy(value, ed.buf);
    return result;
}

int16_t fld_edit_here(char* value, const char* templ, const char* picture, uint8_t colour, int16_t strip, Window* win)
{
    size_t p = picture != nullptr ? std::strlen(picture) : 0;
    if (p > static_cast<size_t>(FLD_MAX_LENGTH))
        p = FLD_MAX_LENGTH;
    // Shows the whole field at once, so it never scrolls.
    return fld_edit(value, templ, picture, colour, strip ? FLD_STRIP : 0, static_cast<int16_t>(p), win);
}

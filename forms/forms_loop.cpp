// forms_loop.cpp - the form event loop: focus, keys, hot keys, the mouse
// (hover, presses, auto-repeat), field editing and nested popup forms.
#include "console/console_input.h"
#include "console/console_timer.h"
#include "forms/forms_controls.h"
#include "forms/forms_field.h"
#include "forms/forms_internal.h"
#include "forms/forms_loop.h"
#include "pc/pc.h"
#include "window/window_stack.h"

// Run-time clock ticks between repeated activations while a button is held.
constexpr int32_t FRM_REPEAT_TICKS = 8;

static bool is_switch(uint8_t type) { return type == ITEM_BUTTON || type == ITEM_CHECK || type == ITEM_PICTURE; }

// Turns of the wheel over a form that does not take them are dropped.
static void drop_wheel(uint16_t options)
{
    // With FRM_EXIT_WHEEL the turns are left for kbd_poll_wheel in frm_run.
    if (options & FRM_EXIT_WHEEL)
        return;
    MouseWheel wheel;
    mou_wheel_info(&wheel);
}

// Reads both buttons' press counts and throws them away, so presses made earlier are not handled
// as new ones.
static void discard_presses()
{
    MouseInfo info;
    mou_press_info(0, &info);
    mou_press_info(1, &info);
}

void frm_wait_release()
{
    if (!mou_present)
        return;
    for (;;) {
        // The idle hook keeps running while the loop waits for every button to come up.
        if (kbd_idle_hook)
            kbd_idle_hook();
        MouseInfo state{};
        mou_get_state(&state);
        if (state.state == 0)
            return;
        pc_idle_for_input();  // lets the release arrive
    }
}

// Moves IF_FOCUSED from the item at *focus to the item at to, redrawing both.
static void focus_to(WindowSet* set, Window* win, int16_t* focus, int16_t to)
{
    // Index 0 means no focus item, so there is nothing to clear; to must be a valid item.
    if (*focus > 0) {
        set->items[*focus].flags &= static_cast<uint16_t>(~IF_FOCUSED);
        set_draw_item_in(win, &set->items[*focus]);
    }
    *focus = to;
    set->items[to].flags |= IF_FOCUSED;
    set_draw_item_in(win, &set->items[to]);
}

int frm_move_focus(WindowSet* set, int16_t win_index, Window* win, int16_t n, int16_t m, int key, int16_t* focus)
{
    // Returns 0 when there are fewer than two tab stops or the arguments name nothing; 1 when it
    // handled the move.
    if (m < 2)
        return 0;
    if (!set_has_index(set, win_index) || focus == nullptr)
        return 0;
    int first = win_index + 1, last = win_index + n;
    if (last >= set->count)
        last = set->count - 1;
    if (last < first)
        return 0;
    // -1 means a mouse event: focus goes to the tab-stop child under the pointer, if any.
    if (key == -1) {
        int16_t hit = set_hit_test(set, win_index, static_cast<int16_t>(mou_col), static_cast<int16_t>(mou_row));
        if (hit == 0 || hit == *focus || !(set->items[hit].flags & IF_TABSTOP))
            return 1;
        focus_to(set, win, focus, hit);
        return 1;
    }
    int f = *focus;
    if (f > 0 && f < set->count) {
        set->items[f].flags &= static_cast<uint16_t>(~IF_FOCUSED);
        set_draw_item_in(win, &set->items[f]);
    }
    if (f < first || f > last)
        f = key == KBD_LEFT || key == KBD_UP ? first : last;
    // At most one round of the children: a miscounted m cannot loop for ever.
    for (int steps = 0; steps <= last - first; steps++) {
        if (key == KBD_LEFT || key == KBD_UP)
            f = f <= first ? last : f - 1;
        else
            f = f >= last ? first : f + 1;
        if (set->items[f].flags & IF_TABSTOP)
            break;
    }
    *focus = static_cast<int16_t>(f);
    set->items[f].flags |= IF_FOCUSED;
    set_draw_item_in(win, &set->items[f]);
    return 1;
}

int16_t frm_edit_field(Window* win, SetItem* item, uint16_t options, int16_t* pending_press, int16_t* pending_key)
{
    auto* data = item != nullptr ? static_cast<FieldData*>(item->data) : nullptr;
    // A field without its strings has nothing to edit; 0 is no exit key, so
    // the form simply goes on.
    if (win == nullptr || data == nullptr || data->value == nullptr)
        return 0;
    // Old presses are cleared so fld_edit only reacts to ones made during the edit.
    if (mou_present)
        discard_presses();
    uint16_t own = win->attr;
    // The focus colour's foreground with the field's own background.
    win->attr = static_cast<uint8_t>(data->focus_attr | (data->attr & 0xF0));
    // One cell at each side of the item is kept for fld_edit's scroll indicators, hence x + 1 and
    // width - 2.
    frm_cursor_at(win, item->x + 1, item->y);
    int16_t rc =
        fld_edit(data->value, data->templ, data->picture, static_cast<uint8_t>(win->attr),
                 static_cast<uint16_t>(data->options | FLD_INDICATORS), static_cast<int16_t>(item->width - 2), win);
    win->attr = own;
    if (rc == KBD_ESC)
        set_draw_item_in(win, item);
    if (options & FRM_AUTO_EDIT) {
        switch (rc) {
        // Enter is handed back to the form as Down, moving to the next item, while rc still
        // reports Enter.
        case KBD_ENTER: kbd_key = KBD_DOWN; [[fallthrough]];
        case KBD_UP:
        case KBD_TAB:
        case KBD_ESC:
        case KBD_LEFT:
        case KBD_RIGHT:
        case KBD_DOWN: *pending_key = 1; break;
        // The press that ended the edit is handed to mouse() through mou_col, mou_row and
        // mou_button.
        case FLD_EXIT_PRESS: *pending_press = 1; break;
        default: break;
        }
    } else if (rc == FLD_EXIT_PRESS) {
        *pending_press = 1;
    } else if (rc == KBD_TAB) {
        *pending_key = 1;
    }
    return rc;
}

namespace {

// The state of one run of the loop.
struct Form {
    // One Form lives for one frm_run call.
    WindowSet* set;
    int16_t index;  // the window item
    Window* win;
    uint16_t options;
    int16_t n = 0;      // children
    int16_t m = 0;      // tab stops among them
    int16_t focus = 0;  // the focus item, 0 for none
    // Esc ends the loop without touching result, so it comes back as FRM_CANCEL.
    int16_t result = FRM_CANCEL;
    bool done = false;
    // Seeded in frm_run from the pointer's state when there is a mouse; -1 otherwise makes the
    // first reading count as a move.
    int last_col = -1, last_row = -1;  // last pointer position seen
    int16_t pending_key = 0;           // handle kbd_key again without reading
    int16_t pending_press = 0;         // handle the press in mou_col/mou_row/mou_button

    SetItem& item(int i) { return set->items[i]; }
    bool auto_edit() const { return options & FRM_AUTO_EDIT; }
    void end(int16_t r)
    {
        result = r;
        done = true;
    }

    void activate_field(int16_t k);
    void activate(int16_t k);
    void move_by_key(uint16_t key);
    void enter();
    void hot_key(uint16_t key);
    void dispatch_key(uint16_t key);
    void mouse();
    void press(int16_t hit, SetItem& it);
    void popup();
};

void Form::activate_field(int16_t k)
{
    int16_t rc = frm_edit_field(win, &item(k), options, &pending_press, &pending_key);
    // Under FRM_AUTO_EDIT, Esc in a field cancels the whole form.
    if (auto_edit() && rc == KBD_ESC) {
        end(FRM_CANCEL);
        return;
    }
    // An exit field or a popup opener ends the loop with its index; Form::popup then decides
    // whether the loop really stops.
    if ((item(k).flags & IF_EXIT) || item(k).popup > 0) {
        end(k);
        if (auto_edit() && item(k).popup <= 0)
            frm_move_focus(set, index, win, n, m, rc, &focus);
    }
}

// Enter on the focus item, or its hot key: switches end the form when
// activation switched them on and they ask for it.
void Form::activate(int16_t k)
{
    SetItem& it = item(k);
    if (is_switch(it.type)) {
        // Only an activation result of 1 ends the form; others leave it running.
        if (ctl_activate(&it, win, &item(index), n) == 1)
            end(k);
    } else if (it.type == ITEM_FIELD) {
        activate_field(k);
    }
}

void Form::enter()
{
    if (options & FRM_EXIT_ENTER) {
        end(FRM_OPTION);
        return;
    }
    // With no tab stops there is no focus item to act on.
    if (m == 0 || !(item(focus).flags & IF_ENABLED))
        return;
    activate(focus);
}

void Form::move_by_key(uint16_t key)
{
    if (m <= 1)
        return;
    frm_move_focus(set, index, win, n, m, key, &focus);
    // Under FRM_AUTO_EDIT, landing on a field starts editing it at once.
    if (auto_edit() && item(focus).type == ITEM_FIELD)
        enter();
}

void Form::hot_key(uint16_t key)
{
    // Lower-case letters are raised, so a hot key matches either case only if it is stored in
    // upper case.
    if (key >= 'a' && key <= 'z')
        key = static_cast<uint16_t>(key - 'a' + 'A');
    for (int16_t i = static_cast<int16_t>(index + 1); i <= index + n; i++) {
        SetItem& it = item(i);
        if (it.hotkey == 0 || it.hotkey != key)
            continue;
        // The first matching child wins: a tab stop takes the focus even when disabled, but only
        // an enabled one is activated.
        if (it.flags & IF_TABSTOP)
            focus_to(set, win, &focus, i);
        if (it.flags & IF_ENABLED)
            activate(i);
        return;
    }
    if (options & FRM_EXIT_UNMATCHED)
        end(FRM_OPTION);
}

void Form::dispatch_key(uint16_t key)
{
    struct Exit {
        uint16_t key, option;
    };
    static const Exit moves[] = {{KBD_TAB, FRM_EXIT_TAB},
                                 {KBD_LEFT, FRM_EXIT_LEFT},
                                 {KBD_RIGHT, FRM_EXIT_RIGHT},
                                 {KBD_UP, FRM_EXIT_UP},
                                 {KBD_DOWN, FRM_EXIT_DOWN}};
    if (key == KBD_ESC) {
        done = true;
        return;
    }
    if (key == KBD_ENTER) {
        enter();
        return;
    }
    // A move key ends the form with FRM_OPTION when its option bit is set, and moves the focus
    // otherwise.
    for (const Exit& e : moves) {
        if (key != e.key)
            continue;
        if (options & e.option)
            end(FRM_OPTION);
        else
            move_by_key(key);
        return;
    }
    // Every other key is tried as a hot key.
    hot_key(key);
}

// A press on child hit (which is enabled).
void Form::press(int16_t hit, SetItem& it)
{
    if (is_switch(it.type)) {
        // Unlike activate, the activation result is ignored; ending the form here depends on the
        // item's exit flags.
        ctl_activate(&it, win, &item(index), n);
    } else if (it.type == ITEM_FIELD) {
        int16_t rc = frm_edit_field(win, &it, options, &pending_press, &pending_key);
        if (auto_edit() && rc == KBD_ESC) {
            end(FRM_CANCEL);
            return;
        }
        if (auto_edit() && (it.flags & IF_ANY_EXIT))
            frm_move_focus(set, index, win, n, m, rc, &focus);
    } else if (it.type == ITEM_SCROLLBAR) {
        if (ctl_scroll_click(win, &it) == 1)
            set_draw_item_in(win, &it);
    }
    // The release is waited for before the form ends or goes on.
    if (it.flags & IF_EXIT_RELEASE)
        frm_wait_release();
    if ((it.flags & IF_ANY_EXIT) || it.popup > 0)
        end(hit);
    // A button held down over a switch activates it again every few ticks.
    if (!done && !pending_press && is_switch(it.type))
        tmr_delay(FRM_REPEAT_TICKS);
}

void Form::mouse()
{
    MouseInfo st{};
    if (pending_press) {
        st.col = mou_col;
        st.row = mou_row;
        // Button 1 maps to state bit 2, any other to bit 1, the bits mou_get_state reports.
        st.state = mou_button == 1 ? 2 : 1;
        pending_press = 0;
    } else {
        mou_get_state(&st);
        if (!(st.state & 3)) {
            // A press and its release read together (a quick click on a
            // terminal) leave only a count behind: it is still a press.
            for (uint16_t button = 0; button < 2; button++) {
                MouseInfo count{};
                mou_press_info(button, &count);
                if (count.count > 0) {
                    st.col = count.col;
                    st.row = count.row;
                    // Button 0 gives state 1, button 1 gives state 2.
                    st.state = static_cast<uint16_t>(1u << button);
                    break;
                }
            }
        } else {
            discard_presses();  // the press is seen in the state; its count is spent
        }
    }
    if (st.col != last_col || st.row != last_row) {
        kbd_event_kind = 1;
        mou_col = st.col;
        mou_row = st.row;
        // A clicks count of 0 marks this event as a move, not a press.
        mou_clicks = 0;
        mou_button = 0;
        int16_t hit = set_hit_test(set, index, static_cast<int16_t>(st.col), static_cast<int16_t>(st.row));
        if (hit != 0) {
            // Hovering over a tab stop moves the focus to it; IF_EXIT_HOVER ends the form with the
            // item under the pointer.
            if (hit != focus && (item(hit).flags & IF_TABSTOP))
                focus_to(set, win, &focus, hit);
            if (item(hit).flags & IF_EXIT_HOVER)
                end(hit);
        }
        last_col = st.col;
        last_row = st.row;
        // A hover exit ends the loop before any press at the same reading is handled.
        if (done)
            return;
    }
    if (!(st.state & 3))
        return;
    kbd_event_kind = 1;
    mou_col = st.col;
    mou_row = st.row;
    mou_clicks = 1;
    // When both buttons are down, the left one (bit 1) is taken.
    mou_button = (st.state & 1) ? 0 : 1;
    if (!point_in_rect(static_cast<int16_t>(st.col), static_cast<int16_t>(st.row), win->rect.left, win->rect.right,
                       win->rect.top, win->rect.bottom)) {
        // A press outside the form's window cancels the form.
        end(FRM_CANCEL);
    } else {
        int16_t hit = set_hit_test(set, index, static_cast<int16_t>(st.col), static_cast<int16_t>(st.row));
        if (hit == 0) {
            if (options & FRM_EXIT_UNMATCHED)
                end(FRM_OPTION);
        } else if (item(hit).flags & IF_ENABLED) {
            press(hit, item(hit));
        }
    }
    if (done)
        discard_presses();
}

void Form::popup()
{
    // Only results that name an item (1 to count - 1) can be a popup opener.
    if (result < 1 || result >= set->count)
        return;
    int16_t k = result;
    int16_t p = item(k).popup;
    if (p <= 0)
        return;
    int16_t r = FRM_CANCEL;
    if (set_open_window(set, p)) {
        // The nested form starts only after the press that opened it has been released.
        frm_wait_release();
        r = frm_run(set, p, FRM_NESTED);
        set_close_window(set, p);
    }
    // The opener is switched off and redrawn once the popup is closed.
    if (item(k).flags & IF_ON) {
        item(k).flags &= static_cast<uint16_t>(~IF_ON);
        set_draw_item_in(win, &item(k));
    }
    // An opener without exit flags lets this loop go on, as if nothing had ended it.
    if (!(item(k).flags & IF_ANY_EXIT)) {
        done = false;
        result = FRM_CANCEL;
    }
    // A nested result carrying IF_EXIT_PARENT ends this form too, with the nested item's index.
    if (r >= 1 && r < set->count && (item(r).flags & IF_EXIT_PARENT))
        end(r);
}

}  // namespace

int16_t frm_run(WindowSet* set, int16_t index, uint16_t options)
{
    Window* win = set_window_of(set, index);
    if (win == nullptr)
        return FRM_CANCEL;
    Form form{set, index, win, options};
    set_child_flags_push(win);
    form.n = set_child_count(set, index);
    for (int16_t i = static_cast<int16_t>(index + 1); i <= index + form.n; i++) {
        const SetItem& it = set->items[i];
        if (!(it.flags & IF_TABSTOP))
            continue;
        form.m++;
        // The first tab stop gets the focus unless some tab stop is already focused; the last
        // focused one wins. Tab stops at 3 and 5 with 5 focused give focus 5.
        if (form.focus == 0 || (it.flags & IF_FOCUSED))
            form.focus = i;
    }
    if (form.m > 0) {
        SetItem& f = set->items[form.focus];
        f.flags |= IF_FOCUSED;
        set_draw_item_in(win, &f);
        // Under FRM_AUTO_EDIT a focused field starts editing through a replayed Enter.
        if (form.auto_edit() && f.type == ITEM_FIELD) {
            kbd_key = KBD_ENTER;
            form.pending_key = 1;
        }
    }
    if (mou_present) {
        discard_presses();
        MouseInfo st{};
        mou_get_state(&st);
        // Seeding the last position means a pointer already resting on an item does not count as a
        // hover at start.
        form.last_col = st.col;
        form.last_row = st.row;
    }
    while (!form.done) {
        if (kbd_idle_hook)
            kbd_idle_hook();
        bool busy = false;
        // Keys go before the mouse; a pending key replays kbd_key without reading a new one.
        if (form.pending_key || kbd_peek() != 0) {
            kbd_event_kind = 0;
            if (form.pending_key)
                form.pending_key = 0;
            else
                kbd_read();
            form.dispatch_key(kbd_key);
            busy = true;
        } else if (mou_present) {
            // A replayed press counts as work, so the round does not idle afterwards.
            busy = form.pending_press != 0;
            form.mouse();
            // Keys and presses first; a wheel turn is no press and is asked last.
            if (!form.done && !form.pending_press && (options & FRM_EXIT_WHEEL) && kbd_poll_wheel())
                form.end(FRM_OPTION);
            // Wheel turns are consumed every round, so they do not pile up.
            drop_wheel(options);
        }
        // popup may clear done, in which case the loop goes on.
        if (form.done)
            form.popup();
        else if (!busy && !form.pending_key && !form.pending_press)
            pc_idle_for_input();  // nothing to do: show the screen and wait a moment for input
    }
    drop_wheel(options);
    set_child_flags_pop(win);
    return form.result;
}

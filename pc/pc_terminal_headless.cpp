// pc_terminal_headless.cpp - the terminal backend for tests: no screen, a
// scripted input queue, counters of what the PC asked of it.
#include <deque>

#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_terminal.h"

namespace {

enum class ItemKind { Key, Mouse, Wheel, Wait };

struct Item {
    ItemKind kind;
    uint16_t word = 0;
    int x = 0, y = 0;
    uint8_t buttons = 0;
    int passes = 0;
    int down = 0, right = 0;  // wheel steps
};

// The queue and the three counters live at file scope, shared by every HeadlessTerminal and by the
// pc_headless_* functions below, so the tests can queue input and read counts without a pointer to
// the terminal.
std::deque<Item> queue;
int presents, suspends, resumes;

class HeadlessTerminal final : public PcTerminal {
public:
    explicit HeadlessTerminal(int rows) : rows_(rows) {}

    int open(int* rows, std::string*) override
    {
        // Opening empties the queue and zeroes the counters, so anything queued before pc_start is
        // lost and a test queues its input after starting. Only 43 or 50 rows are kept; any other
        // row count opens as 25.
        queue.clear();
        presents = suspends = resumes = 0;
        *rows = (rows_ == 43 || rows_ == 50) ? rows_ : 25;
        return 0;
    }
    void close() override {}
    void present() override { ++presents; }

    // Each call delivers at most one queued item. A Wait item delivers nothing and returns false
    // while it counts down, so a wait of 3 makes three calls return false, and the third one pops
    // it (3 to 2, 2 to 1, 1 to 0).
    bool pump_input(int) override
    {
        if (queue.empty())
            return false;
        Item& item = queue.front();
        switch (item.kind) {
        case ItemKind::Key:
            pc_kbd_push(item.word);
            queue.pop_front();
            return true;
        case ItemKind::Mouse:
            pc_mouse_report(item.x, item.y, item.buttons);
            queue.pop_front();
            return true;
        case ItemKind::Wheel:
            pc_mouse_wheel(item.x, item.y, item.down, item.right);
            queue.pop_front();
            return true;
        case ItemKind::Wait:
            if (--item.passes <= 0)
                queue.pop_front();
            return false;
        }
        return false;
    }

    // A pending Wait still counts as input, so the input is exhausted only once the last item has
    // been popped.
    bool input_exhausted() const override { return queue.empty(); }

    void tone(uint32_t) override {}  // the timer module records tones itself
    void suspend() override { ++suspends; }
    void resume() override { ++resumes; }

private:
    int rows_;
};

}  // namespace

// The aggregate initialiser sets only kind and word; the other fields keep their zero defaults.
void pc_headless_queue_key(uint16_t word) { queue.push_back(Item{ItemKind::Key, word}); }

void pc_headless_queue_mouse(int x, int y, uint8_t buttons)
{
    Item item{ItemKind::Mouse};
    item.x = x;
    item.y = y;
    item.buttons = buttons;
    queue.push_back(item);
}

void pc_headless_queue_wheel(int x, int y, int steps_down, int steps_right)
{
    Item item{ItemKind::Wheel};
    item.x = x;
    item.y = y;
    item.down = steps_down;
    item.right = steps_right;
    queue.push_back(item);
}

// A count of zero or less queues nothing. Queued, it would still be popped by one pump call and
// hold input back for that call.
void pc_headless_queue_wait(int passes)
{
    if (passes <= 0)
        return;
    Item item{ItemKind::Wait};
    item.passes = passes;
    queue.push_back(item);
}

void pc_headless_queue_clear() { queue.clear(); }
int pc_headless_queue_size() { return static_cast<int>(queue.size()); }
int pc_headless_present_count() { return presents; }
int pc_headless_suspend_count() { return suspends; }
int pc_headless_resume_count() { return resumes; }

// Each call allocates a new terminal. The row count is only checked when open runs.
PcTerminal* pc_make_headless_terminal_rows(int rows) { return new HeadlessTerminal(rows); }
PcTerminal* pc_make_headless_terminal() { return new HeadlessTerminal(25); }

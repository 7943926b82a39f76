// window_rect.cpp - rectangle helpers of the window stack and the mouse hit test.
#include "window/window_stack.h"

void rect_set(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    r->left = left;
    r->top = top;
    r->right = right;
    r->bottom = bottom;
}

int rect_equal(Rect a, Rect b)
{
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

int rect_inside(Rect a, Rect b)
{
    return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}

// Containment is tested first, so equal rectangles give 2. Edges are inclusive, so {0,0,5,5} and
// {5,0,9,5}, which share only column 5, give 1.
int rect_relation(Rect a, Rect b)
{
    if (rect_inside(a, b))
        return 2;
    if (rect_inside(b, a))
        return 3;
    bool columns = a.left <= b.right && b.left <= a.right;
    bool rows = a.top <= b.bottom && b.top <= a.bottom;
    return columns && rows ? 1 : 0;
}

void rect_offset(Rect* r, int16_t dx, int16_t dy)
{
    // There is no clamping, so results can leave the screen or wrap around the int16_t range.
    r->left = static_cast<int16_t>(r->left + dx);
    r->right = static_cast<int16_t>(r->right + dx);
    r->top = static_cast<int16_t>(r->top + dy);
    r->bottom = static_cast<int16_t>(r->bottom + dy);
}

int point_in_rect(int16_t col, int16_t row, int16_t left, int16_t right, int16_t top, int16_t bottom)
{
    // Bounds are inclusive. The arguments come in the order left, right, top, bottom, unlike
    // rect_set's order of left, top, right, bottom.
    return left <= col && col <= right && top <= row && row <= bottom;
}

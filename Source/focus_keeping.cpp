// The focus kept on a control that can take it: where it was, and the
// control nearest to a place when the one that had it cannot take it.
#include "focus_keeping.h"

#include <string.h>

// Saves which control had the focus and its screen rectangle, and later puts the focus back there
// or on the closest substitute. remember_focus fills the focus_place that give_focus_back reads.
// If the kept control fails the test here, nearest_focus_control runs consider_nearer over the
// child windows, with a nearest_search on its stack carrying the best so far.
bool control_takes_focus(HWND top, HWND control)
{
    if (!control || !IsWindow(control) || !IsChild(top, control) || !IsWindowVisible(control))
        return false;
    // A greyed parent leaves its child's own enabled state alone, so each window up to top is
    // asked.
    for (HWND window = control; window && window != top; window = GetParent(window))
        if (!IsWindowEnabled(window))
            return false;
    return true;
}

struct nearest_search
{
    HWND top;
    RECT from;
    HWND found;
    long long gap;
    long long offset;
};

static long long square(long long value)
{
    return value * value;
}

static BOOL CALLBACK consider_nearer(HWND window, LPARAM lparam)
{
    nearest_search *search = (nearest_search *) lparam;
    RECT rect;
    if (!(GetWindowLongA(window, GWL_STYLE) & WS_TABSTOP) || !control_takes_focus(search->top, window)
        || !GetWindowRect(window, &rect))
        return TRUE;
    // By the gap between the two, then by how far apart their centres lie.
    const RECT &from = search->from;
    // Zero where the two overlap on this axis. With from ending at 100 and rect starting at 110,
    // dx is 10; with dy 0 the gap is 100.
    long long dx = rect.left > from.right ? rect.left - from.right : from.left > rect.right ? from.left - rect.right : 0;
    long long dy = rect.top > from.bottom ? rect.top - from.bottom : from.top > rect.bottom ? from.top - rect.bottom : 0;
    long long gap = square(dx) + square(dy);
    // Sums of opposite edges are twice the centres; as offsets are only compared with each other,
    // no halving is needed.
    long long offset = square((rect.left + rect.right) - (from.left + from.right))
                       + square((rect.top + rect.bottom) - (from.top + from.bottom));
    if (!search->found || gap < search->gap || (gap == search->gap && offset < search->offset))
    {
        search->found = window;
        search->gap = gap;
        search->offset = offset;
    }
    return TRUE;
}

HWND nearest_focus_control(HWND top, const RECT *place)
{
    nearest_search search;
    memset(&search, 0, sizeof search);
    search.top = top;
    search.from = *place;
    EnumChildWindows(top, consider_nearer, (LPARAM) &search);
    return search.found;
}

void remember_focus(HWND top, focus_place *place)
{
    HWND focus = GetFocus();
    // With no focus inside top the place stays untouched, so one kept earlier survives.
    if (!focus || !IsChild(top, focus))
        return;
    place->control = focus;
    GetWindowRect(focus, &place->rect);
}

bool give_focus_back(HWND top, const focus_place *place)
{
    HWND target = NULL;
    if (control_takes_focus(top, place->control))
        target = place->control;
    else if (place->control)
        target = nearest_focus_control(top, &place->rect);
    if (!target)
        return false;
    SetFocus(target);
    return true;
}

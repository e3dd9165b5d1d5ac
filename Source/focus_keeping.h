// The focus kept on a control that can take it: where it was, and the
// control nearest to a place when the one that had it cannot take it.
#pragma once

#include <windows.h>

// Where the focus was in a top-level window of the launcher: the control
// and its place on the screen.
struct focus_place
{
    HWND control;
    RECT rect;
};
// Keeps where the focus is now, when it is in top.
void remember_focus(HWND top, focus_place *place);
// Gives the focus back to the control kept, or, when it can no longer take
// it (greyed, hidden or gone), to the control of top nearest to where it
// was; false when neither can.
bool give_focus_back(HWND top, const focus_place *place);

// A control of top that can have the focus: shown, and neither it nor a
// window it is in greyed.
bool control_takes_focus(HWND top, HWND control);
// The control of top nearest to a place on the screen that Tab stops at
// and that can take the focus; NULL when there is none.
HWND nearest_focus_control(HWND top, const RECT *place);

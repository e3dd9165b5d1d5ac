// The launcher's main window as the units below the shell see it: the
// window with its tab control and open page, its key routing and its
// ending.
#include "launcher_window.h"

#include "busy.h"

HWND main_window = NULL;
HWND main_tab_control = NULL;
tab_page_struct *current_tab_page = NULL;

static void (*closing_function)(void) = NULL;

void set_launcher_closing_function(void (*function)(void))
{
    closing_function = function;
}

void close_launcher(void)
{
    if (closing_function)
        closing_function();
    PostQuitMessage(0);
}

LRESULT escape_or_close_ends_launcher(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        // A repeat is the key held since it closed another window.
        if (wparam == VK_ESCAPE && !(lparam & (1 << 30)) && !launcher_busy())
            close_launcher();
        return 0;
    case WM_CLOSE:
        if (!launcher_busy())
            close_launcher();
        return 0;
    }
    return DefWindowProcA(page, message, wparam, lparam);
}

static bool can_take_focus(HWND page, HWND control)
{
    return control && IsChild(page, control) && IsWindowVisible(control) && IsWindowEnabled(control);
}

HWND first_focus_control(const tab_page_struct *row)
{
    HWND first = GetDlgItem(row->hwnd, row->first_control);
    if (!can_take_focus(row->hwnd, first))
        first = GetNextDlgTabItem(row->hwnd, NULL, FALSE);
    return can_take_focus(row->hwnd, first) ? first : NULL;
}

// Enter on a push button that has the focus presses that button, as in a
// dialog box; the dialog routine would press the default button, "OK",
// and close the launcher instead.
static bool press_focused_push_button(void)
{
    HWND focus = GetFocus();
    if (!focus || !IsChild(main_window, focus) || !IsWindowEnabled(focus))
        return false;
    if (!(SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        return false;
    SendMessageA(focus, BM_CLICK, 0, 0);
    return true;
}

// Tab on the tab strip goes into the page below it, as in a property
// sheet; the dialog routine would pass over the page to "OK".
static bool tab_into_page(void)
{
    if (GetFocus() != main_tab_control || (GetKeyState(VK_SHIFT) & 0x8000) || !current_tab_page
        || !current_tab_page->hwnd)
        return false;
    HWND first = first_focus_control(current_tab_page);
    if (!first)
        return false;
    SetFocus(first);
    return true;
}

// Alt+F4 with the focus in a control: the combo boxes of some systems
// (Wine's) keep it from the window's default handling, and it would close
// nothing.
static bool close_on_alt_f4(const MSG *message)
{
    if (message->message != WM_SYSKEYDOWN || message->wParam != VK_F4 || !(message->lParam & (1 << 29))
        || !IsChild(main_window, message->hwnd))
        return false;
    PostMessageA(main_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

void dispatch_launcher_message(MSG *message)
{
    if (close_on_alt_f4(message))
        return;
    // The main window sees every key first: Escape and Ctrl+Page Up /
    // Page Down work wherever the focus is.
    if (message->message == WM_KEYDOWN)
    {
        SendMessageA(main_window, WM_KEYDOWN, message->wParam, message->lParam);
        // A key addressed to the main window itself has had its handling:
        // the dialog routine would dispatch it to the main window a second
        // time (two pages for one Ctrl+Page Down). Tab still moves the focus.
        if (message->hwnd == main_window && message->wParam != VK_TAB)
            return;
        if (message->wParam == VK_RETURN && press_focused_push_button())
            return;
        if (message->wParam == VK_TAB && tab_into_page())
            return;
    }
    if (!IsDialogMessageA(main_window, message))
    {
        TranslateMessage(message);
        DispatchMessageA(message);
    }
}


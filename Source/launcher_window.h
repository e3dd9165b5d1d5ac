// The launcher's main window as the units below the shell see it: the
// window with its tab control and open page, its key routing and its
// ending. The shell sets the handles as it makes them.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "control_table.h"

// A page of the main window's tab control; the shell's table has a row
// for each.
struct tab_page_struct
{
    int32_t index;
    char name[32];
    HWND hwnd;
    HWND (*create)(HWND parent);
    void (*on_created)(void);
    void (*on_inserted)(void);
    void (*on_destroy)(void);
    // The page window's class, the text id of the tab's label, and the
    // control that has the focus when the page opens (the first that Tab
    // stops at).
    const char *class_name;
    int32_t label_id;
    int32_t first_control;
    // The page's controls that take their texts from the string library
    // (the page sets them when it is created), and how many; the language
    // tests check each one's text and room from here.
    const control_label *labels;
    const int *label_count;
};

extern HWND main_window;
extern HWND main_tab_control;
// The row of the page that is open; NULL between two pages.
extern tab_page_struct *current_tab_page;

// The open page's first control, or the first that Tab stops at while that
// one cannot take the focus; NULL when there is none.
HWND first_focus_control(const tab_page_struct *row);

// One pass of the loop: key routing to the main window, dialog navigation,
// then translate and dispatch; the main loop and the Controller
// Configuration window's loop run it.
void dispatch_launcher_message(MSG *message);

// What the shell does as the launcher closes, before its loop is asked to
// end.
void set_launcher_closing_function(void (*function)(void));
// Ends the launcher's message loop, without a further save.
void close_launcher(void);

// The end of the procedures of pages that Escape (pressed on the page
// window itself) and a close request end the launcher from, without a
// further save; every other message goes to the default procedure.
LRESULT escape_or_close_ends_launcher(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

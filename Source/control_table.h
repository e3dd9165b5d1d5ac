// Control tables and the windows made from them: the tables' rows, the
// page form of the tab pages, window classes and centring.
#pragma once

#include <windows.h>
#include <stdint.h>

// The program's module, which every window of the launcher is made in;
// the shell sets it at start-up.
extern HINSTANCE program_instance;

struct window_control_struct
{
    int32_t enum_value;
    char class_name[64];
    char text[256];
    int32_t x, y;
    int32_t width, height;
    DWORD style;
    DWORD ex_style;
    HWND hwnd;
};

// Every table starts with these three invisible entries (ids 0 to 2).
#define WINDOW_CONTROL_PLACEHOLDERS \
    { 0, "STATIC", "", 1, 1, 10, 10, WS_CHILD, 0, NULL }, \
    { 1, "STATIC", "", 1, 1, 10, 10, WS_CHILD, 0, NULL }, \
    { 2, "STATIC", "", 1, 1, 10, 10, WS_CHILD, 0, NULL }

// A control labelled from the string library: its entry in the unit's
// control table, whose text is the built-in English of string_id.
struct control_label
{
    window_control_struct *control;
    int32_t string_id;
};

// Sets each control's text from the string library (512-character buffer).
void set_control_labels(const control_label *labels, int count);

#define DEFAULT_CONTROL_ASSERTION "window_controls [enum_loop].enum_value == enum_loop"

// Creates the children of parent from a control table. source_path and
// line name the owning unit in the assertion and failure boxes.
void create_window_controls(HWND parent, window_control_struct *controls, int count,
                            const char *source_path, int line,
                            const char *assertion_text = DEFAULT_CONTROL_ASSERTION);

#define CREATE_WINDOW_CONTROLS(parent, table) \
    create_window_controls((parent), (table), (int) (sizeof (table) / sizeof ((table) [0])), __FILE__, __LINE__)

// The low bits mean nothing to the page classes; kept as they always were.
#define PAGE_WINDOW_STYLE (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | 0x40C)

// The page form shared by the five tab pages: registers the class once
// (remembered in *class_registered), creates the page window at (10, 25),
// 345 x 145 in parent, gives it the shared font and creates its controls.
// A failure is fatal, its box naming the page by page_word ("audio").
HWND create_page_window(HWND parent, const char *class_name, WNDPROC window_procedure,
                        bool *class_registered, const char *page_word,
                        window_control_struct *controls, int count,
                        const char *source_path, int line);

#define CREATE_PAGE_WINDOW(parent, class_name, procedure, registered, page_word, table) \
    create_page_window((parent), (class_name), (procedure), (registered), (page_word), \
                       (table), (int) (sizeof (table) / sizeof ((table) [0])), __FILE__, __LINE__)

// Registers a window class of the program: class style 0, no extra bytes,
// the arrow cursor and the button-face background; false on failure.
bool register_window_class(const char *class_name, WNDPROC window_procedure, HICON icon);

// Centres a top-level window of the given size on the screen, by its
// normal-position rectangle (halves rounded toward zero).
void centre_window(HWND window, int width, int height);

// Application shell: the main window, control tables and the tab pages.
#pragma once

#include <windows.h>
#include <stdint.h>

// The main window's controls, by their rows in its control table.
enum
{
    MAIN_TAB_CONTROL = 3,
    MAIN_OK_BUTTON = 4,
    MAIN_RUN_GAME_BUTTON = 5,
};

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

// The end of the procedures of pages that Escape (pressed on the page
// window itself) and a close request end the launcher from, without a
// further save; every other message goes to the default procedure.
LRESULT escape_or_close_ends_launcher(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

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

// Registers a window class of the program: class style 0, no extra bytes,
// the arrow cursor and the button-face background; false on failure.
bool register_window_class(const char *class_name, WNDPROC window_procedure, HICON icon);

// Centres a top-level window of the given size on the screen, by its
// normal-position rectangle (halves rounded toward zero).
void centre_window(HWND window, int width, int height);

#define NUM_TAB_PAGES 5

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

// The main window's built-in English "Run Game" label; its caption is in
// boxes.h, which titles every box with it.
#define RUN_GAME_TEXT "Run Game"

extern HINSTANCE program_instance;
extern HWND main_window;
extern HWND main_tab_control;
extern HWND run_game_button;
// One row per page (checked when main.cpp compiles), in the tabs' order.
extern tab_page_struct tab_pages[];
extern tab_page_struct *current_tab_page;

// Narrows the tabs' padding until every tab of the tab control shows
// whole, without scroll arrows, in its font and labels.
void fit_tab_labels(HWND tab_control);

void create_main_window(void);
void insert_tab_pages(void);
void open_tab_page(int index);
void close_tab_page(void);

// Takes the session's launcher lock; when another launcher holds it,
// brings that one's main window forward (waiting a few seconds for it to
// appear) and gives true: this start then ends at once, having made no
// window and written nothing.
bool another_launcher_running(void);

// Start-up steps 1 to 9 (everything before the message loop); the entry
// point runs it, then the loop, then shutdown.
void start_launcher(HINSTANCE instance);
int run_message_loop(void);
// One pass of the loop: key routing to the main window, dialog navigation,
// then translate and dispatch.
void dispatch_launcher_message(MSG *message);
void shut_down_launcher(void);

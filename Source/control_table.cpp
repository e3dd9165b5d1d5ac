// Control tables and the windows made from them: the tables' rows, the
// page form of the tab pages, window classes and centring.
#include "control_table.h"

#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "font.h"
#include "texts.h"

// Builds windows from tables of control rows. create_page_window registers the page's class on
// first use, makes the page inside its parent and passes the table to create_window_controls,
// which makes one child per row and stores its handle back in that row. set_control_labels changes
// texts through those handles, so it must run after the controls exist. Classes and windows are
// made under program_instance, which therefore has to be set first.
HINSTANCE program_instance = NULL;

bool register_window_class(const char *class_name, WNDPROC window_procedure, HICON icon)
{
    WNDCLASSEXA window_class;
    memset(&window_class, 0, sizeof window_class);
    window_class.cbSize = sizeof window_class;
    window_class.style = 0;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = program_instance;
    window_class.hIcon = icon;
    window_class.hCursor = LoadCursor(NULL, IDC_ARROW);
    // Windows takes a system colour index plus one in place of a brush handle, so that index 0 is
    // not read as no brush.
    window_class.hbrBackground = (HBRUSH) (COLOR_BTNFACE + 1);
    window_class.lpszClassName = class_name;
    return RegisterClassExA(&window_class) != 0;
}

void centre_window(HWND window, int width, int height)
{
    HDC dc = GetDC(window);
    int screen_width = GetDeviceCaps(dc, HORZRES);
    int screen_height = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(window, dc);
    WINDOWPLACEMENT placement;
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    // Each half is truncated separately: a screen 1023 wide and a window 401 wide give 511 - 200 =
    // 311.
    placement.rcNormalPosition.left = screen_width / 2 - width / 2;
    placement.rcNormalPosition.top = screen_height / 2 - height / 2;
    placement.rcNormalPosition.right = placement.rcNormalPosition.left + width;
    placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + height;
    // A hidden window stays hidden.
    if (!IsWindowVisible(window))
        placement.showCmd = SW_HIDE;
    SetWindowPlacement(window, &placement);
}

void create_window_controls(HWND parent, window_control_struct *controls, int count,
                            const char *source_path, int line, const char *assertion_text)
{
    for (int enum_loop = 0; enum_loop < count; enum_loop++)
    {
        window_control_struct *control = &controls[enum_loop];
        // The row's index becomes the child's id in WM_COMMAND, so a row out of place would answer
        // to another control's id.
        if (control->enum_value != enum_loop)
            report_assertion(assertion_text, source_path, line);
        control->hwnd = CreateWindowExA(control->ex_style, control->class_name, control->text,
                                        control->style, control->x, control->y,
                                        control->width, control->height, parent,
                                        (HMENU) (INT_PTR) enum_loop, program_instance, NULL);
        if (!control->hwnd)
            fatal_error("Failed to create %s windows control (control index = %d)(%ld)",
                        source_path, enum_loop, (long) GetLastError());
        set_shared_font(control->hwnd);
    }
}

void set_control_labels(const control_label *labels, int count)
{
    for (int i = 0; i < count; i++)
    {
        char text[512];
        load_language_string(labels[i].string_id, text, sizeof text);
        SetWindowTextA(labels[i].control->hwnd, text);
    }
}

HWND create_page_window(HWND parent, const char *class_name, WNDPROC window_procedure,
                        bool *class_registered, const char *page_word,
                        window_control_struct *controls, int count,
                        const char *source_path, int line)
{
    ASSERT (parent);
    // Registering the same class name again would fail, so the caller's flag must outlive the
    // page; it is set only after success.
    if (!*class_registered)
    {
        if (!register_window_class(class_name, window_procedure, NULL))
            fatal_error("Failed to register class for %s window (err code = %ld)", page_word, (long) GetLastError());
        *class_registered = true;
    }
    // WS_EX_CONTROLPARENT lets dialog-style Tab navigation reach the controls inside the page.
    HWND page = CreateWindowExA(WS_EX_CONTROLPARENT, class_name, "", PAGE_WINDOW_STYLE, 10, 25, 345, 145,
                                parent, NULL, program_instance, NULL);
    if (!page)
        fatal_error("Failed to create %s window (%ld)", page_word, (long) GetLastError());
    set_shared_font(page);
    create_window_controls(page, controls, count, source_path, line);
    return page;
}


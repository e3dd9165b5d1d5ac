// The Display page (placeholder until the page lands).
#include "display.h"
#include "main.h"
#include "MISC.h"

static bool display_class_registered = false;
static window_control_struct window_controls[] = { WINDOW_CONTROL_PLACEHOLDERS };

static LRESULT CALLBACK display_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

void init_display_page(void) {}

HWND create_display_page(HWND parent)
{
    return CREATE_PAGE_WINDOW(parent, "Display Page", display_page_proc, &display_class_registered,
                              "Failed to register class for display window (err code = %ld)",
                              "Failed to create display window (%ld)", window_controls);
}

void fill_display_page(void) {}

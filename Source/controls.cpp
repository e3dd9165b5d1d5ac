// The Controllers page (placeholder until the page lands).
#include "controls.h"
#include "main.h"
#include "MISC.h"

static bool controls_class_registered = false;
static window_control_struct window_controls[] = { WINDOW_CONTROL_PLACEHOLDERS };

static LRESULT CALLBACK controls_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

void init_controls_page(void) {}

HWND create_controls_page(HWND parent)
{
    return CREATE_PAGE_WINDOW(parent, "Controls Page", controls_page_proc, &controls_class_registered,
                              "Failed to register class for controls window (err code = %ld)",
                              "Failed to create controls window (%ld)", window_controls);
}

void fill_controls_page(void) {}

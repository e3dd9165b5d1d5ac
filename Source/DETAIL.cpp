// The Detail Level page (placeholder until the page lands).
#include "DETAIL.h"
#include "main.h"
#include "MISC.h"

static bool detail_class_registered = false;
static window_control_struct window_controls[] = { WINDOW_CONTROL_PLACEHOLDERS };

static LRESULT CALLBACK detail_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

void init_detail_page(void) {}

HWND create_detail_page(HWND parent)
{
    return CREATE_PAGE_WINDOW(parent, "Detail Page", detail_page_proc, &detail_class_registered,
                              "Failed to register class for detail window (err code = %ld)",
                              "Failed to create detail window (%ld)", window_controls);
}

void fill_detail_page(void) {}

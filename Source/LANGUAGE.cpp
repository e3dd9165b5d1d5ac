// Language selection (placeholder until the page lands).
#include "LANGUAGE.h"
#include "main.h"
#include "MISC.h"

HINSTANCE current_language_string_dll_instance = NULL;

static bool language_class_registered = false;
static window_control_struct window_controls[] = { WINDOW_CONTROL_PLACEHOLDERS };

static LRESULT CALLBACK language_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        if (wparam == VK_ESCAPE)
            PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

void init_language(void) {}
void select_language(int) {}
void refresh_main_window_texts(void) {}

HWND create_language_page(HWND parent)
{
    return CREATE_PAGE_WINDOW(parent, "Language Page", language_page_proc, &language_class_registered,
                              "Failed to register class for language window (err code = %ld)",
                              "Failed to create language window (%ld)", window_controls);
}

void fill_language_page(void) {}

void load_language_string(int id, char *buffer, int buffer_size)
{
    ASSERT (current_language_string_dll_instance);
    buffer[0] = '\0';
    LoadStringA(current_language_string_dll_instance, id, buffer, buffer_size);
}

// The Audio page (placeholder until the page lands).
#include "AUDIO.h"
#include "main.h"
#include "MISC.h"

static bool audio_class_registered = false;
static window_control_struct window_controls[] = { WINDOW_CONTROL_PLACEHOLDERS };

static LRESULT CALLBACK audio_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

void enumerate_sound_devices(void) {}

HWND create_audio_page(HWND parent)
{
    return CREATE_PAGE_WINDOW(parent, "Audio Page", audio_page_proc, &audio_class_registered,
                              "Failed to register class for audio window (err code = %ld)",
                              "Failed to create audio window (%ld)", window_controls);
}

void fill_audio_page(void) {}

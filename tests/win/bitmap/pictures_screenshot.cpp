// Every picture of the launcher in one window, for a reviewer's eye:
// saved as pictures.bmp when GAMECFG_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include "bitmap.h"
#include "language_table.h"
#include "control_table.h"
#include "picture_ids.h"
#include "win_test_support.h"

namespace {

// Loads the launcher's pictures and two sizes of its icon into globals, draws them with captions
// in a bare popup window and calls save_screenshot on the result. The test fills the globals and
// the flag positions before it creates the window, since paint is reached through window_proc and
// gets nothing but a device context from it. The records are freed after DestroyWindow, when no
// WM_PAINT can ask for them any more.
struct shown_picture
{
    const char *label;
    int id;
    int x, y, width, height;
    bitmap_data *record;
};

// The flags of the language table in its order, then the other two;
// placed in rows of five when the window is painted.
#define SHOWN_FLAG(code, flag, picture, name, lang_id, uk, locale) { picture, flag, 0, 0, 150, 120, NULL },
// Positions and records stay zero here until the test sets them. SHOWN_FLAG ends in a comma so
// that the table's rows run on into the two written out.
shown_picture flags[] =
{
    LANGUAGE_TABLE(SHOWN_FLAG)
    { "flag_portugal.bmp", IDB_FLAG_PORTUGAL, 0, 0, 150, 120, NULL },
    { "flag_united_states.bmp", IDB_FLAG_UNITED_STATES, 0, 0, 150, 120, NULL },
};

bitmap_data *speaker, *logo, *banner, *strip;
HICON icon_32, icon_16;

void label(HDC dc, int x, int y, const char *text)
{
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, y, text, (int) strlen(text));
}

void paint(HDC dc)
{
    for (shown_picture &flag : flags)
    {
        // As the Language Selection page's picture control shows it.
        BitBlt(dc, flag.x, flag.y, flag.width, flag.height, flag.record->memory_dc, 0, 0, SRCCOPY);
        label(dc, flag.x, flag.y + flag.height + 4, flag.label);
    }
    // As the Audio and Display pages draw them.
    draw_bitmap_data(speaker, 330, 160, dc);
    label(dc, 330, 284, "122 / 123 loudspeaker");
    draw_bitmap_data(logo, 490, 160, dc);
    label(dc, 490, 242, "cfg_logo.dll 102");

    // The wide logo through its mask, over a pattern that shows where the
    // background stays.
    for (int i = 0; i < 8; i++)
    {
        // Eight stripes of 43 pixels reach from x 10 to 354, just past the 343 pixel logo drawn
        // over them.
        RECT stripe = { 10 + i * 43, 310, 10 + (i + 1) * 43, 358 };
        HBRUSH brush = CreateSolidBrush(i % 2 ? RGB(60, 120, 200) : RGB(230, 200, 60));
        FillRect(dc, &stripe, brush);
        DeleteObject(brush);
    }
    draw_bitmap_data(banner, 10, 310, dc);
    label(dc, 10, 362, "109 / 117 wide logo, masked");

    BitBlt(dc, 380, 310, 13, 60, strip->memory_dc, 0, 0, SRCCOPY);
    // Six times 13 by 60 is 78 by 360, so the enlarged strip ends at y 670, above its caption.
    StretchBlt(dc, 410, 310, 13 * 6, 60 * 6, strip->memory_dc, 0, 0, 13, 60, SRCCOPY);
    label(dc, 380, 680, "120 check boxes (and 6x)");

    DrawIconEx(dc, 520, 310, icon_32, 32, 32, 0, NULL, DI_NORMAL);
    DrawIconEx(dc, 560, 310, icon_16, 16, 16, 0, NULL, DI_NORMAL);
    DrawIconEx(dc, 520, 350, icon_32, 128, 128, 0, NULL, DI_NORMAL);
    label(dc, 520, 484, "118 icon 32, 16 (and 32 at 4x)");
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PAINT)
    {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
        HDC dc = BeginPaint(window, &ps);
        paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

TEST(pictures, shown_together)
{
    program_instance = GetModuleHandleA(NULL);
    int placed = 0;
    for (shown_picture &flag : flags)
    {
        // Cells are 160 by 150, which leaves room for the caption under a flag. Index 6 lands at
        // 170, 160; index 7 would land at 330, 160, where paint draws the speaker.
        flag.x = 10 + placed % 5 * 160;
        flag.y = 10 + placed / 5 * 150;
        placed++;
        flag.record = load_bitmap_data(NULL, program_instance, NULL, flag.id, -1, flag.width, flag.height);
    }
    speaker = load_bitmap_data(NULL, program_instance, NULL, IDB_SPEAKER, IDB_SPEAKER_MASK, 150, 120);
    logo = load_bitmap_data(NULL, program_instance, "cfg_logo.dll", IDB_LOGO, -1, 323, 78);
    banner = load_bitmap_data(NULL, program_instance, NULL, IDB_BANNER, IDB_BANNER_MASK, 343, 48);
    strip = load_bitmap_data(NULL, program_instance, NULL, IDB_CHECKBOXES, -1, 13, 60);
    icon_32 = (HICON) LoadImageA(program_instance, MAKEINTRESOURCEA(IDI_GAMECFG), IMAGE_ICON, 32, 32, 0);
    icon_16 = (HICON) LoadImageA(program_instance, MAKEINTRESOURCEA(IDI_GAMECFG), IMAGE_ICON, 16, 16, 0);
    ASSERT_TRUE(icon_32);
    ASSERT_TRUE(icon_16);

    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = program_instance;
    // A window class takes a system colour as its index plus one, cast to a brush.
    window_class.hbrBackground = (HBRUSH) (COLOR_BTNFACE + 1);
    window_class.lpszClassName = "Pictures";
    ASSERT_TRUE(RegisterClassA(&window_class));
    HWND window = CreateWindowExA(0, "Pictures", "", WS_POPUP | WS_VISIBLE, 0, 0, 820, 700,
                                  NULL, NULL, program_instance, NULL);
    ASSERT_TRUE(window);
    // WM_PAINT arrives through the message loop, so messages must be pumped before the window is
    // captured.
    pump_messages(200);
    save_screenshot("pictures");
    DestroyWindow(window);
    free_bitmap_data();
}

}

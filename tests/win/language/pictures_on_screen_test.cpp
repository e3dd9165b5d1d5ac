// What the real gamecfg.exe shows on the screen: every flag and the
// loudspeaker pixel for pixel as the pictures hold them, and Tab going
// from the top of each page to its bottom.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "AUDIO.h"
#include "LANGUAGE.h"
#include "bitmap.h"
#include "control_table.h"
#include "tab_pages.h"
#include "picture_ids.h"
#include "language_test_support.h"
#include "hardware_scenario.h"

namespace
{

// Pixels as 0xRRGGBB, row by row from the top.
typedef std::vector<unsigned int> pixels;

BITMAPINFO top_down_info(int width, int height)
{
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

pixels without_alpha(const unsigned int *bits, int count)
{
    pixels result(bits, bits + count);
    for (unsigned int &pixel : result)
        pixel &= 0xFFFFFF;
    return result;
}

// The pixels of a picture of this program's resources (the launcher's own).
pixels picture_pixels(int id, int *width, int *height)
{
    HBITMAP picture = (HBITMAP) LoadImageA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                           LR_CREATEDIBSECTION);
    BITMAP size;
    GetObjectA(picture, sizeof size, &size);
    *width = size.bmWidth;
    *height = size.bmHeight;
    BITMAPINFO info = top_down_info(*width, *height);
    std::vector<unsigned int> bits((size_t) (*width * *height));
    HDC dc = GetDC(NULL);
    GetDIBits(dc, picture, 0, *height, bits.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(NULL, dc);
    DeleteObject(picture);
    return without_alpha(bits.data(), (int) bits.size());
}

// The loudspeaker as the Audio page draws it (through its mask, framed)
// on the page's background.
pixels drawn_speaker(void)
{
    program_instance = GetModuleHandleA(NULL);
    bitmap_data *speaker = load_bitmap_data(NULL, program_instance, NULL, IDB_SPEAKER, IDB_SPEAKER_MASK, 150, 120);
    BITMAPINFO info = top_down_info(150, 120);
    void *bits = NULL;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = { 0, 0, 150, 120 };
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
    draw_bitmap_data(speaker, 0, 0, memory);
    GdiFlush();
    pixels result = without_alpha((const unsigned int *) bits, 150 * 120);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    free_bitmap_data();
    return result;
}

// How many pixels differ, and where the first one is.
std::string difference(const pixels &shown, const pixels &expected, int width)
{
    if (shown.size() != expected.size())
        return "sizes differ";
    int count = 0;
    char first[96] = "";
    for (size_t i = 0; i < shown.size(); i++)
        if (shown[i] != expected[i] && count++ == 0)
            snprintf(first, sizeof first, ", the first at (%d, %d): #%06X where the picture has #%06X",
                     (int) i % width, (int) i / width, shown[i], expected[i]);
    return count ? std::to_string(count) + " pixels differ" + first : "";
}

// The screen rectangle of a window's client area, or part of it.
RECT client_on_screen(HWND window, int x, int y, int width, int height)
{
    POINT origin = { x, y };
    ClientToScreen(window, &origin);
    RECT rect = { origin.x, origin.y, origin.x + width, origin.y + height };
    return rect;
}

struct launcher_on_screen : testing::Test
{
    launcher_process process = {};
    HWND main_window = NULL;

    void start(DWORD lang_id)
    {
        // One adapter and one sound device, which the launchers started
        // from here read.
        write_d3d8_scenario("adapter Test Card\npixel_shader 1.1\nmode 640 480 60 22\nmode 800 600 60 22\n");
        write_dsound_scenario("device Primary Sound Driver\n");
        delete_project_key();
        write_project_dword("Language", lang_id);
        process = start_gamecfg_at(test_program_folder() + "\\gamecfg.exe");
        main_window = wait_for_launcher(process);
        ASSERT_TRUE(main_window);
    }
    void stop()
    {
        if (process.started)
        {
            PostMessageA(main_window, WM_CLOSE, 0, 0);
            EXPECT_EQ(0, wait_for_exit(process, 20000));
            kill_process(process);
        }
        process = launcher_process();
    }
    void TearDown() override { stop(); }

    // Waits until the rectangle shows the expected pixels; gives what
    // differs then ("" when nothing does).
    std::string wait_for_pixels(const RECT &rect, const pixels &expected)
    {
        std::string last;
        poll_until([&] {
            last = difference(screen_pixels(rect), expected, rect.right - rect.left);
            return last.empty();
        }, 5000, [] { Sleep(50); });
        return last;
    }
};

// Every flag, and every tab whole on every page: the tab control shows no
// scroll arrows.
TEST_F(launcher_on_screen, every_flag_shows_the_pixels_of_its_picture_and_every_tab_shows)
{
    for (int row = 0; row < NUM_LANGUAGES; row++)
    {
        SCOPED_TRACE(languages[row].library);
        start(languages[row].lang_id);
        for (int index = 0; index < NUM_TAB_PAGES; index++)
        {
            ASSERT_TRUE(open_tab(main_window, index, tab_pages[index].class_name)) << tab_pages[index].class_name;
            HWND arrows = FindWindowExA(tab_control_of(main_window), NULL, "msctls_updown32", NULL);
            EXPECT_FALSE(arrows && IsWindowVisible(arrows)) << "scroll arrows on the " << tab_pages[index].class_name;
        }
        HWND page = open_tab(main_window, 4, LANGUAGE_PAGE_CLASS);
        ASSERT_TRUE(page);
        int width = 0, height = 0;
        pixels flag = picture_pixels((int) languages[row].flag_bitmap, &width, &height);
        HWND control = GetDlgItem(page, LANGUAGE_FLAG);
        RECT client = {};
        poll_until([&] { GetClientRect(control, &client); return client.right == width; }, 5000, [] { Sleep(20); });
        EXPECT_EQ(width, client.right);
        EXPECT_EQ(height, client.bottom);
        EXPECT_EQ("", wait_for_pixels(client_on_screen(control, 0, 0, width, height), flag));
        stop();
    }
}

TEST_F(launcher_on_screen, the_loudspeaker_shows_whole_with_its_frame)
{
    pixels speaker = drawn_speaker();
    start(LANG_ENGLISH);
    HWND page = open_tab(main_window, 1, AUDIO_PAGE_CLASS);
    ASSERT_TRUE(page);
    RECT client = {};
    GetClientRect(page, &client);
    EXPECT_LE(SPEAKER_X + 150, client.right);
    EXPECT_LE(SPEAKER_Y + 120, client.bottom);
    EXPECT_EQ("", wait_for_pixels(client_on_screen(page, SPEAKER_X, SPEAKER_Y, 150, 120), speaker));
}

// Tab from a page's first control, as the player presses it, until the
// focus leaves the page: each control is below the one before, or beside
// it to the right (on the Audio page the device list first).
TEST_F(launcher_on_screen, tab_goes_from_the_top_of_each_page_to_its_bottom)
{
    start(LANG_ENGLISH);
    for (int index = 0; index < NUM_TAB_PAGES; index++)
    {
        SCOPED_TRACE(tab_pages[index].class_name);
        HWND page = open_tab(main_window, index, tab_pages[index].class_name);
        ASSERT_TRUE(page);
        HWND focus = NULL;
        poll_until([&] { return IsChild(page, focus = focus_in_thread_of(main_window)) != FALSE; }, 5000,
                   [] { Sleep(20); });
        ASSERT_TRUE(IsChild(page, focus));
        // The first control is the page's top one.
        for (HWND other = GetNextDlgTabItem(page, NULL, FALSE), start_item = other; other;)
        {
            RECT a, b;
            GetWindowRect(other, &a);
            GetWindowRect(focus, &b);
            EXPECT_GE(a.top, b.top) << "a control above the first one";
            other = GetNextDlgTabItem(page, other, FALSE);
            if (other == start_item)
                break;
        }
        RECT previous;
        GetWindowRect(focus, &previous);
        for (int presses = 0; presses < 20; presses++)
        {
            HWND before = focus;
            xdotool("key Tab");
            poll_until([&] { return (focus = focus_in_thread_of(main_window)) != before; }, 3000,
                       [] { Sleep(10); });
            if (!IsChild(page, focus))
                break;
            RECT rect;
            GetWindowRect(focus, &rect);
            EXPECT_TRUE(rect.top > previous.top || (rect.top == previous.top && rect.left > previous.left))
                << "Tab went from (" << previous.left << ", " << previous.top << ") to (" << rect.left << ", "
                << rect.top << ")";
            previous = rect;
        }
        EXPECT_FALSE(IsChild(page, focus)) << "Tab stayed on the page";
    }
}

} // namespace

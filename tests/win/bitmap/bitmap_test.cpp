// Pictures: loading, the plain and masked draws with their sunken frame,
// the resources' sizes, and the fatal start-up without cfg_logo.dll.
#include <gtest/gtest.h>

#include <windows.h>
#include <filesystem>
#include <string.h>
#include <string>
#include <vector>

#include "boxes.h"
#include "files.h"
#include "bitmap.h"
#include "display.h"
#include "language_table.h"
#include "main.h"
#include "control_table.h"
#include "picture_ids.h"
#include "win_test_support.h"

namespace {

// No pixel of the test picture has this colour: red 30 needs x = 3, but green 160 would need y =
// 7.5. So a page pixel that shows through can't be mistaken for a picture pixel.
const COLORREF BACKGROUND = RGB(30, 160, 90);

// A memory DC with a bitmap of the screen's format, filled with a colour.
struct surface
{
    // The bitmap stays selected into the DC for the surface's whole life. The struct has no
    // destructor, so whoever made it passes it to free_surface.
    HDC dc;
    HBITMAP bitmap;
    int width, height;
};

surface make_surface(int width, int height, COLORREF colour)
{
    HDC screen = GetDC(NULL);
    // The bitmap is made compatible with the screen, not with the new memory DC: a fresh memory DC
    // holds a 1 x 1 monochrome bitmap, and a bitmap made to match it would be monochrome too.
    surface s = { CreateCompatibleDC(screen), CreateCompatibleBitmap(screen, width, height), width, height };
    ReleaseDC(NULL, screen);
    // Must come before the fill, which would otherwise go to the DC's own 1 x 1 bitmap.
    SelectObject(s.dc, s.bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = { 0, 0, width, height };
    FillRect(s.dc, &all, brush);
    DeleteObject(brush);
    return s;
}

void free_surface(surface &s)
{
    // The DC goes first, since GDI does not delete a bitmap that is still selected into one.
    DeleteDC(s.dc);
    DeleteObject(s.bitmap);
}

// The right and bottom edges are exclusive: at x = 7 with width 24, columns 7 to 30 are inside and
// 31 is not.
bool inside(int px, int py, int x, int y, int width, int height)
{
    return px >= x && px < x + width && py >= y && py < y + height;
}

// The frame's two outer rings of pixels.
bool on_frame(int px, int py, int x, int y, int width, int height)
{
    // Inside the rectangle but not inside the same rectangle shrunk by 2 on every side. For 24 x
    // 20 at (7, 5) the inner one is 20 x 16 at (9, 7).
    return inside(px, py, x, y, width, height) && !inside(px, py, x + 2, y + 2, width - 4, height - 4);
}

class bitmaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Death tests that don't use this fixture have to set this global themselves.
        program_instance = GetModuleHandleA(NULL);
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so the test bodies don't free the records they load.
        free_bitmap_data();
    }
};

// A 24 x 20 picture of many colours; its mask is white on the left half
// and black on the right.
bitmap_data make_test_picture(bool with_mask)
{
    // Built by hand instead of through load_bitmap_data, so the draw is tested on known pixels.
    const int width = 24, height = 20;
    surface picture = make_surface(width, height, 0);
    // Red grows with the column and green falls with the row, so no two pixels are alike and a
    // shifted or flipped draw shows. The values stay in a byte: the last pixel (23, 19) gets red
    // 230, green 22 and blue 437 % 256 = 181.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SetPixel(picture.dc, x, y, RGB(x * 10, 250 - y * 12, (x * y) % 256));
    bitmap_data record = { picture.bitmap, NULL, picture.dc, NULL, width, height, NULL, NULL };
    if (with_mask)
    {
        surface mask = make_surface(width, height, RGB(0, 0, 0));
        // The right edge is exclusive: columns 0 to 11 turn white and let the page through, 12 to
        // 23 stay black and show the picture.
        RECT left = { 0, 0, width / 2, height };
        FillRect(mask.dc, &left, (HBRUSH) GetStockObject(WHITE_BRUSH));
        record.mask_bitmap = mask.bitmap;
        record.mask_dc = mask.dc;
    }
    return record;
}

struct draw_case
{
    // Becomes the end of the test's name, so only letters, digits and underscores will do.
    const char *name;
    bool with_mask;
};

class draws : public bitmaps, public ::testing::WithParamInterface<draw_case> {};

// Sorts each target pixel into one of three groups: outside the rectangle, where the page must be
// untouched; inside the frame, where picture or page must show; and the two frame rings, which the
// loop passes over and the probes below it sample.
TEST_P(draws, show_the_picture_where_the_mask_is_black_and_frame_it_inside_its_rectangle)
{
    bitmap_data record = make_test_picture(GetParam().with_mask);
    // Two different offsets, neither of them zero, so that swapped axes or mixed-up source and
    // target coordinates fail. The picture ends at column 30 and row 24, which leaves page to
    // check on all four sides of the 40 x 32 target.
    const int x = 7, y = 5;
    surface target = make_surface(40, 32, BACKGROUND);
    draw_bitmap_data(&record, x, y, target.dc);

    for (int py = 0; py < target.height; py++)
        for (int px = 0; px < target.width; px++)
        {
            COLORREF got = GetPixel(target.dc, px, py);
            if (!inside(px, py, x, y, record.width, record.height))
                ASSERT_EQ(got, BACKGROUND) << "outside at " << px << "," << py;
            else if (!on_frame(px, py, x, y, record.width, record.height))
            {
                // Without a mask nothing is see-through. With one, px 9 to 18 must show the page
                // and the picture starts at px 19, its own column 12.
                bool see_through = record.mask_dc && px - x < record.width / 2;
                // The wanted colour is read back from the source DC, not computed, so any rounding
                // by the screen's colour format is the same on both sides.
                COLORREF want = see_through ? BACKGROUND : GetPixel(record.memory_dc, px - x, py - y);
                ASSERT_EQ(got, want) << "inside at " << px << "," << py;
            }
        }
    // The sunken frame on the picture's own outer pixels.
    int right = x + record.width - 1, bottom = y + record.height - 1, mid_x = x + 15, mid_y = y + 9;
    // The probes run along row 14 and column 22, away from the corners where light and dark edges
    // meet. In the masked case the left probes lie over the white half of the mask, so the frame
    // has to be drawn there too.
    EXPECT_EQ(GetPixel(target.dc, x, mid_y), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(target.dc, mid_x, y), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(target.dc, x + 1, mid_y), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(target.dc, right, mid_y), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(target.dc, mid_x, bottom), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(target.dc, right - 1, mid_y), GetSysColor(COLOR_3DLIGHT));
    free_surface(target);
}

INSTANTIATE_TEST_SUITE_P(bitmaps, draws,
                         ::testing::Values(draw_case { "plain", false }, draw_case { "masked", true }),
                         [](const ::testing::TestParamInfo<draw_case> &info) { return info.param.name; });

TEST_F(bitmaps, null_record_draws_nothing)
{
    surface target = make_surface(16, 16, BACKGROUND);
    // The target is valid, so only the missing record can be the reason that nothing is drawn.
    draw_bitmap_data(NULL, 2, 2, target.dc);
    for (int py = 0; py < 16; py++)
        for (int px = 0; px < 16; px++)
            ASSERT_EQ(GetPixel(target.dc, px, py), BACKGROUND);
    free_surface(target);
}

TEST_F(bitmaps, loudspeaker_with_its_black_mask_covers_its_rectangle)
{
    bitmap_data *speaker = load_bitmap_data(NULL, program_instance, NULL, IDB_SPEAKER, IDB_SPEAKER_MASK, 150, 120);
    // Without this check a record that lost its mask would be drawn plainly and still pass.
    ASSERT_TRUE(speaker->mask_dc);
    const COLORREF magenta = RGB(255, 0, 255);
    surface target = make_surface(160, 130, magenta);
    draw_bitmap_data(speaker, 3, 4, target.dc);
    // Leaves out the two frame rings of the 150 x 120 picture. The mask is expected to be black
    // throughout, so a magenta pixel in here would mean that the page came through.
    for (int py = 4 + 2; py < 4 + 118; py++)
        for (int px = 3 + 2; px < 3 + 148; px++)
            ASSERT_EQ(GetPixel(target.dc, px, py), GetPixel(speaker->memory_dc, px - 3, py - 4))
                << "at " << px << "," << py;
    free_surface(target);
}

TEST_F(bitmaps, records_keep_the_callers_size_and_the_newest_first)
{
    // The strip is 60 pixels high as a resource, yet 15 is asked for and 15 must be kept: the
    // record's size comes from the caller, not from the bitmap. A mask id of -1 means no mask.
    bitmap_data *first = load_bitmap_data(NULL, program_instance, NULL, IDB_CHECKBOXES, -1, 13, 15);
    bitmap_data *second = load_bitmap_data(NULL, program_instance, "cfg_logo.dll", IDB_LOGO, -1, 323, 78);
    EXPECT_EQ(first->width, 13);
    EXPECT_EQ(first->height, 15);
    EXPECT_EQ(first->mask_bitmap, (HBITMAP) NULL);
    EXPECT_EQ(first->mask_dc, (HDC) NULL);
    // Each load puts its record at the head of a doubly linked list, so the later one points on to
    // the earlier one and has nothing before it.
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->prev, second);
    EXPECT_EQ(second->prev, (bitmap_data *) NULL);
}

TEST_F(bitmaps, cfg_logo_is_found_beside_the_program_whatever_the_current_folder)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);
    // A library path resolved against the current folder would now point into the temp folder.
    SetCurrentDirectoryA(temp);
    bitmap_data *logo = load_bitmap_data(NULL, program_instance, "cfg_logo.dll", IDB_LOGO, -1, 323, 78);
    // Put back before the check, since the current folder belongs to the whole process and later
    // tests would inherit it.
    SetCurrentDirectoryA(saved);
    EXPECT_TRUE(logo->memory_dc);
}

// Resources and their sizes, straight from the files' bitmap headers.
struct resource_case
{
    const char *library;   // NULL: this program
    int id;
    // The depth is that of the stored resource, not of the bitmap once loaded.
    int width, height, bits;
};

class resources : public bitmaps, public ::testing::WithParamInterface<resource_case> {};

TEST_P(resources, have_their_size_and_bit_depth)
{
    const resource_case &c = GetParam();
    HMODULE module = GetModuleHandleA(NULL);
    if (c.library)
    {
        char path[MAX_PATH];
        get_launcher_file_path(c.library, path, sizeof path);
        module = LoadLibraryA(path);
        ASSERT_TRUE(module) << path;
    }
    // LoadBitmap converts to the display's format, so this handle can vouch for the size only; the
    // depth is read from the raw resource below.
    HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(c.id));
    ASSERT_TRUE(bitmap);
    BITMAP info;
    ASSERT_TRUE(GetObjectA(bitmap, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    DeleteObject(bitmap);

    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(c.id), (LPCSTR) RT_BITMAP);
    ASSERT_TRUE(resource);
    // A bitmap resource is a .bmp file without its file header, so it begins with the info header.
    // Locked resource memory stays with the module and is not freed.
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *) LockResource(LoadResource(module, resource));
    EXPECT_EQ(header->biBitCount, c.bits);
}

// Every flag of the language table, and the other pictures.
#define FLAG_CASE(code, flag, picture, name, lang_id, uk, locale) resource_case { NULL, flag, 150, 120, 24 },
// FLAG_CASE ends in a comma, so the language table expands straight into array entries, each flag
// expected at 150 x 120 and 24 bits.
const resource_case RESOURCE_CASES[] =
{
    LANGUAGE_TABLE(FLAG_CASE)
    resource_case { "cfg_logo.dll", IDB_LOGO, 323, 78, 24 },
    resource_case { NULL, IDB_BANNER, 343, 48, 24 }, resource_case { NULL, IDB_BANNER_MASK, 343, 48, 8 },
    resource_case { NULL, IDB_CHECKBOXES, 13, 60, 24 }, resource_case { NULL, IDB_FLAG_PORTUGAL, 150, 120, 32 },
    resource_case { NULL, IDB_SPEAKER, 150, 120, 24 }, resource_case { NULL, IDB_SPEAKER_MASK, 150, 120, 24 },
    resource_case { NULL, IDB_FLAG_UNITED_STATES, 150, 120, 24 },
};

// Tests are named by id alone, and GoogleTest refuses duplicate names, so an id may appear only
// once in the table, whether through LANGUAGE_TABLE or by hand.
INSTANTIATE_TEST_SUITE_P(bitmaps, resources, ::testing::ValuesIn(RESOURCE_CASES),
    [](const ::testing::TestParamInfo<resource_case> &info) { return std::to_string(info.param.id); });

#pragma pack(push, 2)
// An entry in the resource takes 14 bytes. With default packing the DWORD would round the struct
// up to 16, and the second entry would be read 2 bytes too far on.
struct icon_directory_entry
{
    BYTE width, height, colours, reserved;
    WORD planes, bit_count;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_F(bitmaps, icon_holds_a_32_and_a_16_pixel_image)
{
    HMODULE module = GetModuleHandleA(NULL);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(IDI_GAMECFG), (LPCSTR) RT_GROUP_ICON);
    ASSERT_TRUE(resource);
    const WORD *directory = (const WORD *) LockResource(LoadResource(module, resource));
    // The directory starts with three WORDs: reserved, type and number of images. The entries
    // follow directly, hence directory + 3.
    ASSERT_EQ(directory[2], 2);
    const icon_directory_entry *entries = (const icon_directory_entry *) (directory + 3);
    std::vector<int> sizes;
    for (int i = 0; i < 2; i++)
    {
        EXPECT_EQ(entries[i].width, entries[i].height);
        sizes.push_back(entries[i].width);
    }
    EXPECT_EQ(sizes, (std::vector<int> { 32, 16 }));
    // LoadImage scales another image when the size asked for is lacking, so this only proves that
    // the icon loads; the sizes are proved by the directory above.
    EXPECT_TRUE(LoadImageA(module, MAKEINTRESOURCEA(IDI_GAMECFG), IMAGE_ICON, 16, 16, 0));
}

// Each 13 x 15 cell from the top: the mark's colour at a pixel of its
// stroke, the box's colour beside it.
TEST_F(bitmaps, check_box_strip_holds_its_four_states_in_order)
{
    // In the two unchecked states mark and box have the same colour, so a stroke left in the cell
    // would fail.
    struct { const char *state; COLORREF mark, box; } cells[] = {
        { "checked", RGB(0, 0, 0), RGB(255, 255, 255) },
        { "unchecked", RGB(255, 255, 255), RGB(255, 255, 255) },
        { "checked greyed", RGB(128, 128, 128), RGB(192, 192, 192) },
        { "unchecked greyed", RGB(192, 192, 192), RGB(192, 192, 192) },
    };
    bitmap_data *strip = load_bitmap_data(NULL, program_instance, NULL, IDB_CHECKBOXES, -1, 13, 60);
    for (int i = 0; i < 4; i++)
    {
        // For the third cell, i = 2, top is 30: the mark is read at (6, 38) and the box at (4,
        // 34).
        int top = i * 15;
        EXPECT_EQ(GetPixel(strip->memory_dc, 6, top + 8), cells[i].mark) << cells[i].state;
        EXPECT_EQ(GetPixel(strip->memory_dc, 4, top + 4), cells[i].box) << cells[i].state;
        // Sunken border: grey outside, black inside, on the top left.
        EXPECT_EQ(GetPixel(strip->memory_dc, 0, top + 6), RGB(128, 128, 128)) << cells[i].state;
        EXPECT_EQ(GetPixel(strip->memory_dc, 1, top + 6), RGB(0, 0, 0)) << cells[i].state;
    }
}

// A masked draw combines picture and page bit by bit, so a grey in the
// mask would mix their colours: only black (the letters) and white.
TEST_F(bitmaps, wide_logo_mask_holds_only_black_and_white_with_the_letters_in_black)
{
    // The mask is loaded as if it were a picture, which puts its pixels in memory_dc where
    // GetPixel can read them.
    bitmap_data *mask = load_bitmap_data(NULL, program_instance, NULL, IDB_BANNER_MASK, -1, 343, 48);
    int black = 0, white = 0;
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 343; x++)
        {
            COLORREF colour = GetPixel(mask->memory_dc, x, y);
            ASSERT_TRUE(colour == RGB(0, 0, 0) || colour == RGB(255, 255, 255)) << "at " << x << "," << y;
            (colour ? white : black)++;
        }
    // The page shows at the corners; the letters cover a good part.
    EXPECT_EQ(GetPixel(mask->memory_dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mask->memory_dc, 342, 47), RGB(255, 255, 255));
    // Of the 16464 pixels more than 3292 must be black and more than 5488 white, so an empty, full
    // or inverted-to-nothing mask fails.
    EXPECT_GT(black, 343 * 48 / 5);
    EXPECT_GT(white, 343 * 48 / 3);
}

// The suite needs a name of its own, because GoogleTest does not allow TEST and TEST_F in one
// suite.
TEST(bitmaps_death, draw_asserts_a_target)
{
    program_instance = GetModuleHandleA(NULL);
    // The block runs in a child process, and the pattern is matched against what that child writes
    // to stderr. The recorder is therefore started inside the block, and the record loaded there
    // needs no freeing here.
    EXPECT_EXIT(
        {
            start_box_recorder();
            draw_bitmap_data(load_bitmap_data(NULL, program_instance, NULL, IDB_SPEAKER, -1, 150, 120), 0, 0, NULL);
        },
                ::testing::ExitedWithCode(FATAL_EXIT_CODE), "BOX: ASSERT target_dc \\(");
}

struct failure_case
{
    const char *name;
    const char *library;
    int bitmap_id, mask_id;
    // A regular expression, not plain text.
    const char *box;
};

// Does not derive from the bitmaps fixture: the loads happen in the child process, so this one has
// no records to free.
class load_failures : public ::testing::TestWithParam<failure_case> {};

TEST_P(load_failures, are_fatal_with_their_message)
{
    const failure_case &c = GetParam();
    program_instance = GetModuleHandleA(NULL);
    EXPECT_EXIT(
        {
            start_box_recorder();
            load_bitmap_data(NULL, program_instance, c.library, c.bitmap_id, c.mask_id, 10, 10);
        },
                ::testing::ExitedWithCode(FATAL_EXIT_CODE), c.box);
}

// Each case gets one step further than the one before: no library, then no bitmap 999, then a
// bitmap that loads but a mask 999 that doesn't. Bitmap 122 must therefore exist in this program,
// or the last case would stop with the second message.
INSTANTIATE_TEST_SUITE_P(bitmaps_death, load_failures, ::testing::Values(
    failure_case { "library", "no_such_logo.dll", 102, -1, "BOX: Failed to load \"no_such_logo.dll\"\n" },
    failure_case { "bitmap", NULL, 999, -1, "BOX: Failed to load bitmap\n" },
    failure_case { "mask", NULL, 122, 999, "BOX: Failed to load bitmap's alpha mask\n" }),
    [](const ::testing::TestParamInfo<failure_case> &info) { return info.param.name; });

// SelectObject gives NULL, not HGDI_ERROR, for a bitmap it cannot select.
TEST(bitmaps_death, a_bitmap_that_cannot_be_selected_is_fatal)
{
    // The handle is made up and names no bitmap, so the selection must fail; a check for
    // HGDI_ERROR alone would let it pass.
    EXPECT_EXIT({ start_box_recorder(); attach_bitmap(CreateCompatibleDC(NULL), (HBITMAP) (INT_PTR) 0x4321,
                                                      "Failed to attach bitmap to memory device context"); },
                ::testing::ExitedWithCode(FATAL_EXIT_CODE), "BOX: Failed to attach bitmap to memory device context\n");
}

// The whole launcher, from a game folder that lacks cfg_logo.dll.
class missing_logo : public ::testing::Test
{
protected:
    std::filesystem::path game;

    void SetUp() override
    {
        namespace fs = std::filesystem;
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        game = fs::path(temp) / ("gamecfg_no_logo_" + std::to_string(GetCurrentProcessId()));
        // The test program is expected to sit one level below a complete game folder, which serves
        // as the source of the copy.
        fs::path source = fs::path(test_program_folder()).parent_path();
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(game);
        fs::create_directories(game / "config");
        for (const fs::directory_entry &entry : fs::directory_iterator(source / "config"))
        {
            std::string name = entry.path().filename().string();
            std::string extension = entry.path().extension().string();
            // From config only the launcher and its libraries are taken, without the logo;
            // everything outside config is copied whole by the next loop.
            if (name == "gamecfg.exe" || (extension == ".dll" && name != "cfg_logo.dll"))
                fs::copy_file(entry.path(), game / "config" / name);
        }
        for (const fs::directory_entry &entry : fs::directory_iterator(source))
            if (entry.path().filename() != "config")
                fs::copy(entry.path(), game / entry.path().filename(), fs::copy_options::recursive);
        // With no stored settings at the start, a "Display Adapter" value found later can only
        // have been saved during the test.
        delete_project_key();
    }

    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload doesn't throw, so a file still held open can't turn the clean-up
        // into a failure.
        std::filesystem::remove_all(game, ignored);
        delete_project_key();
    }
};

bool has_child_of_class(HWND parent, const char *class_name)
{
    return !find_child_windows(parent, class_name, NULL, true).empty();
}

TEST_F(missing_logo, start_up_stops_with_a_box_naming_it_over_the_open_first_page)
{
    // The working folder holds a cfg_logo.dll: only the program's own
    // folder may count.
    std::filesystem::remove(game / "trundle.log");
    // From here to wait_for_exit the test only collects results. The checks come once the process
    // has ended, so a failed one can't leave a launcher running.
    launcher_process process = start_gamecfg_at((game / "config" / "gamecfg.exe").string());
    ASSERT_TRUE(process.started);

    foreign_box box;
    bool shown = wait_for_process_box(process, 30000, &box);
    HWND main = wait_for_main_window(process, 0);
    // Looked up while the box is still open, since the page goes when the launcher exits.
    bool page_open = main && has_child_of_class(main, DISPLAY_PAGE_CLASS);
    char title[256] = "";
    if (main)
        GetWindowTextA(main, title, sizeof title);
    if (!shown)
    {
        // The launcher would otherwise outlive the test and keep its files in the temp folder in
        // use.
        kill_process(process);
        FAIL() << "no box";
    }
    // Behind the box a real click on "Run Game" (the box moved out of the
    // way) must neither save nor start the game.
    HWND run_game = main ? GetDlgItem(main, MAIN_RUN_GAME_BUTTON) : NULL;
    if (run_game)
    {
        // Moves the box to the screen's corner without changing its size, its place in the window
        // order or the activation, so the state under test stays as it was.
        SetWindowPos(box.window, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(200);
        click_at_centre_of(run_game);
        // That nothing happens can only be seen by waiting: this gives a wrongly started game time
        // to write its log.
        Sleep(1500);
    }
    // Read before the box is closed, to tell an effect of the click from something done on the way
    // out; the last two checks look again after the exit.
    bool game_started = std::filesystem::exists(game / "trundle.log");
    bool saved = project_value_exists("Display Adapter");
    HWND ok = GetDlgItem(box.window, IDOK);
    // Posted, not sent, so the test doesn't wait on the launcher while that closes its box and
    // exits.
    if (ok)
        PostMessageA(ok, BM_CLICK, 0, 0);
    else
        kill_process(process);
    int exit_code = wait_for_exit(process, 30000);

    EXPECT_EQ(box.text, "Failed to load \"cfg_logo.dll\"");
    EXPECT_EQ(box.title, MAIN_WINDOW_CAPTION);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(main);
    EXPECT_STREQ(title, "Game Configuration");
    EXPECT_TRUE(page_open);
    EXPECT_TRUE(run_game);
    EXPECT_FALSE(game_started) << "a click behind the box started the game";
    EXPECT_FALSE(saved) << "a click behind the box saved the settings";
    EXPECT_EQ(exit_code, FATAL_EXIT_CODE);
    EXPECT_FALSE(project_value_exists("Display Adapter"));
    EXPECT_FALSE(std::filesystem::exists(game / "trundle.log"));
}

}

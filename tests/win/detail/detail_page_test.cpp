// The Detail Level page: defaults from the first adapter (played by the
// d3d8.dll double), the drawn check box, greyed options that clicks cannot
// change, and every change stored at once.
#include <gtest/gtest.h>

#include <string>

#include "page_test.h"
#include "DETAIL.h"
#include "display.h"
#include "DIRECTX.h"
#include "REGISTRY.h"
#include "picture_ids.h"

namespace
{

// Top rows of the four cells of bitmap 120.
enum { CHECKED = 0, UNCHECKED = 15, CHECKED_GREYED = 30, UNCHECKED_GREYED = 45 };

// With this adapter both options default to 1 and the check box accepts clicks.
const char CAPABLE[] = "adapter Capable\ntnl 1\nmax_texture 2048 2048\n";
// Missing T&L greys the shadow option, and with no pixel shader either, environment mapping
// defaults to 0.
const char WEAK[] = "adapter Weak\ntnl 0\nvertex_shader none\npixel_shader none\n";

// Which cell of bitmap 120 the list shows at (1, 0) of its first item, or
// -1 when the pixels match none.
int drawn_cell(HWND list)
{
    // The pixels are read from the screen, so a repaint still waiting has to happen first.
    UpdateWindow(list);
    pump_messages(0);
    HBITMAP strip = LoadBitmapA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDB_CHECKBOXES));
    HDC strip_dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(strip_dc, strip);
    HDC list_dc = GetDC(list);
    int found = -1;
    // The steps 0, 15, 30 and 45 are the values of the enum above, so the result compares directly
    // with CHECKED and the others. For cell 30, rows 30 to 44 of the strip are held against rows 0
    // to 14 of the list, and strip columns 0 to 12 against list columns 1 to 13.
    for (int cell = 0; cell < 60 && found < 0; cell += 15)
    {
        bool same = true;
        for (int y = 0; y < 15 && same; y++)
            for (int x = 0; x < 13 && same; x++)
                same = GetPixel(list_dc, 1 + x, y) == GetPixel(strip_dc, x, cell + y);
        if (same)
            found = cell;
    }
    ReleaseDC(list, list_dc);
    // A bitmap cannot be deleted while a device context has it selected, so the old one goes back
    // in before the deletions.
    SelectObject(strip_dc, old);
    DeleteDC(strip_dc);
    DeleteObject(strip);
    return found;
}

// Whether any pixel of the item's text area has the colour.
bool text_has_colour(HWND list, COLORREF colour)
{
    HDC list_dc = GetDC(list);
    bool found = false;
    // Starts at column 18, right of the check box, whose picture ends at column 13. The colour
    // must match exactly, but a single pixel of it is enough.
    for (int y = 0; y < 17 && !found; y++)
        for (int x = 18; x < 120 && !found; x++)
            found = GetPixel(list_dc, x, y) == colour;
    ReleaseDC(list, list_dc);
    return found;
}

// The base class gets the functions that create and fill the page. Opening it is left to start()
// and not done on construction, because a test may first have to write settings that the page
// should find.
struct detail_page_test : page_test
{
    detail_page_test() : page_test(create_detail_page, fill_detail_page) {}
    // Start-up as far as the page needs it: adapters, settings, the tab's
    // one-time set-up; then the page is opened.
    void start(const std::string &scenario)
    {
        use_test_string_library();
        // The defaults depend on the adapter table and give way to stored values, so both are
        // loaded before the page is set up.
        enumerate_scenario_adapters(scenario);
        // The adapter choice is global, and the test that goes through the Display page leaves it
        // at 1.
        current_adapter_index = 0;
        reload_settings();
        init_detail_page();
        reopen();
    }
    void click_item()
    {
        RECT item;
        SendMessageA(control(DETAIL_TOGGLE_LIST), LB_GETITEMRECT, 0, (LPARAM) &item);
        // Aims at the text and not at the picture: 30 pixels in is right of the box, and 8 down is
        // the middle of a 17-pixel item. So the whole line has to react to a click.
        LPARAM where = MAKELPARAM(item.left + 30, item.top + 8);
        SendMessageA(control(DETAIL_TOGGLE_LIST), WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageA(control(DETAIL_TOGGLE_LIST), WM_LBUTTONUP, 0, where);
        pump_messages(0);
    }
};

TEST_F(detail_page_test, defaults_follow_the_first_adapter)
{
    // The rows separate three rules. Shadows default to on with T&L and a large enough texture,
    // but are greyed only without T&L: the 256-wide row is off and still black. Environment
    // mapping defaults to 1 with either T&L or a pixel shader.
    const struct
    {
        const char *what;
        const char *scenario;
        DWORD shadows, envmapping;
        int cell;
        int radio;
        COLORREF text;
    } cases[] =
    {
        { "T&L, 2048 x 2048", "adapter A\ntnl 1\nmax_texture 2048 2048\n", 1, 1, CHECKED, DETAIL_ENVMAPPING_SIMPLE, RGB(0, 0, 0) },
        { "no T&L, no shaders", WEAK, 0, 0, UNCHECKED_GREYED, DETAIL_ENVMAPPING_NONE, RGB(150, 150, 150) },
        { "no T&L, pixel shaders", "adapter A\ntnl 0\npixel_shader 1.4\n", 0, 1, UNCHECKED_GREYED, DETAIL_ENVMAPPING_SIMPLE,
          RGB(150, 150, 150) },
        { "T&L, largest texture 256 wide", "adapter A\ntnl 1\nmax_texture 256 2048\n", 0, 1, UNCHECKED, DETAIL_ENVMAPPING_SIMPLE,
          RGB(0, 0, 0) },
        { "only the first adapter counts", "adapter A\ntnl 0\nadapter B\ntnl 1\npixel_shader 2.0\n", 0, 0,
          UNCHECKED_GREYED, DETAIL_ENVMAPPING_NONE, RGB(150, 150, 150) },
    };
    for (const auto &c : cases)
    {
        // Values left from the row before would win over the defaults of this one.
        start_with_empty_settings();
        start(c.scenario);
        EXPECT_EQ(c.shadows, stored_number("Dynamic Shadows")) << c.what;
        EXPECT_EQ(c.envmapping, stored_number("Envmapping")) << c.what;
        EXPECT_EQ(c.cell, drawn_cell(control(DETAIL_TOGGLE_LIST))) << c.what;
        EXPECT_TRUE(text_has_colour(control(DETAIL_TOGGLE_LIST), c.text)) << c.what;
        // Relies on the three button ids being consecutive. Each button is compared, so a second
        // checked one fails as well as a missing one.
        for (int id = DETAIL_ENVMAPPING_NONE; id <= DETAIL_ENVMAPPING_COMPLEX; id++)
        {
            EXPECT_EQ(id == c.radio, button_checked(control(id))) << c.what << ", button " << id;
            EXPECT_TRUE(IsWindowEnabled(control(id))) << c.what;
        }
    }
}

// The detail options are those of the first adapter, however the player
// chose the adapter: stored from an earlier run or changed on the Display
// page in this one.
TEST_F(detail_page_test, defaults_and_greying_follow_the_first_adapter_whichever_is_chosen)
{
    // Has to be in the registry before start(), which reads the settings again.
    write_project_string("Display Adapter", "Capable");
    start("adapter Weak\ntnl 0\nmode 640 480 60 23\n"
          "adapter Capable\ntnl 1\npixel_shader 2.0\nmode 640 480 60 22\n");
    // start() set the index to 0. Opening the Display page is what moves it to 1, by the stored
    // name.
    HWND display = open_test_page(create_display_page, fill_display_page);
    ASSERT_EQ(1, current_adapter_index) << "the stored second adapter";
    close_test_page(display);
    reopen();
    EXPECT_EQ(UNCHECKED_GREYED, drawn_cell(control(DETAIL_TOGGLE_LIST)));
    EXPECT_TRUE(button_checked(control(DETAIL_ENVMAPPING_NONE)));
    EXPECT_EQ(0u, stored_number("Dynamic Shadows"));

    // Back to the first adapter and on to the second again.
    close_test_page(page);
    // The window is destroyed, so the member must not keep its handle.
    page = NULL;
    display = open_test_page(create_display_page, fill_display_page);
    HWND adapters = GetDlgItem(display, DISPLAY_ADAPTER_LIST);
    // Up selects the first adapter and Down the second, so the index ends where it was but has
    // gone through the page's own change handling twice.
    press_key_in(adapters, VK_UP);
    press_key_in(adapters, VK_DOWN);
    ASSERT_EQ(1, current_adapter_index);
    close_test_page(display);
    reopen();
    EXPECT_EQ(UNCHECKED_GREYED, drawn_cell(control(DETAIL_TOGGLE_LIST)));
    EXPECT_TRUE(button_checked(control(DETAIL_ENVMAPPING_NONE)));
    // The chosen adapter could do shadows, but the first one decides, so the click must change
    // nothing.
    click_item();
    EXPECT_EQ(0u, stored_number("Dynamic Shadows"));
    EXPECT_EQ(0u, stored_number("Envmapping"));
}

TEST_F(detail_page_test, texts_come_from_the_string_library)
{
    start(CAPABLE);
    char text[64] = "";
    ASSERT_EQ(NUM_TOGGLE_OPTIONS, (int) SendMessageA(control(DETAIL_TOGGLE_LIST), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < NUM_TOGGLE_OPTIONS; i++)
    {
        SendMessageA(control(DETAIL_TOGGLE_LIST), LB_GETTEXT, i, (LPARAM) text);
        EXPECT_STREQ(toggle_options[i].name, text) << "item " << i;
    }
    GetWindowTextA(control(DETAIL_ENVMAPPING_GROUP), text, sizeof text);
    EXPECT_STREQ("Environment Mapping", text);
    GetWindowTextA(control(DETAIL_ENVMAPPING_COMPLEX), text, sizeof text);
    EXPECT_STREQ("Complex", text);
    // click_item and text_has_colour take this height for granted with their offsets.
    EXPECT_EQ(17, (int) SendMessageA(control(DETAIL_TOGGLE_LIST), LB_GETITEMHEIGHT, 0, 0));
}

TEST_F(detail_page_test, each_click_switches_the_option_and_saves_it)
{
    // The option starts at 1 with this adapter, so the first click has to turn it off.
    start(CAPABLE);
    const struct { DWORD value; int cell; } after_click[] =
    {
        { 0, UNCHECKED }, { 1, CHECKED }, { 0, UNCHECKED },
    };
    for (const auto &expected : after_click)
    {
        click_item();
        // Read from the registry and not from the settings store, to show that each click is saved
        // at once and not when the page closes.
        EXPECT_EQ(expected.value, registry_number("Dynamic Shadows"));
        EXPECT_EQ(expected.cell, drawn_cell(control(DETAIL_TOGGLE_LIST)));
    }
    reopen();
    EXPECT_EQ(UNCHECKED, drawn_cell(control(DETAIL_TOGGLE_LIST)));
}

TEST_F(detail_page_test, a_greyed_option_cannot_be_switched)
{
    start(WEAK);
    click_item();
    click_item();
    EXPECT_EQ(0u, stored_number("Dynamic Shadows"));
    // If clicks did work, two of them would end at 0 again and the check above would pass. The
    // missing registry value shows that neither was saved, and that the default itself lives in
    // the settings store alone.
    EXPECT_FALSE(project_value_exists("Dynamic Shadows"));
    EXPECT_EQ(UNCHECKED_GREYED, drawn_cell(control(DETAIL_TOGGLE_LIST)));
}

TEST_F(detail_page_test, a_stored_value_replaces_the_default_but_not_the_greying)
{
    write_project_dword("Dynamic Shadows", 1);
    write_project_dword("Envmapping", 2);
    start(WEAK);
    // The tick comes from the stored 1 and the grey from the adapter without T&L.
    EXPECT_EQ(CHECKED_GREYED, drawn_cell(control(DETAIL_TOGGLE_LIST)));
    EXPECT_TRUE(button_checked(control(DETAIL_ENVMAPPING_COMPLEX)));
    click_item();
    EXPECT_EQ(1u, registry_number("Dynamic Shadows"));
    EXPECT_EQ(CHECKED_GREYED, drawn_cell(control(DETAIL_TOGGLE_LIST)));
}

TEST_F(detail_page_test, choosing_environment_mapping_saves_it)
{
    start(CAPABLE);
    // The page opens on Simple, and each click here goes to a button that is not the checked one,
    // so each must cause a change.
    const struct { int id; DWORD value; } clicks[] = { { DETAIL_ENVMAPPING_COMPLEX, 2 }, { DETAIL_ENVMAPPING_NONE, 0 }, { DETAIL_ENVMAPPING_SIMPLE, 1 } };
    for (const auto &c : clicks)
    {
        SendMessageA(control(c.id), BM_CLICK, 0, 0);
        EXPECT_EQ(c.value, registry_number("Envmapping"));
        EXPECT_TRUE(button_checked(control(c.id)));
    }
    // Complex differs from the default, so a page that fell back to the default on reopening would
    // be noticed.
    SendMessageA(control(DETAIL_ENVMAPPING_COMPLEX), BM_CLICK, 0, 0);
    reopen();
    EXPECT_TRUE(button_checked(control(DETAIL_ENVMAPPING_COMPLEX)));
    EXPECT_FALSE(button_checked(control(DETAIL_ENVMAPPING_SIMPLE)));
}

// What the page shows is what the game reads.
TEST_F(detail_page_test, a_stored_envmapping_outside_the_choices_gives_way_to_the_default)
{
    // The choices are 0 to 2.
    write_project_dword("Envmapping", 7);
    start(CAPABLE);
    EXPECT_TRUE(button_checked(control(DETAIL_ENVMAPPING_SIMPLE)));
    EXPECT_FALSE(button_checked(control(DETAIL_ENVMAPPING_NONE)));
    EXPECT_FALSE(button_checked(control(DETAIL_ENVMAPPING_COMPLEX)));
    // The setting itself must change from 7 to 1, not just the button shown.
    EXPECT_EQ(1u, stored_number("Envmapping"));
    SendMessageA(control(DETAIL_ENVMAPPING_NONE), BM_CLICK, 0, 0);
    EXPECT_EQ(0u, registry_number("Envmapping"));
}

TEST_F(detail_page_test, escape_on_the_page_asks_to_quit)
{
    start(CAPABLE);
    SendMessageA(page, WM_KEYDOWN, VK_ESCAPE, 0);
    MSG message;
    // Takes the quit message out of the queue as well, so that the message loops of later tests do
    // not meet it.
    EXPECT_TRUE(PeekMessageA(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Runs before the first test, so a box raised as early as a fixture's set-up is recorded too.
    start_box_recorder();
    return RUN_ALL_TESTS();
}

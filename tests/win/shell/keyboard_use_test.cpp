// gamecfg.exe used from the keyboard alone, with real keys (xdotool), on a
// capable adapter played by the d3d8.dll double: the focus on each page,
// Tab, Space and the arrows, Escape in an open list, the page keys typed
// at once after a box, and the launcher's windows while a box is up.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <string>
#include <utility>
#include <vector>

#include "AUDIO.h"
#include "DETAIL.h"
#include "ctrl_file.h"
#include "display.h"
#include "main.h"
#include "tab_pages.h"
#include "hardware_scenario.h"
#include "win_test_support.h"

namespace {

const char CAPABLE[] = "adapter Capable\ntnl 1\nmax_texture 2048 2048\n";

HWND page_window(HWND main, int index)
{
    std::vector<HWND> found = find_child_windows(main, tab_pages[index].class_name, NULL, false);
    return found.empty() ? NULL : found[0];
}

// The selected entry of a combo box of another process ("" for none);
// Wine hands such text over in its wide form only.
std::string selected_text(HWND combo)
{
    LRESULT selection = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    WCHAR wide[600] = L"";
    char text[600] = "";
    if (selection >= 0 && SendMessageW(combo, CB_GETLBTEXTLEN, selection, 0) < 600)
        SendMessageW(combo, CB_GETLBTEXT, selection, (LPARAM) wide);
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL, NULL);
    return text;
}

DWORD registry_dword(const char *name)
{
    DWORD value = 0xDEADBEEF;
    read_project_dword(name, &value);
    return value;
}

struct keyboard_use : ::testing::Test
{
    launcher_process launcher = {};
    HWND main = NULL;
    std::string game_folder = test_program_folder() + "\\..";

    // Starts the launcher and gives it the X keyboard focus (there is no
    // window manager to do it).
    void start()
    {
        launcher = start_gamecfg();
        ASSERT_TRUE(launcher.started);
        main = wait_for_ready_launcher(launcher, 30000);
        ASSERT_NE(nullptr, main);
        focus_main_window();
    }
    void focus_main_window()
    {
        RECT rect;
        GetWindowRect(main, &rect);
        xdotool("mousemove " + std::to_string(rect.left + 100) + " " + std::to_string(rect.top + 60));
        xdotool("search --sync --onlyvisible --name \"^Game Configuration$\" windowfocus --sync");
    }
    ::testing::AssertionResult focus_is(HWND expected)
    {
        return focus_comes_to(main, expected);
    }
    // Starts the launcher on a data file that start-up warns about (and
    // keeps as a backup), and waits for the warning and the main window.
    std::string damaged_file;
    void start_with_a_start_up_warning(foreign_box *box)
    {
        char path[MAX_PATH];
        get_controller_data_file_path(path, sizeof path);
        damaged_file = path;
        FILE *file = fopen(path, "wb");
        ASSERT_NE(nullptr, file);
        fputs("PLAYER 2:\"0000000000,00000,0000,000,0,00,00,00,00,0,0\":-1\r\n{\r\n", file);
        fclose(file);
        launcher = start_gamecfg();
        ASSERT_TRUE(launcher.started);
        ASSERT_TRUE(wait_for_process_box(launcher, 30000, box));
        main = wait_for_main_window(launcher, 5000);
        ASSERT_NE(nullptr, main);
    }
    void SetUp() override
    {
        delete_project_key();
        write_d3d8_scenario(CAPABLE);
        DeleteFileA((game_folder + "\\trundle.log").c_str());
    }
    void TearDown() override
    {
        kill_process(launcher);
        if (!damaged_file.empty())
        {
            DeleteFileA(damaged_file.c_str());
            DeleteFileA((damaged_file + ".bak").c_str());
        }
    }
};

TEST_F(keyboard_use, escape_in_an_open_list_closes_the_list_only)
{
    ASSERT_NO_FATAL_FAILURE(start());
    HWND resolutions = GetDlgItem(page_window(main, 0), DISPLAY_RESOLUTION_LIST);
    click_at_centre_of(resolutions);
    ASSERT_TRUE(wait_until([&] { return SendMessageA(resolutions, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000));
    xdotool("key Escape");
    EXPECT_TRUE(wait_until([&] { return SendMessageA(resolutions, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 3000));
    EXPECT_EQ((DWORD) WAIT_TIMEOUT, WaitForSingleObject(launcher.info.hProcess, 1000)) << "the launcher closed";

    // With the list closed, Escape closes the launcher.
    xdotool("key Escape");
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

// The lists of the pages are only chosen from: none has a field to type
// into, and text typed into one changes nothing, neither what it shows nor
// what "OK" then saves.
TEST_F(keyboard_use, every_list_of_the_pages_is_a_drop_down_list_that_typing_leaves_alone)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // The setting each list of the first two pages chooses, by its order,
    // and what the list shows (the sound device list, greyed on a machine
    // without one, chooses nothing).
    const char *const settings[] = { "Display Adapter", "Resolution", "Audio Adapter" };
    std::vector<std::pair<std::string, std::string>> shown;
    int lists = 0;
    for (int page = 0; page < NUM_TAB_PAGES; page++)
    {
        if (page > 0)
            xdotool("key ctrl+Next");
        // The page window is there before its controls: the page is set up
        // once its first control has the focus.
        ASSERT_TRUE(wait_until([&] {
            HWND window = page_window(main, page);
            HWND focus = focus_in_thread_of(main);
            return shown_page(main) == page && focus && IsChild(window, focus);
        }, 3000)) << page;
        for (HWND list : find_child_windows(page_window(main, page), "ComboBox", NULL, false))
        {
            const char *setting = lists < 3 ? settings[lists] : NULL;
            lists++;
            EXPECT_EQ(CBS_DROPDOWNLIST, GetWindowLongA(list, GWL_STYLE) & 3) << "page " << page;
            if (!IsWindowEnabled(list))
                continue;
            LRESULT selection = SendMessageA(list, CB_GETCURSEL, 0, 0);
            click_at_centre_of(list);
            xdotool("type x");
            xdotool("key Escape");
            EXPECT_TRUE(wait_until([&] { return SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 3000));
            EXPECT_EQ(selection, SendMessageA(list, CB_GETCURSEL, 0, 0)) << "page " << page;
            if (setting)
                shown.push_back({ setting, selected_text(list) });
        }
    }
    EXPECT_EQ(6, lists);
    click_at_centre_of(GetDlgItem(main, MAIN_OK_BUTTON));
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    ASSERT_GE(shown.size(), 2u);
    for (const auto &list : shown)
    {
        std::string saved;
        read_project_string(list.first.c_str(), &saved);
        EXPECT_EQ(list.second, saved) << list.first;
    }
}

// Tab goes round the page's controls in table order and the main window's
// two buttons; Space presses "Run Game", and "OK" (which saves) after
// Shift+Tab.
TEST_F(keyboard_use, tab_reaches_run_game_and_ok_and_space_presses_them)
{
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = page_window(main, 0);
    HWND order[] = { GetDlgItem(page, DISPLAY_ADAPTER_LIST), GetDlgItem(page, DISPLAY_RESOLUTION_LIST),
                     GetDlgItem(main, MAIN_OK_BUTTON), GetDlgItem(main, MAIN_RUN_GAME_BUTTON),
                     GetDlgItem(page, DISPLAY_ADAPTER_LIST) };
    EXPECT_TRUE(focus_is(order[0])) << "the adapter list has the focus when the page opens";
    for (int i = 1; i < 5; i++)
    {
        xdotool("key Tab");
        EXPECT_TRUE(focus_is(order[i])) << "Tab " << i;
    }
    xdotool("key shift+Tab");
    ASSERT_TRUE(focus_is(GetDlgItem(main, MAIN_RUN_GAME_BUTTON)));

    std::string log_path = game_folder + "\\trundle.log";
    for (const char *key : { "space", "Return" })
    {
        xdotool(std::string("key ") + key);
        EXPECT_TRUE(wait_until([&] { return file_exists(log_path); }, 10000)) << key << ": no game";
        EXPECT_TRUE(wait_until([&] { return DeleteFileA(log_path.c_str()) != 0; }, 5000));
        EXPECT_EQ((DWORD) WAIT_TIMEOUT, WaitForSingleObject(launcher.info.hProcess, 0)) << key;
    }

    // The Audio page's values, registered when it opens, wait for the next
    // save: "OK" is one.
    focus_main_window();
    xdotool("key ctrl+Next");
    ASSERT_TRUE(wait_until([&] { return shown_page(main) == 1; }, 3000));
    EXPECT_FALSE(project_value_exists("Enable Sound"));
    xdotool("key ctrl+Prior");
    ASSERT_TRUE(wait_until([&] { return shown_page(main) == 0; }, 3000));
    ASSERT_TRUE(focus_is(GetDlgItem(page_window(main, 0), DISPLAY_ADAPTER_LIST)));
    xdotool("key shift+Tab shift+Tab");
    ASSERT_TRUE(focus_is(GetDlgItem(main, MAIN_OK_BUTTON)));
    xdotool("key space");
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    EXPECT_TRUE(project_value_exists("Enable Sound")) << "OK did not save";
}

// Space switches the focused check box of the Audio page, and Tab goes to
// the next one down; the device list, greyed here (Wine's own DirectSound
// lists no device without a sound card), takes no focus.
TEST_F(keyboard_use, audio_check_boxes_by_tab_and_space)
{
    const DWORD sound = 1, acceleration = 0;
    write_project_dword("Enable Sound", sound);
    write_project_dword("Enable Audio HW Acceleration", acceleration);
    ASSERT_NO_FATAL_FAILURE(start());
    xdotool("key ctrl+Next");
    ASSERT_TRUE(wait_until([&] { return shown_page(main) == 1; }, 3000));
    HWND page = page_window(main, 1);
    ASSERT_TRUE(focus_is(GetDlgItem(page, AUDIO_ENABLE_SOUND)));
    xdotool("key space");
    EXPECT_TRUE(wait_until([&] { return registry_dword("Enable Sound") == 1 - sound; }, 3000));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, AUDIO_DEVICE_LIST)));
    xdotool("key Tab");
    ASSERT_TRUE(focus_is(GetDlgItem(page, AUDIO_HARDWARE_ACCELERATION)));
    xdotool("key space");
    EXPECT_TRUE(wait_until([&] { return registry_dword("Enable Audio HW Acceleration") == 1 - acceleration; },
                           3000));
    EXPECT_EQ(1 - sound, registry_dword("Enable Sound"));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

// The Detail Level page by keys alone: its list has the focus and Space
// switches "Dynamic Shadows" (the arrows do not); Tab enters the radio
// group at the choice and the arrows choose.
TEST_F(keyboard_use, detail_level_page_by_tab_space_and_arrows)
{
    ASSERT_NO_FATAL_FAILURE(start());
    DWORD shadows = registry_dword("Dynamic Shadows");
    DWORD envmapping = registry_dword("Envmapping");
    ASSERT_LE(shadows, 1u);
    ASSERT_LE(envmapping, 2u);

    xdotool("key ctrl+Next ctrl+Next");
    ASSERT_TRUE(wait_until([&] { return shown_page(main) == 2; }, 3000)) << shown_page(main);
    HWND page = page_window(main, 2);
    ASSERT_TRUE(focus_is(GetDlgItem(page, DETAIL_TOGGLE_LIST))) << "the list has the focus";

    xdotool("key space");
    EXPECT_TRUE(wait_until([&] { return registry_dword("Dynamic Shadows") == 1 - shadows; }, 3000));
    xdotool("key Down Up");
    Sleep(300);
    EXPECT_EQ(1 - shadows, registry_dword("Dynamic Shadows")) << "an arrow switched the option";
    xdotool("key space");
    EXPECT_TRUE(wait_until([&] { return registry_dword("Dynamic Shadows") == shadows; }, 3000));

    xdotool("key Tab");
    ASSERT_TRUE(focus_is(GetDlgItem(page, DETAIL_ENVMAPPING_NONE + (int) envmapping))) << "Tab enters the group at its choice";
    xdotool("key Down");
    DWORD next = (envmapping + 1) % 3;
    EXPECT_TRUE(wait_until([&] { return registry_dword("Envmapping") == next; }, 3000))
        << registry_dword("Envmapping");
    EXPECT_TRUE(focus_is(GetDlgItem(page, DETAIL_ENVMAPPING_NONE + (int) next)));
    EXPECT_EQ(BST_CHECKED, SendMessageA(GetDlgItem(page, DETAIL_ENVMAPPING_NONE + (int) next), BM_GETCHECK, 0, 0));

    // The group is one stop: the next Tab leaves it for "OK".
    xdotool("key Tab");
    EXPECT_TRUE(focus_is(GetDlgItem(main, MAIN_OK_BUTTON)));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

// A click on a tab puts the focus on the tab strip, drawn around the tab;
// Right opens the next page with the focus still there, and Tab takes it
// into the page, the tab then drawn without it. The strip's window text,
// which accessibility tools read as its name, is not "OK".
TEST_F(keyboard_use, the_focus_on_the_tab_strip_is_drawn)
{
    ASSERT_NO_FATAL_FAILURE(start());
    HWND tabs = GetDlgItem(main, MAIN_TAB_CONTROL);
    char text[64] = "?";
    GetWindowTextA(tabs, text, sizeof text);
    EXPECT_STREQ("", text);

    RECT audio = tab_item_rect(tabs, 1);
    ASSERT_GT(audio.right, audio.left);
    xdotool("mousemove " + std::to_string((audio.left + audio.right) / 2) + " " +
            std::to_string((audio.top + audio.bottom) / 2) + " click 1");
    ASSERT_TRUE(wait_until([&] { return shown_page(main) == 1; }, 5000));
    EXPECT_TRUE(focus_is(tabs));
    // Away from the tabs, which light up under the mouse.
    xdotool("mousemove 0 0");
    xdotool("key Right");
    ASSERT_TRUE(wait_until([&] { return shown_page(main) == 2; }, 5000)) << "page " << shown_page(main);
    EXPECT_TRUE(focus_is(tabs));
    RECT detail = tab_item_rect(tabs, 2);
    std::vector<unsigned int> focused = settled_screen_pixels(detail);
    ASSERT_FALSE(focused.empty());
    xdotool("key Tab");
    EXPECT_TRUE(focus_is(GetDlgItem(page_window(main, 2), DETAIL_TOGGLE_LIST)));
    EXPECT_TRUE(wait_until([&] { return screen_pixels(detail) != focused; }, 3000))
        << "the tab looks the same with the focus and without it";
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

// The chord is typed in the same run of xdotool as the key that closes the
// start-up warning: start-up goes on after the box, and the launcher reads
// the chord only when it is done, after Ctrl is up again.
TEST_F(keyboard_use, ctrl_page_down_typed_at_once_after_a_start_up_warning_changes_the_page)
{
    foreign_box box = {};
    ASSERT_NO_FATAL_FAILURE(start_with_a_start_up_warning(&box));
    xdotool("key Return ctrl+Next");
    EXPECT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000));
    EXPECT_TRUE(wait_until([&] { return shown_page(main) == 1; }, 5000)) << "page " << shown_page(main);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

// A damaged data file gives a warning during start-up, before the first
// page exists: clicks on a tab and on "Run Game" meanwhile do nothing.
TEST_F(keyboard_use, the_launcher_takes_no_clicks_while_a_start_up_warning_is_up)
{
    foreign_box box = {};
    ASSERT_NO_FATAL_FAILURE(start_with_a_start_up_warning(&box));
    EXPECT_EQ(0u, box.text.find("Error in controller data file:")) << box.text;
    HWND tabs = GetDlgItem(main, MAIN_TAB_CONTROL);
    RECT audio_tab = tab_item_rect(tabs, 1);
    ASSERT_GT(audio_tab.right, audio_tab.left);
    xdotool("mousemove " + std::to_string((audio_tab.left + audio_tab.right) / 2) + " " +
            std::to_string((audio_tab.top + audio_tab.bottom) / 2) + " click 1");
    click_at_centre_of(GetDlgItem(main, MAIN_RUN_GAME_BUTTON));
    Sleep(1000);
    EXPECT_EQ((DWORD) WAIT_TIMEOUT, WaitForSingleObject(launcher.info.hProcess, 0)) << "the launcher ended";
    EXPECT_FALSE(file_exists(game_folder + "\\trundle.log")) << "the game started";
    EXPECT_EQ(1u, find_process_boxes(launcher).size());

    click_at_centre_of(GetDlgItem(box.window, IDOK));
    ASSERT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000));
    EXPECT_TRUE(wait_until([&] { return shown_page(main) == 0; }, 5000)) << "page " << shown_page(main);
    EXPECT_EQ(0, (int) SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(main));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

} // namespace

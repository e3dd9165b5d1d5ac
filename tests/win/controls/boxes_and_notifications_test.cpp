// gamecfg.exe meets a box and a device notification at once: each warning
// at start-up stays up while WM_DEVICECHANGE arrives, as when the player
// plugs the pad in after reading it. The file is where the box says once
// it shows, and the listing the notification asked for comes once, after
// the box. DirectInput is the test double.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dbt.h>
#include <functional>
#include <string>
#include <vector>

#include "controller_test_support.h"
#include "controls.h"
#include "display.h"
#include "win_test_support.h"

namespace {

const char ENUMERATION[] = "EnumDevices type=4 ";
// A file whose first section is the second player's: damaged at once.
const char DAMAGED[] = "PLAYER 2:\"0000000000,00000,0000,000,0,00,00,00,00,0,0\":-1\r\n{\r\n\tthe player's bindings\r\n";
const char PLAYERS_FILE[] = "a player's own file";

struct boxes_and_notifications : first_start_test
{
    HWND main_window_of_launcher(void)
    {
        std::vector<HWND> windows = find_process_windows(launcher.info.dwProcessId, "Main Window", NULL);
        return windows.empty() ? NULL : windows[0];
    }

    // Starts gamecfg.exe and meets each box in turn: it must be the one
    // expected; while it is up, a device notification reaches the main
    // window and is given time for its listing (three of its timer's
    // periods), and while_up runs; then the box is answered.
    void start_meeting_boxes(const std::vector<std::string> &expected, std::function<void(void)> while_up)
    {
        launcher = start_gamecfg();
        ASSERT_TRUE(launcher.started);
        for (const std::string &text : expected)
        {
            foreign_box box;
            ASSERT_TRUE(wait_for_process_box(launcher, 30000, &box))
                << "no box \"" << text << "\"; exit code " << wait_for_exit(launcher, 0);
            ASSERT_EQ(text, box.text);
            HWND main = main_window_of_launcher();
            ASSERT_NE(nullptr, main);
            PostMessageA(main, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
            Sleep(1500);
            if (while_up)
                while_up();
            EXPECT_EQ(1u, dinput8_log_count(ENUMERATION)) << "listed again while \"" << text << "\" was up";
            SendMessageA(box.window, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(wait_until([&] { return !IsWindow(box.window); }, 5000));
        }
    }

    // The launcher runs its loop and shows no further box; the listing
    // that waited has run once.
    void expect_open_and_listed_once(void)
    {
        HWND main = main_window_of_launcher();
        ASSERT_NE(nullptr, main);
        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer));
        EXPECT_TRUE(wait_until([] { return dinput8_log_count(ENUMERATION) == 2; }, 5000))
            << "the listing did not come after the box" << dinput8_log();
        Sleep(1000);
        EXPECT_EQ(2u, dinput8_log_count(ENUMERATION)) << dinput8_log();
        std::vector<foreign_box> boxes = find_process_boxes(launcher);
        EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    }

    void close(void)
    {
        HWND main = main_window_of_launcher();
        ASSERT_NE(nullptr, main);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    }
};

// The damaged file is in ".bak" before the box says so; a tab chosen from
// outside meanwhile (as an automation tool may) opens after the box. The
// window behind the box shows no page yet: none is complete.
TEST_F(boxes_and_notifications, a_damaged_file_is_kept_before_its_warning)
{
    ASSERT_TRUE(write_file_bytes(path, DAMAGED));
    start_meeting_boxes({ "Error in controller data file: \"" + path + "\"\n\nThe damaged file is kept as \"" + path +
                          ".bak\". What could not be read gets the default bindings." }, [&] {
        EXPECT_EQ(DAMAGED, read_file_bytes(path + ".bak"));
        EXPECT_TRUE(find_child_windows(main_window_of_launcher(), DISPLAY_PAGE_CLASS, NULL, true).empty())
            << "a page shows behind a box of start-up before it is filled";
        HWND tabs = FindWindowExA(main_window_of_launcher(), NULL, "SysTabControl32", NULL);
        SendMessageTimeoutA(tabs, TCM_SETCURFOCUS, 3, 0, SMTO_NORMAL, 5000, NULL);
    });
    expect_open_and_listed_once();
    // The tab chosen during the box opens after it.
    EXPECT_TRUE(wait_until([&] {
        return !find_child_windows(main_window_of_launcher(), CONTROLS_PAGE_CLASS, NULL, true).empty(); }, 5000));
    close();
    EXPECT_EQ(DAMAGED, read_file_bytes(path + ".bak"));
    EXPECT_EQ(0u, data_file_bytes().find("PLAYER 1:"));
}

// A file another program holds is left as it is, even when it is let go
// while the warning is up: the listing after the box reads it, and finds
// nothing to write.
TEST_F(boxes_and_notifications, a_held_file_stays_when_it_is_let_go_under_its_warning)
{
    // The player's own bindings: the first start's file with a key of his.
    launcher = start_gamecfg();
    ASSERT_TRUE(launcher.started);
    ASSERT_TRUE(wait_until([&] { return main_window_of_launcher() != NULL && file_exists(path); }, 30000));
    close();
    const std::string players = replaced(data_file_bytes(), "\"Accelerate\"=\"W\"=12:17", "\"Accelerate\"=\"Z\"=12:44");
    ASSERT_TRUE(write_file_bytes(path, players));
    clear_dinput8_log();
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    start_meeting_boxes({ "Failed to read \"" + path + "\": " + system_error_text(ERROR_SHARING_VIOLATION) +
                          "\n\nThe file is left as it is. Until it can be read the launcher shows the default "
                          "bindings; it reads the file again before it saves a change." },
                        [&] { CloseHandle(lock); });
    expect_open_and_listed_once();
    EXPECT_EQ(players, read_file_bytes(path));
    close();
    EXPECT_EQ(players, read_file_bytes(path));
    EXPECT_FALSE(file_exists(path + ".bak"));
}

// Every backup name taken: the oldest backup gives way to the damaged
// file, as the box says, and the file is written.
TEST_F(boxes_and_notifications, a_damaged_file_with_nine_backups_takes_the_oldests_place)
{
    ASSERT_TRUE(write_file_bytes(path, DAMAGED));
    for (int n = 1; n <= NUM_DATA_FILE_BACKUPS; n++)
    {
        ASSERT_TRUE(write_file_bytes(data_file_backup_path(n), "an older backup " + std::to_string(n)));
        // The fourth is the oldest.
        HANDLE file = CreateFileA(data_file_backup_path(n).c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0,
                                  NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        FILETIME time = { n == 4 ? 1000u : 2000u + n, 0x01D00000u };
        EXPECT_TRUE(SetFileTime(file, NULL, NULL, &time));
        CloseHandle(file);
    }
    start_meeting_boxes({ "Error in controller data file: \"" + path + "\"\n\nThe damaged file is kept as \"" +
                          data_file_backup_path(4) + "\". It takes the place of the oldest of the nine backups. What "
                          "could not be read gets the default bindings." },
                        [&] { EXPECT_EQ(DAMAGED, read_file_bytes(data_file_backup_path(4))); });
    expect_open_and_listed_once();
    close();
    EXPECT_EQ(0u, data_file_bytes().find("PLAYER 1:"));
    for (int n : { 1, 2, 3, 5, 6, 7, 8, 9 })
        EXPECT_EQ("an older backup " + std::to_string(n), read_file_bytes(data_file_backup_path(n)));
}

// Listing the controllers fails at start-up: the launcher stops with its
// message, and the player's file is not replaced by the defaults first.
TEST_F(boxes_and_notifications, a_failed_listing_at_start_up_leaves_the_file)
{
    write_dinput8_scenario(controller_line("Pad", FIRST_START_PAD, FIRST_START_PAD_MODEL) +
                           "fail enum_devices 0x80004005 from 1 to 1\n");
    ASSERT_TRUE(write_file_bytes(path, PLAYERS_FILE));
    launcher = start_gamecfg();
    ASSERT_TRUE(launcher.started);
    foreign_box box;
    ASSERT_TRUE(wait_for_process_box(launcher, 30000, &box)) << "exit code " << wait_for_exit(launcher, 0);
    EXPECT_EQ("Failed enumerate controller devices (0x80004005)", box.text);
    HWND main = main_window_of_launcher();
    ASSERT_NE(nullptr, main);
    PostMessageA(main, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    Sleep(1500);
    EXPECT_EQ(PLAYERS_FILE, read_file_bytes(path));
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(1, wait_for_exit(launcher, 15000));
    EXPECT_EQ(PLAYERS_FILE, read_file_bytes(path));
}

} // namespace

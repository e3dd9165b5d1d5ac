// "ctrllers.dat" as the real gamecfg.exe meets unlucky input: a pad that
// reports a line break in its name, a file another program holds, a
// folder in the file's place. DirectInput is the test double.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dbt.h>
#include <functional>
#include <string>
#include <vector>

#include "controller_test_support.h"
#include "controls.h"
#include "main.h"
#include "win_test_support.h"

namespace {

// The Controllers page's place among the tabs.
const int CONTROLLERS_TAB = 3;
// FIRST_START_PAD as the data file writes it.
const char PAD_IN_FILE[] = "PLAYER 1:\"61453,4660,22136,0,0,0,0,0,0,0,5\":0\r\n";
// Player 2's Accelerate key: W by default, Z as the player has it.
const char PLAYER_2_DEFAULT_ACCELERATE[] = "\"Accelerate\"=\"W\"=12:17";
const char PLAYER_2_ACCELERATE[] = "\"Accelerate\"=\"Z\"=12:44";

// Where player 2's keyboard bindings begin in the file.
size_t player_2_keys(const std::string &file)
{
    size_t player = file.find("PLAYER 2:");
    return player == std::string::npos ? player : file.find("KEYBOARD MAPPINGS:", player);
}

struct data_file_end_to_end : first_start_test
{
    // Starts gamecfg.exe and waits until its loop runs; the boxes it
    // showed meanwhile are closed and their texts given.
    std::vector<std::string> start(HWND *main)
    {
        std::vector<std::string> texts;
        launcher = start_gamecfg();
        EXPECT_TRUE(launcher.started);
        DWORD begin = GetTickCount();
        while (GetTickCount() - begin < 30000)
        {
            for (const foreign_box &box : find_process_boxes(launcher))
            {
                texts.push_back(box.text);
                SendMessageA(box.window, WM_COMMAND, IDOK, 0);
            }
            *main = wait_for_main_window(launcher, 0);
            DWORD_PTR answer = 0;
            if (*main && find_process_boxes(launcher).empty() &&
                SendMessageTimeoutA(*main, WM_NULL, 0, 0, SMTO_NORMAL, 200, &answer))
                break;
            Sleep(20);
        }
        EXPECT_NE(nullptr, *main);
        return texts;
    }
    void close(HWND main)
    {
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    }
    // Chooses the controller in the Controllers page's list, as the
    // player does: a change of the player's.
    void choose_controller(HWND main, int index)
    {
        HWND tabs = GetDlgItem(main, MAIN_TAB_CONTROL);
        HWND page = NULL;
        // A page chosen while start-up is still busy after its box is not
        // taken: chosen again, as a player clicks the tab again.
        ASSERT_TRUE(wait_until([&] {
            if ((page = FindWindowExA(tabs, NULL, "Controls Page", NULL)) != NULL)
                return true;
            SendMessageA(tabs, TCM_SETCURFOCUS, CONTROLLERS_TAB, 0);
            return false;
        }, 5000));
        HWND list = GetDlgItem(page, CONTROLLER_LIST);
        SendMessageA(list, CB_SETCURSEL, index, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(CONTROLLER_LIST, CBN_SELCHANGE), (LPARAM) list);
    }
};

// The name, written as it came, broke the file at the next start, and the
// start after overwrote the backup: here three starts keep the player's
// pad and bindings, warn of nothing and need no backup.
TEST_F(data_file_end_to_end, a_pad_named_with_a_line_feed_keeps_its_bindings_over_three_starts)
{
    write_dinput8_scenario(controller_line("Pad\\nBroken\\tName", FIRST_START_PAD, FIRST_START_PAD_MODEL) +
                           "axis 0 0 65535\naxis 4 0 65535\n");
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    close(main);
    std::string file = data_file_bytes();
    file = replaced(file, "PLAYER 1:\"0000000000,00000,0000,000,0,00,00,00,00,0,0\":-1\r\n", PAD_IN_FILE);
    size_t keys = player_2_keys(file);
    ASSERT_NE(std::string::npos, keys);
    file = file.substr(0, keys) + replaced(file.substr(keys), PLAYER_2_DEFAULT_ACCELERATE, PLAYER_2_ACCELERATE);
    ASSERT_TRUE(write_file_bytes(path, file));
    // An older backup, which must survive whatever happens.
    ASSERT_TRUE(write_file_bytes(path + ".bak", "an older backup"));

    for (int run = 1; run <= 3; run++)
    {
        SCOPED_TRACE(run);
        EXPECT_EQ(std::vector<std::string>{}, start(&main));
        close(main);
        std::string bytes = data_file_bytes();
        EXPECT_NE(std::string::npos, bytes.find(PAD_IN_FILE));
        EXPECT_NE(std::string::npos, bytes.find(":\"Pad Broken Name\":0\r\n"));
        EXPECT_NE(std::string::npos, bytes.find(PLAYER_2_ACCELERATE, player_2_keys(bytes)));
        EXPECT_EQ("an older backup", read_file_bytes(path + ".bak"));
        EXPECT_FALSE(file_exists(path + ".bak2"));
    }
}

// A cut in the second player's keyboard map, after "Accelerate": the
// actions the file no longer provides take the player's defaults (not
// "UNMAPPED"), the damaged file is kept as the backup, and the player who
// had chosen a joystick still has it.
TEST_F(data_file_end_to_end, a_damaged_file_leaves_no_player_without_brake_or_steering)
{
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    choose_controller(main, 1);
    close(main);
    std::string file = data_file_bytes();
    size_t keys = player_2_keys(file);
    ASSERT_NE(std::string::npos, keys);
    std::string damaged = file.substr(0, keys) + replaced(file.substr(keys), "\t\t\"Brake\"=\"S\"=12:31\r\n", "\t\t\"Br");
    ASSERT_TRUE(write_file_bytes(path, damaged));

    EXPECT_EQ(std::vector<std::string>{ "Error in controller data file: \"" + path + "\" (action list isn't correct)" },
              start(&main));
    close(main);
    EXPECT_EQ(damaged, read_file_bytes(path + ".bak"));
    EXPECT_EQ(file, data_file_bytes()) << "the second player's keys are not the defaults";
}

struct unreadable_case
{
    const char *what;
    // Makes the file unreadable; gives what undoes it.
    std::function<std::function<void(void)>(const std::string &path)> make;
    DWORD error;
};

// A file there that cannot be read is not replaced by the defaults: one
// warning with the path and the system's reason, nothing written at the
// start or at the end; once the player changes the controller the file is
// replaced, the old one kept as a backup.
TEST_F(data_file_end_to_end, an_unreadable_file_is_left_as_it_is_with_one_warning)
{
    const unreadable_case cases[] = {
        { "locked by another program", [](const std::string &path) -> std::function<void(void)> {
              HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
              EXPECT_NE(INVALID_HANDLE_VALUE, lock);
              return [lock] { CloseHandle(lock); };
          }, ERROR_SHARING_VIOLATION },
        { "a folder in its place", [](const std::string &path) -> std::function<void(void)> {
              std::string kept = path + ".aside";
              EXPECT_TRUE(MoveFileA(path.c_str(), kept.c_str()));
              EXPECT_TRUE(CreateDirectoryA(path.c_str(), NULL));
              return [path, kept] {
                  RemoveDirectoryA(path.c_str());
                  MoveFileA(kept.c_str(), path.c_str());
              };
          }, ERROR_ACCESS_DENIED },
    };
    for (const unreadable_case &c : cases)
    {
        SCOPED_TRACE(c.what);
        DeleteFileA((path + ".bak").c_str());
        // The pad chosen in the case before is not remembered: the player
        // starts on the keyboard.
        write_project_string("Player 1 Controller", "");
        std::string players = "a player's own file";
        ASSERT_TRUE(write_file_bytes(path, players));
        const std::vector<std::string> warning = { "Failed to read \"" + path + "\": " + system_error_text(c.error) };
        // Readable again while the launcher runs: closed without a change,
        // it writes nothing.
        std::function<void(void)> undo = c.make(path);
        HWND main = NULL;
        EXPECT_EQ(warning, start(&main));
        undo();
        close(main);
        EXPECT_EQ(players, read_file_bytes(path));
        EXPECT_FALSE(file_exists(path + ".bak"));

        // The keyboard chosen again changes nothing: the file stays.
        undo = c.make(path);
        EXPECT_EQ(warning, start(&main));
        undo();
        choose_controller(main, 0);
        EXPECT_EQ(players, read_file_bytes(path));
        choose_controller(main, 1);
        EXPECT_TRUE(wait_until([&] { return read_file_bytes(path).find(PAD_IN_FILE) != std::string::npos; }, 5000));
        EXPECT_EQ(players, read_file_bytes(path + ".bak"));
        EXPECT_TRUE(find_process_boxes(launcher).empty());
        close(main);
    }
}

// The file changed while the launcher is open (the player restored a
// backup, another program wrote it): a listing reads it again instead of
// writing the launcher's old copy over it; a change of the player's then
// wins, and the file it replaces is kept.
TEST_F(data_file_end_to_end, a_file_changed_while_open_is_read_again_and_kept_under_a_change)
{
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    std::string file = data_file_bytes();
    size_t keys = player_2_keys(file);
    ASSERT_NE(std::string::npos, keys);
    std::string outside = file.substr(0, keys) + replaced(file.substr(keys), PLAYER_2_DEFAULT_ACCELERATE,
                                                          PLAYER_2_ACCELERATE);
    ASSERT_TRUE(write_file_bytes(path, outside));

    PostMessageA(main, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    ASSERT_TRUE(wait_until([] { return dinput8_log_count("EnumDevices type=4 ") == 2; }, 5000)) << dinput8_log();
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
    EXPECT_EQ(outside, read_file_bytes(path));

    std::string restored = "a backup the player restored";
    ASSERT_TRUE(write_file_bytes(path, restored));
    choose_controller(main, 1);
    EXPECT_TRUE(wait_until([&] { return read_file_bytes(path).find(PAD_IN_FILE) != std::string::npos; }, 5000));
    std::string written = read_file_bytes(path);
    EXPECT_NE(std::string::npos, written.find(PLAYER_2_ACCELERATE, player_2_keys(written))) << written;
    EXPECT_EQ(restored, read_file_bytes(path + ".bak"));
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    close(main);
}

} // namespace

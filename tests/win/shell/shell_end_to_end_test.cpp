// gamecfg.exe as a player uses it, with real clicks and keys (xdotool):
// the page keys right after a box, and the game's working folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>

#include "win_test_support.h"
#include "main.h"
#include "text_holds.h"

namespace {

struct shell_end_to_end : ::testing::Test
{
    launcher_process launcher = {};
    HWND main = NULL;
    std::string game_folder = test_program_folder() + "\\..";

    void start(const std::string &working_folder = "")
    {
        launcher = start_gamecfg_at(test_program_folder() + "\\gamecfg.exe", working_folder);
        ASSERT_TRUE(launcher.started);
        main = wait_for_ready_launcher(launcher, 30000);
        ASSERT_NE(nullptr, main);
        // No window manager: give the window the X keyboard focus ourselves.
        RECT rect;
        GetWindowRect(main, &rect);
        xdotool("mousemove " + std::to_string(rect.left + 100) + " " + std::to_string(rect.top + 60));
        xdotool("search --sync --onlyvisible --name \"^Game Configuration$\" windowfocus --sync");
    }
    void close()
    {
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    }
    void SetUp() override
    {
        delete_project_key();
        DeleteFileA((game_folder + "\\trundle.log").c_str());
    }
    void TearDown() override { kill_process(launcher); }
};

// Each chord as a player types it, Ctrl let go after each: the launcher
// judges each Page Down by the state of Ctrl when it was typed.
TEST_F(shell_end_to_end, each_ctrl_page_down_after_the_run_game_box_moves_one_page)
{
    ASSERT_NO_FATAL_FAILURE(start());
    std::string game = game_folder + "\\trundle.exe";
    ASSERT_TRUE(MoveFileA(game.c_str(), (game + ".away").c_str()));
    click_at_centre_of(GetDlgItem(main, MAIN_RUN_GAME_BUTTON));
    foreign_box box = {};
    bool shown = wait_for_process_box(launcher, 10000, &box);
    MoveFileA((game + ".away").c_str(), game.c_str());
    ASSERT_TRUE(shown);
    EXPECT_EQ("Failed to run the game", box.text);
    click_at_centre_of(GetDlgItem(box.window, IDOK));
    ASSERT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000));

    // At once, as a player types: the box may still be returning.
    for (int expected = 1; expected <= 4; expected++)
    {
        xdotool("key ctrl+Next");
        EXPECT_TRUE(wait_until([&] { return shown_page(main) == expected; }, 3000))
            << "press " << expected << " shows page " << shown_page(main);
        Sleep(200);
        EXPECT_EQ(expected, shown_page(main)) << "one press, one page";
    }
    xdotool("key ctrl+Prior");
    EXPECT_TRUE(wait_until([&] { return shown_page(main) == 3; }, 3000)) << shown_page(main);
    close();
}

// Enter presses the default button, "OK", wherever the focus is on a page:
// the settings are saved (a wrong-typed one is written with its right type)
// and the launcher closes.
TEST_F(shell_end_to_end, enter_saves_and_closes_as_ok_does)
{
    write_project_value("Display Adapter", REG_DWORD, std::string("\x01\0\0\0", 4));
    ASSERT_NO_FATAL_FAILURE(start());
    xdotool("key Tab");
    xdotool("key Return");
    ASSERT_EQ(0, wait_for_exit(launcher, 15000));
    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(read_project_value("Display Adapter", &type, &bytes));
    EXPECT_EQ((DWORD) REG_SZ, type);
}

// A clicked button keeps the focus: Enter presses it again, as in a dialog
// box, rather than "OK".
TEST_F(shell_end_to_end, enter_presses_the_focused_button_not_ok)
{
    ASSERT_NO_FATAL_FAILURE(start());
    std::string log_path = game_folder + "\\trundle.log";
    click_at_centre_of(GetDlgItem(main, MAIN_RUN_GAME_BUTTON));
    ASSERT_TRUE(wait_until([&] { return !read_file_bytes(log_path).empty(); }, 10000));
    ASSERT_TRUE(wait_until([&] { return DeleteFileA(log_path.c_str()) != 0; }, 5000));
    xdotool("key Return");
    EXPECT_TRUE(wait_until([&] { return !read_file_bytes(log_path).empty(); }, 10000))
        << "Enter did not start the game again";
    EXPECT_EQ((DWORD) WAIT_TIMEOUT, WaitForSingleObject(launcher.info.hProcess, 0)) << "the launcher closed";
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    close();
}

// Started from another working folder (a shortcut's), the launcher starts
// the game in its own folder, where a normal start puts it.
TEST_F(shell_end_to_end, run_game_starts_the_game_in_the_launchers_folder)
{
    ASSERT_NO_FATAL_FAILURE(start(game_folder + "\\data"));
    click_at_centre_of(GetDlgItem(main, MAIN_RUN_GAME_BUTTON));
    std::string log;
    EXPECT_TRUE(wait_until([&] { return !(log = read_file_bytes(game_folder + "\\trundle.log")).empty(); },
                           10000));
    char config[MAX_PATH];
    GetFullPathNameA(test_program_folder().c_str(), MAX_PATH, config, NULL);
    EXPECT_TRUE(text_holds(log, "folder [" + std::string(config) + "]")) << log;
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    close();
}

} // namespace

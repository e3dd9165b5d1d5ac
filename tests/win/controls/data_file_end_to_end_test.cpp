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
#include "ctrl_db.h"
#include "main.h"
#include "win_test_support.h"
#include "text_holds.h"

namespace {

// The Controllers page's place among the tabs.
const int CONTROLLERS_TAB = 3;
// FIRST_START_PAD as the data file writes it.
const char PAD_IN_FILE[] = "PLAYER 1:\"61453,4660,22136,0,0,0,0,0,0,0,5\":0\r\n";
// Player 2's Accelerate line: as the shipped database binds it, and with
// Z as the player has it.
std::string player_2_default_accelerate(void)
{
    return keyboard_binding_line(shipped_key(1, KEYBOARD_ACCELERATE));
}
const char PLAYER_2_ACCELERATE[] = "\t\t\"Accelerate\"=\"Z\"=12:44\r\n";

// Where player 2's keyboard bindings begin in the file.
size_t player_2_keys(const std::string &file)
{
    size_t player = file.find("PLAYER 2:");
    return player == std::string::npos ? player : file.find("KEYBOARD MAPPINGS:", player);
}

struct data_file_end_to_end : first_start_test
{
    // Starts gamecfg.exe and waits until its loop runs and at least this
    // many boxes came (one may follow another); the boxes it showed
    // meanwhile are closed and their texts given.
    std::vector<std::string> start(HWND *main, size_t boxes = 0)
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
            if (*main && texts.size() >= boxes && find_process_boxes(launcher).empty() &&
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
    // A change of the player's (the pad chosen) while another program
    // holds the file open for reading, longer than the launcher waits:
    // the file's bytes before it, and the box that tells it.
    void change_while_held(HWND main, HANDLE *hold, std::string *before, foreign_box *box)
    {
        *before = data_file_bytes();
        *hold = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, *hold);
        choose_controller(main, 1);
        ASSERT_TRUE(wait_for_process_box(launcher, 10000, box));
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
        // Not waited for: a box it shows would wait for this thread. The
        // launcher answers the second message once the choice is handled
        // or its box is up.
        SendNotifyMessageA(page, WM_COMMAND, MAKEWPARAM(CONTROLLER_LIST, CBN_SELCHANGE), (LPARAM) list);
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(page, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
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
    file = file.substr(0, keys) + replaced(file.substr(keys), player_2_default_accelerate(), PLAYER_2_ACCELERATE);
    ASSERT_TRUE(write_file_bytes(path, file));
    // An older backup, which must survive whatever happens.
    ASSERT_TRUE(write_file_bytes(path + ".bak", "an older backup"));

    for (int run = 1; run <= 3; run++)
    {
        SCOPED_TRACE(run);
        EXPECT_EQ(std::vector<std::string>{}, start(&main));
        close(main);
        std::string bytes = data_file_bytes();
        EXPECT_TRUE(text_holds(bytes, PAD_IN_FILE));
        EXPECT_TRUE(text_holds(bytes, ":\"Pad Broken Name\":0\r\n"));
        EXPECT_TRUE(text_holds(bytes, PLAYER_2_ACCELERATE, player_2_keys(bytes)));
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

    EXPECT_EQ(std::vector<std::string>{ "Error in controller data file: \"" + path + "\" (action list isn't correct)"
                                        "\n\nThe damaged file is kept as \"" + path + ".bak\". What could not be read "
                                        "gets the default bindings." },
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

// Held open without sharing, as a virus scanner or a backup program may:
// it can be neither read nor renamed.
std::function<void(void)> hold_without_sharing(const std::string &path)
{
    HANDLE hold = CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    EXPECT_NE(INVALID_HANDLE_VALUE, hold);
    return [hold] { CloseHandle(hold); };
}

const char READ_AGAIN[] = "\n\nThe file is left as it is. Until it can be read the launcher shows the default "
                          "bindings; it reads the file again before it saves a change.";
// What the system says of a file that another program reads while it is
// replaced: Windows and Wine give different errors.
std::string failed_to_write(const std::string &path, const std::string &text)
{
    std::string reason = system_error_text(ERROR_SHARING_VIOLATION);
    return "Failed to write to \"" + path + "\": " + reason + text;
}
bool same_but_for_the_reason(const std::string &expected, const std::string &actual)
{
    std::string sharing = system_error_text(ERROR_SHARING_VIOLATION);
    std::string other = expected;
    size_t at = other.find(sharing);
    if (at != std::string::npos)
        other.replace(at, sharing.size(), system_error_text(ERROR_ACCESS_DENIED));
    return actual == expected || actual == other;
}

const char RETRIED[] = "\n\nThe launcher keeps the bindings and tries again at the next change, and when it closes "
                       "or starts the game.";

// A file there that cannot be read at the start is not replaced by the
// defaults: one warning with the path, the system's reason and what
// happens next, nothing written at the start or at the end; readable
// again, it is read before the player's change, which then keeps every
// binding of the player's.
TEST_F(data_file_end_to_end, an_unreadable_file_is_read_again_before_a_change)
{
    const unreadable_case cases[] = {
        { "held by another program", hold_without_sharing, ERROR_SHARING_VIOLATION },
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
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    close(main);
    std::string file = data_file_bytes();
    size_t keys = player_2_keys(file);
    ASSERT_NE(std::string::npos, keys);
    // The player's own bindings.
    const std::string players = file.substr(0, keys) + replaced(file.substr(keys), player_2_default_accelerate(),
                                                                 PLAYER_2_ACCELERATE);
    for (const unreadable_case &c : cases)
    {
        SCOPED_TRACE(c.what);
        DeleteFileA((path + ".bak").c_str());
        // The pad chosen in the case before is not remembered: the player
        // starts on the keyboard.
        write_project_string("Player 1 Controller", "");
        ASSERT_TRUE(write_file_bytes(path, players));
        const std::vector<std::string> warning = {
            "Failed to read \"" + path + "\": " + system_error_text(c.error) + READ_AGAIN };
        // Readable again while the launcher runs: closed without a change,
        // it writes nothing.
        std::function<void(void)> undo = c.make(path);
        EXPECT_EQ(warning, start(&main));
        undo();
        close(main);
        EXPECT_EQ(players, read_file_bytes(path));
        EXPECT_FALSE(file_exists(path + ".bak"));

        // The keyboard chosen again changes nothing: the file stays; the
        // pad chosen is written with the player's other bindings.
        undo = c.make(path);
        EXPECT_EQ(warning, start(&main));
        undo();
        choose_controller(main, 0);
        EXPECT_EQ(players, read_file_bytes(path));
        choose_controller(main, 1);
        EXPECT_TRUE(wait_until([&] { return read_file_bytes(path).find(PAD_IN_FILE) != std::string::npos; }, 5000));
        std::string written = read_file_bytes(path);
        EXPECT_TRUE(text_holds(written, PLAYER_2_ACCELERATE, player_2_keys(written))) << written;
        EXPECT_FALSE(file_exists(path + ".bak"));
        EXPECT_TRUE(find_process_boxes(launcher).empty());
        close(main);
    }
}

// Still held when the player changes something: it can be neither read nor
// kept, so it is not written over; the box says so, and the change waits.
// Let go, the file is kept as a backup (the box says where) before the
// launcher's end writes the change.
TEST_F(data_file_end_to_end, a_file_held_at_the_start_and_at_a_change_is_kept_before_it_is_written)
{
    const std::string players = "a file the launcher never read";
    ASSERT_TRUE(write_file_bytes(path, players));
    std::function<void(void)> let_go = hold_without_sharing(path);
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{ "Failed to read \"" + path + "\": " +
                                        system_error_text(ERROR_SHARING_VIOLATION) + READ_AGAIN },
              start(&main));
    choose_controller(main, 1);
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(launcher, 10000, &box));
    EXPECT_EQ("Failed to read \"" + path + "\": " + system_error_text(ERROR_SHARING_VIOLATION) +
              "\n\nThe file is left as it is." + RETRIED, box.text);
    let_go();
    EXPECT_EQ(players, read_file_bytes(path));
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);

    PostMessageA(main, WM_COMMAND, MAIN_OK_BUTTON, 0);
    ASSERT_TRUE(wait_for_process_box(launcher, 10000, &box));
    EXPECT_EQ("The file that could not be read is kept as \"" + path + ".bak\".", box.text);
    EXPECT_EQ(players, read_file_bytes(path + ".bak"));
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    EXPECT_TRUE(text_holds(data_file_bytes(), PAD_IN_FILE));
}

// Held by a program that reads it (the game, a virus scanner) when a change
// is written, for longer than the launcher waits: the change is kept and
// tried again; "Run Game" tells the player before the game starts, and the
// end writes it once the file is free.
TEST_F(data_file_end_to_end, a_write_that_failed_is_tried_again_until_the_end)
{
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    std::string before;
    HANDLE hold = INVALID_HANDLE_VALUE;
    foreign_box box = {};
    ASSERT_NO_FATAL_FAILURE(change_while_held(main, &hold, &before, &box));
    EXPECT_PRED2(same_but_for_the_reason, failed_to_write(path, RETRIED), box.text);
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(before, data_file_bytes());

    const std::string game_log = test_program_folder() + "\\..\\trundle.log";
    DeleteFileA(game_log.c_str());
    PostMessageA(main, WM_COMMAND, MAIN_RUN_GAME_BUTTON, 0);
    ASSERT_TRUE(wait_for_process_box(launcher, 10000, &box));
    EXPECT_PRED2(same_but_for_the_reason,
                 failed_to_write(path, "\n\nThe game starts with the bindings that the file held before."), box.text);
    EXPECT_FALSE(file_exists(game_log)) << "the game started before the player was told";
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wait_until([&] { return file_exists(game_log); }, 10000)) << "the game did not start";
    DeleteFileA(game_log.c_str());
    EXPECT_EQ(before, data_file_bytes());

    CloseHandle(hold);
    PostMessageA(main, WM_COMMAND, MAIN_OK_BUTTON, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    EXPECT_TRUE(text_holds(data_file_bytes(), PAD_IN_FILE));
    EXPECT_FALSE(file_exists(path + ".new"));
}

// Still held at the end: the player is told that the launcher closes
// without the change, before it ends.
TEST_F(data_file_end_to_end, a_write_still_failing_at_the_end_is_told)
{
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    std::string before;
    HANDLE hold = INVALID_HANDLE_VALUE;
    foreign_box box = {};
    ASSERT_NO_FATAL_FAILURE(change_while_held(main, &hold, &before, &box));
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_for_process_box(launcher, 10000, &box));
    EXPECT_PRED2(same_but_for_the_reason,
                 failed_to_write(path, "\n\nThe launcher closes without saving the changes to the bindings."), box.text);
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    CloseHandle(hold);
    EXPECT_EQ(before, data_file_bytes());
}

// The player set the file read-only to keep his bindings: it is neither
// replaced nor stripped of the attribute, and he is told once why the
// change is not saved.
TEST_F(data_file_end_to_end, a_read_only_file_is_not_written)
{
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    close(main);
    std::string before = data_file_bytes();
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    choose_controller(main, 1);
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(launcher, 10000, &box));
    EXPECT_EQ("\"" + path + "\" is read-only, so the launcher does not change it: the changes to the bindings are not "
              "saved. Clear its read-only attribute to save them.", box.text);
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000));
    choose_controller(main, 0);
    choose_controller(main, 1);
    close(main);
    EXPECT_EQ(before, data_file_bytes());
    DWORD attributes = GetFileAttributesA(path.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY));
}

// A ".new" that a launcher ended in the middle of a write left is removed
// by the next start, which writes nothing.
TEST_F(data_file_end_to_end, a_start_removes_a_new_file_left_by_a_killed_launcher)
{
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    close(main);
    ASSERT_TRUE(write_file_bytes(path + ".new", data_file_bytes().substr(0, 100)));
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    EXPECT_FALSE(file_exists(path + ".new"));
    close(main);
}

// Another program empties or cuts the file while the launcher is open: at
// the next listing the cut file is kept as a backup, and the launcher
// writes the bindings it had, not the defaults.
TEST_F(data_file_end_to_end, a_file_cut_while_open_gets_back_the_launchers_bindings)
{
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    choose_controller(main, 1);
    std::string file = data_file_bytes();
    size_t keys = player_2_keys(file);
    ASSERT_NE(std::string::npos, keys);
    file = file.substr(0, keys) + replaced(file.substr(keys), player_2_default_accelerate(), PLAYER_2_ACCELERATE);
    ASSERT_TRUE(write_file_bytes(path, file));
    // Read again as it is now.
    PostMessageA(main, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    ASSERT_TRUE(wait_until([] { return dinput8_log_count("EnumDevices type=4 ") == 2; }, 5000)) << dinput8_log();
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
    ASSERT_EQ(file, data_file_bytes());

    const std::string cuts[] = { "", file.substr(0, player_2_keys(file) + 40) };
    for (size_t i = 0; i < 2; i++)
    {
        SCOPED_TRACE(i);
        std::string backup = data_file_backup_path((int) i + 1);
        ASSERT_TRUE(write_file_bytes(path, cuts[i]));
        PostMessageA(main, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        foreign_box box = {};
        ASSERT_TRUE(wait_for_process_box(launcher, 10000, &box));
        EXPECT_EQ(0u, box.text.rfind("Error in controller data file: \"" + path + "\"", 0)) << box.text;
        EXPECT_TRUE(text_holds(box.text, "\n\nThe damaged file is kept as \"" + backup +
                                   "\". The launcher writes the bindings it had.")) << box.text;
        SendMessageA(box.window, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(wait_until([&] { return data_file_bytes() == file; }, 5000));
        EXPECT_EQ(cuts[i], read_file_bytes(backup));
    }
    close(main);
    EXPECT_EQ(file, data_file_bytes());
}

// All nine backup names taken: another program's version, written over by
// a change of the player's, takes the place of the oldest backup, and the
// player is told where it went.
TEST_F(data_file_end_to_end, with_nine_backups_the_oldest_gives_way_to_another_programs_version)
{
    HWND main = NULL;
    EXPECT_EQ(std::vector<std::string>{}, start(&main));
    for (int n = 1; n <= NUM_DATA_FILE_BACKUPS; n++)
    {
        ASSERT_TRUE(write_file_bytes(data_file_backup_path(n), "backup " + std::to_string(n)));
        // The third is the oldest.
        HANDLE file = CreateFileA(data_file_backup_path(n).c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0,
                                  NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        FILETIME time = { n == 3 ? 1000u : 2000u + n, 0x01D00000u };
        EXPECT_TRUE(SetFileTime(file, NULL, NULL, &time));
        CloseHandle(file);
    }
    const std::string theirs = "another program's version";
    ASSERT_TRUE(write_file_bytes(path, theirs));
    choose_controller(main, 1);
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(launcher, 10000, &box));
    EXPECT_EQ("The file that another program changed is kept as \"" + data_file_backup_path(3) +
              "\". It takes the place of the oldest of the nine backups.", box.text);
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wait_until([&] { return data_file_bytes().find(PAD_IN_FILE) != std::string::npos; }, 5000));
    EXPECT_EQ(theirs, read_file_bytes(data_file_backup_path(3)));
    for (int n : { 1, 2, 4, 5, 6, 7, 8, 9 })
        EXPECT_EQ("backup " + std::to_string(n), read_file_bytes(data_file_backup_path(n)));
    close(main);
}

// The size of a file, or -1 when it is not there.
long long file_size(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return ((long long) data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

// The launcher killed while it copies a damaged file to its backup: no
// backup is left that is not whole (none then, or the whole one), and the
// next start removes the rest of the copy and keeps the file whole. The
// file is large so that the copy takes a while; a kill that lands before
// or after the copy is tried again.
TEST_F(data_file_end_to_end, a_kill_during_the_copy_to_a_backup_leaves_no_cut_backup)
{
    const std::string damaged = "PLAYER 2:\r\n" + std::string(64 << 20, '#');
    const std::string backup = path + ".bak";
    bool during_the_copy = false;
    for (int attempt = 1; attempt <= 8 && !during_the_copy; attempt++)
    {
        SCOPED_TRACE(attempt);
        DeleteFileA(backup.c_str());
        DeleteFileA((path + ".new").c_str());
        ASSERT_TRUE(write_file_bytes(path, damaged));
        // Not waited for: the copy is made before the launcher is idle.
        std::string command = "\"" + test_program_folder() + "\\gamecfg.exe\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        launcher = {};
        launcher.started = CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL,
                                          test_program_folder().c_str(), &startup, &launcher.info) != 0;
        ASSERT_TRUE(launcher.started);
        // Killed as soon as the copy is seen under way.
        DWORD begin = GetTickCount();
        long long copied = -1;
        while (GetTickCount() - begin < 60000)
        {
            long long sizes[2] = { file_size(path + ".new"), file_size(backup) };
            if (sizes[0] > 0 || sizes[1] > 0)
            {
                copied = sizes[0] > 0 ? sizes[0] : sizes[1];
                break;
            }
            if (WaitForSingleObject(launcher.info.hProcess, 0) == WAIT_OBJECT_0)
                break;
        }
        kill_process(launcher);
        long long left = file_size(backup);
        EXPECT_TRUE(left == -1 || left == (long long) damaged.size()) << "a cut backup of " << left << " bytes";
        if (left == (long long) damaged.size())
        {
            EXPECT_TRUE(read_file_bytes(backup) == damaged);
        }
        long long rest = file_size(path + ".new");
        during_the_copy = (rest > 0 && rest < (long long) damaged.size())
                          || (left > 0 && left < (long long) damaged.size())
                          || (copied > 0 && copied < (long long) damaged.size() && left == -1);
        EXPECT_TRUE(read_file_bytes(path) == damaged) << "the damaged file itself changed";
    }
    EXPECT_TRUE(during_the_copy) << "no kill landed during the copy";

    HWND main = NULL;
    EXPECT_EQ(1u, start(&main, 1).size());
    close(main);
    EXPECT_FALSE(file_exists(path + ".new"));
    EXPECT_TRUE(read_file_bytes(backup) == damaged);
    EXPECT_EQ(0u, data_file_bytes().find("PLAYER 1:"));
}

// A damaged file whose rewrite fails at the start (another program reads it
// just then): the damage, and where the damaged file went, is told first,
// then the failed write.
TEST_F(data_file_end_to_end, a_damaged_start_whose_rewrite_fails_tells_the_damage_first)
{
    ASSERT_TRUE(write_file_bytes(path, "PLAYER 2:\r\n"));
    HANDLE hold = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hold);
    HWND main = NULL;
    std::vector<std::string> boxes = start(&main, 2);
    CloseHandle(hold);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Error in controller data file: \"" + path + "\"\n\nThe damaged file is kept as \"" + path +
              ".bak\". What could not be read gets the default bindings.", boxes[0]);
    EXPECT_PRED2(same_but_for_the_reason, failed_to_write(path, RETRIED), boxes[1]);
    EXPECT_EQ("PLAYER 2:\r\n", read_file_bytes(path + ".bak"));
    // Written by the end.
    close(main);
    EXPECT_EQ(0u, data_file_bytes().find("PLAYER 1:"));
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
    std::string outside = file.substr(0, keys) + replaced(file.substr(keys), player_2_default_accelerate(),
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
    EXPECT_TRUE(text_holds(written, PLAYER_2_ACCELERATE, player_2_keys(written))) << written;
    EXPECT_EQ(restored, read_file_bytes(path + ".bak"));
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    close(main);
}

} // namespace

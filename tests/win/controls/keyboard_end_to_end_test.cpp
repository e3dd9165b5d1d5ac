// End to end on Wine's own DirectInput and the X keyboard: gamecfg.exe as
// a player runs it, driven with xdotool; a key bound in the Controller
// Configuration window ends up in "ctrllers.dat".
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string>

#include "ctrl_cfg.h"
#include "ctrl_db.h"
#include "ctrl_file.h"
#include "win_test_support.h"

namespace {

HWND child_with_text(HWND parent, const char *text)
{
    std::vector<HWND> found = find_child_windows(parent, NULL, text, true);
    return found.empty() ? NULL : found[0];
}

HWND config_window_of(const launcher_process &process)
{
    std::vector<HWND> found = find_process_windows(process.info.dwProcessId, "CTRL_CFG_WINDOW", NULL);
    return found.empty() ? NULL : found[0];
}

// The text of a cell of a list view in another process: the request and
// its text buffer must live in that process.
std::string remote_list_text(HWND list, int row, int column)
{
    DWORD process_id = 0;
    GetWindowThreadProcessId(list, &process_id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (!process)
        return "(no access)";
    char *remote = (char *) VirtualAllocEx(process, NULL, 4096, MEM_COMMIT, PAGE_READWRITE);
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = remote + sizeof item;
    item.cchTextMax = 256;
    WriteProcessMemory(process, remote, &item, sizeof item, NULL);
    SendMessageA(list, LVM_GETITEMTEXTA, row, (LPARAM) remote);
    char text[257] = "";
    ReadProcessMemory(process, remote + sizeof item, text, 256, NULL);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return text;
}

// Starts gamecfg.exe without a data file, opens the Controllers page with
// Ctrl+Page Down and the first player's keyboard configuration with a
// click, and selects the first row ("Accelerate") with another.
HWND open_keyboard_configuration(launcher_process &launcher, HWND *main_out, const std::string &path)
{
    DeleteFileA(path.c_str());
    launcher = start_gamecfg();
    if (!launcher.started)
        return NULL;
    HWND main = wait_for_main_window(launcher, 30000);
    *main_out = main;
    if (!main)
        return NULL;
    EXPECT_TRUE(wait_until([&] { return file_exists(path); }, 10000)) << "start-up writes the data file";

    // No window manager: give the window the X keyboard focus ourselves,
    // with the pointer over it too.
    RECT main_rect;
    GetWindowRect(main, &main_rect);
    xdotool("mousemove " + std::to_string(main_rect.left + 100) + " " + std::to_string(main_rect.top + 60));
    xdotool("search --sync --onlyvisible --name \"^Game Configuration$\" windowfocus --sync");
    // Ctrl is held through all three: the launcher asks for the Ctrl key's
    // state when it handles each Page Down, by which time a quick
    // ctrl+Next may have let Ctrl go already.
    xdotool("keydown ctrl");
    for (int i = 0; i < 3; i++)
    {
        xdotool("key Next");
        Sleep(150);
    }
    xdotool("keyup ctrl");
    HWND configure = NULL;
    if (!wait_until([&] { return (configure = child_with_text(main, "Configure controls")) != NULL; }, 5000))
        return NULL;
    click_at_centre_of(configure);

    HWND window = NULL;
    if (!wait_until([&] { return (window = config_window_of(launcher)) != NULL; }, 5000))
        return NULL;
    Sleep(300);
    HWND list = GetDlgItem(window, ACTION_LIST);
    HWND header = FindWindowExA(list, NULL, "SysHeader32", NULL);
    if (!header)
        return NULL;
    RECT list_rect, header_rect;
    GetWindowRect(list, &list_rect);
    GetWindowRect(header, &header_rect);
    // The first row lies just below the header.
    xdotool("mousemove " + std::to_string(list_rect.left + 40) + " " + std::to_string(header_rect.bottom + 6) +
            " click 1");
    EXPECT_TRUE(wait_until([&] { return SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0) == 0; }, 3000));
    return window;
}

std::string data_file_path(void)
{
    char path[MAX_PATH];
    get_controller_data_file_path(path, sizeof path);
    return path;
}

class keyboard_end_to_end : public ::testing::Test
{
protected:
    std::string path = data_file_path();
    launcher_process launcher = {};
    HWND main = NULL;
    HWND window = NULL;

    void SetUp() override
    {
        window = open_keyboard_configuration(launcher, &main, path);
        ASSERT_NE(nullptr, window);
    }
    // A launcher left running would hold the test run until its time-out.
    void TearDown() override { kill_process(launcher); }
};

TEST_F(keyboard_end_to_end, a_key_typed_in_the_capture_reaches_the_data_file)
{
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);

    // Enter starts the capture; the key typed while it waits is taken
    // (Enter is let go only afterwards, so its release is not).
    xdotool("keydown Return");
    EXPECT_TRUE(wait_until([&] { return !IsWindowEnabled(assign); }, 5000)) << "no capture started";
    Sleep(300);
    xdotool("key q");
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 5000)) << "the capture did not end";
    xdotool("keyup Return");

    click_at_centre_of(GetDlgItem(window, OK_BUTTON));
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));

    std::string file = read_file_bytes(path);
    size_t second_player = file.find("PLAYER 2:");
    size_t binding = file.find("\t\t\"Accelerate\"=\"Q\"=12:16\r\n");
    EXPECT_NE(std::string::npos, binding) << file;
    EXPECT_LT(binding, second_player) << "the first player's keyboard";
}

// Each key a player presses for a capture is the binding and nothing else:
// Delete does not remove it, Enter starts no second capture, Escape only
// cancels; and Escape then closes the window by itself.
TEST_F(keyboard_end_to_end, keys_of_the_window_pressed_in_a_capture_are_bindings)
{
    HWND list = GetDlgItem(window, ACTION_LIST);
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    std::string change_view = remote_list_text(list, 2, 1);
    EXPECT_EQ("Right Shift", change_view);

    struct capture_case
    {
        int row;
        const char *key;       // typed while the capture waits
        const char *shown;     // the row's control text afterwards
    };
    const capture_case cases[] = {
        { 0, "Delete", "Delete" },
        { 1, "Return", "Return" },
        { 2, "Escape", "Right Shift" },
    };
    for (const capture_case &c : cases)
    {
        if (c.row > 0)
            xdotool("key Down");
        EXPECT_TRUE(wait_until([&] { return SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0) == c.row; }, 3000))
            << c.key;
        // Enter, pressed and let go, starts the capture, which then takes
        // the next key pressed.
        xdotool("key Return");
        EXPECT_TRUE(wait_until([&] { return !IsWindowEnabled(assign); }, 5000)) << c.key << ": no capture started";
        Sleep(300);
        xdotool(std::string("key ") + c.key);
        EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 5000))
            << c.key << ": the capture did not end";
        // Time for a stray command to act.
        Sleep(700);
        EXPECT_EQ(c.shown, remote_list_text(list, c.row, 1)) << c.key;
        EXPECT_TRUE(IsWindowEnabled(list) && IsWindowEnabled(assign)) << c.key << ": a second capture started";
        EXPECT_EQ(window, config_window_of(launcher)) << c.key << ": the window closed";
    }

    // Outside a capture Escape closes the window by itself.
    xdotool("key Escape");
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000)) << "Escape did not close";
    Sleep(300);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));

    std::string file = read_file_bytes(path);
    size_t bindings = file.find("\t\t\"Accelerate\"=\"Delete\"=12:211\r\n\t\t\"Brake\"=\"Return\"=12:28\r\n"
                                "\t\t\"Change View\"=\"Right Shift\"=12:54\r\n");
    EXPECT_NE(std::string::npos, bindings) << file;
    EXPECT_LT(bindings, file.find("PLAYER 2:")) << "the first player's keyboard";
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// A second start of gamecfg.exe while one is open: the real program,
// started as a player's double click does.
#include <gtest/gtest.h>

#include <windows.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ctrl_file.h"
#include "win_test_support.h"

namespace {

std::string data_file_path(void)
{
    char path[MAX_PATH];
    get_controller_data_file_path(path, sizeof path);
    return path;
}

// Every value under the project key: name to type and bytes.
std::map<std::string, std::string> project_values(void)
{
    std::map<std::string, std::string> values;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vornhale\\Ostrelle", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; i++)
    {
        char name[256];
        BYTE data[1024];
        DWORD name_size = sizeof name, data_size = sizeof data, type = 0;
        if (RegEnumValueA(key, i, name, &name_size, NULL, &type, data, &data_size) != ERROR_SUCCESS)
            break;
        values[name] = std::to_string(type) + ":" + std::string((const char *) data, data_size);
    }
    RegCloseKey(key);
    return values;
}

BOOL CALLBACK add_launcher_window(HWND window, LPARAM lparam)
{
    char name[32];
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "Main Window") == 0 && IsWindowVisible(window))
        ((std::vector<HWND> *) lparam)->push_back(window);
    return TRUE;
}

// The launchers' main windows on the screen, whichever process has them.
std::vector<HWND> launcher_windows(void)
{
    std::vector<HWND> found;
    EnumWindows(add_launcher_window, (LPARAM) &found);
    return found;
}

// Started without waiting for it to be idle, as two quick clicks start two.
launcher_process start_now(void)
{
    launcher_process process = {};
    std::string command = "\"" + test_program_folder() + "\\gamecfg.exe\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    process.started = CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL,
                                     test_program_folder().c_str(), &startup, &process.info) != 0;
    return process;
}

bool has_ended(const launcher_process &process)
{
    return WaitForSingleObject(process.info.hProcess, 0) == WAIT_OBJECT_0;
}

struct single_launcher : ::testing::Test
{
    launcher_process first = {}, second = {};

    void SetUp() override
    {
        delete_project_key();
        DeleteFileA(data_file_path().c_str());
    }
    void TearDown() override
    {
        kill_process(second);
        kill_process(first);
    }
    HWND wait_ready(launcher_process &process)
    {
        return wait_for_ready_launcher(process, 30000);
    }
};

// The first launcher is minimised and in German (so its caption is not
// "Game Configuration"). The second start ends with 0 without a window of
// its own and restores the first; it writes nothing, although a start
// would rewrite a wrong-typed setting and the missing "ctrllers.dat".
TEST_F(single_launcher, a_second_start_restores_the_first_and_ends)
{
    write_project_dword("Language", LANG_GERMAN);
    first = start_now();
    ASSERT_TRUE(first.started);
    HWND main = wait_ready(first);
    ASSERT_NE(nullptr, main);
    char caption[128] = "";
    GetWindowTextA(main, caption, sizeof caption);
    EXPECT_STRNE("Game Configuration", caption);
    ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(wait_until([&] { return IsIconic(main) != 0; }, 5000));

    write_project_dword("Display Adapter", 1);
    ASSERT_TRUE(DeleteFileA(data_file_path().c_str()));
    std::map<std::string, std::string> before = project_values();

    second = start_now();
    ASSERT_TRUE(second.started);
    bool own_window = false;
    ASSERT_TRUE(wait_until([&] {
        own_window = own_window || !find_process_windows(second.info.dwProcessId, NULL, NULL).empty();
        return has_ended(second);
    }, 15000)) << "the second start did not end";
    EXPECT_EQ(0, wait_for_exit(second, 1000));
    EXPECT_FALSE(own_window) << "the second start showed a window";

    EXPECT_TRUE(wait_until([&] { return !IsIconic(main); }, 5000)) << "the first launcher stays minimised";
    EXPECT_EQ(main, GetForegroundWindow());
    EXPECT_EQ(1u, launcher_windows().size());
    EXPECT_EQ(before, project_values());
    EXPECT_FALSE(file_exists(data_file_path()));
    EXPECT_TRUE(find_process_boxes(first).empty());

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(first, 15000));
}

// The start-up warning about a damaged data file is up (the main window
// behind it disabled) when the launcher is started again: the second start
// brings forward the box, which a player answers with Return, not the
// window that takes no input.
TEST_F(single_launcher, a_second_start_while_a_start_up_warning_is_up_brings_the_box_forward)
{
    FILE *file = fopen(data_file_path().c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fputs("PLAYER 2:\"0000000000,00000,0000,000,0,00,00,00,00,0,0\":-1\r\n{\r\n", file);
    fclose(file);
    first = start_now();
    ASSERT_TRUE(first.started);
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(first, 30000, &box));
    HWND main = wait_for_main_window(first, 5000);
    ASSERT_NE(nullptr, main);

    second = start_now();
    ASSERT_TRUE(second.started);
    EXPECT_EQ(0, wait_for_exit(second, 15000));
    EXPECT_TRUE(wait_until([&] { return GetForegroundWindow() == box.window; }, 5000)) << describe_input_state(main);
    xdotool("key Return");
    EXPECT_TRUE(wait_until([&] { return find_process_boxes(first).empty(); }, 5000))
        << "Return did not answer the box; " << describe_input_state(main);
    EXPECT_NE(nullptr, wait_ready(first));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(first, 15000));
    DeleteFileA((data_file_path() + ".bak").c_str());
}

// A double click too many: two starts at the same moment leave one
// launcher, and neither shows a box.
TEST_F(single_launcher, two_starts_at_once_leave_one_launcher)
{
    first = start_now();
    second = start_now();
    ASSERT_TRUE(first.started && second.started);
    ASSERT_TRUE(wait_until([&] { return has_ended(first) || has_ended(second); }, 30000))
        << "both launchers run";
    launcher_process &ended = has_ended(first) ? first : second;
    launcher_process &running = has_ended(first) ? second : first;
    EXPECT_EQ(0, wait_for_exit(ended, 1000));
    HWND main = wait_ready(running);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(1u, launcher_windows().size());
    EXPECT_TRUE(find_process_boxes(running).empty());
    EXPECT_FALSE(has_ended(running));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(running, 15000));
}

// Started again at once after the first one was told to end (or was
// ended): the new start neither brings forward a launcher that is going
// nor ends silently; it waits, then is the one launcher.
TEST_F(single_launcher, a_start_right_after_the_first_one_ends_gives_one_working_launcher)
{
    struct ending
    {
        const char *what;
        std::function<void(HWND main, launcher_process &process)> end;
    };
    const ending endings[] = {
        { "OK", [](HWND main, launcher_process &) {
              PostMessageA(main, WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), 0); } },
        { "the close box", [](HWND main, launcher_process &) { PostMessageA(main, WM_CLOSE, 0, 0); } },
        { "terminated", [](HWND, launcher_process &process) { TerminateProcess(process.info.hProcess, 99); } },
    };
    for (const ending &c : endings)
    {
        SCOPED_TRACE(c.what);
        first = start_now();
        ASSERT_TRUE(first.started);
        HWND main = wait_ready(first);
        ASSERT_NE(nullptr, main);
        c.end(main, first);
        second = start_now();
        ASSERT_TRUE(second.started);
        ASSERT_TRUE(wait_until([&] { return has_ended(first); }, 15000)) << "the first launcher stays";
        HWND second_main = wait_ready(second);
        ASSERT_NE(nullptr, second_main) << "the second start ended with " << wait_for_exit(second, 0);
        EXPECT_EQ(1u, launcher_windows().size());
        EXPECT_FALSE(has_ended(second));
        kill_process(first);
        PostMessageA(second_main, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, wait_for_exit(second, 15000));
    }
}

} // namespace

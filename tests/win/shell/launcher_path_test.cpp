// gamecfg.exe installed in a folder whose path is too long for the file
// calls: its own files are never looked for elsewhere (the working folder
// here holds string libraries of its own, as a planted one would be).
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>

#include "LANGUAGE.h"
#include "win_test_support.h"

namespace {

std::wstring wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// The launcher and the libraries beside it.
std::vector<std::string> launcher_files(void)
{
    std::vector<std::string> files = { "gamecfg.exe", "cfg_logo.dll" };
    for (const language_struct &language : languages)
        files.push_back(language.library);
    return files;
}

BOOL CALLBACK find_box(HWND window, LPARAM lparam)
{
    char name[16];
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    if (process_id == GetCurrentProcessId() || !IsWindowVisible(window) || !GetClassNameA(window, name, sizeof name) ||
        strcmp(name, "#32770") != 0)
        return TRUE;
    *(HWND *) lparam = window;
    return FALSE;
}

HWND visible_box_of_another_process(void)
{
    HWND box = NULL;
    EnumWindows(find_box, (LPARAM) &box);
    return box;
}

TEST(launcher_path, a_folder_too_long_for_the_launchers_files_is_fatal_with_its_path)
{
    // Longer than MAX_PATH with the executable's name.
    // Made through the long-path form, which the ANSI file calls lack.
    std::string folder = "C:\\gamecfg_long_path";
    CreateDirectoryA(folder.c_str(), NULL);
    for (int i = 0; i < 4; i++)
    {
        folder += "\\" + std::string(60, 'a' + i);
        CreateDirectoryW(wide("\\\\?\\" + folder).c_str(), NULL);
    }
    ASSERT_GE(folder.size() + strlen("\\gamecfg.exe"), (size_t) MAX_PATH);
    for (const std::string &file : launcher_files())
        ASSERT_TRUE(CopyFileW(wide(test_program_folder() + "\\" + file).c_str(),
                              wide("\\\\?\\" + folder + "\\" + file).c_str(), FALSE))
            << file;

    // CreateProcess takes no path this long, but Wine's own starter does,
    // as Windows' shell does.
    std::string command = "/usr/bin/wine \"" + folder + "\\gamecfg.exe\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION starter = {};
    ASSERT_TRUE(CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, test_program_folder().c_str(),
                               &startup, &starter));
    CloseHandle(starter.hThread);
    HWND box = NULL;
    EXPECT_TRUE(wait_until([&] { return (box = visible_box_of_another_process()) != NULL; }, 30000))
        << "the launcher started from the working folder's files";
    launcher_process launcher = {};
    // Without a box, the launcher that runs on is ended with the test.
    HWND launcher_window = box ? box : FindWindowA("Main Window", NULL);
    if (launcher_window)
    {
        GetWindowThreadProcessId(launcher_window, &launcher.info.dwProcessId);
        launcher.info.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE,
                                             launcher.info.dwProcessId);
        launcher.started = launcher.info.hProcess != NULL;
    }
    if (box)
    {
        std::vector<foreign_box> boxes = find_process_boxes(launcher);
        EXPECT_EQ(1u, boxes.size());
        std::string text = boxes.empty() ? std::string() : boxes[0].text;
        // Broken into lines that fit the screen.
        for (size_t at; (at = text.find('\n')) != std::string::npos;)
            text.erase(at, 1);
        // The whole path of the file it looked for, in the launcher's folder.
        std::string expected = "The launcher's folder is too long for its files (at most 259 characters): \"" + folder + "\\";
        EXPECT_EQ(expected, text.substr(0, expected.size()));
        EXPECT_EQ(std::string::npos, text.find('\\', expected.size())) << text;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    // A fatal end: whoever started it sees that it failed.
    EXPECT_EQ(1, wait_for_exit(launcher, 15000));
    kill_process(launcher);
    WaitForSingleObject(starter.hProcess, 15000);
    CloseHandle(starter.hProcess);
}

} // namespace

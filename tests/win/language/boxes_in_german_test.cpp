// The boxes that a German player meets in the real gamecfg.exe speak
// German, titled with the launcher's German caption, and a long path is
// broken so that its box fits the screen.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "controller_test_support.h"
#include "main.h"
#include "language_test_support.h"

namespace
{

const DWORD GERMAN = 7;
const char GERMAN_CAPTION[] = "Spieleinstellungen";

std::string without_line_breaks(std::string text)
{
    for (size_t at; (at = text.find('\n')) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// The longest stretch without a space or a line break, where a box cannot
// wrap.
size_t longest_run(const std::string &text)
{
    size_t longest = 0, run = 0;
    for (char c : text)
    {
        run = c == ' ' || c == '\n' ? 0 : run + 1;
        longest = run > longest ? run : longest;
    }
    return longest;
}

// The modules (laid out as programs) that a process has loaded; a library
// mapped as a data file is none of them.
std::vector<std::string> loaded_modules(DWORD process_id)
{
    std::vector<std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_id);
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    MODULEENTRY32 module;
    module.dwSize = sizeof module;
    for (BOOL more = Module32First(snapshot, &module); more; more = Module32Next(snapshot, &module))
        names.push_back(module.szModule);
    CloseHandle(snapshot);
    return names;
}

struct german_boxes : testing::Test
{
    launcher_process launcher = {};

    // The damaged file's box names the backup it makes: the first one only
    // while none is left from an earlier test in the same prefix.
    static void delete_data_file_and_backups()
    {
        delete_data_file();
        for (const char *suffix : { ".bak", ".bak2" })
            DeleteFileA((data_file_path() + suffix).c_str());
    }
    void SetUp() override
    {
        delete_project_key();
        write_project_dword("Language", GERMAN);
        delete_data_file_and_backups();
    }
    void TearDown() override
    {
        kill_process(launcher);
        // A later test in the same prefix would start in German.
        delete_project_key();
        delete_data_file_and_backups();
    }

    foreign_box start_and_wait_for_box()
    {
        launcher = start_gamecfg_at(test_program_folder() + "\\gamecfg.exe");
        foreign_box box = {};
        EXPECT_TRUE(wait_for_process_box(launcher, 20000, &box)) << "no box";
        return box;
    }
    void close_box(const foreign_box &box)
    {
        SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    }
};

TEST_F(german_boxes, a_damaged_data_file)
{
    FILE *file = fopen(data_file_path().c_str(), "wb");
    ASSERT_TRUE(file);
    fputs("kaputt\r\n", file);
    fclose(file);
    foreign_box box = start_and_wait_for_box();
    // Every part of the box in German.
    EXPECT_EQ("Fehler in der Steuerungsdatei: \"" + data_file_path() + "\"\n\nDie besch\xE4" "digte Datei ist als \"" +
              data_file_path() + ".bak\" gesichert. Was nicht gelesen werden konnte, erh\xE4" "lt die "
              "Standardbelegung.", box.text);
    EXPECT_EQ(GERMAN_CAPTION, box.title);
    // The box comes before the Language Selection page's set-up: its texts
    // are from the library that start-up maps for its boxes, as a data file
    // like every string library.
    std::vector<std::string> modules = loaded_modules(launcher.info.dwProcessId);
    EXPECT_FALSE(modules.empty()) << "no module list of the launcher";
    for (const std::string &name : modules)
        EXPECT_NE(0, lstrcmpiA(name.c_str(), "str_ger.dll")) << "str_ger.dll is loaded as a program, not mapped as a data file";
    close_box(box);
}

TEST_F(german_boxes, the_game_that_does_not_start)
{
    launcher = start_gamecfg_at(test_program_folder() + "\\gamecfg.exe");
    HWND main = wait_for_launcher(launcher);
    ASSERT_TRUE(main);
    std::string game = test_program_folder() + "\\..\\trundle.exe";
    ASSERT_TRUE(MoveFileA(game.c_str(), (game + ".away").c_str()));
    PostMessageA(GetDlgItem(main, MAIN_RUN_GAME_BUTTON), BM_CLICK, 0, 0);
    foreign_box box = {};
    bool shown = wait_for_process_box(launcher, 10000, &box);
    MoveFileA((game + ".away").c_str(), game.c_str());
    ASSERT_TRUE(shown);
    EXPECT_EQ("Das Spiel konnte nicht gestartet werden", box.text);
    EXPECT_EQ(GERMAN_CAPTION, box.title);
    close_box(box);
}

// An application-data folder so long that the data file's path does not
// fit the file calls: the box names the whole path, in lines that fit the
// screen.
TEST_F(german_boxes, a_path_too_long_fits_the_screen)
{
    std::string long_folder = long_app_data_folder(236);
    foreign_box box;
    RECT rect = {};
    {
        app_data_folder_change change(long_folder);
        box = start_and_wait_for_box();
        GetWindowRect(box.window, &rect);
        close_box(box);
    }
    RemoveDirectoryA(long_folder.c_str());

    EXPECT_EQ("Der Pfad der Steuerungsdatei ist zu lang (h\xF6" "chstens 254 Zeichen): \"" + long_folder +
              "\\Ostrelle\\ctrllers.dat\"", without_line_breaks(box.text));
    EXPECT_LE(longest_run(box.text), 64u) << box.text;
    EXPECT_EQ(GERMAN_CAPTION, box.title);
    EXPECT_GE(rect.left, 0);
    EXPECT_LE(rect.right, GetSystemMetrics(SM_CXSCREEN)) << "the box is " << rect.right - rect.left << " wide";
}

} // namespace

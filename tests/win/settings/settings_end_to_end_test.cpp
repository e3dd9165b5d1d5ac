// The game's registry key as gamecfg.exe leaves it after a session: values
// of other programs keep their bytes, and a value another program changes
// while the launcher is open stays unless the player changes it.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>

#include "AUDIO.h"
#include "DETAIL.h"
#include "LANGUAGE.h"
#include "controls.h"
#include "display.h"
#include "hardware_scenario.h"
#include "language_test_support.h"
#include "main.h"
#include "tab_pages.h"
#include "win_test_support.h"

namespace {

std::string wide_bytes(const std::wstring &text)
{
    return std::string((const char *) text.c_str(), (text.size() + 1) * sizeof (wchar_t));
}

// What an installer and other tools keep under the game's key: text in
// other scripts, two names that the ANSI functions both spell "????", and
// types the launcher does not hold.
struct foreign_value
{
    const wchar_t *name;
    DWORD type;
    std::string bytes;
};
std::vector<foreign_value> foreign_values(void)
{
    const std::wstring multi(L"Nordschleife\0Spa\0\0", 18);
    const unsigned long long distance = 0x0123456789ABCDEFull;
    return {
        { L"", REG_SZ, wide_bytes(L"Ostrelle \u8d5b\u8f66") },
        { L"Install Path", REG_SZ, wide_bytes(L"C:\\Games\\\u8d5b\u8f66\\Ostrelle") },
        { L"\u30c8\u30e9\u30c3\u30af", REG_SZ, wide_bytes(L"Nordschleife") },
        { L"\u30c9\u30e9\u30a4\u30d0", REG_DWORD, std::string("\x03\0\0\0", 4) },
        { L"Pilote pr\u00e9f\u00e9r\u00e9", REG_SZ, wide_bytes(L"Zo\u00eb") },
        { L"Save Folder", REG_EXPAND_SZ, wide_bytes(L"%APPDATA%\\Ostrelle\\\u4fdd\u5b58") },
        { L"Tracks", REG_MULTI_SZ, std::string((const char *) multi.data(), multi.size() * sizeof (wchar_t)) },
        { L"Odometer", REG_QWORD, std::string((const char *) &distance, 8) },
        { L"Lap Record", REG_BINARY, std::string("\x00\xff\x10\x80\x7f", 5) },
    };
}

std::string temp_path(const char *name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// One entry of a .reg file: its first line and its continuation lines.
struct exported_value
{
    std::wstring name;
    std::wstring text;
};

// "reg export" of the key, the entries in the order of the file.
std::vector<exported_value> export_project_key(const char *file_name)
{
    std::string path = temp_path(file_name);
    DeleteFileA(path.c_str());
    std::string command = "reg.exe export \"HKLM\\Software\\Vornhale\\Ostrelle\" \"" + path + "\" /y";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::vector<exported_value> values;
    if (!CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info))
        return values;
    bool ended = WaitForSingleObject(info.hProcess, 30000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    EXPECT_TRUE(ended) << "reg export did not end in time";

    std::string bytes = read_file_bytes(path);
    DeleteFileA(path.c_str());
    std::wstring text((const wchar_t *) bytes.data(), bytes.size() / sizeof (wchar_t));
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        start = end + 2;
        if (!line.empty() && (line[0] == L'"' || line[0] == L'@'))
        {
            size_t name_end = line[0] == L'@' ? 1 : line.find(L"\"=", 1) + 1;
            values.push_back({ line.substr(0, name_end), line });
        }
        else if (!values.empty() && line.compare(0, 2, L"  ") == 0)
            values.back().text += L"\n" + line;
    }
    return values;
}

bool is_plain_name(const std::wstring &name)
{
    for (wchar_t c : name)
        if (c < 0x20 || c > 0x7e || c == L'?')
            return false;
    return true;
}

std::string narrow(const std::wstring &text)
{
    char buffer[1024] = "";
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, buffer, sizeof buffer, NULL, NULL);
    return buffer;
}

// The text of an entry of a combo box of another process (the wide form
// carries it across).
std::string remote_combo_text(HWND combo, int index)
{
    WCHAR text[512] = L"";
    if (SendMessageW(combo, CB_GETLBTEXTLEN, index, 0) < 512)
        SendMessageW(combo, CB_GETLBTEXT, index, (LPARAM) text);
    return narrow(text);
}

struct settings_end_to_end : ::testing::Test
{
    launcher_process launcher = {};
    HWND main = NULL;

    void start()
    {
        launcher = start_gamecfg_at(test_program_folder() + "\\gamecfg.exe");
        ASSERT_TRUE(launcher.started);
        main = wait_for_launcher(launcher);
        ASSERT_NE(nullptr, main);
        // The window answers from its message loop once start-up is done.
        SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 20000, NULL);
    }
    void press_ok()
    {
        click_at_centre_of(GetDlgItem(main, MAIN_OK_BUTTON));
        ASSERT_EQ(0, wait_for_exit(launcher, 20000));
    }
    // Picks the next entry of the Display page's resolution list, as the
    // player does; gives its text.
    std::string pick_another_resolution()
    {
        HWND page = open_tab(main, 0, tab_pages[0].class_name);
        EXPECT_NE(nullptr, page);
        HWND list = GetDlgItem(page, DISPLAY_RESOLUTION_LIST);
        int count = (int) SendMessageA(list, CB_GETCOUNT, 0, 0);
        EXPECT_GT(count, 1) << "no other mode to choose";
        int index = ((int) SendMessageA(list, CB_GETCURSEL, 0, 0) + 1) % (count > 0 ? count : 1);
        SendMessageA(list, CB_SETCURSEL, index, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(DISPLAY_RESOLUTION_LIST, CBN_SELCHANGE), (LPARAM) list);
        return remote_combo_text(list, index);
    }
    void SetUp() override
    {
        delete_project_key();
        write_d3d8_scenario("adapter Test Card\nmode 640 480 60 22\nmode 800 600 60 22\nmode 1024 768 60 22\n");
        write_dsound_scenario("device Primary Sound Driver\n");
    }
    void TearDown() override
    {
        kill_process(launcher);
        delete_project_key();
    }
};

// On a first start another program stores "Resolution" while the launcher
// is open: "OK" does not write the Display page's default over it, which
// the player never touched; the settings the registry lacks are written.
TEST_F(settings_end_to_end, a_default_gives_way_to_a_value_stored_meanwhile)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(project_value_exists("Resolution"));
    write_project_string("Resolution", "an installer's mode");
    press_ok();
    std::string resolution;
    EXPECT_TRUE(read_project_string("Resolution", &resolution));
    EXPECT_EQ("an installer's mode", resolution);
    EXPECT_TRUE(project_value_exists("Display Adapter"));
}

TEST_F(settings_end_to_end, values_of_other_programs_survive_a_change_on_every_page_and_ok)
{
    const std::vector<foreign_value> foreign = foreign_values();
    for (const foreign_value &value : foreign)
        write_project_value_w(value.name, value.type, value.bytes);
    const std::vector<exported_value> before = export_project_key("settings_before.reg");
    ASSERT_EQ(foreign.size(), before.size());

    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    pick_another_resolution();

    HWND audio = open_tab(main, 1, tab_pages[1].class_name);
    ASSERT_NE(nullptr, audio);
    SendMessageA(GetDlgItem(audio, AUDIO_HARDWARE_ACCELERATION), BM_CLICK, 0, 0);

    HWND detail = open_tab(main, 2, tab_pages[2].class_name);
    ASSERT_NE(nullptr, detail);
    int envmapping = DETAIL_ENVMAPPING_NONE;
    while (SendMessageA(GetDlgItem(detail, envmapping), BM_GETCHECK, 0, 0) == BST_CHECKED)
        envmapping++;
    SendMessageA(GetDlgItem(detail, envmapping), BM_CLICK, 0, 0);

    HWND controls = open_tab(main, 3, tab_pages[3].class_name);
    ASSERT_NE(nullptr, controls);
    PostMessageA(GetDlgItem(controls, LOAD_DEFAULTS_BUTTON), BM_CLICK, 0, 0);
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(launcher, 10000, &box));
    ASSERT_EQ("The default mapping has been loaded.", box.text);
    click_at_centre_of(GetDlgItem(box.window, IDOK));
    ASSERT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000));
    // A box that is no longer shown may not have returned yet (Wine waits
    // a moment for a window manager when it hides a window): the windows
    // behind it take clicks again only then.
    ASSERT_TRUE(wait_until([&] { return IsWindowEnabled(main) != FALSE; }, 5000));

    HWND language = open_tab(main, 4, tab_pages[4].class_name);
    ASSERT_NE(nullptr, language);
    HWND list = GetDlgItem(language, LANGUAGE_LIST);
    int row = SendMessageA(list, LB_GETCURSEL, 0, 0) == 3 ? 1 : 3;
    int item_height = (int) SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    click_client_point(list, 20, row * item_height + item_height / 2);
    DWORD stored_language = 0;
    EXPECT_TRUE(wait_until([&] {
        return read_project_dword("Language", &stored_language) && stored_language == languages[row].lang_id;
    }, 10000)) << "row " << SendMessageA(list, LB_GETCURSEL, 0, 0) << " selected, not " << row << "; "
               << describe_input_state(main) << "; " << find_process_boxes(launcher).size() << " boxes up";

    ASSERT_NO_FATAL_FAILURE(press_ok());

    const std::vector<exported_value> after = export_project_key("settings_after.reg");
    for (const exported_value &old : before)
    {
        bool kept = false;
        for (const exported_value &now : after)
            kept |= now.name == old.name && now.text == old.text;
        EXPECT_TRUE(kept) << narrow(old.text);
    }
    for (const exported_value &now : after)
    {
        bool foreign_name = false;
        for (const exported_value &old : before)
            foreign_name |= now.name == old.name;
        EXPECT_TRUE(foreign_name || is_plain_name(now.name.substr(1, now.name.size() - 2))) << narrow(now.text);
    }
    // The same, value by value, through the wide functions.
    for (const foreign_value &value : foreign)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vornhale\\Ostrelle", 0, KEY_READ, &key));
        DWORD type = 0;
        BYTE data[1024];
        DWORD size = sizeof data;
        LONG result = RegQueryValueExW(key, value.name, NULL, &type, data, &size);
        RegCloseKey(key);
        EXPECT_EQ(ERROR_SUCCESS, result) << narrow(value.name);
        EXPECT_EQ(value.type, type) << narrow(value.name);
        EXPECT_EQ(value.bytes, std::string((const char *) data, size)) << narrow(value.name);
    }
    for (const std::wstring &name : project_value_names())
        EXPECT_EQ(std::wstring::npos, name.find(L'?')) << narrow(name);
}

TEST_F(settings_end_to_end, a_resolution_another_program_stores_meanwhile_stays_unless_the_player_picks_one)
{
    // A first session stores the launcher's settings.
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(press_ok());
    ASSERT_TRUE(project_value_exists("Resolution"));

    ASSERT_NO_FATAL_FAILURE(start());
    write_project_string("Resolution", "320 x 200 x 8");
    ASSERT_NO_FATAL_FAILURE(press_ok());
    std::string stored;
    ASSERT_TRUE(read_project_string("Resolution", &stored));
    EXPECT_EQ("320 x 200 x 8", stored);

    ASSERT_NO_FATAL_FAILURE(start());
    write_project_string("Resolution", "400 x 300 x 8");
    std::string picked = pick_another_resolution();
    ASSERT_NO_FATAL_FAILURE(press_ok());
    ASSERT_TRUE(read_project_string("Resolution", &stored));
    EXPECT_EQ(picked, stored);
}

} // namespace

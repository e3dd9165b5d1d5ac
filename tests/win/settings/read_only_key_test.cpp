// The real gamecfg.exe on a machine where the game's registry key may be
// read but not written (a locked-down machine, registry virtualization
// off): the key's permissions deny setting values, as an administrator's
// would. The launcher reads what the key holds, warns once per save in the
// player's language, goes on, still writes the controller data file, and
// writes the settings once the key takes them again.
#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>
#include <dbt.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

#include "AUDIO.h"
#include "controller_test_support.h"
#include "controls.h"
#include "language_test_support.h"
#include "main.h"
#include "tab_pages.h"
#include "win_test_support.h"
#include "text_holds.h"

namespace {

const char PROJECT_KEY[] = "Software\\Vornhale\\Ostrelle";
const int AUDIO_TAB = 1;
const int CONTROLLERS_TAB = 3;
// FIRST_START_PAD as the data file writes it.
const char PAD_IN_FILE[] = "PLAYER 1:\"61453,4660,22136,0,0,0,0,0,0,0,5\":0\r\n";

// The box's text in a language: before the names, between the names and
// the system's reason, after the reason.
struct box_text
{
    const char *language;
    DWORD lang_id;
    std::string head, middle, tail;
};

const char ENGLISH_TAIL[] =
    "\nThe game goes on reading the values stored before; the launcher tries again at the next change, "
    "\"OK\" or \"Run Game\".";
const char GERMAN_TAIL[] =
    "\nDas Spiel liest weiter die zuvor gespeicherten Werte; bei der n\xE4" "chsten \xC4" "nderung, bei \"OK\" oder "
    "\"Spielen\" wird es erneut versucht.";

const box_text ENGLISH = { "English", LANG_ENGLISH, "Failed to write ", " to the registry: ", ENGLISH_TAIL };
const box_text GERMAN = { "German", LANG_GERMAN, "Schreiben von ", " in die Registrierung fehlgeschlagen: ",
                          GERMAN_TAIL };

// The names a box lists, sorted; empty when the box is not this one with
// this reason (the failure then says what it holds).
std::vector<std::string> named_settings(const std::string &text, const box_text &expected, DWORD error)
{
    std::string after_names = expected.middle + system_error_text(error) + expected.tail;
    size_t end = text.size() >= after_names.size() ? text.size() - after_names.size() : 0;
    if (text.compare(0, expected.head.size(), expected.head) != 0 || text.compare(end, std::string::npos, after_names) != 0
        || end < expected.head.size())
    {
        ADD_FAILURE() << "not the " << expected.language << " box of settings not written: \"" << text << "\"";
        return {};
    }
    std::string names = text.substr(expected.head.size(), end - expected.head.size());
    std::vector<std::string> result;
    for (size_t at = 0; at < names.size();)
    {
        size_t comma = names.find("\", \"", at);
        size_t stop = comma == std::string::npos ? names.size() : comma + 1;
        result.push_back(names.substr(at, stop - at));
        at = comma == std::string::npos ? names.size() : comma + 3;
    }
    std::sort(result.begin(), result.end());
    return result;
}

// The project key's permissions made those of a locked-down machine:
// everyone may read it, and nobody may set a value in it or make a key
// below it. Undone (the old permissions back) when the object goes.
struct read_only_project_key
{
    std::vector<BYTE> saved;

    read_only_project_key()
    {
        HKEY key;
        EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, PROJECT_KEY, 0, READ_CONTROL | WRITE_DAC, &key));
        DWORD size = 0;
        RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, NULL, &size);
        saved.resize(size);
        EXPECT_EQ(ERROR_SUCCESS, RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, saved.data(), &size));
        PSECURITY_DESCRIPTOR denial = NULL;
        EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
            "D:(D;;0x6;;;WD)(A;;KA;;;WD)", SDDL_REVISION_1, &denial, NULL));
        EXPECT_EQ(ERROR_SUCCESS, RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, denial));
        LocalFree(denial);
        RegCloseKey(key);
        // The denial holds, for this program as for the launcher.
        HKEY probe;
        EXPECT_EQ(ERROR_ACCESS_DENIED, RegOpenKeyExA(HKEY_LOCAL_MACHINE, PROJECT_KEY, 0, KEY_SET_VALUE, &probe));
    }
    ~read_only_project_key()
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, PROJECT_KEY, 0, WRITE_DAC, &key) == ERROR_SUCCESS)
        {
            RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, saved.data());
            RegCloseKey(key);
        }
    }
};

struct read_only_key : first_start_test
{
    HWND main = NULL;

    void SetUp() override
    {
        first_start_test::SetUp();
        write_project_dword("Language", LANG_ENGLISH);
    }
    void TearDown() override
    {
        first_start_test::TearDown();
        delete_project_key();
    }
    void start()
    {
        launcher = start_gamecfg();
        ASSERT_TRUE(launcher.started);
    }
    // The one box a save shows, answered; then the launcher goes on with
    // no other.
    std::vector<std::string> answer_box(const box_text &expected)
    {
        foreign_box box = {};
        EXPECT_TRUE(wait_for_process_box(launcher, 20000, &box)) << "no box";
        if (!box.window)
            return {};
        SendMessageA(box.window, WM_COMMAND, IDOK, 0);
        main = wait_for_ready_launcher(launcher, 20000);
        EXPECT_NE(nullptr, main) << "the launcher does not go on after the box";
        return named_settings(box.text, expected, ERROR_ACCESS_DENIED);
    }
    HWND open_page(int index)
    {
        HWND page = open_tab(main, index, tab_pages[index].class_name);
        EXPECT_NE(nullptr, page);
        return page;
    }
    void tick_enable_sound()
    {
        PostMessageA(GetDlgItem(open_page(AUDIO_TAB), AUDIO_ENABLE_SOUND), BM_CLICK, 0, 0);
    }
    void choose_pad_for_player_1()
    {
        HWND page = open_page(CONTROLLERS_TAB);
        HWND list = GetDlgItem(page, CONTROLLER_LIST);
        SendMessageA(list, CB_SETCURSEL, 1, 0);
        PostMessageA(page, WM_COMMAND, MAKEWPARAM(CONTROLLER_LIST, CBN_SELCHANGE), (LPARAM) list);
    }
    void press_ok_and_see_it_close()
    {
        PostMessageA(GetDlgItem(main, MAIN_OK_BUTTON), BM_CLICK, 0, 0);
        EXPECT_EQ(0, wait_for_exit(launcher, 20000));
    }
};

// Read-only before the start, in English and in German: the stored
// settings are read (the language; "Dynamic Shadows" is not due), one box
// names the settings the start-up could not store, the launcher goes on and
// writes the controller data file; "OK" stores them once the key takes them.
TEST_F(read_only_key, before_the_start_one_box_in_the_players_language_and_ok_writes_later)
{
    for (const box_text &language : { ENGLISH, GERMAN })
    {
        SCOPED_TRACE(language.language);
        delete_project_key();
        DeleteFileA(path.c_str());
        write_project_dword("Language", language.lang_id);
        write_project_dword("Dynamic Shadows", 0);
        {
            read_only_project_key read_only;
            start();
            EXPECT_EQ((std::vector<std::string>{ "\"Envmapping\"", "\"Is UK English\"", "\"Player 1 Controller\"",
                                                 "\"Player 2 Controller\"" }),
                      answer_box(language));
            ASSERT_NE(nullptr, main);
            EXPECT_TRUE(text_holds(data_file_bytes(), "PLAYER 1:")) << "no controller data file";
            EXPECT_FALSE(project_value_exists("Envmapping"));
        }
        press_ok_and_see_it_close();
        DWORD value = 1;
        EXPECT_TRUE(read_project_dword("Dynamic Shadows", &value));
        EXPECT_EQ(0u, value);
        EXPECT_TRUE(project_value_exists("Envmapping"));
        EXPECT_TRUE(project_value_exists("Is UK English"));
        EXPECT_TRUE(project_value_exists("Player 1 Controller"));
        EXPECT_TRUE(read_project_dword("Language", &value));
        EXPECT_EQ(language.lang_id, value);
    }
}

// Made read-only while the launcher is open: a tick of a check box gives
// one box naming it, and so does a controller chosen, whose choice still
// reaches the data file; "Run Game" tries again and says so; once the key
// takes values again "OK" writes both without a box.
TEST_F(read_only_key, while_open_each_failed_save_is_one_box_and_ok_writes_once_it_can)
{
    start();
    main = wait_for_ready_launcher(launcher, 20000);
    ASSERT_NE(nullptr, main);
    // Both ways, so that everything the pages registered is stored.
    tick_enable_sound();
    tick_enable_sound();
    ASSERT_TRUE(wait_until([] {
        DWORD value = 0;
        return project_value_exists("Enable Audio HW Acceleration") && read_project_dword("Enable Sound", &value) &&
               value == 1;
    }, 10000));
    {
        read_only_project_key read_only;
        tick_enable_sound();
        EXPECT_EQ(std::vector<std::string>{ "\"Enable Sound\"" }, answer_box(ENGLISH));
        ASSERT_NE(nullptr, main);

        choose_pad_for_player_1();
        EXPECT_EQ((std::vector<std::string>{ "\"Enable Sound\"", "\"Player 1 Controller\"" }), answer_box(ENGLISH));
        ASSERT_NE(nullptr, main);
        EXPECT_TRUE(wait_until([] { return data_file_bytes().find(PAD_IN_FILE) != std::string::npos; }, 10000))
            << data_file_bytes();

        // Told before the game starts, which then starts all the same.
        std::string game_log = test_program_folder() + "\\..\\trundle.log";
        DeleteFileA(game_log.c_str());
        PostMessageA(run_game_button_of(main), BM_CLICK, 0, 0);
        foreign_box box = {};
        ASSERT_TRUE(wait_for_process_box(launcher, 20000, &box));
        EXPECT_FALSE(file_exists(game_log));
        EXPECT_EQ((std::vector<std::string>{ "\"Enable Sound\"", "\"Player 1 Controller\"" }), answer_box(ENGLISH));
        ASSERT_NE(nullptr, main);
        EXPECT_TRUE(wait_until([&] { return file_exists(game_log); }, 10000)) << "the game did not start";
        DWORD value = 0;
        EXPECT_TRUE(read_project_dword("Enable Sound", &value));
        EXPECT_EQ(1u, value);
    }
    press_ok_and_see_it_close();
    DWORD value = 1;
    EXPECT_TRUE(read_project_dword("Enable Sound", &value));
    EXPECT_EQ(0u, value);
    std::string controller;
    EXPECT_TRUE(read_project_string("Player 1 Controller", &controller));
    EXPECT_NE("", controller);
}

// The player's pad comes back on another port while the key takes no
// values: the listing follows it, and its box comes once the listing has
// settled, with the data file naming the unit already.
TEST_F(read_only_key, a_listing_that_cannot_store_the_choice_tells_once_it_has_written_the_file)
{
    start();
    main = wait_for_ready_launcher(launcher, 20000);
    ASSERT_NE(nullptr, main);
    choose_pad_for_player_1();
    ASSERT_TRUE(wait_until([&] { return data_file_bytes().find(PAD_IN_FILE) != std::string::npos; }, 10000));
    read_only_project_key read_only;
    const char listing[] = "EnumDevices type=4 ";
    size_t listings = dinput8_log_count(listing);
    write_dinput8_scenario("");
    PostMessageA(main, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    ASSERT_TRUE(wait_until([&] { return dinput8_log_count(listing) > listings; }, 10000)) << dinput8_log();
    ASSERT_NE(nullptr, wait_for_ready_launcher(launcher, 20000));
    const GUID port_2 = make_guid(0xF00E, 5);
    write_dinput8_scenario(controller_line("Pad", port_2, FIRST_START_PAD_MODEL) + "axis 0 0 65535\n");
    PostMessageA(main, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(launcher, 20000, &box));
    EXPECT_TRUE(text_holds(data_file_bytes(), "PLAYER 1:\"" + file_guid(port_2) + "\":0\r\n"))
        << data_file_bytes();
    EXPECT_EQ(std::vector<std::string>{ "\"Player 1 Controller\"" }, answer_box(ENGLISH));
}

// "OK" on a key that still takes nothing: the box says what the game reads
// and nothing of a next try, and the launcher closes.
TEST_F(read_only_key, ok_on_a_key_that_takes_nothing_tells_and_closes)
{
    start();
    main = wait_for_ready_launcher(launcher, 20000);
    ASSERT_NE(nullptr, main);
    read_only_project_key read_only;
    PostMessageA(GetDlgItem(open_page(AUDIO_TAB), AUDIO_ENABLE_SOUND), BM_CLICK, 0, 0);
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(launcher, 20000, &box));
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    ASSERT_NE(nullptr, wait_for_ready_launcher(launcher, 20000));
    PostMessageA(GetDlgItem(main, MAIN_OK_BUTTON), BM_CLICK, 0, 0);
    ASSERT_TRUE(wait_for_process_box(launcher, 20000, &box));
    EXPECT_EQ(0u, box.text.find("Failed to write ")) << box.text;
    EXPECT_TRUE(text_holds(box.text, "\"Enable Sound\"")) << box.text;
    EXPECT_EQ(box.text.size() - strlen("\nThe game goes on reading the values stored before."),
              box.text.rfind("\nThe game goes on reading the values stored before.")) << box.text;
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 20000));
}

} // namespace

// gamecfg.exe started as a player starts it, on Wine's own Direct3D and
// DirectSound or on the doubles: every page opens without a box, the
// Display page lists the adapter's real modes, and no adapter at all ends
// the launcher before any window. The pages are saved as screenshots.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ctrl_file.h"
#include "file_bytes.h"
#include "hardware_scenario.h"
#include "win_test_support.h"
#include "DIRECTX.h"
#include "boxes.h"
#include "display_logic.h"
#include "display.h"
#include "AUDIO.h"
#include "main.h"
#include "tab_pages.h"

namespace
{


HWND child_of_class(HWND parent, const char *class_name)
{
    std::vector<HWND> found = find_child_windows(parent, class_name, NULL, false);
    return found.empty() ? NULL : found[0];
}

HWND wait_for_page(HWND main, const char *class_name)
{
    HWND page = NULL;
    pump_until([&] { return (page = child_of_class(main, class_name)) != NULL; }, 5000);
    return page;
}

// The page window appears before the launcher has made its controls and
// filled them: wait for the adapter list to be filled.
HWND wait_for_display_page(HWND main)
{
    HWND page = NULL;
    pump_until([&] {
        page = child_of_class(main, DISPLAY_PAGE_CLASS);
        return page != NULL && combo_count(GetDlgItem(page, DISPLAY_ADAPTER_LIST)) > 0;
    }, 5000);
    return page;
}

// The launcher's combo boxes, read from this process. Wine hands the text
// of another process's combo box over in its wide form only.
std::vector<std::string> entries(HWND combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo_count(combo); i++)
    {
        WCHAR wide[600] = L"";
        char text[600] = "";
        if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 600)
            SendMessageW(combo, CB_GETLBTEXT, i, (LPARAM) wide);
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL, NULL);
        texts.push_back(text);
    }
    return texts;
}

// What the Display page must list for adapter 0 of the table of this
// process.
std::vector<std::string> expected_resolutions(void)
{
    std::vector<display_mode_record> modes(get_display_mode_count(0) + 1);
    for (int m = 0; m < get_display_mode_count(0); m++)
    {
        D3DDISPLAYMODE mode;
        get_display_mode(0, m, &mode);
        modes[m] = { mode.Width, mode.Height, mode.RefreshRate, (uint32_t) mode.Format };
    }
    std::vector<resolution_entry> list(modes.size());
    int count = build_resolution_entries(modes.data(), get_display_mode_count(0), get_pixel_shader_support(0),
                                         list.data(), (int) list.size());
    std::vector<std::string> texts;
    for (int i = 0; i < count; i++)
    {
        char text[64];
        format_resolution_entry(&list[i], text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

struct launcher_test : ::testing::Test
{
    launcher_process process = {};
    HWND main = NULL;
    void start(void)
    {
        process = start_gamecfg();
        ASSERT_TRUE(process.started);
        main = wait_for_ready_launcher(process, 30000);
        ASSERT_TRUE(main != NULL);
    }
    // Opens each of the first three pages as a click on its tab does and
    // saves a screenshot of it that shows the scenario's case: pictures[i]
    // is the drop-down list to show open on page i, NO_LIST for the page as
    // it opens, NO_PICTURE where the page shows nothing of the case (it
    // would be the picture of another scenario).
    enum { NO_LIST = 0, NO_PICTURE = -1 };
    void open_pages_and_take_pictures(const char *scenario_name, const int (&pictures)[3])
    {
        HWND tab = child_of_class(main, "SysTabControl32");
        ASSERT_TRUE(tab != NULL);
        for (int i = 0; i < 3; i++)
        {
            SendMessageA(tab, TCM_SETCURFOCUS, i, 0);
            HWND page = wait_for_page(main, tab_pages[i].class_name);
            EXPECT_TRUE(page != NULL) << tab_pages[i].class_name;
            pump_messages(300);
            EXPECT_TRUE(find_process_boxes(process).empty()) << tab_pages[i].class_name;
            if (pictures[i] == NO_PICTURE || !page)
                continue;
            HWND list = pictures[i] == NO_LIST ? NULL : GetDlgItem(page, pictures[i]);
            if (list)
            {
                // Off the list, whose row under the mouse would look chosen.
                SetCursorPos(0, 0);
                SendMessageA(list, CB_SHOWDROPDOWN, TRUE, 0);
                EXPECT_TRUE(pump_until([&] { return SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000))
                    << tab_pages[i].class_name << ": list " << pictures[i] << " did not open";
            }
            save_screenshot((page_short_name(i) + "_page_" + scenario_name).c_str());
            if (list)
                SendMessageA(list, CB_SHOWDROPDOWN, FALSE, 0);
        }
        // The other pages open without a box as well.
        for (int i = 3; i < NUM_TAB_PAGES; i++)
        {
            SendMessageA(tab, TCM_SETCURFOCUS, i, 0);
            pump_messages(300);
            EXPECT_TRUE(find_process_boxes(process).empty()) << "page " << i;
        }
        SendMessageA(tab, TCM_SETCURFOCUS, 0, 0);
        wait_for_page(main, DISPLAY_PAGE_CLASS);
    }
    void close(void)
    {
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, wait_for_exit(process, 20000));
    }
    void SetUp() override { delete_project_key(); }
    void TearDown() override { kill_process(process); }
};

TEST_F(launcher_test, wine_devices)
{
    // The adapter table of this process, from the same Direct3D.
    create_direct3d_object();
    enumerate_graphics_devices();
    release_direct3d_object();
    ASSERT_GE(get_graphics_device_count(), 1);
    std::vector<std::string> names;
    for (int i = 0; i < get_graphics_device_count(); i++)
        names.push_back(get_graphics_device_name(i));
    std::vector<std::string> resolutions = expected_resolutions();
    ASSERT_FALSE(resolutions.empty()) << "Wine offers no mode of at least 640 x 480";

    start();
    HWND page = wait_for_display_page(main);
    ASSERT_TRUE(page != NULL);
    EXPECT_EQ(names, entries(GetDlgItem(page, DISPLAY_ADAPTER_LIST)));
    EXPECT_EQ(0, combo_selection(GetDlgItem(page, DISPLAY_ADAPTER_LIST)));
    EXPECT_EQ(resolutions, entries(GetDlgItem(page, DISPLAY_RESOLUTION_LIST)));
    EXPECT_GE(combo_selection(GetDlgItem(page, DISPLAY_RESOLUTION_LIST)), 0);
    // Wine's own modes and sound devices.
    open_pages_and_take_pictures("wine", { DISPLAY_RESOLUTION_LIST, AUDIO_DEVICE_LIST, NO_LIST });
    close();
}

const char TWO_ADAPTERS[] =
    "adapter Budget Card Without T&L\ntnl 0\nmax_texture 256 256\n"
    "mode 640 480 60 23\nmode 800 600 60 23\nmode 1024 768 60 23\nmode 640 480 60 22\nmode 800 600 60 22\n"
    "adapter Shader Card\npixel_shader 1.4\nvertex_shader 1.1\n"
    "mode 640 480 60 22\nmode 1024 768 60 22\nmode 1280 1024 60 22\n";

TEST_F(launcher_test, two_adapters_and_a_vanished_sound_card)
{
    write_d3d8_scenario(TWO_ADAPTERS);
    write_dsound_scenario("device Primary Sound Driver\ndevice Speakers (Onboard Audio)\n");
    write_project_string("Audio Adapter", "USB Headset That Was Unplugged");

    start();
    HWND page = wait_for_display_page(main);
    ASSERT_TRUE(page != NULL);
    EXPECT_EQ((std::vector<std::string> { "Budget Card Without T&L", "Shader Card" }), entries(GetDlgItem(page, DISPLAY_ADAPTER_LIST)));
    EXPECT_EQ((std::vector<std::string> { "640 x 480 x 16", "800 x 600 x 16", "1024 x 768 x 16", "640 x 480 x 32",
                                          "800 x 600 x 32" }),
              entries(GetDlgItem(page, DISPLAY_RESOLUTION_LIST)));
    EXPECT_EQ(0, combo_selection(GetDlgItem(page, DISPLAY_RESOLUTION_LIST)));
    // Both adapters, the unplugged headset marked, the first adapter's
    // detail defaults.
    open_pages_and_take_pictures("two_adapters", { DISPLAY_ADAPTER_LIST, AUDIO_DEVICE_LIST, NO_LIST });

    // Start-up saved the detail defaults of the first adapter.
    DWORD shadows = 9, envmapping = 9;
    EXPECT_TRUE(read_project_dword("Dynamic Shadows", &shadows));
    EXPECT_TRUE(read_project_dword("Envmapping", &envmapping));
    EXPECT_EQ(0u, shadows);
    EXPECT_EQ(0u, envmapping);
    close();
    std::string device;
    EXPECT_TRUE(read_project_string("Audio Adapter", &device));
    EXPECT_EQ("USB Headset That Was Unplugged", device);
}

std::string dword_bytes(DWORD value)
{
    return std::string((const char *) &value, 4);
}

std::string string_bytes(const std::string &text)
{
    return text + '\0';
}

// The language that the user's locale gives: its row's "Language" and
// "Is UK English".
void locale_language(DWORD *lang_id, DWORD *is_uk_english)
{
    const DWORD rows[] = { LANG_ENGLISH, LANG_GERMAN, LANG_FRENCH, LANG_ITALIAN, LANG_SPANISH };
    *lang_id = LANG_ENGLISH;
    for (DWORD row : rows)
        if (row == PRIMARYLANGID(GetUserDefaultLangID()))
            *lang_id = row;
    *is_uk_english = *lang_id == LANG_ENGLISH ? 1 : 0;
}

// Each setting stored with a type (or a size) that its page does not read,
// as a hand edit or an imported .reg file leaves it: after every page was
// opened and "OK", each holds its page's default with the right type.
TEST_F(launcher_test, wrong_typed_settings_give_way_to_the_pages_defaults)
{
    write_d3d8_scenario(TWO_ADAPTERS);
    write_dsound_scenario("device Primary Sound Driver\ndevice Speakers (Onboard Audio)\n");
    DWORD language = 0, is_uk_english = 0;
    locale_language(&language, &is_uk_english);
    const struct
    {
        const char *name;
        DWORD stored_type;
        std::string stored;
        DWORD type;
        std::string expected;
    } settings[] =
    {
        { "Display Adapter", REG_DWORD, dword_bytes(0x6A), REG_SZ, string_bytes("Budget Card Without T&L") },
        { "Resolution", REG_BINARY, "800 x 600 x 16", REG_SZ, string_bytes("640 x 480 x 16") },
        { "Audio Adapter", REG_SZ, string_bytes(std::string(600, 'a')), REG_SZ, string_bytes("Primary Sound Driver") },
        { "Enable Sound", REG_SZ, string_bytes("0"), REG_DWORD, dword_bytes(1) },
        { "Enable Audio HW Acceleration", REG_MULTI_SZ, std::string("1\0\0", 3), REG_DWORD, dword_bytes(0) },
        { "Enable Envsound Effects", REG_DWORD, std::string("\1\0", 2), REG_DWORD, dword_bytes(0) },
        { "Dynamic Shadows", REG_SZ, string_bytes("1"), REG_DWORD, dword_bytes(0) },
        { "Envmapping", REG_QWORD, std::string("\2\0\0\0\0\0\0\0", 8), REG_DWORD, dword_bytes(0) },
        { "Language", REG_SZ, string_bytes("12"), REG_DWORD, dword_bytes(language) },
        { "Is UK English", REG_BINARY, std::string("\7", 1), REG_DWORD, dword_bytes(is_uk_english) },
    };
    for (const auto &setting : settings)
        write_project_value(setting.name, setting.stored_type, setting.stored);

    start();
    // The defaults chosen in the lists; the Detail Level page's defaults are
    // those of two_adapters.
    open_pages_and_take_pictures("wrong_types", { DISPLAY_RESOLUTION_LIST, AUDIO_DEVICE_LIST, NO_PICTURE });
    PostMessageA(GetDlgItem(main, MAIN_OK_BUTTON), BM_CLICK, 0, 0);
    EXPECT_EQ(0, wait_for_exit(process, 20000));
    for (const auto &setting : settings)
        EXPECT_TRUE(project_value_is(setting.name, setting.type, setting.expected));
}

// The page settings stored with NULs after their texts, as programs that
// write their buffer's size leave them: each page shows the stored choice,
// and "OK" leaves the values as they are.
TEST_F(launcher_test, settings_padded_with_nuls_keep_their_choices)
{
    write_d3d8_scenario(TWO_ADAPTERS);
    write_dsound_scenario("device Primary Sound Driver\ndevice Speakers (Onboard Audio)\n");
    const struct { const char *name; std::string stored; } settings[] = {
        { "Display Adapter", std::string("Shader Card\0\0", 13) },
        { "Resolution", std::string("1024 x 768 x 32\0\0\0", 18) },
        { "Audio Adapter", std::string("Speakers (Onboard Audio)\0\0", 26) },
    };
    for (const auto &setting : settings)
        write_project_value(setting.name, REG_SZ, setting.stored);

    start();
    HWND page = wait_for_display_page(main);
    ASSERT_TRUE(page != NULL);
    HWND adapters = GetDlgItem(page, DISPLAY_ADAPTER_LIST), modes = GetDlgItem(page, DISPLAY_RESOLUTION_LIST);
    ASSERT_TRUE(pump_until([&] { return combo_count(modes) == 3; }, 5000));
    auto chosen = [](HWND combo) {
        int selection = combo_selection(combo);
        return selection < 0 ? std::string("(none)") : entries(combo)[selection];
    };
    EXPECT_EQ("Shader Card", chosen(adapters));
    EXPECT_EQ("1024 x 768 x 32", chosen(modes));
    SendMessageA(child_of_class(main, "SysTabControl32"), TCM_SETCURFOCUS, 1, 0);
    HWND audio = wait_for_page(main, AUDIO_PAGE_CLASS);
    ASSERT_TRUE(audio != NULL);
    HWND devices = GetDlgItem(audio, AUDIO_DEVICE_LIST);
    ASSERT_TRUE(pump_until([&] { return combo_count(devices) == 2; }, 5000));
    EXPECT_EQ("Speakers (Onboard Audio)", chosen(devices));
    PostMessageA(GetDlgItem(main, MAIN_OK_BUTTON), BM_CLICK, 0, 0);
    EXPECT_EQ(0, wait_for_exit(process, 20000));
    for (const auto &setting : settings)
        EXPECT_TRUE(project_value_is(setting.name, REG_SZ, setting.stored)) << setting.name;
}

// A value that is not ours and does not fit the store (a 1,200-byte binary
// record, a name of 70 characters) is passed over: no box, and after "OK"
// both are still there, unchanged.
TEST_F(launcher_test, values_too_big_for_the_store_do_not_stop_the_launcher_and_stay)
{
    write_d3d8_scenario(TWO_ADAPTERS);
    write_dsound_scenario("device Primary Sound Driver\n");
    std::string record(1200, '\0');
    for (size_t i = 0; i < record.size(); i++)
        record[i] = (char) (i * 13 + 1);
    std::string long_name(70, 'n');
    write_project_value("Lap Records", REG_BINARY, record);
    write_project_value(long_name.c_str(), REG_SZ, string_bytes("kept"));

    start();
    // Nothing of the case shows on a page: no pictures.
    open_pages_and_take_pictures("big_values", { NO_PICTURE, NO_PICTURE, NO_PICTURE });
    PostMessageA(GetDlgItem(main, MAIN_OK_BUTTON), BM_CLICK, 0, 0);
    EXPECT_EQ(0, wait_for_exit(process, 20000));
    EXPECT_TRUE(project_value_is("Lap Records", REG_BINARY, record));
    EXPECT_TRUE(project_value_is(long_name.c_str(), REG_SZ, string_bytes("kept")));
    EXPECT_TRUE(project_value_exists("Display Adapter")) << "OK saved the settings";
}

TEST_F(launcher_test, no_adapter_ends_the_launcher_before_any_window)
{
    write_d3d8_scenario("# no adapter\n");
    process = start_gamecfg();
    ASSERT_TRUE(process.started);
    foreign_box box;
    ASSERT_TRUE(wait_for_process_box(process, 20000, &box));
    EXPECT_EQ("No graphics adapter could be found. Please check that your graphics driver and DirectX 8 "
              "are installed.", box.text);
    EXPECT_EQ(MAIN_WINDOW_CAPTION, box.title);
    EXPECT_TRUE(wait_for_main_window(process, 0) == NULL);
    PostMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(FATAL_EXIT_CODE, wait_for_exit(process, 20000));
    EXPECT_FALSE(project_value_exists("Language"));
}

// Direct3D answers while start-up goes on without it; its failure is still
// the first box, in English, before any window and before anything is
// written: here over a German start with a damaged data file, whose box
// and backup would otherwise come first.
TEST_F(launcher_test, direct3d_failure_is_the_first_box_of_a_start_and_nothing_is_written)
{
    const struct
    {
        const char *scenario;
        const char *text;
    } cases[] =
    {
        { "create delay 300\nfail create\n", "Failed to create main direct3d object" },
        { "create delay 300\n# no adapter\n", "No graphics adapter could be found. Please check that your graphics "
                                               "driver and DirectX 8 are installed." },
    };
    char path[MAX_PATH];
    get_controller_data_file_path(path, sizeof path);
    const std::string damaged = "PLAYER 2:\"0000000000,00000,0000,000,0,00,00,00,00,0,0\":-1\r\n{\r\n";
    for (const auto &c : cases)
    {
        delete_project_key();
        write_project_value("Language", REG_DWORD, dword_bytes(LANG_GERMAN));
        write_project_value("Dynamic Shadows", REG_DWORD, dword_bytes(1));
        write_project_value("Envmapping", REG_DWORD, dword_bytes(1));
        write_file_bytes(path, damaged);
        DeleteFileA((std::string(path) + ".bak").c_str());
        write_d3d8_scenario(c.scenario);
        process = start_gamecfg();
        ASSERT_TRUE(process.started);
        foreign_box box;
        ASSERT_TRUE(wait_for_process_box(process, 20000, &box)) << c.scenario;
        EXPECT_EQ(c.text, box.text);
        EXPECT_EQ(MAIN_WINDOW_CAPTION, box.title) << "the box of a start before the settings are read";
        EXPECT_TRUE(wait_for_main_window(process, 0) == NULL) << c.scenario;
        PostMessageA(box.window, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(FATAL_EXIT_CODE, wait_for_exit(process, 20000));
        EXPECT_FALSE(project_value_exists("Is UK English")) << c.scenario;
        EXPECT_EQ(damaged, read_file_bytes(path)) << c.scenario;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((std::string(path) + ".bak").c_str())) << c.scenario;
    }
    DeleteFileA(path);
}

} // namespace

// gamecfg.exe started as a player starts it, on Wine's own Direct3D and
// DirectSound or on the doubles: every page opens without a box, the
// Display page lists the adapter's real modes, and no adapter at all ends
// the launcher before any window. The pages are saved as screenshots.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "hardware_scenario.h"
#include "win_test_support.h"
#include "DIRECTX.h"
#include "MISC.h"
#include "display_logic.h"

namespace
{

const char *PAGE_CLASSES[] = { "Display Page", "Audio Page", "Detail Page" };
const char *PAGE_NAMES[] = { "display", "audio", "detail" };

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
        main = wait_for_main_window(process, 20000);
        ASSERT_TRUE(main != NULL);
    }
    // Opens each of the first three pages as a click on its tab does and
    // saves a screenshot of it.
    void open_pages_and_take_pictures(const char *scenario_name)
    {
        HWND tab = child_of_class(main, "SysTabControl32");
        ASSERT_TRUE(tab != NULL);
        for (int i = 0; i < 3; i++)
        {
            SendMessageA(tab, TCM_SETCURFOCUS, i, 0);
            HWND page = wait_for_page(main, PAGE_CLASSES[i]);
            EXPECT_TRUE(page != NULL) << PAGE_CLASSES[i];
            pump_messages(300);
            EXPECT_TRUE(find_process_boxes(process).empty()) << PAGE_CLASSES[i];
            save_screenshot((std::string(PAGE_NAMES[i]) + "_page_" + scenario_name).c_str());
        }
        // The other two pages open without a box as well.
        for (int i = 3; i < 5; i++)
        {
            SendMessageA(tab, TCM_SETCURFOCUS, i, 0);
            pump_messages(300);
            EXPECT_TRUE(find_process_boxes(process).empty()) << "page " << i;
        }
        SendMessageA(tab, TCM_SETCURFOCUS, 0, 0);
        wait_for_page(main, "Display Page");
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
    HWND page = wait_for_page(main, "Display Page");
    ASSERT_TRUE(page != NULL);
    EXPECT_EQ(names, entries(GetDlgItem(page, 5)));
    EXPECT_EQ(0, combo_selection(GetDlgItem(page, 5)));
    EXPECT_EQ(resolutions, entries(GetDlgItem(page, 6)));
    EXPECT_GE(combo_selection(GetDlgItem(page, 6)), 0);
    open_pages_and_take_pictures("wine");
    close();
}

TEST_F(launcher_test, two_adapters_and_a_vanished_sound_card)
{
    write_d3d8_scenario(
        "adapter Budget Card Without T&L\ntnl 0\nmax_texture 256 256\n"
        "mode 640 480 60 23\nmode 800 600 60 23\nmode 1024 768 60 23\nmode 640 480 60 22\nmode 800 600 60 22\n"
        "adapter Shader Card\npixel_shader 1.4\nvertex_shader 1.1\n"
        "mode 640 480 60 22\nmode 1024 768 60 22\nmode 1280 1024 60 22\n");
    write_dsound_scenario("device Primary Sound Driver\ndevice Speakers (Onboard Audio)\n");
    write_project_string("Audio Adapter", "USB Headset That Was Unplugged");

    start();
    HWND page = wait_for_page(main, "Display Page");
    ASSERT_TRUE(page != NULL);
    EXPECT_EQ((std::vector<std::string> { "Budget Card Without T&L", "Shader Card" }), entries(GetDlgItem(page, 5)));
    EXPECT_EQ((std::vector<std::string> { "640 x 480 x 16", "800 x 600 x 16", "1024 x 768 x 16", "640 x 480 x 32",
                                          "800 x 600 x 32" }),
              entries(GetDlgItem(page, 6)));
    EXPECT_EQ(0, combo_selection(GetDlgItem(page, 6)));
    open_pages_and_take_pictures("two_adapters");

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

TEST_F(launcher_test, no_adapter_ends_the_launcher_before_any_window)
{
    write_d3d8_scenario("# no adapter\n");
    process = start_gamecfg();
    ASSERT_TRUE(process.started);
    foreign_box box;
    ASSERT_TRUE(wait_for_process_box(process, 20000, &box));
    EXPECT_EQ("No graphics adapter could be found. Please check that your graphics driver and DirectX 8 "
              "are installed.", box.text);
    EXPECT_EQ("", box.title);
    EXPECT_TRUE(wait_for_main_window(process, 0) == NULL);
    PostMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(FATAL_EXIT_CODE, wait_for_exit(process, 20000));
    EXPECT_FALSE(project_value_exists("Language"));
}

} // namespace

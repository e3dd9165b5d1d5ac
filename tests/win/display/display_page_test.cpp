// The Display page on adapters played by the d3d8.dll double: the lists,
// the default entry, the stored choices and every change stored at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_test.h"
#include "DIRECTX.h"
#include "REGISTRY.h"
#include "display.h"

namespace
{


const char PIXEL_SHADER_MODES[] =
    "pixel_shader 1.1\n"
    "mode 320 240 60 23\nmode 640 400 60 22\n"
    "mode 640 480 60 23\nmode 640 480 75 23\nmode 640 480 60 22\nmode 640 480 85 22\n"
    "mode 800 600 60 23\nmode 800 600 60 24\nmode 800 600 60 22\n"
    "mode 1024 768 60 22\nmode 1024 768 60 41\n";

struct display_page_test : page_test
{
    display_page_test() : page_test(create_display_page, fill_display_page) {}
    void open(const std::string &scenario)
    {
        enumerate_scenario_adapters(scenario);
        reopen();
    }
    HWND adapters() { return control(DISPLAY_ADAPTER_LIST); }
    HWND resolutions() { return control(DISPLAY_RESOLUTION_LIST); }
};

TEST_F(display_page_test, first_run_with_pixel_shaders_lists_the_deepest_modes_first)
{
    open(std::string("adapter Shader Card\n") + PIXEL_SHADER_MODES + "adapter Second Card\nmode 640 480 60 23\n");
    EXPECT_EQ((std::vector<std::string> { "Shader Card", "Second Card" }), combo_entries(adapters()));
    EXPECT_EQ(0, combo_selection(adapters()));
    EXPECT_EQ((std::vector<std::string> { "640 x 480 x 32", "800 x 600 x 32", "1024 x 768 x 32", "640 x 480 x 16",
                                          "800 x 600 x 16", "800 x 600 x 16", "1024 x 768 x 8" }),
              combo_entries(resolutions()));
    EXPECT_EQ("640 x 480 x 32", combo_selected_text(resolutions()));
    EXPECT_EQ(0, current_adapter_index);
    // Both settings exist now; the registry sees them with the next save.
    EXPECT_EQ("Shader Card", stored_text("Display Adapter"));
    EXPECT_EQ("640 x 480 x 32", stored_text("Resolution"));
    EXPECT_FALSE(project_value_exists("Display Adapter"));
}

TEST_F(display_page_test, without_pixel_shaders_the_shallowest_modes_come_first)
{
    open("adapter Plain Card\nmode 800 600 60 22\nmode 640 480 60 22\nmode 640 480 60 41\n"
         "mode 640 480 60 23\nmode 1024 768 60 23\n");
    EXPECT_EQ((std::vector<std::string> { "640 x 480 x 8", "640 x 480 x 16", "1024 x 768 x 16", "640 x 480 x 32",
                                          "800 x 600 x 32" }),
              combo_entries(resolutions()));
    EXPECT_EQ(1, combo_selection(resolutions()));
}

TEST_F(display_page_test, without_640_x_480_of_the_preferred_depth_the_page_still_opens)
{
    const struct { const char *modes; const char *selected; } cases[] =
    {
        { "pixel_shader 1.1\nmode 1024 768 60 22\nmode 1280 1024 60 22\nmode 640 480 60 23\n", "1024 x 768 x 32" },
        { "pixel_shader 1.1\nmode 800 600 60 23\nmode 640 480 60 23\n", "640 x 480 x 16" },
        { "mode 1024 768 60 22\nmode 1280 960 60 22\n", "1024 x 768 x 32" },
    };
    for (const auto &c : cases)
    {
        start_with_empty_settings();
        open(std::string("adapter Flat Panel\n") + c.modes);
        EXPECT_EQ(c.selected, combo_selected_text(resolutions())) << c.modes;
        EXPECT_EQ(c.selected, stored_text("Resolution")) << c.modes;
        close_test_page(page);
        page = NULL;
    }
    EXPECT_TRUE(recorded_boxes().empty());
}

TEST_F(display_page_test, an_adapter_without_usable_modes_shows_an_empty_list_and_stores_no_resolution)
{
    open("adapter Tiny\nmode 320 240 60 23\nmode 512 384 60 23\nadapter Big\nmode 800 600 60 23\n");
    EXPECT_EQ(0, combo_count(resolutions()));
    EXPECT_EQ("", combo_selected_text(resolutions()));
    EXPECT_EQ("Tiny", stored_text("Display Adapter"));
    EXPECT_EQ("<not stored>", stored_text("Resolution"));

    // Another adapter with modes: the mode it shows is stored with it.
    press_key_in(adapters(), VK_DOWN);
    EXPECT_EQ("Big", registry_text("Display Adapter"));
    ASSERT_EQ(1, combo_count(resolutions()));
    EXPECT_EQ("800 x 600 x 16", combo_selected_text(resolutions()));
    EXPECT_EQ("800 x 600 x 16", registry_text("Resolution"));
}

TEST_F(display_page_test, an_adapter_reporting_no_modes_is_still_listed)
{
    open("adapter Headless\nadapter Real\nmode 640 480 60 23\n");
    EXPECT_EQ((std::vector<std::string> { "Headless", "Real" }), combo_entries(adapters()));
    EXPECT_EQ(0, combo_count(resolutions()));
}

TEST_F(display_page_test, the_stored_second_adapter_is_selected_with_its_modes)
{
    write_project_string("Display Adapter", "Card B");
    write_project_string("Resolution", "800 x 600 x 16");
    reload_settings();
    open("adapter Card A\nmode 640 480 60 23\nmode 800 600 60 22\n"
         "adapter Card B\nmode 640 480 60 23\nmode 800 600 60 23\nmode 1024 768 60 23\n");
    EXPECT_EQ(1, combo_selection(adapters()));
    EXPECT_EQ(1, current_adapter_index);
    EXPECT_EQ((std::vector<std::string> { "640 x 480 x 16", "800 x 600 x 16", "1024 x 768 x 16" }),
              combo_entries(resolutions()));
    EXPECT_EQ("800 x 600 x 16", combo_selected_text(resolutions()));
}

TEST_F(display_page_test, of_two_adapters_with_the_same_name_the_stored_name_selects_the_second)
{
    write_project_string("Display Adapter", "Twin");
    reload_settings();
    open("adapter Twin\nmode 640 480 60 23\nadapter Twin\nmode 1024 768 60 23\nmode 640 480 60 23\n");
    EXPECT_EQ(1, combo_selection(adapters()));
    EXPECT_EQ(1, current_adapter_index);
    EXPECT_EQ((std::vector<std::string> { "640 x 480 x 16", "1024 x 768 x 16" }), combo_entries(resolutions()));
}

// A stored adapter and mode that nothing offers now (a monitor away for a
// day) are shown as what "OK" keeps: entries of their own, marked, selected,
// on every visit; the store keeps them until the player picks another entry,
// which replaces them.
TEST_F(display_page_test, stored_texts_that_match_nothing_are_shown_marked_and_kept_until_the_player_picks)
{
    write_project_string("Display Adapter", "Card That Was Removed");
    write_project_string("Resolution", "2048 x 1536 x 32");
    reload_settings();
    open("adapter Card A\nmode 640 480 60 23\nmode 800 600 60 23\n");
    for (int visit = 0; visit < 2; visit++)
    {
        EXPECT_EQ((std::vector<std::string> { "Card A", "Card That Was Removed (not available now)" }),
                  combo_entries(adapters()));
        EXPECT_EQ("Card That Was Removed (not available now)", combo_selected_text(adapters()));
        EXPECT_EQ((std::vector<std::string> { "640 x 480 x 16", "800 x 600 x 16", "2048 x 1536 x 32 (not available now)" }),
                  combo_entries(resolutions()));
        EXPECT_EQ("2048 x 1536 x 32 (not available now)", combo_selected_text(resolutions()));
        EXPECT_EQ(0, current_adapter_index);
        reopen();
    }
    save_settings();
    EXPECT_EQ("Card That Was Removed", registry_text("Display Adapter"));
    EXPECT_EQ("2048 x 1536 x 32", registry_text("Resolution"));

    // Another mode replaces the stored one; the marked entry goes with it.
    press_key_in(resolutions(), VK_UP);
    EXPECT_EQ("800 x 600 x 16", registry_text("Resolution"));
    EXPECT_EQ((std::vector<std::string> { "640 x 480 x 16", "800 x 600 x 16" }), combo_entries(resolutions()));
    EXPECT_EQ("Card That Was Removed", registry_text("Display Adapter"));

    press_key_in(adapters(), VK_HOME);
    EXPECT_EQ("Card A", registry_text("Display Adapter"));
    EXPECT_EQ((std::vector<std::string> { "Card A" }), combo_entries(adapters()));
    EXPECT_EQ("800 x 600 x 16", registry_text("Resolution"));
}

TEST_F(display_page_test, the_lookup_ignores_letter_case)
{
    write_project_string("Display Adapter", "CARD b");
    reload_settings();
    open("adapter Card A\nadapter Card B\n");
    EXPECT_EQ(1, combo_selection(adapters()));
}

// What the page shows after an adapter change is what is stored: the stored
// mode when the new adapter offers it, else the new adapter's default.
TEST_F(display_page_test, choosing_an_adapter_stores_it_with_the_mode_shown)
{
    write_project_string("Resolution", "800 x 600 x 32");
    reload_settings();
    open("adapter Card A\npixel_shader 1.1\nmode 640 480 60 22\nmode 800 600 60 22\n"
         "adapter Card B\nmode 1024 768 60 23\nmode 640 480 60 23\nmode 800 600 60 22\n"
         "adapter Card C\nmode 1024 768 60 23\nmode 640 480 60 23\n");
    EXPECT_EQ("800 x 600 x 32", combo_selected_text(resolutions()));

    press_key_in(adapters(), VK_DOWN);
    EXPECT_EQ(1, current_adapter_index);
    EXPECT_EQ("Card B", registry_text("Display Adapter"));
    EXPECT_EQ((std::vector<std::string> { "640 x 480 x 16", "1024 x 768 x 16", "800 x 600 x 32" }),
              combo_entries(resolutions()));
    EXPECT_EQ("800 x 600 x 32", combo_selected_text(resolutions()));
    EXPECT_EQ("800 x 600 x 32", registry_text("Resolution"));

    press_key_in(adapters(), VK_DOWN);
    EXPECT_EQ("Card C", registry_text("Display Adapter"));
    EXPECT_EQ("640 x 480 x 16", combo_selected_text(resolutions()));
    EXPECT_EQ("640 x 480 x 16", registry_text("Resolution"));

    press_key_in(resolutions(), VK_DOWN);
    EXPECT_EQ("1024 x 768 x 16", registry_text("Resolution"));
    EXPECT_EQ("Card C", registry_text("Display Adapter"));
}

TEST_F(display_page_test, every_kept_mode_is_listed_even_beyond_a_hundred)
{
    std::string scenario = "adapter Many Modes\npixel_shader 2.0\n";
    for (int width = 640; width < 640 + 150; width++)
        scenario += "mode " + std::to_string(width) + " 480 60 22\n";
    scenario += "mode 2000 1500 60 23\n";
    open(scenario);
    ASSERT_EQ(151, combo_count(resolutions()));
    EXPECT_EQ("789 x 480 x 32", combo_entry_text(resolutions(), 149));
    EXPECT_EQ("2000 x 1500 x 16", combo_entry_text(resolutions(), 150));
    EXPECT_EQ("640 x 480 x 32", combo_selected_text(resolutions()));
}

TEST_F(display_page_test, labels_come_from_the_string_library)
{
    open("adapter A\n");
    char text[64];
    GetWindowTextA(page_control(page, DISPLAY_ADAPTER_LABEL), text, sizeof text);
    EXPECT_STREQ("Display Adapter", text);
    GetWindowTextA(page_control(page, DISPLAY_RESOLUTION_LABEL), text, sizeof text);
    EXPECT_STREQ("Resolution", text);
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    start_box_recorder();
    return RUN_ALL_TESTS();
}

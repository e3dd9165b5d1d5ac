// Adapter enumeration against the d3d8.dll double: what goes into the
// adapter table, and how start-up ends when nothing can be listed.
#include <gtest/gtest.h>

#include <string>

#include "hardware_scenario.h"
#include "win_test_support.h"
#include "DIRECTX.h"
#include "boxes.h"

namespace
{

D3DDISPLAYMODE mode_of(int adapter, int mode)
{
    D3DDISPLAYMODE result;
    get_display_mode(adapter, mode, &result);
    return result;
}

TEST(adapter_enumeration, an_adapter_failing_its_caps_or_identifier_is_left_out)
{
    enumerate_scenario_adapters(
        "adapter First\nfail caps\nmode 640 480 60 22\n"
        "adapter Second\nmode 800 600 60 23\nmode 1024 768 75 22\n"
        "adapter Third\nfail identifier\nmode 640 480 60 22\n"
        "adapter Fourth\nmode 1280 1024 60 21\n");
    ASSERT_EQ(2, get_graphics_device_count());
    EXPECT_STREQ("Second", get_graphics_device_name(0));
    EXPECT_EQ(1, graphics_device_array[0].adapter_ordinal);
    ASSERT_EQ(2, get_display_mode_count(0));
    EXPECT_EQ(800u, mode_of(0, 0).Width);
    EXPECT_EQ(D3DFMT_R5G6B5, mode_of(0, 0).Format);
    EXPECT_EQ(1024u, mode_of(0, 1).Width);
    EXPECT_EQ(75u, mode_of(0, 1).RefreshRate);
    EXPECT_STREQ("Fourth", get_graphics_device_name(1));
    EXPECT_EQ(3, graphics_device_array[1].adapter_ordinal);
    EXPECT_EQ(1, get_display_mode_count(1));
}

TEST(adapter_enumeration, capabilities_of_each_adapter)
{
    enumerate_scenario_adapters(
        "adapter none\ntnl 0\nvertex_shader none\npixel_shader none\nmax_texture 256 128\n"
        "adapter zero point x\nvertex_shader 0.9\npixel_shader 0.5\n"
        "adapter one point one\nvertex_shader 1.1\npixel_shader 1.1\nmax_texture 4096 2048\n"
        "adapter two\nvertex_shader 2.0\npixel_shader 2.0\n"
        "adapter mixed\ntnl 0\nvertex_shader 0.0\npixel_shader 1.4\n");
    ASSERT_EQ(5, get_graphics_device_count());
    const struct { int vertex, pixel, tnl, width, height; } expected[] =
    {
        { 0, 0, 0, 256, 128 },
        { 0, 0, 1, 2048, 2048 },
        { 1, 1, 1, 4096, 2048 },
        { 1, 1, 1, 2048, 2048 },
        { 0, 1, 0, 2048, 2048 },
    };
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(expected[i].vertex, get_vertex_shader_support(i)) << get_graphics_device_name(i);
        EXPECT_EQ(expected[i].pixel, get_pixel_shader_support(i)) << get_graphics_device_name(i);
        EXPECT_EQ(expected[i].tnl, get_hardware_tnl_support(i) != 0) << get_graphics_device_name(i);
        EXPECT_EQ(expected[i].width, get_max_texture_width(i)) << get_graphics_device_name(i);
        EXPECT_EQ(expected[i].height, get_max_texture_height(i)) << get_graphics_device_name(i);
    }
}

TEST(adapter_enumeration, a_mode_that_cannot_be_read_stays_with_an_unknown_format)
{
    enumerate_scenario_adapters("adapter A\nmode 640 480 60 22\nmode 800 600 60 22\nfail mode 1\n"
                                "adapter Empty\n");
    ASSERT_EQ(2, get_display_mode_count(0));
    EXPECT_EQ(D3DFMT_X8R8G8B8, mode_of(0, 0).Format);
    EXPECT_EQ(D3DFMT_UNKNOWN, mode_of(0, 1).Format);
    EXPECT_EQ(0, get_display_mode_count(1));
    EXPECT_STREQ("Empty", get_graphics_device_name(1));
}

TEST(adapter_enumeration, the_table_holds_32_adapters)
{
    std::string scenario;
    for (int i = 0; i < 40; i++)
        scenario += "adapter Card " + std::to_string(i) + "\nmode 640 480 60 22\n";
    enumerate_scenario_adapters(scenario);
    ASSERT_EQ(MAX_GRAPHICS_DEVICES, get_graphics_device_count());
    EXPECT_STREQ("Card 31", get_graphics_device_name(31));
    EXPECT_EQ(31, graphics_device_array[31].adapter_ordinal);
}

TEST(adapter_enumeration, a_description_filling_its_whole_field_is_cut_to_the_name)
{
    std::string long_name(600, 'x');
    enumerate_scenario_adapters("adapter " + long_name + "\n");
    EXPECT_EQ(std::string(511, 'x'), get_graphics_device_name(0));
}

TEST(adapter_enumeration, the_object_is_released_after_enumeration)
{
    enumerate_scenario_adapters("adapter A\n");
    EXPECT_TRUE(direct3d_object == NULL);
    typedef LONG (WINAPI *live_objects_function)(void);
    live_objects_function live_objects = (live_objects_function) (void (*)(void))
        GetProcAddress(GetModuleHandleA("d3d8.dll"), "double_d3d8_live_objects");
    ASSERT_TRUE(live_objects != NULL);
    EXPECT_EQ(0, live_objects());
}

TEST(adapter_enumeration, an_index_out_of_range_is_an_assertion)
{
    enumerate_scenario_adapters("adapter A\nmode 640 480 60 22\n");
    EXPECT_EXIT({ start_box_recorder(); get_graphics_device_name(1); }, ::testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT \\(adapter_index >= 0\\) && \\(adapter_index < graphics_device_array_count\\) "
                "\\(Source/DIRECTX\\.cpp:\\d+\\)");
    EXPECT_EXIT({ start_box_recorder(); get_pixel_shader_support(-1); }, ::testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT \\(adapter_index >= 0\\)");
    EXPECT_EXIT({ start_box_recorder(); mode_of(0, 1); }, ::testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT \\(mode_index >= 0\\) && \\(mode_index < graphics_device_array "
                "\\[adapter_index\\].display_mode_count\\)");
}

TEST(adapter_enumeration, no_adapter_ends_the_program_with_the_built_in_text)
{
    const char *scenarios[] = { "", "adapter A\nfail caps\nadapter B\nfail identifier\n" };
    for (const char *scenario : scenarios)
        EXPECT_EXIT({ start_box_recorder(); enumerate_scenario_adapters(scenario); },
                    ::testing::ExitedWithCode(FATAL_EXIT_CODE),
                    "BOX: No graphics adapter could be found. Please check that your graphics driver "
                    "and DirectX 8 are installed.")
            << scenario;
}

TEST(adapter_enumeration, direct3d_that_cannot_be_created_is_fatal)
{
    EXPECT_EXIT({ start_box_recorder(); enumerate_scenario_adapters("fail create\n"); },
                ::testing::ExitedWithCode(FATAL_EXIT_CODE), "BOX: Failed to create main direct3d object");
}

} // namespace

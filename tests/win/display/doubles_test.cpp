// The hardware doubles are the ones loaded when a test asks for them.
#include <gtest/gtest.h>

#include "hardware_scenario.h"
#include "win_test_support.h"
#include "DIRECTX.h"

#include <mmsystem.h>
#include <dsound.h>

TEST(hardware_doubles, d3d8_double_is_loaded_from_the_system_folder)
{
    enumerate_scenario_adapters("adapter Double Adapter\nmode 640 480 60 22\n");
    HMODULE d3d8 = GetModuleHandleA("d3d8.dll");
    ASSERT_TRUE(d3d8 != NULL);
    EXPECT_TRUE(GetProcAddress(d3d8, "double_d3d8_live_objects") != NULL);
    ASSERT_EQ(1, get_graphics_device_count());
    EXPECT_STREQ("Double Adapter", get_graphics_device_name(0));
}

static BOOL CALLBACK count_device(GUID *, const char *description, const char *, void *context)
{
    ((std::string *) context)->append(description).append(";");
    return TRUE;
}

TEST(hardware_doubles, dsound_double_answers_the_enumeration)
{
    write_dsound_scenario("device First\ndevice Second\n");
    std::string seen;
    EXPECT_EQ(S_OK, DirectSoundEnumerateA(count_device, &seen));
    EXPECT_EQ("First;Second;", seen);
}

// The Audio page on sound devices played by the dsound.dll double: the
// device list, first-run defaults, stored values, and every click stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_test.h"
#include "AUDIO.h"
#include "REGISTRY.h"

namespace
{

// One line per device, in list order: the primary driver is index 0, the speakers 1 and the
// headset 2, the numbers the selections below are checked against.
const char THREE_DEVICES[] = "device Primary Sound Driver\ndevice Speakers (Onboard)\ndevice USB Headset\n";

struct audio_page_test : page_test
{
    audio_page_test() : page_test(create_audio_page, fill_audio_page) {}
    // The order matters: the scenario has to be in place before the devices are enumerated, and
    // the page is reopened last so that it is filled from the new list. Tests that need stored
    // values write them and call reload_settings before this.
    void open(const std::string &scenario)
    {
        write_dsound_scenario(scenario);
        enumerate_sound_devices();
        reopen();
    }
};

TEST_F(audio_page_test, first_run_defaults)
{
    open(THREE_DEVICES);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<std::string> { "Primary Sound Driver", "Speakers (Onboard)", "USB Headset" }),
              combo_entries(control(AUDIO_DEVICE_LIST)));
    EXPECT_EQ(0, combo_selection(control(AUDIO_DEVICE_LIST)));
    EXPECT_TRUE(button_checked(control(AUDIO_ENABLE_SOUND)));
    EXPECT_FALSE(button_checked(control(AUDIO_HARDWARE_ACCELERATION)));
    EXPECT_FALSE(button_checked(control(AUDIO_ENVIRONMENT_EFFECTS)));
    // The stored_ helpers give the defaults although the registry has no such value yet, as the
    // check further down shows; the registry_ helpers in later tests look at what was written.
    EXPECT_EQ("Primary Sound Driver", stored_text("Audio Adapter"));
    EXPECT_EQ(1u, stored_number("Enable Sound"));
    EXPECT_EQ(0u, stored_number("Enable Audio HW Acceleration"));
    EXPECT_EQ(0u, stored_number("Enable Envsound Effects"));
    // Filling writes nothing; the next save does.
    EXPECT_FALSE(project_value_exists("Audio Adapter"));
    char text[64];
    GetWindowTextA(control(AUDIO_DEVICE_LABEL), text, sizeof text);
    EXPECT_STREQ("Sound Device", text);
    GetWindowTextA(control(AUDIO_ENVIRONMENT_EFFECTS), text, sizeof text);
    EXPECT_STREQ("Environmental Effects", text);
}

// The list stops at sixteen entries, but the double must still have reported all seventeen
// devices, so a full list may not end the enumeration early.
TEST_F(audio_page_test, seventeen_devices_list_the_first_sixteen_and_the_enumeration_runs_to_its_end)
{
    std::string scenario;
    for (int i = 1; i <= 17; i++)
        scenario += "device Sound Card " + std::to_string(i) + "\n";
    open(scenario);
    ASSERT_EQ(16, combo_count(control(AUDIO_DEVICE_LIST)));
    EXPECT_EQ("Sound Card 1", combo_entry_text(control(AUDIO_DEVICE_LIST), 0));
    EXPECT_EQ("Sound Card 16", combo_entry_text(control(AUDIO_DEVICE_LIST), 15));
    // Starts empty, so a variable that was never set fails the comparison.
    char reported[16] = "";
    GetEnvironmentVariableA("GAMECFG_DSOUND_REPORTED", reported, sizeof reported);
    EXPECT_STREQ("17", reported);
}

// 127 characters and the terminator make 128 bytes. The second device shows that the long text
// neither spills into the next entry nor costs it its place.
TEST_F(audio_page_test, a_long_description_is_cut_to_its_slot)
{
    open("device " + std::string(200, 'd') + "\ndevice Next\n");
    EXPECT_EQ(std::string(127, 'd'), combo_entry_text(control(AUDIO_DEVICE_LIST), 0));
    EXPECT_EQ("Next", combo_entry_text(control(AUDIO_DEVICE_LIST), 1));
}

TEST_F(audio_page_test, stored_values_are_shown)
{
    // Differs in case from the listed "USB Headset" and must still select it, at index 2.
    write_project_string("Audio Adapter", "usb headset");
    write_project_dword("Enable Sound", 0);
    write_project_dword("Enable Audio HW Acceleration", 5);
    write_project_dword("Enable Envsound Effects", 1);
    reload_settings();
    open(THREE_DEVICES);
    EXPECT_EQ(2, combo_selection(control(AUDIO_DEVICE_LIST)));
    EXPECT_FALSE(button_checked(control(AUDIO_ENABLE_SOUND)));
    EXPECT_TRUE(button_checked(control(AUDIO_HARDWARE_ACCELERATION)));
    EXPECT_TRUE(button_checked(control(AUDIO_ENVIRONMENT_EFFECTS)));
    // A number other than 1 stays until the box is clicked.
    EXPECT_EQ(5u, stored_number("Enable Audio HW Acceleration"));
    // The 5 shows as a ticked box, so one click unticks it and writes a plain 0.
    SendMessageA(control(AUDIO_HARDWARE_ACCELERATION), BM_CLICK, 0, 0);
    EXPECT_EQ(0u, registry_number("Enable Audio HW Acceleration"));
}

// The registry ignores case in value names: a setting that another tool
// stored as "enable sound" is the page's, shown and written in place.
TEST_F(audio_page_test, a_setting_stored_in_another_case_is_shown_and_changed)
{
    write_project_dword("enable sound", 0);
    reload_settings();
    open(THREE_DEVICES);
    EXPECT_FALSE(button_checked(control(AUDIO_ENABLE_SOUND)));
    SendMessageA(control(AUDIO_ENABLE_SOUND), BM_CLICK, 0, 0);
    EXPECT_TRUE(button_checked(control(AUDIO_ENABLE_SOUND)));
    EXPECT_EQ(1u, registry_number("Enable Sound"));
    // Each name that matches apart from case adds 1; a total of one means that the click left no
    // second value beside the lower-case one.
    int named = 0;
    for (const std::wstring &name : project_value_names())
        named += _wcsicmp(name.c_str(), L"Enable Sound") == 0;
    EXPECT_EQ(1, named);
}

// A stored device that is not there now (a headset unplugged) is shown as
// the Display page shows a mode that is away: an entry of its own, marked,
// selected, on every visit; it stays stored until the player picks another
// device, which replaces it.
TEST_F(audio_page_test, a_vanished_device_is_shown_marked_and_kept_until_the_player_picks)
{
    write_project_string("Audio Adapter", "USB Headset Unplugged");
    reload_settings();
    open(THREE_DEVICES);
    const std::string marked = "USB Headset Unplugged (not available now)";
    for (int visit = 0; visit < 2; visit++)
    {
        EXPECT_EQ((std::vector<std::string> { "Primary Sound Driver", "Speakers (Onboard)", "USB Headset", marked }),
                  combo_entries(control(AUDIO_DEVICE_LIST))) << "visit " << visit;
        EXPECT_EQ(marked, combo_selected_text(control(AUDIO_DEVICE_LIST))) << "visit " << visit;
        reopen();
    }
    save_settings();
    EXPECT_EQ("USB Headset Unplugged", registry_text("Audio Adapter"));

    // Choosing the marked entry again stores nothing; another device
    // replaces it, and the marked entry goes.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(AUDIO_DEVICE_LIST, CBN_SELCHANGE), (LPARAM) control(AUDIO_DEVICE_LIST));
    EXPECT_EQ("USB Headset Unplugged", registry_text("Audio Adapter"));
    press_key_in(control(AUDIO_DEVICE_LIST), VK_HOME);
    EXPECT_EQ("Primary Sound Driver", registry_text("Audio Adapter"));
    EXPECT_EQ((std::vector<std::string> { "Primary Sound Driver", "Speakers (Onboard)", "USB Headset" }),
              combo_entries(control(AUDIO_DEVICE_LIST)));
    press_key_in(control(AUDIO_DEVICE_LIST), VK_DOWN);
    EXPECT_EQ("Speakers (Onboard)", registry_text("Audio Adapter"));
}

// No sound card (Wine's own DirectSound lists none then): a greyed list
// that says so, on every visit, and no device stored, nor one that was
// stored before lost.
TEST_F(audio_page_test, no_device_at_all_shows_a_greyed_hint_and_stores_no_device)
{
    // An empty string stands for a player with no device stored; the other round begins with an
    // earlier choice that must survive.
    for (const char *before : { "", "Speakers (Onboard)" })
    {
        SCOPED_TRACE(before);
        // The first round saves settings, so without this the second would start from its
        // leftovers.
        start_with_empty_settings();
        if (*before)
        {
            write_project_string("Audio Adapter", before);
            reload_settings();
        }
        open("");
        for (int visit = 0; visit < 2; visit++)
        {
            EXPECT_EQ((std::vector<std::string> { "(no sound device)" }), combo_entries(control(AUDIO_DEVICE_LIST)));
            EXPECT_EQ(0, combo_selection(control(AUDIO_DEVICE_LIST)));
            EXPECT_FALSE(IsWindowEnabled(control(AUDIO_DEVICE_LIST)));
            reopen();
        }
        // Without a save the missing value would prove nothing, since filling the page writes
        // nothing. The check of "Enable Sound" at the end confirms that the save did write.
        save_settings();
        if (*before)
            EXPECT_EQ(before, registry_text("Audio Adapter"));
        else
            EXPECT_FALSE(project_value_exists("Audio Adapter"));
        EXPECT_EQ(1u, registry_number("Enable Sound"));
    }
}

TEST_F(audio_page_test, every_click_is_stored_and_saved_at_once)
{
    open(THREE_DEVICES);
    // The expected values follow from the defaults: sound starts on, so two clicks give 0 and then
    // 1, while the other two boxes start off and give 1 and then 0.
    const struct { int id; const char *name; DWORD after_first, after_second; } boxes[] =
    {
        { AUDIO_ENABLE_SOUND, "Enable Sound", 0, 1 },
        { AUDIO_HARDWARE_ACCELERATION, "Enable Audio HW Acceleration", 1, 0 },
        { AUDIO_ENVIRONMENT_EFFECTS, "Enable Envsound Effects", 1, 0 },
    };
    for (const auto &box : boxes)
    {
        SendMessageA(control(box.id), BM_CLICK, 0, 0);
        // Read from the registry after each click with no call to save_settings in between, so the
        // click itself has to save.
        EXPECT_EQ(box.after_first, registry_number(box.name)) << box.name;
        SendMessageA(control(box.id), BM_CLICK, 0, 0);
        EXPECT_EQ(box.after_second, registry_number(box.name)) << box.name;
    }
    // The selection starts at index 0, so the two presses reach 1 and then 2, and each step is
    // written before the next.
    press_key_in(control(AUDIO_DEVICE_LIST), VK_DOWN);
    EXPECT_EQ("Speakers (Onboard)", registry_text("Audio Adapter"));
    press_key_in(control(AUDIO_DEVICE_LIST), VK_DOWN);
    EXPECT_EQ("USB Headset", registry_text("Audio Adapter"));

    // The next visit shows what was stored.
    reopen();
    EXPECT_EQ(2, combo_selection(control(AUDIO_DEVICE_LIST)));
}

// Acceleration is ticked before sound is turned off, so the other two boxes hold different states;
// a page that cleared, ticked or greyed them along with sound would fail one of the checks.
TEST_F(audio_page_test, the_options_do_not_depend_on_one_another)
{
    open(THREE_DEVICES);
    SendMessageA(control(AUDIO_HARDWARE_ACCELERATION), BM_CLICK, 0, 0);
    SendMessageA(control(AUDIO_ENABLE_SOUND), BM_CLICK, 0, 0);
    EXPECT_FALSE(button_checked(control(AUDIO_ENABLE_SOUND)));
    EXPECT_TRUE(IsWindowEnabled(control(AUDIO_HARDWARE_ACCELERATION)));
    EXPECT_TRUE(IsWindowEnabled(control(AUDIO_ENVIRONMENT_EFFECTS)));
    EXPECT_TRUE(button_checked(control(AUDIO_HARDWARE_ACCELERATION)));
    EXPECT_FALSE(button_checked(control(AUDIO_ENVIRONMENT_EFFECTS)));
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Started before the first test runs, so it covers all of them; InitGoogleTest comes earlier
    // to take its own flags out of the arguments.
    start_box_recorder();
    return RUN_ALL_TESTS();
}

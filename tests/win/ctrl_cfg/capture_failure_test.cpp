// A failed DirectInput step of the keyboard capture ends the program with
// its message; one of the joystick capture (a pad that is gone) shows the
// message in a warning box and ends the capture as cancelled. The captures
// run alone here, on a plain window.
#include <gtest/gtest.h>

#include <windows.h>
#include <dinput.h>
#include <string>
#include <vector>

#include "capture.h"
#include "controller_test_support.h"
#include "controls.h"
#include "directinput.h"
#include "ctrl_cfg.h"
#include "ctrl_db.h"
#include "texts.h"
#include "win_test_support.h"

namespace {

const GUID UNKNOWN_MODEL = { 0x0BADF00D, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
const GUID STICK = make_guid(0xC1, 3);

// Gives the joystick capture's binding as "code:index".
std::string capture_with(const std::string &script, bool joystick)
{
    start_box_recorder();
    write_dinput8_scenario("controller \"Stick\" " + guid_text(STICK) + " " + guid_text(UNKNOWN_MODEL) +
                           "\naxis 0 0 65535\n" + script);
    // A new object for each capture: the double counts the calls of its
    // scripted failures from there.
    if (directinput_object)
        directinput_object->Release();
    DirectInput8Create(GetModuleHandleA(NULL), 0x0800, IID_IDirectInput8A, (void **) &directinput_object, NULL);
    if (!config_window)
        config_window = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    config_instance_guid = &STICK;
    capture_owner owner = { config_window, config_accelerators, config_instance_guid, &capture_cancel_requested };
    if (!joystick)
        return std::to_string(capture_keyboard_key(&owner));
    int button_index = 0;
    int mapping_code = capture_joystick_control(&owner, 7, &button_index);
    return std::to_string(mapping_code) + ":" + std::to_string(button_index);
}

// The simple regular expressions of GoogleTest on Windows.
std::string literally(const std::string &text)
{
    std::string pattern;
    for (char c : text)
    {
        if (strchr("()[].*+?^$\\", c))
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

struct failure_case
{
    const char *script;
    const char *message;
};

TEST(capture_failures, each_failed_keyboard_step_is_fatal_with_its_message)
{
    const failure_case cases[] = {
        { "fail keyboard_create 0x80040154\n", "Failed to create keyboard device (0x80040154)" },
        { "fail keyboard_format 0x80070057\n", "Failed to set keyboard data format (0x80070057)" },
        { "fail keyboard_cooperative 0x80070005\n", "Failed to set cooperative level for keyboard device (0x80070005)" },
        { "fail buffer_size 0x80070057\n", "Failed to set directinput buffer size (0x80070057)" },
        { "fail keyboard_acquire 0x80040205\n", "Failed to acquire device (0x80040205)" },
    };
    for (const failure_case &c : cases)
        EXPECT_EXIT(capture_with(c.script, false), ::testing::ExitedWithCode(1),
                    literally(std::string("BOX: ") + c.message))
            << c.script;
}

TEST(capture_failures, each_failed_joystick_step_warns_and_cancels)
{
    const failure_case cases[] = {
        { "fail joystick_create 0x80040154\n", "Failed to create device (0x80040154)" },
        { "fail joystick_format 0x80070057\n", "Failed to set data format for joystick device (0x80070057)" },
        { "fail joystick_cooperative 0x80070005\n", "Failed to set cooperative level for joystick device (0x80070005)" },
        { "fail enum_objects\n", "Failed to enumerate device objects" },
        { "fail joystick_acquire 0x8007001E\n", "Failed to acquire device (0x8007001e)" },
        // The pad pulled out while the baseline is read.
        { "fail poll 0x8007001E from 4\n", "Failed to poll device (0x8007001e)" },
        { "fail state 0x8007000C from 10 to 10\n", "Failed to get device state (0x8007000c)" },
        // A read after a successful poll in the loop (lost input there is
        // acquired again).
        { "fail state 0x80004005 from 11 to 11\nstate after 12 polls b1=128\n",
          "Failed to get device state (0x80004005)" },
        // The pad pulled out while the capture waits: the input is lost
        // and the pad is not there to be acquired again.
        { "fail poll 0x8007001E from 15\nfail joystick_acquire 0x80040209 from 2\n",
          "Failed to acquire device (0x80040209)" },
    };
    // A capture that gets as far as its loop draws its prompt from the
    // string library.
    if (!current_language_string_dll_instance)
        current_language_string_dll_instance = LoadLibraryA((test_program_folder() + "\\str_eng.dll").c_str());
    ASSERT_TRUE(current_language_string_dll_instance);
    for (const failure_case &c : cases)
    {
        clear_recorded_boxes();
        clear_dinput8_log();
        EXPECT_EQ("12:-1", capture_with(c.script, true)) << c.script;
        EXPECT_EQ(std::vector<std::string>({ c.message }), [] {
            std::vector<std::string> texts;
            for (const recorded_box &box : recorded_boxes())
                texts.push_back(box.text);
            return texts;
        }()) << c.script;
        // Whatever was made is released.
        EXPECT_EQ(dinput8_log_count("SetDataFormat joystick"), dinput8_log_count("Release joystick")) << c.script;
        EXPECT_TRUE(IsWindow(config_window)) << c.script;
    }
}

// Lost between a successful poll and the read (the pad is still there):
// acquired again, and the capture goes on to the player's button.
TEST(capture_failures, input_lost_at_a_read_in_the_loop_is_acquired_again)
{
    const char *const scripts[] = {
        "fail state 0x8007001E from 11 to 11\nstate after 12 polls b1=128\n",
        "fail state 0x8007000C from 11 to 12\nstate after 12 polls b1=128\n",
    };
    // The prompt of a capture that goes on is drawn from the string library.
    if (!current_language_string_dll_instance)
        current_language_string_dll_instance = LoadLibraryA((test_program_folder() + "\\str_eng.dll").c_str());
    ASSERT_TRUE(current_language_string_dll_instance);
    for (const char *script : scripts)
    {
        clear_recorded_boxes();
        clear_dinput8_log();
        EXPECT_EQ("12:1", capture_with(script, true)) << script;
        EXPECT_TRUE(recorded_boxes().empty()) << script;
        EXPECT_TRUE(dinput8_log_has("state call 11 fails")) << script;
    }
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Every failed DirectInput step of a capture ends the program with its
// message. The captures run alone here, on a plain window.
#include <gtest/gtest.h>

#include <windows.h>
#include <dinput.h>
#include <string>

#include "capture.h"
#include "controller_test_support.h"
#include "controls.h"
#include "ctrl_cfg.h"
#include "win_test_support.h"

namespace {

const GUID UNKNOWN_MODEL = { 0x0BADF00D, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
const GUID STICK = make_guid(0xC1, 3);

void capture_with(const std::string &script, bool joystick)
{
    start_box_recorder();
    write_dinput8_scenario("controller \"Stick\" " + guid_text(STICK) + " " + guid_text(UNKNOWN_MODEL) +
                           "\naxis 0 0 65535\n" + script);
    DirectInput8Create(GetModuleHandleA(NULL), 0x0800, IID_IDirectInput8A, (void **) &directinput_object, NULL);
    config_window = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    config_instance_guid = &STICK;
    if (joystick)
    {
        int button_index = 0;
        capture_joystick_control(7, &button_index);
    }
    else
        capture_keyboard_key();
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
    bool joystick;
    const char *message;
};

TEST(capture_failures, each_failed_step_is_fatal_with_its_message)
{
    const failure_case cases[] = {
        { "fail keyboard_create 0x80040154\n", false, "Failed to create keyboard device (0x80040154)" },
        { "fail keyboard_format 0x80070057\n", false, "Failed to set keyboard data format (0x80070057)" },
        { "fail keyboard_cooperative 0x80070005\n", false, "Failed to set cooperative level for keyboard device (0x80070005)" },
        { "fail buffer_size 0x80070057\n", false, "Failed to set directinput buffer size (0x80070057)" },
        { "fail keyboard_acquire 0x80040205\n", false, "Failed to acquire device (0x80040205)" },
        { "fail joystick_create 0x80040154\n", true, "Failed to create device (0x80040154)" },
        { "fail joystick_format 0x80070057\n", true, "Failed to set data format for joystick device (0x80070057)" },
        { "fail joystick_cooperative 0x80070005\n", true, "Failed to set cooperative level for joystick device (0x80070005)" },
        { "fail enum_objects\n", true, "Failed to enumerate device objects" },
        { "fail joystick_acquire 0x80040205\n", true, "Failed to acquire device (0x80040205)" },
        { "fail poll 0x8007001E from 4 to 4\n", true, "Failed to poll device (0x8007001e)" },
        { "fail state 0x8007000C from 10 to 10\n", true, "Failed to get device state (0x8007000c)" },
        // A read after a successful poll in the loop.
        { "fail state 0x8007000C from 11 to 11\n", true, "Failed to get device state (0x8007000c)" },
    };
    for (const failure_case &c : cases)
        EXPECT_EXIT(capture_with(c.script, c.joystick), ::testing::ExitedWithCode(1),
                    literally(std::string("BOX: ") + c.message))
            << c.script;
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

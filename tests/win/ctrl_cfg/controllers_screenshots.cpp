// Pictures of the Controllers page, the Controller Configuration window and
// the capture prompt (scripts/screenshots).
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>
#include <string>

#include "controller_test_support.h"
#include "ctrl_cfg.h"
#include "ctrl_db.h"
#include "win_test_support.h"

namespace {

const GUID WHEEL_MODEL = { 0xC29B046D, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
const GUID UNKNOWN_MODEL = { 0x0BADF00D, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
const GUID WHEEL = make_guid(0xD1, 4);
const GUID PAD = make_guid(0xD2, 5);

std::string scenario(const std::string &script)
{
    return "controller \"Racing Wheel\" " + guid_text(WHEEL) + " " + guid_text(WHEEL_MODEL) + "\n" +
           "controller \"Game Pad\" " + guid_text(PAD) + " " + guid_text(UNKNOWN_MODEL) + "\naxis 0 0 65535\n" +
           script;
}

bool running_flag_set(void)
{
    // The capture runs on the test's main thread while the driver thread polls this flag in
    // wait_until. The volatile read makes each poll load it from memory again; otherwise the
    // compiler could reuse an earlier value.
    return *(volatile bool *) &keyboard_capture_running;
}

// run_controller_configuration keeps this thread in the window's loop, so the steps run on the
// driver's thread. Once they return, the driver posts the command that closes the window, which
// lets this call return. A NULL joystick opens the player's keyboard map.
void configure(const GUID *joystick, int player, const std::function<void(HWND)> &steps)
{
    ui_driver driver([&] {
        HWND window = wait_for_config_window(5000);
        if (window)
            steps(window);
        PostMessageA(window, WM_COMMAND, 0, 0);
    });
    run_controller_configuration(joystick, player);
}

TEST(controllers_screenshots, page_window_and_prompt)
{
    delete_data_file();
    restart_controllers(scenario("key after 2500 ms 0x39 down\n"));
    choose_combo(page_control(7), 1);
    run_launcher_messages(200);
    save_screenshot("controllers_page");

    configure(NULL, 0, [](HWND) {
        Sleep(300);
        save_screenshot("ctrl_cfg_keyboard_player1");
        // Home and one Down select row 1, and Enter starts its capture.
        press_keys({ VK_HOME });
        press_keys({ VK_DOWN });
        press_keys({ VK_RETURN });
        wait_until([] { return running_flag_set(); }, 3000);
        Sleep(500);
        save_screenshot("capture_prompt");
        // The closing command follows as soon as these steps return, so the scripted key must have
        // ended the capture by then.
        wait_until([] { return !running_flag_set(); }, 5000);
    });

    // The second player's pad with one pair on the same button.
    action_mapping *map = get_joystick_action_map(&PAD, NULL, NULL, 0, 1, NULL, 1);
    // Rows 11 and 12 both get code 12 with index 2, so the picture shows two actions on one
    // control.
    for (int a : { 11, 12 })
    {
        strcpy(map[a].control_name, "Button 2");
        map[a].mapping_code = 12;
        map[a].button_index = 2;
    }
    configure(&PAD, 1, [](HWND) {
        Sleep(300);
        save_screenshot("ctrl_cfg_joystick_player2");
    });

    // Both players on the keyboard, the second player's Brake on the first
    // player's Accelerate key.
    choose_combo(page_control(7), 0);
    // This points into the second player's live map, so the edit is in place when the first
    // player's window opens below. Copying the code and index makes the keys match, and the name
    // is the text shown. The window marks such a key only while both players are on the keyboard,
    // hence the combo choice before it.
    action_mapping *brake = &get_keyboard_action_map(1, NULL)[KEYBOARD_BRAKE];
    action_mapping accelerate = shipped_key(0, KEYBOARD_ACCELERATE);
    strcpy(brake->control_name, accelerate.control_name);
    brake->mapping_code = accelerate.mapping_code;
    brake->button_index = accelerate.button_index;
    configure(NULL, 0, [](HWND) {
        Sleep(300);
        save_screenshot("ctrl_cfg_keyboard_shared_key");
    });
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    write_dinput8_scenario("");
    return RUN_ALL_TESTS();
}

// The default database shipped with the game.
#include "ctrl_test_support.h"

#include <set>
#include <utility>

namespace
{
struct model
{
    const char *name;
    uint16_t vendor;
    uint16_t product;
    int controller_type;
};

const model MODELS[] =
{
    { "Xbox 360 Controller", 0x045E, 0x028E, CONTROLLER_TYPE_JOYPAD },
    { "Xbox 360 Wireless Receiver", 0x045E, 0x0719, CONTROLLER_TYPE_JOYPAD },
    { "Xbox One Controller", 0x045E, 0x02D1, CONTROLLER_TYPE_JOYPAD },
    { "Xbox One Controller (2015)", 0x045E, 0x02DD, CONTROLLER_TYPE_JOYPAD },
    { "Xbox One S Controller", 0x045E, 0x02EA, CONTROLLER_TYPE_JOYPAD },
    { "Xbox Series X|S Controller", 0x045E, 0x0B12, CONTROLLER_TYPE_JOYPAD },
    { "DualShock 4", 0x054C, 0x05C4, CONTROLLER_TYPE_JOYPAD },
    { "DualShock 4 (second revision)", 0x054C, 0x09CC, CONTROLLER_TYPE_JOYPAD },
    { "DualShock 4 USB Wireless Adaptor", 0x054C, 0x0BA0, CONTROLLER_TYPE_JOYPAD },
    { "DualSense", 0x054C, 0x0CE6, CONTROLLER_TYPE_JOYPAD },
    { "DualSense Edge", 0x054C, 0x0DF2, CONTROLLER_TYPE_JOYPAD },
    { "Logitech Dual Action / F310 (DirectInput)", 0x046D, 0xC216, CONTROLLER_TYPE_JOYPAD },
    { "Logitech F310 (XInput)", 0x046D, 0xC21D, CONTROLLER_TYPE_JOYPAD },
    { "Logitech F710 (DirectInput)", 0x046D, 0xC219, CONTROLLER_TYPE_JOYPAD },
    { "Logitech F710 (XInput)", 0x046D, 0xC21F, CONTROLLER_TYPE_JOYPAD },
    { "Logitech Extreme 3D Pro", 0x046D, 0xC215, CONTROLLER_TYPE_JOYSTICK },
    { "Logitech G27", 0x046D, 0xC29B, CONTROLLER_TYPE_STEERING_WHEEL },
    { "Logitech G29", 0x046D, 0xC24F, CONTROLLER_TYPE_STEERING_WHEEL },
    { "Logitech Driving Force GT", 0x046D, 0xC29A, CONTROLLER_TYPE_STEERING_WHEEL },
    { "Thrustmaster T300 RS", 0x044F, 0xB66E, CONTROLLER_TYPE_STEERING_WHEEL },
    { "Thrustmaster T150", 0x044F, 0xB677, CONTROLLER_TYPE_STEERING_WHEEL },
};

// Joystick actions 6 to 18 are the driving ones; the menu actions may
// share their controls.
const int FIRST_DRIVING_ACTION = 6;

class shipped_database_test : public controller_data_test
{
protected:
    void SetUp() override
    {
        controller_data_test::SetUp();
        write_bytes(database_file(), read_bytes(SHIPPED_DATABASE));
    }
};

TEST_F(shipped_database_test, every_listed_model_has_a_sound_block)
{
    for (const model &m : MODELS)
    {
        SCOPED_TRACE(m.name);
        native_platform::warnings.clear();
        GUID product = usb_product_guid(m.vendor, m.product);
        GUID instance = make_guid(m.product, m.vendor, 0, 1);
        action_mapping *actions = get_joystick_action_map(&instance, &product, m.name, 0, 0, nullptr, 0);
        EXPECT_EQ(load_default_mapping(actions, &product, 0), m.controller_type);
        EXPECT_TRUE(native_platform::warnings.empty());
        std::set<std::pair<int, int>> controls;
        for (int a = 0; a < NUM_JOYSTICK_ACTIONS; a++)
        {
            const action_mapping &action = actions[a];
            SCOPED_TRACE(action.action_name);
            EXPECT_NE(action.mapping_code, -1);
            EXPECT_NE(action.control_name[0], '\0');
            bool is_axis = action.mapping_code <= AXIS_SLIDER_1;
            EXPECT_TRUE(joystick_actions[a].allowed_control_types & (is_axis ? CONTROL_TYPE_AXIS
                        : action.mapping_code == BUTTON ? CONTROL_TYPE_BUTTON : CONTROL_TYPE_HAT));
            if (is_axis)
            {
                EXPECT_TRUE(action.button_index == 0 || action.button_index == 1);
            }
            if (a >= FIRST_DRIVING_ACTION)
            {
                EXPECT_TRUE(controls.insert({ action.mapping_code, action.button_index }).second)
                    << "shares " << action.control_name;
            }
        }
    }
}

TEST_F(shipped_database_test, keyboards_of_the_two_players_share_no_key)
{
    std::set<int> keys;
    for (int player = 0; player < MAX_PLAYERS; player++)
    {
        SCOPED_TRACE(player);
        action_mapping *map = get_keyboard_action_map(player, nullptr);
        EXPECT_EQ(load_default_mapping(map, nullptr, player), -1);
        EXPECT_TRUE(native_platform::warnings.empty());
        for (int a = 0; a < NUM_KEYBOARD_ACTIONS; a++)
        {
            SCOPED_TRACE(keyboard_actions[a].action_name);
            bool allowed = player == 0 || keyboard_actions[a].second_player_allowed;
            if (!allowed)
            {
                EXPECT_EQ(map[a].mapping_code, -1);
                continue;
            }
            EXPECT_EQ(map[a].mapping_code, BUTTON);
            EXPECT_NE(map[a].control_name[0], '\0');
            EXPECT_TRUE(keys.insert(map[a].button_index).second) << "shares " << map[a].control_name;
        }
    }
}
}

// The action lists, their lookups and the control tags.
#include "ctrl_test_support.h"

#include "string_ids.h"

namespace
{
// Checks the two fixed action tables, their accessor functions and the two kinds of tag that the
// controller database is written with. Keyboard and joystick have separate tables, and an action's
// position in its table is also its enum value, so the tests use bare indices. Action tags are
// looked up in one table at a time; control tags become a mapping code plus a button index or axis
// direction. Lookups that fail give -1 and leave a warning in native_platform::warnings, a shared
// list that grows until a test clears it.
class actions_test : public controller_data_test {};

TEST_F(actions_test, tables_are_in_enum_order_with_the_game_names)
{
    for (int i = 0; i < NUM_KEYBOARD_ACTIONS; i++)
        EXPECT_EQ(keyboard_actions[i].action_enum, i);
    for (int i = 0; i < NUM_JOYSTICK_ACTIONS; i++)
        EXPECT_EQ(joystick_actions[i].action_enum, i);
    // The names are compared at literal positions, so inserting or moving an action fails here
    // even if the enum was renumbered to match.
    EXPECT_STREQ(get_keyboard_action_name(2), "Change View");
    EXPECT_STREQ(get_keyboard_action_name(9), "Select Vehicle 1 / Team Block");
    EXPECT_STREQ(get_joystick_action_name(0), "User Interface - Up");
    EXPECT_STREQ(get_joystick_action_name(8), "Steer Left");
    EXPECT_STREQ(get_joystick_action_name(18), "Pause Menu");
    // The same driving action has the same name and text in both lists.
    EXPECT_EQ(keyboard_actions[5].string_id, joystick_actions[8].string_id);
    // The two masks, 6 and 7, differ only in the lowest bit: Change View refuses one kind of
    // control that steering right accepts.
    EXPECT_EQ(joystick_actions[10].allowed_control_types, 6u);
    EXPECT_EQ(joystick_actions[9].allowed_control_types, 7u);
}

TEST_F(actions_test, second_player_flags)
{
    // Each pair of neighbouring indices is an edge of the range without the flag: 7 to 11 for the
    // keyboard, 13 to 17 for the joystick.
    EXPECT_EQ(get_keyboard_second_player_flag(6), 1);
    EXPECT_EQ(get_keyboard_second_player_flag(7), 0);
    EXPECT_EQ(get_keyboard_second_player_flag(11), 0);
    EXPECT_EQ(get_keyboard_second_player_flag(12), 1);
    EXPECT_EQ(get_joystick_second_player_flag(12), 1);
    EXPECT_EQ(get_joystick_second_player_flag(13), 0);
    EXPECT_EQ(get_joystick_second_player_flag(17), 0);
}

TEST_F(actions_test, action_text_comes_from_the_string_library)
{
    // Keyboard action 0 and joystick action 6 are both Accelerate and share this string id, so one
    // entry must serve both lists.
    native_platform::strings[IDS_ACTION_ACCELERATE] = "Gas geben";
    native_platform::strings[IDS_ACTION_UI_UP] = "Menue hoch";
    char text[128];
    get_keyboard_action_text(0, text);
    EXPECT_STREQ(text, "Gas geben");
    get_joystick_action_text(6, text);
    EXPECT_STREQ(text, "Gas geben");
    get_joystick_action_text(0, text);
    EXPECT_STREQ(text, "Menue hoch");
    native_platform::library_loaded = false;
    EXPECT_NE(FATAL_TEXT(get_keyboard_action_text(0, text)), "");
}

TEST_F(actions_test, out_of_range_indices_fail_their_assertions)
{
    char text[128];
    // Only the start of the message is compared, because rfind(prefix, 0) == 0 means "begins
    // with". What follows the bracket may change freely.
    const std::string keyboard = "ASSERT action_index < NUM_KEYBOARD_ACTIONS (";
    const std::string joystick = "ASSERT action_index < NUM_JOYSTICK_ACTIONS (";
    EXPECT_EQ(FATAL_TEXT(get_keyboard_action_name(NUM_KEYBOARD_ACTIONS)).rfind(keyboard, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(get_keyboard_action_text(NUM_KEYBOARD_ACTIONS, text)).rfind(keyboard, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(get_keyboard_second_player_flag(NUM_KEYBOARD_ACTIONS)).rfind(keyboard, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(get_joystick_action_name(NUM_JOYSTICK_ACTIONS)).rfind(joystick, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(get_joystick_action_text(NUM_JOYSTICK_ACTIONS, text)).rfind(joystick, 0), 0u);
    // As an unsigned value -1 becomes the largest index, so the single upper bound also catches
    // negative ones.
    EXPECT_EQ(FATAL_TEXT(get_joystick_second_player_flag((unsigned int) -1)).rfind(joystick, 0), 0u);
    // The last valid index raises nothing, which pins the bound as exclusive.
    EXPECT_EQ(FATAL_TEXT(get_joystick_action_name(NUM_JOYSTICK_ACTIONS - 1)), "");
}

struct action_tag_case
{
    // An index of -1 means that the list has no such tag. The menu actions, for example, exist
    // only for the joystick.
    const char *tag;
    int keyboard_index;
    int joystick_index;
};

TEST_F(actions_test, action_tags)
{
    const action_tag_case cases[] =
    {
        { "ACCELERATE", 0, 6 },
        { "CHANGE_VIEW", 2, 10 },
        { "STEER_LEFT", 5, 8 },
        { "PAUSE_MENU", 12, 18 },
        { "SELECT_VEHICLE_2_AND_TEAM_DRAFT", 10, 16 },
        { "UI_UP", -1, 0 },
        { "UI_BACK", -1, 5 },
        { "accelerate", -1, -1 },
        { "ACCELERATE ", -1, -1 },
        { "", -1, -1 },
    };
    for (const action_tag_case &c : cases)
    {
        SCOPED_TRACE(c.tag);
        native_platform::warnings.clear();
        EXPECT_EQ(keyboard_action_from_tag(c.tag), c.keyboard_index);
        EXPECT_EQ(joystick_action_from_tag(c.tag), c.joystick_index);
        std::vector<std::string> expected;
        // Each failed lookup adds one warning with the same text. "UI_UP" therefore gives one,
        // from the keyboard lookup, and "accelerate" gives two, since case matters in both lists.
        std::string warning = std::string("Unknown tag in controller database file (") + c.tag + ")";
        if (c.keyboard_index < 0)
            expected.push_back(warning);
        if (c.joystick_index < 0)
            expected.push_back(warning);
        EXPECT_EQ(native_platform::warnings, expected);
    }
}

struct control_tag_case
{
    // button_index holds the number for a button, and for a signed tag 0 for minus or 1 for plus;
    // -1 means neither was given. Slider tags count from 1 but their codes from 0, so SLIDER_1 is
    // AXIS_SLIDER_0.
    const char *tag;
    int mapping_code;
    int button_index;
    const char *tag_after;
};

TEST_F(actions_test, control_tags)
{
    const control_tag_case cases[] =
    {
        { "AXIS_X", AXIS_X, -1, "AXIS_X" },
        { "AXIS_X-", AXIS_X, 0, "AXIS_X" },
        { "AXIS_X+", AXIS_X, 1, "AXIS_X" },
        { "AXIS_RZ-", AXIS_RZ, 0, "AXIS_RZ" },
        { "SLIDER_1+", AXIS_SLIDER_0, 1, "SLIDER_1" },
        { "SLIDER_2-", AXIS_SLIDER_1, 0, "SLIDER_2" },
        { "POV_UP", POV_UP, -1, "POV_UP" },
        { "POV_LEFT", POV_LEFT, -1, "POV_LEFT" },
        { "POV_DOWN+", POV_DOWN, 1, "POV_DOWN" },
        { "BUTTON0", BUTTON, 0, "BUTTON0" },
        { "BUTTON12", BUTTON, 12, "BUTTON12" },
        { "BUTTON31", BUTTON, 31, "BUTTON31" },
        // The sign is taken off every tag, buttons too.
        { "BUTTON3-", BUTTON, 3, "BUTTON3" },
        { "axis_x", -1, -1, "axis_x" },
        { "AXIS_W+", -1, 1, "AXIS_W" },
        { "SLIDER_0", -1, -1, "SLIDER_0" },
        { "BUTTON", -1, -1, "BUTTON" },
        { "BUTTONX", -1, -1, "BUTTONX" },
        { "", -1, -1, "" },
    };
    for (const control_tag_case &c : cases)
    {
        SCOPED_TRACE(c.tag);
        native_platform::warnings.clear();
        // control_from_tag cuts the sign off in the caller's buffer, so it needs a writable copy
        // and not the literal.
        char tag[64];
        strcpy(tag, c.tag);
        // No case expects 99, so an index that was never written shows up.
        int button_index = 99;
        EXPECT_EQ(control_from_tag(tag, &button_index), c.mapping_code);
        if (c.mapping_code >= 0)
        {
            EXPECT_EQ(button_index, c.button_index);
            EXPECT_TRUE(native_platform::warnings.empty());
        }
        else
            EXPECT_EQ(native_platform::warnings,
                      std::vector<std::string>{ std::string("Unknown mapping tag in controller database file (") +
                                                c.tag_after + ")" });
        EXPECT_STREQ(tag, c.tag_after);
    }
}
}

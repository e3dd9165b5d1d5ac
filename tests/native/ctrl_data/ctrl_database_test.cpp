// The default controller database reader.
#include "ctrl_test_support.h"

#include <vector>

namespace
{
// Checks how the text database of default controls is read into an action map. A test writes a
// database file, calls load_default_mapping on a copy of a map, then compares the bindings, the
// returned controller type, the warnings and the debug lines. A block applies when its GUID equals
// the device's product GUID, or for keyboards when its last number fits the player. Mapping lines
// in matching blocks are applied in file order, and a joystick for which none was seen gets a
// small built-in fallback. The file has to be written before a load, since a missing one is fatal.
const GUID PAD = usb_product_guid(0x045E, 0x028E);
const GUID WHEEL = usb_product_guid(0x046D, 0xC24F);

// The two GUIDs above as block starts.
const char *const PAD_BEGIN = "BEGIN:42861662-0-0-0,0,80,73,68,86,73,68:0\n";
// The first number is Data1 as signed decimal, with the product id in the high half and the vendor
// id in the low half. 0xC24F046D is above 0x7FFFFFFF, so it is written as -1035008915. The number
// after the last colon is the controller type.
const char *const WHEEL_BEGIN = "BEGIN:-1035008915-0-0-0,0,80,73,68,86,73,68:2\n";
// Keyboard blocks have an all-zero GUID except for the last number, which is the player index, and
// the type -1.
const char *const KEYBOARD_1 = "BEGIN:0-0-0-0,0,0,0,0,0,0,0:-1\n";
const char *const KEYBOARD_2 = "BEGIN:0-0-0-0,0,0,0,0,0,0,1:-1\n";

// Loads go into these local copies, so a test can preset bindings without changing the stored
// maps. The base SetUp has to run before the maps are fetched.
class database_test : public controller_data_test
{
protected:
    action_mapping keyboard[NUM_KEYBOARD_ACTIONS];
    action_mapping joystick[NUM_JOYSTICK_ACTIONS];

    void SetUp() override
    {
        controller_data_test::SetUp();
        memcpy(keyboard, get_keyboard_action_map(0, nullptr), sizeof keyboard);
        GUID instance = make_guid(1, 2, 3, 4);
        memcpy(joystick, get_joystick_action_map(&instance, &PAD, "Pad", 0, 0, nullptr, 0), sizeof joystick);
    }

    void database(const std::string &text) { write_bytes(database_file(), text); }

    int load_joystick(const GUID &product) { return load_default_mapping(joystick, &product, 0); }

    void expect_binding(const action_mapping &action, int mapping_code, int button_index, const char *name)
    {
        EXPECT_EQ(action.mapping_code, mapping_code) << action.action_name;
        EXPECT_EQ(action.button_index, button_index) << action.action_name;
        EXPECT_STREQ(action.control_name, name) << action.action_name;
    }

    // Covers just the ten actions that the fallback binds: the menu actions, the pedals and
    // steering. Later actions are left for the test to check.
    void expect_fallback()
    {
        expect_binding(joystick[0], POV_UP, -1, "POV (Up)");
        expect_binding(joystick[1], POV_DOWN, -1, "POV (Down)");
        expect_binding(joystick[2], POV_LEFT, -1, "POV (Left)");
        expect_binding(joystick[3], POV_RIGHT, -1, "POV (Right)");
        expect_binding(joystick[4], BUTTON, 0, "Button 0");
        expect_binding(joystick[5], BUTTON, 1, "Button 1");
        expect_binding(joystick[6], AXIS_Y, 1, "Y Axis +");
        expect_binding(joystick[7], AXIS_Y, 0, "Y Axis -");
        expect_binding(joystick[8], AXIS_X, 0, "X Axis -");
        expect_binding(joystick[9], AXIS_X, 1, "X Axis +");
    }
};

TEST_F(database_test, path_is_beside_the_launcher)
{
    char path[CONTROLLER_PATH_SIZE];
    get_controller_database_path(path, sizeof path);
    // The ".." stays in the path as it is; nothing resolves it, so the text is compared literally.
    EXPECT_EQ(std::string(path), root + "/config\\..\\data\\data\\ascii\\ctrllers\\ctrllers.cdb");
}

TEST_F(database_test, missing_database_is_fatal)
{
    char path[CONTROLLER_PATH_SIZE];
    get_controller_database_path(path, sizeof path);
    EXPECT_EQ(FATAL_TEXT(load_joystick(PAD)), std::string("Failed to open controller database file (") + path + ")");
}

TEST_F(database_test, missing_map_fails_the_assertion)
{
    // An empty file is put in place so that the failure cannot be the one for a missing database.
    database("");
    EXPECT_EQ(FATAL_TEXT(load_default_mapping(nullptr, &PAD, 0)).rfind("ASSERT action_mapping_ptr (", 0), 0u);
}

TEST_F(database_test, unknown_model_gets_the_fallback_on_the_first_ten_actions)
{
    // Action 12 lies beyond the ten fallback actions, so its binding has to survive the load.
    joystick[12].mapping_code = BUTTON;
    joystick[12].button_index = 9;
    database(std::string(PAD_BEGIN) + "\tBRAKE:AXIS_Z+\nEND\n");
    // -1 says that no block gave a type, which a caller must tell apart from type 0.
    EXPECT_EQ(load_joystick(WHEEL), -1);
    expect_fallback();
    EXPECT_EQ(joystick[12].button_index, 9);
    EXPECT_TRUE(native_platform::warnings.empty());
}

TEST_F(database_test, block_changes_only_the_actions_it_names)
{
    joystick[0].mapping_code = BUTTON;
    joystick[0].button_index = 5;
    database(std::string(KEYBOARD_1) + "\tBRAKE:DIK_S\nEND\n" + PAD_BEGIN + "\tBRAKE:AXIS_Z+\nEND\n");
    EXPECT_EQ(load_joystick(PAD), 0);
    expect_binding(joystick[7], AXIS_Z, 1, "Z Axis +");
    // Once a matching block has a mapping line there is no fallback: action 0 keeps its preset and
    // Accelerate stays unbound. The single debug line also shows that the keyboard's BRAKE line
    // was skipped.
    EXPECT_EQ(joystick[0].button_index, 5);
    EXPECT_EQ(joystick[6].mapping_code, -1);
    EXPECT_EQ(native_platform::debug_lines,
              std::vector<std::string>{ "Assigning \"Z Axis +\" to \"Brake\"" });
}

TEST_F(database_test, keyboard_blocks_are_chosen_by_player)
{
    database(std::string(KEYBOARD_1) + "\tACCELERATE:DIK_UP\n\tBRAKE:DIK_DOWN\nEND\n" +
             KEYBOARD_2 + "\tACCELERATE:DIK_W\nEND\n");
    // The last argument is the player index, so 1 picks the block ending in 1. That block has no
    // BRAKE line, and Brake stays unbound instead of borrowing the first player's key.
    EXPECT_EQ(load_default_mapping(keyboard, nullptr, 1), -1);
    expect_binding(keyboard[0], BUTTON, 0x11, "W");
    EXPECT_EQ(keyboard[1].mapping_code, -1);
    EXPECT_EQ(load_default_mapping(keyboard, nullptr, 0), -1);
    expect_binding(keyboard[0], BUTTON, 0xC8, "Up");
    expect_binding(keyboard[1], BUTTON, 0xD0, "Down");
}

TEST_F(database_test, keyboard_gets_no_fallback)
{
    database(std::string(PAD_BEGIN) + "\tBRAKE:AXIS_Z+\nEND\n");
    EXPECT_EQ(load_default_mapping(keyboard, nullptr, 0), -1);
    for (const action_mapping &action : keyboard)
        EXPECT_EQ(action.mapping_code, -1);
}

// What a damaged file did not provide of a map: from that action on, what
// a fresh map gets (the defaults, unbound where there are none, the
// fallback for an unknown model); the actions before it stay.
TEST_F(database_test, actions_from_one_on_get_what_a_new_map_gets)
{
    database(std::string(KEYBOARD_2) + "\tACCELERATE:DIK_W\n\tBRAKE:DIK_S\n\tSTEER_LEFT:DIK_A\nEND\n" + PAD_BEGIN +
             "\tBRAKE:AXIS_Z+\nEND\n");
    // Every action starts on the same key, so one that was left alone can be told from one that
    // was reset.
    for (action_mapping &action : keyboard)
    {
        action.mapping_code = BUTTON;
        action.button_index = 0x10;
        strcpy(action.control_name, "Q");
    }
    // The last argument is the first action to replace. Accelerate, action 0, keeps Q although the
    // block offers W; Change View has no line in the block and is unbound.
    load_default_actions_from(keyboard, nullptr, nullptr, 1, 1);
    expect_binding(keyboard[KEYBOARD_ACCELERATE], BUTTON, 0x10, "Q");
    expect_binding(keyboard[KEYBOARD_BRAKE], BUTTON, 0x1F, "S");
    expect_binding(keyboard[KEYBOARD_CHANGE_VIEW], -1, -1, "");
    expect_binding(keyboard[KEYBOARD_STEER_LEFT], BUTTON, 0x1E, "A");

    for (action_mapping &action : joystick)
    {
        action.mapping_code = BUTTON;
        action.button_index = 20;
        strcpy(action.control_name, "Button 20");
    }
    load_default_actions_from(joystick, nullptr, &PAD, 0, JOYSTICK_BRAKE);
    expect_binding(joystick[JOYSTICK_ACCELERATE], BUTTON, 20, "Button 20");
    expect_binding(joystick[JOYSTICK_BRAKE], AXIS_Z, 1, "Z Axis +");
    // The pad has a block, so an action the block leaves out is unbound and does not take its
    // fallback.
    expect_binding(joystick[JOYSTICK_STEER_LEFT], -1, -1, "");
    // The wheel has no block, so the fallback applies, but only from Steer Right on. Pause Menu is
    // outside the fallback and is unbound, while Brake comes before the starting action and keeps
    // the value from the previous call.
    load_default_actions_from(joystick, nullptr, &WHEEL, 0, JOYSTICK_STEER_RIGHT);
    expect_binding(joystick[JOYSTICK_STEER_RIGHT], AXIS_X, 1, "X Axis +");
    expect_binding(joystick[JOYSTICK_PAUSE_MENU], -1, -1, "");
    expect_binding(joystick[JOYSTICK_BRAKE], AXIS_Z, 1, "Z Axis +");
}

TEST_F(database_test, keyboard_block_never_matches_a_joystick)
{
    // An all-zero product GUID must not pick up the first player's keys.
    database(std::string(KEYBOARD_1) + "\tUI_UP:POV_DOWN\nEND\n");
    // If the keyboard block matched this GUID, Menu Up would become POV_DOWN; the fallback's
    // POV_UP shows that it did not.
    GUID zero = {};
    load_joystick(zero);
    expect_fallback();
}

struct mapping_line_case
{
    // A null warning means that the line must be read without one.
    const char *line;
    int action;
    int mapping_code;
    int button_index;
    const char *name;
    const char *warning;
};

TEST_F(database_test, joystick_mapping_lines)
{
    const mapping_line_case cases[] =
    {
        { "\tSTEER_LEFT:AXIS_X-\n", 8, AXIS_X, 0, "X Axis -", nullptr },
        { "\tSTEER_RIGHT:AXIS_X+\n", 9, AXIS_X, 1, "X Axis +", nullptr },
        { "\tACCELERATE:AXIS_RZ\n", 6, AXIS_RZ, -1, "RZ Axis", nullptr },
        { "\tUI_UP:POV_UP+\n", 0, POV_UP, 1, "POV (Up)", nullptr },
        { "\tUI_SELECT:BUTTON12\n", 4, BUTTON, 12, "Button 12", nullptr },
        { "\tUI_SELECT:BUTTON3 // A button\n", 4, BUTTON, 3, "Button 3", nullptr },
        { "\tUI_SELECT:BUTTON3// A button\n", 4, BUTTON, 3, "Button 3", nullptr },
        { "\t\t  UI_SELECT:  BUTTON2  \n", 4, BUTTON, 2, "Button 2", nullptr },
        { "\tUI_SELECT:BUTTON2\r\n", 4, BUTTON, 2, "Button 2", nullptr },
        { "\tUI_SELECT:BUTTON\n", 4, -1, -1, "", "Unknown mapping tag in controller database file (BUTTON)" },
        { "\tUI_SELECT:axis_x+\n", 4, -1, -1, "", "Unknown mapping tag in controller database file (axis_x)" },
        { "\tUI_SELECT:\n", 4, -1, -1, "", "Unknown mapping tag in controller database file ()" },
    };
    for (const mapping_line_case &c : cases)
    {
        SCOPED_TRACE(c.line);
        native_platform::warnings.clear();
        // No case expects POV_LEFT, so a result of -1 proves that a bad control tag clears an old
        // binding and does not just leave it.
        joystick[c.action].mapping_code = POV_LEFT;
        database(std::string(PAD_BEGIN) + c.line + "END\n");
        // The block's type is returned even when its only control tag is unknown.
        EXPECT_EQ(load_joystick(PAD), 0);
        expect_binding(joystick[c.action], c.mapping_code, c.button_index, c.name);
        if (c.warning)
            EXPECT_EQ(native_platform::warnings, std::vector<std::string>{ c.warning });
        else
            EXPECT_TRUE(native_platform::warnings.empty());
    }
}

TEST_F(database_test, unknown_control_tag_unbinds_and_reading_goes_on)
{
    // The minus sign would give index 0, but an unknown tag resets the index to -1 as well. Only
    // this binding is lost; the next line is still applied.
    database(std::string(PAD_BEGIN) + "\tBRAKE:AXIS_Q-\n\tACCELERATE:AXIS_Z-\nEND\n");
    joystick[7].mapping_code = BUTTON;
    load_joystick(PAD);
    expect_binding(joystick[7], -1, -1, "");
    expect_binding(joystick[6], AXIS_Z, 0, "Z Axis -");
    EXPECT_EQ(native_platform::debug_lines[0], "Unknown mapping tag found in controller database - \"AXIS_Q\"");
}

TEST_F(database_test, star_unbinds_and_keeps_the_button_index)
{
    joystick[7].mapping_code = BUTTON;
    joystick[7].button_index = 4;
    strcpy(joystick[7].control_name, "Button 4");
    keyboard[2].mapping_code = BUTTON;
    keyboard[2].button_index = 0x2E;
    strcpy(keyboard[2].control_name, "C");
    // Only the leading star counts, so "*none" unbinds too. Unlike an unknown tag, a star leaves
    // button_index alone, so mapping_code is what tells whether an action is bound.
    database(std::string(PAD_BEGIN) + "\tBRAKE:*\nEND\n" + KEYBOARD_1 + "\tCHANGE_VIEW:*none\nEND\n");
    load_joystick(PAD);
    load_default_mapping(keyboard, nullptr, 0);
    expect_binding(joystick[7], -1, 4, "");
    expect_binding(keyboard[2], -1, 0x2E, "");
    EXPECT_EQ(native_platform::debug_lines, (std::vector<std::string>{
        "Assigning \"UNMAPPED\" to \"Brake\"", "Assigning \"UNMAPPED\" to \"Change View\"" }));
    EXPECT_TRUE(native_platform::warnings.empty());
}

TEST_F(database_test, unknown_key_tag_unbinds_silently)
{
    keyboard[0].mapping_code = BUTTON;
    strcpy(keyboard[0].control_name, "Q");
    // Key tags differ from joystick control tags here: an unknown one unbinds the action without
    // any warning.
    database(std::string(KEYBOARD_1) + "\tACCELERATE:DIK_BACKSPACE\nEND\n");
    load_default_mapping(keyboard, nullptr, 0);
    expect_binding(keyboard[0], -1, -1, "");
    EXPECT_TRUE(native_platform::warnings.empty());
}

TEST_F(database_test, unknown_action_tag_stops_reading_without_fallback)
{
    // An unknown action tag ends the reading of the whole file, not just of its block. Brake, read
    // before it, stays; Accelerate and the second pad block after it are never reached.
    database(std::string(PAD_BEGIN) + "\tBRAKE:AXIS_Z+\n\tFLY:BUTTON1\n\tACCELERATE:AXIS_Z-\nEND\n" +
             PAD_BEGIN + "\tUI_UP:POV_UP\nEND\n");
    load_joystick(PAD);
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{ "Unknown tag in controller database file (FLY)" });
    EXPECT_EQ(joystick[7].mapping_code, AXIS_Z);
    EXPECT_EQ(joystick[6].mapping_code, -1);
    // Both the second block and the fallback would put POV_UP here, so -1 rules out the two at
    // once.
    EXPECT_EQ(joystick[0].mapping_code, -1);
}

TEST_F(database_test, lines_that_are_not_mapping_lines_are_ignored)
{
    // A mapping line needs a leading tab and a colon outside any comment. The first line has both
    // but stands before any matching block, where it is skipped and not fatal. Had one of the
    // BRAKE lines counted, Brake would be on Y plus, index 1, where the fallback has index 0.
    database(std::string("\tBRAKE:AXIS_Y+\n") + PAD_BEGIN + " BRAKE:AXIS_Y+\n// \tBRAKE:AXIS_Y+\n\n" +
             "\tBRAKE AXIS_Y+\nSOMETHING:ELSE\n\tBRAKE // :AXIS_Y+\nEND\n");
    load_joystick(PAD);
    // No mapping line of the block was seen, so the fallback applies.
    expect_fallback();
    EXPECT_TRUE(native_platform::warnings.empty());
}

TEST_F(database_test, later_lines_and_blocks_override_earlier_ones)
{
    std::string second_pad = PAD_BEGIN;
    // Changes the type at the end of the block start from 0 to 1 and keeps the GUID, so both
    // blocks match the pad.
    second_pad.replace(second_pad.find(":0\n"), 3, ":1\n");
    database(std::string(PAD_BEGIN) + "\tBRAKE:AXIS_Z+\n\tBRAKE:BUTTON2\n\tUI_UP:POV_UP\nEND\n" +
             WHEEL_BEGIN + "\tUI_UP:POV_LEFT\nEND\n" + second_pad + "\tUI_UP:BUTTON9\nEND\n");
    // Matching blocks add up: the type and Menu Up come from the last one, while Brake stays as
    // the first block's second line left it.
    EXPECT_EQ(load_joystick(PAD), 1);
    expect_binding(joystick[7], BUTTON, 2, "Button 2");
    expect_binding(joystick[0], BUTTON, 9, "Button 9");
}

TEST_F(database_test, block_type_is_returned_for_the_wheel)
{
    database(std::string(PAD_BEGIN) + "\tBRAKE:AXIS_Z+\nEND\n" + WHEEL_BEGIN + "\tBRAKE:AXIS_RZ-\nEND\n");
    EXPECT_EQ(load_joystick(WHEEL), CONTROLLER_TYPE_STEERING_WHEEL);
    expect_binding(joystick[7], AXIS_RZ, 0, "RZ Axis -");
    // The stored maps are not touched.
    EXPECT_EQ(first_joystick_action_map(0)->controller_type, 0);
}

TEST_F(database_test, block_type_that_is_no_type_is_not_returned)
{
    // Cuts the final "2" and the line break, leaving the colon for each case to add its own type.
    std::string wheel_as = std::string(WHEEL_BEGIN).substr(0, strlen(WHEEL_BEGIN) - 2);
    const struct { std::string text; int type; } cases[] = {
        { wheel_as + "7\n\tBRAKE:AXIS_RZ-\nEND\n", -1 },
        { wheel_as + "-1\n\tBRAKE:AXIS_RZ-\nEND\n", -1 },
        // An earlier block's type stays.
        { wheel_as + "1\n\tBRAKE:AXIS_RZ-\nEND\n" + wheel_as + "3\n\tUI_UP:POV_UP\nEND\n", 1 },
    };
    for (const auto &c : cases)
    {
        native_platform::debug_lines.clear();
        database(c.text);
        // A refused type does not invalidate its block, whose bindings are still applied.
        EXPECT_EQ(load_joystick(WHEEL), c.type) << c.text;
        expect_binding(joystick[7], AXIS_RZ, 0, "RZ Axis -");
        int type_lines = 0;
        for (const std::string &line : native_platform::debug_lines)
            type_lines += line.find("Controller type") == 0;
        // The debug line is written for a refused type only. The third case has an accepted 1 and
        // a refused 3, and still gives one line.
        EXPECT_EQ(type_lines, 1) << c.text;
    }
}

TEST_F(database_test, missing_block_start_fields_count_as_zero)
{
    database("BEGIN:42861662\n\tBRAKE:BUTTON1\nEND\nBEGIN:\n\tBRAKE:BUTTON2\nEND\n");
    GUID short_guid = {};
    // With only Data1 in the block start, the other GUID fields and the type are read as 0, so the
    // product must have zeros there to match.
    short_guid.Data1 = 42861662;
    EXPECT_EQ(load_joystick(short_guid), 0);
    expect_binding(joystick[7], BUTTON, 1, "Button 1");
    // "BEGIN:" alone is the first player's keyboard block.
    keyboard[1].mapping_code = BUTTON;
    load_default_mapping(keyboard, nullptr, 0);
    // BUTTON2 is no key tag, so reading the block clears Brake. That change from the preset is the
    // proof that the bare "BEGIN:" matched.
    EXPECT_EQ(keyboard[1].mapping_code, -1);
    EXPECT_TRUE(native_platform::warnings.empty());
}

struct outside_block_case
{
    const char *text;
    int line;
};

TEST_F(database_test, mapping_line_after_a_matching_block_is_fatal)
{
    const std::string long_line(300, 'x');
    const outside_block_case cases[] =
    {
        { "\tBRAKE:AXIS_Z+\nEND\n\tBRAKE:AXIS_Z+\n", 4 },
        { "END\n\n// comment\n\tUI_UP:POV_UP\n", 5 },
        // A line of more than 255 characters counts as two.
        { "END\n//", 5 },
    };
    for (const outside_block_case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string text = std::string(PAD_BEGIN) + c.text;
        if (text.back() == '/')
            text += long_line + "\n\tBRAKE:BUTTON1\n";
        database(text);
        EXPECT_EQ(FATAL_TEXT(load_joystick(PAD)),
                  "Error in database file, line " + std::to_string(c.line) + ": Not within controller block!");
    }
    // Blocks that do not match never get that far.
    database(std::string(PAD_BEGIN) + "END\n\tBRAKE:AXIS_Z+\n" + WHEEL_BEGIN + "END\n");
    // The stray line follows the pad's block, which does not match the wheel, so it is passed
    // over. The wheel's own block is empty and therefore counts as no mapping, which brings the
    // fallback.
    EXPECT_EQ(FATAL_TEXT(load_joystick(WHEEL)), "");
    expect_fallback();
}

TEST_F(database_test, crlf_and_lf_databases_read_alike)
{
    std::string text = std::string(KEYBOARD_1) + "\tACCELERATE:DIK_UP\n\tPAUSE_MENU:DIK_ESCAPE // quits\nEND\n";
    database(lf_to_crlf(text));
    load_default_mapping(keyboard, nullptr, 0);
    action_mapping from_crlf[NUM_KEYBOARD_ACTIONS];
    memcpy(from_crlf, keyboard, sizeof keyboard);
    database(text);
    // Both loads must start from the same bytes, because memcmp also compares whatever lies behind
    // the end of each name.
    memcpy(keyboard, get_keyboard_action_map(0, nullptr), sizeof keyboard);
    load_default_mapping(keyboard, nullptr, 0);
    EXPECT_EQ(memcmp(from_crlf, keyboard, sizeof keyboard), 0);
    expect_binding(keyboard[12], BUTTON, 1, "Escape");
}

TEST_F(database_test, changed_database_is_read_again)
{
    database(std::string(PAD_BEGIN) + "\tBRAKE:BUTTON1\nEND\n");
    load_joystick(PAD);
    // This load comes first so that a result kept from it would show up in the loads below.
    EXPECT_EQ(joystick[7].button_index, 1);
    // Same length, other text.
    database(std::string(PAD_BEGIN) + "\tBRAKE:BUTTON2\nEND\n");
    load_joystick(PAD);
    EXPECT_EQ(joystick[7].button_index, 2);
    // Warnings come back on every load, not just the first.
    database(std::string(PAD_BEGIN) + "\tBRAKE:BUTTONX\nEND\n");
    load_joystick(PAD);
    load_joystick(PAD);
    // The list is not cleared between the two loads, so 2 means one warning from each.
    EXPECT_EQ(native_platform::warnings.size(), 2u);
    remove(database_file().c_str());
    // Earlier successful loads do not stand in for the file: once it is removed, loading is fatal
    // again.
    EXPECT_NE(FATAL_TEXT(load_joystick(PAD)), "");
}
}

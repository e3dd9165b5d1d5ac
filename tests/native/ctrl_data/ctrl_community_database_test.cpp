// The defaults converted from SDL's community database: the tool's
// conversion, the launcher's reading of its output at map time, and the
// converted file the launcher ships.
#include "ctrl_test_support.h"

#include <stdio.h>

#include <map>
#include <set>
#include <vector>

namespace
{
// Axis sets as a device's objects give them (bit = mapping_code).
const unsigned int X = 1u << AXIS_X, Y = 1u << AXIS_Y, Z = 1u << AXIS_Z, RX = 1u << AXIS_RX, RY = 1u << AXIS_RY,
                   RZ = 1u << AXIS_RZ, S0 = 1u << AXIS_SLIDER_0, S1 = 1u << AXIS_SLIDER_1;
const unsigned int SIX_AXES = X | Y | Z | RX | RY | RZ;

// What the fake DirectInput side answers, and how often it was asked.
joystick_objects device_objects;
int device_readable;
int devices_asked;

int fake_objects(const GUID *, joystick_objects *objects)
{
    devices_asked++;
    *objects = device_objects;
    return device_readable;
}

const char REVISION[] = "0123456789abcdef0123456789abcdef01234567";

// Entries as SDL's file has them; the first seven are Windows pads with
// ids, vendor 1234 and products 0001 to 0007.
const char SDL_FILE[] =
    "# Game Controller DB for SDL\n"
    "# Windows\n"
    "03000000341200000100000000000000,Buttons Pad,a:b1,b:b2,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
    "dpup:h0.1,leftshoulder:b4,lefttrigger:b6,leftx:a0,lefty:a1,rightshoulder:b5,righttrigger:b7,rightx:a2,"
    "righty:a3,start:b9,x:b0,y:b3,platform:Windows,\n"
    "03000000341200000200000000000000,Shared Axis Pad,a:b0,b:b1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,"
    "leftshoulder:b4,lefttrigger:+a2,leftx:a0,lefty:a1,rightshoulder:b5,righttrigger:-a2,rightx:a3,righty:a4,"
    "start:b7,x:b2,y:b3,platform:Windows,\n"
    "03000000341200000300000000000000,Own Axes Pad,a:b1,b:b2,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,"
    "leftshoulder:b4,lefttrigger:a3,leftx:a0,lefty:a1,rightshoulder:b5,righttrigger:a4,rightx:a2,righty:a5,"
    "start:b9,x:b0,y:b3,platform:Windows,\n"
    "05000000341200000400000000000000,Button Pad Dpad,a:b0,b:b1,dpdown:b13,dpleft:b14,dpright:b15,dpup:b12,"
    "leftx:a0,start:b9,platform:Windows,\n"
    "03000000341200000500000000000000,Axis Dpad,a:b0,b:b1,dpdown:+a1,dpleft:-a0,dpright:+a0,dpup:-a1,"
    "leftshoulder:b6,lefttrigger:b6,righttrigger:b7,start:b9,platform:Windows,\n"
    "03000000341200000600000000000000,Inverted Pad,a:b0,b:b1,lefttrigger:a2~,leftx:a0~,righttrigger:a5~,"
    "x:h0.3,y:h1.1,platform:Windows,\n"
    "03000000341200000700000000000000,Shipped Pad,a:b3,b:b2,platform:Windows,\n"
    "# Mac OS X\n"
    "03000000341200000800000000000000,Mac Pad,a:b0,b:b1,platform:Mac OS X,\n"
    "xinput,XInput Controller,a:b0,b:b1,lefttrigger:a2,righttrigger:a5,platform:Windows,\n"
    "03000095090000010000000000000000,No Ids,a:b0,b:b1,platform:Windows,\n";
const int SDL_FILE_MODELS = 7;

GUID model(uint16_t product) { return usb_product_guid(0x1234, product); }

size_t count_of(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

class community_database_test : public controller_data_test
{
protected:
    action_mapping joystick[NUM_JOYSTICK_ACTIONS];
    GUID instance = make_guid(9, 8, 7, 6);

    void SetUp() override
    {
        controller_data_test::SetUp();
        device_objects = {};
        device_objects.axes = SIX_AXES;
        device_readable = 1;
        devices_asked = 0;
        set_joystick_objects_function(fake_objects);
        // ctrllers.cdb knows the seventh model, with a layout of its own.
        write_bytes(database_file(), "BEGIN:463412-0-0-0,0,80,73,68,86,73,68:1\n"
                                     "\tUI_SELECT:BUTTON9\n"
                                     "END\n" + read_bytes(SHIPPED_DATABASE));
    }

    void TearDown() override
    {
        set_joystick_objects_function(nullptr);
        controller_data_test::TearDown();
    }

    std::string community_file() const { return root + "/data/data/ascii/ctrllers/sdl_ctrllers.cdb"; }

    // The tool, run on the text as it is run on SDL's file; gives its
    // output file's text.
    std::string convert(const std::string &sdl_text)
    {
        write_bytes(root + "/gamecontrollerdb.txt", sdl_text);
        std::string command = "python3 '" SDL_TOOL "' --revision " + std::string(REVISION) + " '" + root +
                              "/gamecontrollerdb.txt' '" + community_file() + "' >/dev/null";
        EXPECT_EQ(system(command.c_str()), 0) << command;
        return read_bytes(community_file());
    }

    // A fresh map of a unit of the model, as start-up makes it.
    int load(const GUID &product, unsigned int axes)
    {
        device_objects.axes = axes;
        for (int a = 0; a < NUM_JOYSTICK_ACTIONS; a++)
        {
            joystick[a] = joystick_actions[a];
            unbind_action(&joystick[a]);
        }
        return load_joystick_default_mapping(joystick, &instance, &product, 0);
    }
};

void expect_binding(const action_mapping &action, int mapping_code, int button_index, const char *name)
{
    EXPECT_EQ(action.mapping_code, mapping_code) << action.action_name;
    if (mapping_code != -1)
    {
        EXPECT_EQ(action.button_index, button_index) << action.action_name;
    }
    EXPECT_STREQ(action.control_name, name) << action.action_name;
}

struct binding
{
    int action;
    int mapping_code;
    int button_index;
    const char *name;
};

struct conversion_case
{
    const char *shape;
    uint16_t product;
    // The axes the unit's objects give.
    unsigned int axes;
    std::vector<binding> expected;
};

const std::vector<conversion_case> CASES =
{
    { "triggers as buttons, the d-pad as the hat", 1, X | Y | Z | RZ,
      { { JOYSTICK_UI_UP, POV_UP, -1, "POV (Up)" }, { JOYSTICK_UI_SELECT, BUTTON, 1, "Button 1" },
        { JOYSTICK_UI_BACK, BUTTON, 2, "Button 2" }, { JOYSTICK_ACCELERATE, BUTTON, 7, "Button 7" },
        { JOYSTICK_BRAKE, BUTTON, 6, "Button 6" }, { JOYSTICK_STEER_LEFT, AXIS_X, 0, "X Axis -" },
        { JOYSTICK_STEER_RIGHT, AXIS_X, 1, "X Axis +" }, { JOYSTICK_CHANGE_VIEW, BUTTON, 3, "Button 3" },
        { JOYSTICK_HANDBRAKE, BUTTON, 1, "Button 1" }, { JOYSTICK_LOOK_BEHIND, BUTTON, 0, "Button 0" },
        { JOYSTICK_SWITCH_FORWARDS, BUTTON, 5, "Button 5" }, { JOYSTICK_SWITCH_BACKWARDS, BUTTON, 4, "Button 4" },
        { JOYSTICK_SELECT_VEHICLE_1, POV_LEFT, -1, "POV (Left)" },
        { JOYSTICK_SELECT_VEHICLE_2, POV_RIGHT, -1, "POV (Right)" },
        { JOYSTICK_CANCEL_TEAM_ORDER, POV_DOWN, -1, "POV (Down)" }, { JOYSTICK_PAUSE_MENU, BUTTON, 9, "Button 9" } } },
    // As the Xbox blocks of ctrllers.cdb: the right trigger towards minus.
    { "both triggers on one axis", 2, X | Y | Z | RX | RY,
      { { JOYSTICK_ACCELERATE, AXIS_Z, 0, "Z Axis -" }, { JOYSTICK_BRAKE, AXIS_Z, 1, "Z Axis +" },
        { JOYSTICK_PAUSE_MENU, BUTTON, 7, "Button 7" } } },
    // As the DualShock 4 block: each trigger rests at its axis's low end.
    { "triggers on their own axes", 3, SIX_AXES,
      { { JOYSTICK_ACCELERATE, AXIS_RY, 1, "RY Axis +" }, { JOYSTICK_BRAKE, AXIS_RX, 1, "RX Axis +" },
        { JOYSTICK_STEER_LEFT, AXIS_X, 0, "X Axis -" } } },
    // SDL's a3 and a4 are the fourth and fifth axes the unit has.
    { "triggers on their own axes, a unit without Z", 3, X | Y | RX | RY | S0,
      { { JOYSTICK_ACCELERATE, AXIS_SLIDER_0, 1, "Slider 1 +" }, { JOYSTICK_BRAKE, AXIS_RY, 1, "RY Axis +" } } },
    { "triggers on axes the unit lacks", 3, X | Y | Z,
      { { JOYSTICK_ACCELERATE, -1, -1, "" }, { JOYSTICK_BRAKE, -1, -1, "" },
        { JOYSTICK_STEER_RIGHT, AXIS_X, 1, "X Axis +" } } },
    { "a d-pad given as buttons", 4, X | Y,
      { { JOYSTICK_UI_UP, BUTTON, 12, "Button 12" }, { JOYSTICK_UI_DOWN, BUTTON, 13, "Button 13" },
        { JOYSTICK_UI_LEFT, BUTTON, 14, "Button 14" }, { JOYSTICK_UI_RIGHT, BUTTON, 15, "Button 15" },
        { JOYSTICK_SELECT_VEHICLE_1, BUTTON, 14, "Button 14" }, { JOYSTICK_SELECT_VEHICLE_2, BUTTON, 15, "Button 15" },
        { JOYSTICK_CANCEL_TEAM_ORDER, BUTTON, 13, "Button 13" },
        // What the mapping lacks stays unbound.
        { JOYSTICK_ACCELERATE, -1, -1, "" }, { JOYSTICK_LOOK_BEHIND, -1, -1, "" } } },
    // The menus take axis halves; the team orders take no axis. One
    // button for Brake and Switch Car Backwards: Brake has it.
    { "a d-pad given as axis halves", 5, X | Y,
      { { JOYSTICK_UI_UP, AXIS_Y, 0, "Y Axis -" }, { JOYSTICK_UI_DOWN, AXIS_Y, 1, "Y Axis +" },
        { JOYSTICK_UI_LEFT, AXIS_X, 0, "X Axis -" }, { JOYSTICK_UI_RIGHT, AXIS_X, 1, "X Axis +" },
        { JOYSTICK_SELECT_VEHICLE_1, -1, -1, "" }, { JOYSTICK_CANCEL_TEAM_ORDER, -1, -1, "" },
        { JOYSTICK_BRAKE, BUTTON, 6, "Button 6" }, { JOYSTICK_SWITCH_BACKWARDS, -1, -1, "" },
        { JOYSTICK_STEER_LEFT, -1, -1, "" } } },
    // Inverted axes rest at their high end; hats other than the first
    // one's four directions cannot be bound.
    { "inverted axes", 6, SIX_AXES,
      { { JOYSTICK_ACCELERATE, AXIS_RZ, 0, "RZ Axis -" }, { JOYSTICK_BRAKE, AXIS_Z, 0, "Z Axis -" },
        { JOYSTICK_STEER_LEFT, AXIS_X, 1, "X Axis +" }, { JOYSTICK_STEER_RIGHT, AXIS_X, 0, "X Axis -" },
        { JOYSTICK_LOOK_BEHIND, -1, -1, "" }, { JOYSTICK_CHANGE_VIEW, -1, -1, "" } } },
};

TEST_F(community_database_test, the_tool_and_the_launcher_bind_each_shape)
{
    convert(SDL_FILE);
    for (const conversion_case &c : CASES)
    {
        SCOPED_TRACE(c.shape);
        native_platform::warnings.clear();
        EXPECT_EQ(load(model(c.product), c.axes), CONTROLLER_TYPE_JOYPAD);
        for (const binding &b : c.expected)
            expect_binding(joystick[b.action], b.mapping_code, b.button_index, b.name);
        EXPECT_TRUE(native_platform::warnings.empty()) << native_platform::warnings[0];
    }
}

TEST_F(community_database_test, the_tool_takes_windows_pads_with_ids_and_records_its_source)
{
    std::string text = convert(SDL_FILE);
    EXPECT_NE(text.find("// Source revision: " + std::string(REVISION) + "\n"), std::string::npos);
    EXPECT_NE(text.find("// Models: " + std::to_string(SDL_FILE_MODELS) + "\n"), std::string::npos);
    EXPECT_EQ(count_of(text, "\nBEGIN:"), (size_t) SDL_FILE_MODELS);
    // Made twice from one file, it is the same to the byte.
    EXPECT_EQ(convert(SDL_FILE), text);
    // The Mac pad is not among them: a unit of it gets the fallback.
    load(model(8), SIX_AXES);
    expect_binding(joystick[JOYSTICK_ACCELERATE], AXIS_Y, 1, "Y Axis +");
    expect_binding(joystick[JOYSTICK_PAUSE_MENU], -1, -1, "");
}

// ctrllers.cdb wins where both name a model, and for it the device is not
// even asked.
TEST_F(community_database_test, a_model_that_both_name_takes_the_shipped_block)
{
    convert(SDL_FILE);
    EXPECT_EQ(load(model(7), SIX_AXES), CONTROLLER_TYPE_JOYSTICK);
    expect_binding(joystick[JOYSTICK_UI_SELECT], BUTTON, 9, "Button 9");
    expect_binding(joystick[JOYSTICK_UI_BACK], -1, -1, "");
    EXPECT_EQ(devices_asked, 0);
}

TEST_F(community_database_test, a_pad_on_an_xinput_driver_takes_the_xbox_block)
{
    convert(SDL_FILE);
    device_objects.xinput = 1;
    // Ids in no database, and ids that SDL's lists with another layout.
    for (uint16_t product : { (uint16_t) 0x0999, (uint16_t) 3 })
    {
        SCOPED_TRACE(product);
        EXPECT_EQ(load(model(product), X | Y | Z | RX | RY), CONTROLLER_TYPE_JOYPAD);
        expect_binding(joystick[JOYSTICK_ACCELERATE], AXIS_Z, 0, "Z Axis -");
        expect_binding(joystick[JOYSTICK_BRAKE], AXIS_Z, 1, "Z Axis +");
        expect_binding(joystick[JOYSTICK_UI_SELECT], BUTTON, 0, "Button 0");
        expect_binding(joystick[JOYSTICK_PAUSE_MENU], BUTTON, 7, "Button 7");
        expect_binding(joystick[JOYSTICK_SELECT_VEHICLE_1], POV_LEFT, -1, "POV (Left)");
    }
}

TEST_F(community_database_test, a_device_that_cannot_be_asked_gets_the_fallback)
{
    convert(SDL_FILE);
    device_readable = 0;
    load(model(1), SIX_AXES);
    expect_binding(joystick[JOYSTICK_ACCELERATE], AXIS_Y, 1, "Y Axis +");
    expect_binding(joystick[JOYSTICK_PAUSE_MENU], -1, -1, "");
}

TEST_F(community_database_test, without_the_file_a_model_gets_the_fallback_and_no_box)
{
    load(model(1), SIX_AXES);
    expect_binding(joystick[JOYSTICK_ACCELERATE], AXIS_Y, 1, "Y Axis +");
    expect_binding(joystick[JOYSTICK_PAUSE_MENU], -1, -1, "");
    EXPECT_TRUE(native_platform::warnings.empty());
}

// A keyboard map and a known model read nothing of the community file: a
// damaged one would fail them if they did.
TEST_F(community_database_test, keyboards_and_known_models_never_read_it)
{
    // A binding line after its block's end is fatal once the block is read.
    write_bytes(community_file(), "BEGIN:70196-0-0-0,0,80,73,68,86,73,68:0\nEND\n\tUI_UP:POV_UP\n");
    action_mapping *keyboard = get_keyboard_action_map(0, nullptr);
    EXPECT_EQ(FATAL_TEXT(load_default_mapping(keyboard, nullptr, 0)), "");
    EXPECT_EQ(FATAL_TEXT(load(usb_product_guid(0x045E, 0x028E), SIX_AXES)), "");
    EXPECT_EQ(devices_asked, 0);
    EXPECT_NE(FATAL_TEXT(load(model(1), SIX_AXES)), "");
}

// The file the launcher ships.
class shipped_community_database_test : public community_database_test
{
protected:
    void SetUp() override
    {
        community_database_test::SetUp();
        shipped = read_bytes(SHIPPED_COMMUNITY_DATABASE);
        write_bytes(community_file(), shipped);
    }
    std::string shipped;

    std::string header_value(const std::string &name)
    {
        size_t at = shipped.find("// " + name + ": ");
        if (at == std::string::npos)
            return "";
        at += name.size() + 5;
        return shipped.substr(at, shipped.find('\n', at) - at);
    }
};

TEST_F(shipped_community_database_test, every_block_binds_soundly_and_the_readme_says_what_it_holds)
{
    std::string revision = header_value("Source revision");
    ASSERT_EQ(revision.size(), 40u);
    int models = atoi(header_value("Models").c_str());
    std::vector<std::string> problems;
    std::set<uint32_t> seen;
    int blocks = 0;
    for (size_t at = shipped.find("\nBEGIN:"); at != std::string::npos; at = shipped.find("\nBEGIN:", at + 1))
    {
        blocks++;
        long data1 = 0;
        sscanf(shipped.c_str() + at, "\nBEGIN:%ld-", &data1);
        std::string line = shipped.substr(at + 1, shipped.find('\n', at + 1) - at - 1);
        if (!seen.insert((uint32_t) data1).second)
            problems.push_back(line + ": a second block of the model");
        native_platform::warnings.clear();
        load(usb_product_guid((uint16_t) (data1 & 0xFFFF), (uint16_t) ((uint32_t) data1 >> 16)),
             SIX_AXES | S0 | S1);
        for (const std::string &warning : native_platform::warnings)
            problems.push_back(line + ": the warning \"" + warning + "\"");
        std::map<std::pair<int, int>, int> controls;
        for (int a = FIRST_DRIVING_JOYSTICK_ACTION; a < NUM_JOYSTICK_ACTIONS; a++)
            if (joystick[a].mapping_code != -1
                && !controls.insert({ { joystick[a].mapping_code, joystick[a].button_index }, a }).second)
                problems.push_back(line + ": " + joystick_actions[a].tag + " shares its control");
    }
    EXPECT_EQ(blocks, models);
    EXPECT_GT(models, 800);
    for (const std::string &problem : problems)
        ADD_FAILURE() << problem;

    // Its header is the tool's as it is now, so the file was made by it.
    std::string made = convert(SDL_FILE);
    auto header = [](const std::string &text) {
        std::string kept;
        size_t end = text.find("\nBEGIN:");
        for (size_t at = 0; at < end;)
        {
            size_t next = text.find('\n', at);
            std::string line = text.substr(at, next - at);
            if (line.rfind("// Source ", 0) != 0 && line.rfind("// Models: ", 0) != 0)
                kept += line + "\n";
            at = next + 1;
        }
        return kept;
    };
    EXPECT_EQ(header(shipped), header(made)) << "run tools/sdl_controller_db again";

    std::string readme = read_bytes(README_FILE);
    EXPECT_NE(readme.find(std::to_string(models) + " models from SDL's community game controller database"),
              std::string::npos);
    EXPECT_NE(readme.find("revision " + revision.substr(0, 12)), std::string::npos);
}
}

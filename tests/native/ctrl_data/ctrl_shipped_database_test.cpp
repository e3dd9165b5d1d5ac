// The default database shipped with the game.
#include "ctrl_test_support.h"

#include <stdio.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace
{
// Every model the database has a block for, by the name its block line
// carries, with the ids Windows reports for it. Written from the id tables,
// not from the file, so that a block whose GUID is wrong for its device
// fails.
struct model
{
    const char *name;
    uint16_t vendor;
    uint16_t product;
    int controller_type;
    // Only the wheel and the pedals are publicly described: the block binds
    // those and leaves every other action unbound.
    bool wheel_and_pedals_only;
};

const bool FULL_BLOCK = false;
const bool WHEEL_AND_PEDALS_ONLY = true;

const model MODELS[] =
{
    { "Xbox 360 Controller", 0x045E, 0x028E, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox 360 Wireless Receiver", 0x045E, 0x0719, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox 360 Wireless Controller (Windows receiver driver)", 0x045E, 0x02A1, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox One Controller", 0x045E, 0x02D1, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox One Controller (2015)", 0x045E, 0x02DD, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox One S Controller", 0x045E, 0x02EA, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox Series X|S Controller", 0x045E, 0x0B12, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox One and Series pads (Windows Xbox driver)", 0x045E, 0x02FF, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox One S Controller (Bluetooth)", 0x045E, 0x02E0, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox One S Controller (Bluetooth, newer firmware)", 0x045E, 0x02FD, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox One S Controller (Bluetooth LE)", 0x045E, 0x0B20, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox Series X|S Controller (Bluetooth LE)", 0x045E, 0x0B13, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox Elite Series 2 (Bluetooth)", 0x045E, 0x0B05, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Xbox Elite Series 2 (Bluetooth LE)", 0x045E, 0x0B22, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Logitech Gamepad F310 (XInput mode)", 0x046D, 0xC21D, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Logitech Wireless Gamepad F710 (XInput mode)", 0x046D, 0xC21F, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "DualShock 4", 0x054C, 0x05C4, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "DualShock 4 (second revision)", 0x054C, 0x09CC, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "DualShock 4 USB Wireless Adaptor", 0x054C, 0x0BA0, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "DualSense", 0x054C, 0x0CE6, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "DualSense Edge", 0x054C, 0x0DF2, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Nintendo Switch Pro Controller", 0x057E, 0x2009, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "8BitDo SF30 Pro (DirectInput mode, cable)", 0x2DC8, 0x6000, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "8BitDo SF30 Pro (DirectInput mode, Bluetooth)", 0x2DC8, 0x6100, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "8BitDo SN30 Pro (DirectInput mode, cable)", 0x2DC8, 0x6001, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "8BitDo SN30 Pro (DirectInput mode, Bluetooth)", 0x2DC8, 0x6101, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "8BitDo SN30 Pro+ (DirectInput mode, cable)", 0x2DC8, 0x6002, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "8BitDo SN30 Pro+ (DirectInput mode, Bluetooth)", 0x2DC8, 0x6102, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "8BitDo Pro 2 (DirectInput mode, cable)", 0x2DC8, 0x6003, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "8BitDo Pro 2 (DirectInput mode, Bluetooth)", 0x2DC8, 0x6006, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "8BitDo Pro 3 (DirectInput mode)", 0x2DC8, 0x6009, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Logitech Dual Action / Gamepad F310 (DirectInput mode)", 0x046D, 0xC216, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Logitech Wireless Gamepad F710 (DirectInput mode)", 0x046D, 0xC219, CONTROLLER_TYPE_JOYPAD, FULL_BLOCK },
    { "Logitech Extreme 3D Pro", 0x046D, 0xC215, CONTROLLER_TYPE_JOYSTICK, FULL_BLOCK },
    { "Thrustmaster T.16000M", 0x044F, 0xB10A, CONTROLLER_TYPE_JOYSTICK, FULL_BLOCK },
    { "Logitech G27 Racing Wheel", 0x046D, 0xC29B, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Logitech G29 Driving Force Racing Wheel", 0x046D, 0xC24F, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Logitech G920 Driving Force Racing Wheel", 0x046D, 0xC262, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Logitech G923 Racing Wheel for PlayStation and PC", 0x046D, 0xC266, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Logitech G923 Racing Wheel for Xbox and PC", 0x046D, 0xC26E, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Logitech G PRO Racing Wheel for Xbox and PC", 0x046D, 0xC272, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Logitech G PRO Racing Wheel for PlayStation and PC", 0x046D, 0xC268, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Logitech Driving Force GT", 0x046D, 0xC29A, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Thrustmaster T300 RS", 0x044F, 0xB66E, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Thrustmaster T150", 0x044F, 0xB677, CONTROLLER_TYPE_STEERING_WHEEL, FULL_BLOCK },
    { "Thrustmaster T500 RS", 0x044F, 0xB65E, CONTROLLER_TYPE_STEERING_WHEEL, WHEEL_AND_PEDALS_ONLY },
    { "Thrustmaster T248", 0x044F, 0xB696, CONTROLLER_TYPE_STEERING_WHEEL, WHEEL_AND_PEDALS_ONLY },
    { "Fanatec ClubSport Wheel Base V2", 0x0EB7, 0x0001, CONTROLLER_TYPE_STEERING_WHEEL, WHEEL_AND_PEDALS_ONLY },
};

// The product GUID as Windows writes it for a HID device, read back from
// that text: {PPPPVVVV-0000-0000-0000-504944564944}.
GUID windows_product_guid(uint16_t vendor, uint16_t product)
{
    char text[64];
    snprintf(text, sizeof text, "{%04X%04X-0000-0000-0000-504944564944}", product, vendor);
    unsigned long data1 = 0;
    unsigned data2 = 0, data3 = 0, data4[8] = {};
    EXPECT_EQ(sscanf(text, "{%8lx-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &data1, &data2, &data3,
                     &data4[0], &data4[1], &data4[2], &data4[3], &data4[4], &data4[5], &data4[6], &data4[7]), 11);
    GUID guid = {};
    guid.Data1 = (uint32_t) data1;
    guid.Data2 = (uint16_t) data2;
    guid.Data3 = (uint16_t) data3;
    for (int i = 0; i < 8; i++)
        guid.Data4[i] = (uint8_t) data4[i];
    return guid;
}

const char *type_name(int controller_type)
{
    switch (controller_type)
    {
    case CONTROLLER_TYPE_JOYPAD: return "joypad";
    case CONTROLLER_TYPE_JOYSTICK: return "joystick";
    case CONTROLLER_TYPE_STEERING_WHEEL: return "steering wheel";
    }
    return "?";
}

// A joystick block start line of the file: the GUID and type as the
// documented format reads them, and the name in its comment.
struct block_line
{
    int line_number;
    GUID guid;
    int controller_type;
    std::string name;
};

std::vector<std::string> file_lines(const std::string &bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<block_line> joystick_blocks(const std::string &bytes)
{
    std::vector<block_line> blocks;
    std::vector<std::string> lines = file_lines(bytes);
    for (size_t i = 0; i < lines.size(); i++)
    {
        const std::string &line = lines[i];
        if (line.compare(0, 6, "BEGIN:") != 0)
            continue;
        long data1 = 0;
        int data2 = 0, data3 = 0, data4[8] = {}, controller_type = 0;
        sscanf(line.c_str(), "BEGIN:%ld-%d-%d-%d,%d,%d,%d,%d,%d,%d,%d:%d", &data1, &data2, &data3,
               &data4[0], &data4[1], &data4[2], &data4[3], &data4[4], &data4[5], &data4[6], &data4[7],
               &controller_type);
        block_line block;
        block.line_number = (int) i + 1;
        block.guid = {};
        block.guid.Data1 = (uint32_t) data1;
        block.guid.Data2 = (uint16_t) data2;
        block.guid.Data3 = (uint16_t) data3;
        for (int b = 0; b < 8; b++)
            block.guid.Data4[b] = (uint8_t) data4[b];
        block.controller_type = controller_type;
        if (block.guid.Data1 == 0 && block.guid.Data2 == 0 && block.guid.Data3 == 0)
            continue;   // a keyboard block
        size_t comment = line.find("//");
        if (comment != std::string::npos)
        {
            size_t first = line.find_first_not_of(" \t", comment + 2);
            if (first != std::string::npos)
                block.name = line.substr(first);
        }
        blocks.push_back(block);
    }
    return blocks;
}

bool is_wheel_or_pedal_action(int action)
{
    return action == JOYSTICK_ACCELERATE || action == JOYSTICK_BRAKE || action == JOYSTICK_STEER_LEFT
        || action == JOYSTICK_STEER_RIGHT;
}

class shipped_database_test : public controller_data_test
{
protected:
    void SetUp() override
    {
        controller_data_test::SetUp();
        shipped = read_bytes(SHIPPED_DATABASE);
        write_bytes(database_file(), shipped);
    }

    std::string shipped;
};

TEST_F(shipped_database_test, every_block_carries_the_guid_of_the_model_it_names)
{
    std::map<std::string, const model *> by_name;
    for (const model &m : MODELS)
        by_name[m.name] = &m;
    std::set<std::string> seen;
    for (const block_line &block : joystick_blocks(shipped))
    {
        SCOPED_TRACE("line " + std::to_string(block.line_number) + ": " + block.name);
        auto found = by_name.find(block.name);
        ASSERT_NE(found, by_name.end()) << "a block for a model the table does not know";
        EXPECT_TRUE(seen.insert(block.name).second) << "two blocks name the model";
        GUID expected = windows_product_guid(found->second->vendor, found->second->product);
        EXPECT_EQ(memcmp(&block.guid, &expected, sizeof expected), 0);
        EXPECT_EQ(block.controller_type, found->second->controller_type);
    }
    EXPECT_EQ(seen.size(), by_name.size()) << "a model of the table has no block";
}

TEST_F(shipped_database_test, every_line_ends_in_one_cr_lf)
{
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(shipped.compare(shipped.size() - 2, 2, "\r\n"), 0);
    int line = 1;
    for (size_t i = 0; i < shipped.size(); i++)
    {
        char c = shipped[i];
        if (c == '\r')
            EXPECT_TRUE(i + 1 < shipped.size() && shipped[i + 1] == '\n') << "stray CR on line " << line;
        else if (c == '\n')
        {
            EXPECT_TRUE(i > 0 && shipped[i - 1] == '\r') << "bare LF on line " << line;
            line++;
        }
    }
}

// The README's table of known models, between its two marker lines, lists
// every joystick block of the file in file order.
TEST_F(shipped_database_test, readme_table_lists_the_blocks_of_the_file)
{
    std::string expected = "| Model | Vendor:Product | Type |\n|---|---|---|\n";
    for (const block_line &block : joystick_blocks(shipped))
    {
        char row[256];
        snprintf(row, sizeof row, "| %s | %04X:%04X | %s |\n", block.name.c_str(),
                 (unsigned) (block.guid.Data1 & 0xFFFF), (unsigned) (block.guid.Data1 >> 16),
                 type_name(block.controller_type));
        expected += row;
    }
    std::string readme = read_bytes(README_FILE);
    const std::string begin = "<!-- controller table begin -->\n", end = "<!-- controller table end -->";
    size_t from = readme.find(begin), to = readme.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    from += begin.size();
    EXPECT_EQ(readme.substr(from, to - from), expected)
        << "Put this table between the markers in README.md:\n" << expected;
}

// One line per problem, so that an action missing from every block (a new
// one, say) reads as the lines to add rather than as raw expectations.
std::string as_lines(const std::vector<std::string> &problems)
{
    std::string text;
    for (const std::string &problem : problems)
        text += problem + "\n";
    return text;
}

TEST_F(shipped_database_test, every_listed_model_has_a_sound_block)
{
    std::vector<std::string> problems;
    for (const model &m : MODELS)
    {
        const std::string block = "block '" + std::string(m.name) + "' ";
        native_platform::warnings.clear();
        GUID product = windows_product_guid(m.vendor, m.product);
        GUID instance = make_guid(m.product, m.vendor, 0, 1);
        action_mapping *actions = get_joystick_action_map(&instance, &product, m.name, 0, 0, nullptr, 0);
        if (m.wheel_and_pedals_only)
        {
            // A player's own bindings, which the defaults must clear.
            for (int a = 0; a < NUM_JOYSTICK_ACTIONS; a++)
            {
                actions[a].mapping_code = BUTTON;
                actions[a].button_index = a;
                snprintf(actions[a].control_name, sizeof actions[a].control_name, "Button %d", a);
            }
        }
        int controller_type = load_default_mapping(actions, &product, 0);
        if (controller_type != m.controller_type)
            problems.push_back(block + "gives the type " + std::to_string(controller_type) + ", not " +
                               type_name(m.controller_type));
        for (const std::string &warning : native_platform::warnings)
            problems.push_back(block + "gives the warning \"" + warning + "\"");
        // Control -> the driving action that has it.
        std::map<std::pair<int, int>, const char *> controls;
        for (int a = 0; a < NUM_JOYSTICK_ACTIONS; a++)
        {
            const action_mapping &action = actions[a];
            const std::string tag = joystick_actions[a].tag;
            bool bound = action.mapping_code != -1;
            bool is_axis = bound && action.mapping_code <= AXIS_SLIDER_1;
            uint32_t kind = is_axis ? CONTROL_TYPE_AXIS : action.mapping_code == BUTTON ? CONTROL_TYPE_BUTTON
                                                                                           : CONTROL_TYPE_HAT;
            if (m.wheel_and_pedals_only && !is_wheel_or_pedal_action(a))
            {
                if (bound || action.control_name[0])
                    problems.push_back(block + "binds " + tag + " to " + action.control_name +
                                       ", but only its wheel and pedals are known");
            }
            else if (!bound)
                problems.push_back(block + "has no " + tag + " line");
            else if (!action.control_name[0])
                problems.push_back(block + "gives " + tag + " no control name");
            else if (!(joystick_actions[a].allowed_control_types & kind))
                problems.push_back(block + "binds " + tag + " to " + action.control_name +
                                   ", a kind of control that the action does not take");
            else if (is_axis && action.button_index != 0 && action.button_index != 1)
                problems.push_back(block + "binds " + tag + " to the axis half " +
                                   std::to_string(action.button_index));
            else if (m.controller_type == CONTROLLER_TYPE_STEERING_WHEEL && is_wheel_or_pedal_action(a) && !is_axis)
                problems.push_back(block + "binds " + tag + " to " + action.control_name + ", not to an axis");
            // The menu actions may share their controls.
            else if (a >= FIRST_DRIVING_JOYSTICK_ACTION)
            {
                auto taken = controls.insert({ { action.mapping_code, action.button_index }, joystick_actions[a].tag });
                if (!taken.second)
                    problems.push_back(block + "binds " + tag + " to " + action.control_name + ", which " +
                                       taken.first->second + " has too");
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << as_lines(problems);
}

TEST_F(shipped_database_test, keyboards_of_the_two_players_share_no_key)
{
    std::vector<std::string> problems;
    // Key -> the player and action that have it.
    std::map<int, std::string> keys;
    for (int player = 0; player < MAX_PLAYERS; player++)
    {
        const std::string who = "player " + std::to_string(player + 1) + "'s ";
        const std::string block = "the keyboard block of player " + std::to_string(player + 1) + " ";
        native_platform::warnings.clear();
        action_mapping *map = get_keyboard_action_map(player, nullptr);
        int controller_type = load_default_mapping(map, nullptr, player);
        if (controller_type != -1)
            problems.push_back(block + "gives the type " + std::to_string(controller_type) + ", not the keyboard");
        for (const std::string &warning : native_platform::warnings)
            problems.push_back(block + "gives the warning \"" + warning + "\"");
        for (int a = 0; a < NUM_KEYBOARD_ACTIONS; a++)
        {
            const std::string tag = keyboard_actions[a].tag;
            bool allowed = player == 0 || keyboard_actions[a].second_player_allowed;
            if (!allowed)
            {
                if (map[a].mapping_code != -1)
                    problems.push_back(block + "binds " + tag + ", which only the first player has");
                continue;
            }
            if (map[a].mapping_code == -1)
                problems.push_back(block + "has no " + tag + " line");
            else if (map[a].mapping_code != BUTTON || !map[a].control_name[0])
                problems.push_back(block + "binds " + tag + " to something other than a key");
            else
            {
                auto taken = keys.insert({ map[a].button_index, who + tag });
                if (!taken.second)
                    problems.push_back(block + "binds " + tag + " to " + map[a].control_name + ", which " +
                                       taken.first->second + " has too");
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << as_lines(problems);
}
}

// The Controllers page and the controller start-up, with the launcher
// started in this process and DirectInput played by the test double.
#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "controller_test_support.h"
#include "controls.h"
#include "ctrl_cfg.h"
#include "ctrl_db.h"
#include "ctrl_file.h"
#include "launcher_window.h"
#include "MISC.h"
#include "win_test_support.h"
#include "text_holds.h"
#include "boxes.h"

namespace {


// Product GUIDs: a wheel that the shipped database knows (type 2) and a
// model that it does not know.
const GUID KNOWN_WHEEL = { 0xC29B046D, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
const GUID UNKNOWN_MODEL = { 0x0BADF00D, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };

// Instance GUIDs tell one unit from another, while the product GUIDs above tell models apart.
// Tests pair them freely: two units of one model share UNKNOWN_MODEL but keep different instance
// GUIDs, and map_of and the PLAYER lines of the data file go by the instance.
const GUID PAD_A = make_guid(0xA1, 1);
const GUID PAD_B = make_guid(0xB2, 2);

// Walks the launcher's own linked list for the player (0 or 1) and returns the map itself, so a
// change through the pointer changes what the launcher holds and will write. NULL means that the
// player has no map for that unit; tests that dereference the result at once rely on the unit
// having been listed at the last start.
joystick_action_map *map_of(int player_index, const GUID &instance)
{
    for (joystick_action_map *map = first_joystick_action_map(player_index); map; map = map->next)
        if (guids_equal(&map->instance_guid, &instance))
            return map;
    return NULL;
}

// Sets the three parts of a binding together, because the data file prints them side by side:
// button 5 becomes "Button 5"=12:5. It changes memory alone; the file follows when
// write_controller_data_file or an action on the page writes it.
void bind_button(action_mapping *action, int button)
{
    snprintf(action->control_name, sizeof action->control_name, "Button %d", button);
    action->mapping_code = 12;
    action->button_index = button;
}

// The first player's Accelerate key as the shipped database binds it.
const action_mapping &accelerate_key(void)
{
    // Looked up at the first call and kept, so later callers compare against the same binding
    // whatever a test has done to the live keyboard maps since.
    static const action_mapping key = shipped_key(0, KEYBOARD_ACCELERATE);
    return key;
}

// The keyboard counterpart of bind_button: code 12 again, with the key code in button_index. The
// name is copied without a bound, so it has to fit control_name together with its terminator.
void bind_key(action_mapping *action, int code, const char *name)
{
    strcpy(action->control_name, name);
    action->mapping_code = 12;
    action->button_index = code;
}

// Gives the page tests a common starting point. It doesn't start the launcher: each test does that
// with restart_controllers once it has described the controllers that the double shall report.
class controllers_page : public ::testing::Test
{
protected:
    // The tests share one process and one data file, so what an earlier test left must go first.
    // Without this a remembered pad or a saved choice would turn up in the next test's maps, and
    // old boxes would spoil its box counts.
    void SetUp() override
    {
        delete_data_file();
        forget_remembered_controllers();
        clear_recorded_boxes();
    }
};

TEST_F(controllers_page, the_double_plays_directinput)
{
    // The start comes before the marker check because GetModuleHandleA finds a DLL only once it is
    // loaded into the process.
    restart_controllers(controller_line("Double Pad", PAD_A, UNKNOWN_MODEL));
    ASSERT_NE(nullptr, GetProcAddress(GetModuleHandleA("dinput8.dll"), "dinput8_double_marker"))
        << "the system's dinput8.dll was loaded, not the double";
    EXPECT_TRUE(dinput8_log_has("DirectInput8Create version=0800 ansi=1 outer=none"));
    // Type 4 is DI8DEVCLASS_GAMECTRL and flag 1 is DIEDFL_ATTACHEDONLY. The line break ends the
    // match, so that calls=1 can't be satisfied by a count such as 10 or 17.
    EXPECT_TRUE(dinput8_log_has("EnumDevices type=4 flags=1 calls=1\n"));
    // An ASSERT, as the next line reads the first entry of the array and would have nothing to
    // read if the listing were empty.
    ASSERT_EQ(1, attached_joystick_count);
    EXPECT_STREQ("Double Pad", attached_joysticks[0].product_name);
}

// Windows lists controllers that are installed but unplugged unless asked
// for attached ones only: such a controller is neither listed nor mapped.
TEST_F(controllers_page, a_controller_installed_but_not_attached_is_not_listed)
{
    restart_controllers("installed \"Old Wheel\" " + guid_text(PAD_B) + " " + guid_text(KNOWN_WHEEL) + "\n" +
                        controller_line("Pad A", PAD_A, UNKNOWN_MODEL));
    ASSERT_EQ(1, attached_joystick_count);
    EXPECT_STREQ("Pad A", attached_joysticks[0].product_name);
    // The keyboard takes the first entry, so one attached pad makes two.
    EXPECT_EQ(2, combo_count(page_control(CONTROLLER_LIST)));
    EXPECT_TRUE(text_lacks(data_file_bytes(), file_guid(PAD_B)));
}

TEST_F(controllers_page, without_game_controllers_only_the_keyboard_is_offered)
{
    restart_controllers("");
    HWND controllers = page_control(CONTROLLER_LIST);
    HWND types = page_control(CONTROLLER_TYPE_LIST);
    EXPECT_EQ("Player 1", combo_text(page_control(PLAYER_LIST), 0));
    EXPECT_EQ("Player 2", combo_text(page_control(PLAYER_LIST), 1));
    EXPECT_EQ(0, combo_selection(page_control(PLAYER_LIST)));
    for (int player = 0; player < 2; player++)
    {
        // The controller and type lists show the player chosen here, so the same two handles are
        // checked once for each player.
        choose_combo(page_control(PLAYER_LIST), player);
        EXPECT_EQ(1, combo_count(controllers));
        EXPECT_EQ("Keyboard", combo_text(controllers, 0));
        EXPECT_EQ(0, combo_selection(controllers));
        EXPECT_FALSE(IsWindowEnabled(types)) << "player " << player + 1;
    }
    // The type list is filled even while it is greyed. Its positions are the type numbers used
    // elsewhere: entry 2 is the Steering Wheel, and a wheel has controller_type 2.
    EXPECT_EQ("Steering Wheel", combo_text(types, 2));
    std::string file = data_file_bytes();
    // Two hits mean one for each player's section. A count is used instead of a plain search,
    // which one player's line alone would satisfy.
    EXPECT_EQ(2u, count_of(file, KEYBOARD_PLAYER_LINE));
    EXPECT_EQ(2u, count_of(file, "\tJOYSTICK MAPPINGS:0\r\n"));
    // The first player's keyboard defaults from the database.
    EXPECT_TRUE(text_holds(file, keyboard_binding_line(accelerate_key())));
}

TEST_F(controllers_page, second_players_choice_survives_switching_players)
{
    // With the keyboard at entry 0, entry n of the list stands for attached_joysticks[n - 1]:
    // entry 2 is Pad B, which is attached_joysticks[1].
    restart_controllers(controller_line("Pad A", PAD_A, UNKNOWN_MODEL) +
                        controller_line("Pad B", PAD_B, UNKNOWN_MODEL));
    HWND players = page_control(PLAYER_LIST);
    HWND controllers = page_control(CONTROLLER_LIST);
    HWND types = page_control(CONTROLLER_TYPE_LIST);
    ASSERT_EQ(3, combo_count(controllers));
    EXPECT_EQ("Pad B", combo_text(controllers, 2));

    // The player has to be chosen first, since the controller and type choices that follow go to
    // the player shown. In the other order they would change the first player.
    choose_combo(players, 1);
    choose_combo(controllers, 2);
    EXPECT_TRUE(IsWindowEnabled(types));
    choose_combo(types, 1);
    EXPECT_EQ(&attached_joysticks[1], players_joystick[1]);
    EXPECT_EQ(nullptr, players_joystick[0]);

    // The first player never chose a pad, so the lists must fall back to the keyboard and a greyed
    // type list instead of keeping what the second player picked.
    choose_combo(players, 0);
    EXPECT_EQ(0, combo_selection(controllers));
    EXPECT_FALSE(IsWindowEnabled(types));

    choose_combo(players, 1);
    EXPECT_EQ(2, combo_selection(controllers));
    EXPECT_EQ(1, combo_selection(types));
    EXPECT_TRUE(IsWindowEnabled(types));

    std::string file = data_file_bytes();
    // The number after the GUID is the controller type: entry 1 of the type list was chosen, so
    // the line ends in 1.
    EXPECT_TRUE(text_holds(file, "PLAYER 2:\"" + file_guid(PAD_B) + "\":1\r\n")) << file;
    EXPECT_TRUE(text_holds(file, "PLAYER 1" + std::string(KEYBOARD_PLAYER_LINE)));

    // Back to the keyboard is written at once too.
    choose_combo(controllers, 0);
    EXPECT_EQ(nullptr, players_joystick[1]);
    EXPECT_EQ(2u, count_of(data_file_bytes(), KEYBOARD_PLAYER_LINE));
}

// A player on the keyboard has no type: the greyed list shows none, not the
// other player's, in either order and when the page opens again.
TEST_F(controllers_page, a_greyed_type_list_shows_no_type)
{
    restart_controllers(controller_line("Racing Wheel", PAD_A, KNOWN_WHEEL));
    HWND players = page_control(PLAYER_LIST);
    HWND types = page_control(CONTROLLER_TYPE_LIST);
    // Puts the first player on the wheel, so that the type list has a real selection (2) that
    // could wrongly stay behind when the other player is shown.
    choose_combo(page_control(CONTROLLER_LIST), 1);
    ASSERT_EQ(2, combo_selection(types));

    choose_combo(players, 1);
    EXPECT_FALSE(IsWindowEnabled(types));
    // -1 is CB_ERR, the answer of a combo box without a selection. The window text is read as
    // well, starting from "?" so that an untouched buffer can't pass for an empty one.
    EXPECT_EQ(-1, combo_selection(types));
    char shown[64] = "?";
    GetWindowTextA(types, shown, sizeof shown);
    EXPECT_STREQ("", shown);

    choose_combo(players, 0);
    EXPECT_EQ(2, combo_selection(types));

    // The page opens on the first player, now on the keyboard.
    choose_combo(page_control(CONTROLLER_LIST), 0);
    // Leaves the second player on the wheel and shown, with the first on the keyboard. The page
    // then reopens on a player without a type right after one with a type was shown.
    choose_combo(players, 1);
    choose_combo(page_control(CONTROLLER_LIST), 1);
    // Going to another page and back makes the page open again. The checks below ask for the
    // controls afresh and don't lean on handles taken before that.
    open_page(4);
    open_page(3);
    EXPECT_EQ(0, combo_selection(page_control(PLAYER_LIST)));
    EXPECT_EQ(-1, combo_selection(page_control(CONTROLLER_TYPE_LIST)));
}

TEST_F(controllers_page, a_type_change_reaches_both_players_maps_and_the_file)
{
    restart_controllers(controller_line("Pad A", PAD_A, UNKNOWN_MODEL));
    choose_combo(page_control(CONTROLLER_LIST), 1);
    // The type belongs to the pad and not to the player who sets it. The first player makes the
    // change, yet the second player's map, the attached entry and both device lines in the file
    // must show 2.
    choose_combo(page_control(CONTROLLER_TYPE_LIST), 2);
    // These stop the test if a map is missing, because the lines after them dereference what
    // map_of returns.
    ASSERT_NE(nullptr, map_of(0, PAD_A));
    ASSERT_NE(nullptr, map_of(1, PAD_A));
    EXPECT_EQ(2, map_of(0, PAD_A)->controller_type);
    EXPECT_EQ(2, map_of(1, PAD_A)->controller_type);
    EXPECT_EQ(2, attached_joysticks[0].controller_type);
    EXPECT_EQ(2u, count_of(data_file_bytes(), device_line(PAD_A, UNKNOWN_MODEL, "Pad A", 2)));
}

TEST_F(controllers_page, a_wheel_that_the_database_knows_starts_as_a_steering_wheel)
{
    restart_controllers(controller_line("Racing Wheel", PAD_A, KNOWN_WHEEL));
    EXPECT_EQ(2, attached_joysticks[0].controller_type);
    EXPECT_EQ(2u, count_of(data_file_bytes(), device_line(PAD_A, KNOWN_WHEEL, "Racing Wheel", 2)));
    choose_combo(page_control(CONTROLLER_LIST), 1);
    EXPECT_EQ("Steering Wheel", combo_text(page_control(CONTROLLER_TYPE_LIST), combo_selection(page_control(CONTROLLER_TYPE_LIST))));

    // The player's own choice stays at the next start.
    choose_combo(page_control(CONTROLLER_TYPE_LIST), 0);
    // The data file stays in place between the two starts. It holds type 0 and the database says 2
    // for this model, so a 0 after the start shows that the saved type wins.
    restart_controllers(controller_line("Racing Wheel", PAD_A, KNOWN_WHEEL));
    EXPECT_EQ(0, attached_joysticks[0].controller_type);
    EXPECT_EQ(2u, count_of(data_file_bytes(), device_line(PAD_A, KNOWN_WHEEL, "Racing Wheel", 0)));
}

TEST_F(controllers_page, a_new_controller_gets_a_map_for_each_player_at_start_up)
{
    // A first start without pads leaves a data file that has no joystick maps. The pad in the
    // second start is thus new to an existing file, not part of the file's first writing.
    restart_controllers("");
    const GUID XBOX_360 = { 0x028E045E, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
    restart_controllers(controller_line("Pad", PAD_B, XBOX_360));
    std::string file = data_file_bytes();
    EXPECT_EQ(2u, count_of(file, "\tJOYSTICK MAPPINGS:1\r\n"));
    EXPECT_EQ(2u, count_of(file, device_line(PAD_B, XBOX_360, "Pad", 0)));
    // Filled from the pad's block, not from the fallback.
    EXPECT_EQ(2u, count_of(file, "\t\t\t\"Pause Menu\"=\"Button 7\"=12:7\r\n"));
}

// The file's last write time, as a count of 100 ns steps.
ULONGLONG write_time(const std::string &path)
{
    // Zeroed first, so a file that isn't there gives the time 0.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    // The cast comes before the shift: the high half is a 32-bit DWORD and has to be widened
    // before it can move up by 32 bits. High 1 and low 2 give 0x100000002.
    return (ULONGLONG) data.ftLastWriteTime.dwHighDateTime << 32 | data.ftLastWriteTime.dwLowDateTime;
}

// Returns nothing because ASSERT_NE needs a void function. A failed ASSERT in here ends the helper
// and marks the test as failed, but the calling test runs on.
void set_write_time(const std::string &path, ULONGLONG time)
{
    // SetFileTime needs no more than FILE_WRITE_ATTRIBUTES, and the contents can't be changed
    // through this handle.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    // FILETIME holds the low half first, the reverse of how write_time puts the halves together.
    // The two NULLs below leave the creation and last access times as they are.
    FILETIME file_time = { (DWORD) time, (DWORD) (time >> 32) };
    EXPECT_TRUE(SetFileTime(file, NULL, NULL, &file_time));
    CloseHandle(file);
}

TEST_F(controllers_page, a_start_with_an_up_to_date_file_leaves_it_alone_and_a_change_still_writes)
{
    std::string pad = controller_line("Pad A", PAD_A, UNKNOWN_MODEL);
    restart_controllers(pad);
    std::string bytes = data_file_bytes();
    // 1 January 2001.
    const ULONGLONG long_ago = 126227808000000000ULL;
    // Equal bytes alone wouldn't show whether the file was written again with the same contents; a
    // time far in the past does. The value is the 400 years since 1601: 146097 days of 86400
    // seconds are 12622780800 seconds, times 10000000 steps a second.
    set_write_time(data_file_path(), long_ago);

    restart_controllers(pad);
    EXPECT_EQ(bytes, data_file_bytes());
    EXPECT_EQ(long_ago, write_time(data_file_path())) << "an unchanged file was written again";

    // The opposite case: a real change must get past whatever skips the needless write. A ".new"
    // file left over would mean that the new contents hadn't taken the place of the old file.
    choose_combo(page_control(CONTROLLER_LIST), 1);
    EXPECT_NE(bytes, data_file_bytes());
    EXPECT_NE(long_ago, write_time(data_file_path()));
    EXPECT_FALSE(file_exists(data_file_path() + ".new"));
    EXPECT_TRUE(recorded_boxes().empty());
}

TEST_F(controllers_page, a_chosen_controller_that_is_gone_leaves_the_player_on_the_keyboard)
{
    restart_controllers(controller_line("Pad A", PAD_A, UNKNOWN_MODEL));
    choose_combo(page_control(CONTROLLER_LIST), 1);
    // Makes sure that the choice had reached the file. Without it the checks after the restart
    // would also pass if the choice had never been saved.
    ASSERT_TRUE(text_holds(data_file_bytes(), "PLAYER 1:\"" + file_guid(PAD_A) + "\":0\r\n"));

    restart_controllers("");
    EXPECT_EQ(nullptr, players_joystick[0]);
    EXPECT_EQ(0, combo_selection(page_control(CONTROLLER_LIST)));
    std::string file = data_file_bytes();
    EXPECT_EQ(2u, count_of(file, KEYBOARD_PLAYER_LINE));
    // Its maps are kept for when it comes back.
    EXPECT_EQ(2u, count_of(file, device_line(PAD_A, UNKNOWN_MODEL, "Pad A", 0)));
}

TEST_F(controllers_page, bindings_follow_a_pad_to_another_port)
{
    // The first player's own bindings and type for a pad on its first port.
    restart_controllers(controller_line("Pad", PAD_A, UNKNOWN_MODEL));
    choose_combo(page_control(CONTROLLER_LIST), 1);
    choose_combo(page_control(CONTROLLER_TYPE_LIST), 1);
    // Action 6 is Accelerate, as the file lines further down show. The binding is set straight in
    // the map, so it needs the explicit write on the next line to be there at the next start.
    bind_button(&map_of(0, PAD_A)->actions[6], 5);
    write_controller_data_file();
    // Kept for the last part of the test: the next start rewrites the file with the maps under the
    // new GUID, and this copy is the way back.
    std::string player_made = data_file_bytes();

    // Next start: the same model alone, on another port.
    const GUID PAD_A_MOVED = make_guid(0xA9, 1);
    restart_controllers(controller_line("Pad", PAD_A_MOVED, UNKNOWN_MODEL));
    ASSERT_NE(nullptr, map_of(0, PAD_A_MOVED));
    EXPECT_STREQ("Button 5", map_of(0, PAD_A_MOVED)->actions[6].control_name);
    EXPECT_EQ(5, map_of(0, PAD_A_MOVED)->actions[6].button_index);
    EXPECT_EQ(1, map_of(0, PAD_A_MOVED)->controller_type);
    EXPECT_EQ(1, attached_joysticks[0].controller_type);
    choose_combo(page_control(CONTROLLER_LIST), 1);
    EXPECT_EQ(1, combo_selection(page_control(CONTROLLER_TYPE_LIST)));
    // The second player's map of the pad held the defaults: so does the new one.
    EXPECT_STREQ("Y Axis +", map_of(1, PAD_A_MOVED)->actions[6].control_name);
    std::string file = data_file_bytes();
    // The maps moved with the pad; the game finds them by their instance
    // GUID.
    EXPECT_EQ(0u, count_of(file, device_line(PAD_A, UNKNOWN_MODEL, "Pad", 1)));
    EXPECT_EQ(2u, count_of(file, device_line(PAD_A_MOVED, UNKNOWN_MODEL, "Pad", 1)));
    // Finds the first of the two device lines, the one in the first player's section. The binding
    // must come after it and before "PLAYER 2:"; a hit behind that heading would belong to the
    // other player's map.
    size_t moved = file.find(device_line(PAD_A_MOVED, UNKNOWN_MODEL, "Pad", 1));
    EXPECT_TRUE(text_holds(file, "\t\t\t\"Accelerate\"=\"Button 5\"=12:5\r\n", moved));
    EXPECT_LT(file.find("\t\t\t\"Accelerate\"=\"Button 5\"=12:5\r\n", moved), file.find("PLAYER 2:"));
    // "Load Default Mapping" still loads the database's defaults.
    SendMessageA(page_control(LOAD_DEFAULTS_BUTTON), BM_CLICK, 0, 0);
    EXPECT_STREQ("Y Axis +", map_of(0, PAD_A_MOVED)->actions[6].control_name);
    clear_recorded_boxes();

    // Another start: a second unit of the model beside the first one. Each
    // keeps its own map; the new unit gets the defaults.
    FILE *data = fopen(data_file_path().c_str(), "wb");
    // Puts back the file with the maps still under PAD_A. The "wb" mode matters: text mode would
    // turn each line break, already a carriage return and line feed, into one with an extra
    // carriage return.
    fputs(player_made.c_str(), data);
    fclose(data);
    // PAD_A is present itself this time, so its map must stay with it. The same file moved the map
    // to PAD_A_MOVED when that unit came alone; what differs is whether the old unit is still
    // listed.
    restart_controllers(controller_line("Pad", PAD_A, UNKNOWN_MODEL) + controller_line("Pad", PAD_A_MOVED, UNKNOWN_MODEL));
    EXPECT_STREQ("Button 5", map_of(0, PAD_A)->actions[6].control_name);
    EXPECT_EQ(1, map_of(0, PAD_A)->controller_type);
    EXPECT_STREQ("Y Axis +", map_of(0, PAD_A_MOVED)->actions[6].control_name);
    EXPECT_EQ(0, map_of(0, PAD_A_MOVED)->controller_type);
    EXPECT_EQ(0, attached_joysticks[1].controller_type);
    EXPECT_TRUE(recorded_boxes().empty());
}

TEST_F(controllers_page, load_default_mapping_on_an_unknown_model_resets_the_first_ten_actions_only)
{
    restart_controllers(controller_line("Pad A", PAD_A, UNKNOWN_MODEL));
    choose_combo(page_control(PLAYER_LIST), 1);
    choose_combo(page_control(CONTROLLER_LIST), 1);
    // Taken once and read again after the click, so the test also relies on the defaults being
    // filled into the existing map and not into a new one.
    action_mapping *actions = map_of(1, PAD_A)->actions;
    // Two actions that the fallback covers and two beyond it, bound to a button that none of the
    // expected defaults uses. Each then shows clearly whether it was reset or kept.
    for (int a : { JOYSTICK_UI_UP, JOYSTICK_STEER_RIGHT, JOYSTICK_CHANGE_VIEW, JOYSTICK_PAUSE_MENU })
        bind_button(&actions[a], 20);
    // The changes must be in the file before the copy is taken, as the expected contents are made
    // from that copy by replacing "Button 20" lines.
    write_controller_data_file();
    std::string before = data_file_bytes();

    SendMessageA(page_control(LOAD_DEFAULTS_BUTTON), BM_CLICK, 0, 0);
    // Lets messages that are still waiting be handled, so that a second box that came late would
    // be counted too.
    run_launcher_messages(50);

    std::vector<recorded_box> boxes = recorded_boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("The default mapping has been loaded.", boxes[0].text);
    EXPECT_EQ(MAIN_WINDOW_CAPTION, boxes[0].title);
    EXPECT_EQ(main_window, boxes[0].owner);

    EXPECT_EQ(10, actions[JOYSTICK_UI_UP].mapping_code);   // POV (Up)
    EXPECT_EQ(0, actions[JOYSTICK_STEER_RIGHT].mapping_code);    // X Axis +
    EXPECT_EQ(1, actions[JOYSTICK_STEER_RIGHT].button_index);
    EXPECT_EQ(20, actions[JOYSTICK_CHANGE_VIEW].button_index);  // beyond the fallback: kept
    EXPECT_EQ(20, actions[JOYSTICK_PAUSE_MENU].button_index);
    // The defaults that the box announces are in the file before it shows:
    // quitting right after keeps them.
    const struct { std::string from, to; } changes[] = {
        { "\"User Interface - Up\"=\"Button 20\"=12:20", "\"User Interface - Up\"=\"POV (Up)\"=10:-1" },
        { "\"Steer Right\"=\"Button 20\"=12:20", "\"Steer Right\"=\"X Axis +\"=0:1" },
    };
    std::string expected = before;
    for (const auto &change : changes)
    {
        // The search begins at the second player's heading because the first player's map has the
        // same action names. The ASSERT guards the replace, which throws when it is given npos as
        // a position.
        size_t at = expected.find(change.from, expected.find("PLAYER 2:"));
        ASSERT_NE(std::string::npos, at) << change.from;
        expected.replace(at, change.from.size(), change.to);
    }
    // Compares the whole file, so a change to any other action, to the first player's section or
    // to the PLAYER lines would show up as well.
    EXPECT_EQ(expected, data_file_bytes());
}

// 8BitDo 64, which only SDL's community database knows: its block gives
// every action, and clears what its mapping lacks (it has no X or Y).
TEST_F(controllers_page, load_default_mapping_on_a_pad_that_only_sdls_database_knows_restores_its_layout)
{
    const GUID model = { 0x30192DC8, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
    restart_controllers(controller_line("8BitDo 64", PAD_A, model) + "axis 0 0 65535\naxis 4 0 65535\n"
                        "axis 12 0 65535\naxis 16 0 65535\n");
    choose_combo(page_control(CONTROLLER_LIST), 1);
    action_mapping *actions = map_of(0, PAD_A)->actions;
    // Button 20 is none of the values expected below. Accelerate must become 9, Pause Menu 11, and
    // Change View must be cleared.
    for (int a : { JOYSTICK_ACCELERATE, JOYSTICK_CHANGE_VIEW, JOYSTICK_PAUSE_MENU })
        bind_button(&actions[a], 20);

    SendMessageA(page_control(LOAD_DEFAULTS_BUTTON), BM_CLICK, 0, 0);
    run_launcher_messages(50);

    ASSERT_EQ(1u, recorded_boxes().size());
    EXPECT_EQ(12, actions[JOYSTICK_ACCELERATE].mapping_code);
    EXPECT_EQ(9, actions[JOYSTICK_ACCELERATE].button_index);
    EXPECT_EQ(11, actions[JOYSTICK_PAUSE_MENU].button_index);
    // Here the action is cleared to -1, whereas on an unknown model the same action keeps button
    // 20: a block speaks for the actions that it lacks, the fallback doesn't.
    EXPECT_EQ(-1, actions[JOYSTICK_CHANGE_VIEW].mapping_code);
    std::string file = data_file_bytes();
    EXPECT_TRUE(text_holds(file, "\t\t\t\"Change View\"=\"UNMAPPED\"=-1:-1\r\n"));
    EXPECT_TRUE(text_holds(file, "\t\t\t\"Accelerate\"=\"Button 9\"=12:9\r\n"));
}

TEST_F(controllers_page, load_default_mapping_that_cannot_be_written_says_so_before_its_box)
{
    restart_controllers("");
    action_mapping *keys = get_keyboard_action_map(0, NULL);
    keys[0].button_index = 0x10;
    strcpy(keys[0].control_name, "Q");
    // A change that the defaults leave, so that there is something to write.
    strcpy(get_keyboard_action_map(1, NULL)[0].control_name, "Q");
    // A folder where the new file would be written.
    std::string blocker = data_file_path() + ".new";
    // A file can't be created where a folder has the same name, and Windows answers with
    // ERROR_ACCESS_DENIED, which is the text expected in the box.
    ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), NULL));
    // The changed keys are in memory alone at this point. The copy is what the file must still
    // hold after the failed write.
    std::string before = data_file_bytes();
    SendMessageA(page_control(LOAD_DEFAULTS_BUTTON), BM_CLICK, 0, 0);
    // Removed before the first ASSERT, which would leave the test on a failure. A folder left
    // behind would block the writes of the tests that follow.
    RemoveDirectoryA(blocker.c_str());
    std::vector<recorded_box> boxes = recorded_boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Failed to write to \"" + data_file_path() + "\": " + system_error_text(ERROR_ACCESS_DENIED) +
              "\n\nThe launcher keeps the bindings and tries again at the next change, and when it closes or starts "
              "the game.", boxes[0].text);
    EXPECT_EQ("The default mapping has been loaded.", boxes[1].text);
    EXPECT_EQ(before, data_file_bytes());
    EXPECT_EQ(accelerate_key().button_index, keys[0].button_index);   // the defaults are loaded all the same
}

TEST_F(controllers_page, load_default_mapping_of_the_keyboard_restores_the_players_block)
{
    restart_controllers("");
    choose_combo(page_control(PLAYER_LIST), 1);
    action_mapping *keys = get_keyboard_action_map(1, NULL);
    keys[0].button_index = 0x10;
    strcpy(keys[0].control_name, "Q");
    SendMessageA(page_control(LOAD_DEFAULTS_BUTTON), BM_CLICK, 0, 0);
    // 0x11 is 17, which is how the same key appears in the file line below, "W"=12:17. The page
    // shows the second player, so the defaults go to that player's keys.
    EXPECT_EQ(0x11, keys[0].button_index);   // W, the second player's block
    EXPECT_STREQ("W", keys[0].control_name);
    EXPECT_EQ(1u, recorded_boxes().size());
    std::string file = data_file_bytes();
    EXPECT_TRUE(text_holds(file, "\t\t\"Accelerate\"=\"W\"=12:17\r\n", file.find("PLAYER 2:")));
}

TEST_F(controllers_page, a_damaged_data_file_is_kept_before_it_is_rewritten)
{
    restart_controllers("");
    // The text starts with the second player and ends right after the opening brace, so there is
    // no complete section to read.
    std::string damaged = "PLAYER 2:\"0000000000,00000,0000,000,0,00,00,00,00,0,0\":-1\r\n{\r\n";
    FILE *file = fopen(data_file_path().c_str(), "wb");
    fputs(damaged.c_str(), file);
    fclose(file);
    // With no backup there beforehand, the one found after the start must have been made by that
    // start.
    DeleteFileA((data_file_path() + ".bak").c_str());

    restart_controllers("");
    EXPECT_EQ(damaged, read_file_bytes(data_file_path() + ".bak"));
    EXPECT_EQ(2u, count_of(data_file_bytes(), KEYBOARD_PLAYER_LINE));
    ASSERT_EQ(1u, recorded_boxes().size());
    // Position 0 means that the box text begins with these words; what follows them is left open.
    EXPECT_EQ(0u, recorded_boxes()[0].text.find("Error in controller data file:"));
}

TEST_F(controllers_page, enumeration_stops_at_sixteen_controllers)
{
    std::string scenario;
    // Each pad gets its own instance GUID, 0x100 to 0x111, so that they count as separate units
    // although they are of one model.
    for (int i = 0; i < 18; i++)
        scenario += controller_line(("Pad " + std::to_string(i)).c_str(), make_guid(0x100 + i, 9), UNKNOWN_MODEL);
    restart_controllers(scenario);
    EXPECT_EQ(16, attached_joystick_count);
    EXPECT_EQ(17, combo_count(page_control(CONTROLLER_LIST)));
    EXPECT_EQ("Pad 15", combo_text(page_control(CONTROLLER_LIST), 16));
    // Sixteen pads are taken, and the callback for the seventeenth ends the listing, so the
    // eighteenth is not offered at all. The list then has 17 entries with the keyboard, and its
    // last, entry 16, is "Pad 15".
    EXPECT_TRUE(dinput8_log_has("calls=17 stopped"));
}

// A listing while the launcher is open that DirectInput refuses leaves
// the controllers as they were listed, and the player's choice.
TEST_F(controllers_page, a_failed_listing_keeps_the_controllers_listed_before)
{
    // The failure begins with the second listing: the one at the start has to succeed, as a failed
    // listing there ends the launcher.
    restart_controllers(controller_line("Pad A", PAD_A, UNKNOWN_MODEL) + "fail enum_devices from 2\n");
    choose_combo(page_control(CONTROLLER_LIST), 1);
    // This scenario names no pad, so a listing that did go through would empty the list and
    // couldn't be taken for a kept one.
    write_dinput8_scenario("fail enum_devices from 2\n");
    // Windows sends this message when devices come or go. The new listing needn't be done when
    // SendMessageA returns, hence the wait for the failure in the log, and then a little more time
    // for what the launcher does about it.
    SendMessageA(main_window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    ASSERT_TRUE(pump_until([] { return dinput8_log_has("fails"); }, 5000)) << dinput8_log();
    run_launcher_messages(100);
    ASSERT_EQ(1, attached_joystick_count);
    EXPECT_EQ(&attached_joysticks[0], players_joystick[0]);
    EXPECT_EQ(2, combo_count(page_control(CONTROLLER_LIST)));
    EXPECT_EQ(1, combo_selection(page_control(CONTROLLER_LIST)));
    EXPECT_TRUE(text_holds(data_file_bytes(), "PLAYER 1:\"" + file_guid(PAD_A) + "\":0\r\n"));
}

TEST_F(controllers_page, configure_controls_opens_the_players_map_and_writes_the_file_after)
{
    restart_controllers(controller_line("Pad A", PAD_A, UNKNOWN_MODEL));
    choose_combo(page_control(PLAYER_LIST), 1);
    choose_combo(page_control(CONTROLLER_LIST), 1);
    // A change that only the write after the window shows.
    bind_button(&map_of(1, PAD_A)->actions[JOYSTICK_PAUSE_MENU], 31);

    int rows = 0;
    bool main_disabled = false;
    {
        // The click below doesn't return while the configuration window is open, so the driver has
        // to be in place before it to look at the window and close it. The inner block ends the
        // driver's life before its results are read.
        ui_driver driver([&] {
            HWND window = wait_for_config_window(5000);
            // If the window doesn't come in time, rows stays 0 and main_disabled stays false, and
            // the checks below fail.
            if (!window)
                return;
            rows = list_rows(GetDlgItem(window, ACTION_LIST));
            main_disabled = !IsWindowEnabled(main_window);
            PostMessageA(window, WM_CLOSE, 0, 0);
        });
        SendMessageA(page_control(CONFIGURE_BUTTON), BM_CLICK, 0, 0);
    }
    EXPECT_EQ(NUM_JOYSTICK_ACTIONS, rows);
    EXPECT_TRUE(main_disabled);
    EXPECT_TRUE(IsWindowEnabled(main_window));
    EXPECT_TRUE(text_holds(data_file_bytes(), "\t\t\t\"Pause Menu\"=\"Button 31\"=12:31\r\n"));
}

// Choosing the keyboard beside a player who is on it already names the
// keys that both use, once, and the choice stands; beside a player on a
// pad it is an ordinary choice.
TEST_F(controllers_page, choosing_the_keyboard_beside_a_keyboard_player_names_the_shared_keys)
{
    // One starting position for the first player, with the boxes expected when the second player
    // then chooses the keyboard. An empty list means that no box may come.
    struct choice_case
    {
        const char *what;
        bool first_player_on_a_pad;
        std::vector<recorded_box> boxes;
    };
    const choice_case cases[] = {
        { "the first player on the keyboard", false,
          { { "Player 1 also plays on the keyboard and uses these keys too:\n\n\"" + std::string(accelerate_key().control_name)
              + "\" (Accelerate)\n\n"
              "Both cars answer these keys. The bindings are kept as they are.", MAIN_WINDOW_CAPTION, main_window } } },
        { "the first player on a pad", true, {} },
    };
    for (const choice_case &c : cases)
    {
        // SetUp runs once for the test and not for each case, so the second case clears the first
        // one's file itself.
        delete_data_file();
        restart_controllers(controller_line("Pad A", PAD_A, UNKNOWN_MODEL) +
                            controller_line("Pad B", PAD_B, UNKNOWN_MODEL));
        HWND players = page_control(PLAYER_LIST);
        HWND controllers = page_control(CONTROLLER_LIST);
        if (c.first_player_on_a_pad)
            choose_combo(controllers, 1);
        choose_combo(players, 1);
        choose_combo(controllers, 2);
        // The second player is on Pad B while the clash is made, so the later choice of the
        // keyboard is what brings it about. Brake now sits on the first player's Accelerate key,
        // the one shared key that the box must name.
        bind_key(&get_keyboard_action_map(1, NULL)[KEYBOARD_BRAKE], accelerate_key().button_index,
                 accelerate_key().control_name);   // on the first player's Accelerate key
        clear_recorded_boxes();

        choose_combo(controllers, 0);
        std::vector<recorded_box> boxes = recorded_boxes();
        ASSERT_EQ(c.boxes.size(), boxes.size()) << c.what;
        for (size_t i = 0; i < boxes.size(); i++)
        {
            EXPECT_EQ(c.boxes[i].text, boxes[i].text) << c.what;
            EXPECT_EQ(c.boxes[i].title, boxes[i].title) << c.what;
            EXPECT_EQ(c.boxes[i].owner, boxes[i].owner) << c.what;
        }
        EXPECT_EQ(nullptr, players_joystick[1]) << c.what;
        EXPECT_EQ(0, combo_selection(controllers)) << c.what;
        std::string file = data_file_bytes();
        EXPECT_TRUE(text_holds(file, "PLAYER 2" + std::string(KEYBOARD_PLAYER_LINE))) << c.what;
        // Read after the choice: the clash is named but not resolved, so Brake must still have the
        // first player's key both in memory and in the file.
        action_mapping brake = get_keyboard_action_map(1, NULL)[KEYBOARD_BRAKE];
        EXPECT_TRUE(text_holds(file, keyboard_binding_line(brake))) << c.what;
        EXPECT_EQ(accelerate_key().button_index, brake.button_index) << c.what;
    }
}

// Both players on one pad is allowed (both cars answer it) and named once,
// at the choice that makes it so, with the pad as the lists show it.
TEST_F(controllers_page, choosing_the_other_players_pad_names_it_and_the_choice_stands)
{
    // Two pads with the same name, so the name alone wouldn't tell the player which one is meant.
    // The second is shown as "Pad (2)", and the box has to use that form.
    restart_controllers(controller_line("Pad", PAD_A, UNKNOWN_MODEL) + controller_line("Pad", PAD_B, UNKNOWN_MODEL));
    HWND players = page_control(PLAYER_LIST);
    HWND controllers = page_control(CONTROLLER_LIST);
    choose_combo(controllers, 2);
    choose_combo(players, 1);
    // Entry 1 is the other pad of the same name and model. No box may come, which shows that units
    // are compared and not names or models.
    choose_combo(controllers, 1);
    EXPECT_TRUE(recorded_boxes().empty()) << "another pad than the first player's";
    choose_combo(controllers, 2);
    std::vector<recorded_box> boxes = recorded_boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Player 1 also plays with this controller:\n\n\"Pad (2)\"\n\nBoth cars answer it. The choice is kept "
              "as it is.", boxes[0].text);
    EXPECT_EQ(MAIN_WINDOW_CAPTION, boxes[0].title);
    EXPECT_EQ(main_window, boxes[0].owner);
    EXPECT_EQ(players_joystick[0], players_joystick[1]);
    std::string file = data_file_bytes();
    EXPECT_TRUE(text_holds(file, "PLAYER 1:\"" + file_guid(PAD_B) + "\":0\r\n")) << file;
    EXPECT_TRUE(text_holds(file, "PLAYER 2:\"" + file_guid(PAD_B) + "\":0\r\n")) << file;

    // The same pad chosen again, or a switch of the player shown, says nothing more.
    clear_recorded_boxes();
    choose_combo(controllers, 2);
    choose_combo(players, 0);
    EXPECT_TRUE(recorded_boxes().empty());
    // Nor does either player's move to the keyboard.
    choose_combo(controllers, 0);
    EXPECT_TRUE(recorded_boxes().empty());
}

TEST(controllers_start_up, directinput_that_cannot_be_made_is_fatal)
{
    // The block runs in a child process, because init_controls_page is expected to end the process
    // with code 1. The recorder has to start in there and first: the pattern is matched against
    // the child's error output, where the box text appears after "BOX: ".
    EXPECT_EXIT(
        {
            start_box_recorder();
            write_dinput8_scenario("fail create 0x80040154\n");
            init_controls_page();
        },
        ::testing::ExitedWithCode(1), "BOX: Failed to create DirectInput device \\(0x80040154\\)");
}

TEST(controllers_start_up, controllers_that_cannot_be_listed_is_fatal)
{
    // DirectInput is created this time and the first listing fails. At the start there is no
    // earlier list to keep, so this is fatal, unlike the failed listing in an open launcher tested
    // above.
    EXPECT_EXIT(
        {
            start_box_recorder();
            write_dinput8_scenario("fail enum_devices 0x80070057\n");
            init_controls_page();
        },
        ::testing::ExitedWithCode(1), "BOX: Failed enumerate controller devices \\(0x80070057\\)");
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests run in a fresh copy of this program, not in a thread.
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // Starts from a scenario without controllers. The fresh copy made for a death test comes
    // through here too, and then writes its own scenario inside the EXPECT_EXIT block.
    write_dinput8_scenario("");
    return RUN_ALL_TESTS();
}

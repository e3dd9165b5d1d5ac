// "ctrllers.dat": path, bytes written, reading back, damaged files.
#include "ctrl_test_support.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <errno.h>
#include <string.h>
#include <utime.h>

#include <vector>

#include "ctrl_names.h"
#include "mixed_store.h"
#include "same_lines.h"

namespace
{
using namespace mixed_store;

// Checks how the controller store is written to "ctrllers.dat" and read back, and what becomes of
// a file that is damaged, unreadable, read-only or changed by another program. Most tests take a
// golden file, alter some text in it, pass it through read_into_fresh_store, then check the store,
// the collected warnings and the bytes that written() gives. The store, the attached joysticks and
// the warnings are shared state, so a test that reads several times clears the warnings between
// rounds. The last test covers the line comparison used to report differences between files.
class file_test : public controller_data_test
{
protected:
    std::string golden_path(const char *name) { return std::string(TEST_DATA_DIR) + "/" + name; }
    std::string golden(const char *name) { return read_bytes(golden_path(name)); }

    // Reads a file into a fresh store with the wheel attached.
    int read_into_fresh_store(const std::string &bytes)
    {
        // The wheel is attached before the read because the file's chosen device is looked up
        // among the attached ones. Read without it, player 1 falls back to the keyboard, as
        // chosen_device_that_is_not_attached_means_the_keyboard shows.
        write_data_file(bytes);
        clear_attached_joysticks();
        init_controller_database();
        attach_wheel();
        return read_controller_data_file();
    }

    std::string written()
    {
        // Gives the bytes on disk after the write, not the bytes the launcher meant to write. If
        // the write fails or is held back, this is the old content, so tests of failing writes
        // must check the warnings too.
        write_controller_data_file();
        return read_bytes(data_file());
    }

    std::string warning(const char *suffix = "")
    {
        // The suffix goes straight after the closing quote, so it has to bring its own leading
        // space, as " (action list isn't correct)" does.
        return "Error in controller data file: \"" + data_file_path() + "\"" + suffix;
    }

    // The first paragraph of every warning: what went wrong.
    std::vector<std::string> headings()
    {
        std::vector<std::string> texts;
        // A warning without a blank line is kept whole, because find then gives npos and substr
        // takes everything. The number of headings equals the number of warnings, so comparing
        // with a one-element vector also proves that there was just one.
        for (const std::string &text : native_platform::warnings)
            texts.push_back(text.substr(0, text.find("\n\n")));
        return texts;
    }

    // The first backup has no number: backup(1) ends in ".bak", backup(2) in ".bak2" and backup(9)
    // in ".bak9".
    std::string backup(int n) { return data_file() + ".bak" + (n == 1 ? std::string() : std::to_string(n)); }
    // The same name in the form that the warnings print. Use backup() to reach the file on disk
    // and this one to compare message texts.
    std::string backup_path(int n) { return data_file_path() + ".bak" + (n == 1 ? std::string() : std::to_string(n)); }
};

// Changes the first match and leaves later ones, so a text that both joystick maps contain is
// altered in the first map, the wheel's. To reach a later place, the pattern must hold something
// that occurs only there.
std::string replace_once(std::string text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    // A pattern that is no longer in the golden file fails the test here, instead of letting it go
    // on unnoticed with an undamaged file. It is EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(file_test, path_is_in_the_ostrelle_folder_which_is_created)
{
    char path[CONTROLLER_PATH_SIZE];
    get_controller_data_file_path(path, sizeof path);
    EXPECT_EQ(std::string(path), data_file_path());
    // Checked after the path was asked for, since asking for it is what makes the folder. No file
    // has been written by this test.
    EXPECT_TRUE(file_exists(root + "/appdata/Ostrelle"));
}

TEST_F(file_test, fresh_store_is_written_as_two_keyboard_players)
{
    EXPECT_SAME_AS_GOLDEN(written(), golden_path("ctrllers_fresh.dat"));
    EXPECT_TRUE(native_platform::warnings.empty());
}

TEST_F(file_test, mixed_store_is_written_byte_for_byte)
{
    fill_mixed_store();
    EXPECT_SAME_AS_GOLDEN(written(), golden_path("ctrllers_mixed.dat"));
    EXPECT_TRUE(native_platform::warnings.empty());
    // The new content goes to a ".new" file first. A finished write must not leave that file
    // behind.
    EXPECT_FALSE(file_exists(data_file() + ".new"));
}

TEST_F(file_test, round_trip_gives_the_same_bytes_and_store)
{
    std::string bytes = golden("ctrllers_mixed.dat");
    EXPECT_EQ(read_into_fresh_store(bytes), 1);
    EXPECT_TRUE(native_platform::warnings.empty());
    // The chosen controller is a pointer into the attached joysticks, not into the maps read from
    // the file. A null pointer, as for player 2 on the next line, stands for the keyboard.
    EXPECT_EQ(players_joystick[0], &attached_joysticks[0]);
    EXPECT_EQ(players_joystick[1], nullptr);
    EXPECT_EQ(attached_joysticks[0].controller_type, 2);
    // ASSERT, because the test follows wheel->next below and would read through a null pointer if
    // the second map were missing.
    ASSERT_EQ(get_num_joysticks(0), 2u);
    EXPECT_EQ(get_num_joysticks(1), 0u);
    joystick_action_map *wheel = first_joystick_action_map(0);
    EXPECT_TRUE(guids_equal(&wheel->instance_guid, &WHEEL_INSTANCE));
    EXPECT_TRUE(guids_equal(&wheel->product_guid, &WHEEL_PRODUCT));
    EXPECT_STREQ(wheel->device_name, WHEEL_NAME);
    EXPECT_EQ(wheel->controller_type, 2);
    EXPECT_STREQ(wheel->actions[13].control_name, "Button 4");
    EXPECT_EQ(wheel->actions[6].mapping_code, AXIS_Z);
    EXPECT_EQ(wheel->actions[6].button_index, 0);
    // An unbound action has the code -1 and an empty name in the store. The word "UNMAPPED" exists
    // only in the file and is not kept as a control name.
    EXPECT_EQ(wheel->actions[5].mapping_code, -1);
    EXPECT_STREQ(wheel->actions[5].control_name, "");
    joystick_action_map *pad = wheel->next;
    EXPECT_TRUE(guids_equal(&pad->instance_guid, &PAD_INSTANCE));
    EXPECT_STREQ(pad->device_name, PAD_NAME);
    EXPECT_EQ(pad->actions[18].button_index, 7);
    action_mapping *keyboard = get_keyboard_action_map(0, nullptr);
    EXPECT_STREQ(keyboard[0].control_name, "Up");
    // 0xC8 is 200, the second number of the golden line "Accelerate"="Up"=12:200. The file holds
    // key numbers in decimal.
    EXPECT_EQ(keyboard[0].button_index, 0xC8);
    EXPECT_EQ(keyboard[3].mapping_code, -1);
    EXPECT_SAME_LINES(written(), bytes);
}

TEST_F(file_test, line_feed_only_file_reads_the_same)
{
    std::string bytes = golden("ctrllers_mixed.dat");
    std::string lf;
    for (char c : bytes)
        if (c != '\r')
            lf += c;
    EXPECT_EQ(read_into_fresh_store(lf), 1);
    EXPECT_TRUE(native_platform::warnings.empty());
    // The input had no carriage returns, yet the output must match the golden file with its "\r\n"
    // ends. The line ends of the file that was read are not remembered.
    EXPECT_SAME_LINES(written(), bytes);
}

TEST_F(file_test, chosen_device_that_is_not_attached_means_the_keyboard)
{
    // The file is read directly, without read_into_fresh_store, because that helper would attach
    // the wheel.
    write_data_file(golden("ctrllers_mixed.dat"));
    EXPECT_EQ(read_controller_data_file(), 1);
    EXPECT_EQ(players_joystick[0], nullptr);
    // Its maps are kept all the same.
    EXPECT_EQ(get_num_joysticks(0), 2u);
}

TEST_F(file_test, reading_replaces_joystick_maps_and_chosen_controllers)
{
    GUID other = make_guid(99, 0, 0, 0);
    // The fifth argument, 1, is the player index, so this map belongs to player 2. The golden file
    // has no joystick map for that player, so the count of 0 below shows that the old map was
    // removed and not merely added to.
    get_joystick_action_map(&other, nullptr, "Old", 0, 1, nullptr, 0);
    joystick_device *wheel = attach_wheel();
    players_joystick[1] = wheel;
    write_data_file(golden("ctrllers_mixed.dat"));
    EXPECT_EQ(read_controller_data_file(), 1);
    EXPECT_EQ(get_num_joysticks(1), 0u);
    EXPECT_EQ(players_joystick[1], nullptr);
    // Player 2 held the wheel before the read and the file gives it to player 1. The old choice
    // has to be dropped as well as the new one set, or both players would hold the same device.
    EXPECT_EQ(players_joystick[0], wheel);
}

TEST_F(file_test, missing_file_leaves_the_store_alone)
{
    GUID other = make_guid(99, 0, 0, 0);
    get_joystick_action_map(&other, nullptr, "Old", 0, 0, nullptr, 0);
    // A missing file counts as success, with the same result 1 as a file read whole, and the map
    // made above is still there afterwards. A first start therefore gives no warning.
    EXPECT_EQ(read_controller_data_file(), 1);
    EXPECT_EQ(get_num_joysticks(0), 1u);
    EXPECT_TRUE(native_platform::warnings.empty());
}

TEST_F(file_test, spaces_before_lines_after_skipped_braces_are_accepted)
{
    std::string bytes = golden("ctrllers_mixed.dat");
    // The three changes cover the places where a line follows a brace: after the opening brace of
    // a player, between two joystick maps, and between the joystick list and the keyboard list.
    // Blank lines, spaces and tabs are mixed there.
    std::string padded = replace_once(bytes, "{\r\n\tJOYSTICK", "{\r\n \t \tJOYSTICK");
    padded = replace_once(padded, "\t\t}\r\n\t\tGUID", "\t\t}\r\n\r\n   \t\t\tGUID");
    padded = replace_once(padded, "\t}\r\n\r\n\tKEYBOARD", "\t}\r\n\r\n\r\n  \t\t KEYBOARD");
    EXPECT_EQ(read_into_fresh_store(padded), 1);
    EXPECT_TRUE(native_platform::warnings.empty());
    // Extra white space is not stored, so the next write gives the golden layout again.
    EXPECT_SAME_LINES(written(), bytes);
}

// One way to damage the golden file: the first occurrence of `from` becomes `to`, and the other
// fields say what the warning and the store must look like afterwards.
struct damaged_file_case
{
    const char *name;
    const char *from;
    const char *to;
    // Added after the quoted path in the first paragraph of the warning. It is empty where the
    // fault is not in a list of actions.
    const char *warning_suffix;
    // What stays: joystick maps of player 1, whether its chosen wheel
    // was set, bound keyboard actions of player 1.
    unsigned int player_1_maps;
    // The keyboard case expects false although both joystick maps were read, and the case with a
    // wrong second player expects true. So the choice takes effect only once the player's keyboard
    // list has been read.
    bool wheel_chosen;
    int player_1_keys;
};

TEST_F(file_test, damaged_files_stop_with_a_warning_and_keep_what_was_read)
{
    // The map counts show when a map comes into being. A wrong action name inside the wheel's list
    // still leaves 1 map, because the map is made from the device line before its actions are
    // read. A faulty device line for the second joystick also leaves 1, as that map is not made at
    // all.
    const damaged_file_case cases[] =
    {
        { "first player numbered 2", "PLAYER 1:", "PLAYER 2:", "", 0, false, 0 },
        { "second player numbered 1", "PLAYER 2:", "PLAYER 1:", "", 2, true, 5 },
        { "keyboard list out of order", "\t\t\"Accelerate\"=\"Up\"=12:200\r\n\t\t\"Brake\"=\"Down\"=12:208",
          "\t\t\"Brake\"=\"Down\"=12:208\r\n\t\t\"Accelerate\"=\"Up\"=12:200", " (action list isn't correct)", 2, false, 0 },
        { "joystick list out of order", "\"User Interface - Down\"", "\"User Interface - Dawn\"",
          " (action list isn't correct)", 1, false, 0 },
        { "device line short of values", "\"Controller (XBOX 360 For Windows)\":0", "\"Controller (XBOX 360 For Windows)\"",
          "", 1, false, 0 },
        { "empty device name", "\"Controller (XBOX 360 For Windows)\"", "\"\"", "", 1, false, 0 },
    };
    std::string bytes = golden("ctrllers_mixed.dat");
    for (const damaged_file_case &c : cases)
    {
        SCOPED_TRACE(c.name);
        native_platform::warnings.clear();
        // Each round damages a new copy of the golden text and starts from a new store, so nothing
        // from the case before can count towards the maps or keys checked below.
        EXPECT_EQ(read_into_fresh_store(replace_once(bytes, c.from, c.to)), 0);
        // Only first paragraphs are compared. The rest of the warning names a backup, and that
        // name depends on which backups the earlier rounds left.
        EXPECT_EQ(headings(), std::vector<std::string>{ warning(c.warning_suffix) });
        EXPECT_EQ(get_num_joysticks(0), c.player_1_maps);
        EXPECT_EQ(players_joystick[0] != nullptr, c.wheel_chosen);
        EXPECT_EQ(get_num_joysticks(1), 0u);
        int existed = 0;
        action_mapping *keyboard = get_keyboard_action_map(0, &existed);
        int keys = 0;
        // Adds 1 for each bound action. With the two keyboard lines swapped the very first line is
        // wrong and the count is 0. With only the second player's heading wrong, player 1's list
        // is complete and the count is 5.
        for (int a = 0; a < NUM_KEYBOARD_ACTIONS; a++)
            keys += keyboard[a].mapping_code != -1;
        EXPECT_EQ(keys, c.player_1_keys);
    }
}

TEST_F(file_test, map_stopped_midway_keeps_the_lines_before_the_fault)
{
    // Only the action name is changed, in the wheel's map. The names must come in a fixed order,
    // so the reader stops at this line rather than skipping it.
    std::string bytes = replace_once(golden("ctrllers_mixed.dat"), "\"Handbrake\"=\"UNMAPPED\"", "\"Hand brake\"=\"UNMAPPED\"");
    EXPECT_EQ(read_into_fresh_store(bytes), 0);
    ASSERT_EQ(get_num_joysticks(0), 1u);
    const action_mapping *actions = first_joystick_action_map(0)->actions;
    EXPECT_EQ(actions[9].mapping_code, AXIS_X);
    // The whole golden file binds this action to "Button 4". It comes after the fault, so it is
    // still unbound here, while action 9, which comes before it, was read.
    EXPECT_EQ(actions[13].mapping_code, -1);
    // Where the file stopped, for the defaults of what it did not provide.
    EXPECT_EQ(controller_file_unread.player_index, 0);
    // The unread position has three parts: the player, the joystick map that was being read, and
    // the first action without a line. The map pointer refers to the half-read map in the store
    // itself.
    EXPECT_EQ(controller_file_unread.joystick_map, first_joystick_action_map(0));
    EXPECT_EQ(controller_file_unread.first_action, JOYSTICK_HANDBRAKE);

    bytes = replace_once(golden("ctrllers_mixed.dat"), "\t\t\"Brake\"=\"Down\"=12:208", "\t\t\"Brakes\"=\"Down\"=12:208");
    EXPECT_EQ(read_into_fresh_store(bytes), 0);
    EXPECT_EQ(controller_file_unread.player_index, 0);
    // A null map means that the reader stopped in the keyboard list, so first_action then counts
    // keyboard actions. Check the pointer before using the index, since the two lists number their
    // actions separately.
    EXPECT_EQ(controller_file_unread.joystick_map, nullptr);
    EXPECT_EQ(controller_file_unread.first_action, KEYBOARD_BRAKE);
    EXPECT_EQ(read_into_fresh_store(golden("ctrllers_mixed.dat")), 1);
    // A whole read must reset the position to -1. Otherwise the fault of the read before would
    // make defaults overwrite bindings that this file did provide.
    EXPECT_EQ(controller_file_unread.first_action, -1);
}

TEST_F(file_test, files_that_end_early)
{
    std::string bytes = golden("ctrllers_mixed.dat");
    // The cuts leave an empty file, a single byte, a complete first player without the second, and
    // a stop inside a joystick map. The three tabs pick a joystick line, since keyboard lines have
    // two. If a text were not found, substr would give the whole file and the result 0 below would
    // fail.
    const size_t lengths[] = { 0, 1, bytes.find("PLAYER 2"), bytes.find("\t\t\t\"Pause Menu\"") };
    for (size_t length : lengths)
    {
        SCOPED_TRACE(length);
        native_platform::warnings.clear();
        EXPECT_EQ(read_into_fresh_store(bytes.substr(0, length)), 0);
        EXPECT_EQ(native_platform::warnings.size(), 1u);
    }
}

TEST_F(file_test, long_texts_are_cut_to_their_fields)
{
    std::string control(200, 'c');
    std::string bytes = replace_once(golden("ctrllers_mixed.dat"), "\"Escape\"=12:1", "\"" + control + "\"=12:1");
    EXPECT_EQ(read_into_fresh_store(bytes), 1);
    EXPECT_TRUE(native_platform::warnings.empty());
    // The field holds 127 characters and the ending zero, so 73 of the 200 are dropped. The rest
    // of the long line must be passed over too, or the following lines would be out of step and
    // give a warning.
    EXPECT_EQ(std::string(get_keyboard_action_map(0, nullptr)[12].control_name), std::string(127, 'c'));
}

TEST_F(file_test, control_text_ends_at_the_line_end)
{
    // The closing quote and the codes are both gone. Without a stop at the line end, the name
    // would run on into the next lines and take their text with it.
    std::string bytes = replace_once(golden("ctrllers_mixed.dat"), "\"Button 7\"=12:7\r\n", "\"Butt\r\n");
    EXPECT_EQ(read_into_fresh_store(bytes), 1);
    EXPECT_STREQ(first_joystick_action_map(0)->next->actions[18].control_name, "Butt");
    // The store may thus hold a name without a binding. The code decides, not the name: the write
    // below gives "UNMAPPED" and drops "Butt".
    EXPECT_EQ(first_joystick_action_map(0)->next->actions[18].mapping_code, -1);
    // The lines after it are read as they stand.
    EXPECT_STREQ(get_keyboard_action_map(0, nullptr)[12].control_name, "Escape");
    std::string first = written();
    EXPECT_SAME_LINES(first, replace_once(golden("ctrllers_mixed.dat"), "\"Button 7\"=12:7", "\"UNMAPPED\"=-1:-1"));
    // Reading and writing once more changes nothing, so the repaired line is stable and the file
    // is not altered further at each start.
    EXPECT_EQ(read_into_fresh_store(first), 1);
    EXPECT_SAME_LINES(written(), first);
}

TEST_F(file_test, codes_that_name_no_control_are_read_as_unbound)
{
    struct change
    {
        // `line` is the golden text, `hand_edited` is what the reader is given, and `written` is
        // what must stand there after the next write.
        const char *line, *hand_edited, *written;
    };
    const change changes[] = {
        // No control has these codes.
        { "\"Button 7\"=12:7", "\"Button 7\"=13:7", "\"UNMAPPED\"=-1:-1" },
        { "\"Escape\"=12:1", "\"Escape\"=-2:1", "\"UNMAPPED\"=-1:-1" },
        // Every key has the code 12; in a joystick line 5 is an axis.
        { "\t\t\"Accelerate\"=\"Up\"=12:200", "\t\t\"Accelerate\"=\"Up\"=5:1",
          "\t\t\"Accelerate\"=\"UNMAPPED\"=-1:-1" },
        { "\t\t\"Brake\"=\"Down\"=12:208", "\t\t\"Brake\"=\"Down\"=-1:-1", "\t\t\"Brake\"=\"UNMAPPED\"=-1:-1" },
    };
    std::string bytes = golden("ctrllers_mixed.dat");
    std::string expected = golden("ctrllers_mixed.dat");
    for (const change &c : changes)
    {
        // Both texts start as the golden file and take the same four changes, so the final
        // comparison also proves that no other line was touched.
        bytes = replace_once(bytes, c.line, c.hand_edited);
        expected = replace_once(expected, c.line, c.written);
    }
    EXPECT_EQ(read_into_fresh_store(bytes), 1);
    EXPECT_TRUE(native_platform::warnings.empty());
    // One debug line for each of the four changed lines. These edits are reported there and not as
    // warnings, and the read still counts as whole.
    EXPECT_EQ(native_platform::debug_lines.size(), 4u);
    EXPECT_EQ(first_joystick_action_map(0)->next->actions[18].mapping_code, -1);
    const action_mapping *keys = get_keyboard_action_map(0, nullptr);
    // Actions 0, 1 and 12 are the lines for "Accelerate", "Brake" and "Escape". Their names are
    // emptied along with the codes, unlike the line without an end in the test above.
    for (int a : { 0, 1, 12 })
    {
        EXPECT_EQ(keys[a].mapping_code, -1) << a;
        EXPECT_STREQ(keys[a].control_name, "") << a;
    }
    // The limit to the key code applies to the keyboard list only: an axis in the wheel's map
    // keeps its binding.
    EXPECT_EQ(first_joystick_action_map(0)->actions[7].mapping_code, AXIS_RZ);
    EXPECT_SAME_LINES(written(), expected);
    EXPECT_TRUE(native_platform::warnings.empty());
}

TEST_F(file_test, device_names_the_file_cannot_carry_are_written_readably)
{
    GUID one = make_guid(1, 0, 0, 0), two = make_guid(2, 0, 0, 0);
    // An empty name cannot be written as it stands, because the reader takes an empty device name
    // for damage and stops. A name is put in its place.
    get_joystick_action_map(&one, nullptr, "", 0, 0, nullptr, 0);
    get_joystick_action_map(&two, nullptr, "Pad \"Pro\"", 0, 1, nullptr, 0);
    std::string bytes = written();
    EXPECT_NE(bytes.find(":\"Game Controller\":0\r\n"), std::string::npos);
    // Double quotes enclose the name in the file, so those inside it become single ones. The
    // change is lasting: after the next read the store holds the changed name, as checked below.
    EXPECT_NE(bytes.find(":\"Pad 'Pro'\":0\r\n"), std::string::npos);
    EXPECT_EQ(read_into_fresh_store(bytes), 1);
    EXPECT_TRUE(native_platform::warnings.empty());
    EXPECT_STREQ(first_joystick_action_map(0)->device_name, "Game Controller");
    EXPECT_STREQ(first_joystick_action_map(1)->device_name, "Pad 'Pro'");
}

TEST_F(file_test, long_device_name_is_cut_to_fit_the_line)
{
    GUID one = make_guid(1, 0, 0, 0);
    get_joystick_action_map(&one, nullptr, std::string(255, 'n').c_str(), 0, 0, nullptr, 0);
    std::string bytes = written();
    size_t start = bytes.find("\t\tGUID:");
    size_t end = bytes.find("\r\n", start);
    // 255 characters with the line end as the game reads it.
    EXPECT_EQ(end + 1 - start, 255u);
    EXPECT_EQ(read_into_fresh_store(bytes), 1);
    EXPECT_EQ(std::string(first_joystick_action_map(0)->device_name), std::string(186, 'n'));
    // The name is already short enough after the first round, so a second write does not cut it
    // again.
    EXPECT_SAME_LINES(written(), bytes);
}

TEST_F(file_test, joystick_control_with_an_unknown_code_is_written_unbound)
{
    GUID one = make_guid(1, 0, 0, 0);
    // Puts the code 20 directly into the store, which reading a file would not do, since the
    // reader turns unknown codes into unbound actions. This tests the writer's own check.
    bind(&get_joystick_action_map(&one, nullptr, "Pad", 0, 0, nullptr, 0)[0], 20, 1, "odd");
    std::string bytes = written();
    EXPECT_NE(bytes.find("\"User Interface - Up\"=\"UNMAPPED\"=-1:-1\r\n"), std::string::npos);
    // The writer reports the code as a warning, whereas the reader leaves a debug line for such
    // codes. The rest of the file is written all the same.
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{ "Unknown mapping_code - 20" });
}

TEST_F(file_test, failed_write_keeps_the_old_file)
{
    fill_mixed_store();
    std::string old_bytes = written();
    // Changes the store so that its bytes differ from the file. With equal bytes the launcher
    // would not try to write, and the folder below would not be noticed.
    get_keyboard_action_map(0, nullptr)[0].control_name[0] = '\0';
    // A folder where the new file should go makes the write fail.
    mkdir((data_file() + ".new").c_str(), 0777);
    write_controller_data_file();
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        "Failed to write to \"" + data_file_path() + "\": " + strerror(EISDIR) + "\n\nThe launcher keeps the "
        "bindings and tries again at the next change, and when it closes or starts the game." });
    EXPECT_SAME_LINES(read_bytes(data_file()), old_bytes);
}

// Writes beyond this many bytes fail for the process, as on a full disk.
struct file_size_limit
{
    // The limits found at the start, both soft and hard, kept for the destructor.
    rlimit before = {};
    void (*handler)(int) = SIG_DFL;
    explicit file_size_limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before);
        // The write fails with EFBIG instead of ending the process.
        handler = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard one stays as it was, so the process may raise
        // the soft limit again without special rights.
        rlimit limit = before;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // Must run before the test writes its next large file. The limit holds for the whole process
    // and for every file it writes, not just the data file, so keep the object in a block of its
    // own.
    ~file_size_limit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, handler);
    }
};

const char RETRIED[] = "\n\nThe launcher keeps the bindings and tries again at the next change, and when it closes "
                       "or starts the game.";

// A write that fails midway (no room for the whole file) leaves the old
// file and nothing else, tells the reason, and stays due: the next try
// (here the last one before the end) writes it.
TEST_F(file_test, a_write_that_fails_midway_leaves_the_old_file_and_stays_due)
{
    std::string old_bytes = written();
    fill_mixed_store();
    {
        // Room for the small file of a fresh store and 100 bytes more. The mixed store needs more
        // than that, so its write starts and then breaks off, unlike a write that cannot open its
        // file.
        file_size_limit limit(old_bytes.size() + 100);
        write_changed_controller_data_file();
        EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
            "Failed to write to \"" + data_file_path() + "\": " + strerror(EFBIG) + RETRIED });
        EXPECT_EQ(read_bytes(data_file()), old_bytes);
        EXPECT_FALSE(file_exists(data_file() + ".new"));

        native_platform::warnings.clear();
        // The argument picks the last paragraph of the warning: 1 is for a game about to start, 0
        // for a launcher about to close. The result 0 says that the changes are still not on disk,
        // and 1 that nothing is left to write.
        EXPECT_EQ(0, write_due_controller_data_file(1));
        EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
            "Failed to write to \"" + data_file_path() + "\": " + strerror(EFBIG) +
            "\n\nThe game starts with the bindings that the file held before." });
        native_platform::warnings.clear();
        EXPECT_EQ(0, write_due_controller_data_file(0));
        EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
            "Failed to write to \"" + data_file_path() + "\": " + strerror(EFBIG) +
            "\n\nThe launcher closes without saving the changes to the bindings." });
    }
    native_platform::warnings.clear();
    // The limit ended with the block, so the same call now succeeds. The store was not touched in
    // between, which shows that the failed tries kept both the bindings and the note that they are
    // due.
    EXPECT_EQ(1, write_due_controller_data_file(0));
    EXPECT_SAME_AS_GOLDEN(read_bytes(data_file()), golden_path("ctrllers_mixed.dat"));
    EXPECT_TRUE(native_platform::warnings.empty());
    // Nothing due any more.
    EXPECT_EQ(1, write_due_controller_data_file(0));
    EXPECT_TRUE(native_platform::warnings.empty());
}

// A backup whose copy fails midway leaves no backup behind: the name stays
// free, and the damaged file is left as it is.
TEST_F(file_test, a_backup_that_fails_midway_leaves_nothing)
{
    // The spaces make the damaged file longer than the 8000 bytes allowed below, so its copy must
    // fail part of the way. They are themselves part of what the backup has to hold.
    std::string damaged = replace_once(golden("ctrllers_mixed.dat"), "PLAYER 2:", "PLAYER 3:") + std::string(20000, ' ');
    write_data_file(damaged);
    {
        file_size_limit limit(8000);
        // The steps of read_into_fresh_store are written out here because that helper would write
        // the damaged file under the limit. The file has to be complete before the limit starts.
        clear_attached_joysticks();
        init_controller_database();
        EXPECT_EQ(read_controller_data_file(), CONTROLLER_FILE_DAMAGED);
        write_controller_data_file();
    }
    EXPECT_EQ(headings(), std::vector<std::string>{ warning() });
    EXPECT_NE(native_platform::warnings[0].find("Failed to keep \"" + data_file_path() + "\" as \"" + backup_path(1) +
                                                "\": " + strerror(EFBIG)), std::string::npos);
    EXPECT_FALSE(file_exists(backup(1)));
    EXPECT_FALSE(file_exists(data_file() + ".new"));
    // Compared with == inside EXPECT_TRUE, so a failure does not print more than 20000 bytes of
    // text.
    EXPECT_TRUE(read_bytes(data_file()) == damaged);
    // With room again the same file is kept whole.
    native_platform::warnings.clear();
    EXPECT_EQ(read_into_fresh_store(damaged), CONTROLLER_FILE_DAMAGED);
    write_controller_data_file();
    EXPECT_TRUE(read_bytes(backup(1)) == damaged);
}

// A folder in the file's place cannot be read: the launcher keeps it under
// a backup name before it writes the file.
TEST_F(file_test, a_folder_in_the_files_place_is_kept_aside)
{
    fill_mixed_store();
    write_controller_data_file();
    ASSERT_EQ(unlink(data_file().c_str()), 0);
    // The file must be unlinked first, since mkdir fails on a name that is taken. Both steps are
    // ASSERT: with the plain file still there, the test would check something else.
    ASSERT_EQ(mkdir(data_file().c_str(), 0777), 0);
    write_changed_controller_data_file();
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        "The file that could not be read is kept as \"" + backup_path(1) + "\"." });
    EXPECT_FALSE(file_exists(data_file() + ".new"));
    EXPECT_SAME_AS_GOLDEN(read_bytes(data_file()), golden_path("ctrllers_mixed.dat"));
}

// The player's read-only file is not written, and he is told why once; it
// stays due, and is written once he clears the attribute.
TEST_F(file_test, a_read_only_file_is_not_written)
{
    std::string bytes = written();
    ASSERT_EQ(chmod(data_file().c_str(), 0444), 0);
    // Key 0x10 is 16, which the file shows as "Q"=12:16. The change must really alter the bytes,
    // or there would be nothing to save and no reason for the warning.
    bind_key(&get_keyboard_action_map(0, nullptr)[0], 0x10);
    write_changed_controller_data_file();
    // Two changes and one closing try meet the read-only file, yet one warning is expected below.
    // The result 0 of the closing try still tells the caller that the changes are not saved.
    write_changed_controller_data_file();
    EXPECT_EQ(0, write_due_controller_data_file(0));
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        "\"" + data_file_path() + "\" is read-only, so the launcher does not change it: the changes to the bindings "
        "are not saved. Clear its read-only attribute to save them." });
    EXPECT_EQ(read_bytes(data_file()), bytes);
    ASSERT_EQ(chmod(data_file().c_str(), 0644), 0);
    EXPECT_EQ(1, write_due_controller_data_file(0));
    EXPECT_NE(read_bytes(data_file()).find("\t\t\"Accelerate\"=\"Q\"=12:16\r\n"), std::string::npos);
    EXPECT_EQ(native_platform::warnings.size(), 1u);
}

// A start removes the ".new" that a launcher ended in the middle of a
// write left, whether or not it writes anything.
TEST_F(file_test, a_start_removes_a_new_file_left_behind)
{
    std::string bytes = written();
    // The first 100 bytes of a good file, as a write that was cut off would leave them. They must
    // be removed and not taken for the data file.
    write_bytes(data_file() + ".new", bytes.substr(0, 100));
    EXPECT_EQ(read_into_fresh_store(bytes), CONTROLLER_FILE_READ);
    EXPECT_FALSE(file_exists(data_file() + ".new"));
}

// Emptied or cut short by another program while the launcher is open: the
// file is kept as a backup, and the launcher writes what it had.
TEST_F(file_test, a_file_damaged_while_open_gets_back_what_the_launcher_had)
{
    std::string bytes = golden("ctrllers_mixed.dat");
    // The cast gives the three lengths one type, which the braces need for a range loop. The
    // lengths stand for an emptied file, one without the second player, and one that ends inside a
    // joystick map.
    for (size_t length : { (size_t) 0, bytes.find("PLAYER 2"), bytes.find("\t\t\t\"Pause Menu\"") })
    {
        SCOPED_TRACE(length);
        // Frees the first backup name, so the warning can be expected to name backup_path(1) in
        // each round.
        unlink(backup(1).c_str());
        native_platform::warnings.clear();
        EXPECT_EQ(read_into_fresh_store(bytes), CONTROLLER_FILE_READ);
        write_data_file(bytes.substr(0, length));
        EXPECT_EQ(controller_data_file_changed(), 1);
        // Has to come before the read, which replaces the store. The bindings set aside are what
        // the read falls back on, and so its result is CONTROLLER_FILE_READ although the file is
        // damaged.
        set_aside_controller_store();
        EXPECT_EQ(read_controller_data_file(), CONTROLLER_FILE_READ);
        EXPECT_EQ(native_platform::warnings.size(), 1u);
        // rfind with position 0 asks whether the text starts with this prefix. What follows the
        // path may differ between the three cuts, so it is left open.
        EXPECT_EQ(headings()[0].rfind("Error in controller data file: \"" + data_file_path() + "\"", 0), 0u);
        EXPECT_NE(native_platform::warnings[0].find("\n\nThe damaged file is kept as \"" + backup_path(1) +
                                                    "\". The launcher writes the bindings it had."), std::string::npos);
        EXPECT_EQ(players_joystick[0], &attached_joysticks[0]);
        write_controller_data_file();
        EXPECT_EQ(read_bytes(backup(1)), bytes.substr(0, length));
        // The file is whole again, including the parts that the cut had removed, so these came
        // from the launcher's memory and not from the file or the defaults.
        EXPECT_SAME_LINES(read_bytes(data_file()), bytes);
    }
}

// Gives whole seconds, and 0 if the file cannot be examined. Two writes within one second look the
// same, so the test below first sets the time far back.
time_t modification_time(const std::string &path)
{
    struct stat status = {};
    stat(path.c_str(), &status);
    return status.st_mtime;
}

TEST_F(file_test, a_write_of_the_bytes_the_file_holds_touches_nothing)
{
    fill_mixed_store();
    std::string bytes = written();
    const time_t long_ago = 1000000000;
    struct utimbuf times = { long_ago, long_ago };
    ASSERT_EQ(utime(data_file().c_str(), &times), 0);
    // A folder where the new file would go: any attempt to write warns.
    ASSERT_EQ(mkdir((data_file() + ".new").c_str(), 0777), 0);
    write_controller_data_file();
    EXPECT_TRUE(native_platform::warnings.empty());
    EXPECT_SAME_LINES(read_bytes(data_file()), bytes);
    EXPECT_EQ(modification_time(data_file()), long_ago);
    // The folder must go before the next part, which does need to write.
    rmdir((data_file() + ".new").c_str());

    // Other bytes, even only other line ends, are replaced.
    std::string lf_only = bytes;
    // The search goes on from the same place, not the next one, because erase moves the following
    // character into it.
    for (size_t at = lf_only.find('\r'); at != std::string::npos; at = lf_only.find('\r', at))
        lf_only.erase(at, 1);
    write_data_file(lf_only);
    EXPECT_SAME_LINES(written(), bytes);

    // So is a real change.
    ASSERT_EQ(utime(data_file().c_str(), &times), 0);
    get_keyboard_action_map(0, nullptr)[0].control_name[0] = '\0';
    EXPECT_NE(written(), bytes);
    EXPECT_NE(modification_time(data_file()), long_ago);
    EXPECT_FALSE(file_exists(data_file() + ".new"));
    EXPECT_TRUE(native_platform::warnings.empty());
}

// A backup that exists may hold the player's last good file: it stays, and
// the damaged file takes the next free name.
TEST_F(file_test, damaged_file_is_kept_as_a_backup)
{
    write_data_file("old backup");
    rename(data_file().c_str(), (data_file() + ".bak").c_str());
    std::string damaged = replace_once(golden("ctrllers_mixed.dat"), "PLAYER 2:", "PLAYER 3:");
    // The name ".bak" is taken and its content differs from the damaged file, so the copy must go
    // to ".bak2".
    EXPECT_EQ(read_into_fresh_store(damaged), CONTROLLER_FILE_DAMAGED);
    write_controller_data_file();
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        warning() + "\n\nThe damaged file is kept as \"" + backup_path(2) +
        "\". What could not be read gets the default bindings." });
    EXPECT_EQ(read_bytes(data_file() + ".bak"), "old backup");
    EXPECT_SAME_LINES(read_bytes(data_file() + ".bak2"), damaged);
    EXPECT_NE(read_bytes(data_file()), damaged);
}

// The same damage found at every start is kept once; other damage gets a
// name of its own.
TEST_F(file_test, damaged_file_found_again_is_kept_once)
{
    std::string damaged = replace_once(golden("ctrllers_mixed.dat"), "PLAYER 2:", "PLAYER 3:");
    std::string other = replace_once(golden("ctrllers_mixed.dat"), "PLAYER 1:", "PLAYER 4:");
    // Every round ends with a repaired file, so the damage is found anew each time. The last round
    // matters most: the newest backup is then `other`, and the launcher must still recognise the
    // damaged file in the older ".bak".
    for (const std::string &bytes : { damaged, damaged, other, damaged })
    {
        EXPECT_EQ(read_into_fresh_store(bytes), CONTROLLER_FILE_DAMAGED);
        write_controller_data_file();
    }
    EXPECT_EQ(read_bytes(data_file() + ".bak"), damaged);
    EXPECT_EQ(read_bytes(data_file() + ".bak2"), other);
    EXPECT_FALSE(file_exists(data_file() + ".bak3"));
}

void set_write_time(const std::string &path, time_t time)
{
    struct utimbuf times = { time, time };
    // ASSERT in a helper leaves only the helper. The test itself goes on, with the failure
    // recorded.
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// All nine backup names taken: the oldest backup gives way (once), for a
// damaged file at the start as for another program's change under a change
// of the player's, and the player is told where his file went.
TEST_F(file_test, with_nine_backups_the_oldest_gives_way)
{
    write_data_file("");
    // The fifth is the oldest.
    for (int n = 1; n <= 9; n++)
    {
        write_bytes(backup(n), std::to_string(n));
        // The times are set by hand because files made in a loop could share the same second.
        // Backup 5 is the oldest, and the next oldest is backup 1 with 1200000001, which the
        // second half relies on.
        set_write_time(backup(n), n == 5 ? 1000000000 : 1200000000 + n);
    }
    std::string damaged = replace_once(golden("ctrllers_mixed.dat"), "PLAYER 2:", "PLAYER 3:");
    EXPECT_EQ(read_into_fresh_store(damaged), CONTROLLER_FILE_DAMAGED);
    write_controller_data_file();
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        warning() + "\n\nThe damaged file is kept as \"" + backup_path(5) +
        "\". It takes the place of the oldest of the nine backups. What could not be read gets the default bindings." });
    EXPECT_EQ(read_bytes(backup(5)), damaged);
    // The other backups still hold their own numbers, so one file was replaced and none were
    // renamed to make room.
    for (int n : { 1, 2, 3, 4, 6, 7, 8, 9 })
        EXPECT_EQ(read_bytes(backup(n)), std::to_string(n));
    EXPECT_NE(read_bytes(data_file()), damaged);
    EXPECT_EQ(read_into_fresh_store(read_bytes(data_file())), CONTROLLER_FILE_READ);

    // Another program's version, written over by a change of the player's.
    native_platform::warnings.clear();
    // Makes backup 5 the newest of the nine, whatever time its copy was given. Backup 1, with
    // 1200000001, is now the oldest and must be the next to give way.
    set_write_time(backup(5), 1300000000);
    write_data_file("theirs");
    bind_key(&get_keyboard_action_map(0, nullptr)[0], 0x10);
    write_changed_controller_data_file();
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        "The file that another program changed is kept as \"" + backup_path(1) +
        "\". It takes the place of the oldest of the nine backups." });
    EXPECT_EQ(read_bytes(backup(1)), "theirs");
    EXPECT_NE(read_bytes(data_file()).find("\t\t\"Accelerate\"=\"Q\"=12:16\r\n"), std::string::npos);
    EXPECT_FALSE(file_exists(data_file() + ".new"));
}

// A backup that cannot be made (a folder where its copy is written) leaves
// the damaged file as it is, also under a change of the player's, which
// stays due until it can be kept and written.
TEST_F(file_test, a_damaged_file_that_cannot_be_kept_is_not_written_over)
{
    std::string damaged = replace_once(golden("ctrllers_mixed.dat"), "PLAYER 2:", "PLAYER 3:");
    mkdir((root + "/appdata/Ostrelle").c_str(), 0777);
    // The folder blocks the ".new" name that both the backup's copy and the data file's write go
    // through, so one obstacle stops both. Its own parent folder has to exist first, hence the
    // mkdir above.
    ASSERT_EQ(mkdir((data_file() + ".new").c_str(), 0777), 0);
    EXPECT_EQ(read_into_fresh_store(damaged), CONTROLLER_FILE_DAMAGED);
    write_controller_data_file();
    // The part that two warnings share. At the start it is followed by a promise to try again
    // before saving, and after the player's change by the text that the bindings stay due.
    const std::string kept_failed = "Failed to keep \"" + data_file_path() + "\" as \"" + backup_path(1) + "\": " +
                                    strerror(EISDIR) + "\n\nThe file is left as it is.";
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        warning() + "\n\n" + kept_failed + " The launcher tries again to keep it before it saves a change." });
    EXPECT_EQ(read_bytes(data_file()), damaged);
    // Nothing changed: nothing tried, nothing due.
    write_changed_controller_data_file();
    // The result 1 means that nothing is due, not that the file is in order: the damaged file is
    // still on disk. Defaults filled in for missing parts do not count as a change of the
    // player's.
    EXPECT_EQ(1, write_due_controller_data_file(0));
    EXPECT_EQ(native_platform::warnings.size(), 1u);

    native_platform::warnings.clear();
    bind_key(&get_keyboard_action_map(0, nullptr)[0], 0x10);
    write_changed_controller_data_file();
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        kept_failed + "\n\nThe launcher keeps the bindings and tries again at the next change, and when it closes or "
                      "starts the game." });
    EXPECT_EQ(read_bytes(data_file()), damaged);
    EXPECT_FALSE(file_exists(backup(1)));

    native_platform::warnings.clear();
    ASSERT_EQ(rmdir((data_file() + ".new").c_str()), 0);
    // One call now does both steps in their order: first the copy of the damaged file, then the
    // new file. In the other order the damaged content would be lost.
    EXPECT_EQ(1, write_due_controller_data_file(0));
    EXPECT_TRUE(native_platform::warnings.empty());
    EXPECT_EQ(read_bytes(backup(1)), damaged);
    EXPECT_NE(read_bytes(data_file()).find("\t\t\"Accelerate\"=\"Q\"=12:16\r\n"), std::string::npos);
}

// A file changed since the launcher last read or wrote it is told apart,
// and a change of the player's keeps it before writing over it.
TEST_F(file_test, a_file_changed_since_it_was_read_or_written_is_told_and_kept)
{
    EXPECT_EQ(read_into_fresh_store(golden("ctrllers_mixed.dat")), CONTROLLER_FILE_READ);
    EXPECT_EQ(controller_data_file_changed(), 0);
    // The launcher's own write is followed by a 0, so it remembers what it wrote and does not take
    // it for another program's change.
    write_controller_data_file();
    EXPECT_EQ(controller_data_file_changed(), 0);
    write_data_file("theirs");
    EXPECT_EQ(controller_data_file_changed(), 1);
    bind_key(&get_keyboard_action_map(0, nullptr)[0], 0x10);
    write_changed_controller_data_file();
    EXPECT_EQ(read_bytes(data_file() + ".bak"), "theirs");
    EXPECT_NE(read_bytes(data_file()).find("\t\t\"Accelerate\"=\"Q\"=12:16\r\n"), std::string::npos);
    EXPECT_EQ(controller_data_file_changed(), 0);
    remove(data_file().c_str());
    // A file that was removed counts as changed too.
    EXPECT_EQ(controller_data_file_changed(), 1);
    // Keeping another program's version gives no warning while a backup name is free. The test
    // with nine backups does expect one, because an older backup was lost there.
    EXPECT_TRUE(native_platform::warnings.empty());
}

// A device may report a name with a line break or other control
// characters; the file must still read back, bindings and choice kept.
TEST_F(file_test, control_characters_in_a_device_name_are_written_as_spaces)
{
    const GUID odd = make_guid(0x0DD, 1, 2, 3);
    // The name holds a line feed, a carriage return, a tab and the codes 0x7F and 1. Each becomes
    // one space, so "\r\t" gives two and the name ends in two. A line feed left in would split the
    // device line.
    joystick_device *device = add_attached_joystick("Odd\nPad\r\tX\x7F\x01", &odd, &PAD_PRODUCT);
    players_joystick[0] = device;
    bind(&get_joystick_action_map(&odd, &PAD_PRODUCT, device->product_name, 0, 0, nullptr, 0)[8], AXIS_X, 0,
         "X Axis -");
    // Player 2's key comes after the odd device line in the file. Finding it again below shows
    // that the reader did not lose its place at that name.
    bind_key(&get_keyboard_action_map(1, nullptr)[0], 0x1E);
    std::string bytes = written();
    EXPECT_NE(bytes.find(":\"Odd Pad  X  \":0\r\n"), std::string::npos);

    write_data_file(bytes);
    // read_into_fresh_store would attach the wheel, but this test needs the odd device, so the
    // steps are written out.
    clear_attached_joysticks();
    init_controller_database();
    joystick_device *again = add_attached_joystick("Odd\nPad\r\tX\x7F\x01", &odd, &PAD_PRODUCT);
    EXPECT_EQ(read_controller_data_file(), CONTROLLER_FILE_READ);
    EXPECT_TRUE(native_platform::warnings.empty());
    // The attached device still reports its raw name while the file holds the one with spaces. The
    // choice is found again all the same, so it cannot depend on equal names.
    EXPECT_EQ(players_joystick[0], again);
    ASSERT_NE(first_joystick_action_map(0), nullptr);
    EXPECT_EQ(first_joystick_action_map(0)->actions[8].mapping_code, AXIS_X);
    EXPECT_EQ(get_keyboard_action_map(1, nullptr)[0].button_index, 0x1E);
    EXPECT_EQ(written(), bytes);
}

// A file that is there but cannot be read whole (here a read error: a
// folder in its place) is not replaced by the defaults: one warning with
// the system's reason, and nothing written until the player changes
// something.
TEST_F(file_test, unreadable_file_is_held_until_the_player_changes_something)
{
    mkdir((root + "/appdata/Ostrelle").c_str(), 0777);
    ASSERT_EQ(mkdir(data_file().c_str(), 0777), 0);
    EXPECT_EQ(read_controller_data_file(), CONTROLLER_FILE_UNREADABLE);
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        "Failed to read \"" + data_file_path() + "\": " + strerror(EISDIR) + "\n\nThe file is left as it is. Until "
        "it can be read the launcher shows the default bindings; it reads the file again before it saves a change." });
    write_controller_data_file();
    EXPECT_EQ(native_platform::warnings.size(), 1u);
    EXPECT_FALSE(file_exists(data_file() + ".new"));
    // The file is as unreadable as at the last look, so this is no change. Once the folder is gone
    // and a plain file is there, the same call gives 1.
    EXPECT_EQ(controller_data_file_changed(), 0);
    rmdir(data_file().c_str());

    // Readable now: the caller reads it again before a change.
    write_data_file("theirs");
    EXPECT_EQ(controller_data_file_changed(), 1);
    // Neither the launcher's own write nor a write without a change may touch the file, even
    // though it could be read by now. Its content has not been seen yet, and the store still holds
    // defaults.
    write_controller_data_file();
    write_changed_controller_data_file();
    EXPECT_EQ(read_bytes(data_file()), "theirs");
    // Changed without reading it again (it became readable just then): it
    // is kept, and the player told where.
    bind_key(&get_keyboard_action_map(0, nullptr)[0], 0x10);
    write_changed_controller_data_file();
    EXPECT_EQ(read_bytes(data_file() + ".bak"), "theirs");
    EXPECT_NE(read_bytes(data_file()).find("\t\t\"Accelerate\"=\"Q\"=12:16\r\n"), std::string::npos);
    // The first warning was checked in full above, so it is compared with itself here, and this
    // tests the count and the second text. The extra parentheses are needed because the macro
    // would otherwise split its arguments at the comma.
    EXPECT_EQ(native_platform::warnings, (std::vector<std::string>{ native_platform::warnings[0],
        "The file that could not be read is kept as \"" + backup_path(1) + "\"." }));
}

// A new store knows nothing of the file that the last one found: a file
// held then is written at the launcher's own write.
TEST_F(file_test, a_new_store_forgets_the_file_held_for_the_last_one)
{
    mkdir((root + "/appdata/Ostrelle").c_str(), 0777);
    ASSERT_EQ(mkdir(data_file().c_str(), 0777), 0);
    EXPECT_EQ(read_controller_data_file(), CONTROLLER_FILE_UNREADABLE);
    rmdir(data_file().c_str());

    // Without this call the write would be held back, as in the test above. The folder is already
    // gone, so the write also has nothing to keep aside.
    init_controller_database();
    EXPECT_SAME_AS_GOLDEN(written(), golden_path("ctrllers_fresh.dat"));
}

// Still unreadable when the player changes something: it is kept under a
// backup name before the new file is written, and the player told where.
TEST_F(file_test, a_file_still_unreadable_at_a_change_is_kept_by_its_name)
{
    mkdir((root + "/appdata/Ostrelle").c_str(), 0777);
    ASSERT_EQ(mkdir(data_file().c_str(), 0777), 0);
    // An entry inside the folder lets the test tell a folder moved under the backup name from an
    // empty one newly made there.
    write_bytes(data_file() + "/inside", "what the folder holds");
    EXPECT_EQ(read_controller_data_file(), CONTROLLER_FILE_UNREADABLE);
    write_controller_data_file();
    native_platform::warnings.clear();
    bind_key(&get_keyboard_action_map(0, nullptr)[0], 0x10);
    write_changed_controller_data_file();
    EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
        "The file that could not be read is kept as \"" + backup_path(1) + "\"." });
    EXPECT_EQ(read_bytes(backup(1) + "/inside"), "what the folder holds");
    EXPECT_NE(read_bytes(data_file()).find("\t\t\"Accelerate\"=\"Q\"=12:16\r\n"), std::string::npos);
}

// A folder that cannot be opened gives an empty list, just like an empty folder. The caller below
// therefore makes the folder before it expects nothing inside. The order of the names is whatever
// readdir gives.
std::vector<std::string> folder_entries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str()))
    {
        while (dirent *entry = readdir(dir))
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// The path is never cut: too long for the file calls with a backup's
// suffix, it is a warning at the reading, and nothing is made anywhere.
TEST_F(file_test, a_data_file_path_that_does_not_fit_is_a_warning)
{
    // Lengths of the application-data folder; the path is 22 longer.
    for (size_t length : { (size_t) 232, (size_t) 233, (size_t) 237, (size_t) 246 })
    {
        SCOPED_TRACE(length);
        native_platform::warnings.clear();
        std::string folder = root + "/appdata/";
        // Fills the name up to the wanted length. The root folder must be short enough to leave a
        // positive difference, because the subtraction is unsigned.
        folder += std::string(length - folder.size(), 'a');
        native_platform::app_data_folder = folder;
        mkdir(folder.c_str(), 0777);
        init_controller_database();
        bool fits = length == 232;
        EXPECT_EQ(read_controller_data_file(), fits ? CONTROLLER_FILE_READ : CONTROLLER_FILE_UNREADABLE);
        write_controller_data_file();
        write_changed_controller_data_file();
        EXPECT_EQ(file_exists(folder + "/Ostrelle/ctrllers.dat"), fits);
        if (fits)
            EXPECT_TRUE(native_platform::warnings.empty());
        else
        {
            // One warning for the reading and the two write calls together. It shows the whole
            // path, so the player can see which folder is too long.
            EXPECT_EQ(native_platform::warnings, std::vector<std::string>{
                "The path of the controller data file is too long (at most 254 characters): \"" + folder +
                "\\Ostrelle\\ctrllers.dat\"" });
            EXPECT_EQ(folder_entries(folder), std::vector<std::string>{}) << "made for a path that does not fit";
        }
    }
}
}

namespace
{
// Two texts that differ and the full message expected for them. In the message, line ends and tabs
// are spelled out as escapes, so a difference that would be invisible in print can be seen.
struct line_difference_case
{
    const char *actual;
    const char *expected;
    const char *message;
};

TEST(golden_comparison, names_the_first_differing_line_and_both_versions)
{
    // The second case differs only in the line end. In the third the actual text is the shorter
    // one, and the message says after which line it ends. In the fourth the last line merely lacks
    // its line feed, which still counts as a difference.
    const line_difference_case cases[] =
    {
        { "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\n",
          "w and g differ first at line 2:\n  w: \"b\\r\\n\"\n  g: \"B\\r\\n\"" },
        { "a\r\nb\n", "a\r\nb\r\n", "w and g differ first at line 2:\n  w: \"b\\n\"\n  g: \"b\\r\\n\"" },
        { "a\n", "a\n\tb\n",
          "w and g differ first at line 2:\n  w: (none: the text ends after line 1)\n  g: \"\\tb\\n\"" },
        { "a\nb", "a\nb\n", "w and g differ first at line 2:\n  w: \"b\"\n  g: \"b\\n\"" },
    };
    for (const line_difference_case &c : cases)
    {
        SCOPED_TRACE(c.expected);
        testing::AssertionResult result = same_lines("w", "g", c.actual, c.expected);
        EXPECT_FALSE(result);
        EXPECT_STREQ(result.message(), c.message);
    }
    // Equal texts must pass. Without this line, a comparison that failed every time could satisfy
    // the result checks above.
    EXPECT_TRUE(same_lines("w", "g", "a\r\n", "a\r\n"));
}
}

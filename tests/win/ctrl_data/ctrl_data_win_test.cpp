// "ctrllers.dat" written and read by the Windows build: the same bytes as
// the golden files, in the folder that SHGetFolderPathA gives, replaced in
// one step, and kept when the write fails.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "ctrl_db.h"
#include "ctrl_file.h"
#include "ctrl_names.h"
#include "MISC.h"
#include "same_lines.h"
#include "win_test_support.h"

namespace
{
GUID test_guid(unsigned long data1, unsigned short data2, unsigned short data3, unsigned char last)
{
    GUID guid = {};
    guid.Data1 = data1;
    guid.Data2 = data2;
    guid.Data3 = data3;
    for (int i = 0; i < 8; i++)
        guid.Data4[i] = (unsigned char) (i * 17 + last);
    return guid;
}

GUID usb_product_guid(unsigned short vendor, unsigned short product)
{
    GUID guid = {};
    guid.Data1 = (unsigned long) product << 16 | vendor;
    const unsigned char tail[8] = { 0, 0, 'P', 'I', 'D', 'V', 'I', 'D' };
    memcpy(guid.Data4, tail, 8);
    return guid;
}

void bind(action_mapping *action, int mapping_code, int button_index, const char *control_name)
{
    action->mapping_code = mapping_code;
    action->button_index = button_index;
    strcpy(action->control_name, control_name);
}

std::string golden_path(const char *name)
{
    return std::string(GOLDEN_DIR) + "/" + name;
}

// Deletes what a folder holds, folders in it included; gives how many
// entries it held.
int remove_folder_contents(const std::string &folder)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    int entries = 0;
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        if (strcmp(entry.cFileName, ".") == 0 || strcmp(entry.cFileName, "..") == 0)
            continue;
        entries++;
        std::string path = folder + "\\" + entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            remove_folder_contents(path);
            RemoveDirectoryA(path.c_str());
        }
        else
            DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return entries;
}

class data_file_test : public ::testing::Test
{
protected:
    std::string path;
    std::string saved;
    bool had_file = false;

    void SetUp() override
    {
        char buffer[MAX_PATH];
        get_controller_data_file_path(buffer, sizeof buffer);
        path = buffer;
        // The user's own file is put back afterwards.
        had_file = file_exists(path);
        saved = read_file_bytes(path);
        clear_attached_joysticks();
        init_controller_database();
        start_box_recorder();
        clear_recorded_boxes();
    }

    void TearDown() override
    {
        stop_box_recorder();
        RemoveDirectoryA((path + ".new").c_str());
        DeleteFileA((path + ".bak").c_str());
        if (had_file)
            write_file_bytes(path, saved);
        else
            DeleteFileA(path.c_str());
    }

    void fill_mixed_store()
    {
        GUID wheel_instance = test_guid(0xC0FFEE01, 0xE9A1, 0x11D1, 136);
        GUID wheel_product = usb_product_guid(0x046D, 0xC24F);
        GUID pad_instance = test_guid(7, 0, 0, 0);
        GUID pad_product = usb_product_guid(0x045E, 0x028E);
        joystick_device *wheel = add_attached_joystick("Logitech G29 Driving Force Racing Wheel USB",
                                                       &wheel_instance, &wheel_product);
        wheel->controller_type = CONTROLLER_TYPE_STEERING_WHEEL;
        players_joystick[0] = wheel;
        action_mapping *a = get_joystick_action_map(&wheel_instance, &wheel_product,
                                                    "Logitech G29 Driving Force Racing Wheel USB", 2, 0, NULL, 0);
        bind(&a[0], POV_UP, -1, "POV (Up)");
        bind(&a[4], BUTTON, 0, "Button 0");
        bind(&a[6], AXIS_Z, 0, "Z Axis -");
        bind(&a[7], AXIS_RZ, 0, "RZ Axis -");
        bind(&a[8], AXIS_X, 0, "X Axis -");
        bind(&a[9], AXIS_X, 1, "X Axis +");
        bind(&a[13], BUTTON, 4, "Bouton 4");
        bind(&a[5], -1, 3, "stale");
        action_mapping *b = get_joystick_action_map(&pad_instance, &pad_product,
                                                    "Controller (XBOX 360 For Windows)", 0, 0, NULL, 0);
        bind(&b[2], POV_LEFT, -1, "POV (Left)");
        bind(&b[6], AXIS_Z, 0, "Z Axis -");
        bind(&b[7], AXIS_Z, 1, "Z Axis +");
        bind(&b[18], BUTTON, 7, "Button 7");
        action_mapping *k = get_keyboard_action_map(0, NULL);
        bind(&k[0], BUTTON, 0xC8, "Up");
        bind(&k[1], BUTTON, 0xD0, "Down");
        bind(&k[5], BUTTON, 0xCB, "Left");
        bind(&k[6], BUTTON, 0xCD, "Right");
        bind(&k[12], BUTTON, 0x01, "Escape");
        bind(&k[3], BUTTON, 57, "");
    }
};

TEST_F(data_file_test, path_is_in_the_application_data_folder)
{
    char folder[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, folder), S_OK);
    EXPECT_EQ(path, std::string(folder) + "\\Ostrelle\\ctrllers.dat");
    DWORD attributes = GetFileAttributesA((std::string(folder) + "\\Ostrelle").c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(data_file_test, written_bytes_are_the_golden_ones)
{
    write_controller_data_file();
    EXPECT_SAME_AS_GOLDEN(read_file_bytes(path), golden_path("ctrllers_fresh.dat"));
    fill_mixed_store();
    write_controller_data_file();
    EXPECT_SAME_AS_GOLDEN(read_file_bytes(path), golden_path("ctrllers_mixed.dat"));
    EXPECT_FALSE(file_exists(path + ".new"));
    EXPECT_TRUE(recorded_boxes().empty());
}

TEST_F(data_file_test, round_trip_gives_the_same_bytes)
{
    fill_mixed_store();
    write_controller_data_file();
    std::string first = read_file_bytes(path);
    init_controller_database();
    EXPECT_EQ(read_controller_data_file(), 1);
    EXPECT_EQ(players_joystick[0], &attached_joysticks[0]);
    EXPECT_EQ(get_num_joysticks(0), 2u);
    write_controller_data_file();
    EXPECT_EQ(read_file_bytes(path), first);
    EXPECT_TRUE(recorded_boxes().empty());
}

TEST_F(data_file_test, failed_write_keeps_the_old_file_and_warns)
{
    fill_mixed_store();
    write_controller_data_file();
    std::string old_bytes = read_file_bytes(path);
    get_keyboard_action_map(0, NULL)[0].control_name[0] = '\0';
    ASSERT_TRUE(CreateDirectoryA((path + ".new").c_str(), NULL));
    write_controller_data_file();
    std::vector<recorded_box> boxes = recorded_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to write to \"" + path + "\"");
    EXPECT_EQ(read_file_bytes(path), old_bytes);
    RemoveDirectoryA((path + ".new").c_str());
    write_controller_data_file();
    EXPECT_NE(read_file_bytes(path), old_bytes);
}

TEST_F(data_file_test, damaged_file_is_kept_as_backup)
{
    std::string damaged = "PLAYER 2:\r\n";
    ASSERT_TRUE(write_file_bytes(path, damaged));
    EXPECT_EQ(read_controller_data_file(), 0);
    back_up_controller_data_file();
    write_controller_data_file();
    // Shown once the file is kept, by the caller.
    EXPECT_TRUE(recorded_boxes().empty());
    show_queued_warnings();
    EXPECT_EQ(read_file_bytes(path + ".bak"), damaged);
    EXPECT_SAME_AS_GOLDEN(read_file_bytes(path), golden_path("ctrllers_fresh.dat"));
    std::vector<recorded_box> boxes = recorded_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error in controller data file: \"" + path + "\"");
}

// An application-data folder so long that the file's path would not fit:
// one warning naming the whole path, and nothing made in that folder or
// cut down beside it.
TEST_F(data_file_test, a_path_too_long_for_the_file_is_a_warning)
{
    std::string long_folder = long_app_data_folder(236);
    char buffer[CONTROLLER_PATH_SIZE];
    int fits = 0, found = 0;
    {
        app_data_folder_change change(long_folder);
        // Whatever an earlier run that failed left there.
        remove_folder_contents(long_folder);
        fits = get_controller_data_file_path(buffer, sizeof buffer);
        found = read_controller_data_file();
        write_controller_data_file();
        write_changed_controller_data_file();
        show_queued_warnings();
    }

    EXPECT_EQ(0, fits);
    EXPECT_EQ(CONTROLLER_FILE_UNREADABLE, found);
    std::vector<recorded_box> boxes = recorded_boxes();
    ASSERT_EQ(1u, boxes.size());
    // Broken into lines that fit the screen, the path whole.
    std::string text = boxes[0].text;
    for (size_t at; (at = text.find('\n')) != std::string::npos;)
        text.erase(at, 1);
    EXPECT_EQ("The path of the controller data file is too long (at most 254 characters): \"" + long_folder +
              "\\Ostrelle\\ctrllers.dat\"", text);
    EXPECT_EQ(0, remove_folder_contents(long_folder)) << "something was made in the application-data folder";
    RemoveDirectoryA(long_folder.c_str());
    char restored[CONTROLLER_PATH_SIZE];
    EXPECT_EQ(1, get_controller_data_file_path(restored, sizeof restored));
    EXPECT_EQ(path, restored);
}
}

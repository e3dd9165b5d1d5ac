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
#include "boxes.h"
#include "mixed_store.h"
#include "same_lines.h"
#include "win_test_support.h"

namespace
{
using namespace mixed_store;

std::string golden_path(const char *name)
{
    return std::string(GOLDEN_DIR) + "/" + name;
}

// Deletes what a folder holds, folders in it included; gives how many
// entries it held.
int remove_folder_contents(const std::string &folder)
{
    WIN32_FIND_DATAA entry;
    // The search pattern covers files and folders alike, and it also returns the entries "." and
    // "..", which the loop has to pass over.
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    int entries = 0;
    // A folder that does not exist gives 0, the same as an empty one, so callers may use this
    // before the folder was ever made.
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        // Without this the recursion below would follow "." back into the same folder and ".." out
        // of it, and delete there.
        if (strcmp(entry.cFileName, ".") == 0 || strcmp(entry.cFileName, "..") == 0)
            continue;
        // Counted whether or not the deletion works. The result of the recursive call is not
        // added: a folder holding one subfolder with three files gives 1.
        entries++;
        std::string path = folder + "\\" + entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // RemoveDirectoryA refuses a folder that still holds something, so the contents go
            // first.
            remove_folder_contents(path);
            RemoveDirectoryA(path.c_str());
        }
        else
            DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return entries;
}

// Works on the real data file of the account that runs the test. SetUp takes its bytes into memory
// before a test can write, and TearDown puts them back. had_file is kept apart from the bytes so
// that an empty file is written again while an absent one is deleted.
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
        // Joysticks and bindings are global and survive from one test to the next. Starting from
        // the defaults is what lets a test compare its first write with the fresh golden file.
        clear_attached_joysticks();
        init_controller_database();
        start_box_recorder();
        // Cleared so that the box counts in a test cover that test alone.
        clear_recorded_boxes();
    }

    void TearDown() override
    {
        stop_box_recorder();
        // The failed-write test puts a folder at this name and leaves at an ASSERT before removing
        // it when the box count is wrong. TearDown runs even then, so the next test finds the name
        // free.
        RemoveDirectoryA((path + ".new").c_str());
        DeleteFileA((path + ".bak").c_str());
        if (had_file)
            write_file_bytes(path, saved);
        else
            DeleteFileA(path.c_str());
    }
};

TEST_F(data_file_test, path_is_in_the_application_data_folder)
{
    char folder[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, folder), S_OK);
    EXPECT_EQ(path, std::string(folder) + "\\Ostrelle\\ctrllers.dat");
    DWORD attributes = GetFileAttributesA((std::string(folder) + "\\Ostrelle").c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory check below would also pass for
    // a missing folder. This check rules that out.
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
    // Wipes the store between the write and the read, so the second write can match the first only
    // with what the read brought back.
    init_controller_database();
    EXPECT_EQ(read_controller_data_file(), 1);
    // Compares addresses: the first player must point at the entry in attached_joysticks itself,
    // not at a copy of it.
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
    // Gives write_changed_controller_data_file a difference to write, and makes the later bytes
    // differ from old_bytes once the write succeeds.
    get_keyboard_action_map(0, NULL)[0].control_name[0] = '\0';
    // A folder with the name of the temporary file cannot be opened for writing, which yields
    // ERROR_ACCESS_DENIED while the data file itself stays untouched.
    ASSERT_TRUE(CreateDirectoryA((path + ".new").c_str(), NULL));
    write_changed_controller_data_file();
    std::vector<recorded_box> boxes = recorded_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to write to \"" + path + "\": " + system_error_text(ERROR_ACCESS_DENIED) +
              "\n\nThe launcher keeps the bindings and tries again at the next change, and when it closes or starts "
              "the game.");
    EXPECT_EQ(read_file_bytes(path), old_bytes);
    RemoveDirectoryA((path + ".new").c_str());
    // Still due: the last try before the end writes it.
    EXPECT_EQ(1, write_due_controller_data_file(0));
    EXPECT_NE(read_file_bytes(path), old_bytes);
    // Still the one box from the failed try: the successful write adds none.
    EXPECT_EQ(1u, recorded_boxes().size());
}

TEST_F(data_file_test, damaged_file_is_kept_as_backup)
{
    std::string damaged = "PLAYER 2:\r\n";
    ASSERT_TRUE(write_file_bytes(path, damaged));
    EXPECT_EQ(read_controller_data_file(), 0);
    write_controller_data_file();
    // Shown once the file is kept, by the caller.
    EXPECT_TRUE(recorded_boxes().empty());
    show_queued_warnings();
    EXPECT_EQ(read_file_bytes(path + ".bak"), damaged);
    // The failed read leaves the default bindings behind, so the file written after it equals the
    // one of a fresh start.
    EXPECT_SAME_AS_GOLDEN(read_file_bytes(path), golden_path("ctrllers_fresh.dat"));
    std::vector<recorded_box> boxes = recorded_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error in controller data file: \"" + path + "\"\n\nThe damaged file is kept as \"" +
              path + ".bak\". What could not be read gets the default bindings.");
}

// An application-data folder so long that the file's path would not fit:
// one warning naming the whole path, and nothing made in that folder or
// cut down beside it.
TEST_F(data_file_test, a_path_too_long_for_the_file_is_a_warning)
{
    // With a folder of 236 characters, the 22 characters of subfolder and file name bring the path
    // to 258, over the 254 that the warning names.
    std::string long_folder = long_app_data_folder(236);
    char buffer[CONTROLLER_PATH_SIZE];
    int fits = 0, found = 0;
    {
        // Holds for this block only. The checks after it run with the normal folder back in place,
        // which the last lines of the test confirm.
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
    // Four calls above met the path that is too long, yet one box is all that may come of it.
    ASSERT_EQ(1u, boxes.size());
    // Broken into lines that fit the screen, the path whole.
    std::string text = boxes[0].text;
    // Each line break is erased and nothing is put in its place, so the comparison also demands
    // that breaks were added between characters and did not replace a space.
    for (size_t at; (at = text.find('\n')) != std::string::npos;)
        text.erase(at, 1);
    EXPECT_EQ("The path of the controller data file is too long (at most 254 characters): \"" + long_folder +
              "\\Ostrelle\\ctrllers.dat\"", text);
    // Counts and clears in one call: a subfolder made by the calls above would give 1 here, and
    // would still be gone before the folder is removed.
    EXPECT_EQ(0, remove_folder_contents(long_folder)) << "something was made in the application-data folder";
    RemoveDirectoryA(long_folder.c_str());
    char restored[CONTROLLER_PATH_SIZE];
    EXPECT_EQ(1, get_controller_data_file_path(restored, sizeof restored));
    EXPECT_EQ(path, restored);
}
}

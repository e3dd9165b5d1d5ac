// End to end on Wine's own DirectInput and the X keyboard: gamecfg.exe as
// a player runs it, driven with xdotool; a key bound in the Controller
// Configuration window ends up in "ctrllers.dat", and a key that both
// keyboard players use is named when the window closes. A pad for the
// second player comes from the DirectInput double.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string>

#include "controller_test_support.h"
#include "controls.h"
#include "ctrl_cfg.h"
#include "ctrl_db.h"
#include "ctrl_file.h"
#include "main.h"
#include "win_test_support.h"
#include "text_holds.h"

namespace {

HWND config_window_of(const launcher_process &process)
{
    std::vector<HWND> found = find_process_windows(process.info.dwProcessId, "CTRL_CFG_WINDOW", NULL);
    return found.empty() ? NULL : found[0];
}

// The text of a cell of a list view in another process: the request and
// its text buffer must live in that process.
std::string remote_list_text(HWND list, int row, int column)
{
    DWORD process_id = 0;
    GetWindowThreadProcessId(list, &process_id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (!process)
        return "(no access)";
    char *remote = (char *) VirtualAllocEx(process, NULL, 4096, MEM_COMMIT, PAGE_READWRITE);
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = remote + sizeof item;
    item.cchTextMax = 256;
    WriteProcessMemory(process, remote, &item, sizeof item, NULL);
    SendMessageA(list, LVM_GETITEMTEXTA, row, (LPARAM) remote);
    char text[257] = "";
    ReadProcessMemory(process, remote + sizeof item, text, 256, NULL);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return text;
}

// The Controllers page's "Configure controls" button, in any language.
HWND configure_button(HWND main)
{
    std::vector<HWND> pages = find_child_windows(main, CONTROLS_PAGE_CLASS, NULL, true);
    return pages.empty() ? NULL : GetDlgItem(pages[0], CONFIGURE_BUTTON);
}

// Starts gamecfg.exe and waits for its window and for the data file, which
// start-up writes.
HWND start_launcher(launcher_process &launcher, const std::string &path)
{
    launcher = start_gamecfg();
    if (!launcher.started)
        return NULL;
    HWND main = wait_for_ready_launcher(launcher, 30000);
    if (main)
    {
        EXPECT_TRUE(wait_until([&] { return file_exists(path); }, 10000)) << "start-up writes the data file";
    }
    return main;
}

// The selected row of a list view (of any process), or -1.
int selected_row(HWND list)
{
    return (int) SendMessageA(list, LVM_GETNEXTITEM, (WPARAM) -1, LVNI_SELECTED);
}

// Opens the Controllers page with Ctrl+Page Down; gives its "Configure
// controls" button.
HWND open_controllers_page(HWND main)
{
    // No window manager: give the window the X keyboard focus ourselves,
    // with the pointer over it too.
    RECT main_rect;
    GetWindowRect(main, &main_rect);
    xdotool("mousemove " + std::to_string(main_rect.left + 100) + " " + std::to_string(main_rect.top + 60));
    // Its own X window, which Wine names in a property: the one of a
    // launcher ended just before may still be on the screen a moment,
    // under the same caption.
    HANDLE x_window = GetPropA(main, "__wine_x11_whole_window");
    if (x_window)
        xdotool("windowfocus --sync " + std::to_string((unsigned long) (UINT_PTR) x_window));
    else
    {
        // By its caption in the launcher's language.
        char caption[256] = "";
        GetWindowTextA(main, caption, sizeof caption);
        xdotool(std::string("search --sync --onlyvisible --name \"^") + caption + "$\" windowfocus --sync");
    }
    // Three chords as a player types them, Ctrl let go after each: the
    // launcher judges each by the state of Ctrl when it was typed.
    xdotool("key ctrl+Next ctrl+Next ctrl+Next");
    HWND configure = NULL;
    wait_until([&] { return (configure = configure_button(main)) != NULL; }, 5000);
    // The page's other controls are made after this one: answered once the
    // set-up is over.
    DWORD_PTR ignored;
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    return configure;
}

// Opens the Controllers page and the first player's configuration with a
// click, and selects the first row ("Accelerate") with another.
HWND open_first_players_configuration(const launcher_process &launcher, HWND main)
{
    HWND configure = open_controllers_page(main);
    if (!configure)
        return NULL;
    click_at_centre_of(configure);

    HWND window = NULL;
    if (!wait_until([&] { return (window = config_window_of(launcher)) != NULL; }, 5000))
        return NULL;
    Sleep(300);
    HWND list = GetDlgItem(window, ACTION_LIST);
    HWND header = FindWindowExA(list, NULL, "SysHeader32", NULL);
    if (!header)
        return NULL;
    RECT list_rect, header_rect;
    GetWindowRect(list, &list_rect);
    GetWindowRect(header, &header_rect);
    // The first row lies just below the header.
    xdotool("mousemove " + std::to_string(list_rect.left + 40) + " " + std::to_string(header_rect.bottom + 6) +
            " click 1");
    EXPECT_TRUE(wait_until([&] { return SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0) == 0; }, 3000));
    return window;
}

// The first player's keyboard configuration of a launcher started without
// a data file.
HWND open_keyboard_configuration(launcher_process &launcher, HWND *main_out, const std::string &path)
{
    DeleteFileA(path.c_str());
    *main_out = start_launcher(launcher, path);
    return *main_out ? open_first_players_configuration(launcher, *main_out) : NULL;
}

// The "Language" setting of the launcher's start: English unless a test
// says otherwise.
const DWORD ENGLISH = 9, GERMAN = 7;

class keyboard_end_to_end : public ::testing::Test
{
protected:
    std::string path = data_file_path();
    launcher_process launcher = {};
    HWND main = NULL;
    HWND window = NULL;

    virtual DWORD language(void) { return ENGLISH; }
    void SetUp() override
    {
        write_project_dword("Language", language());
        window = open_keyboard_configuration(launcher, &main, path);
        ASSERT_NE(nullptr, window);
    }
    // A launcher left running would hold the test run until its time-out.
    void TearDown() override { kill_process(launcher); }
};

// Enter (the xdotool command given) starts a capture on the selected row;
// true once it waits for its key (the window's buttons greyed).
bool start_a_capture(HWND window, const char *enter = "key Return")
{
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    xdotool(enter);
    bool started = wait_until([&] { return !IsWindowEnabled(assign); }, 5000);
    Sleep(300);
    return started;
}

// Enter (the xdotool command given) starts a capture on the selected row,
// and the key typed while it waits ends it.
void type_in_a_capture(HWND window, const std::string &key, const char *enter = "key Return")
{
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    EXPECT_TRUE(start_a_capture(window, enter)) << key << ": no capture started";
    xdotool("key " + key);
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 5000))
        << key << ": the capture did not end";
}

TEST_F(keyboard_end_to_end, a_key_typed_in_the_capture_reaches_the_data_file)
{
    // Enter is let go only after the key, so its release is not taken. A
    // key of neither player's: a shared one would bring a box first.
    type_in_a_capture(window, "k", "keydown Return");
    xdotool("keyup Return");

    click_at_centre_of(GetDlgItem(window, OK_BUTTON));
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));

    std::string file = read_file_bytes(path);
    size_t second_player = file.find("PLAYER 2:");
    size_t binding = file.find("\t\t\"Accelerate\"=\"K\"=12:37\r\n");
    EXPECT_NE(std::string::npos, binding) << file;
    EXPECT_LT(binding, second_player) << "the first player's keyboard";
}

// Each key a player presses for a capture is the binding and nothing else:
// Delete does not remove it, Enter starts no second capture, Escape only
// cancels; and Escape then closes the window by itself.
TEST_F(keyboard_end_to_end, keys_of_the_window_pressed_in_a_capture_are_bindings)
{
    HWND list = GetDlgItem(window, ACTION_LIST);
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    std::string change_view = remote_list_text(list, 2, 1);
    EXPECT_EQ("Right Shift", change_view);

    struct capture_case
    {
        int row;
        const char *key;       // typed while the capture waits
        const char *shown;     // the row's control text afterwards
    };
    const capture_case cases[] = {
        { 0, "Delete", "Delete" },
        { 1, "Return", "Return" },
        { 2, "Escape", "Right Shift" },
    };
    for (const capture_case &c : cases)
    {
        if (c.row > 0)
            xdotool("key Down");
        EXPECT_TRUE(wait_until([&] { return SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0) == c.row; }, 3000))
            << c.key;
        // Enter, pressed and let go, starts the capture, which then takes
        // the next key pressed.
        type_in_a_capture(window, c.key);
        // Time for a stray command to act.
        Sleep(700);
        EXPECT_EQ(c.shown, remote_list_text(list, c.row, 1)) << c.key;
        EXPECT_TRUE(IsWindowEnabled(list) && IsWindowEnabled(assign)) << c.key << ": a second capture started";
        EXPECT_EQ(window, config_window_of(launcher)) << c.key << ": the window closed";
    }

    // Outside a capture Escape closes the window by itself.
    xdotool("key Escape");
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000)) << "Escape did not close";
    Sleep(300);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));

    std::string file = read_file_bytes(path);
    size_t bindings = file.find("\t\t\"Accelerate\"=\"Delete\"=12:211\r\n\t\t\"Brake\"=\"Return\"=12:28\r\n"
                                "\t\t\"Change View\"=\"Right Shift\"=12:54\r\n");
    EXPECT_NE(std::string::npos, bindings) << file;
    EXPECT_LT(bindings, file.find("PLAYER 2:")) << "the first player's keyboard";
}

// Both players on the keyboard, as after a first start: the first player
// takes W, the second player's key for accelerating. "OK" shows one box,
// owned by the window, naming the key with the other player's action; the
// window closes once it is closed, and both keep the key.
struct shared_key_case
{
    DWORD language;
    const char *box;
    const char *caption;
};

void PrintTo(const shared_key_case &c, std::ostream *out)
{
    *out << "Language " << c.language;
}

class shared_key_end_to_end : public keyboard_end_to_end, public ::testing::WithParamInterface<shared_key_case>
{
protected:
    DWORD language(void) override { return GetParam().language; }
    void TearDown() override
    {
        keyboard_end_to_end::TearDown();
        write_project_dword("Language", ENGLISH);
    }
};

TEST_P(shared_key_end_to_end, a_key_the_other_player_uses_is_named_and_both_keep_it)
{
    type_in_a_capture(window, "w");
    click_at_centre_of(GetDlgItem(window, OK_BUTTON));
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(launcher, 5000, &box)) << "no box";
    EXPECT_EQ(GetParam().box, box.text);
    EXPECT_EQ(GetParam().caption, box.title);
    EXPECT_EQ(window, GetWindow(box.window, GW_OWNER));
    EXPECT_EQ(window, config_window_of(launcher)) << "the window closes after the box";
    click_at_centre_of(GetDlgItem(box.window, IDOK));
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000));
    EXPECT_TRUE(find_process_boxes(launcher).empty()) << "one box only";
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));

    std::string file = read_file_bytes(path);
    const std::string binding = "\t\t\"Accelerate\"=\"W\"=12:17\r\n";
    size_t second_player = file.find("PLAYER 2:");
    size_t first = file.find(binding);
    EXPECT_LT(first, second_player) << file;
    EXPECT_TRUE(text_holds(file, binding, second_player)) << file;
}

INSTANTIATE_TEST_SUITE_P(
    languages, shared_key_end_to_end,
    ::testing::Values(
        shared_key_case{ ENGLISH, "Player 2 also plays on the keyboard and uses these keys too:\n\n\"W\" (Accelerate)\n\n"
                                  "Both cars answer these keys. The bindings are kept as they are.", "Game Configuration" },
        shared_key_case{ GERMAN, "Spieler 2 spielt ebenfalls mit der Tastatur und verwendet auch diese Tasten:\n\n"
                                 "\"W\" (Gas geben)\n\nBeide Fahrzeuge reagieren auf diese Tasten. "
                                 "Die Belegung bleibt unver\xE4ndert.", "Spieleinstellungen" }),
    [](const ::testing::TestParamInfo<shared_key_case> &info) {
        return std::string(info.param.language == GERMAN ? "german" : "english");
    });

// A pad of the DirectInput double, which this suite's run of the program
// (and so the launchers it starts) loads instead of Wine's.
class second_player_on_a_pad : public ::testing::Test
{
protected:
    std::string path = data_file_path();
    launcher_process launcher = {};

    void SetUp() override
    {
        write_project_dword("Language", ENGLISH);
        // The first start must find the second player on the keyboard, not
        // on the pad an earlier run left remembered.
        for (const char *name : { "Player 1 Controller", "Player 2 Controller" })
            write_project_string(name, "");
        write_dinput8_scenario("controller \"Pad\" " + guid_text(PAD) + " " + guid_text(PAD_MODEL) + "\n");
    }
    void TearDown() override { kill_process(launcher); }
    const GUID PAD = make_guid(0xA1, 1);
    const GUID PAD_MODEL = { 0x0BADF00D, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
};

// The second player drives with the pad: the first player's W is no
// longer shared, whatever the second player's keyboard map holds.
TEST_F(second_player_on_a_pad, ok_closes_without_a_box)
{
    // A first start writes the defaults; the player then puts the second
    // player on the pad and gives the first player the second player's W.
    DeleteFileA(path.c_str());
    HWND main = start_launcher(launcher, path);
    ASSERT_NE(nullptr, main);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(0, wait_for_exit(launcher, 15000));
    char pad_line[128];
    snprintf(pad_line, sizeof pad_line, "PLAYER 2:\"%lu,%hu,%hu,%d,%d,%d,%d,%d,%d,%d,%d\":0\r\n",
             (unsigned long) PAD.Data1, PAD.Data2, PAD.Data3, PAD.Data4[0], PAD.Data4[1], PAD.Data4[2],
             PAD.Data4[3], PAD.Data4[4], PAD.Data4[5], PAD.Data4[6], PAD.Data4[7]);
    std::string file = read_file_bytes(path);
    file = replaced(file, "PLAYER 2:\"0000000000,00000,0000,000,0,00,00,00,00,0,0\":-1\r\n", pad_line);
    file = replaced(file, keyboard_binding_line(shipped_key(0, KEYBOARD_ACCELERATE)), "\t\t\"Accelerate\"=\"W\"=12:17\r\n");
    ASSERT_TRUE(write_file_bytes(path, file));

    main = start_launcher(launcher, path);
    ASSERT_NE(nullptr, main);
    HWND window = open_first_players_configuration(launcher, main);
    ASSERT_NE(nullptr, window);
    click_at_centre_of(GetDlgItem(window, OK_BUTTON));
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000)) << "the window stayed open";
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));

    file = read_file_bytes(path);
    size_t second_player = file.find(pad_line);
    EXPECT_NE(std::string::npos, second_player) << "the second player is still on the pad:\n" << file;
    EXPECT_LT(file.find("\t\t\"Accelerate\"=\"W\"=12:17\r\n"), second_player) << file;
    EXPECT_TRUE(text_holds(file, "\t\t\"Accelerate\"=\"W\"=12:17\r\n", second_player)) << file;
}

// A captured key held past the keyboard's repeat delay: its repeats are
// dropped until it is let go, so they do not move the list's selection by
// type-ahead ("H" would select "Handbrake"); afterwards the key works.
TEST_F(keyboard_end_to_end, repeats_of_a_held_captured_key_do_not_reach_the_list)
{
    HWND list = GetDlgItem(window, ACTION_LIST);
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    ASSERT_TRUE(start_a_capture(window)) << "no capture started";
    xdotool("keydown h");
    Sleep(1500);
    xdotool("keyup h");
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 5000)) << "the capture did not end";
    Sleep(500);
    EXPECT_EQ("H", remote_list_text(list, 0, 1));
    EXPECT_EQ(0, selected_row(list)) << "a repeat reached the list";

    xdotool("key h");
    EXPECT_TRUE(wait_until([&] { return selected_row(list) == 3; }, 3000)) << "row " << selected_row(list);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

// Escape held down (past the keyboard's repeat delay) in the window closes
// the window only: its repeats do not close the launcher behind it.
TEST_F(keyboard_end_to_end, escape_held_in_the_window_closes_only_the_window)
{
    xdotool("keydown Escape");
    Sleep(1500);
    xdotool("keyup Escape");
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000)) << "the window stays";
    Sleep(500);
    EXPECT_EQ((DWORD) WAIT_TIMEOUT, WaitForSingleObject(launcher.info.hProcess, 0)) << "the launcher closed";
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

// "Remove Mapping" clicked while a capture waits does nothing: the row
// being captured keeps its binding when the capture is cancelled.
TEST_F(keyboard_end_to_end, remove_mapping_during_a_capture_does_nothing)
{
    HWND list = GetDlgItem(window, ACTION_LIST);
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    ASSERT_TRUE(start_a_capture(window)) << "no capture started";
    click_at_centre_of(GetDlgItem(window, REMOVE_BUTTON));
    Sleep(300);
    xdotool("key Escape");
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 5000)) << "the capture did not end";
    Sleep(300);
    EXPECT_EQ(shipped_key(0, KEYBOARD_ACCELERATE).control_name, remote_list_text(list, 0, 1));
    EXPECT_NE(nullptr, config_window_of(launcher));
}

// A close asked for again and again while the conflict box is up (an
// impatient "End task") is not a second check: one box.
TEST_F(keyboard_end_to_end, closes_while_the_conflict_box_is_up_show_one_box)
{
    type_in_a_capture(window, "Down");
    PostMessageA(main, WM_CLOSE, 0, 0);
    foreign_box box;
    ASSERT_TRUE(wait_for_process_box(launcher, 5000, &box)) << "no conflict box";
    for (int i = 0; i < 3; i++)
        PostMessageA(main, WM_CLOSE, 0, 0);
    Sleep(1000);
    EXPECT_EQ(1u, find_process_boxes(launcher).size());
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    Sleep(500);
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    EXPECT_NE(nullptr, config_window_of(launcher)) << "closed with a conflict";
}

// The conflict box is up and the launcher is started again: the second
// start brings the box forward, not the window behind it that the box
// disabled, and Return answers it; the window stays open.
TEST_F(keyboard_end_to_end, a_second_start_while_the_conflict_box_is_up_brings_the_box_forward)
{
    type_in_a_capture(window, "Down");
    click_at_centre_of(GetDlgItem(window, OK_BUTTON));
    foreign_box box;
    ASSERT_TRUE(wait_for_process_box(launcher, 5000, &box)) << "no conflict box";

    launcher_process second = start_gamecfg();
    ASSERT_TRUE(second.started);
    EXPECT_EQ(0, wait_for_exit(second, 15000));
    EXPECT_TRUE(wait_until([&] { return GetForegroundWindow() == box.window; }, 5000)) << describe_input_state(window);
    xdotool("key Return");
    EXPECT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000))
        << "Return did not answer the box; " << describe_input_state(window);
    EXPECT_EQ(window, config_window_of(launcher)) << "closed with a conflict";
}

// "Run Game" and "OK" sent to the main window from outside (an automation
// tool) while the window is open are not acted on, as while a box is up:
// the game would start on a file without the window's edits, and "OK"
// would end the launcher under it. Afterwards "Run Game" starts the game
// once.
TEST_F(keyboard_end_to_end, run_game_and_ok_sent_from_outside_while_the_window_is_open_wait_for_it)
{
    std::string game_log = test_program_folder() + "\\..\\trundle.log";
    DeleteFileA(game_log.c_str());
    type_in_a_capture(window, "j");
    for (int id : { MAIN_RUN_GAME_BUTTON, MAIN_OK_BUTTON })
    {
        DWORD_PTR result = 0;
        EXPECT_TRUE(SendMessageTimeoutA(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM) GetDlgItem(main, id),
                                        SMTO_NORMAL, 5000, &result)) << id;
    }
    EXPECT_EQ(window, config_window_of(launcher));
    xdotool("key Escape");
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000)) << "Escape did not close";
    ASSERT_EQ(main, wait_for_ready_launcher(launcher, 10000));
    EXPECT_NE(std::string::npos, read_file_bytes(path).find("\t\t\"Accelerate\"=\"J\"=12:36\r\n"));

    click_at_centre_of(GetDlgItem(main, MAIN_RUN_GAME_BUTTON));
    EXPECT_TRUE(wait_until([&] { return file_exists(game_log); }, 10000)) << "the game did not start";
    EXPECT_EQ(1u, count_of(read_file_bytes(game_log), "trundle started")) << read_file_bytes(game_log);
    DeleteFileA(game_log.c_str());
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

// The window's buttons by Tab, Enter and Space: Enter on a focused button
// presses it (no capture), Space on "Assign Control" captures, Space on
// "OK" closes.
TEST_F(keyboard_end_to_end, the_windows_buttons_are_reached_by_tab_and_pressed_by_keys)
{
    HWND list = GetDlgItem(window, ACTION_LIST);
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    HWND remove = GetDlgItem(window, REMOVE_BUTTON);
    ASSERT_TRUE(focus_comes_to(window, list));
    xdotool("key Tab");
    EXPECT_TRUE(focus_comes_to(window, assign));
    xdotool("key Tab");
    ASSERT_TRUE(focus_comes_to(window, remove));
    xdotool("key Return");
    EXPECT_TRUE(wait_until([&] { return remote_list_text(list, 0, 1).empty(); }, 3000)) << "not removed";
    Sleep(300);
    EXPECT_TRUE(IsWindowEnabled(assign)) << "Enter on a button started a capture";

    xdotool("key shift+Tab");
    ASSERT_TRUE(focus_comes_to(window, assign));
    type_in_a_capture(window, "j", "key space");
    EXPECT_EQ("J", remote_list_text(list, 0, 1));

    ASSERT_TRUE(focus_comes_to(window, list));
    xdotool("key Tab Tab Tab");
    ASSERT_TRUE(focus_comes_to(window, GetDlgItem(window, OK_BUTTON)));
    xdotool("key space");
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000)) << "OK did not close";
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    EXPECT_TRUE(text_holds(read_file_bytes(path), "\t\t\"Accelerate\"=\"J\"=12:36\r\n"));
}

// "End task" posts WM_CLOSE to the main window: the configuration window
// closes first, as its close box does, then the launcher, with the edits
// written.
TEST_F(keyboard_end_to_end, closing_the_main_window_closes_the_configuration_window_first)
{
    // A key of neither player's: a shared one would bring its box first.
    type_in_a_capture(window, "j");
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    EXPECT_TRUE(text_holds(read_file_bytes(path), "\t\t\"Accelerate\"=\"J\"=12:36\r\n"));
}

// A quit that reaches the thread while a capture waits (here posted from
// outside) ends the capture, the window's loop and the launcher in turn.
TEST_F(keyboard_end_to_end, a_quit_during_a_capture_ends_the_launcher)
{
    ASSERT_TRUE(start_a_capture(window)) << "no capture started";
    PostThreadMessageA(launcher.info.dwThreadId, WM_QUIT, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    EXPECT_TRUE(text_holds(read_file_bytes(path), keyboard_binding_line(shipped_key(0, KEYBOARD_ACCELERATE))));
}

// Typing into the Controllers page's lists chooses nothing: they are lists
// to choose from, and the page's buttons then work on the player shown.
// The launcher on its Controllers page, its "Configure controls" button.
class controllers_page_keys : public ::testing::Test
{
protected:
    std::string path = data_file_path();
    launcher_process launcher = {};
    HWND main = NULL;
    HWND configure = NULL;
    HWND page = NULL;

    void SetUp() override
    {
        write_project_dword("Language", ENGLISH);
        DeleteFileA(path.c_str());
        main = start_launcher(launcher, path);
        ASSERT_NE(nullptr, main);
        configure = open_controllers_page(main);
        ASSERT_NE(nullptr, configure);
        page = GetParent(configure);
    }
    void TearDown() override { kill_process(launcher); }

    // Tab from the players' list to "Configure controls" and Space, as a
    // player opens the window.
    void open_window_by_keys(HWND *window)
    {
        ASSERT_TRUE(focus_comes_to(main, GetDlgItem(page, PLAYER_LIST)));
        xdotool("key Tab Tab");
        ASSERT_TRUE(focus_comes_to(main, configure));
        xdotool("key space");
        ASSERT_TRUE(wait_until([&] { return (*window = config_window_of(launcher)) != NULL; }, 5000));
    }
};

// The row that has the list's focus (of any process), or -1.
int focused_row(HWND list)
{
    return (int) SendMessageA(list, LVM_GETNEXTITEM, (WPARAM) -1, LVNI_FOCUSED);
}

// The list has the focus, shown on this row: selected, the row's focus on
// it, and focus cues drawn.
::testing::AssertionResult focus_on_row(HWND window, int row)
{
    HWND list = GetDlgItem(window, ACTION_LIST);
    ::testing::AssertionResult on_list = focus_comes_to(window, list);
    if (!on_list)
        return on_list;
    if (!wait_until([&] { return selected_row(list) == row && focused_row(list) == row; }, 3000))
        return ::testing::AssertionFailure() << "the list's row is " << selected_row(list) << " (focused "
                                             << focused_row(list) << "), not " << row;
    if (SendMessageA(list, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)
        return ::testing::AssertionFailure() << "the list hides its focus";
    return ::testing::AssertionSuccess();
}

// Opened from the keyboard, the window is on its first row: Enter at once
// captures for it, with no "Please select an action first.".
TEST_F(controllers_page_keys, the_configuration_window_opens_on_its_first_row)
{
    HWND window = NULL;
    ASSERT_NO_FATAL_FAILURE(open_window_by_keys(&window));
    EXPECT_TRUE(focus_on_row(window, 0));
    type_in_a_capture(window, "j");
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    EXPECT_EQ("J", remote_list_text(GetDlgItem(window, ACTION_LIST), 0, 1));
    EXPECT_TRUE(focus_on_row(window, 0));
}

// After a box, or another program in front, the focus is back where it
// was, on the row it was on: the list's or a button's. Alt+F4 and OK each
// give the conflict box here.
TEST_F(keyboard_end_to_end, the_focus_and_the_row_are_kept_across_a_box)
{
    HWND list = GetDlgItem(window, ACTION_LIST);
    xdotool("key Down Down Down");
    ASSERT_TRUE(focus_on_row(window, 3));
    // Handbrake on Accelerate's key.
    type_in_a_capture(window, "Up");
    ASSERT_TRUE(focus_on_row(window, 3));

    xdotool("key alt+F4");
    foreign_box box;
    ASSERT_TRUE(wait_for_process_box(launcher, 5000, &box)) << "no conflict box";
    xdotool("key Return");
    ASSERT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000));
    EXPECT_TRUE(focus_on_row(window, 3));
    xdotool("key Down");
    EXPECT_TRUE(focus_on_row(window, 4));

    xdotool("key Tab Tab Tab");
    HWND ok = GetDlgItem(window, OK_BUTTON);
    ASSERT_TRUE(focus_comes_to(window, ok));
    xdotool("key space");
    ASSERT_TRUE(wait_for_process_box(launcher, 5000, &box)) << "no conflict box";
    xdotool("key Return");
    ASSERT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000));
    EXPECT_TRUE(focus_comes_to(window, ok));
    EXPECT_EQ(4, selected_row(list));

    // Another program in front, then the launcher again.
    HWND other = CreateWindowExA(0, "STATIC", "Another program", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 200, 100,
                                 NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, other);
    pump_messages(200);
    xdotool("search --sync --onlyvisible --name \"^Another program$\" windowfocus --sync");
    EXPECT_TRUE(pump_until([&] { return GetForegroundWindow() == other; }, 5000)) << describe_input_state(window);
    // A click on its caption.
    RECT rect;
    GetWindowRect(window, &rect);
    xdotool("mousemove " + std::to_string((rect.left + rect.right) / 2) + " " + std::to_string(rect.top + 8) +
            " click 1");
    EXPECT_TRUE(pump_until([&] { return GetForegroundWindow() == window; }, 5000)) << describe_input_state(window);
    DestroyWindow(other);
    EXPECT_TRUE(focus_comes_to(window, ok));
    xdotool("key shift+Tab shift+Tab shift+Tab");
    EXPECT_TRUE(focus_on_row(window, 4));
}

TEST_F(controllers_page_keys, typed_text_in_the_lists_changes_nothing)
{
    HWND players = GetDlgItem(page, PLAYER_LIST), controllers = GetDlgItem(page, CONTROLLER_LIST);
    std::string before = read_file_bytes(path);

    for (HWND list : { players, controllers })
    {
        EXPECT_EQ(CBS_DROPDOWNLIST, GetWindowLongA(list, GWL_STYLE) & 3);
        click_at_centre_of(list);
        xdotool("type x");
        xdotool("key Escape");
        EXPECT_TRUE(wait_until([&] { return SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 3000));
        EXPECT_EQ(0, (int) SendMessageA(list, CB_GETCURSEL, 0, 0));
    }
    EXPECT_EQ(CBS_DROPDOWNLIST, GetWindowLongA(GetDlgItem(page, CONTROLLER_TYPE_LIST), GWL_STYLE) & 3);

    click_at_centre_of(configure);
    HWND window = NULL;
    EXPECT_TRUE(wait_until([&] { return (window = config_window_of(launcher)) != NULL; }, 5000))
        << "no configuration window";
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000));

    click_at_centre_of(GetDlgItem(page, LOAD_DEFAULTS_BUTTON));
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(launcher, 5000, &box));
    EXPECT_EQ("The default mapping has been loaded.", box.text);
    click_at_centre_of(GetDlgItem(box.window, IDOK));
    EXPECT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
    EXPECT_EQ(before, read_file_bytes(path));
}

// The page's buttons by Tab (past the greyed type list) and Space; the
// focus is back on the button when the window or the box closes.
TEST_F(controllers_page_keys, tab_and_space_reach_the_pages_buttons)
{
    HWND defaults = GetDlgItem(page, LOAD_DEFAULTS_BUTTON);
    HWND window = NULL;
    ASSERT_NO_FATAL_FAILURE(open_window_by_keys(&window));
    Sleep(300);
    // Tab at once after the window goes, as a player types it: it starts
    // from "Configure controls", where the focus comes back.
    xdotool("key Escape Tab");
    ASSERT_TRUE(wait_until([&] { return config_window_of(launcher) == NULL; }, 5000));
    ASSERT_TRUE(focus_comes_to(main, defaults));
    xdotool("key space");
    foreign_box box = {};
    ASSERT_TRUE(wait_for_process_box(launcher, 5000, &box));
    EXPECT_EQ("The default mapping has been loaded.", box.text);
    click_at_centre_of(GetDlgItem(box.window, IDOK));
    EXPECT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000));
    EXPECT_TRUE(focus_comes_to(main, defaults));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

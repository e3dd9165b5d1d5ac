// Controllers that come and go, on gamecfg.exe as a player runs it: pads
// plugged in and out while the launcher is open (the DirectInput double's
// scenario rewritten, then WM_DEVICECHANGE sent to the main window), a
// player's controller remembered while it is away, a player's choice and
// map that follow a pad to another port and back; and pads as players
// have them: installed but unplugged, two of one model, one for both
// players, a d-pad that reports axes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dbt.h>
#include <string>

#include "controller_test_support.h"
#include "ctrl_db.h"
#include "controls.h"
#include "main.h"
#include "ctrl_cfg.h"
#include "win_test_support.h"
#include "text_holds.h"

namespace {


const GUID MODEL = { 0x0BADF00D, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
const GUID PAD_A = make_guid(0xA1, 1);
const GUID PAD_B = make_guid(0xB2, 2);
// The unit of PAD_A's model on other ports.
const GUID PAD_A_PORT_2 = make_guid(0xA2, 1);
const GUID PAD_A_PORT_3 = make_guid(0xA3, 1);
// PAD_B on another port.
const GUID PAD_B_PORT_2 = make_guid(0x9B, 2);

const char ENUMERATION[] = "EnumDevices type=4 ";

std::string pad(const char *name, const GUID &instance)
{
    return controller_line(name, instance, MODEL);
}

std::string player_line(int player, const GUID &unit, int type)
{
    return "PLAYER " + std::to_string(player) + ":\"" + file_guid(unit) + "\":" + std::to_string(type) + "\r\n";
}

std::string keyboard_player_line(int player)
{
    return "PLAYER " + std::to_string(player) + KEYBOARD_PLAYER_LINE;
}

std::string remembered(int player)
{
    std::string value = "(absent)";
    read_project_string(player == 1 ? "Player 1 Controller" : "Player 2 Controller", &value);
    return value;
}

// A combo box entry of another process: the wide form is the one that
// crosses processes whole.
std::string remote_combo_text(HWND combo, int index)
{
    wchar_t wide[300] = L"";
    if (SendMessageW(combo, CB_GETLBTEXTLEN, index, 0) < 300)
        SendMessageW(combo, CB_GETLBTEXT, index, (LPARAM) wide);
    char text[600] = "";
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL, NULL);
    return text;
}

// Selects a row of a list view in another process: the request must live
// in that process.
void select_remote_row(HWND list, int row)
{
    DWORD process_id = 0;
    GetWindowThreadProcessId(list, &process_id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    ASSERT_NE(nullptr, process) << GetLastError();
    void *remote = VirtualAllocEx(process, NULL, sizeof (LVITEMA), MEM_COMMIT, PAGE_READWRITE);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    WriteProcessMemory(process, remote, &item, sizeof item, NULL);
    SendMessageA(list, LVM_SETITEMSTATE, row, (LPARAM) remote);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

// gamecfg.exe, started with a scenario, on its Controllers page.
class launcher
{
public:
    explicit launcher(const std::string &scenario)
    {
        write_dinput8_scenario(scenario);
        process = start_gamecfg();
        main = process.started ? wait_for_ready_launcher(process, 30000) : NULL;
        if (!main)
            return;
        // The first page open, the tabs are all there; the launcher may
        // still be starting, so the tab is asked for until its page shows.
        if (!wait_until([&] { return !find_child_windows(main, "Display Page", NULL, false).empty(); }, 20000))
            return;
        HWND tab = FindWindowExA(main, NULL, "SysTabControl32", NULL);
        poll_until([&] {
            std::vector<HWND> pages = find_child_windows(main, "Controls Page", NULL, true);
            page = pages.empty() ? NULL : pages[0];
            return page && combo_count(GetDlgItem(page, CONTROLLER_LIST)) > 0;
        }, 20000, [&] {
            SendMessageTimeoutA(tab, TCM_SETCURFOCUS, 3, 0, SMTO_NORMAL, 5000, NULL);
            Sleep(100);
        });
    }
    ~launcher() { kill_process(process); }

    bool ready() const { return page != NULL; }
    HWND control(int id) const { return GetDlgItem(page, id); }
    void choose(int id, int index) const
    {
        HWND combo = control(id);
        SendMessageA(combo, CB_SETCURSEL, index, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM) combo);
    }
    // The system's notification of a controller plugged in or out. An
    // arrival or removal carries its device's description, which only a
    // sent message can take to another process.
    void notify(WPARAM event) const
    {
        DEV_BROADCAST_DEVICEINTERFACE_A device = {};
        device.dbcc_size = sizeof device;
        device.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        DWORD_PTR result = 0;
        if (event & 0x8000)
            SendMessageTimeoutA(main, WM_DEVICECHANGE, event, (LPARAM) &device, SMTO_NORMAL, 5000, &result);
        else
            PostMessageA(main, WM_DEVICECHANGE, event, 0);
    }
    // Plugs controllers in or out: the scenario is what is attached now.
    void replug(const std::string &scenario, WPARAM event) const
    {
        write_dinput8_scenario(scenario);
        notify(event);
    }
    bool wait_for_controllers(int count) const
    {
        return wait_until([&] { return combo_count(control(CONTROLLER_LIST)) == count; }, 10000);
    }
    // The one pad attached unplugged, and plugged in again as scenario
    // says (on another port).
    void move_pad(const std::string &scenario) const
    {
        replug("", DBT_DEVICEREMOVECOMPLETE);
        ASSERT_TRUE(wait_for_controllers(1));
        replug(scenario, DBT_DEVICEARRIVAL);
        ASSERT_TRUE(wait_for_controllers(2));
    }
    int close()
    {
        PostMessageA(main, WM_CLOSE, 0, 0);
        int code = wait_for_exit(process, 15000);
        // A close is not taken while a box is up: name it.
        if (code == -1)
        {
            for (const foreign_box &box : find_process_boxes(process))
                ADD_FAILURE() << "a box is up: " << box.text;
            DWORD_PTR ignored;
            if (!SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored))
                ADD_FAILURE() << "the launcher's window answers no message";
        }
        return code;
    }
    HWND config_window() const
    {
        std::vector<HWND> found = find_process_windows(process.info.dwProcessId, "CTRL_CFG_WINDOW", NULL);
        return found.empty() ? NULL : found[0];
    }
    // OK in the Configuration window, which then goes; the main window
    // takes the activation back as it goes. Watched without a pause: the
    // activation would be elsewhere only for a few milliseconds.
    void press_config_ok(HWND window) const
    {
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(OK_BUTTON, BN_CLICKED), (LPARAM) GetDlgItem(window, OK_BUTTON));
        std::string elsewhere;
        bool in_front = false;
        ASSERT_TRUE(poll_until([&] {
            HWND foreground = GetForegroundWindow();
            DWORD owner = 0;
            GetWindowThreadProcessId(foreground, &owner);
            if (owner == process.info.dwProcessId)
                in_front = true;
            else if (in_front && elsewhere.empty())
                elsewhere = foreground ? "a window of process " + std::to_string(owner) : "no window";
            return config_window() == NULL && foreground == main;
        }, 5000, [] { Sleep(0); })) << "the Configuration window still there, or the main window not in front";
        EXPECT_EQ("", elsewhere) << "the activation left the launcher as the Configuration window went";
    }

    launcher_process process = {};
    HWND main = NULL;
    HWND page = NULL;
};

// Presses "Configure controls" for the player shown; gives the window once
// it is ready for the player (its list filled, the main window disabled).
HWND open_config_window(const launcher &run)
{
    PostMessageA(run.page, WM_COMMAND, MAKEWPARAM(CONFIGURE_BUTTON, BN_CLICKED), (LPARAM) run.control(CONFIGURE_BUTTON));
    HWND window = NULL;
    wait_until([&] {
        window = run.config_window();
        return window && list_rows(GetDlgItem(window, ACTION_LIST)) > 0 && !IsWindowEnabled(run.main);
    }, 10000);
    return window && !IsWindowEnabled(run.main) ? window : NULL;
}

// The first row's action line once its binding is removed.
const char UNBOUND_FIRST_ROW[] = "\t\t\t\"User Interface - Up\"=\"UNMAPPED\"=-1:-1\r\n";

// Removes the binding of the first row ("User Interface - Up") in the
// player's Configuration window, which it opens (in *window_out) and
// leaves open.
void unbind_first_row(const launcher &run, HWND *window_out)
{
    HWND window = *window_out = open_config_window(run);
    ASSERT_NE(nullptr, window) << "no Configuration window";
    HWND list = GetDlgItem(window, ACTION_LIST);
    select_remote_row(list, 0);
    ASSERT_EQ(0, (int) SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0)) << "the row is not selected";
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(REMOVE_BUTTON, BN_CLICKED), (LPARAM) GetDlgItem(window, REMOVE_BUTTON));
}

// The same, and the window closed with OK.
void remove_first_binding(const launcher &run)
{
    HWND window = NULL;
    ASSERT_NO_FATAL_FAILURE(unbind_first_row(run, &window));
    ASSERT_NO_FATAL_FAILURE(run.press_config_ok(window));
    for (const foreign_box &box : find_process_boxes(run.process))
        ADD_FAILURE() << "a box after the window: " << box.text;
}

// The first player takes the first pad listed, opens the Configuration
// window (in *window_out) and starts a capture for its first row ("User
// Interface - Up"); the pad then does what scenario says.
void start_first_row_capture(const launcher &run, const std::string &scenario, HWND *window_out)
{
    run.choose(CONTROLLER_LIST, 1);
    HWND window = *window_out = open_config_window(run);
    ASSERT_NE(nullptr, window) << "no Configuration window";
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    select_remote_row(GetDlgItem(window, ACTION_LIST), 0);
    ASSERT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 5000)) << "no row selected";
    write_dinput8_scenario(scenario);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(ASSIGN_BUTTON, BN_CLICKED), (LPARAM) assign);
    ASSERT_TRUE(wait_until([&] { return !IsWindowEnabled(assign); }, 5000)) << "no capture started";
}

// The first action line of the first map that the device line starts.
std::string first_action_line(const std::string &file, const std::string &device)
{
    size_t map = file.find(device);
    if (map == std::string::npos)
        return "(no map)";
    size_t line = file.find("\t\t{\r\n", map) + 5;
    return file.substr(line, file.find('\n', line) + 1 - line);
}

// A start in which the player chooses the controller (and its type when
// given), then closes the launcher.
void start_and_choose(const std::string &scenario, int player, int controller, int type = -1)
{
    launcher run(scenario);
    ASSERT_TRUE(run.ready());
    if (player == 2)
        run.choose(PLAYER_LIST, 1);
    run.choose(CONTROLLER_LIST, controller);
    if (type >= 0)
        run.choose(CONTROLLER_TYPE_LIST, type);
    EXPECT_EQ(0, run.close());
}

class controllers_come_and_go : public ::testing::Test
{
protected:
    void SetUp() override
    {
        delete_data_file();
        delete_project_key();
        clear_dinput8_log();
    }
    // The tests after these find no player's controller remembered.
    void TearDown() override
    {
        delete_data_file();
        delete_project_key();
    }
};

// The pad unplugged, and the launcher ended (or the game started) at once,
// well within the listing's half second: the listing runs first, and the
// file names the keyboard for the player, as the game needs.
TEST_F(controllers_come_and_go, a_pad_unplugged_just_before_the_end_is_not_left_in_the_file)
{
    struct ending
    {
        const char *what;
        UINT message;
        WPARAM wparam;
    };
    const ending endings[] = {
        { "OK", WM_COMMAND, MAKEWPARAM(MAIN_OK_BUTTON, BN_CLICKED) },
        { "the close box", WM_CLOSE, 0 },
        { "Run Game", WM_COMMAND, MAKEWPARAM(MAIN_RUN_GAME_BUTTON, BN_CLICKED) },
    };
    const std::string game_log = test_program_folder() + "\\..\\trundle.log";
    for (const ending &end : endings)
    {
        SCOPED_TRACE(end.what);
        delete_data_file();
        delete_project_key();
        DeleteFileA(game_log.c_str());
        std::string stick = pad("Pad A", PAD_A) + "axis 0 0 65535\n";
        launcher run(stick);
        ASSERT_TRUE(run.ready());
        run.choose(CONTROLLER_LIST, 1);
        ASSERT_TRUE(wait_until([] { return data_file_bytes().find(player_line(1, PAD_A, 0)) != std::string::npos; },
                               5000));
        run.replug("", DBT_DEVICEREMOVECOMPLETE);
        PostMessageA(run.main, end.message, end.wparam, 0);
        if (end.wparam == MAKEWPARAM(MAIN_RUN_GAME_BUTTON, BN_CLICKED))
        {
            // The file as the game finds it when it starts, before the
            // launcher's own half second is up.
            EXPECT_TRUE(wait_until([&] { return file_exists(game_log); },
                                   10000)) << "the game did not start";
            EXPECT_EQ(0u, data_file_bytes().find(keyboard_player_line(1))) << data_file_bytes();
            PostMessageA(run.main, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(0, wait_for_exit(run.process, 15000));
        EXPECT_EQ(0u, data_file_bytes().find(keyboard_player_line(1))) << data_file_bytes();
        EXPECT_EQ(guid_text(PAD_A), remembered(1)) << "the memory of the pad stays while it is away";
    }
}

TEST_F(controllers_come_and_go, a_pad_plugged_in_while_the_page_is_open_is_listed_mapped_chosen_and_chosen_again)
{
    launcher run("");
    ASSERT_TRUE(run.ready());
    ASSERT_EQ(1, combo_count(run.control(CONTROLLER_LIST)));

    run.replug(pad("Pad A", PAD_A), DBT_DEVICEARRIVAL);
    ASSERT_TRUE(run.wait_for_controllers(2)) << "the pad plugged in is not listed";
    EXPECT_EQ("Pad A", remote_combo_text(run.control(CONTROLLER_LIST), 1));
    EXPECT_TRUE(wait_until([] { return count_of(data_file_bytes(), device_line(PAD_A, MODEL, "Pad A", 0)) == 2; },
                           5000)) << "a map for each player: " << data_file_bytes();
    EXPECT_EQ(0, combo_selection(run.control(CONTROLLER_LIST))) << "nobody chose it yet";

    run.choose(CONTROLLER_LIST, 1);
    EXPECT_TRUE(text_holds(data_file_bytes(), player_line(1, PAD_A, 0)));
    EXPECT_EQ(guid_text(PAD_A), remembered(1));

    // Unplugged: the player is on the keyboard, in the list and in the
    // file; its maps and the memory stay.
    run.replug("", DBT_DEVICEREMOVECOMPLETE);
    ASSERT_TRUE(run.wait_for_controllers(1)) << "the pad unplugged is still listed";
    EXPECT_EQ(0, combo_selection(run.control(CONTROLLER_LIST)));
    EXPECT_FALSE(IsWindowEnabled(run.control(CONTROLLER_TYPE_LIST)));
    std::string file = data_file_bytes();
    EXPECT_TRUE(text_holds(file, keyboard_player_line(1))) << file;
    EXPECT_EQ(2u, count_of(file, device_line(PAD_A, MODEL, "Pad A", 0))) << file;
    EXPECT_EQ(guid_text(PAD_A), remembered(1));

    // Plugged in again, and only the devices' nodes are said to change.
    run.replug(pad("Pad A", PAD_A), DBT_DEVNODES_CHANGED);
    ASSERT_TRUE(run.wait_for_controllers(2));
    EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_LIST))) << "chosen again";
    EXPECT_TRUE(IsWindowEnabled(run.control(CONTROLLER_TYPE_LIST)));
    EXPECT_TRUE(text_holds(data_file_bytes(), player_line(1, PAD_A, 0)));
    EXPECT_EQ(0, run.close());
}

// The player has the focus on the pad's "Controller Type" list when the pad
// is unplugged: the list greys and hands the focus to the control nearest
// to it, the controller list above it, from where the keys go on.
TEST_F(controllers_come_and_go, a_pad_unplugged_under_the_focus_hands_it_to_the_nearest_control)
{
    start_and_choose(pad("Pad A", PAD_A), 1, 1);
    launcher run(pad("Pad A", PAD_A));
    ASSERT_TRUE(run.ready());
    HWND types = run.control(CONTROLLER_TYPE_LIST);
    ASSERT_TRUE(IsWindowEnabled(types));
    RECT rect;
    GetWindowRect(run.main, &rect);
    xdotool("mousemove " + std::to_string(rect.left + 100) + " " + std::to_string(rect.top + 60));
    xdotool("search --sync --onlyvisible --name \"^Game Configuration$\" windowfocus --sync");
    ASSERT_TRUE(focus_comes_to(run.main, run.control(PLAYER_LIST)));
    xdotool("key Tab Tab");
    ASSERT_TRUE(focus_comes_to(run.main, types));

    run.replug("", DBT_DEVICEREMOVECOMPLETE);
    ASSERT_TRUE(run.wait_for_controllers(1));
    EXPECT_FALSE(IsWindowEnabled(types));
    EXPECT_TRUE(focus_comes_to(run.main, run.control(CONTROLLER_LIST)));
    xdotool("key Tab");
    EXPECT_TRUE(focus_comes_to(run.main, run.control(CONFIGURE_BUTTON))) << "Tab skips the greyed list";
    xdotool("key ctrl+Next");
    EXPECT_TRUE(wait_until([&] { return shown_page(run.main) == 4; }, 5000)) << "page " << shown_page(run.main);
    EXPECT_EQ(0, run.close());
}

TEST_F(controllers_come_and_go, a_burst_of_notifications_lists_the_controllers_once)
{
    launcher run(pad("Pad A", PAD_A));
    ASSERT_TRUE(run.ready());
    ASSERT_EQ(1u, dinput8_log_count(ENUMERATION));

    run.replug(pad("Pad A", PAD_A) + pad("Pad B", PAD_B), DBT_DEVICEARRIVAL);
    for (WPARAM event : { DBT_DEVNODES_CHANGED, DBT_DEVICEARRIVAL, DBT_DEVNODES_CHANGED, DBT_DEVNODES_CHANGED })
        run.notify(event);
    ASSERT_TRUE(run.wait_for_controllers(3));
    EXPECT_EQ(2u, dinput8_log_count(ENUMERATION));
    // Time for a second listing that must not come.
    Sleep(1500);
    EXPECT_EQ(2u, dinput8_log_count(ENUMERATION)) << dinput8_log();
    EXPECT_EQ(0, run.close());
}

// The capture waits for its button; a notification meanwhile lists the
// controllers only after it. Then the pad goes away while the window is
// open: the window stays with its edit, and OK writes it.
TEST_F(controllers_come_and_go, a_notification_during_a_capture_waits_for_it)
{
    std::string stick = pad("Pad A", PAD_A) + "axis 0 0 65535\naxis 4 0 65535\n";
    launcher run(stick);
    ASSERT_TRUE(run.ready());
    HWND window = NULL;
    // The button comes down 4 s after the capture takes the pad.
    ASSERT_NO_FATAL_FAILURE(start_first_row_capture(run, stick + "state after 4000 ms b2=128\n", &window));
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    run.notify(DBT_DEVNODES_CHANGED);
    // Well past the moment a listing would come outside a capture.
    Sleep(1500);
    EXPECT_FALSE(IsWindowEnabled(assign)) << "the capture ended early";
    EXPECT_EQ(1u, dinput8_log_count(ENUMERATION)) << "listed during the capture";
    ASSERT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 10000)) << "the capture did not end"
        << dinput8_log();
    EXPECT_TRUE(wait_until([] { return dinput8_log_count(ENUMERATION) == 2; }, 5000)) << "not listed after the capture";

    run.replug("", DBT_DEVICEREMOVECOMPLETE);
    ASSERT_TRUE(run.wait_for_controllers(1));
    EXPECT_EQ(window, run.config_window()) << "the window closed with its pad";
    ASSERT_NO_FATAL_FAILURE(run.press_config_ok(window));
    // Written once the window has gone.
    EXPECT_TRUE(wait_until([] { return data_file_bytes().find(keyboard_player_line(1)) != std::string::npos; }, 5000));
    std::string file = data_file_bytes();
    size_t map = file.find(device_line(PAD_A, MODEL, "Pad A", 0));
    EXPECT_LT(map, file.find("PLAYER 2:"));
    EXPECT_EQ(map + device_line(PAD_A, MODEL, "Pad A", 0).size() + 5,
              file.find("\t\t\t\"User Interface - Up\"=\"Button 2\"=12:2\r\n", map)) << file;
    EXPECT_EQ(0, run.close());
}

TEST_F(controllers_come_and_go, a_pad_away_for_one_start_is_the_players_again_at_the_next)
{
    start_and_choose(pad("Pad A", PAD_A), 1, 1);
    EXPECT_EQ(guid_text(PAD_A), remembered(1));
    EXPECT_EQ("", remembered(2));
    {
        launcher run("");
        ASSERT_TRUE(run.ready());
        EXPECT_TRUE(text_holds(data_file_bytes(), keyboard_player_line(1)));
        EXPECT_EQ(0, run.close());
    }
    EXPECT_EQ(guid_text(PAD_A), remembered(1));
    {
        launcher run(pad("Pad A", PAD_A));
        ASSERT_TRUE(run.ready());
        EXPECT_TRUE(text_holds(data_file_bytes(), player_line(1, PAD_A, 0)));
        EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_LIST)));
        EXPECT_TRUE(IsWindowEnabled(run.control(CONTROLLER_TYPE_LIST)));
        // The keyboard chosen: nothing is remembered.
        run.choose(CONTROLLER_LIST, 0);
        EXPECT_EQ("", remembered(1));
        EXPECT_EQ(0, run.close());
    }
    {
        launcher run(pad("Pad A", PAD_A));
        ASSERT_TRUE(run.ready());
        EXPECT_TRUE(text_holds(data_file_bytes(), keyboard_player_line(1)));
        EXPECT_EQ(0, combo_selection(run.control(CONTROLLER_LIST)));
        EXPECT_EQ(0, run.close());
    }
}

// A data file written before anything was remembered names the player's
// pad: its first start without the pad remembers it.
TEST_F(controllers_come_and_go, a_pad_named_only_by_the_file_is_remembered_while_away)
{
    start_and_choose(pad("Pad A", PAD_A), 1, 1);
    delete_project_key();
    {
        launcher run("");
        ASSERT_TRUE(run.ready());
        EXPECT_TRUE(text_holds(data_file_bytes(), keyboard_player_line(1)));
        EXPECT_EQ(0, run.close());
    }
    EXPECT_EQ(guid_text(PAD_A), remembered(1));
    EXPECT_EQ("", remembered(2));
    launcher run(pad("Pad A", PAD_A));
    ASSERT_TRUE(run.ready());
    EXPECT_TRUE(text_holds(data_file_bytes(), player_line(1, PAD_A, 0)));
    EXPECT_EQ(0, run.close());
}

TEST_F(controllers_come_and_go, the_unit_of_the_file_stands_over_a_remembered_one)
{
    start_and_choose(pad("Pad A", PAD_A) + pad("Pad B", PAD_B), 2, 1);
    write_project_string("Player 2 Controller", guid_text(PAD_B).c_str());
    {
        launcher run(pad("Pad A", PAD_A) + pad("Pad B", PAD_B));
        ASSERT_TRUE(run.ready());
        EXPECT_TRUE(text_holds(data_file_bytes(), player_line(2, PAD_A, 0)));
        run.choose(PLAYER_LIST, 1);
        EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_LIST)));
        EXPECT_EQ(0, run.close());
    }
}

TEST_F(controllers_come_and_go, the_players_choice_follows_the_pad_to_another_port)
{
    start_and_choose(pad("Pad", PAD_A), 1, 1, 1);
    {
        // The next start, on another port.
        launcher run(pad("Pad", PAD_A_PORT_2));
        ASSERT_TRUE(run.ready());
        EXPECT_TRUE(text_holds(data_file_bytes(), player_line(1, PAD_A_PORT_2, 1))) << data_file_bytes();
        EXPECT_EQ(guid_text(PAD_A_PORT_2), remembered(1));
        EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_LIST)));
        EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_TYPE_LIST)));

        // And moved again while the launcher is open.
        ASSERT_NO_FATAL_FAILURE(run.move_pad(pad("Pad", PAD_A_PORT_3)));
        EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_LIST)));
        EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_TYPE_LIST)));
        EXPECT_TRUE(text_holds(data_file_bytes(), player_line(1, PAD_A_PORT_3, 1)));
        EXPECT_EQ(guid_text(PAD_A_PORT_3), remembered(1));
        EXPECT_EQ(0, run.close());
    }
}

// The player's pad, with a type of its own, is away, and units of its
// model come on ports 2 and 3: the one on port 2 takes its map and its
// player, the one on port 3 gets the defaults, not that map once more;
// whether the map moves at that start or moved to port 2 at the start
// before.
TEST_F(controllers_come_and_go, two_units_of_a_model_share_no_map_that_moved)
{
    const bool moved_the_start_before[] = { false, true };
    for (bool moved_before : moved_the_start_before)
    {
        SCOPED_TRACE(moved_before ? "moved to port 2 the start before" : "both new at that start");
        delete_data_file();
        delete_project_key();
        start_and_choose(pad("Pad", PAD_A), 1, 1, 2);
        if (moved_before)
        {
            launcher run(pad("Pad", PAD_A_PORT_2));
            ASSERT_TRUE(run.ready());
            EXPECT_EQ(0, run.close());
        }
        launcher run(pad("Pad", PAD_A_PORT_2) + pad("Pad", PAD_A_PORT_3));
        ASSERT_TRUE(run.ready());
        std::string file = data_file_bytes();
        EXPECT_EQ(2u, count_of(file, device_line(PAD_A_PORT_2, MODEL, "Pad", 2))) << file;
        EXPECT_EQ(2u, count_of(file, device_line(PAD_A_PORT_3, MODEL, "Pad", 0))) << file;
        EXPECT_TRUE(text_lacks(file, file_guid(PAD_A))) << file;
        EXPECT_TRUE(text_holds(file, player_line(1, PAD_A_PORT_2, 2)));
        EXPECT_EQ(0, run.close());
    }
}

// The pad on another port, then back on its first: its player and the
// bindings the player last edited come back with it, while the launcher is
// open and across starts, and the pad keeps one map.
TEST_F(controllers_come_and_go, a_pad_back_on_its_first_port_is_its_players_with_the_last_edits)
{
    start_and_choose(pad("Pad", PAD_A), 1, 1, 1);
    {
        launcher run(pad("Pad", PAD_A_PORT_2));
        ASSERT_TRUE(run.ready());
        ASSERT_EQ(1, combo_selection(run.control(CONTROLLER_LIST)));
        remove_first_binding(run);
        EXPECT_TRUE(wait_until([&] {
            return first_action_line(data_file_bytes(), device_line(PAD_A_PORT_2, MODEL, "Pad", 1)) == UNBOUND_FIRST_ROW;
        }, 5000)) << data_file_bytes();

        ASSERT_NO_FATAL_FAILURE(run.move_pad(pad("Pad", PAD_A)));
        EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_LIST))) << "back on its first port, not the player's";
        EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_TYPE_LIST)));
        EXPECT_TRUE(wait_until([] { return data_file_bytes().find(player_line(1, PAD_A, 1)) != std::string::npos; },
                               5000)) << data_file_bytes();
        std::string file = data_file_bytes();
        EXPECT_EQ(UNBOUND_FIRST_ROW, first_action_line(file, device_line(PAD_A, MODEL, "Pad", 1))) << file;
        EXPECT_TRUE(text_lacks(file, file_guid(PAD_A_PORT_2))) << "a map left on the other port: " << file;
        EXPECT_EQ(guid_text(PAD_A), remembered(1));
        EXPECT_EQ(0, run.close());
    }
    {
        launcher run(pad("Pad", PAD_A_PORT_2));
        ASSERT_TRUE(run.ready());
        EXPECT_TRUE(text_holds(data_file_bytes(), player_line(1, PAD_A_PORT_2, 1))) << data_file_bytes();
        EXPECT_EQ(0, run.close());
    }
    launcher run(pad("Pad", PAD_A));
    ASSERT_TRUE(run.ready());
    std::string file = data_file_bytes();
    EXPECT_TRUE(text_holds(file, player_line(1, PAD_A, 1))) << "the next start on its first port: " << file;
    EXPECT_EQ(UNBOUND_FIRST_ROW, first_action_line(file, device_line(PAD_A, MODEL, "Pad", 1))) << file;
    EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_LIST)));
    EXPECT_EQ(guid_text(PAD_A), remembered(1));
    EXPECT_EQ(0, run.close());
}

// Two pads of one model, one for each player, both moved to other ports
// and back, across starts and while the launcher is open: each player has
// their own pad again.
TEST_F(controllers_come_and_go, two_pads_of_a_model_moved_away_and_back_keep_their_players)
{
    const std::string home = pad("Pad", PAD_A) + pad("Pad", PAD_B);
    const std::string away = pad("Pad", PAD_A_PORT_2) + pad("Pad", PAD_B_PORT_2);
    {
        launcher run(home);
        ASSERT_TRUE(run.ready());
        run.choose(CONTROLLER_LIST, 1);
        run.choose(PLAYER_LIST, 1);
        run.choose(CONTROLLER_LIST, 2);
        EXPECT_EQ(0, run.close());
    }
    auto each_on_their_own = [] {
        std::string file = data_file_bytes();
        return file.find(player_line(1, PAD_A, 0)) != std::string::npos
               && file.find(player_line(2, PAD_B, 0)) != std::string::npos;
    };
    ASSERT_TRUE(each_on_their_own()) << data_file_bytes();
    {
        launcher run(away);
        ASSERT_TRUE(run.ready());
        EXPECT_EQ(0, run.close());
    }
    {
        launcher run(home);
        ASSERT_TRUE(run.ready());
        EXPECT_TRUE(each_on_their_own()) << "across starts: " << data_file_bytes();
        EXPECT_EQ(guid_text(PAD_A), remembered(1));
        EXPECT_EQ(guid_text(PAD_B), remembered(2));

        run.replug("", DBT_DEVICEREMOVECOMPLETE);
        ASSERT_TRUE(run.wait_for_controllers(1));
        run.replug(away, DBT_DEVICEARRIVAL);
        ASSERT_TRUE(run.wait_for_controllers(3));
        run.replug("", DBT_DEVICEREMOVECOMPLETE);
        ASSERT_TRUE(run.wait_for_controllers(1));
        run.replug(home, DBT_DEVICEARRIVAL);
        ASSERT_TRUE(run.wait_for_controllers(3));
        EXPECT_TRUE(wait_until(each_on_their_own, 5000)) << "while open: " << data_file_bytes();
        EXPECT_EQ(1, combo_selection(run.control(CONTROLLER_LIST)));
        EXPECT_EQ(0, run.close());
    }
}

// Another program (the game, a virus scanner) reading the file just as the
// launcher replaces it: the replacement waits for it, and the player's edit
// is written, without a box.
TEST_F(controllers_come_and_go, a_file_read_elsewhere_as_it_is_replaced_still_takes_the_edit)
{
    launcher run(pad("Pad A", PAD_A));
    ASSERT_TRUE(run.ready());
    run.choose(CONTROLLER_LIST, 1);
    const std::string device = device_line(PAD_A, MODEL, "Pad A", 0);
    ASSERT_NE("(no map)", first_action_line(data_file_bytes(), device));
    HWND window = NULL;
    ASSERT_NO_FATAL_FAILURE(unbind_first_row(run, &window));
    // Held from just before OK until a moment after the window has gone.
    FILE *reader = fopen(data_file_path().c_str(), "rb");
    ASSERT_NE(nullptr, reader);
    run.press_config_ok(window);
    Sleep(300);
    fclose(reader);
    EXPECT_TRUE(wait_until([&] { return first_action_line(data_file_bytes(), device) == UNBOUND_FIRST_ROW; }, 5000))
        << data_file_bytes();
    for (const foreign_box &box : find_process_boxes(run.process))
        ADD_FAILURE() << "a box: " << box.text;
    EXPECT_EQ(0, run.close());
}

// Two pads of one model: the second and later units are numbered in the
// list in attachment order ("Pad", "Pad (2)"), also one plugged in while
// the launcher is open; the file keeps the product name.
TEST_F(controllers_come_and_go, pads_of_one_model_are_numbered_in_the_list)
{
    launcher run(pad("Pad", PAD_A) + pad("Other", PAD_B) + pad("Pad", PAD_A_PORT_2));
    ASSERT_TRUE(run.ready());
    HWND list = run.control(CONTROLLER_LIST);
    EXPECT_EQ("Pad", remote_combo_text(list, 1));
    EXPECT_EQ("Other", remote_combo_text(list, 2));
    EXPECT_EQ("Pad (2)", remote_combo_text(list, 3));
    run.replug(pad("Pad", PAD_A) + pad("Other", PAD_B) + pad("Pad", PAD_A_PORT_2) + pad("Pad", PAD_A_PORT_3),
               DBT_DEVICEARRIVAL);
    ASSERT_TRUE(run.wait_for_controllers(5));
    EXPECT_EQ("Pad (3)", remote_combo_text(list, 4));
    run.choose(CONTROLLER_LIST, 4);
    std::string file = data_file_bytes();
    EXPECT_TRUE(text_holds(file, player_line(1, PAD_A_PORT_3, 0))) << file;
    EXPECT_EQ(2u, count_of(file, device_line(PAD_A_PORT_3, MODEL, "Pad", 0))) << file;
    EXPECT_TRUE(text_lacks(file, "Pad (")) << file;
    EXPECT_EQ(0, run.close());
}

// Both players on one pad: the launcher names it, as a shared key, and the
// choice stands.
TEST_F(controllers_come_and_go, both_players_on_one_pad_are_told_and_both_play_with_it)
{
    launcher run(pad("Pad A", PAD_A));
    ASSERT_TRUE(run.ready());
    run.choose(CONTROLLER_LIST, 1);
    run.choose(PLAYER_LIST, 1);
    // Posted: the box that the choice shows holds the launcher.
    SendMessageA(run.control(CONTROLLER_LIST), CB_SETCURSEL, 1, 0);
    PostMessageA(run.page, WM_COMMAND, MAKEWPARAM(CONTROLLER_LIST, CBN_SELCHANGE), (LPARAM) run.control(CONTROLLER_LIST));
    foreign_box box;
    ASSERT_TRUE(wait_for_process_box(run.process, 5000, &box));
    EXPECT_EQ("Player 1 also plays with this controller:\n\n\"Pad A\"\n\nBoth cars answer it. The choice is kept "
              "as it is.", box.text);
    SendMessageA(box.window, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wait_until([&] { return find_process_boxes(run.process).empty(); }, 5000));
    std::string file = data_file_bytes();
    EXPECT_TRUE(text_holds(file, player_line(1, PAD_A, 0))) << file;
    EXPECT_TRUE(text_holds(file, player_line(2, PAD_A, 0))) << file;
    EXPECT_EQ(0, run.close());
}

// A cheap pad whose d-pad reports X and Y axes: pressed up and held, it
// jumps from the middle to the top end and stays there. Assigned to "User
// Interface - Up" on gamecfg.exe, the axis is taken, not the button that
// comes later.
TEST_F(controllers_come_and_go, a_d_pad_that_reports_axes_is_captured_as_the_player_holds_it)
{
    const std::string dpad = pad("Pad A", PAD_A) + "axis 0 0 65535\naxis 4 0 65535\nstate x=32511 y=32511\n";
    launcher run(dpad);
    ASSERT_TRUE(run.ready());
    HWND window = NULL;
    ASSERT_NO_FATAL_FAILURE(
        start_first_row_capture(run, dpad + "state after 1000 ms y=0\nstate after 3000 ms b3=128\n", &window));
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    ASSERT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 10000)) << "the capture did not end";
    ASSERT_NO_FATAL_FAILURE(run.press_config_ok(window));
    EXPECT_TRUE(wait_until([&] {
        return first_action_line(data_file_bytes(), device_line(PAD_A, MODEL, "Pad A", 0))
               == "\t\t\t\"User Interface - Up\"=\"Y Axis -\"=1:0\r\n";
    }, 5000)) << data_file_bytes();
    EXPECT_EQ(0, run.close());
}

// The box that the launcher shows now with this text, if any.
HWND process_box_with(const launcher &run, const std::string &text)
{
    for (const foreign_box &box : find_process_boxes(run.process))
        if (box.text == text)
            return box.window;
    return NULL;
}

// The first player's pad unplugged while the second player is on the
// keyboard with a key of the first player's keyboard map: the first player
// is on the keyboard now, and the keys they share are named as at a choice
// of the keyboard, once the box that is up meanwhile has been answered.
TEST_F(controllers_come_and_go, a_pad_unplugged_names_the_keys_its_player_now_shares_once_no_box_is_up)
{
    start_and_choose(pad("Pad A", PAD_A), 1, 1);
    // The second player's Accelerate on the first player's key.
    action_mapping first = shipped_key(0, KEYBOARD_ACCELERATE), second = shipped_key(1, KEYBOARD_ACCELERATE);
    std::string shared = replaced(data_file_bytes(), keyboard_binding_line(second), keyboard_binding_line(first));
    ASSERT_TRUE(write_file_bytes(data_file_path(), shared));

    launcher run(pad("Pad A", PAD_A));
    ASSERT_TRUE(run.ready());
    ASSERT_EQ(1, combo_selection(run.control(CONTROLLER_LIST)));
    const std::string loaded = "The default mapping has been loaded.";
    PostMessageA(run.page, WM_COMMAND, MAKEWPARAM(LOAD_DEFAULTS_BUTTON, BN_CLICKED), (LPARAM) run.control(LOAD_DEFAULTS_BUTTON));
    HWND box = NULL;
    ASSERT_TRUE(wait_until([&] { return (box = process_box_with(run, loaded)) != NULL; }, 5000));

    run.replug("", DBT_DEVICEREMOVECOMPLETE);
    // Well past the moment the listing would come without the box.
    Sleep(1500);
    EXPECT_EQ(1u, find_process_boxes(run.process).size()) << "a second box over the first";
    SendMessageA(box, WM_COMMAND, IDOK, 0);

    const std::string named = "Player 2 also plays on the keyboard and uses these keys too:\n\n\""
                              + std::string(first.control_name) + "\" (Accelerate)\n\n"
                              "Both cars answer these keys. The bindings are kept as they are.";
    HWND notice = NULL;
    EXPECT_TRUE(wait_until([&] { return (notice = process_box_with(run, named)) != NULL; }, 5000))
        << "the shared keys are not named";
    if (notice)
        SendMessageA(notice, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.wait_for_controllers(1));
    EXPECT_EQ(0, combo_selection(run.control(CONTROLLER_LIST)));
    EXPECT_TRUE(wait_until([&] { return find_process_boxes(run.process).empty(); }, 5000)) << "named twice";
    Sleep(700);
    EXPECT_TRUE(find_process_boxes(run.process).empty()) << "named twice";
    EXPECT_TRUE(text_holds(data_file_bytes(), keyboard_player_line(1)));
    EXPECT_EQ(0, run.close());
}

// A pad the player chose, unplugged but still installed: Windows would
// list it, and the player would be put on a pad that is not there.
TEST_F(controllers_come_and_go, a_chosen_pad_installed_but_unplugged_is_neither_listed_nor_chosen)
{
    start_and_choose(pad("Pad A", PAD_A) + pad("Pad B", PAD_B), 1, 1);
    launcher run("installed \"Pad A\" " + guid_text(PAD_A) + " " + guid_text(MODEL) + "\n" + pad("Pad B", PAD_B));
    ASSERT_TRUE(run.ready());
    EXPECT_EQ(2, combo_count(run.control(CONTROLLER_LIST)));
    EXPECT_EQ("Pad B", remote_combo_text(run.control(CONTROLLER_LIST), 1));
    EXPECT_EQ(0, combo_selection(run.control(CONTROLLER_LIST)));
    EXPECT_TRUE(text_holds(data_file_bytes(), keyboard_player_line(1))) << data_file_bytes();
    EXPECT_EQ(guid_text(PAD_A), remembered(1)) << "remembered while it is away";
    EXPECT_EQ(0, run.close());
}

// A remembered controller stored with NULs after its text (as a program
// that writes its buffer's size leaves it) is remembered all the same.
TEST_F(controllers_come_and_go, a_remembered_pad_padded_with_nuls_is_the_players_again)
{
    start_and_choose(pad("Pad A", PAD_A), 2, 1);
    delete_data_file();
    write_project_value("Player 2 Controller", REG_SZ, guid_text(PAD_A) + std::string("\0\0\0", 3));
    launcher run(pad("Pad A", PAD_A));
    ASSERT_TRUE(run.ready());
    EXPECT_TRUE(text_holds(data_file_bytes(), player_line(2, PAD_A, 0))) << data_file_bytes();
    EXPECT_EQ(0, run.close());
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

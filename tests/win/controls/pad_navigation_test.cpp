// The launcher from the sofa, on gamecfg.exe as a player runs it: a pad
// of the DirectInput double, moved live by the test, and no keyboard or
// mouse input at all.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string>

#include "controller_test_support.h"
#include "controls.h"
#include "ctrl_cfg.h"
#include "main.h"
#include "win_test_support.h"
#include "text_holds.h"

namespace {

const GUID PAD = make_guid(0xCA, 3);
// A model that the database does not know: the built-in bindings, the hat
// for the directions, button 0 Select and button 1 Back.
const GUID PAD_MODEL = { 0x0D15EA5E, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
const DWORD ENGLISH = 9;
const int UP = 0, RIGHT = 9000, DOWN = 18000, LEFT = 27000;

std::string temp_path(const char *name)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

// What the player does with the pad (the scenario's first controller
// unless another is named): lines for the double's live input.
void pad_input(const std::string &fields, int controller = 0)
{
    FILE *file = fopen(temp_path("gamecfg_pad_live.txt").c_str(), "ab");
    ASSERT_TRUE(file);
    fprintf(file, "%d %s\n", controller, fields.c_str());
    fclose(file);
    HANDLE signal = CreateEventA(NULL, FALSE, FALSE, "gamecfg_dinput8_live");
    SetEvent(signal);
    CloseHandle(signal);
}

// A press as a thumb gives it: down a moment, then up.
void press_button(int button, int controller = 0)
{
    pad_input("b" + std::to_string(button) + "=128", controller);
    Sleep(60);
    pad_input("b" + std::to_string(button) + "=0", controller);
}

void push_hat(int direction)
{
    pad_input("pov=" + std::to_string(direction));
    Sleep(60);
    pad_input("pov=-1");
}

std::string class_of(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string text_of(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A control by its class, id and text, for failures.
std::string describe(HWND window)
{
    if (!window)
        return "nothing";
    return class_of(window) + " " + std::to_string(GetDlgCtrlID(window)) + " \"" + text_of(window) + "\" in " +
           class_of(GetParent(window));
}

DWORD project_number(const char *name)
{
    DWORD value = 0xDEAD;
    read_project_dword(name, &value);
    return value;
}

class pad_navigation : public ::testing::Test
{
protected:
    launcher_process launcher = {};
    HWND main = NULL;
    HWND tab = NULL;

    void SetUp() override
    {
        write_project_dword("Language", ENGLISH);
        for (const char *name : { "Player 1 Controller", "Player 2 Controller" })
            write_project_string(name, "");
        delete_data_file();
        DeleteFileA(temp_path("gamecfg_pad_live.txt").c_str());
        SetEnvironmentVariableA("GAMECFG_DINPUT8_LIVE", temp_path("gamecfg_pad_live.txt").c_str());
        write_scenario("");
        // Two screen modes to choose from.
        std::string display = temp_path("gamecfg_pad_d3d8.txt");
        FILE *file = fopen(display.c_str(), "w");
        ASSERT_TRUE(file);
        fputs("adapter Sofa Adapter\nvertex_shader 1.1\npixel_shader 1.1\n"
              "mode 800 600 60 22\nmode 1024 768 60 22\nmode 1280 1024 60 22\n", file);
        fclose(file);
        SetEnvironmentVariableA("GAMECFG_D3D8_SCENARIO", display.c_str());
    }
    void TearDown() override
    {
        kill_process(launcher);
        SetEnvironmentVariableA("GAMECFG_DINPUT8_LIVE", NULL);
    }

    void write_scenario(const std::string &more)
    {
        write_dinput8_scenario(controller_line("Sofa Pad", PAD, PAD_MODEL) + "axis 0 0 65535\naxis 4 0 65535\n" +
                               more);
    }

    // gamecfg.exe started and on its Display page.
    void start_launcher(void)
    {
        clear_dinput8_log();
        launcher = start_gamecfg();
        ASSERT_TRUE(launcher.started);
        main = wait_for_main_window(launcher, 30000);
        ASSERT_NE(nullptr, main);
        // The window shows before its controls are made.
        ASSERT_TRUE(wait_until([&] { return (tab = GetDlgItem(main, MAIN_TAB_CONTROL)) != NULL; }, 10000));
        ASSERT_TRUE(wait_until([&] { return page_control(5) != NULL; }, 10000)) << "no Display page";
        // The start is over (the page made whole) once the launcher's loop
        // answers; the pads may be open well before.
        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer))
            << "the launcher answers nothing";
    }
    // The same with the pad attached, its bindings in the file.
    void start(void)
    {
        ASSERT_NO_FATAL_FAILURE(start_launcher());
        ASSERT_TRUE(wait_until([&] { return file_exists(data_file_path()); }, 10000));
        // The pad's device is open once the launcher is in front.
        ASSERT_TRUE(wait_until([&] { return dinput8_log_has("SetEventNotification joystick set")
                                            && dinput8_log_has("Acquire joystick"); }, 10000))
            << dinput8_log();
    }

    HWND focus(void) { return focus_in_thread_of(main); }
    // The launcher's boxes up now, for failures.
    std::string boxes_up(void)
    {
        std::string texts;
        for (const foreign_box &box : find_process_boxes(launcher))
            texts += "\nbox up: " + box.text;
        return texts;
    }
    ::testing::AssertionResult focus_becomes(HWND control)
    {
        if (wait_until([&] { return focus() == control; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the focus is on " << describe(focus()) << ", not on "
                                             << describe(control) << boxes_up();
    }
    int page(void) { return (int) SendMessageA(tab, TCM_GETCURSEL, 0, 0); }
    // A control of the open page by its id.
    HWND page_control(int id)
    {
        HWND page = FindWindowExA(tab, NULL, NULL, NULL);
        while (page && class_of(page).find(" Page") == std::string::npos)
            page = FindWindowExA(tab, page, NULL, NULL);
        return page ? GetDlgItem(page, id) : NULL;
    }
    // Select opens the drop-down list, the hat moves one row in it and
    // button closes it: Select takes the row, Back leaves the list as it was.
    void move_in_list(HWND combo, int direction, int button)
    {
        press_button(0);
        ASSERT_TRUE(wait_until([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000));
        push_hat(direction);
        Sleep(200);
        press_button(button);
        ASSERT_TRUE(wait_until([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 5000));
    }
    void to_page(int index)
    {
        while (page() != index)
        {
            int before = page();
            push_hat(page() < index ? RIGHT : LEFT);
            ASSERT_TRUE(wait_until([&] { return page() != before; }, 5000)) << "no page change from " << before;
            ASSERT_EQ(tab, focus()) << "the focus left the tab strip";
        }
    }
    // The Display page's mode list, reached by Down from the adapter list:
    // the row it shows, its rows and the mode stored.
    struct mode_list
    {
        HWND list;
        int row;
        int rows;
        std::string stored;
    };
    void down_to_mode_list(mode_list *modes)
    {
        ASSERT_TRUE(focus_becomes(page_control(5)));
        push_hat(DOWN);
        modes->list = page_control(6);
        ASSERT_TRUE(focus_becomes(modes->list));
        modes->row = (int) SendMessageA(modes->list, CB_GETCURSEL, 0, 0);
        modes->rows = (int) SendMessageA(modes->list, CB_GETCOUNT, 0, 0);
        read_project_string("Resolution", &modes->stored);
    }
    // From a control of the open page down to another, one push at a time.
    void down_to(HWND control)
    {
        for (int presses = 0; focus() != control && presses < 8; presses++)
        {
            HWND before = focus();
            push_hat(DOWN);
            ASSERT_TRUE(wait_until([&] { return focus() != before; }, 5000)) << describe(before) << boxes_up();
        }
        ASSERT_TRUE(focus_becomes(control));
    }
    // The Controller Configuration window once it is in front with the
    // focus on its list, or NULL.
    HWND config_window_in_front(void)
    {
        HWND window = NULL;
        if (!wait_until([&] {
                std::vector<HWND> found = find_process_windows(launcher.info.dwProcessId, "CTRL_CFG_WINDOW", NULL);
                return (window = found.empty() ? NULL : found[0]) != NULL;
            }, 5000))
            return NULL;
        // Without a window manager a busy machine may take a while to make
        // it the active window.
        if (!wait_until([&] { return GetForegroundWindow() == window; }, 10000)
            || !wait_until([&] { return focus_in_thread_of(window) == GetDlgItem(window, ACTION_LIST); }, 5000))
            return NULL;
        return window;
    }
    // The action list's selected row.
    static int selected_row(HWND list)
    {
        return (int) SendMessageA(list, LVM_GETNEXTITEM, (WPARAM) -1, LVNI_SELECTED);
    }
    // On the Controllers page, the first player on the pad: down to
    // "Configure controls" and the window opened with Select, its list at
    // the row.
    void open_configuration(int row, HWND *window_out)
    {
        ASSERT_NO_FATAL_FAILURE(down_to(page_control(CONFIGURE_BUTTON)));
        press_button(0);
        HWND window = *window_out = config_window_in_front();
        ASSERT_NE(nullptr, window) << "no Configuration window in front: " << describe(GetForegroundWindow());
        HWND list = GetDlgItem(window, ACTION_LIST);
        for (int presses = 0; selected_row(list) != row && presses < 20; presses++)
        {
            int before = selected_row(list);
            push_hat(DOWN);
            ASSERT_TRUE(wait_until([&] { return selected_row(list) != before; }, 5000)) << "row " << before;
        }
        ASSERT_EQ(row, selected_row(list));
    }
    // Real keys go to the launcher's window: no window manager gives it the
    // X keyboard focus, so the test does, with the pointer over it too.
    void focus_for_keys(void)
    {
        RECT rect;
        GetWindowRect(main, &rect);
        xdotool("mousemove " + std::to_string(rect.left + 100) + " " + std::to_string(rect.top + 60));
        xdotool(std::string("search --sync --onlyvisible --name \"^") + text_of(main) + "$\" windowfocus --sync");
    }
    bool dropped(HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // Started, and up from the first control to the tab strip and along
    // it to the page.
    void start_on_page(int index)
    {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(focus_becomes(page_control(5)));
        push_hat(UP);
        ASSERT_TRUE(focus_becomes(tab));
        ASSERT_NO_FATAL_FAILURE(to_page(index));
    }
};

// The focus on the tab strip is drawn: Up from the page puts it around the
// chosen tab, which looks other than with the focus in the page, and it
// goes along the strip with the page.
TEST_F(pad_navigation, the_focus_on_the_tab_strip_is_drawn)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(focus_becomes(page_control(5)));
    RECT display = tab_item_rect(tab, 0), audio = tab_item_rect(tab, 1);
    std::vector<unsigned int> display_unfocused = settled_screen_pixels(display);
    ASSERT_FALSE(display_unfocused.empty());
    push_hat(UP);
    ASSERT_TRUE(focus_becomes(tab));
    EXPECT_TRUE(wait_until([&] { return screen_pixels(display) != display_unfocused; }, 3000))
        << "the focus on the strip is not drawn";

    push_hat(RIGHT);
    ASSERT_TRUE(wait_until([&] { return page() == 1; }, 5000));
    ASSERT_TRUE(focus_becomes(tab));
    std::vector<unsigned int> audio_focused = settled_screen_pixels(audio);
    ASSERT_FALSE(audio_focused.empty());
    push_hat(DOWN);
    ASSERT_TRUE(wait_until([&] { return focus() != tab; }, 5000));
    EXPECT_TRUE(wait_until([&] { return screen_pixels(audio) != audio_focused; }, 3000))
        << "the chosen tab looks the same with the focus and without it";
}

// Display page: adapter 5, resolution 6. Detail Level: options list 3.
// Language Selection: list 3. Controllers: controller list 7, type list 8,
// "Configure controls" 9.
TEST_F(pad_navigation, a_pad_alone_sets_up_the_game_and_starts_it)
{
    std::string trundle_log = test_program_folder() + "\\..\\trundle.log";
    DeleteFileA(trundle_log.c_str());
    start();

    // Display page: the screen mode from its drop-down list.
    mode_list at_start;
    ASSERT_NO_FATAL_FAILURE(down_to_mode_list(&at_start));
    HWND resolution = at_start.list;
    int mode = at_start.row, modes = at_start.rows;
    ASSERT_GE(modes, 2);
    std::string stored_mode = at_start.stored;
    ASSERT_NO_FATAL_FAILURE(move_in_list(resolution, mode == modes - 1 ? UP : DOWN, 0));
    std::string new_mode;
    EXPECT_TRUE(wait_until([&] { return read_project_string("Resolution", &new_mode) && new_mode != stored_mode; },
                           5000)) << stored_mode;
    EXPECT_NE(mode, (int) SendMessageA(resolution, CB_GETCURSEL, 0, 0));

    // Up to the tab strip, along it to the Detail Level page, down into its
    // options list, and "Dynamic Shadows" switched.
    push_hat(UP);
    ASSERT_TRUE(focus_becomes(page_control(5)));
    push_hat(UP);
    ASSERT_TRUE(focus_becomes(tab));
    to_page(2);
    push_hat(DOWN);
    ASSERT_TRUE(focus_becomes(page_control(3)));
    DWORD shadows = project_number("Dynamic Shadows");
    press_button(0);
    EXPECT_TRUE(wait_until([&] { return project_number("Dynamic Shadows") == 1 - shadows; }, 5000)) << shadows;

    // Language Selection: one row down is "Deutsch", and the window relabels.
    push_hat(UP);
    ASSERT_TRUE(focus_becomes(tab));
    to_page(4);
    push_hat(DOWN);
    HWND languages = page_control(3);
    ASSERT_TRUE(focus_becomes(languages));
    ASSERT_EQ(0, (int) SendMessageA(languages, LB_GETCURSEL, 0, 0));
    HWND run_game = GetDlgItem(main, MAIN_RUN_GAME_BUTTON);
    push_hat(DOWN);
    EXPECT_TRUE(wait_until([&] { return text_of(run_game) != "Run Game"; }, 5000));
    EXPECT_EQ(1, (int) SendMessageA(languages, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(7u, project_number("Language"));

    // Right to "Run Game" (beside the middle of the tall list), up to "OK"
    // and the strip, left to the Controllers page.
    push_hat(RIGHT);
    ASSERT_TRUE(focus_becomes(run_game));
    push_hat(UP);
    ASSERT_TRUE(focus_becomes(GetDlgItem(main, MAIN_OK_BUTTON)));
    push_hat(UP);
    ASSERT_TRUE(focus_becomes(tab));
    to_page(3);

    // The first player takes the pad from the controller list, then
    // opens the Controller Configuration window.
    push_hat(DOWN);
    ASSERT_TRUE(focus_becomes(page_control(PLAYER_LIST)));
    push_hat(DOWN);
    HWND controllers = page_control(CONTROLLER_LIST);
    ASSERT_TRUE(focus_becomes(controllers));
    ASSERT_NO_FATAL_FAILURE(move_in_list(controllers, DOWN, 0));
    ASSERT_TRUE(wait_until([&] { return SendMessageA(controllers, CB_GETCURSEL, 0, 0) == 1; }, 5000));
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(page_control(CONTROLLER_TYPE_LIST)) != FALSE; }, 5000));
    push_hat(DOWN);
    ASSERT_TRUE(focus_becomes(page_control(CONTROLLER_TYPE_LIST)));
    push_hat(DOWN);
    HWND configure = page_control(CONFIGURE_BUTTON);
    ASSERT_TRUE(focus_becomes(configure));
    // Down to "Accelerate" (row 6), a capture started with Select, and
    // button 3 taken; the Select that started it is not.
    HWND window = NULL;
    ASSERT_NO_FATAL_FAILURE(open_configuration(6, &window));
    HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
    press_button(0);
    ASSERT_TRUE(wait_until([&] { return !IsWindowEnabled(assign); }, 5000)) << "no capture started";
    Sleep(300);
    press_button(3);
    ASSERT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 5000)) << "the capture did not end";
    // The launcher's own device (non-exclusive, background) was let go
    // before the capture made its exclusive one.
    std::string log = dinput8_log();
    size_t capture_device = log.find("SetCooperativeLevel joystick flags=5 ");
    size_t released = log.rfind("Release joystick", capture_device);
    ASSERT_NE(std::string::npos, capture_device) << log;
    EXPECT_NE(std::string::npos, released) << log;
    size_t opened = log.rfind("SetCooperativeLevel joystick flags=10 ", capture_device);
    EXPECT_NE(std::string::npos, opened) << log;
    EXPECT_GT(released, opened) << log;

    // Back closes the window, which writes the binding.
    press_button(1);
    ASSERT_TRUE(wait_until([&] { return !IsWindow(window); }, 5000)) << "the window stayed open";
    std::string accelerate;
    ASSERT_TRUE(wait_until([&] {
        std::string file = data_file_bytes();
        size_t pad_map = file.find(file_guid(PAD));
        size_t at = pad_map == std::string::npos ? pad_map : file.find("\"Accelerate\"=", pad_map);
        accelerate = at == std::string::npos ? "" : file.substr(at, file.find("\r\n", at) - at);
        return accelerate.size() > 5 && accelerate.substr(accelerate.size() - 5) == "=12:3";
    }, 5000)) << accelerate;

    // Back in the main window at "Configure controls": right to "Run Game",
    // and Select starts the game.
    ASSERT_TRUE(focus_becomes(configure));
    push_hat(RIGHT);
    ASSERT_TRUE(focus_becomes(run_game));
    press_button(0);
    EXPECT_TRUE(wait_until([&] { return file_exists(trundle_log); }, 10000)) << "the game did not start";
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

// Back on the main window does nothing: the launcher stays open.
TEST_F(pad_navigation, back_on_the_main_window_leaves_it_open)
{
    start();
    HWND adapter = page_control(5);
    ASSERT_TRUE(focus_becomes(adapter));
    press_button(1);
    Sleep(1000);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(launcher.info.hProcess, 0));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(adapter, focus());
    EXPECT_TRUE(find_process_boxes(launcher).empty());
}

// A stick bound to the directions, noisy at rest, moves nothing; pushed
// beyond half its travel it moves the focus once.
TEST_F(pad_navigation, a_noisy_stick_at_rest_moves_nothing)
{
    start();
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(0, wait_for_exit(launcher, 15000));
    std::string file = data_file_bytes();
    const char *hat[] = { "\"User Interface - Up\"=\"POV (Up)\"=10:-1", "\"User Interface - Down\"=\"POV (Down)\"=11:-1",
                          "\"User Interface - Left\"=\"POV (Left)\"=8:-1", "\"User Interface - Right\"=\"POV (Right)\"=9:-1" };
    const char *stick[] = { "\"User Interface - Up\"=\"Y Axis -\"=1:0", "\"User Interface - Down\"=\"Y Axis +\"=1:1",
                            "\"User Interface - Left\"=\"X Axis -\"=0:0", "\"User Interface - Right\"=\"X Axis +\"=0:1" };
    for (int i = 0; i < 4; i++)
        for (size_t at; (at = file.find(hat[i])) != std::string::npos;)
            file.replace(at, strlen(hat[i]), stick[i]);
    ASSERT_TRUE(write_file_bytes(data_file_path(), file));

    write_scenario("noise x 6000\nnoise y 6000\nstate x=36000 y=30000\n");
    start();
    HWND adapter = page_control(5);
    ASSERT_TRUE(focus_becomes(adapter));
    Sleep(1500);
    EXPECT_EQ(adapter, focus()) << "the resting stick moved the focus";
    EXPECT_EQ(0, page());
    EXPECT_GT(dinput8_log_count("GetDeviceData joystick"), 10u) << "the noise was not read";

    pad_input("y=65535");
    EXPECT_TRUE(focus_becomes(page_control(6)));
    pad_input("y=32767");
    Sleep(500);
    EXPECT_EQ(page_control(6), focus()) << "one push moved it more than once";
}

// While another window is in front the pad moves nothing, and its device
// is released; back in front, the pad works again.
TEST_F(pad_navigation, a_pad_moves_nothing_while_another_window_is_in_front)
{
    start();
    HWND adapter = page_control(5);
    ASSERT_TRUE(focus_becomes(adapter));
    HWND other = CreateWindowExA(0, "STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                 NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, other);
    SetForegroundWindow(other);
    ASSERT_TRUE(pump_until([&] { return GetForegroundWindow() == other; }, 5000));
    ASSERT_TRUE(pump_until([&] { return dinput8_log_has("Release joystick"); }, 5000)) << "the device stayed open";
    push_hat(DOWN);
    pump_messages(1000);

    clear_dinput8_log();
    SetForegroundWindow(main);
    ASSERT_TRUE(pump_until([&] { return dinput8_log_has("Acquire joystick"); }, 5000)) << "not opened again";
    EXPECT_TRUE(focus_becomes(adapter)) << "the pad moved the focus while the launcher was behind";
    push_hat(DOWN);
    EXPECT_TRUE(focus_becomes(page_control(6)));
    DestroyWindow(other);
}

} // namespace

namespace {

// "Load Default Mapping" shows a box with "OK" alone: Back leaves it (it
// has no cancel), Select presses "OK"; the focus is back on the button.
TEST_F(pad_navigation, a_box_is_answered_by_select)
{
    ASSERT_NO_FATAL_FAILURE(start_on_page(3));
    HWND load_defaults = page_control(LOAD_DEFAULTS_BUTTON);
    for (int presses = 0; focus() != load_defaults && presses < 6; presses++)
    {
        HWND before = focus();
        push_hat(DOWN);
        ASSERT_TRUE(wait_until([&] { return focus() != before; }, 5000)) << describe(before);
    }
    ASSERT_TRUE(focus_becomes(load_defaults));
    press_button(0);
    foreign_box box;
    ASSERT_TRUE(wait_for_process_box(launcher, 5000, &box));
    press_button(1);
    Sleep(500);
    EXPECT_FALSE(find_process_boxes(launcher).empty()) << "Back closed a box that has no cancel";
    press_button(0);
    EXPECT_TRUE(wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000)) << box.text;
    EXPECT_TRUE(focus_becomes(load_defaults));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

} // namespace

namespace {

// A pad plugged in while the launcher is open drives it as soon as the
// controllers have been listed again.
TEST_F(pad_navigation, a_pad_plugged_in_later_drives_the_launcher)
{
    write_dinput8_scenario("");
    ASSERT_NO_FATAL_FAILURE(start_launcher());
    HWND adapter = page_control(5);
    ASSERT_TRUE(focus_becomes(adapter));

    write_scenario("");
    PostMessageA(main, WM_DEVICECHANGE, 0x0007 /* DBT_DEVNODES_CHANGED */, 0);
    ASSERT_TRUE(wait_until([&] { return dinput8_log_has("Acquire joystick"); }, 10000)) << dinput8_log();
    push_hat(DOWN);
    EXPECT_TRUE(focus_becomes(page_control(6)));
}

// A direction held repeats, as a key does, and stops when let go.
TEST_F(pad_navigation, a_held_direction_repeats)
{
    ASSERT_NO_FATAL_FAILURE(start_on_page(3));
    push_hat(DOWN);
    ASSERT_TRUE(focus_becomes(page_control(PLAYER_LIST)));
    // The page's controls top to bottom: the player and controller lists
    // (the type list is off for the keyboard), then the two buttons; one
    // press and two repeats reach the last.
    pad_input("pov=18000");
    EXPECT_TRUE(focus_becomes(page_control(LOAD_DEFAULTS_BUTTON)));
    pad_input("pov=-1");
    Sleep(500);
    EXPECT_EQ(page_control(LOAD_DEFAULTS_BUTTON), focus());
}

} // namespace

namespace {

// Back closes an open drop-down list as it was: the row moved to is not
// taken and nothing is written.
TEST_F(pad_navigation, back_closes_an_open_list_unchanged)
{
    start();
    mode_list at_start;
    ASSERT_NO_FATAL_FAILURE(down_to_mode_list(&at_start));
    HWND resolution = at_start.list;
    int mode = at_start.row, modes = at_start.rows;
    std::string stored_mode = at_start.stored;
    ASSERT_NO_FATAL_FAILURE(move_in_list(resolution, mode == modes - 1 ? UP : DOWN, 1));
    Sleep(300);
    EXPECT_EQ(mode, (int) SendMessageA(resolution, CB_GETCURSEL, 0, 0));
    std::string now;
    read_project_string("Resolution", &now);
    EXPECT_EQ(stored_mode, now);
    EXPECT_EQ(resolution, focus());
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(launcher.info.hProcess, 0)) << "Back closed the launcher";
}

} // namespace

namespace {

// A direction held as the pad's device opens (the pad was held down as the
// launcher came to the front) moves nothing, however long it stays held
// and whatever else the pad reports meanwhile; let go and pushed again, it
// moves the focus once.
TEST_F(pad_navigation, a_direction_held_as_the_pad_opens_acts_only_once_let_go)
{
    write_scenario("noise x 3000\nstate pov=18000\n");
    start();
    HWND adapter = page_control(5);
    ASSERT_TRUE(focus_becomes(adapter));
    Sleep(1500);
    EXPECT_EQ(adapter, focus()) << "the held direction moved the focus";
    EXPECT_GT(dinput8_log_count("GetDeviceData joystick"), 10u) << "the noise was not read";
    pad_input("pov=-1");
    Sleep(300);
    EXPECT_EQ(adapter, focus());
    push_hat(DOWN);
    EXPECT_TRUE(focus_becomes(page_control(6)));
    Sleep(500);
    EXPECT_EQ(page_control(6), focus());
}

// The control just captured for a "User Interface" action is still held
// as the capture ends: it does not act, not while held and not when let
// go. Captured for Select (row 4) it would start another capture; for
// Down (row 1) it would move the row.
TEST_F(pad_navigation, a_control_captured_for_the_user_interface_does_not_act_as_it_is_let_go)
{
    struct captured_case
    {
        int row;
        const char *action;
    };
    const captured_case cases[] = { { 4, "Select" }, { 1, "Down" } };
    for (const captured_case &c : cases)
    {
        SCOPED_TRACE(c.action);
        // A new start, with none of the last one's pad input to read.
        kill_process(launcher);
        delete_data_file();
        DeleteFileA(temp_path("gamecfg_pad_live.txt").c_str());
        write_project_string("Player 1 Controller", guid_text(PAD).c_str());
        write_scenario("noise x 3000\n");
        ASSERT_NO_FATAL_FAILURE(start_on_page(3));
        push_hat(DOWN);
        HWND window = NULL;
        ASSERT_NO_FATAL_FAILURE(open_configuration(c.row, &window));
        HWND assign = GetDlgItem(window, ASSIGN_BUTTON);
        HWND list = GetDlgItem(window, ACTION_LIST);
        press_button(0);
        ASSERT_TRUE(wait_until([&] { return !IsWindowEnabled(assign); }, 5000)) << "no capture started";
        Sleep(300);
        pad_input("b3=128");
        ASSERT_TRUE(wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 5000)) << "the capture did not end";
        Sleep(1000);
        EXPECT_NE(FALSE, IsWindowEnabled(assign)) << "a second capture started while the control was held";
        EXPECT_EQ(c.row, selected_row(list)) << "the row moved while the control was held";
        pad_input("b3=0");
        Sleep(1000);
        EXPECT_NE(FALSE, IsWindowEnabled(assign)) << "a second capture started as the control was let go";
        EXPECT_EQ(c.row, selected_row(list)) << "the row moved as the control was let go";

        // Back closes the window, which writes the binding.
        press_button(1);
        ASSERT_TRUE(wait_until([&] { return !IsWindow(window); }, 5000)) << "the window stayed open";
        const std::string line = std::string("\"User Interface - ") + c.action + "\"=\"Button 3\"=12:3\r\n";
        EXPECT_TRUE(wait_until([&] { return data_file_bytes().find(line) != std::string::npos; }, 5000))
            << data_file_bytes();
    }
}

} // namespace

namespace {

// A drop-down list opened by the pad and closed with the keyboard (a new
// mode taken), then opened with the keyboard and closed by the pad's
// Back: Back leaves the row the list showed as it opened, the one stored.
TEST_F(pad_navigation, back_restores_the_row_the_list_showed_as_it_opened)
{
    start();
    mode_list at_start;
    ASSERT_NO_FATAL_FAILURE(down_to_mode_list(&at_start));
    HWND resolution = at_start.list;
    int mode = at_start.row, modes = at_start.rows;
    std::string stored_mode = at_start.stored;
    ASSERT_NO_FATAL_FAILURE(focus_for_keys());

    press_button(0);
    ASSERT_TRUE(wait_until([&] { return dropped(resolution); }, 5000));
    xdotool(mode == modes - 1 ? "key Up Return" : "key Down Return");
    ASSERT_TRUE(wait_until([&] { return !dropped(resolution); }, 5000));
    std::string chosen_mode;
    ASSERT_TRUE(wait_until([&] { return read_project_string("Resolution", &chosen_mode) && chosen_mode != stored_mode; },
                           5000)) << stored_mode;
    int chosen = (int) SendMessageA(resolution, CB_GETCURSEL, 0, 0);
    ASSERT_NE(mode, chosen);

    xdotool("key F4");
    ASSERT_TRUE(wait_until([&] { return dropped(resolution); }, 5000)) << "F4 did not open the list";
    press_button(1);
    ASSERT_TRUE(wait_until([&] { return !dropped(resolution); }, 5000)) << "Back did not close the list";
    Sleep(300);
    EXPECT_EQ(chosen, (int) SendMessageA(resolution, CB_GETCURSEL, 0, 0)) << "a row of an earlier opening";
    std::string now;
    read_project_string("Resolution", &now);
    EXPECT_EQ(chosen_mode, now);
}

// The first player's pad ("Couch Pad") unplugged while the controller
// list is open from another pad: the listing closes the list on the new
// entries, and Back then brings back no row of the old list (the row of
// "Couch Pad" is "Den Pad" now, while the player is on the keyboard).
TEST_F(pad_navigation, a_listing_closes_an_open_list_and_back_restores_nothing_of_the_old_one)
{
    const GUID COUCH = make_guid(0xC0C4, 4), DEN = make_guid(0xDE, 5);
    write_project_string("Player 1 Controller", guid_text(COUCH).c_str());
    write_scenario(controller_line("Couch Pad", COUCH, PAD_MODEL) + controller_line("Den Pad", DEN, PAD_MODEL));
    ASSERT_NO_FATAL_FAILURE(start_on_page(3));
    push_hat(DOWN);
    ASSERT_TRUE(focus_becomes(page_control(PLAYER_LIST)));
    push_hat(DOWN);
    HWND controllers = page_control(CONTROLLER_LIST);
    ASSERT_TRUE(focus_becomes(controllers));
    ASSERT_EQ(2, (int) SendMessageA(controllers, CB_GETCURSEL, 0, 0));
    press_button(0);
    ASSERT_TRUE(wait_until([&] { return dropped(controllers); }, 5000));

    clear_dinput8_log();
    write_scenario(controller_line("Den Pad", DEN, PAD_MODEL));
    PostMessageA(main, WM_DEVICECHANGE, 0x0007 /* DBT_DEVNODES_CHANGED */, 0);
    ASSERT_TRUE(wait_until([&] { return SendMessageA(controllers, CB_GETCOUNT, 0, 0) == 3; }, 10000));
    EXPECT_TRUE(wait_until([&] { return !dropped(controllers); }, 5000)) << "the list stayed open on the old entries";
    // The pad left is opened again after the listing.
    ASSERT_TRUE(wait_until([&] { return dinput8_log_has("Acquire joystick"); }, 5000)) << dinput8_log();
    press_button(1);
    Sleep(500);
    EXPECT_EQ(0, (int) SendMessageA(controllers, CB_GETCURSEL, 0, 0)) << "a row of the old list";
    EXPECT_FALSE(dropped(controllers));
    EXPECT_TRUE(text_holds(data_file_bytes(), std::string("PLAYER 1") + KEYBOARD_PLAYER_LINE))
        << data_file_bytes();
}

} // namespace

namespace {

// In the Controller Configuration window Left and Right from the list go
// to its buttons, Up back to the list; "Remove Mapping" reached so
// removes the selected row's binding.
TEST_F(pad_navigation, left_and_right_from_the_action_list_reach_its_buttons)
{
    ASSERT_NO_FATAL_FAILURE(start_on_page(3));
    push_hat(DOWN);
    HWND window = NULL;
    ASSERT_NO_FATAL_FAILURE(open_configuration(0, &window));
    HWND list = GetDlgItem(window, ACTION_LIST);
    auto focus_here = [&](HWND control) {
        return wait_until([&] { return focus_in_thread_of(window) == control; }, 5000);
    };
    push_hat(LEFT);
    EXPECT_TRUE(focus_here(GetDlgItem(window, ASSIGN_BUTTON))) << describe(focus_in_thread_of(window));
    push_hat(UP);
    ASSERT_TRUE(focus_here(list)) << describe(focus_in_thread_of(window));
    push_hat(RIGHT);
    ASSERT_TRUE(focus_here(GetDlgItem(window, REMOVE_BUTTON))) << describe(focus_in_thread_of(window));
    press_button(0);
    Sleep(300);
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    push_hat(UP);
    EXPECT_TRUE(focus_here(list)) << describe(focus_in_thread_of(window));
    EXPECT_EQ(0, selected_row(list));

    press_button(1);
    ASSERT_TRUE(wait_until([&] { return !IsWindow(window); }, 5000)) << "the window stayed open";
    EXPECT_TRUE(wait_until([&] {
        return data_file_bytes().find("\t\t\"Accelerate\"=\"UNMAPPED\"=-1:-1\r\n") != std::string::npos;
    }, 5000)) << data_file_bytes();
}

} // namespace

namespace {

// The double's timed steps are what the pad does by itself at their time,
// as real hardware signals every change: the launcher, which never polls
// its pads, sees the hat pushed down and let go by the scenario alone.
TEST_F(pad_navigation, a_timed_step_of_the_pad_reaches_the_launcher_without_a_poll)
{
    write_scenario("state after 1500 ms pov=18000\nstate after 1600 ms pov=-1\n");
    start();
    ASSERT_TRUE(focus_becomes(page_control(5)));
    EXPECT_TRUE(wait_until([&] { return focus() == page_control(6); }, 10000))
        << "the focus is on " << describe(focus()) << "\n" << dinput8_log();
    EXPECT_TRUE(dinput8_log_has("State step 1 reached at poll 0")) << dinput8_log();
}

} // namespace

namespace {

// A player with a pad alone is never left with something he cannot answer
// or leave: boxes at start-up, during a capture or with the pad just
// plugged in, a capture of the keyboard, the launcher behind another
// window.
class pad_never_stuck : public pad_navigation
{
protected:
    HWND window = NULL;
    HWND list = NULL;
    HWND assign = NULL;

    // The first player's pad (or keyboard) chosen before the start.
    void choose_for_first_player(const GUID *unit)
    {
        write_project_string("Player 1 Controller", unit ? guid_text(*unit).c_str() : "");
    }
    // From the start to the first player's Configuration window, on its
    // first row, by the pad alone.
    void open_first_players_configuration(void)
    {
        ASSERT_NO_FATAL_FAILURE(start_on_page(3));
        ASSERT_NO_FATAL_FAILURE(open_configuration(0, &window));
        list = GetDlgItem(window, ACTION_LIST);
        assign = GetDlgItem(window, ASSIGN_BUTTON);
    }
    int row(void) { return selected_row(list); }
    // Select on the row: the capture starts once it is let go.
    void start_capture(void)
    {
        press_button(0);
        ASSERT_TRUE(wait_until([&] { return !IsWindowEnabled(assign); }, 5000)) << "no capture started";
    }
    bool capture_over(void)
    {
        return wait_until([&] { return IsWindowEnabled(assign) != FALSE; }, 5000);
    }
    ::testing::AssertionResult box_shown(const std::string &text)
    {
        foreign_box box;
        if (!wait_for_process_box(launcher, 10000, &box))
            return ::testing::AssertionFailure() << "no box";
        if (box.text.find(text) == std::string::npos)
            return ::testing::AssertionFailure() << "the box says " << box.text;
        return ::testing::AssertionSuccess();
    }
    bool boxes_gone(void)
    {
        return wait_until([&] { return find_process_boxes(launcher).empty(); }, 5000);
    }
    // The pad's device opened (again) since the log was cleared.
    bool pad_opened(void)
    {
        return wait_until([&] { return dinput8_log_has("Acquire joystick"); }, 10000);
    }
};

// The start-up's warning about a damaged data file comes before the main
// window is done: the pad answers it, and then drives the launcher.
TEST_F(pad_never_stuck, a_start_up_box_is_answered_by_the_pad)
{
    ASSERT_TRUE(write_file_bytes(data_file_path(), "no controller data here\r\n"));
    clear_dinput8_log();
    launcher = start_gamecfg();
    ASSERT_TRUE(launcher.started);
    ASSERT_TRUE(box_shown("Error in controller data file"));
    ASSERT_TRUE(pad_opened()) << dinput8_log();
    press_button(0);
    EXPECT_TRUE(boxes_gone()) << "Select left the box up";
    main = wait_for_main_window(launcher, 30000);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(wait_until([&] { return (tab = GetDlgItem(main, MAIN_TAB_CONTROL)) != NULL; }, 10000));
    ASSERT_TRUE(wait_until([&] { return page_control(5) != NULL; }, 10000));
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer));
    HWND before = NULL;
    ASSERT_TRUE(wait_until([&] { return (before = focus()) != NULL; }, 5000));
    push_hat(DOWN);
    EXPECT_TRUE(wait_until([&] { return focus() != before && focus() != NULL; }, 5000))
        << "the pad moves nothing from " << describe(before);
}

// The pad pulled out and plugged in again while a box is up (the listing
// waits for the box) answers the box.
TEST_F(pad_never_stuck, a_pad_plugged_in_again_while_a_box_is_up_answers_it)
{
    ASSERT_NO_FATAL_FAILURE(start());
    SendMessageA(tab, TCM_SETCURFOCUS, 3, 0);
    ASSERT_TRUE(wait_until([&] { return page_control(LOAD_DEFAULTS_BUTTON) != NULL; }, 5000));
    PostMessageA(page_control(LOAD_DEFAULTS_BUTTON), BM_CLICK, 0, 0);
    foreign_box box;
    ASSERT_TRUE(wait_for_process_box(launcher, 5000, &box));

    clear_dinput8_log();
    pad_input("attached=0");
    PostMessageA(main, WM_DEVICECHANGE, 0x0007 /* DBT_DEVNODES_CHANGED */, 0);
    ASSERT_TRUE(wait_until([&] { return dinput8_log_has("Release joystick"); }, 5000))
        << "the pad pulled out kept its device\n" << dinput8_log();
    clear_dinput8_log();
    pad_input("attached=1");
    PostMessageA(main, WM_DEVICECHANGE, 0x0007 /* DBT_DEVNODES_CHANGED */, 0);
    ASSERT_TRUE(pad_opened()) << "the pad was not opened while the box is up\n" << dinput8_log();
    press_button(0);
    EXPECT_TRUE(boxes_gone()) << box.text;
}

// A pad plugged in while another program is in front opens once the
// launcher comes to the front.
TEST_F(pad_never_stuck, a_pad_plugged_in_behind_another_window_drives_the_launcher_in_front)
{
    write_dinput8_scenario("");
    ASSERT_NO_FATAL_FAILURE(start_launcher());
    HWND adapter = page_control(5);
    ASSERT_TRUE(focus_becomes(adapter));
    HWND other = CreateWindowExA(0, "STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                 NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, other);
    SetForegroundWindow(other);
    ASSERT_TRUE(pump_until([&] { return GetForegroundWindow() == other; }, 5000));

    write_scenario("");
    PostMessageA(main, WM_DEVICECHANGE, 0x0007 /* DBT_DEVNODES_CHANGED */, 0);
    ASSERT_TRUE(pump_until([&] { return data_file_bytes().find(file_guid(PAD)) != std::string::npos; }, 10000))
        << "the pad was not listed";
    pump_messages(300);
    EXPECT_FALSE(dinput8_log_has("Acquire joystick")) << "opened behind another window";

    SetForegroundWindow(main);
    ASSERT_TRUE(pump_until([&] { return dinput8_log_has("Acquire joystick"); }, 10000))
        << "not opened in front\n" << dinput8_log();
    push_hat(DOWN);
    EXPECT_TRUE(focus_becomes(page_control(6)));
    DestroyWindow(other);
}

// Back cancels a capture of the keyboard, as Escape does; the window
// stays, the binding as it was.
TEST_F(pad_never_stuck, back_cancels_a_keyboard_capture)
{
    ASSERT_NO_FATAL_FAILURE(open_first_players_configuration());
    std::string before = data_file_bytes();
    ASSERT_NO_FATAL_FAILURE(start_capture());
    Sleep(300);
    press_button(1);
    EXPECT_TRUE(capture_over()) << "Back left the capture running";
    Sleep(500);
    EXPECT_TRUE(IsWindow(window)) << "Back closed the window too";
    EXPECT_TRUE(find_process_boxes(launcher).empty());
    // OK writes the file; nothing in it changed.
    PostMessageA(window, WM_COMMAND, OK_BUTTON, 0);
    ASSERT_TRUE(wait_until([&] { return !IsWindow(window); }, 5000));
    Sleep(300);
    EXPECT_EQ(before, data_file_bytes());
}

// With two pads, the other pad's Back cancels a capture of the first; the
// first pad's own Back is a binding like any button.
TEST_F(pad_never_stuck, another_pads_back_cancels_a_joystick_capture)
{
    const GUID other_pad = make_guid(0xCA, 4);
    write_scenario(controller_line("Sofa Pad", other_pad, PAD_MODEL) + "axis 0 0 65535\naxis 4 0 65535\n");
    choose_for_first_player(&PAD);
    ASSERT_NO_FATAL_FAILURE(open_first_players_configuration());
    int before = row();
    ASSERT_NO_FATAL_FAILURE(start_capture());
    Sleep(300);
    press_button(1, 1);
    EXPECT_TRUE(capture_over()) << "the other pad's Back left the capture running";
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(before, row());

    ASSERT_NO_FATAL_FAILURE(start_capture());
    Sleep(300);
    press_button(1);
    EXPECT_TRUE(capture_over());
    Sleep(500);
    EXPECT_TRUE(IsWindow(window)) << "the captured Back closed the window";
    PostMessageA(window, WM_COMMAND, OK_BUTTON, 0);
    ASSERT_TRUE(wait_until([&] { return !IsWindow(window); }, 5000));
    EXPECT_TRUE(wait_until([&] {
        std::string file = data_file_bytes();
        size_t map = file.find(file_guid(PAD));
        return map != std::string::npos && count_of(file.substr(map, file.find("\t\t}", map) - map), "=12:1\r\n") == 2;
    }, 5000)) << data_file_bytes();
}

// The boxes of a joystick capture, with the pad alone: each is answered by
// the pad (by the release of Select, which the capture would otherwise
// take); a capture that can go on goes on.
TEST_F(pad_never_stuck, the_boxes_of_a_joystick_capture_are_answered_by_its_pad)
{
    struct capture_box_case
    {
        const char *scenario;
        // The pad pulled out while the capture waits, and plugged in again
        // once the box is up.
        bool pulled_out;
        const char *text;
        bool capture_goes_on;
    };
    const capture_box_case cases[] = {
        { "slider 24\n", false, "Unknown axis passed into callback function", true },
        // Another program holds the pad exclusively.
        { "fail exclusive_acquire 0x80070005\n", false, "Failed to acquire device (0x80070005)", false },
        { "", true, "Failed to acquire device (0x80040209)", false },
    };
    for (const capture_box_case &c : cases)
    {
        SCOPED_TRACE(c.text);
        kill_process(launcher);
        DeleteFileA(temp_path("gamecfg_pad_live.txt").c_str());
        delete_data_file();
        write_scenario(c.scenario);
        choose_for_first_player(&PAD);
        ASSERT_NO_FATAL_FAILURE(open_first_players_configuration());
        std::string before = data_file_bytes();
        ASSERT_NO_FATAL_FAILURE(start_capture());
        if (c.pulled_out)
        {
            Sleep(300);
            pad_input("attached=0");
        }
        ASSERT_TRUE(box_shown(c.text));
        if (c.pulled_out)
        {
            clear_dinput8_log();
            pad_input("attached=1");
            PostMessageA(main, WM_DEVICECHANGE, 0x0007 /* DBT_DEVNODES_CHANGED */, 0);
            ASSERT_TRUE(pad_opened()) << dinput8_log();
        }
        press_button(0);
        ASSERT_TRUE(boxes_gone()) << "the pad left the box up";
        if (c.capture_goes_on)
        {
            Sleep(300);
            EXPECT_FALSE(IsWindowEnabled(assign)) << "the capture took the release of Select";
            press_button(3);
        }
        EXPECT_TRUE(capture_over());
        EXPECT_TRUE(IsWindow(window));
        press_button(1);
        ASSERT_TRUE(wait_until([&] { return !IsWindow(window); }, 5000)) << "Back left the window open";
        if (c.capture_goes_on)
        {
            EXPECT_TRUE(wait_until([&] {
                std::string file = data_file_bytes();
                size_t map = file.find(file_guid(PAD));
                return map != std::string::npos && file.find("=12:3\r\n", map) != std::string::npos;
            }, 5000)) << data_file_bytes();
        }
    }
}

// The Configuration window closed by a message sent from another program
// (an accessibility tool) while the pad's input waits in the queue: the
// pad still drives the launcher afterwards.
TEST_F(pad_never_stuck, a_window_closed_from_outside_leaves_the_pad_working)
{
    ASSERT_NO_FATAL_FAILURE(open_first_players_configuration());
    // The launcher's thread held up a moment (a busy machine): the pad's
    // input, then the close, arrive while it is not looking.
    ASSERT_NE((DWORD) -1, SuspendThread(launcher.info.hThread));
    clear_dinput8_log();
    pad_input("b5=128");
    EXPECT_TRUE(wait_until([&] { return dinput8_log_has("Live input 0 b5=128"); }, 5000));
    Sleep(300);
    std::thread closer([&] {
        DWORD_PTR result;
        SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &result);
    });
    Sleep(300);
    ResumeThread(launcher.info.hThread);
    closer.join();
    ASSERT_TRUE(wait_until([&] { return !IsWindow(window); }, 5000)) << "the window stayed";
    pad_input("b5=0");
    // Wherever the focus settles, Up moves it.
    HWND settled = NULL;
    ASSERT_TRUE(wait_until([&] {
        HWND now = focus();
        if (now != settled || !now)
        {
            settled = now;
            return false;
        }
        Sleep(300);
        return focus() == settled;
    }, 5000));
    push_hat(UP);
    EXPECT_TRUE(wait_until([&] { return focus() != settled && focus() != NULL; }, 5000))
        << "the pad no longer drives the launcher from " << describe(settled);
}

} // namespace

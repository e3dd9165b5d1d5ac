// The Controller Configuration window and the input capture, with the
// launcher started in this process and DirectInput played by the test
// double. A driver thread works the window with real keys while this
// thread runs the window's loop.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "capture.h"
#include "controller_test_support.h"
#include "controls.h"
#include "ctrl_cfg.h"
#include "ctrl_db.h"
#include "launcher_window.h"
#include "LANGUAGE.h"
#include "win_test_support.h"
#include "string_ids.h"
#include "boxes.h"
#include "texts.h"
#include "font.h"

namespace {


// Checks what the Controller Configuration window shows, stores and refuses, by working it with
// keys and messages and then comparing list texts, screen pixels, the action maps, the recorded
// boxes and the double's log. configure starts a driver thread with the test's steps and opens the
// window on the test's own thread, which stays inside until the window closes. The steps therefore
// have to end by closing it, and they hand their findings back through locals. Tests that need
// scripted input write the scenario before the capture that plays it begins.
const GUID UNKNOWN_MODEL = { 0x0BADF00D, 0, 0, { 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44 } };
const GUID STICK = make_guid(0xC1, 3);

// Joins the line for STICK, the list of its controls and the script, in that order. By default the
// stick has an axis at offset 0 with the range 0 to 65535 and one at offset 4 that gives no range
// of its own, a difference some of the joystick cases are about.
std::string stick_scenario(const std::string &script, const std::string &objects = "axis 0 0 65535\naxis 4\n")
{
    return "controller \"Stick\" " + guid_text(STICK) + " " + guid_text(UNKNOWN_MODEL) + "\n" + objects + script;
}

// The capture flags are ordinary bools that the launcher's thread changes while the driver thread
// polls them. Reading through volatile makes each poll load the flag again, where the compiler
// could otherwise keep one copy for the whole wait.
volatile bool &running_flag(bool &flag)
{
    return *(volatile bool *) &flag;
}

// Opens the window for the player's keyboard (joystick NULL) or joystick
// and runs the steps on the driver while it is open.
void configure(const GUID *joystick, int player, const std::function<void(HWND)> &steps, int milliseconds = 20000)
{
    // The driver must be running before run_controller_configuration is called, since that call
    // keeps this thread busy until the window is gone. The time limit covers all the steps
    // together, so a test with many captures has to pass a larger one.
    ui_driver driver([&] {
        HWND window = wait_for_config_window(5000);
        if (!window)
        {
            // Without a window the steps would press real keys into whatever has the focus, so the
            // failure is recorded and they are skipped.
            ADD_FAILURE() << "no Controller Configuration window";
            return;
        }
        steps(window);
    }, milliseconds);
    run_controller_configuration(joystick, player);
}

HWND item(HWND window, int id)
{
    return GetDlgItem(window, id);
}

// A list view keeps the selection mark apart from the selected state of its rows; it is -1 while
// no row has been marked.
int selection_mark(HWND window)
{
    return (int) SendMessageA(item(window, ACTION_LIST), LVM_GETSELECTIONMARK, 0, 0);
}

// Selects a row with the keyboard, as a player would.
void select_row(HWND window, int row)
{
    // Home makes the count independent of the row selected before: row 3 is Home and three times
    // Down. The keys go to the window with the focus, so the list must have it; after a click on a
    // button, mark_row is the one to use.
    press_keys({ VK_HOME });
    for (int i = 0; i < row; i++)
        press_keys({ VK_DOWN });
    // The launcher's thread handles typed keys in its own time, so the next step may start only
    // when the mark has arrived at the row.
    EXPECT_TRUE(wait_until([&] { return selection_mark(window) == row; }, 3000)) << "row " << row;
}

// Selects a row by messages, wherever the focus is.
void mark_row(HWND window, int row)
{
    // LVM_SETITEMSTATE changes only the bits named in stateMask, so the same two bits go into both
    // fields. The selection mark does not follow from the state and is set by a message of its
    // own.
    LVITEMA state = {};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(item(window, ACTION_LIST), LVM_SETITEMSTATE, row, (LPARAM) &state);
    SendMessageA(item(window, ACTION_LIST), LVM_SETSELECTIONMARK, 0, row);
}

// No row selected, and no selection mark.
void clear_selection(HWND window)
{
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(item(window, ACTION_LIST), LVM_SETITEMSTATE, (WPARAM) -1, (LPARAM) &state);
    SendMessageA(item(window, ACTION_LIST), LVM_SETSELECTIONMARK, 0, -1);
}

// Enter on the selected row, then waits for the capture to end.
void assign_with_enter(HWND window, const char *kind)
{
    // The end of a capture is read from the double's log: the number of Release lines for this
    // kind of device has to grow. It is counted before Enter because earlier captures in the same
    // window have left such lines too. A capture that never gets its device writes none, so this
    // helper cannot wait for one.
    std::string released = std::string("Release ") + kind;
    size_t before = dinput8_log_count(released);
    press_keys({ VK_RETURN });
    EXPECT_TRUE(wait_until([&] { return dinput8_log_count(released) > before; }, 8000)) << "no " << kind << " capture ended";
    // The device can be released before the list is enabled again, and the keys of the next step
    // need an enabled list.
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(item(window, ACTION_LIST)) != FALSE; }, 3000));
}

// Column 0 holds the action's name, column 1 the control bound to it; a row without a binding
// gives an empty text.
std::string control_text(HWND window, int row)
{
    return list_text(item(window, ACTION_LIST), row, 1);
}

// Screen pixels of one row of the list.
struct row_pixels
{
    int darkest;   // lowest (r + g + b) / 3
    int reddish;   // pixels far more red than green and blue
    int bluish;    // pixels far more blue than red and green
};

row_pixels read_row(HWND window, int row)
{
    HWND list = item(window, ACTION_LIST);
    RECT rect = {};
    rect.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, row, (LPARAM) &rect);
    MapWindowPoints(list, NULL, (POINT *) &rect, 2);
    row_pixels result = { 255, 0, 0 };
    for (unsigned int pixel : screen_pixels(rect))
    {
        int b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, r = (pixel >> 16) & 0xFF;
        int level = (r + g + b) / 3;
        if (level < result.darkest)
            result.darkest = level;
        if (r > 150 && g < 110 && b < 110)
            result.reddish++;
        if (b > 150 && r < 110 && g < 110)
            result.bluish++;
    }
    return result;
}

// RDW_UPDATENOW paints the window and its children before the call returns; the pause then gives
// the result time to reach the screen, which is where read_row and prompt_edge look.
void repaint(HWND window)
{
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(200);
}

// The first player's Accelerate key as the shipped database binds it.
const action_mapping &accelerate_key(void)
{
    static const action_mapping key = shipped_key(0, KEYBOARD_ACCELERATE);
    return key;
}

// Leaves the action as a capture of that key would: code 12 as for a button, with the key's
// DirectInput code as the index. Two actions share a control when they agree in these values, so
// binding two of them to 0xC8 makes a conflict without running a capture.
void bind_key(action_mapping *action, int code, const char *name)
{
    action->mapping_code = 12;
    action->button_index = code;
    strcpy(action->control_name, name);
}

// Gives the texts in the order of the boxes. Tests compare the whole list, so a box too many fails
// as surely as a wrong text.
std::vector<std::string> box_texts(void)
{
    std::vector<std::string> texts;
    for (const recorded_box &box : recorded_boxes())
        texts.push_back(box.text);
    return texts;
}

class configuration_window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        delete_data_file();
        forget_remembered_controllers();
        restart_controllers(stick_scenario(""));
        clear_recorded_boxes();
        // Making the stick's first maps opened its device to read its
        // objects; the tests count the devices of the window's captures.
        clear_dinput8_log();
    }
    action_mapping *keyboard_map(int player)
    {
        return get_keyboard_action_map(player, NULL);
    }
    action_mapping *stick_map(int player)
    {
        return get_joystick_action_map(&STICK, NULL, NULL, 0, player, NULL, 1);
    }
};

TEST_F(configuration_window, opens_centred_over_the_disabled_main_window)
{
    RECT rect = {};
    std::vector<std::string> texts;
    HWND owner = NULL;
    DWORD ex_style = 0;
    bool disabled = false;
    configure(NULL, 0, [&](HWND window) {
        GetWindowRect(window, &rect);
        owner = GetWindow(window, GW_OWNER);
        disabled = !IsWindowEnabled(main_window);
        ex_style = (DWORD) SendMessageA(item(window, ACTION_LIST), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
        char text[256];
        GetWindowTextA(window, text, sizeof text);
        texts.push_back(text);
        for (int id : { ASSIGN_BUTTON, REMOVE_BUTTON, OK_BUTTON })
        {
            GetWindowTextA(item(window, id), text, sizeof text);
            texts.push_back(text);
        }
        HWND header = (HWND) SendMessageA(item(window, ACTION_LIST), LVM_GETHEADER, 0, 0);
        for (int column = 0; column < 2; column++)
        {
            HDITEMA header_item = {};
            header_item.mask = HDI_TEXT;
            header_item.pszText = text;
            header_item.cchTextMax = sizeof text;
            SendMessageA(header, HDM_GETITEMA, column, (LPARAM) &header_item);
            texts.push_back(text);
        }
        texts.push_back(std::to_string(list_rows(item(window, ACTION_LIST))));
        texts.push_back(list_text(item(window, ACTION_LIST), 0, 0) + "|" + control_text(window, 0));
        texts.push_back(list_text(item(window, ACTION_LIST), KEYBOARD_PAUSE_MENU, 0) + "|"
                        + control_text(window, KEYBOARD_PAUSE_MENU));
        PostMessageA(window, WM_COMMAND, OK_BUTTON, 0);
    });
    EXPECT_EQ(262, rect.left);
    EXPECT_EQ(159, rect.top);
    EXPECT_EQ(762, rect.right);
    EXPECT_EQ(609, rect.bottom);
    EXPECT_EQ(main_window, owner);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(0x21u, ex_style & 0x21u);
    EXPECT_EQ(std::vector<std::string>({ "Controller Configuration", "Assign Control", "Remove Mapping", "OK",
                                         "Action", "Control", std::to_string(NUM_KEYBOARD_ACTIONS),
                                         std::string("Accelerate|") + accelerate_key().control_name,
                                         std::string("Pause Menu|") + shipped_key(0, KEYBOARD_PAUSE_MENU).control_name }),
              texts);
    EXPECT_TRUE(IsWindowEnabled(main_window));
    EXPECT_EQ(main_window, GetForegroundWindow());
    EXPECT_EQ(nullptr, find_window_of_class("CTRL_CFG_WINDOW"));
}

// The window at its own size and resized: even margins around the list
// and the buttons, and even gaps between the three buttons.
TEST_F(configuration_window, layout_keeps_even_margins_at_any_size)
{
    // The size 0, 0 stands for leaving the window as it opened.
    const SIZE sizes[] = { { 0, 0 }, { 640, 520 } };
    for (const SIZE &size : sizes)
    {
        RECT list = {}, client = {}, buttons[3] = {};
        int columns = 0, list_width = 0;
        configure(NULL, 0, [&](HWND window) {
            if (size.cx)
                SetWindowPos(window, NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
            repaint(window);
            GetClientRect(window, &client);
            GetWindowRect(item(window, ACTION_LIST), &list);
            MapWindowPoints(NULL, window, (POINT *) &list, 2);
            for (int i = 0; i < 3; i++)
            {
                // Counts on the three button ids following one another from ASSIGN_BUTTON; the
                // checks below then take them as standing from left to right in that order.
                GetWindowRect(item(window, ASSIGN_BUTTON + i), &buttons[i]);
                MapWindowPoints(NULL, window, (POINT *) &buttons[i], 2);
            }
            HWND list_window = item(window, ACTION_LIST);
            columns = (int) SendMessageA(list_window, LVM_GETCOLUMNWIDTH, 0, 0) +
                      (int) SendMessageA(list_window, LVM_GETCOLUMNWIDTH, 1, 0);
            // The client width leaves out the list's border and a vertical scroll bar. Columns
            // that add up to exactly this width fill the list without needing a horizontal scroll
            // bar.
            RECT inside;
            GetClientRect(list_window, &inside);
            list_width = inside.right;
            PostMessageA(window, WM_COMMAND, 0, 0);
        });
        int w = client.right, h = client.bottom;
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        EXPECT_EQ(5, list.left);
        EXPECT_EQ(10, list.top);
        EXPECT_EQ(w - 5, list.right);
        EXPECT_EQ(5, buttons[0].left);
        EXPECT_EQ(w - 5, buttons[2].right);
        for (const RECT &button : buttons)
        {
            EXPECT_EQ(list.bottom + 5, button.top);
            EXPECT_EQ(h - 5, button.bottom);
        }
        EXPECT_EQ(200, buttons[0].right - buttons[0].left);
        EXPECT_EQ(180, buttons[1].right - buttons[1].left);
        EXPECT_EQ(80, buttons[2].right - buttons[2].left);
        int first_gap = buttons[1].left - buttons[0].right, second_gap = buttons[2].left - buttons[1].right;
        EXPECT_GE(first_gap, 5);
        // The space left over may be odd and then cannot be halved. In a client area 495 wide, the
        // margins take 10 and the buttons 200 + 180 + 80 = 460, which leaves 25, or gaps of 12 and
        // 13.
        EXPECT_LE(abs(first_gap - second_gap), 1) << first_gap << " and " << second_gap;
        // The control column fills the rest of the list.
        EXPECT_EQ(list_width, columns);
    }
}

TEST_F(configuration_window, assign_and_remove_need_a_selected_row)
{
    std::string before(reinterpret_cast<const char *>(keyboard_map(0)), sizeof (action_mapping) * NUM_KEYBOARD_ACTIONS);
    configure(NULL, 0, [&](HWND window) {
        // The window opens on its first row: no row selected any more.
        clear_selection(window);
        SendMessageA(item(window, ASSIGN_BUTTON), BM_CLICK, 0, 0);
        // A typed key waits in the queue behind sent messages: a click sent
        // at once would show its box first, and the box would take the key.
        // The window is enabled again once that box has returned: a click
        // while it is still returning is ignored, as under any box.
        press_keys({ VK_DELETE });
        wait_until([&] { return recorded_box_count() >= 2 && IsWindowEnabled(window); }, 5000);
        SendMessageA(item(window, REMOVE_BUTTON), BM_CLICK, 0, 0);
        PostMessageA(window, WM_COMMAND, 0, 0);
    });
    EXPECT_EQ(std::vector<std::string>(3, "Please select an action first."), box_texts());
    std::string after(reinterpret_cast<const char *>(keyboard_map(0)), sizeof (action_mapping) * NUM_KEYBOARD_ACTIONS);
    EXPECT_EQ(before, after);
    EXPECT_FALSE(dinput8_log_has("CreateDevice keyboard"));
}

TEST_F(configuration_window, second_player_rows_are_grey_and_refuse_assign)
{
    row_pixels allowed = {}, grey = {};
    std::string removed;
    configure(NULL, 1, [&](HWND window) {
        select_row(window, 7);   // "Switch Car Forwards": first player only
        press_keys({ VK_RETURN });
        // A refused Assign leaves nothing to wait for, so a fixed pause gives a capture started by
        // mistake the time to appear in the log.
        Sleep(300);
        // Moves the selection away from the rows to be measured, because a selected row is painted
        // in the highlight colours.
        select_row(window, 12);
        repaint(window);
        allowed = read_row(window, 0);
        grey = read_row(window, 8);
        // Remove works on them all the same.
        bind_key(&keyboard_map(1)[9], 0x22, "G");
        select_row(window, 9);
        press_keys({ VK_DELETE });
        Sleep(100);
        removed = control_text(window, 9) + "|" + std::to_string(keyboard_map(1)[9].mapping_code);
        PostMessageA(window, WM_COMMAND, 0, 0);
    });
    EXPECT_FALSE(dinput8_log_has("CreateDevice keyboard")) << "Assign ran a capture on a grey row";
    EXPECT_TRUE(box_texts().empty());
    EXPECT_LT(allowed.darkest, 100) << "ordinary rows are black";
    // The lower limit tells grey text from black. The upper one tells it from a row in which no
    // text was found, whose darkest pixel would be the light background.
    EXPECT_GE(grey.darkest, 160) << "rows of the first player only are grey";
    EXPECT_LE(grey.darkest, 190);
    EXPECT_EQ("|-1", removed);
}

TEST_F(configuration_window, two_actions_on_one_key_turn_red_and_block_ok)
{
    write_dinput8_scenario(stick_scenario("key " + scenario_key(accelerate_key()) + " down\n"));   // Accelerate's key
    row_pixels red_before = {}, red_after = {}, other = {}, red_after_remove = {};
    bool open_after_ok = false;
    configure(NULL, 0, [&](HWND window) {
        select_row(window, 12);
        repaint(window);
        red_before = read_row(window, 1);
        select_row(window, 1);
        assign_with_enter(window, "keyboard");
        select_row(window, 12);
        repaint(window);
        red_after = read_row(window, 0);
        other = read_row(window, 2);
        SendMessageA(item(window, OK_BUTTON), BM_CLICK, 0, 0);
        Sleep(200);
        open_after_ok = IsWindow(window) != FALSE;
        // Removing one of the two: the other loses its red at once. (The
        // click on OK_BUTTON gave the button the focus.)
        mark_row(window, 1);
        press_keys({ VK_DELETE });
        Sleep(300);
        red_after_remove = read_row(window, 0);
        press_keys({ VK_ESCAPE });
    });
    EXPECT_EQ(0, red_before.reddish) << "red pixels in row 0 (Accelerate) before any key was shared";
    EXPECT_GT(red_after.reddish, 10) << "red pixels in row 0 (Accelerate), whose key row 1 (Brake) took: it is drawn red";
    EXPECT_EQ(0, other.reddish) << "red pixels in row 2, which shares no key";
    EXPECT_TRUE(open_after_ok) << "OK closed the window with two actions on one key";
    EXPECT_EQ(0, red_after_remove.reddish) << "red pixels in row 0 after row 1's binding was removed";
    EXPECT_EQ(std::vector<std::string>({ "Two actions share one control:\n\n\"" + std::string(accelerate_key().control_name) + "\" (Accelerate and Brake)" }),
              box_texts());
    EXPECT_EQ(-1, keyboard_map(0)[1].mapping_code);
    EXPECT_EQ(accelerate_key().button_index, keyboard_map(0)[0].button_index);
}

TEST_F(configuration_window, three_actions_on_one_key_flag_the_first_two)
{
    action_mapping *map = keyboard_map(0);
    for (int a : { 2, 5, 7 })
        bind_key(&map[a], 0x10, "Q");
    row_pixels rows[3];
    configure(NULL, 0, [&](HWND window) {
        select_row(window, 12);
        repaint(window);
        rows[0] = read_row(window, 2);
        rows[1] = read_row(window, 5);
        rows[2] = read_row(window, 7);
        PostMessageA(window, WM_CLOSE, 0, 0);
        Sleep(200);
        press_keys({ VK_ESCAPE });
    });
    EXPECT_GT(rows[0].reddish, 10) << "red pixels in row 2, the first of three actions on Q: it is drawn red";
    EXPECT_GT(rows[1].reddish, 10) << "red pixels in row 5, the second of three actions on Q: it is drawn red";
    EXPECT_EQ(0, rows[2].reddish) << "red pixels in row 7, the third action on Q, which the check does not flag";
    EXPECT_EQ(std::vector<std::string>({ "Two actions share one control:\n\n\"Q\" (Change View and Steer Left)" }),
              box_texts());
}

// The word that joins the two actions is the language's too.
TEST_F(configuration_window, the_conflict_warning_is_worded_in_the_chosen_language)
{
    action_mapping *map = keyboard_map(0);
    bind_key(&map[KEYBOARD_BRAKE], accelerate_key().button_index, accelerate_key().control_name);
    select_language(1);
    configure(NULL, 0, [&](HWND window) {
        SendMessageA(item(window, OK_BUTTON), BM_CLICK, 0, 0);
        press_keys({ VK_ESCAPE });
    });
    select_language(0);
    EXPECT_EQ(std::vector<std::string>({ "Zwei Aktionen haben dieselbe Belegung:\n\n\"" + std::string(accelerate_key().control_name) + "\" (Gas geben und Bremsen)" }),
              box_texts());
}

// Both players on the keyboard: the rows of keys that the other player
// uses too are blue, those of a key used twice in this map stay red; the
// window closes after one box, owned by it, that names each shared key
// with the other player's action, and every binding stays.
TEST_F(configuration_window, keys_the_other_keyboard_player_uses_are_blue_and_named_on_closing)
{
    bind_key(&keyboard_map(1)[KEYBOARD_BRAKE], accelerate_key().button_index, accelerate_key().control_name);              // the second player's Brake on Accelerate's key
    bind_key(&keyboard_map(1)[KEYBOARD_LOOK_BEHIND], 0x2C, "Z");         // and Look Behind on Z,
    bind_key(&keyboard_map(0)[KEYBOARD_CHANGE_VIEW], 0x2C, "Z");         // which Change View
    bind_key(&keyboard_map(0)[KEYBOARD_HANDBRAKE], 0x2C, "Z");           // and Handbrake use here
    row_pixels shared = {}, ordinary = {}, twice[2] = {}, shared_after_remove = {};
    HWND config = NULL;
    bool closed = false;
    configure(NULL, 0, [&](HWND window) {
        config = window;
        select_row(window, KEYBOARD_PAUSE_MENU);
        repaint(window);
        shared = read_row(window, KEYBOARD_ACCELERATE);
        ordinary = read_row(window, KEYBOARD_BRAKE);
        twice[0] = read_row(window, KEYBOARD_CHANGE_VIEW);
        twice[1] = read_row(window, KEYBOARD_HANDBRAKE);
        select_row(window, KEYBOARD_HANDBRAKE);
        press_keys({ VK_DELETE });
        select_row(window, KEYBOARD_PAUSE_MENU);
        repaint(window);
        shared_after_remove = read_row(window, KEYBOARD_CHANGE_VIEW);
        // The close box; a second close request that comes while the box
        // is up (an "End task", say) brings no second box.
        PostMessageA(window, WM_CLOSE, 0, 0);
        PostMessageA(window, WM_CLOSE, 0, 0);
        closed = wait_until([&] { return !IsWindow(window); }, 3000);
    });
    EXPECT_GT(shared.bluish, 10) << "blue pixels in the Accelerate row, whose key the other player uses: it is drawn blue";
    EXPECT_EQ(0, shared.reddish) << "red pixels in the Accelerate row, which no action of this map shares";
    EXPECT_EQ(0, ordinary.bluish) << "blue pixels in the Brake row, which shares nothing";
    EXPECT_LT(ordinary.darkest, 100) << "the darkest pixel of the Brake row: its text is black";
    for (const row_pixels &row : twice)
    {
        EXPECT_GT(row.reddish, 10) << "red pixels in a row of a key bound twice in this map: it is drawn red";
        EXPECT_EQ(0, row.bluish) << "blue pixels in a row of a key bound twice in this map: red wins over blue";
    }
    EXPECT_GT(shared_after_remove.bluish, 10) << "blue pixels in the Change View row once its twin was removed: "
                                                 "the other player's key makes it blue";
    EXPECT_TRUE(closed);
    ASSERT_EQ(1u, recorded_boxes().size());
    EXPECT_EQ("Player 2 also plays on the keyboard and uses these keys too:\n\n"
              "\"" + std::string(accelerate_key().control_name) + "\" (Brake)\n\"Z\" (Look Behind)\n\n"
              "Both cars answer these keys. The bindings are kept as they are.",
              recorded_boxes()[0].text);
    EXPECT_EQ(config, recorded_boxes()[0].owner);
    EXPECT_EQ(MAIN_WINDOW_CAPTION, recorded_boxes()[0].title);
    EXPECT_EQ(accelerate_key().button_index, keyboard_map(0)[KEYBOARD_ACCELERATE].button_index);
    EXPECT_EQ(0x2C, keyboard_map(0)[KEYBOARD_CHANGE_VIEW].button_index);
    EXPECT_EQ(accelerate_key().button_index, keyboard_map(1)[KEYBOARD_BRAKE].button_index);
    EXPECT_EQ(0x2C, keyboard_map(1)[KEYBOARD_LOOK_BEHIND].button_index);
}

// "OK" pressed by another program (an accessibility tool sends BM_CLICK
// from its own thread): after the box the window closes and its loop ends,
// which gives the main window back.
TEST_F(configuration_window, ok_sent_from_another_thread_ends_the_window_after_the_box)
{
    bind_key(&keyboard_map(1)[KEYBOARD_BRAKE], accelerate_key().button_index, accelerate_key().control_name);
    DWORD launcher_thread = GetCurrentThreadId();
    bool closed = false, loop_ended = false;
    configure(NULL, 0, [&](HWND window) {
        SendMessageA(item(window, OK_BUTTON), BM_CLICK, 0, 0);
        closed = wait_until([&] { return !IsWindow(window); }, 3000);
        loop_ended = wait_until([&] { return IsWindowEnabled(main_window) != FALSE; }, 3000);
        // Wakes a loop left waiting, so that a failure ends the test.
        if (!loop_ended)
            PostThreadMessageA(launcher_thread, WM_NULL, 0, 0);
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(loop_ended);
    EXPECT_EQ(1u, recorded_boxes().size());
}

// A player on a pad drives with it: the keys of that player's keyboard map
// are nobody's business.
TEST_F(configuration_window, with_the_other_player_on_a_pad_shared_keys_are_ordinary)
{
    bind_key(&keyboard_map(1)[KEYBOARD_BRAKE], accelerate_key().button_index, accelerate_key().control_name);
    players_joystick[1] = &attached_joysticks[0];
    row_pixels row = {};
    bool closed_by_ok = false;
    configure(NULL, 0, [&](HWND window) {
        select_row(window, KEYBOARD_PAUSE_MENU);
        repaint(window);
        row = read_row(window, KEYBOARD_ACCELERATE);
        SendMessageA(item(window, OK_BUTTON), BM_CLICK, 0, 0);
        closed_by_ok = wait_until([&] { return !IsWindow(window); }, 3000);
    });
    players_joystick[1] = NULL;
    EXPECT_EQ(0, row.bluish) << "blue pixels in the Accelerate row, whose key only a player on a pad has";
    EXPECT_LT(row.darkest, 100) << "the darkest pixel of the Accelerate row: its text is black";
    EXPECT_TRUE(closed_by_ok);
    EXPECT_TRUE(box_texts().empty());
}

// Uses nothing but the keyboard. Escape closes the window here because no capture is running;
// during a capture the same key ends just the capture.
TEST_F(configuration_window, enter_assigns_delete_removes_escape_closes)
{
    write_dinput8_scenario(stick_scenario("key 0x10 down\nkey 0x10 up\n"));
    std::string assigned, removed;
    bool closed_by_escape = false;
    configure(NULL, 0, [&](HWND window) {
        select_row(window, 4);
        assign_with_enter(window, "keyboard");
        assigned = control_text(window, 4);
        select_row(window, 6);
        press_keys({ VK_DELETE });
        Sleep(100);
        removed = control_text(window, 6);
        press_keys({ VK_ESCAPE });
        closed_by_escape = wait_until([&] { return !IsWindow(window); }, 3000);
    });
    EXPECT_TRUE(closed_by_escape);
    EXPECT_EQ("Q", assigned);
    EXPECT_EQ(12, keyboard_map(0)[4].mapping_code);
    EXPECT_EQ(0x10, keyboard_map(0)[4].button_index);
    EXPECT_EQ("", removed);
    // An action without a binding has the code -1 and an empty name; both have to be set, as the
    // list shows the name and the conflict search needs the code.
    EXPECT_EQ(-1, keyboard_map(0)[6].mapping_code);
    EXPECT_STREQ("", keyboard_map(0)[6].control_name);
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(configuration_window, keyboard_capture_takes_the_first_press_and_releases_its_device)
{
    struct capture_case
    {
        const char *script;
        const char *name;
        int code;
    };
    // The order of the cases matters, because they all bind the same row. The cancelled capture at
    // the end has to leave the "Unknown key" of the case before it, which is why both expect 0x54.
    const capture_case cases[] = {
        // Started with Enter: Enter's own release is no binding, the next
        // key pressed is.
        { "key 0x1C up\nkey after 200 ms 0x10 down\nkey after 250 ms 0x10 up\n", "Q", 0x10 },
        // A key held when the capture starts counts when pressed again.
        { "key 0x1E up\nkey after 200 ms 0x1E down\n", "A", 0x1E },
        // Of several presses in one read only the first.
        { "key 0x2C up\nkey 0x2D down\nkey 0x2C down\nkey 0x2D up\n", "X", 0x2D },
        // A key without a tag.
        { "key 0x54 down\n", "Unknown key", 0x54 },
        // Escape cancels: the binding stays; its release before counts for
        // nothing.
        { "key 0x01 up\nkey after 300 ms 0x01 down\n", "Unknown key", 0x54 },
    };
    std::vector<std::string> names;
    configure(NULL, 0, [&](HWND window) {
        select_row(window, 3);
        for (const capture_case &c : cases)
        {
            // The scenario has to be in place before Enter starts the capture that plays it.
            write_dinput8_scenario(stick_scenario(c.script));
            assign_with_enter(window, "keyboard");
            names.push_back(control_text(window, 3) + "|" + std::to_string(keyboard_map(0)[3].button_index));
        }
        press_keys({ VK_ESCAPE });
    });
    const size_t count = sizeof cases / sizeof cases[0];
    ASSERT_EQ(count, names.size());
    for (size_t i = 0; i < count; i++)
        EXPECT_EQ(std::string(cases[i].name) + "|" + std::to_string(cases[i].code), names[i]) << cases[i].script;
    // Flags 6 are DISCL_NONEXCLUSIVE and DISCL_FOREGROUND. The counts equal the number of cases,
    // so each capture, the cancelled one included, sets up one device and gives it back.
    EXPECT_EQ(count, dinput8_log_count("SetCooperativeLevel keyboard flags=6 window=set"));
    // The buffer is what keeps the order of the presses: the state of the keys at one moment could
    // not tell which of two held keys came first.
    EXPECT_EQ(count, dinput8_log_count("SetProperty keyboard buffer_size=16 how=0"));
    EXPECT_EQ(count, dinput8_log_count("SetDataFormat keyboard size=256"));
    EXPECT_EQ(count, dinput8_log_count("SetEventNotification keyboard set"));
    EXPECT_EQ(count, dinput8_log_count("Unacquire keyboard"));
    EXPECT_EQ(count, dinput8_log_count("Release keyboard"));
}

TEST_F(configuration_window, keyboard_capture_acquires_again_after_lost_input)
{
    // Lost input leaves the device unacquired until the capture acquires
    // it again.
    write_dinput8_scenario(stick_scenario("key 0x1E down\nfail device_data 0x8007001E from 1 to 3\n"));
    configure(NULL, 0, [&](HWND window) {
        select_row(window, 0);
        assign_with_enter(window, "keyboard");
        press_keys({ VK_ESCAPE });
    });
    EXPECT_EQ(0x1E, keyboard_map(0)[0].button_index);
    EXPECT_STREQ("A", keyboard_map(0)[0].control_name);
    // Reads 1 to 3 fail and each costs the device its acquisition. Three losses can be logged only
    // if the capture acquired the keyboard again after each of them; the key then arrives with a
    // later read.
    EXPECT_EQ(3u, dinput8_log_count("device_data call"));
    EXPECT_EQ(3u, dinput8_log_count("keyboard unacquired"));
}

// ---- Joystick captures

struct joystick_case
{
    const char *what;
    int row;                 // the action: its allowed control types apply
    const char *script;
    // The controls the device reports, one a line: kind, offset in the joystick state and, where
    // given, lowest and highest value. In DIJOYSTATE2 the offsets 0, 4 and 20 are the X, Y and Z
    // rotation axes, 24 and 28 the two sliders.
    const char *objects;
    const char *name;        // control name after the capture
};

TEST_F(configuration_window, joystick_capture_decides_by_axis_hat_and_button)
{
    // States in a script without a count are where the controls rest. Changes after 10 polls come
    // once the baseline has been read, so they count as the player's movement.
    const char *const axes = "axis 0 0 65535\naxis 4\n";
    // An axis has to travel more than 22937 of a range of 0 to 65535 from where it rests. From
    // 32767 that puts the limits at 32767 + 22937 = 55704 and 32767 - 22937 = 9830, both not yet
    // enough; from 0 it takes 22938. The value must still be beyond the limit at the confirming
    // read. Under the default range a move to 171 would be far too small, so taking it shows that
    // the device's own range is in use.
    const joystick_case cases[] = {
        { "two buttons in one pass give the higher", 6,
          "state after 10 polls b3=128 b7=128\n", axes, "Button 7" },
        { "a confirmed axis beats a button", 6,
          "state after 10 polls x=60000 b2=128\nstate after 11 polls x=61000\n", axes, "X Axis +" },
        { "a stick held at its stop is taken", 6,
          "state after 10 polls y=65535\nstate after 12 polls b1=128\n", axes, "Y Axis +" },
        { "an axis back at rest within the confirmation is not taken", 6,
          "state after 10 polls y=60000\nstate after 11 polls y=32767\nstate after 12 polls b1=128\n", axes,
          "Button 1" },
        { "a d-pad reporting axes, pressed and held", 0,
          "state x=32511 y=32511\nstate after 10 polls y=0\nstate after 30 polls b2=128\n",
          "axis 0 0 65535\naxis 4 0 65535\n", "Y Axis -" },
        { "just beyond 55704", 6,
          "state after 10 polls x=55705\nstate after 11 polls x=56000\n", axes, "X Axis +" },
        { "55704 is not beyond", 6,
          "state after 10 polls x=55704\nstate after 11 polls x=55000\nstate after 12 polls b0=128\n", axes, "Button 0" },
        { "just below 9830", 6,
          "state after 10 polls x=9829\nstate after 11 polls x=9000\n", axes, "X Axis -" },
        { "9830 is not below", 6,
          "state after 10 polls x=9830\nstate after 11 polls x=9900\nstate after 12 polls b0=128\n", axes, "Button 0" },
        { "an axis resting at 65535 pressed lower", 6,
          "state x=65535\nstate after 12 polls x=20000\nstate after 13 polls x=10000\n", axes, "X Axis -" },
        { "an axis resting at 0 needs the same travel as from the middle", 6,
          "state x=0\nstate after 10 polls x=22938\nstate after 11 polls x=30000\n", axes, "X Axis +" },
        { "a symmetric range resting at 0", 6,
          "state x=0\nstate after 10 polls x=-22938\nstate after 11 polls x=-30000\n", "axis 0 -32768 32767\n",
          "X Axis -" },
        { "a diagonal hat gives nothing", 6,
          "state after 10 polls pov=4500\nstate after 12 polls pov=9000\n", axes, "POV (Right)" },
        { "a hat held from the start counts when it turns", 6,
          "state pov=0\nstate after 12 polls pov=18000\n", axes, "POV (Down)" },
        { "mask 6 ignores axes", 10,
          "state after 10 polls x=60000\nstate after 11 polls x=61000\nstate after 12 polls b4=128\n", axes, "Button 4" },
        { "the device's range replaces the default", 6,
          "state x=0\nstate after 10 polls x=171\nstate after 11 polls x=180\n", "axis 0 -100 100\n", "X Axis +" },
        { "without a range the default stays", 6,
          "state after 10 polls y=40000\nstate after 11 polls y=41000\nstate after 12 polls b5=128\n", axes, "Button 5" },
        { "an axis with an inverted range is not watched", 6,
          "state after 10 polls x=32800\nstate after 11 polls x=32700\nstate after 12 polls b5=128\n",
          "axis 0 65535 0\n", "Button 5" },
        { "lost input in the loop is acquired again", 6,
          "fail poll 0x8007001E from 11 to 13\nstate after 10 polls b6=128\n", axes, "Button 6" },
        { "not acquired in the loop is acquired again", 6,
          "fail poll 0x8007000C from 12 to 12\nstate after 12 polls b6=128\n", axes, "Button 6" },
        { "a slider", 6,
          "state after 10 polls s0=60000\nstate after 11 polls s0=61000\n", "axis 0\nslider 24\n", "Slider 1 +" },
    };
    std::vector<std::string> names;
    configure(&STICK, 0, [&](HWND window) {
        for (const joystick_case &c : cases)
        {
            select_row(window, c.row);
            write_dinput8_scenario(stick_scenario(c.script, c.objects));
            assign_with_enter(window, "joystick");
            // Read at once, because the next capture on the same row replaces the binding.
            names.push_back(control_text(window, c.row));
        }
        press_keys({ VK_ESCAPE });
    }, 5000 * (int) (sizeof cases / sizeof cases[0]));   // a loaded machine's time for each capture
    ASSERT_EQ(sizeof cases / sizeof cases[0], names.size());
    for (size_t i = 0; i < names.size(); i++)
        EXPECT_EQ(cases[i].name, names[i]) << cases[i].what;
    // The slider is the last case, so its binding is still in the map. For an axis button_index
    // holds the direction: 1 for plus, 0 for minus.
    EXPECT_EQ(AXIS_SLIDER_0, stick_map(0)[6].mapping_code);
    EXPECT_EQ(1, stick_map(0)[6].button_index);
    // Flags 5 are DISCL_EXCLUSIVE and DISCL_FOREGROUND, unlike the keyboard's, which is shared.
    // The 272 bytes below are the size of DIJOYSTATE2.
    EXPECT_EQ(1u * (sizeof cases / sizeof cases[0]), dinput8_log_count("SetCooperativeLevel joystick flags=5 window=set"));
    EXPECT_EQ(dinput8_log_count("SetDataFormat joystick size=272"), dinput8_log_count("Release joystick"));
    // The slider's warning, once in its capture; nothing else warned.
    EXPECT_EQ(std::vector<std::string>({ "Unknown axis passed into callback function" }), box_texts());
}

// Noise of 2 units changes the values at each read but is nowhere near the travel that counts as a
// movement. The pedals must neither be bound themselves nor delay the button, which comes after
// 2500 ms.
TEST_F(configuration_window, a_wheel_with_noisy_pedals_resting_at_the_top_binds_the_button_pressed)
{
    // Many wheels' pedals rest at 65535; their sensors are never still.
    write_dinput8_scenario(stick_scenario("state x=32767 y=65535 rz=65535\nnoise y 2\nnoise rz 2\nnoise x 1\n"
                                          "state after 2500 ms b3=128\n",
                                          "axis 0 0 65535\naxis 4 0 65535\naxis 20 0 65535\n"));
    configure(&STICK, 0, [&](HWND window) {
        select_row(window, 6);
        assign_with_enter(window, "joystick");
        press_keys({ VK_ESCAPE });
    });
    EXPECT_STREQ("Button 3", stick_map(0)[6].control_name);
    EXPECT_EQ(BUTTON, stick_map(0)[6].mapping_code);
    EXPECT_EQ(3, stick_map(0)[6].button_index);
    // The pedals never held the capture in 100 ms confirmations: it
    // polled all the while (every 10 ms at most when idle).
    std::string log = dinput8_log();
    // The double writes the number of polls into the Release line. In 2500 ms, one poll every 10
    // ms makes about 250, while a 100 ms confirmation each time would leave about 25, so the limit
    // of 100 tells the two apart.
    size_t release = log.find("Release joystick polls=");
    // The text after this position is read as a number below, so the test must stop if the line
    // was not found.
    ASSERT_NE(std::string::npos, release);
    EXPECT_GT(atoi(log.c_str() + release + strlen("Release joystick polls=")), 100);
}

// A stick with a throttle, a wheel whose third pedal is a slider: the box
// comes once for the device while the launcher is open, not for each
// slider at every capture; the next run of the launcher tells it again.
TEST_F(configuration_window, sliders_warn_once_per_device_while_the_launcher_is_open)
{
    // Two sliders and two captures give four occasions for the box in each run, of which one may
    // be used.
    const std::string scenario = stick_scenario("state after 10 polls b0=128\n", "axis 0 0 65535\nslider 24\nslider 28\n");
    for (int run = 1; run <= 2; run++)
    {
        SCOPED_TRACE(run);
        restart_controllers(scenario);
        clear_recorded_boxes();
        configure(&STICK, 1, [&](HWND window) {
            select_row(window, 4);
            assign_with_enter(window, "joystick");
            assign_with_enter(window, "joystick");
            press_keys({ VK_ESCAPE });
        });
        EXPECT_EQ(std::vector<std::string>(1, "Unknown axis passed into callback function"), box_texts());
        EXPECT_STREQ("Button 0", stick_map(1)[4].control_name);
        // Two captures in each run, and the second run expects 2 again and not 4: the restart
        // begins the log anew.
        EXPECT_EQ(2u, dinput8_log_count("Release joystick"));
    }
}

TEST_F(configuration_window, escape_cancels_a_joystick_capture_and_the_close_box_waits)
{
    // A binding known beforehand shows that the cancelled capture has left the action alone.
    bind_key(&stick_map(0)[7], 3, "Button 3");
    bool open_during = false, open_after_cancel = false, running_after_close = false;
    configure(&STICK, 0, [&](HWND window) {
        select_row(window, 7);
        press_keys({ VK_RETURN });
        // The close request is only of interest during a capture, so the steps wait until the
        // launcher says that one is running.
        wait_until([&] { return running_flag(joystick_capture_running); }, 3000);
        PostMessageA(window, WM_CLOSE, 0, 0);
        press_keys({ VK_RETURN });   // a second Assign is refused too
        Sleep(300);
        open_during = IsWindow(window) != FALSE;
        running_after_close = running_flag(joystick_capture_running);
        press_keys({ VK_ESCAPE });
        wait_until([&] { return !running_flag(joystick_capture_running); }, 3000);
        Sleep(200);
        open_after_cancel = IsWindow(window) != FALSE;
        // The same request that was ignored during the capture has to close the window now;
        // otherwise configure would not return.
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(open_during);
    EXPECT_TRUE(running_after_close);
    EXPECT_TRUE(open_after_cancel);
    EXPECT_STREQ("Button 3", stick_map(0)[7].control_name);
    EXPECT_EQ(3, stick_map(0)[7].button_index);
    // One device created and one released: the second Enter did not start a capture behind the
    // first.
    EXPECT_EQ(1u, dinput8_log_count("CreateDevice " + guid_text(STICK)));
    EXPECT_EQ(1u, dinput8_log_count("Release joystick"));
    EXPECT_EQ(nullptr, find_window_of_class("CTRL_CFG_WINDOW"));
}

// Goes through the page's own button and not through configure, so that closing with OK also takes
// the path that writes the data file. One binding is made before the stick disappears and has to
// survive the failed capture after it.
TEST_F(configuration_window, a_pad_that_is_gone_warns_and_keeps_the_window_and_its_edits)
{
    write_dinput8_scenario(stick_scenario("state after 10 polls b2=128\n"));
    choose_combo(page_control(7), 1);   // the first player drives the stick
    std::string accelerate, brake;
    bool open_after_failure = false, closed_by_ok = false;
    {
        // The driver lives in a block of its own, which ends before its findings are compared.
        ui_driver driver([&] {
            HWND window = wait_for_config_window(5000);
            if (!window)
            {
                ADD_FAILURE() << "no Controller Configuration window";
                return;
            }
            select_row(window, 6);
            assign_with_enter(window, "joystick");
            // Unplugged: DirectInput no longer knows the unit.
            write_dinput8_scenario("");
            std::string create = "CreateDevice " + guid_text(STICK);
            size_t before = dinput8_log_count(create);
            select_row(window, 7);
            press_keys({ VK_RETURN });
            // No device is created, so no Release line will come and assign_with_enter would wait
            // in vain. A new CreateDevice line together with an enabled list marks the end of this
            // capture.
            EXPECT_TRUE(wait_until([&] {
                return dinput8_log_count(create) > before && IsWindowEnabled(item(window, ACTION_LIST));
            }, 5000)) << "the capture did not end";
            Sleep(200);
            open_after_failure = IsWindow(window) != FALSE;
            accelerate = control_text(window, 6);
            brake = control_text(window, 7);
            // Posted as a click is: a close handled inside a message sent
            // from this thread would leave the window's loop waiting.
            PostMessageA(item(window, OK_BUTTON), BM_CLICK, 0, 0);
            closed_by_ok = wait_until([&] { return !IsWindow(window); }, 3000);
        });
        // Opens the window from this thread; the call returns when the driver has closed it.
        SendMessageA(page_control(9), BM_CLICK, 0, 0);
    }
    EXPECT_EQ(std::vector<std::string>({ "Failed to create device (0x80040154)" }), box_texts());
    EXPECT_TRUE(open_after_failure);
    EXPECT_TRUE(closed_by_ok);
    EXPECT_EQ("Button 2", accelerate);
    // The failed capture was for Brake, which keeps the binding it had before.
    EXPECT_EQ("Y Axis -", brake);
    // "OK" writes every edit of the window.
    std::string file = data_file_bytes();
    // The edited lines have to stand before this heading, which places them in the first player's
    // part of the file. The numbers after a name are code and index: Button 2 is 12:2.
    size_t second_player = file.find("PLAYER 2:");
    size_t edited = file.find("\t\t\t\"Accelerate\"=\"Button 2\"=12:2\r\n\t\t\t\"Brake\"=\"Y Axis -\"=1:0\r\n");
    EXPECT_NE(std::string::npos, edited) << file;
    EXPECT_LT(edited, second_player);
}

// Two driving actions on one control stop OK, but an action of the user interface may have the
// same button as a driving one. No box may come, and both bindings must stay.
TEST_F(configuration_window, joystick_user_interface_actions_may_share_a_driving_control)
{
    write_dinput8_scenario(stick_scenario("state after 10 polls b0=128\n"));
    bool closed_by_ok = false;
    configure(&STICK, 0, [&](HWND window) {
        // The database's fallback gave UI_SELECT button 0; Accelerate too now.
        select_row(window, 6);
        assign_with_enter(window, "joystick");
        SendMessageA(item(window, OK_BUTTON), BM_CLICK, 0, 0);
        closed_by_ok = wait_until([&] { return !IsWindow(window); }, 2000);
    });
    EXPECT_TRUE(closed_by_ok);
    EXPECT_TRUE(box_texts().empty());
    EXPECT_STREQ("Button 0", stick_map(0)[4].control_name);
    EXPECT_STREQ("Button 0", stick_map(0)[6].control_name);
}

// The left edge of the prompt, one pixel in: the bumped edge's shadow.
std::vector<COLORREF> prompt_edge(const RECT &prompt)
{
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(NULL);
    // Two pixels at the top and the bottom are left out, where the corners of the edge have other
    // colours; the rest has to be one colour from end to end.
    for (int y = prompt.top + 2; y < prompt.bottom - 2; y++)
        pixels.push_back(GetPixel(screen, prompt.left + 1, y));
    ReleaseDC(NULL, screen);
    return pixels;
}

TEST_F(configuration_window, the_prompt_shows_at_the_centre_and_is_repainted_away)
{
    // The 1500 ms before the key leave the prompt on the screen long enough to be measured; the
    // key then ends the capture.
    write_dinput8_scenario(stick_scenario("key after 1500 ms 0x30 down\n"));
    // Emptied first, so that the wait for a rectangle cannot end with the one of an earlier
    // capture.
    capture_prompt_rect = RECT();
    RECT prompt = {};
    COLORREF inside = 0;
    int shown_width = 0;
    std::vector<COLORREF> during, after, repainted;
    configure(NULL, 0, [&](HWND window) {
        select_row(window, 2);
        press_keys({ VK_RETURN });
        wait_until([&] { return capture_prompt_rect.right != 0; }, 3000);
        Sleep(200);
        prompt = capture_prompt_rect;
        during = prompt_edge(prompt);

        HDC screen = GetDC(NULL);
        inside = GetPixel(screen, prompt.left + 5, prompt.top + 5);
        // The white inside, above the text, from the centre out to the
        // edges as the screen shows it.
        int left = 1024 / 2, right = 1024 / 2;
        while (left > 0 && GetPixel(screen, left - 1, prompt.top + 5) == RGB(255, 255, 255))
            left--;
        while (right < 1023 && GetPixel(screen, right + 1, prompt.top + 5) == RGB(255, 255, 255))
            right++;
        // Both ends of the white are counted, hence + 1, and the edge adds two pixels on each
        // side, hence + 4. A prompt from 412 to 612 is white from 414 to 609: 609 - 414 + 1 + 4 =
        // 200.
        shown_width = right - left + 1 + 4;
        ReleaseDC(NULL, screen);
        wait_until([&] { return dinput8_log_count("Release keyboard") > 0; }, 5000);
        Sleep(300);
        // Taken before the forced repaint below, so it shows what the end of the capture itself
        // left on the screen.
        after = prompt_edge(prompt);
        repaint(window);
        repainted = prompt_edge(prompt);
        press_keys({ VK_ESCAPE });
    });
    int width = prompt.right - prompt.left, height = prompt.bottom - prompt.top;
    EXPECT_GT(width, 40);
    EXPECT_GT(height, 20);
    EXPECT_EQ(1024 / 2 - width / 2, prompt.left);
    EXPECT_EQ(768 / 2 - height / 2, prompt.top);
    EXPECT_EQ(RGB(255, 255, 255), inside);
    // In the launcher's own font, not the wider, bolder one of a new device
    // context.
    char text[512];
    // The expected size is worked out from the text the prompt shows: its extent and PROMPT_MARGIN
    // on both sides, in width as in height.
    load_language_string(IDS_CAPTURE_KEYBOARD, text, sizeof text);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old_font = SelectObject(dc, get_shared_font());
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text, (int) strlen(text), &extent);
    // The shared font belongs to the launcher and is used again, so it is taken out of the context
    // and not deleted.
    SelectObject(dc, old_font);
    DeleteDC(dc);
    EXPECT_EQ(extent.cx + 2 * PROMPT_MARGIN, width);
    EXPECT_EQ(width, shown_width);
    EXPECT_EQ(extent.cy + 2 * PROMPT_MARGIN, height);
    // The comparisons below use the first pixel, so an empty strip has to stop the test here.
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(std::vector<COLORREF>(during.size(), during[0]), during) << "the bumped edge";
    EXPECT_NE(RGB(255, 255, 255), during[0]);
    EXPECT_EQ(repainted, after) << "the windows below repainted the prompt's place";
    EXPECT_NE(during, after);
    // The capture whose prompt was measured also has to do its work and bind the key that ended
    // it.
    EXPECT_STREQ("B", keyboard_map(0)[2].control_name);
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Begins with no controllers attached; the fixture writes the stick's scenario when it
    // restarts them for each test.
    write_dinput8_scenario("");
    return RUN_ALL_TESTS();
}

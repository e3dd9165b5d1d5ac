/*
 * Serves tests that start gamecfg.exe as a process and tests that run the launcher on their own
 * thread. Both steer the DirectInput double with a scenario file and learn what it did from a log;
 * the paths travel in environment variables, so a scenario has to be written before the launcher
 * starts. In-process tests pump messages through the launcher's own dispatch, and when that thread
 * sits in a nested loop, ui_driver works the windows from a second one.
 */
#include "controller_test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include "controls.h"
#include "ctrl_db.h"
#include "ctrl_def.h"
#include "ctrl_file.h"
#include "main.h"
#include "launcher_window.h"
#include "REGISTRY.h"
#include "win_test_support.h"

std::string guid_text(const GUID &guid)
{
    char text[64];
    snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             (unsigned long) guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
             guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

// The middle fields are fixed, so two GUIDs differ by data1 or the last byte alone.
// make_guid(0xA1, 1) reads {000000A1-1234-5678-0000-000000000001} in guid_text and
// 161,4660,22136,0,0,0,0,0,0,0,1 in file_guid.
GUID make_guid(unsigned long data1, unsigned char last_byte)
{
    GUID guid = {};
    guid.Data1 = data1;
    guid.Data2 = 0x1234;
    guid.Data3 = 0x5678;
    guid.Data4[7] = last_byte;
    return guid;
}

std::string controller_line(const char *name, const GUID &instance, const GUID &product)
{
    return std::string("controller \"") + name + "\" " + guid_text(instance) + " " + guid_text(product) + "\n";
}

std::string file_guid(const GUID &guid)
{
    char text[128];
    snprintf(text, sizeof text, "%lu,%hu,%hu,%d,%d,%d,%d,%d,%d,%d,%d", (unsigned long) guid.Data1,
             guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
             guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

std::string device_line(const GUID &instance, const GUID &product, const char *name, int type)
{
    return "\t\tGUID:\"" + file_guid(instance) + "\":\"" + file_guid(product) + "\":\"" + name + "\":" +
           std::to_string(type) + "\r\n";
}

// Written out because file_guid puts no leading zeros and could not produce this padded form.
const char KEYBOARD_PLAYER_LINE[] = ":\"0000000000,00000,0000,000,0,00,00,00,00,0,0\":-1\r\n";

// The search resumes one character after each hit, so overlapping hits count: "aa" stands twice in
// "aaa".
size_t count_of(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

static std::string temp_file(const char *name)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

void write_dinput8_scenario(const std::string &text)
{
    std::string path = temp_file("gamecfg_dinput8_scenario.txt");
    FILE *file = fopen(path.c_str(), "w");
    fputs(text.c_str(), file);
    fclose(file);
    // The path is the same on each call. A running gamecfg.exe keeps the environment it was
    // started with, yet a rewritten scenario is still where that environment points.
    SetEnvironmentVariableA("GAMECFG_DINPUT8_SCENARIO", path.c_str());
    SetEnvironmentVariableA("GAMECFG_DINPUT8_LOG", temp_file("gamecfg_dinput8_log.txt").c_str());
}

void clear_dinput8_log(void)
{
    DeleteFileA(temp_file("gamecfg_dinput8_log.txt").c_str());
}

std::string dinput8_log(void)
{
    return read_file_bytes(temp_file("gamecfg_dinput8_log.txt"));
}

bool dinput8_log_has(const std::string &text)
{
    return dinput8_log().find(text) != std::string::npos;
}

size_t dinput8_log_count(const std::string &text)
{
    // Counted in one copy, so lines the launcher adds meanwhile cannot disturb the loop.
    std::string log = dinput8_log();
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        count++;
    return count;
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    // ASSERT_NE needs a void function, so the failure is recorded and the text goes back
    // unchanged.
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string data_file_path(void)
{
    char path[MAX_PATH];
    get_controller_data_file_path(path, sizeof path);
    return path;
}

std::string data_file_bytes(void)
{
    return read_file_bytes(data_file_path());
}

void delete_data_file(void)
{
    DeleteFileA(data_file_path().c_str());
}

std::string data_file_backup_path(int n)
{
    return data_file_path() + (n == 1 ? ".bak" : ".bak" + std::to_string(n));
}

static void delete_data_file_and_backups(void)
{
    // A test may leave any of them read-only.
    SetFileAttributesA(data_file_path().c_str(), FILE_ATTRIBUTE_NORMAL);
    // DeleteFileA refuses a read-only file, hence the attributes are reset first. Files that are
    // absent just make the calls fail, which is ignored.
    delete_data_file();
    DeleteFileA((data_file_path() + ".new").c_str());
    for (int n = 1; n <= NUM_DATA_FILE_BACKUPS; n++)
    {
        SetFileAttributesA(data_file_backup_path(n).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(data_file_backup_path(n).c_str());
    }
}

// Filled by a call during static initialisation, so constants at namespace scope in other source
// files must not be built from it: the order between files is not fixed.
const GUID FIRST_START_PAD = make_guid(0xF00D, 5);
const GUID FIRST_START_PAD_MODEL = { 0x028E045E, 0, 0, { 0, 0, 'P', 'I', 'D', 'V', 'I', 'D' } };

// Does not start the launcher: a test may still replace the scenario or write a data file before
// it calls start_gamecfg.
void first_start_test::SetUp()
{
    delete_project_key();
    delete_data_file_and_backups();
    write_dinput8_scenario(controller_line("Pad", FIRST_START_PAD, FIRST_START_PAD_MODEL) + "axis 0 0 65535\n");
    clear_dinput8_log();
}

void first_start_test::TearDown()
{
    // Ended first, so that the launcher cannot write or hold the files while they are deleted.
    kill_process(launcher);
    delete_data_file_and_backups();
}

void run_launcher_messages(int milliseconds)
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    DWORD start = GetTickCount();
    do
    {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        {
            // A WM_QUIT is taken off the queue and dropped, so the test's thread can go on pumping
            // after it.
            if (message.message != WM_QUIT)
                dispatch_launcher_message(&message);
        }
        // Sleeps until a message comes or 5 ms pass, instead of spinning.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    } while ((int) (GetTickCount() - start) < milliseconds);
}

void start_test_launcher(void)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Comes before start_launcher so that boxes shown during start-up are recorded too.
    start_box_recorder();
    start_launcher(GetModuleHandleA(NULL));
    run_launcher_messages(200);
}

void open_page(int index)
{
    if (current_tab_page && current_tab_page->index == index)
        return;
    SetForegroundWindow(main_window);
    // Unlike TCM_SETCURSEL, this makes the tab control send its selection notifications, which the
    // launcher needs to change the page.
    TabCtrl_SetCurFocus(main_tab_control, index);
    run_launcher_messages(50);
}

void forget_remembered_controllers(void)
{
    start_test_launcher();
    for (const char *name : { "Player 1 Controller", "Player 2 Controller" })
    {
        char text[512];
        if (save_data_handle handle = get_save_data(text, name, REG_SZ, sizeof text, ""))
            set_save_data(handle, "");
    }
}

void restart_controllers(const std::string &scenario)
{
    write_dinput8_scenario(scenario);
    start_test_launcher();
    // Leaves the Controllers page before its subsystem is set up again; otherwise open_page(3)
    // would find it current and return without opening it anew. The log is cleared after a
    // possible first start, so it holds just what the restart causes.
    open_page(0);
    clear_dinput8_log();
    init_controls_page();
    open_page(3);
}

HWND page_control(int id)
{
    return GetDlgItem(current_tab_page->hwnd, id);
}

int combo_count(HWND combo)
{
    return (int) SendMessageA(combo, CB_GETCOUNT, 0, 0);
}

int combo_selection(HWND combo)
{
    return (int) SendMessageA(combo, CB_GETCURSEL, 0, 0);
}

std::string combo_text(HWND combo, int index)
{
    char text[512] = "";
    // CB_GETLBTEXT takes no buffer size, so an entry of 512 characters or more gives "". A bad
    // index passes the check with CB_ERR, but then nothing is copied.
    if (SendMessageA(combo, CB_GETLBTEXTLEN, index, 0) < (LRESULT) sizeof text)
        SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM) text);
    return text;
}

void choose_combo(HWND combo, int index)
{
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the parent is told by hand; being sent, it is
    // handled before this returns.
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), (LPARAM) combo);
}

std::string list_text(HWND list, int row, int column)
{
    char text[256] = "";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, (LPARAM) &item);
    return text;
}

int list_rows(HWND list)
{
    return (int) SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
}

static void send_key(WORD key, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    // The input goes to whatever window has the keyboard focus, so the launcher must be in front.
    SendInput(1, &input, sizeof input);
}

void key_down(WORD key)
{
    send_key(key, 0);
}

void key_up(WORD key)
{
    send_key(key, KEYEVENTF_KEYUP);
}

void press_keys(std::initializer_list<WORD> keys)
{
    for (WORD key : keys)
        key_down(key);
    // Ctrl and Tab go down in that order, then Tab comes up before Ctrl, so a modifier is held for
    // the whole stroke.
    for (auto key = keys.end(); key != keys.begin();)
        key_up(*--key);
}

HWND find_window_of_class(const char *class_name)
{
    std::vector<HWND> found = find_process_windows(GetCurrentProcessId(), class_name, NULL);
    return found.empty() ? NULL : found[0];
}

HWND wait_for_window_of_class(const char *class_name, int milliseconds)
{
    HWND window = NULL;
    wait_until([&] { return (window = find_window_of_class(class_name)) != NULL; }, milliseconds);
    return window;
}

HWND wait_for_config_window(int milliseconds)
{
    HWND window = NULL;
    wait_until([&] {
        window = find_window_of_class("CTRL_CFG_WINDOW");
        return window && !IsWindowEnabled(main_window);
    }, milliseconds);
    // Tested again because the time may run out with the window found but the main window still
    // enabled.
    return window && !IsWindowEnabled(main_window) ? window : NULL;
}

ui_driver::ui_driver(std::function<void(void)> steps, int milliseconds)
    : thread([steps, milliseconds] {
          HANDLE done = CreateEventA(NULL, TRUE, FALSE, NULL);
          // The steps get a second thread so that this one can time them. Capturing by reference
          // works because the worker is joined before these locals go.
          std::thread worker([&] {
              steps();
              SetEvent(done);
          });
          if (WaitForSingleObject(done, milliseconds) != WAIT_OBJECT_0)
              ADD_FAILURE() << "ui_driver: the steps did not finish in time";
          // The steps close what they opened themselves (their last key may
          // still be on its way). A window that is still open fails the
          // test, so that this clean-up never stands in for the window's
          // own Escape; it is closed only so that the launcher's thread
          // leaves its nested loop.
          else if (!wait_until([] { return find_window_of_class("CTRL_CFG_WINDOW") == NULL; }, 3000))
              ADD_FAILURE() << "ui_driver: the steps left the Controller Configuration window open";
          HWND window;
          while ((window = find_window_of_class("CTRL_CFG_WINDOW")) != NULL)
          {
              // Posted, so the driver does not block on the launcher's thread; repeated until no
              // such window is left.
              PostMessageA(window, WM_COMMAND, 0, 0);
              Sleep(100);
          }
          // Waits without a limit, even after a timeout was reported, so steps must bound their
          // own waits.
          worker.join();
          CloseHandle(done);
      })
{
}

ui_driver::~ui_driver()
{
    // The driver must be declared before the call that enters the nested loop; leaving its scope
    // then waits for the steps and the clean-up.
    thread.join();
}

action_mapping shipped_key(int player_index, int action)
{
    action_mapping map[NUM_KEYBOARD_ACTIONS];
    memcpy(map, keyboard_actions, sizeof map);
    // Unbinding a copy first means that a key found afterwards came from the database, not from
    // keyboard_actions, which itself stays untouched.
    for (action_mapping &binding : map)
        unbind_action(&binding);
    load_default_mapping(map, NULL, player_index);
    EXPECT_EQ(BUTTON, map[action].mapping_code) << "the shipped database binds no key to keyboard action " << action
                                                << " of player " << player_index + 1;
    return map[action];
}

std::string keyboard_binding_line(const action_mapping &binding)
{
    return "\t\t\"" + std::string(binding.action_name) + "\"=\"" + binding.control_name + "\"="
           + std::to_string(binding.mapping_code) + ":" + std::to_string(binding.button_index) + "\r\n";
}

std::string scenario_key(const action_mapping &binding)
{
    char text[16];
    // The data file has the code in decimal, the scenario in hexadecimal: 17 becomes "0x11".
    snprintf(text, sizeof text, "0x%02X", (unsigned int) binding.button_index);
    return text;
}

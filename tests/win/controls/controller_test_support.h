// Shared by the Controllers page and Controller Configuration tests: the
// DirectInput double's scenario and log, the launcher started in this
// process, the controller subsystem started again for each test, and a
// driver thread that works the windows while the launcher's thread is
// inside a nested message loop.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "win_test_support.h"

// Text form that the double's scenario takes.
std::string guid_text(const GUID &guid);
GUID make_guid(unsigned long data1, unsigned char last_byte);

// A controller statement of the double's scenario.
std::string controller_line(const char *name, const GUID &instance, const GUID &product);
// The GUID as the data file writes it, and a device line of the file.
std::string file_guid(const GUID &guid);
std::string device_line(const GUID &instance, const GUID &product, const char *name, int type);
// What follows "PLAYER n" in the file for a player on the keyboard.
extern const char KEYBOARD_PLAYER_LINE[];
size_t count_of(const std::string &text, const std::string &part);

// A player's keyboard binding of an action as the shipped default database
// (the test game tree's ctrllers.cdb) gives it to a new keyboard map, and
// its line in the data file ("\t\t\"Accelerate\"=\"Up\"=12:200\r\n"): the
// tests take the defaults from there, not from literals of their own.
struct action_mapping;
action_mapping shipped_key(int player_index, int action);
std::string keyboard_binding_line(const action_mapping &binding);
// The key code of a binding as the double's scenario writes it ("0xC8").
std::string scenario_key(const action_mapping &binding);

// Writes the scenario and names it (and the log) in the environment, which
// gamecfg.exe started from this process inherits.
void write_dinput8_scenario(const std::string &text);
void clear_dinput8_log(void);
std::string dinput8_log(void);
bool dinput8_log_has(const std::string &text);
// How many times the text stands in the log.
size_t dinput8_log_count(const std::string &text);

// The text with its first from made to; a from that is not there fails
// the test.
std::string replaced(std::string text, const std::string &from, const std::string &to);

// "ctrllers.dat" of this user, its bytes ("" when absent), its removal.
std::string data_file_path(void);
std::string data_file_bytes(void);
void delete_data_file(void);
// Its n-th backup, 1 to NUM_DATA_FILE_BACKUPS: ".bak", ".bak2" and on.
const int NUM_DATA_FILE_BACKUPS = 9;
std::string data_file_backup_path(int n);

// gamecfg.exe started by a test as at a player's first start: no settings
// key, no data file, none of its backups, and the double playing one pad
// ("Pad", FIRST_START_PAD of the model FIRST_START_PAD_MODEL) with one
// axis. After each test the launcher is ended and the files it left are
// removed: a damaged one would greet the next test's start.
extern const GUID FIRST_START_PAD;
extern const GUID FIRST_START_PAD_MODEL;
struct first_start_test : ::testing::Test
{
    std::string path = data_file_path();
    launcher_process launcher = {};

    void SetUp() override;
    void TearDown() override;
};

// Starts the launcher in this process once (as its entry point does), with
// the box recorder on; later calls do nothing.
void start_test_launcher(void);
// Forgets both players' remembered controllers (as for a new user); the
// next start-up of the controllers reads that.
void forget_remembered_controllers(void);
// Runs the controller subsystem's start-up again, as the next run of the
// launcher would, with this scenario; then opens the Controllers page.
void restart_controllers(const std::string &scenario);
// Dispatches through the launcher's own loop body for a while.
void run_launcher_messages(int milliseconds);
void open_page(int index);
// A control of the open page by its id.
HWND page_control(int id);

// Combo boxes and list views.
int combo_count(HWND combo);
int combo_selection(HWND combo);
std::string combo_text(HWND combo, int index);
// Selects like the player does: the selection, then its notification.
void choose_combo(HWND combo, int index);
std::string list_text(HWND list, int row, int column);
int list_rows(HWND list);

// Real keyboard input (SendInput): the keys pressed in order, released in
// reverse order.
void press_keys(std::initializer_list<WORD> keys);
void key_down(WORD key);
void key_up(WORD key);

// The first visible top-level window of this process with the class.
HWND find_window_of_class(const char *class_name);
HWND wait_for_window_of_class(const char *class_name, int milliseconds);
// The Configuration window once it is ready for the player (its loop runs
// and the main window is disabled), or NULL.
HWND wait_for_config_window(int milliseconds);

// Runs steps on a thread of its own while this thread sits in a nested
// loop (the Configuration window, a capture). The steps end with closing
// what they opened; a Configuration window still open soon after they end
// (or when they do not end in time) fails the test, and the driver then
// posts the window's command 0 until none is left, so that a failing test
// ends instead of hanging.
struct ui_driver
{
    explicit ui_driver(std::function<void(void)> steps, int milliseconds = 20000);
    ~ui_driver();
    std::thread thread;
};

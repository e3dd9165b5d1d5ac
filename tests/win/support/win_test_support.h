// Helpers for the Windows-side tests: message boxes read by their text,
// message pumping, registry access and running the launcher.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <ostream>
#include <string>
#include <vector>

#include "file_bytes.h"

// GoogleTest prints a window handle in a failure as the window it is
// (describe_window), not as a number.
void PrintTo(HWND window, std::ostream *os);

struct recorded_box
{
    std::string text;
    std::string title;
    HWND owner;
};

// Installs a CBT hook on this thread: every message box that the thread
// shows is recorded, printed to stderr as "BOX: <text>" (so that a death
// test can match it) and closed with its default button.
void start_box_recorder(void);
void stop_box_recorder(void);
std::vector<recorded_box> recorded_boxes(void);
void clear_recorded_boxes(void);
// How many boxes were recorded so far; safe from any thread.
int recorded_box_count(void);

// Dispatches this thread's messages for the given time.
void pump_messages(int milliseconds);
// Calls step() until condition() holds or the time runs out; gives
// condition().
template <typename F, typename S> bool poll_until(F condition, int milliseconds, S step)
{
    DWORD start = GetTickCount();
    while (!condition())
    {
        if ((int) (GetTickCount() - start) > milliseconds)
            return false;
        step();
    }
    return true;
}

// Pumps until condition() holds or the time runs out; gives condition().
template <typename F> bool pump_until(F condition, int milliseconds)
{
    return poll_until(condition, milliseconds, [] { pump_messages(10); });
}

// Polls condition() every 10 ms without dispatching messages: for a thread
// whose messages another loop handles, or one that has no windows.
template <typename F> bool wait_until(F condition, int milliseconds)
{
    return poll_until(condition, milliseconds, [] { Sleep(10); });
}

// The project key HKLM\Software\Vornhale\Ostrelle.
void delete_project_key(void);
bool read_project_dword(const char *name, DWORD *value);
bool read_project_string(const char *name, std::string *value);
bool project_value_exists(const char *name);
void write_project_dword(const char *name, DWORD value);
void write_project_string(const char *name, const char *value);
// Any type, as a hand edit or an imported .reg file may leave it.
void write_project_value(const char *name, DWORD type, const std::string &bytes);
// As another program writes them, with the wide functions: names and
// strings outside the ANSI code page.
void write_project_value_w(const wchar_t *name, DWORD type, const std::string &bytes);
// The value names under the key, as the wide functions give them.
std::vector<std::wstring> project_value_names(void);
bool read_project_value(const char *name, DWORD *type, std::string *bytes);
// Succeeds when the value exists with exactly this type and these bytes.
::testing::AssertionResult project_value_is(const char *name, DWORD type, const std::string &bytes);

// Points this user's application-data folder (the shell's "AppData" under
// HKEY_CURRENT_USER, which the launchers started meanwhile read too) at
// folder, created when missing, for as long as the object lives; then the
// old one comes back.
struct app_data_folder_change
{
    explicit app_data_folder_change(const std::string &folder);
    ~app_data_folder_change();
    bool changed;
    char saved[1024];
    DWORD saved_type;
    DWORD saved_size;
};
// A folder path of exactly this many characters, for application data too
// long for the launcher's files.
std::string long_app_data_folder(size_t length);

// The folder of the running test program (the test game tree's config).
std::string test_program_folder(void);
bool file_exists(const std::string &path);
// The system's text for an error code, as the launcher shows it (it
// differs between Windows versions and Wine).
std::string system_error_text(DWORD error);

// A message box of another process: text of its static controls and title.
struct foreign_box
{
    HWND window;
    std::string text;
    std::string title;
};

// Runs gamecfg.exe from the test game tree as a player would, with
// config/ as its working folder.
struct launcher_process
{
    PROCESS_INFORMATION info;
    bool started;
};
launcher_process start_gamecfg(void);
// The same for a copy of gamecfg.exe given by its full path, with the test
// game tree's config folder as its working folder unless one is given (as a
// shortcut may).
launcher_process start_gamecfg_at(const std::string &exe_path, const std::string &working_folder = "");
// The visible top-level windows of a process, in Z order, with this class
// and title (NULL matches any).
std::vector<HWND> find_process_windows(DWORD process_id, const char *class_name, const char *title);
// The windows below parent, at any depth, with this class and text (NULL
// matches any), in the order EnumChildWindows gives them.
std::vector<HWND> find_child_windows(HWND parent, const char *class_name, const char *text,
                                     bool visible_only);
// The control with the keyboard focus in the thread that owns window.
HWND focus_in_thread_of(HWND window);
// A window as a failure names it: class, control id, text and the window
// it is in, such as: Button 4 "OK" in Main Window "Game Configuration";
// "no window" for NULL.
std::string describe_window(HWND window);
// Who has the activation, the focus, the mouse and the foreground in the
// window's thread: for failures of real input.
std::string describe_input_state(HWND window);
// Waits until the focus in window's thread is on expected; a failure names
// both controls.
::testing::AssertionResult focus_comes_to(HWND window, HWND expected, int milliseconds = 3000);
// The launcher's "Game Configuration" window, once it has one.
HWND wait_for_main_window(const launcher_process &process, int milliseconds);
// The launcher's main window once its message loop runs with no box up.
// A box meanwhile, which no caller expects, fails the test at once with
// its text (the box is answered, and the launcher's exit code after it is
// given too); so does a launcher that ends. NULL then, or on time-out.
HWND wait_for_ready_launcher(launcher_process &process, int milliseconds);
// Message boxes that the process shows now (top-level dialog windows).
std::vector<foreign_box> find_process_boxes(const launcher_process &process);
bool wait_for_process_box(const launcher_process &process, int milliseconds, foreign_box *box);
// Waits for the end; gives the exit code, or -1 after killing it on time-out.
int wait_for_exit(launcher_process &process, int milliseconds);
// Ends the process and waits until it and its windows are gone, so that
// the next start meets nothing of it.
void kill_process(launcher_process &process);

// The page that a launcher's main window shows (its row in tab_pages), or
// -1; the main window may be another process's.
int shown_page(HWND main);
// A page's name in pictures and messages: the first word of its English
// tab label, in lower case ("detail").
std::string page_short_name(int index);

// Runs xdotool (a Unix program, which Wine starts like any other) and
// waits for it; real X input, as a player's.
void xdotool(const std::string &arguments);
// A real click (xdotool) at the centre of a window.
void click_at_centre_of(HWND window);

// The screen rectangle of a tab of a tab control of any process (the
// request lives in the control's process); empty when there is none.
RECT tab_item_rect(HWND tab_control, int index);
// The screen's pixels in rect (screen coordinates), row by row, as
// 0x00RRGGBB.
std::vector<unsigned int> screen_pixels(const RECT &rect);
// The same once they hold still (the same twice, 100 ms apart), so that a
// picture is not taken while a window is still being painted.
std::vector<unsigned int> settled_screen_pixels(const RECT &rect);

// Saves the whole screen as <name>.bmp in the folder that the environment
// variable GAMECFG_SCREENSHOT_DIR names (a Windows path); does nothing when
// it is not set. scripts/screenshots turns them into PNG files.
void save_screenshot(const char *name);

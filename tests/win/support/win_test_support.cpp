/*
 * Supplies the tests with what they need to drive the launcher and check what it did: message
 * boxes recorded in the test's own thread, registry settings, started processes, windows of other
 * processes, real mouse and key input, and screen pixels. A started process travels as a
 * launcher_process; its started flag says that its handles are open, and wait_for_exit or
 * kill_process closes them and clears it. The waiting functions poll window lists until a deadline
 * or the process's end. The box recorder shares one hook, one list and one counter, so it serves
 * one thread at a time.
 */
#include "win_test_support.h"

#include "tab_pages.h"

#include <commctrl.h>
#include <atomic>
#include <commctrl.h>
#include <ctype.h>
#include <stdio.h>
#include <string.h>

// Doubles as the "recorder is on" flag: start_box_recorder installs the hook only while this is
// NULL, and stop_box_recorder sets it back.
static HHOOK box_hook = NULL;
// Filled by the hook in the thread that shows the boxes and kept after the recorder stops, until
// clear_recorded_boxes. The list has no lock; another thread may read only the counter below.
static std::vector<recorded_box> boxes;
// Read by a test's other thread while the boxes come.
static std::atomic<int> box_count(0);

// Text beyond 2047 characters is cut off, and a window whose text cannot be read gives an empty
// string.
static std::string window_text(HWND window)
{
    char text[2048];
    text[0] = '\0';
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Joins the non-empty texts with line breaks in enumeration order: Statics "a", "" and "b" give
// "a\nb". A Static without text, such as one that only holds an icon, therefore leaves no blank
// line.
static BOOL CALLBACK collect_static_text(HWND child, LPARAM lparam)
{
    char class_name[64];
    GetClassNameA(child, class_name, sizeof class_name);
    if (lstrcmpiA(class_name, "Static") == 0)
    {
        std::string text = window_text(child);
        if (!text.empty())
        {
            std::string *all = (std::string *) lparam;
            if (!all->empty())
                *all += "\n";
            *all += text;
        }
    }
    return TRUE;
}

static std::string dialog_text(HWND dialog)
{
    std::string text;
    EnumChildWindows(dialog, collect_static_text, (LPARAM) &text);
    return text;
}

// Called after a window procedure has handled a message: once a dialog's
// WM_INITDIALOG is done, the message box's texts are in place.
static LRESULT CALLBACK box_hook_proc(int code, WPARAM wparam, LPARAM lparam)
{
    const CWPRETSTRUCT *call = (const CWPRETSTRUCT *) lparam;
    if (code == HC_ACTION && call->message == WM_INITDIALOG)
    {
        char class_name[64];
        GetClassNameA(call->hwnd, class_name, sizeof class_name);
        // "#32770" is the system's dialog class, which message boxes share; a WM_INITDIALOG sent
        // to a window of another class is not recorded.
        if (strcmp(class_name, "#32770") == 0)
        {
            recorded_box box;
            box.text = dialog_text(call->hwnd);
            box.title = window_text(call->hwnd);
            box.owner = GetWindow(call->hwnd, GW_OWNER);
            // The box goes into the list before the counter rises, so a thread that sees the new
            // count knows that the recording is done.
            boxes.push_back(box);
            box_count++;
            fprintf(stderr, "BOX: %s\n", box.text.c_str());
            fflush(stderr);
            // Posted, not sent: the box is still being set up here and its own message loop has
            // not started. The click on OK waits in the queue until that loop takes it, and so the
            // box closes without a user.
            PostMessageA(call->hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
    }
    return CallNextHookEx(box_hook, code, wparam, lparam);
}

// Hooks the calling thread only, so it must be called from the thread that will show the boxes. A
// second call while the hook is in place changes nothing.
void start_box_recorder(void)
{
    if (!box_hook)
        box_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, box_hook_proc, NULL, GetCurrentThreadId());
}

void stop_box_recorder(void)
{
    if (box_hook)
        UnhookWindowsHookEx(box_hook);
    box_hook = NULL;
}

std::vector<recorded_box> recorded_boxes(void)
{
    return boxes;
}

int recorded_box_count(void)
{
    return box_count;
}

void clear_recorded_boxes(void)
{
    boxes.clear();
    box_count = 0;
}

// Handles this thread's messages for the given time. With 0 it empties the queue once and returns
// without waiting, because the loop tests the time only at its end.
void pump_messages(int milliseconds)
{
    DWORD start = GetTickCount();
    do
    {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Sleeps until a message comes or 5 ms have passed, so the loop neither spins nor misses
        // its deadline by much.
        if (milliseconds > 0)
            MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    } while ((int) (GetTickCount() - start) < milliseconds);
}

static const char project_key_path[] = "Software\\Vornhale\\Ostrelle";

// The inner key must go first, since RegDeleteKey refuses a key that has subkeys. For the same
// reason the outer key stays if something else lives under it.
void delete_project_key(void)
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, project_key_path);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Vornhale");
}

// On entry size is the room in data, on return the bytes stored. A value too large for the buffer
// fails just as an absent one does, so callers cannot tell the two apart.
static bool read_value(const char *name, DWORD *type, BYTE *data, DWORD *size)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, project_key_path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    LONG result = RegQueryValueExA(key, name, NULL, type, data, size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Accepts only a REG_DWORD of exactly 4 bytes: a longer value does not fit the buffer and a
// shorter one fails the size test. On failure *value keeps what it had.
bool read_project_dword(const char *name, DWORD *value)
{
    DWORD type = 0, size = 4;
    BYTE data[4];
    if (!read_value(name, &type, data, &size) || type != REG_DWORD || size != 4)
        return false;
    memcpy(value, data, 4);
    return true;
}

// Takes REG_SZ only, up to 4095 bytes. The three bytes "ab\0" give "ab", and a value of zero bytes
// gives an empty string instead of a length of -1.
bool read_project_string(const char *name, std::string *value)
{
    DWORD type = 0;
    BYTE data[4096];
    DWORD size = sizeof data - 1;
    if (!read_value(name, &type, data, &size) || type != REG_SZ)
        return false;
    data[size] = 0;
    // The stored bytes include the terminator.
    *value = std::string((const char *) data, size ? size - 1 : 0);
    return true;
}

bool project_value_exists(const char *name)
{
    DWORD type = 0;
    BYTE data[4096];
    DWORD size = sizeof data;
    return read_value(name, &type, data, &size);
}

// Opens the key, or makes it together with its missing parents. The caller closes the handle.
static HKEY create_project_key(void)
{
    HKEY key = NULL;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, project_key_path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL);
    return key;
}

void write_project_dword(const char *name, DWORD value)
{
    HKEY key = create_project_key();
    RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE *) &value, 4);
    RegCloseKey(key);
}

void write_project_string(const char *name, const char *value)
{
    HKEY key = create_project_key();
    // The added 1 stores the terminator too, which read_project_string counts on when it drops the
    // last byte.
    RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *) value, (DWORD) strlen(value) + 1);
    RegCloseKey(key);
}

// Stores the bytes exactly as given, with no terminator added and no check against the type, so a
// test can set up a string without its end or a number of the wrong length.
void write_project_value(const char *name, DWORD type, const std::string &bytes)
{
    HKEY key = create_project_key();
    RegSetValueExA(key, name, 0, type, (const BYTE *) bytes.data(), (DWORD) bytes.size());
    RegCloseKey(key);
}

void write_project_value_w(const wchar_t *name, DWORD type, const std::string &bytes)
{
    HKEY key = create_project_key();
    RegSetValueExW(key, name, 0, type, (const BYTE *) bytes.data(), (DWORD) bytes.size());
    RegCloseKey(key);
}

std::vector<std::wstring> project_value_names(void)
{
    std::vector<std::wstring> names;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, project_key_path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; index++)
    {
        // A registry value name has at most 16383 characters, so with its terminator the longest
        // one fits. The size must be set again for each value, because the call overwrites it with
        // the length found.
        WCHAR name[16384];
        DWORD size = sizeof name / sizeof name[0];
        if (RegEnumValueW(key, index, name, &size, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        // Built from the length rather than up to the first zero, so a name with a zero character
        // inside it stays whole.
        names.push_back(std::wstring(name, size));
    }
    RegCloseKey(key);
    return names;
}

bool read_project_value(const char *name, DWORD *type, std::string *bytes)
{
    std::string data(65536, '\0');
    DWORD size = (DWORD) data.size();
    if (!read_value(name, type, (BYTE *) &data[0], &size))
        return false;
    *bytes = data.substr(0, size);
    return true;
}

::testing::AssertionResult project_value_is(const char *name, DWORD type, const std::string &bytes)
{
    // A missing value and a differing one get separate messages. For a difference the message
    // gives types and sizes, not the bytes, so two values of equal type and size that differ in
    // content show the same figures.
    DWORD stored_type = 0;
    std::string stored;
    if (!read_project_value(name, &stored_type, &stored))
        return ::testing::AssertionFailure() << "\"" << name << "\" is not stored";
    if (stored_type != type || stored != bytes)
        return ::testing::AssertionFailure() << "\"" << name << "\" has type " << stored_type << " and "
                                             << stored.size() << " bytes, not type " << type << " and "
                                             << bytes.size() << " bytes as expected";
    return ::testing::AssertionSuccess();
}

std::string test_program_folder(void)
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    char *slash = strrchr(path, '\\');
    if (slash)
        *slash = '\0';
    return path;
}

bool file_exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string system_error_text(DWORD error)
{
    char text[256] = "";
    // Inserts are ignored because no arguments are passed for them; a message with a placeholder
    // keeps it as it is. An error without a system text gives an empty string.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0, text,
                                  sizeof text, NULL);
    // System messages end in a line break, which would split the failure text they are put into.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
        text[--length] = '\0';
    return text;
}

launcher_process start_gamecfg(void)
{
    return start_gamecfg_at(test_program_folder() + "\\gamecfg.exe");
}

// Without a working folder the test program's own folder is used, whatever folder exe_path is in.
// On failure started is false and the handles are zero; otherwise the caller has to finish with
// wait_for_exit or kill_process, which close them.
launcher_process start_gamecfg_at(const std::string &exe_path, const std::string &working_folder)
{
    launcher_process process;
    memset(&process, 0, sizeof process);
    std::string folder = working_folder.empty() ? test_program_folder() : working_folder;
    std::string command = "\"" + exe_path + "\"";
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    // CreateProcess takes a writable command line, so it gets a copy with its own terminator
    // instead of the string's c_str().
    std::vector<char> command_line(command.begin(), command.end());
    command_line.push_back('\0');
    process.started = CreateProcessA(NULL, command_line.data(), NULL, NULL, FALSE, 0, NULL,
                                     folder.c_str(), &startup, &process.info) != 0;
    // Returns once the launcher first waits for input, or after 10 seconds. That can be early in
    // its start-up, so wait_for_ready_launcher is still needed before using its windows.
    if (process.started)
        WaitForInputIdle(process.info.hProcess, 10000);
    return process;
}

// NULL for either matches any.
static bool has_class_and_text(HWND window, const char *class_name, const char *text)
{
    char name[64];
    GetClassNameA(window, name, sizeof name);
    return (!class_name || strcmp(name, class_name) == 0) && (!text || window_text(window) == text);
}

struct window_search
{
    DWORD process_id;
    const char *class_name;
    const char *title;
    std::vector<HWND> found;
};

// Hidden windows are passed over, so the searches built on this see only what is on the screen.
// TRUE keeps the enumeration going, to collect every match.
static BOOL CALLBACK find_process_window(HWND window, LPARAM lparam)
{
    window_search *search = (window_search *) lparam;
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    if (process_id != search->process_id || !IsWindowVisible(window))
        return TRUE;
    if (has_class_and_text(window, search->class_name, search->title))
        search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> find_process_windows(DWORD process_id, const char *class_name, const char *title)
{
    window_search search = { process_id, class_name, title, {} };
    EnumWindows(find_process_window, (LPARAM) &search);
    return search.found;
}

struct child_window_search
{
    const char *class_name;
    const char *text;
    bool visible_only;
    std::vector<HWND> found;
};

static BOOL CALLBACK find_child_window(HWND child, LPARAM lparam)
{
    child_window_search *search = (child_window_search *) lparam;
    if (search->visible_only && !IsWindowVisible(child))
        return TRUE;
    if (has_class_and_text(child, search->class_name, search->text))
        search->found.push_back(child);
    return TRUE;
}

// EnumChildWindows also goes into the children of children, so controls on a page inside parent
// are found as well.
std::vector<HWND> find_child_windows(HWND parent, const char *class_name, const char *text,
                                     bool visible_only)
{
    child_window_search search = { class_name, text, visible_only, {} };
    EnumChildWindows(parent, find_child_window, (LPARAM) &search);
    return search.found;
}

// GetFocus knows only the calling thread's focus; this asks for that of the thread that owns the
// window, which may be in another process. NULL means no focus or no answer.
HWND focus_in_thread_of(HWND window)
{
    GUITHREADINFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

// Gives the class, a child's control ID, the text and then the parents, for example: Button 4 "OK"
// in Main Window "Title". The recursion ends at the first window that is not a child, as it gets
// no parent here.
std::string describe_window(HWND window)
{
    if (!window)
        return "no window";
    if (!IsWindow(window))
        return "a window that is gone";
    char class_name[64] = "";
    GetClassNameA(window, class_name, sizeof class_name);
    std::string description = class_name;
    bool child = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0;
    if (child)
        description += " " + std::to_string(GetDlgCtrlID(window));
    std::string text = window_text(window);
    if (!text.empty())
        description += " \"" + text + "\"";
    HWND parent = child ? GetParent(window) : NULL;
    if (parent)
        description += " in " + describe_window(parent);
    return description;
}

// GoogleTest finds this overload when it prints an HWND, so a failed comparison names the windows
// instead of showing bare handle values.
void PrintTo(HWND window, std::ostream *os)
{
    *os << describe_window(window);
}

::testing::AssertionResult focus_comes_to(HWND window, HWND expected, int milliseconds)
{
    // The condition stores each focus it sees here, so the failure text names the last window seen
    // and not one looked up later.
    HWND focus = NULL;
    if (wait_until([&] { return (focus = focus_in_thread_of(window)) == expected; }, milliseconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the focus is on " << describe_window(focus) << ", not on "
                                         << describe_window(expected) << "; " << describe_input_state(window);
}

std::string describe_input_state(HWND window)
{
    GUITHREADINFO info;
    // Zeroed so that if the thread cannot be asked, its windows read as "no window".
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info);
    POINT cursor = {};
    GetCursorPos(&cursor);
    return "the active window is " + describe_window(info.hwndActive) + ", the focus on " +
           describe_window(info.hwndFocus) + ", the mouse captured by " + describe_window(info.hwndCapture) +
           ", the foreground window " + describe_window(GetForegroundWindow()) + ", the cursor at " +
           std::to_string(cursor.x) + "," + std::to_string(cursor.y);
}

HWND wait_for_main_window(const launcher_process &process, int milliseconds)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        std::vector<HWND> found = find_process_windows(process.info.dwProcessId, "Main Window", NULL);
        if (!found.empty())
            return found[0];
        // The search comes before this test, so even a time of 0 looks once. The unsigned
        // difference stays right when the tick count wraps round to 0.
        if ((int) (GetTickCount() - start) > milliseconds)
            return NULL;
        // This wait is also the 20 ms pause between two searches, and it ends the loop at once
        // when the process has gone and no window can come any more.
        if (WaitForSingleObject(process.info.hProcess, 20) == WAIT_OBJECT_0)
            return NULL;
    }
}

static BOOL CALLBACK find_page_window(HWND window, LPARAM lparam)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    size_t length = strlen(name);
    // Needs something before the ending: "Some Page" matches, " Page" alone does not.
    if (length > 5 && strcmp(name + length - 5, " Page") == 0)
    {
        *(bool *) lparam = true;
        return FALSE;
    }
    return TRUE;
}

static bool has_page_window(HWND main)
{
    bool found = false;
    EnumChildWindows(main, find_page_window, (LPARAM) &found);
    return found;
}

// How far a launcher's start-up came, by the windows it made so far: the
// main window comes after the adapters and the settings, its tabs one by
// one with their pages' set-up, the first page after the last tab.
static std::string start_up_step_reached(HWND main)
{
    // The checks follow the order of start-up, so the first one that fails names the step it is
    // in. The last text is left for the case where only wait_for_ready_launcher's final look for
    // boxes had failed.
    if (!main)
        return "no main window yet (start-up is still before it: Direct3D's adapters, the settings, "
               "the box language)";
    HWND tab = FindWindowExA(main, NULL, "SysTabControl32", NULL);
    int tabs = 0;
    DWORD_PTR count = 0;
    // Sent with a time limit because the launcher may be hung, which is just when this text is
    // wanted. Without an answer the count stays 0.
    if (tab && SendMessageTimeoutA(tab, TCM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 200, &count))
        tabs = (int) count;
    if (!has_page_window(main))
        return "the main window is there with " + std::to_string(tabs) + " of " + std::to_string(NUM_TAB_PAGES)
               + " tabs and no page yet (start-up is in the set-up of the pages, after tab " + std::to_string(tabs)
               + " was inserted)";
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 200, &answer))
        return "the main window and its first page are there, but its thread does not answer (busy or hung)";
    return "the main window and its first page are there and answer, but a box came and went";
}

// Returns the main window once the first page exists, the thread answers and no box is up.
// Otherwise it adds a test failure and returns NULL. After a box or an early end the process is
// finished and its handles are closed; after a timeout it still runs and the caller has to end it.
HWND wait_for_ready_launcher(launcher_process &process, int milliseconds)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        std::vector<foreign_box> boxes = find_process_boxes(process);
        if (!boxes.empty())
        {
            // The box is answered so that the launcher can go on to its own exit code. If it has
            // not ended 5 seconds later, wait_for_exit kills it and gives -1.
            SendMessageA(boxes[0].window, WM_COMMAND, IDOK, 0);
            int code = wait_for_exit(process, 5000);
            ADD_FAILURE() << "the launcher shows a box: \"" << boxes[0].text << "\"; "
                          << (code == -1 ? std::string("it goes on after it (ended by the test)")
                                         : "its exit code after it: " + std::to_string(code));
            return NULL;
        }
        // started is tested first, since a process that never started has no handle to wait on.
        // wait_for_exit then reports -1 for it.
        if (!process.started || WaitForSingleObject(process.info.hProcess, 0) == WAIT_OBJECT_0)
        {
            ADD_FAILURE() << "the launcher ended by itself, with exit code " << wait_for_exit(process, 0);
            return NULL;
        }
        std::vector<HWND> found = find_process_windows(process.info.dwProcessId, "Main Window", NULL);
        DWORD_PTR answer = 0;
        // The first page is made after the tabs and their labels, near the
        // end of start-up; a message is answered early by any loop that
        // start-up runs (a box's, or the system's inside a DirectX call), so
        // that alone says nothing.
        if (!found.empty() && has_page_window(found[0]) &&
            SendMessageTimeoutA(found[0], WM_NULL, 0, 0, SMTO_NORMAL, 200, &answer) &&
            find_process_boxes(process).empty())
            return found[0];
        if ((int) (GetTickCount() - start) > milliseconds)
        {
            ADD_FAILURE() << "the launcher has no window ready after " << milliseconds << " ms: "
                          << start_up_step_reached(found.empty() ? NULL : found[0]);
            return NULL;
        }
        Sleep(20);
    }
}

// Goes by the dialog class alone, so a visible dialog of the process that is not a message box is
// listed too.
std::vector<foreign_box> find_process_boxes(const launcher_process &process)
{
    std::vector<foreign_box> result;
    for (HWND window : find_process_windows(process.info.dwProcessId, "#32770", NULL))
        result.push_back({ window, dialog_text(window), window_text(window) });
    return result;
}

bool wait_for_process_box(const launcher_process &process, int milliseconds, foreign_box *box)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        std::vector<foreign_box> found = find_process_boxes(process);
        if (!found.empty())
        {
            *box = found[0];
            return true;
        }
        if ((int) (GetTickCount() - start) > milliseconds)
            return false;
        if (WaitForSingleObject(process.info.hProcess, 20) == WAIT_OBJECT_0)
            return false;
    }
}

// Returns the exit code and closes the handles, so it works once per process: a second call finds
// started false and gives -1. A process still running at the deadline is killed, also with -1.
int wait_for_exit(launcher_process &process, int milliseconds)
{
    if (!process.started)
        return -1;
    if (WaitForSingleObject(process.info.hProcess, milliseconds) != WAIT_OBJECT_0)
    {
        kill_process(process);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.info.hProcess, &code);
    CloseHandle(process.info.hProcess);
    CloseHandle(process.info.hThread);
    process.started = false;
    return (int) code;
}

// Does nothing for a process that did not start or was already finished, so a clean-up may call it
// without checking.
void kill_process(launcher_process &process)
{
    if (!process.started)
        return;
    TerminateProcess(process.info.hProcess, 99);
    EXPECT_EQ((DWORD) WAIT_OBJECT_0, WaitForSingleObject(process.info.hProcess, 15000)) << "not ended";
    // Wine may take a moment to take a terminated process's windows away.
    DWORD process_id = process.info.dwProcessId;
    // The process handle is closed only after this search. While it is open, Windows cannot give
    // the ID to a new process, whose windows would then be taken for the old one's.
    wait_until([&] { return find_process_windows(process_id, NULL, NULL).empty(); }, 5000);
    CloseHandle(process.info.hProcess);
    CloseHandle(process.info.hThread);
    process.started = false;
}

void save_screenshot(const char *name)
{
    char folder[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("GAMECFG_SCREENSHOT_DIR", folder, sizeof folder);
    // A length of 0 means the variable is unset or empty, and a length not below the buffer size
    // that the path did not fit. Either way no picture is taken.
    if (length == 0 || length >= sizeof folder)
        return;
    // Lets this thread's windows finish painting before the screen is copied.
    pump_messages(300);
    HDC screen = GetDC(NULL);
    int width = GetDeviceCaps(screen, HORZRES);
    int height = GetDeviceCaps(screen, VERTRES);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height stores the rows from the bottom up, the usual order in a BMP file, so the
    // bits can be written out unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GDI may hold drawing calls back in a batch; the copy must be finished before the bits are
    // read directly.
    GdiFlush();
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 1366 needs 4098 bytes of pixels
    // and takes 4100.
    DWORD row = ((DWORD) width * 3 + 3) & ~3u;
    DWORD image_size = row * (DWORD) height;
    BITMAPFILEHEADER header;
    memset(&header, 0, sizeof header);
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + image_size;
    std::string path = std::string(folder) + "\\" + name + ".bmp";
    FILE *file = fopen(path.c_str(), "wb");
    if (file)
    {
        fwrite(&header, sizeof header, 1, file);
        fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, file);
        fwrite(bits, 1, image_size, file);
        fclose(file);
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
}

// Runs the host's own program from within Wine, so the input takes the same way through the X
// server as a user's. If it cannot be started, that is only printed and the test goes on.
void xdotool(const std::string &arguments)
{
    std::string command = "/usr/bin/xdotool " + arguments;
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info;
    memset(&info, 0, sizeof info);
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info))
    {
        fprintf(stderr, "cannot run %s\n", command.c_str());
        return;
    }
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    // The tool's end does not mean that its input has reached the window yet, hence the pause.
    Sleep(100);
}

void click_at_centre_of(HWND window)
{
    // A window of another process is visible to us as soon as its thread
    // has asked to show it, a moment before its X window is mapped; a click
    // in that moment goes to the window below. A sent message is handled
    // only once that thread is back in its message loop, with the X window
    // mapped.
    DWORD_PTR ignored;
    SendMessageTimeoutA(GetAncestor(window, GA_ROOT), WM_NULL, 0, 0, SMTO_NORMAL, 3000, &ignored);
    RECT rect;
    GetWindowRect(window, &rect);
    xdotool("mousemove " + std::to_string((rect.left + rect.right) / 2) + " " +
            std::to_string((rect.top + rect.bottom) / 2) + " click 1");
}

static const char USER_SHELL_FOLDERS[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Points the user's AppData entry at another folder for the life of the object. The old entry is
// read before anything is changed, and changed becomes true only when the new one was written, so
// the destructor never restores what was not saved.
app_data_folder_change::app_data_folder_change(const std::string &folder)
    : changed(false), saved_type(0), saved_size(sizeof saved)
{
    saved[0] = '\0';
    // Read without expansion, so that variables such as %USERPROFILE% stay in the text and the
    // destructor can put back the same type and bytes.
    if (RegGetValueA(HKEY_CURRENT_USER, USER_SHELL_FOLDERS, "AppData", RRF_RT_ANY | RRF_NOEXPAND, &saved_type, saved,
                     &saved_size) != ERROR_SUCCESS)
    {
        ADD_FAILURE() << "no AppData folder to change";
        return;
    }
    if (!CreateDirectoryA(folder.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        ADD_FAILURE() << "cannot make " << folder;
    HKEY folders;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, USER_SHELL_FOLDERS, 0, KEY_SET_VALUE, &folders) != ERROR_SUCCESS)
    {
        ADD_FAILURE() << "cannot change the AppData folder";
        return;
    }
    changed = RegSetValueExA(folders, "AppData", 0, REG_SZ, (const BYTE *) folder.c_str(),
                             (DWORD) folder.size() + 1) == ERROR_SUCCESS;
    RegCloseKey(folders);
}

app_data_folder_change::~app_data_folder_change()
{
    HKEY folders;
    if (!changed || RegOpenKeyExA(HKEY_CURRENT_USER, USER_SHELL_FOLDERS, 0, KEY_SET_VALUE, &folders) != ERROR_SUCCESS)
        return;
    RegSetValueExA(folders, "AppData", 0, saved_type, (const BYTE *) saved, saved_size);
    RegCloseKey(folders);
}

// The length includes the fixed start of 19 characters and must not be below it: 30 gives the
// start and 11 times "a".
std::string long_app_data_folder(size_t length)
{
    std::string start = "C:\\gamecfg_appdata_";
    return start + std::string(length - start.size(), 'a');
}

// Goes by which page window exists, visible or not, and returns the first match in tab_pages
// order, or -1 when there is none.
int shown_page(HWND main)
{
    for (int i = 0; i < NUM_TAB_PAGES; i++)
        if (!find_child_windows(main, tab_pages[i].class_name, NULL, false).empty())
            return i;
    return -1;
}

std::string page_short_name(int index)
{
    std::string name = tab_pages[index].name;
    // The first word only: "Two Words" becomes "two". A name without a space stays whole, as find
    // then gives npos.
    name = name.substr(0, name.find(' '));
    for (char &c : name)
        c = (char) tolower((unsigned char) c);
    return name;
}

// Returns the tab's rectangle in screen coordinates, or an empty one if any step up to the message
// fails.
RECT tab_item_rect(HWND tab_control, int index)
{
    RECT rect = {};
    DWORD process_id = 0;
    GetWindowThreadProcessId(tab_control, &process_id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (!process)
        return rect;
    // The control writes the rectangle through the pointer it is sent, and Windows does not
    // translate that pointer between processes for this message. The memory must therefore lie in
    // the control's process and be read back from there.
    void *remote = VirtualAllocEx(process, NULL, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
    if (remote && SendMessageA(tab_control, TCM_GETITEMRECT, index, (LPARAM) remote))
    {
        ReadProcessMemory(process, remote, &rect, sizeof rect, NULL);
        // Maps two points, the top left and bottom right corners, from the control to the screen.
        MapWindowPoints(tab_control, NULL, (POINT *) &rect, 2);
    }
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return rect;
}

// Gives the pixels row by row from the top, so the one at x, y within rect is at y * width + x. An
// empty or reversed rectangle gives an empty list.
std::vector<unsigned int> screen_pixels(const RECT &rect)
{
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    std::vector<unsigned int> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative for rows from the top down. At 32 bits per pixel the rows need no padding, so the
    // whole block can be copied at once.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const unsigned int *p = (const unsigned int *) bits;
    pixels.assign(p, p + width * height);
    // The top byte holds no colour and its content is not defined after the copy; cleared, equal
    // colours compare equal.
    for (unsigned int &pixel : pixels)
        pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return pixels;
}

// Waits for two pictures 100 ms apart to be the same. After 30 tries, about 3 seconds, it returns
// the latest one even if the screen is still changing.
std::vector<unsigned int> settled_screen_pixels(const RECT &rect)
{
    std::vector<unsigned int> last = screen_pixels(rect);
    for (int i = 0; i < 30; i++)
    {
        Sleep(100);
        std::vector<unsigned int> now = screen_pixels(rect);
        if (now == last)
            break;
        last = now;
    }
    return last;
}

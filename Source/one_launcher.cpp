// One launcher per session: the lock that a start takes, and the questions
// that a second start asks the first one's main window.
#include "one_launcher.h"

#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "launcher_window.h"
#include "ctrl_cfg.h"

// One launcher per session: a second one would keep its own copy of the
// settings and bindings and write it over the first one's.
static const char LAUNCHER_MUTEX_NAME[] = "Local\\Ostrelle Game Configuration";
// Marks the launcher's main window, which a second start looks for: the
// class name is common and the caption follows the language.
static const char LAUNCHER_WINDOW_PROPERTY[] = "Ostrelle Game Configuration";
// A second start asks the first one with this message whether it is open
// (its loop running, not closing); only then is the answer this.
static const char LAUNCHER_QUERY_MESSAGE[] = "Ostrelle Game Configuration: open?";
#define LAUNCHER_OPEN_ANSWER 0x4F50454E
static UINT launcher_query_message = 0;
// Then it asks which of its windows to bring forward: the answer is a
// window handle.
static const char LAUNCHER_FRONT_MESSAGE[] = "Ostrelle Game Configuration: front?";
static UINT launcher_front_message = 0;
// How long a second start waits for a first one that is starting, closing
// or gone to answer or to end, and how long for one answer.
static const DWORD LAUNCHER_END_WAIT_MS = 10000;
static const UINT LAUNCHER_ANSWER_WAIT_MS = 500;
// From the first close request on, a second start waits for this launcher
// to end instead of bringing it forward.
static bool launcher_closing = false;

void mark_launcher_window(HWND window)
{
    SetPropA(window, LAUNCHER_WINDOW_PROPERTY, (HANDLE) 1);
    launcher_query_message = RegisterWindowMessageA(LAUNCHER_QUERY_MESSAGE);
    launcher_front_message = RegisterWindowMessageA(LAUNCHER_FRONT_MESSAGE);
}

void set_launcher_closing(void)
{
    launcher_closing = true;
}

static BOOL CALLBACK find_box_up(HWND window, LPARAM lparam)
{
    char class_name[16];
    if (!IsWindowVisible(window) || !IsWindowEnabled(window) || !GetClassNameA(window, class_name, sizeof class_name)
        || strcmp(class_name, "#32770") != 0)
        return TRUE;
    *(HWND *) lparam = window;
    return FALSE;
}

// What the player can answer now: the box that is up (the others it
// disabled), else the Controller Configuration window when it takes input,
// else the main window. The boxes have no owner: bringing the main window
// forward would put them behind it.
static HWND answerable_window(void)
{
    HWND box = NULL;
    EnumThreadWindows(GetCurrentThreadId(), find_box_up, (LPARAM) &box);
    if (box)
        return box;
    if (config_window && IsWindowVisible(config_window) && IsWindowEnabled(config_window))
        return config_window;
    return main_window;
}

bool answer_launcher_question(UINT message, LRESULT *answer)
{
    if (message == launcher_query_message && launcher_query_message)
        *answer = launcher_closing ? 0 : LAUNCHER_OPEN_ANSWER;
    else if (message == launcher_front_message && launcher_front_message)
        *answer = (LRESULT) answerable_window();
    else
        return false;
    return true;
}

// The launcher windows on the screen; a terminated launcher's may linger.
#define MAX_LAUNCHER_WINDOWS 8

static bool is_launcher_window(HWND window)
{
    char class_name[16];
    return GetClassNameA(window, class_name, sizeof class_name) && strcmp(class_name, "Main Window") == 0
        && GetPropA(window, LAUNCHER_WINDOW_PROPERTY);
}

// The window of a launcher that answers that it is open; NULL when none
// does (one that is starting, closing, hung or gone).
static HWND open_launcher_window(void)
{
    UINT query = RegisterWindowMessageA(LAUNCHER_QUERY_MESSAGE);
    HWND found[MAX_LAUNCHER_WINDOWS];
    int found_count = find_windows(false, is_launcher_window, found, MAX_LAUNCHER_WINDOWS);
    for (int i = 0; i < found_count; i++)
    {
        DWORD_PTR answer = 0;
        if (query && SendMessageTimeoutA(found[i], query, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                         LAUNCHER_ANSWER_WAIT_MS, &answer) && answer == LAUNCHER_OPEN_ANSWER)
            return found[i];
    }
    return NULL;
}

// Restored when minimised, and what the player can answer on top: a box
// that is up, else the window that takes input.
static void bring_forward(HWND window)
{
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    UINT front = RegisterWindowMessageA(LAUNCHER_FRONT_MESSAGE);
    DWORD_PTR answer = 0;
    HWND target = window;
    if (front && SendMessageTimeoutA(window, front, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, LAUNCHER_ANSWER_WAIT_MS,
                                     &answer) && answer && IsWindow((HWND) answer)
        && GetWindowThreadProcessId((HWND) answer, NULL) == GetWindowThreadProcessId(window, NULL))
        target = (HWND) answer;
    SetForegroundWindow(target);
}

bool another_launcher_running(void)
{
    // Held until the process ends; never closed.
    HANDLE mutex = CreateMutexA(NULL, FALSE, LAUNCHER_MUTEX_NAME);
    if (!mutex)
    {
        // Nothing to coordinate with: better one launcher too many than none.
        debug_print("CreateMutex failed (%ld)", (long) GetLastError());
        return false;
    }
    // A launcher that is closing (the player pressed "OK" and started it
    // again at once), or one that was ended, is waited for: this start is
    // then the launcher. Only one that is open is brought forward.
    DWORD start = GetTickCount();
    for (;;)
    {
        DWORD wait = WaitForSingleObject(mutex, 0);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
            return false;
        HWND other = open_launcher_window();
        if (other)
        {
            debug_print("another launcher is running");
            bring_forward(other);
            return true;
        }
        if (GetTickCount() - start >= LAUNCHER_END_WAIT_MS)
        {
            // Hung, or ending far too slowly: a launcher rather than none.
            debug_print("another launcher neither answers nor ends");
            return false;
        }
        wait = WaitForSingleObject(mutex, 100);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
            return false;
    }
}


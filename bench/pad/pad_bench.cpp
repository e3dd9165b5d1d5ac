// gamecfg.exe driven by pads of the DirectInput double: its CPU time while
// two pads rest (launcher in front, then behind another window), and the
// time from a hat press in the double to the focus change it causes.
// "pad_bench.exe smoke" idles one second instead of ten and presses ten
// times instead of a hundred, as CI runs it.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

#include "bench_support.h"
#include "win_test_support.h"

// Runs in one pass from main: it writes a scenario with two pads, starts gamecfg.exe with the
// double's file names in its environment, and waits until the double's log shows the pads
// acquired. After that the launcher is steered through a live file and a named event, and observed
// from outside through its process times and its focus window. Idle in front is measured first,
// then the presses, then idle behind a window of this program. A failed start, missing pads or a
// press without effect makes the exit code 1.
static int idle_ms = 10000;
static int presses = 100;

static size_t count_of(const std::string &text, const char *part)
{
    size_t count = 0;
    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

static void pad_input(const char *fields)
{
    // Opened for appending, so each call adds one line and earlier input stays in the file.
    FILE *file = fopen(temp_path("pad_bench_live.txt").c_str(), "ab");
    if (!file)
        return;
    fprintf(file, "0 %s\n", fields);
    fclose(file);
    // Created on the first call and kept for the life of the process. The event resets itself, and
    // its name lets another process open the same one. It is set after fclose, so that a reader
    // woken by it finds the line already written.
    static HANDLE signal = CreateEventA(NULL, FALSE, FALSE, "gamecfg_dinput8_live");
    SetEvent(signal);
}

// GetFocus would answer for the calling thread alone, so another process's focus is asked for by
// thread. NULL means either that the query failed or that no window of the thread has the focus.
static HWND focus_of(DWORD thread)
{
    GUITHREADINFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : NULL;
}

struct found_window
{
    DWORD process_id;
    HWND window;
};

// Called by EnumWindows for each top-level window: TRUE goes on to the next, FALSE stops the
// enumeration. The process id keeps out a window of the same class that belongs to another running
// program.
static BOOL CALLBACK find_main(HWND window, LPARAM lparam)
{
    found_window *found = (found_window *) lparam;
    DWORD process_id = 0;
    char class_name[32] = "";
    GetWindowThreadProcessId(window, &process_id);
    GetClassNameA(window, class_name, sizeof class_name);
    if (process_id != found->process_id || strcmp(class_name, "Main Window") || !IsWindowVisible(window))
        return TRUE;
    found->window = window;
    return FALSE;
}

// The condition is tried before the clock, so one that already holds succeeds even with no time
// left. The unsigned tick difference stays right when GetTickCount wraps to zero.
static bool wait_for(bool (*condition)(void *), void *context, int milliseconds)
{
    DWORD start = GetTickCount();
    while (!condition(context))
    {
        if ((int) (GetTickCount() - start) > milliseconds)
            return false;
        Sleep(10);
    }
    return true;
}

// The log is deleted before the launcher starts, so the lines counted here come from this run.
static bool two_pads_open(void *)
{
    return count_of(read_file_bytes(temp_path("pad_bench_dinput8.log")), "Acquire joystick") >= 2;
}

static void report_idle(const char *what, HANDLE process)
{
    double start = now_ms(), cpu_start = cpu_ms(process);
    Sleep(idle_ms);
    // Divides by the time that really passed, as Sleep may last longer than asked: 50 ms of CPU in
    // 10000 ms gives 0.500%. Several busy threads could bring the figure above 100%.
    double wall = now_ms() - start, cpu = cpu_ms(process) - cpu_start;
    printf("%s: CPU %.0f ms in %.0f ms = %.3f%% of one core (GetProcessTimes)\n", what, cpu, wall,
           100.0 * cpu / wall);
}

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "smoke") == 0)
    {
        idle_ms = 1000;
        presses = 10;
    }
    std::string scenario = temp_path("pad_bench_dinput8.txt");
    FILE *file = fopen(scenario.c_str(), "w");
    if (!file)
        return 1;
    fputs("controller \"Bench Pad 1\" {0000BE01-1234-5678-0000-000000000001} {0D15EA5E-0000-0000-0000-504944564944}\n"
          "axis 0 0 65535\naxis 4 0 65535\n"
          "controller \"Bench Pad 2\" {0000BE02-1234-5678-0000-000000000002} {0D15EA5E-0000-0000-0000-504944564944}\n"
          "axis 0 0 65535\naxis 4 0 65535\n", file);
    fclose(file);
    // Leftovers of an earlier run would mislead this one: an old log would satisfy two_pads_open
    // at once, and old live lines would stand before the new ones.
    DeleteFileA(temp_path("pad_bench_dinput8.log").c_str());
    DeleteFileA(temp_path("pad_bench_live.txt").c_str());
    // Must be set before CreateProcessA, which is given no environment block and so hands the
    // child a copy of this one.
    SetEnvironmentVariableA("GAMECFG_DINPUT8_SCENARIO", scenario.c_str());
    SetEnvironmentVariableA("GAMECFG_DINPUT8_LOG", temp_path("pad_bench_dinput8.log").c_str());
    SetEnvironmentVariableA("GAMECFG_DINPUT8_LIVE", temp_path("pad_bench_live.txt").c_str());

    char exe[MAX_PATH];
    GetModuleFileNameA(NULL, exe, sizeof exe);
    *strrchr(exe, '\\') = '\0';
    std::string folder = exe;
    std::string command = "\"" + folder + "\\gamecfg.exe\"";
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION launcher;
    // CreateProcessA wants a writable command line. The copy leaves out the string's terminator,
    // hence the push_back.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, folder.c_str(), &startup, &launcher))
    {
        fprintf(stderr, "gamecfg.exe did not start (%lu)\n", (unsigned long) GetLastError());
        return 1;
    }
    found_window main_window = { launcher.dwProcessId, NULL };
    DWORD start = GetTickCount();
    while (!main_window.window && GetTickCount() - start < 30000)
    {
        Sleep(50);
        EnumWindows(find_main, (LPARAM) &main_window);
    }
    // The launcher in front, as a player has it (without a window manager
    // nothing else puts it there).
    if (main_window.window)
        SetForegroundWindow(main_window.window);
    int code = 0;
    if (!main_window.window || !wait_for(two_pads_open, NULL, 20000))
    {
        fprintf(stderr, "no launcher with two open pads (main window %s); the double's log:\n%s\n",
                main_window.window ? "found" : "not found", read_file_bytes(temp_path("pad_bench_dinput8.log")).c_str());
        code = 1;
    }
    else
    {
        // A second to settle, so that the last work of starting up is not counted as idle time.
        Sleep(1000);
        report_idle("Idle in front, two pads at rest", launcher.hProcess);

        DWORD thread = GetWindowThreadProcessId(main_window.window, NULL);
        std::vector<double> delays;
        for (int i = 0; i < presses; i++)
        {
            // Read before the press, as the loop below recognises the effect by a focus window
            // other than this one. The clock starts before the file is written, so the delay
            // includes writing the line and signalling the event.
            HWND before = focus_of(thread);
            double pressed = now_ms();
            // Hat positions are hundredths of a degree clockwise from up: 18000 is down, 0 is up
            // and -1 is centred. Alternating them moves the focus back and forth instead of
            // running it towards one end.
            pad_input(i % 2 == 0 ? "pov=18000" : "pov=0");
            double changed = -1;
            while (now_ms() - pressed < 5000)
            {
                if (focus_of(thread) != before)
                {
                    changed = now_ms();
                    break;
                }
                // Gives up the time slice without a fixed wait; a sleep of some milliseconds would
                // show up in the delays.
                Sleep(0);
            }
            // The hat is centred after a failed press as well, before the loop is left.
            pad_input("pov=-1");
            if (changed < 0)
            {
                fprintf(stderr, "press %d moved nothing\n", i + 1);
                code = 1;
                break;
            }
            delays.push_back(changed - pressed);
            Sleep(150);
        }
        if (!delays.empty())
        {
            std::vector<double> sorted = delays;
            std::sort(sorted.begin(), sorted.end());
            // With an even number of presses the median is the upper of the two middle values:
            // index 50 of 100.
            printf("Press to focus change, %u presses: median %.2f ms, worst %.2f ms, best %.2f ms\n",
                   (unsigned) sorted.size(), sorted[sorted.size() / 2], sorted.back(), sorted.front());
        }

        HWND other = CreateWindowExA(0, "STATIC", "pad_bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                     NULL, NULL, NULL, NULL);
        SetForegroundWindow(other);
        MSG message;
        // The new window belongs to this thread, so its messages are handled here for a second;
        // activation and painting are then done before the CPU time is read.
        for (DWORD until = GetTickCount() + 1000; GetTickCount() < until;)
            while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
        report_idle("Idle behind another window", launcher.hProcess);
        DestroyWindow(other);
    }
    // Asks the launcher to close first, and ends it by force after 15 seconds so that it does not
    // outlive the bench.
    PostMessageA(main_window.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(launcher.hProcess, 15000) != WAIT_OBJECT_0)
        TerminateProcess(launcher.hProcess, 1);
    return code;
}

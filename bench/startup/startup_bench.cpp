// Prints how long gamecfg.exe takes from CreateProcess to its visible,
// idle main window, beside the same for a blank window program.
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "win_test_support.h"

// Milliseconds to the window, or -1.
static double start_once(const std::string &folder, const char *program, const char *title)
{
    std::string command = "\"" + folder + "\\" + program + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    LARGE_INTEGER frequency, begin, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, folder.c_str(), &startup, &process))
        return -1;
    // Polled often: the figure is only as fine as the polling.
    std::vector<HWND> found;
    for (int i = 0; i < 3000 && found.empty(); i++)
    {
        found = find_process_windows(process.dwProcessId, NULL, title);
        if (found.empty())
            Sleep(2);
    }
    double elapsed = -1;
    if (!found.empty())
    {
        WaitForInputIdle(process.hProcess, 10000);
        QueryPerformanceCounter(&now);
        elapsed = (now.QuadPart - begin.QuadPart) * 1000.0 / frequency.QuadPart;
        PostMessageA(found[0], WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return elapsed;
}

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

int main(int argc, char **argv)
{
    int runs = argc > 1 ? atoi(argv[1]) : 9;
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    std::string folder = path;

    std::vector<double> launcher, blank;
    // Alternate the two so that both see the same state of the machine.
    for (int i = 0; i < runs; i++)
    {
        double b = start_once(folder, "blank_window.exe", "Blank Window");
        double l = start_once(folder, "gamecfg.exe", "Game Configuration");
        if (b >= 0)
            blank.push_back(b);
        if (l >= 0)
            launcher.push_back(l);
    }
    double median_launcher = median(launcher), median_blank = median(blank);
    printf("start-up to an idle main window, median of %d runs:\n", runs);
    printf("  blank window program: %8.1f ms (%zu runs)\n", median_blank, blank.size());
    printf("  gamecfg.exe:          %8.1f ms (%zu runs)\n", median_launcher, launcher.size());
    if (median_blank > 0)
        printf("  ratio:                %8.2f\n", median_launcher / median_blank);
    return 0;
}

// Prints how long gamecfg.exe takes from CreateProcess to its visible,
// idle main window, beside the same for a blank window program.
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

struct search
{
    DWORD process_id;
    const char *title;
    HWND found;
};

static BOOL CALLBACK find_window(HWND window, LPARAM lparam)
{
    search *s = (search *) lparam;
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    char title[128];
    GetWindowTextA(window, title, sizeof title);
    if (process_id == s->process_id && IsWindowVisible(window) && strcmp(title, s->title) == 0)
    {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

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
    search s = { process.dwProcessId, title, NULL };
    double elapsed = -1;
    for (int i = 0; i < 3000 && !s.found; i++)
    {
        EnumWindows(find_window, (LPARAM) &s);
        if (!s.found)
            Sleep(2);
    }
    if (s.found)
    {
        WaitForInputIdle(process.hProcess, 10000);
        QueryPerformanceCounter(&now);
        elapsed = (now.QuadPart - begin.QuadPart) * 1000.0 / frequency.QuadPart;
        PostMessageA(s.found, WM_CLOSE, 0, 0);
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

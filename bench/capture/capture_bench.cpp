// CPU time of the input capture while nothing happens, and its delay.
// "capture_bench.exe smoke" waits half a second instead of five, as CI runs
// it; it ends with 1 when a capture takes something other than what was
// pressed, never for a time.
#include <windows.h>
#include <commctrl.h>
#include <dinput.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "texts.h"
#include "bench_support.h"
#include "files.h"
#include "capture.h"
#include "controls.h"
#include "directinput.h"
#include "control_table.h"

// How long each capture waits with no input.
static int IDLE_MS = 5000;

static const GUID STICK = { 0xBE4C, 0x1234, 0x5678, { 0, 0, 0, 0, 0, 0, 0, 7 } };

// The double's time stamp of the last log line that holds text, or -1.
static double logged_time(const char *text, std::string *line_out = NULL)
{
    FILE *file = fopen(temp_path("capture_bench_dinput8.log").c_str(), "rb");
    if (!file)
        return -1;
    char line[512];
    double found = -1;
    while (fgets(line, sizeof line, file))
        if (strstr(line, text))
        {
            found = atof(line);
            if (line_out)
                *line_out = line;
        }
    fclose(file);
    return found;
}

// seen: the log line of the double when the capture took the input.
static void report(const char *what, double start, double cpu_start, const char *acquired, const char *seen,
                   const char *released)
{
    double end = now_ms();
    double cpu = cpu_ms(GetCurrentProcess()) - cpu_start;
    double wall = end - start;
    double due = logged_time(acquired) + IDLE_MS;
    std::string release_line;
    logged_time(released, &release_line);
    printf("%s capture: %.0f ms, CPU %.0f ms = %.2f%% of one core (GetProcessTimes, 10 ms steps)\n", what, wall,
           cpu, 100.0 * cpu / wall);
    printf("    input read %.2f ms after it was due, capture returned %.2f ms after\n", logged_time(seen) - due,
           end - due);
    printf("    device: %s", release_line.empty() ? "(no log)\n" : strchr(release_line.c_str(), ' ') + 1);
}

static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// The double reads its scenario again at every CreateDevice.
static void write_scenario(const char *objects_and_state)
{
    FILE *file = fopen(temp_path("capture_bench_scenario.txt").c_str(), "w");
    fprintf(file, "controller \"Bench Stick\" {0000BE4C-1234-5678-0000-000000000007} "
                  "{0BADF00D-0000-0000-0000-504944564944}\n%s"
                  "key after %d ms 0x1E down\nstate after %d ms b3=128\n", objects_and_state, IDLE_MS, IDLE_MS);
    fclose(file);
}

// The bench's window stands in for the Configuration window; nothing here
// cancels.
static bool never_cancelled = false;
static capture_owner bench_owner = { NULL, NULL, &STICK, &never_cancelled };

static bool joystick_case(const char *what, const char *objects_and_state)
{
    write_scenario(objects_and_state);
    double start = now_ms(), cpu_start = cpu_ms(GetCurrentProcess());
    int button_index = -1;
    int code = capture_joystick_control(&bench_owner, 7, &button_index);
    report(what, start, cpu_start, "Acquire joystick", "State step", "Release joystick");
    bool pressed = code == 12 && button_index == 3;
    printf("    binding %d:%d%s\n", code, button_index, pressed ? " (the button pressed)" : " (not the button pressed)");
    return pressed;
}

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "smoke") == 0)
        IDLE_MS = 500;
    write_scenario("axis 0 0 65535\naxis 4 0 65535\n");
    SetEnvironmentVariableA("GAMECFG_DINPUT8_SCENARIO", temp_path("capture_bench_scenario.txt").c_str());
    DeleteFileA(temp_path("capture_bench_dinput8.log").c_str());
    SetEnvironmentVariableA("GAMECFG_DINPUT8_LOG", temp_path("capture_bench_dinput8.log").c_str());

    program_instance = GetModuleHandleA(NULL);
    InitCommonControls();
    char library[MAX_PATH];
    get_launcher_file_path("str_eng.dll", library, sizeof library);
    current_language_string_dll_instance = LoadLibraryA(library);

    HRESULT result = DirectInput8Create(program_instance, 0x0800, IID_IDirectInput8A, (void **) &directinput_object, NULL);
    if (FAILED(result) || !GetProcAddress(GetModuleHandleA("dinput8.dll"), "dinput8_double_marker"))
    {
        printf("needs the DirectInput double: WINEDLLOVERRIDES=\"mscoree,mshtml=;dinput8=n\"\n");
        return 1;
    }

    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = program_instance;
    window_class.hbrBackground = (HBRUSH) (COLOR_BTNFACE + 1);
    window_class.lpszClassName = "Capture Bench";
    RegisterClassA(&window_class);
    bench_owner.window = CreateWindowA("Capture Bench", "Capture bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       100, 100, 300, 200, NULL, NULL, program_instance, NULL);
    ACCEL escape = { FVIRTKEY, VK_ESCAPE, 0 };
    bench_owner.accelerators = CreateAcceleratorTableA(&escape, 1);

    double start = now_ms(), cpu_start = cpu_ms(GetCurrentProcess());
    int key = capture_keyboard_key(&bench_owner);
    report("keyboard", start, cpu_start, "Acquire keyboard", "GetDeviceData keyboard gives", "Release keyboard");
    printf("    key 0x%02x%s\n", key, key == 0x1E ? "" : " (not the key pressed)");
    // The capture drops the captured key's own key-down message, so that it
    // never reaches the window (Enter would start another capture): a real
    // key posts it with the key, the double's scripted key never does.
    printf("    (the capture then waits up to 50 ms, KEY_MESSAGE_WAIT_MS in Source/capture.cpp, for the key's\n"
           "    own key-down message, which a real keyboard posts at once and this scripted key never posts:\n"
           "    with a real key the result comes as soon as the input is read)\n");

    bool ok = key == 0x1E;
    ok &= joystick_case("joystick, centred stick", "axis 0 0 65535\naxis 4 0 65535\n");
    // Many wheels' pedals rest at the top of their range, never quite still.
    ok &= joystick_case("joystick, wheel with noisy pedals at 65535",
                        "axis 0 0 65535\naxis 4 0 65535\naxis 20 0 65535\nstate y=65535 rz=65535\n"
                        "noise x 1\nnoise y 2\nnoise rz 2\n");
    return ok ? 0 : 1;
}

// Start-up of gamecfg.exe beside platform_calls.exe, a program that makes
// the same platform calls (Direct3D 8, DirectSound and DirectInput
// enumeration, a tabbed window) and nothing else, twice: one call after the
// other, and with Direct3D's part on a worker thread beside the rest, as
// the launcher does it. All three run alternately in one run under one Wine.
//
// Run: startup_bench.exe [runs], or startup_bench.exe marks [function...]
// for the moments of one start of each program; startup_bench.exe smoke is
// one run, as CI makes it. It ends with 1 when a start or a step gave no
// figure: nothing here judges the times.
//
// Totals: CreateProcess to a visible main window whose thread waits for
// input, with nothing attached to the process.
//
// Steps: the same start run under this program as its debugger. The
// executable's own symbol table gives the address of the function that
// begins each step (nothing in the launcher is there for this bench), and a
// one-shot breakpoint there marks the moment; only the main thread's
// marks count. A step lasts from its mark to the next one reached. The
// first GetMessageA is the start of the message loop; then the debugger
// lets go and the program runs on alone to its idle window. Every step thus
// ends with one breakpoint stop, which costs about a millisecond under
// Wine; the platform program measures that cost on an empty function, and
// it is taken off each step. Loading libraries under a debugger costs more
// than that, so the first step and the debugged start as a whole stay
// above the undisturbed figures.
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "bench_support.h"
#include "win_test_support.h"

namespace
{
struct program
{
    const char *file;
    // Its command line's arguments.
    const char *arguments;
    // Its column's heading in the table of steps.
    const char *title;
    // The main window's class: its caption follows the stored language.
    const char *window_class;
    // Per step, the function at whose entry it begins; NULL when the
    // program has no such step.
    const char *marks[14];
    // Two functions called one after the other with nothing between: the
    // cost of one breakpoint stop. NULL when the program has none.
    const char *calibration[2];
};

const char *const step_labels[14] =
{
    "process start and libraries",
    "Direct3D worker started",
    "Direct3D creation and enumeration",
    "settings",
    "window",
    "Display tab set-up",
    "Audio tab set-up",
    "Detail Level tab set-up",
    "Controllers tab set-up",
    "Language Selection tab set-up",
    "first page",
    "waiting for Direct3D, and on",
    "pictures",
    "message loop to an idle window",
};
const int NUM_STEPS = 14;
const char *const PROCESS_START = "(start)";
const char *const MESSAGE_LOOP = "GetMessageA";
const char *const IDLE = "(idle)";

const program launcher =
{
    "gamecfg.exe", "", "gamecfg", "Main Window",
    {
        PROCESS_START, "start_graphics_enumeration", NULL, "load_settings", "create_main_window",
        "init_display_page", "enumerate_sound_devices", "init_detail_page", "init_controls_page", "init_language",
        "create_display_page", "take_graphics_devices", "load_bitmap_data", MESSAGE_LOOP,
    },
    { NULL, NULL },
};

const program platform =
{
    "platform_calls.exe", "", "in a row", "Platform Calls Window",
    {
        PROCESS_START, NULL, "direct3d_step", NULL, "window_step",
        "display_tab_step", "audio_tab_step", "detail_tab_step", "controllers_tab_step", "language_tab_step",
        "first_page_step", NULL, NULL, MESSAGE_LOOP,
    },
    { "empty_step", "window_step" },
};

const program side_by_side =
{
    "platform_calls.exe", "side-by-side", "side by", "Platform Calls Window",
    {
        PROCESS_START, "start_direct3d_step", NULL, NULL, "window_step",
        "display_tab_step", "audio_tab_step", "detail_tab_step", "controllers_tab_step", "language_tab_step",
        "first_page_step", "join_direct3d_step", NULL, MESSAGE_LOOP,
    },
    { "empty_step", "window_step" },
};

const program *const programs[3] = { &launcher, &platform, &side_by_side };

// "_Z13load_settingsv" -> "load_settings", "_direct3d_step" -> "direct3d_step".
std::string plain_name(const std::string &symbol)
{
    std::string name = symbol;
    if (!name.empty() && name[0] == '_')
        name.erase(0, 1);
    if (name.compare(0, 2, "_Z") == 0)
    {
        size_t at = 2;
        size_t length = 0;
        while (at < name.size() && name[at] >= '0' && name[at] <= '9')
            length = length * 10 + (size_t) (name[at++] - '0');
        return length && at + length <= name.size() ? name.substr(at, length) : std::string();
    }
    size_t suffix = name.find('@');
    return suffix == std::string::npos ? name : name.substr(0, suffix);
}

// Function names to their offsets in the loaded image, from the COFF
// symbol table of the executable; empty when it has been stripped.
std::map<std::string, DWORD> read_function_offsets(const std::string &path)
{
    std::map<std::string, DWORD> offsets;
    std::string bytes = read_file_bytes(path);
    if (bytes.size() < sizeof (IMAGE_DOS_HEADER))
        return offsets;
    const char *base = bytes.data();
    const IMAGE_DOS_HEADER *dos = (const IMAGE_DOS_HEADER *) base;
    if ((size_t) dos->e_lfanew + sizeof (IMAGE_NT_HEADERS32) > bytes.size())
        return offsets;
    const IMAGE_NT_HEADERS32 *nt = (const IMAGE_NT_HEADERS32 *) (base + dos->e_lfanew);
    const IMAGE_FILE_HEADER *file = &nt->FileHeader;
    const IMAGE_SECTION_HEADER *sections = (const IMAGE_SECTION_HEADER *)
        ((const char *) &nt->OptionalHeader + file->SizeOfOptionalHeader);
    size_t symbols_end = (size_t) file->PointerToSymbolTable + (size_t) file->NumberOfSymbols * IMAGE_SIZEOF_SYMBOL;
    if (!file->PointerToSymbolTable || symbols_end + 4 > bytes.size())
        return offsets;
    const char *strings = base + symbols_end;
    size_t strings_size = bytes.size() - symbols_end;
    for (DWORD i = 0; i < file->NumberOfSymbols; i++)
    {
        const IMAGE_SYMBOL *symbol = (const IMAGE_SYMBOL *) (base + file->PointerToSymbolTable + i * IMAGE_SIZEOF_SYMBOL);
        int section = symbol->SectionNumber;
        if (ISFCN(symbol->Type) && section >= 1 && section <= file->NumberOfSections)
        {
            std::string name;
            if (symbol->N.Name.Short)
                name.assign((const char *) symbol->N.ShortName, strnlen((const char *) symbol->N.ShortName, 8));
            else if (symbol->N.Name.Long < strings_size)
                name = strings + symbol->N.Name.Long;
            offsets[plain_name(name)] = sections[section - 1].VirtualAddress + symbol->Value;
        }
        i += symbol->NumberOfAuxSymbols;
    }
    return offsets;
}

struct breakpoint
{
    BYTE original;
    std::string mark;
};

// Starts the program in its folder; false when it cannot be started.
bool start_program(const std::string &folder, const program &p, DWORD flags, PROCESS_INFORMATION *process)
{
    std::string command = "\"" + folder + "\\" + p.file + "\"";
    if (*p.arguments)
        command += std::string(" ") + p.arguments;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, flags, NULL, folder.c_str(), &startup, process);
}

// Waits for the program's visible main window and for its thread to wait
// for input, then closes it; milliseconds from begin to the idle window,
// or -1. With wait false (the run has failed already) the program is only
// ended. The process and its handles are gone afterwards either way.
double wait_idle_and_close(const program &p, PROCESS_INFORMATION *process, double begin, bool wait)
{
    double elapsed = -1;
    // Polled often: the figure is only as fine as the polling.
    std::vector<HWND> found;
    for (int i = 0; wait && i < 3000 && found.empty(); i++)
    {
        found = find_process_windows(process->dwProcessId, p.window_class, NULL);
        if (found.empty())
            Sleep(2);
    }
    if (!found.empty())
    {
        WaitForInputIdle(process->hProcess, 10000);
        elapsed = now_ms() - begin;
        PostMessageA(found[0], WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process->hProcess, found.empty() ? 0 : 10000) != WAIT_OBJECT_0)
        TerminateProcess(process->hProcess, 1);
    CloseHandle(process->hProcess);
    CloseHandle(process->hThread);
    return elapsed;
}

class step_debugger
{
public:
    // extra: more functions to mark, for a closer look at one start.
    step_debugger(const program &p, const std::string &folder, const std::vector<std::string> &extra = {})
        : p_(p), folder_(folder), extra_(extra) {}

    // Mark name -> milliseconds from CreateProcess; false when the run
    // failed, and failure() then says why.
    bool run(std::map<std::string, double> *times, int *debug_lines)
    {
        std::map<std::string, DWORD> offsets = read_function_offsets(folder_ + "\\" + p_.file);
        PROCESS_INFORMATION process;
        begin_ = now_ms();
        if (!start_program(folder_, p_, DEBUG_ONLY_THIS_PROCESS, &process))
        {
            failure_ = "cannot start it (error " + std::to_string(GetLastError()) + ")";
            return false;
        }
        process_ = process.hProcess;
        main_thread_ = process.dwThreadId;
        bool attached = true, ok = false;
        *debug_lines = 0;
        while (attached)
        {
            DEBUG_EVENT event;
            if (!WaitForDebugEvent(&event, 20000))
            {
                failure_ = "no debug event for 20 s";
                break;
            }
            DWORD status = DBG_CONTINUE;
            switch (event.dwDebugEventCode)
            {
            case CREATE_PROCESS_DEBUG_EVENT:
                if (event.u.CreateProcessInfo.hFile)
                    CloseHandle(event.u.CreateProcessInfo.hFile);
                image_ = (DWORD) (UINT_PTR) event.u.CreateProcessInfo.lpBaseOfImage;
                for (int s = 0; s < NUM_STEPS + 2; s++)
                {
                    const char *mark = s < NUM_STEPS ? p_.marks[s] : p_.calibration[s - NUM_STEPS];
                    if (!mark || mark == PROCESS_START || mark == MESSAGE_LOOP)
                        continue;
                    auto found = offsets.find(mark);
                    if (found != offsets.end())
                        set_breakpoint(image_ + found->second, mark);
                }
                for (const std::string &mark : extra_)
                {
                    auto found = offsets.find(mark);
                    if (found != offsets.end())
                        set_breakpoint(image_ + found->second, mark);
                }
                break;
            case LOAD_DLL_DEBUG_EVENT:
                if (event.u.LoadDll.hFile)
                    CloseHandle(event.u.LoadDll.hFile);
                on_library((DWORD) (UINT_PTR) event.u.LoadDll.lpBaseOfDll);
                break;
            case OUTPUT_DEBUG_STRING_EVENT:
                (*debug_lines)++;
                break;
            case EXCEPTION_DEBUG_EVENT:
                status = on_exception(event, times);
                break;
            case EXIT_PROCESS_DEBUG_EVENT:
                failure_ = "it ended with exit code " + std::to_string(event.u.ExitProcess.dwExitCode) +
                    " before its message loop";
                attached = false;
                break;
            }
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
            // Let go only once no other thread is still stepping over a
            // breakpoint: its trap flag would fire with no debugger there
            // and end the program.
            if (attached && reached_loop_ && rearm_.empty())
            {
                attached = false;
                DebugSetProcessKillOnExit(FALSE);
                if (DebugActiveProcessStop(process.dwProcessId))
                    ok = true;
                else
                    failure_ = "cannot detach (error " + std::to_string(GetLastError()) + ")";
            }
        }
        if (ok && WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
        {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            failure_ = "it ended with exit code " + std::to_string(code) + " after its message loop began";
            ok = false;
        }
        double idle = wait_idle_and_close(p_, &process, begin_, ok);
        if (ok && idle < 0)
            failure_ = "its window of class \"" + std::string(p_.window_class) + "\" did not appear after its message loop began";
        if (idle < 0)
            return false;
        (*times)[IDLE] = idle;
        return true;
    }

    const std::string &failure(void) const { return failure_; }

private:
    void poke(DWORD address, BYTE value)
    {
        WriteProcessMemory(process_, (void *) (UINT_PTR) address, &value, 1, NULL);
        FlushInstructionCache(process_, (void *) (UINT_PTR) address, 1);
    }

    void set_breakpoint(DWORD address, const std::string &mark)
    {
        if (breakpoints_.count(address))
            return;
        breakpoint b = { 0, mark };
        if (!ReadProcessMemory(process_, (void *) (UINT_PTR) address, &b.original, 1, NULL))
            return;
        breakpoints_[address] = b;
        poke(address, 0xCC);
    }

    // The name that a module loaded in the program exports under, read from
    // its export directory.
    std::string module_name(DWORD base)
    {
        IMAGE_DOS_HEADER dos;
        IMAGE_NT_HEADERS32 nt;
        IMAGE_EXPORT_DIRECTORY exports;
        char name[64] = "";
        if (!read(base, &dos, sizeof dos) || !read(base + dos.e_lfanew, &nt, sizeof nt))
            return "";
        DWORD directory = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress;
        if (!directory || !read(base + directory, &exports, sizeof exports))
            return "";
        read(base + exports.Name, name, sizeof name - 1);
        return name;
    }

    bool read(DWORD address, void *buffer, SIZE_T size)
    {
        return ReadProcessMemory(process_, (void *) (UINT_PTR) address, buffer, size, NULL);
    }

    // A function of a system library at the offset it has in this process's
    // copy: GetMessageA of user32, and extra marks named "library!function".
    void on_library(DWORD base)
    {
        std::string name = module_name(base);
        std::vector<std::pair<std::string, std::string>> wanted = { { "user32.dll", MESSAGE_LOOP } };
        for (const std::string &mark : extra_)
            if (mark.find('!') != std::string::npos)
                wanted.push_back({ mark.substr(0, mark.find('!')), mark });
        for (auto &w : wanted)
        {
            if (lstrcmpiA(name.c_str(), w.first.c_str()) != 0)
                continue;
            HMODULE own = LoadLibraryA(w.first.c_str());
            std::string function = w.second.substr(w.second.find('!') + 1);
            FARPROC address = own ? GetProcAddress(own, function.c_str()) : NULL;
            if (address)
                set_breakpoint(base + (DWORD) ((UINT_PTR) address - (UINT_PTR) own), w.second);
        }
    }

    DWORD on_exception(const DEBUG_EVENT &event, std::map<std::string, double> *times)
    {
        const EXCEPTION_RECORD &record = event.u.Exception.ExceptionRecord;
        DWORD address = (DWORD) (UINT_PTR) record.ExceptionAddress;
        if (record.ExceptionCode == EXCEPTION_SINGLE_STEP && rearm_.count(event.dwThreadId))
        {
            // Not when the main thread has taken its mark meanwhile.
            if (breakpoints_.count(rearm_[event.dwThreadId]))
                poke(rearm_[event.dwThreadId], 0xCC);
            rearm_.erase(event.dwThreadId);
            return DBG_CONTINUE;
        }
        if (record.ExceptionCode != EXCEPTION_BREAKPOINT)
            return event.u.Exception.dwFirstChance ? DBG_EXCEPTION_NOT_HANDLED : DBG_CONTINUE;
        auto found = breakpoints_.find(address);
        if (found == breakpoints_.end())
        {
            // Another thread's stop at a breakpoint taken out meanwhile:
            // it runs the original instruction again.
            if (removed_.count(address))
                set_eip(event.dwThreadId, address, false);
            return DBG_CONTINUE; // else the loader's breakpoint
        }
        double time = now_ms() - begin_;
        breakpoint b = found->second;
        poke(address, b.original);
        // Another thread got there first (a library's own message loop):
        // step over and wait on.
        bool other_thread = event.dwThreadId != main_thread_;
        set_eip(event.dwThreadId, address, other_thread);
        if (other_thread)
        {
            rearm_[event.dwThreadId] = address;
            return DBG_CONTINUE;
        }
        breakpoints_.erase(found);
        removed_.insert(address);
        if (!times->count(b.mark))
            (*times)[b.mark] = time;
        if (b.mark == MESSAGE_LOOP)
        {
            for (auto &left : breakpoints_)
            {
                poke(left.first, left.second.original);
                removed_.insert(left.first);
            }
            breakpoints_.clear();
            reached_loop_ = true;
        }
        return DBG_CONTINUE;
    }

    // Back to the breakpoint's address, optionally one instruction at a time.
    void set_eip(DWORD thread_id, DWORD address, bool single_step)
    {
        HANDLE thread = OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, thread_id);
        CONTEXT context = {};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(thread, &context);
        context.Eip = address;
        if (single_step)
            context.EFlags |= 0x100;
        SetThreadContext(thread, &context);
        CloseHandle(thread);
    }

    const program &p_;
    std::string folder_;
    std::vector<std::string> extra_;
    HANDLE process_ = NULL;
    DWORD main_thread_ = 0;
    DWORD image_ = 0;
    double begin_ = 0;
    std::map<DWORD, breakpoint> breakpoints_;
    std::map<DWORD, DWORD> rearm_;
    std::set<DWORD> removed_;
    bool reached_loop_ = false;
    std::string failure_;
};

// Milliseconds to the idle main window with nothing attached, or -1.
double start_once(const std::string &folder, const program &p)
{
    PROCESS_INFORMATION process;
    double begin = now_ms();
    if (!start_program(folder, p, 0, &process))
        return -1;
    return wait_idle_and_close(p, &process, begin, true);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct figures
{
    std::vector<double> totals;
    std::vector<double> steps[NUM_STEPS];
    // Whether the step runs from one breakpoint stop to the next, and so
    // carries the cost of one.
    bool between_stops[NUM_STEPS] = {};
    // Debugged starts to the idle window: the steps' sum.
    std::vector<double> debugged_totals;
    std::vector<double> stops;
    std::vector<double> debug_lines;
    int failed_debug_runs = 0;
    std::string first_failure;
    int missing_marks = 0;
};

void run_debugged(const std::string &folder, const program &p, figures *f)
{
    std::map<std::string, double> times;
    int debug_lines = 0;
    step_debugger debugger(p, folder);
    if (!debugger.run(&times, &debug_lines))
    {
        if (!f->failed_debug_runs++)
            f->first_failure = debugger.failure();
        return;
    }
    times[PROCESS_START] = 0;
    // Every moment reached, the calibration's too, in order: a step ends
    // where the next mark of any kind is reached.
    std::vector<double> moments;
    for (auto &mark : times)
        moments.push_back(mark.second);
    std::sort(moments.begin(), moments.end());
    for (int s = 0; s < NUM_STEPS; s++)
    {
        if (!p.marks[s])
            continue;
        auto found = times.find(p.marks[s]);
        if (found == times.end())
        {
            f->missing_marks++;
            continue;
        }
        auto next = std::upper_bound(moments.begin(), moments.end(), found->second);
        if (next == moments.end())
            continue;
        f->steps[s].push_back(*next - found->second);
        f->between_stops[s] = p.marks[s] != PROCESS_START && *next != times[IDLE];
    }
    f->debugged_totals.push_back(times[IDLE]);
    f->debug_lines.push_back(debug_lines);
    if (p.calibration[0] && times.count(p.calibration[0]) && times.count(p.calibration[1]))
        f->stops.push_back(times[p.calibration[1]] - times[p.calibration[0]]);
}

double step_figure(const figures &f, int s, double stop)
{
    return median(f.steps[s]) - (f.between_stops[s] ? stop : 0);
}

void print_cell(const program &p, const figures &f, int s, double stop)
{
    if (p.marks[s] && !f.steps[s].empty())
        printf(" %9.1f", step_figure(f, s, stop));
    else
        printf(" %9s", "-");
}
}

// One debugged start of each program, every mark in the order reached,
// with the first call of each function named in extra as well: a function
// of the program as the source spells it, or "library!function" of a
// system library.
void print_marks(const std::string &folder, const std::vector<std::string> &extra)
{
    for (const program *p : programs)
    {
        std::map<std::string, double> times;
        int debug_lines = 0;
        step_debugger debugger(*p, folder, extra);
        bool ok = debugger.run(&times, &debug_lines);
        std::vector<std::pair<double, std::string>> marks;
        for (auto &mark : times)
            marks.push_back({ mark.second, mark.first });
        std::sort(marks.begin(), marks.end());
        if (ok)
            printf("%s %s:\n", p->file, p->arguments);
        else
            printf("%s %s (failed: %s):\n", p->file, p->arguments, debugger.failure().c_str());
        for (auto &mark : marks)
            printf("  %9.1f  %s\n", mark.first, mark.second.c_str());
    }
}

int main(int argc, char **argv)
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    std::string folder = path;
    // Both programs time a visible window: without a display neither makes one.
    HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    if (!probe)
    {
        fprintf(stderr, "startup_bench: no display to open windows on (DISPLAY is not set or not reachable); "
                        "scripts/bench startup starts a private one\n");
        return 1;
    }
    DestroyWindow(probe);
    if (argc > 1 && strcmp(argv[1], "marks") == 0)
    {
        print_marks(folder, std::vector<std::string>(argv + 2, argv + argc));
        return 0;
    }
    // "smoke": one run, as CI makes it, to show that the bench still works.
    int runs = argc > 1 ? (strcmp(argv[1], "smoke") == 0 ? 1 : atoi(argv[1])) : 9;
    if (runs < 1)
    {
        fprintf(stderr, "usage: startup_bench.exe [runs | smoke | marks [function...]]\n");
        return 2;
    }

    bool has_symbols = !read_function_offsets(folder + "\\" + launcher.file).empty();
    if (!has_symbols)
        printf("note: %s has no symbol table (stripped); only the totals are measured\n", launcher.file);

    figures f[3];
    // Alternated, so that all three see the same state of the machine.
    for (int i = 0; i < runs; i++)
    {
        for (int k = 0; k < 3; k++)
        {
            double t = start_once(folder, *programs[k]);
            if (t >= 0)
                f[k].totals.push_back(t);
        }
        for (int k = 0; k < 3; k++)
            run_debugged(folder, *programs[k], &f[k]);
    }

    double total[3];
    for (int k = 0; k < 3; k++)
        total[k] = median(f[k].totals);
    printf("start-up to an idle window, undisturbed, in ms, median of %d starts of each:\n", runs);
    printf("  %-50s %9.1f\n", "gamecfg.exe", total[0]);
    printf("  %-50s %9.1f\n", "platform calls one after the other (\"in a row\")", total[1]);
    printf("  %-50s %9.1f\n", "platform calls, Direct3D on a thread (\"side by\")", total[2]);
    for (int k = 1; k < 3; k++)
        if (total[0] > 0 && total[k] > 0)
            printf("  %-50s %9.2f  (%+.1f ms)\n", k == 1 ? "gamecfg.exe / in a row" : "gamecfg.exe / side by side",
                   total[0] / total[k], total[0] - total[k]);

    double stop = std::max(0.0, median(f[1].stops));
    printf("\nstep by step, debugged starts (median; a step from its own mark to the next one reached):\n");
    printf("  %-36s", "step");
    for (int k = 0; k < 3; k++)
        printf(" %9s", programs[k]->title);
    printf("\n");
    for (int s = 0; s < NUM_STEPS; s++)
    {
        printf("  %-36s", step_labels[s]);
        for (int k = 0; k < 3; k++)
            print_cell(*programs[k], f[k], s, stop);
        printf("\n");
    }
    printf("  %-36s", "debugged start to an idle window");
    for (int k = 0; k < 3; k++)
        printf(" %9.1f", median(f[k].debugged_totals));
    printf("\n");
    printf("  A debugger slows the loading of libraries down, so the debugged starts take longer than the\n"
           "  undisturbed ones above; the steps show where the time goes, the totals above what it comes to.\n"
           "  Side by side, Direct3D runs on its own thread: its row is the main thread's wait for it (and the\n"
           "  work up to the next mark), and the steps before run while it works.\n");
    printf("  one breakpoint stop, taken off each step between two: %.2f ms\n", stop);
    printf("  debug lines written by gamecfg.exe: %.0f\n", median(f[0].debug_lines));
    bool incomplete = false;
    for (int k = 0; k < 3; k++)
    {
        if (f[k].failed_debug_runs || f[k].missing_marks)
        {
            incomplete = true;
            printf("  incomplete, %s %s: %d of %d debugged starts failed, %d marks not reached\n",
                   programs[k]->file, programs[k]->arguments, f[k].failed_debug_runs, runs, f[k].missing_marks);
        }
        if (f[k].failed_debug_runs)
            printf("  first failed debugged start of %s %s: %s\n", programs[k]->file, programs[k]->arguments,
                   f[k].first_failure.c_str());
    }
    // A start that gave no figure is a broken bench, not a slow launcher.
    bool totals_missing = false;
    for (int k = 0; k < 3; k++)
        if ((int) f[k].totals.size() < runs)
        {
            totals_missing = true;
            printf("  incomplete: %d of %d undisturbed starts of %s %s gave no idle window\n",
                   runs - (int) f[k].totals.size(), runs, programs[k]->file, programs[k]->arguments);
        }
    return totals_missing || (incomplete && has_symbols) ? 1 : 0;
}

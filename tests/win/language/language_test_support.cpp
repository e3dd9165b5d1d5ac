#include "language_test_support.h"

#include "main.h"

#include <commctrl.h>
#include <string.h>

#include <map>

HWND wait_for_launcher(launcher_process &process)
{
    return wait_for_ready_launcher(process, 30000);
}

std::string window_text_of(HWND window)
{
    char text[1024];
    text[0] = '\0';
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, (LPARAM) text, SMTO_NORMAL, 10000, NULL);
    return text;
}

std::string remote_tab_label(HWND tab_control, int index)
{
    DWORD process_id = 0;
    GetWindowThreadProcessId(tab_control, &process_id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (!process)
        return "<no access>";
    // The item and its text buffer must live in the tab control's process.
    const int text_size = 512;
    char *remote = (char *) VirtualAllocEx(process, NULL, sizeof (TCITEMA) + text_size, MEM_COMMIT, PAGE_READWRITE);
    TCITEMA item;
    memset(&item, 0, sizeof item);
    item.mask = TCIF_TEXT;
    item.pszText = remote + sizeof (TCITEMA);
    item.cchTextMax = text_size;
    WriteProcessMemory(process, remote, &item, sizeof item, NULL);
    char zero = 0;
    WriteProcessMemory(process, remote + sizeof (TCITEMA), &zero, 1, NULL);
    SendMessageTimeoutA(tab_control, TCM_GETITEMA, index, (LPARAM) remote, SMTO_NORMAL, 10000, NULL);
    char text[text_size];
    memset(text, 0, sizeof text);
    ReadProcessMemory(process, remote + sizeof (TCITEMA), text, text_size - 1, NULL);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return text;
}

HWND tab_control_of(HWND main_window)
{
    return FindWindowExA(main_window, NULL, "SysTabControl32", NULL);
}

HWND run_game_button_of(HWND main_window)
{
    return GetDlgItem(main_window, MAIN_RUN_GAME_BUTTON);
}

std::vector<std::string> tab_labels(HWND main_window)
{
    HWND tab_control = tab_control_of(main_window);
    std::vector<std::string> labels;
    int count = (int) SendMessageA(tab_control, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; i++)
        labels.push_back(remote_tab_label(tab_control, i));
    return labels;
}

HWND open_tab(HWND main_window, int index, const char *page_class)
{
    HWND tab_control = tab_control_of(main_window);
    SendMessageTimeoutA(tab_control, TCM_SETCURFOCUS, index, 0, SMTO_NORMAL, 10000, NULL);
    HWND page = NULL;
    DWORD start = GetTickCount();
    while (!(page = FindWindowExA(tab_control, NULL, page_class, NULL)) && GetTickCount() - start < 10000)
        Sleep(20);
    return page;
}

std::vector<std::string> list_box_items(HWND list)
{
    // The wide form: the narrow one loses the text between processes.
    std::vector<std::string> items;
    int count = (int) SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++)
    {
        WCHAR text[512];
        text[0] = 0;
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < (LRESULT) (sizeof text / sizeof text[0]))
            SendMessageW(list, LB_GETTEXT, i, (LPARAM) text);
        char narrow[1024];
        narrow[0] = '\0';
        WideCharToMultiByte(1252, 0, text, -1, narrow, sizeof narrow, NULL, NULL);
        items.push_back(narrow);
    }
    return items;
}

void click_client_point(HWND window, int x, int y)
{
    // Clicked once the window's thread is back in its message loop: not
    // while it is still setting up the page or returning from a box.
    DWORD_PTR ignored;
    SendMessageTimeoutA(GetAncestor(window, GA_ROOT), WM_NULL, 0, 0, SMTO_NORMAL, 3000, &ignored);
    POINT point = { x, y };
    ClientToScreen(window, &point);
    // Through the X server, as a player's mouse and the boxes' clicks are:
    // a click injected into Wine after an X click on a box was, now and
    // then, never seen by the list.
    xdotool("mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) + " click 1");
}

std::string library_text(const char *library, int id)
{
    static std::map<std::string, HMODULE> loaded;
    HMODULE &module = loaded[library];
    if (!module)
        module = LoadLibraryExA((test_program_folder() + "\\" + library).c_str(), NULL,
                                LOAD_LIBRARY_AS_DATAFILE);
    char text[1024];
    text[0] = '\0';
    if (module)
        LoadStringA(module, id, text, sizeof text);
    return text;
}

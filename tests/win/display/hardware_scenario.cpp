#include "hardware_scenario.h"

#include <stdio.h>
#include <string.h>

#include "win_test_support.h"
#include "DIRECTX.h"
#include "texts.h"
#include "control_table.h"
#include "REGISTRY.h"

void write_scenario(const char *variable, const char *file_name, const std::string &text)
{
    std::string path = test_program_folder() + "\\" + file_name;
    write_file_bytes(path, text);
    SetEnvironmentVariableA(variable, path.c_str());
}

void write_d3d8_scenario(const std::string &text)
{
    write_scenario("GAMECFG_D3D8_SCENARIO", "d3d8_scenario.txt", text);
}

void write_dsound_scenario(const std::string &text)
{
    write_scenario("GAMECFG_DSOUND_SCENARIO", "dsound_scenario.txt", text);
}

void enumerate_scenario_adapters(const std::string &d3d8_scenario)
{
    write_d3d8_scenario(d3d8_scenario);
    create_direct3d_object();
    enumerate_graphics_devices();
    release_direct3d_object();
}

void use_test_string_library(void)
{
    if (!program_instance)
        program_instance = GetModuleHandleA(NULL);
    if (current_language_string_dll_instance)
        return;
    std::string path = test_program_folder() + "\\str_eng.dll";
    current_language_string_dll_instance = LoadLibraryA(path.c_str());
}

static LRESULT CALLBACK parent_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND create_page_parent(void)
{
    // One for the whole program: a top-level window that goes away makes
    // Wine wait for a window manager that is not there.
    static HWND parent = NULL;
    if (parent && IsWindow(parent))
        return parent;
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = parent_proc;
    window_class.hInstance = GetModuleHandleA(NULL);
    window_class.hCursor = LoadCursor(NULL, IDC_ARROW);
    window_class.hbrBackground = (HBRUSH) (COLOR_BTNFACE + 1);
    window_class.lpszClassName = "Page Test Parent";
    RegisterClassA(&window_class);
    parent = CreateWindowExA(0, "Page Test Parent", "page test", WS_POPUP | WS_VISIBLE,
                             100, 100, 380, 190, NULL, NULL, GetModuleHandleA(NULL), NULL);
    pump_messages(0);
    return parent;
}

std::string combo_entry_text(HWND combo, int index)
{
    char text[1024];
    text[0] = '\0';
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR || length >= (LRESULT) sizeof text)
        return "<bad entry>";
    SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM) text);
    return text;
}

int combo_count(HWND combo)
{
    return (int) SendMessageA(combo, CB_GETCOUNT, 0, 0);
}

int combo_selection(HWND combo)
{
    return (int) SendMessageA(combo, CB_GETCURSEL, 0, 0);
}

std::string combo_selected_text(HWND combo)
{
    int selection = combo_selection(combo);
    return selection < 0 ? "" : combo_entry_text(combo, selection);
}

std::vector<std::string> combo_entries(HWND combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo_count(combo); i++)
        texts.push_back(combo_entry_text(combo, i));
    return texts;
}

bool button_checked(HWND button)
{
    return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Read from the list itself: get_save_data would put a default in place of
// a wrong-typed value.
static const save_data_item *stored_item(const char *name, DWORD type)
{
    for (const save_data_item *item = first_save_data_item(); item; item = item->next)
        if (strcmp(item->name, name) == 0)
            return item->type == type ? item : NULL;
    return NULL;
}

DWORD stored_number(const char *name)
{
    const save_data_item *item = stored_item(name, REG_DWORD);
    DWORD value = 0xDEADBEEF;
    if (item)
        memcpy(&value, item->data, 4);
    return value;
}

std::string stored_text(const char *name)
{
    const save_data_item *item = stored_item(name, REG_SZ);
    return item ? std::string((const char *) item->data) : "<not stored>";
}

DWORD registry_number(const char *name)
{
    DWORD value = 0xDEADBEEF;
    read_project_dword(name, &value);
    return value;
}

std::string registry_text(const char *name)
{
    std::string value = "<not in the registry>";
    read_project_string(name, &value);
    return value;
}

void start_with_empty_settings(void)
{
    free_save_data();
    delete_project_key();
}

void reload_settings(void)
{
    free_save_data();
    load_settings();
}

HWND open_test_page(HWND (*create)(HWND), void (*fill)(void))
{
    use_test_string_library();
    HWND parent = create_page_parent();
    HWND page = create(parent);
    fill();
    UpdateWindow(page);
    pump_messages(0);
    return page;
}

void close_test_page(HWND page)
{
    DestroyWindow(page);
    pump_messages(0);
}

HWND page_control(HWND page, int id)
{
    return GetDlgItem(page, id);
}

void press_key_in(HWND control, WPARAM key)
{
    UINT scan = MapVirtualKeyA((UINT) key, 0);
    SendMessageA(control, WM_KEYDOWN, key, 1 | (scan << 16));
    SendMessageA(control, WM_KEYUP, key, 1 | (scan << 16) | 0xC0000000u);
    pump_messages(0);
}

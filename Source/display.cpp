// The Display page: the adapter and the screen mode the game runs in.
#include "display.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "control_table.h"
#include "launcher_window.h"
#include "MISC.h"
#include "texts.h"
#include "REGISTRY.h"
#include "DIRECTX.h"
#include "bitmap.h"
#include "display_logic.h"
#include "string_ids.h"

static window_control_struct window_controls[] =
{
    WINDOW_CONTROL_PLACEHOLDERS,
    // The labels end where the lists beside them begin: the room of their texts.
    { 3, "STATIC", "Display Adapter", 10, 10, 115, 20, WS_CHILD | WS_VISIBLE, 0, NULL },
    { 4, "STATIC", "Resolution", 10, 38, 115, 20, WS_CHILD | WS_VISIBLE, 0, NULL },
    { 5, "COMBOBOX", "", 125, 10, 208, 1000, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, 0, NULL },
    { 6, "COMBOBOX", "", 125, 38, 208, 1000, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, WS_EX_NOPARENTNOTIFY, NULL },
};

const control_label display_page_labels[] =
{
    { &window_controls[DISPLAY_ADAPTER_LABEL], IDS_DISPLAY_ADAPTER },
    { &window_controls[DISPLAY_RESOLUTION_LABEL], IDS_DISPLAY_RESOLUTION },
};
const int NUM_DISPLAY_PAGE_LABELS = NUM_ELEMENTS(display_page_labels);

static bool display_class_registered = false;
static LRESULT CALLBACK display_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
static save_data_handle sdh_display_adapter = NULL;
static save_data_handle sdh_resolution = NULL;

static HWND control(int index)
{
    return window_controls[index].hwnd;
}

static void fill_adapter_list(void)
{
    for (int i = 0; i < get_graphics_device_count(); i++)
        SendMessageA(control(DISPLAY_ADAPTER_LIST), CB_ADDSTRING, 0, (LPARAM) get_graphics_device_name(i));
    SendMessageA(control(DISPLAY_ADAPTER_LIST), CB_SETCURSEL, 0, 0);
    current_adapter_index = 0;
}

static void fill_resolution_list(void)
{
    HWND list = control(DISPLAY_RESOLUTION_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);

    int mode_count = get_display_mode_count(current_adapter_index);
    // Room for every mode: a long mode list never loses the entries that
    // would sort first.
    display_mode_record *modes = (display_mode_record *) malloc((size_t) (mode_count + 1) * sizeof *modes);
    resolution_entry *entries = (resolution_entry *) malloc((size_t) (mode_count + 1) * sizeof *entries);
    ASSERT (modes && entries);
    for (int m = 0; m < mode_count; m++)
    {
        D3DDISPLAYMODE mode;
        get_display_mode(current_adapter_index, m, &mode);
        modes[m].width = mode.Width;
        modes[m].height = mode.Height;
        modes[m].refresh_rate = mode.RefreshRate;
        modes[m].format = (uint32_t) mode.Format;
    }
    int pixel_shaders = get_pixel_shader_support(current_adapter_index);
    int count = build_resolution_entries(modes, mode_count, pixel_shaders, entries, mode_count);
    for (int i = 0; i < count; i++)
    {
        char text[64];
        format_resolution_entry(&entries[i], text, sizeof text);
        SendMessageA(list, CB_ADDSTRING, 0, (LPARAM) text);
    }
    // Machines without a 640 x 480 mode of the preferred depth are common
    // (flat panels, systems without 16-bit modes): the closest entry is
    // selected instead of stopping.
    int selection = choose_default_resolution(entries, count, pixel_shaders);
    if (selection >= 0)
        SendMessageA(list, CB_SETCURSEL, selection, 0);
    free(entries);
    free(modes);
}

// Selects the entry whose text matches (letter case ignored); the search
// starts after entry 0, so the first entry is tried last. Gives the index
// or CB_ERR.
static int select_stored_text(HWND list, const char *text)
{
    LRESULT found = SendMessageA(list, CB_FINDSTRINGEXACT, 0, (LPARAM) text);
    if (found != CB_ERR)
        SendMessageA(list, CB_SETCURSEL, found, 0);
    return (int) found;
}

// The item data that marks the entry of a stored choice not available now.
#define UNAVAILABLE_ENTRY 1

void add_unavailable_entry(HWND list, const char *stored)
{
    char suffix[128];
    load_language_string(IDS_DISPLAY_NOT_AVAILABLE, suffix, sizeof suffix);
    char text[640];
    snprintf(text, sizeof text, "%s%s", stored, suffix);
    LRESULT index = SendMessageA(list, CB_ADDSTRING, 0, (LPARAM) text);
    if (index < 0)
        return;
    SendMessageA(list, CB_SETITEMDATA, index, UNAVAILABLE_ENTRY);
    SendMessageA(list, CB_SETCURSEL, index, 0);

    // The dropped list shows the whole of it.
    HDC dc = GetDC(list);
    HGDIOBJ old_font = SelectObject(dc, (HFONT) SendMessageA(list, WM_GETFONT, 0, 0));
    SIZE extent = { 0, 0 };
    GetTextExtentPoint32A(dc, text, (int) strlen(text), &extent);
    SelectObject(dc, old_font);
    ReleaseDC(list, dc);
    int width = extent.cx + GetSystemMetrics(SM_CXVSCROLL) + 8;
    if (width > SendMessageA(list, CB_GETDROPPEDWIDTH, 0, 0))
        SendMessageA(list, CB_SETDROPPEDWIDTH, width, 0);
}

bool unavailable_entry_selected(HWND list)
{
    LRESULT selection = SendMessageA(list, CB_GETCURSEL, 0, 0);
    return selection != CB_ERR && SendMessageA(list, CB_GETITEMDATA, selection, 0) == UNAVAILABLE_ENTRY;
}

void remove_unavailable_entry(HWND list)
{
    for (int i = (int) SendMessageA(list, CB_GETCOUNT, 0, 0) - 1; i >= 0; i--)
        if (SendMessageA(list, CB_GETITEMDATA, i, 0) == UNAVAILABLE_ENTRY)
            SendMessageA(list, CB_DELETESTRING, i, 0);
}

static void get_selected_text(HWND list, char *buffer, int buffer_size)
{
    buffer[0] = '\0';
    LRESULT selection = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (selection == CB_ERR)
        return;
    LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, selection, 0);
    if (length == CB_ERR || length >= buffer_size)
        return;
    SendMessageA(list, CB_GETLBTEXT, selection, (LPARAM) buffer);
}

// The page's window made at start-up, hidden, until the first page opens.
static HWND made_page = NULL;

static HWND make_display_page(HWND parent)
{
    return CREATE_PAGE_WINDOW(parent, DISPLAY_PAGE_CLASS, display_page_proc, &display_class_registered, "display", window_controls);
}

void init_display_page(void)
{
    // The first page is made while start-up's listing is still at work:
    // only its lists wait for the table. Hidden until then: behind a box
    // of start-up the window shows no page that is not complete.
    made_page = make_display_page(main_tab_control);
    ShowWindow(made_page, SW_HIDE);
}

HWND create_display_page(HWND parent)
{
    if (made_page)
    {
        ASSERT (GetParent(made_page) == parent);
        HWND page = made_page;
        made_page = NULL;
        ShowWindow(page, SW_SHOWNA);
        return page;
    }
    return make_display_page(parent);
}

void fill_display_page(void)
{
    // Start-up's listing may still be making the table.
    take_graphics_devices();
    fill_adapter_list();
    fill_resolution_list();

    ASSERT (current_language_string_dll_instance);
    set_control_labels(display_page_labels, NUM_DISPLAY_PAGE_LABELS);

    // The defaults: the first adapter, and the default entry of the
    // adapter shown (a wrong-typed stored value gives way to them too).
    char stored[512];
    char default_text[512];
    get_selected_text(control(DISPLAY_ADAPTER_LIST), default_text, sizeof default_text);
    sdh_display_adapter = get_save_data(stored, "Display Adapter", REG_SZ, sizeof stored, default_text);
    if (sdh_display_adapter)
    {
        // An adapter that is gone is shown as it is stored, marked, with the
        // first adapter's modes; the stored name stays until the player
        // picks another.
        if (select_stored_text(control(DISPLAY_ADAPTER_LIST), stored) == CB_ERR)
        {
            add_unavailable_entry(control(DISPLAY_ADAPTER_LIST), stored);
            current_adapter_index = 0;
        }
        else
            current_adapter_index = (int32_t) SendMessageA(control(DISPLAY_ADAPTER_LIST), CB_GETCURSEL, 0, 0);
        fill_resolution_list();
    }
    else
        sdh_display_adapter = add_save_data("Display Adapter", REG_SZ, default_text);

    // A stored mode that the adapter does not offer (a monitor away for a
    // day) stays stored, and shown, until the player picks one.
    get_selected_text(control(DISPLAY_RESOLUTION_LIST), default_text, sizeof default_text);
    sdh_resolution = get_save_data(stored, "Resolution", REG_SZ, sizeof stored, default_text);
    if (sdh_resolution)
    {
        if (select_stored_text(control(DISPLAY_RESOLUTION_LIST), stored) == CB_ERR)
            add_unavailable_entry(control(DISPLAY_RESOLUTION_LIST), stored);
    }
    // With no mode to offer there is nothing worth storing yet.
    else if (SendMessageA(control(DISPLAY_RESOLUTION_LIST), CB_GETCOUNT, 0, 0) > 0)
        sdh_resolution = add_save_data("Resolution", REG_SZ, default_text);
}

// After an adapter change the list shows the stored mode when the new
// adapter offers it, and otherwise its default entry, which is then stored:
// what the page shows is what "OK" saves.
static void show_resolution_of_new_adapter(void)
{
    fill_resolution_list();
    HWND list = control(DISPLAY_RESOLUTION_LIST);
    if (sdh_resolution && select_stored_text(list, (const char *) sdh_resolution->data) != CB_ERR)
        return;
    if (SendMessageA(list, CB_GETCURSEL, 0, 0) == CB_ERR)
        return;
    char text[512];
    get_selected_text(list, text, sizeof text);
    if (sdh_resolution)
        set_save_data(sdh_resolution, text);
    else
        sdh_resolution = add_save_data("Resolution", REG_SZ, text);
}

static LRESULT CALLBACK display_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_PAINT:
        return paint_page_picture(window, logo_bitmap, 10, 66);

    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;

    case WM_COMMAND:
        // A list without a selection is no choice, and the stored value that
        // is not available now is what is stored already.
        if (HIWORD(wparam) != CBN_SELCHANGE
            || SendMessageA((HWND) lparam, CB_GETCURSEL, 0, 0) == CB_ERR
            || unavailable_entry_selected((HWND) lparam))
            return 0;
        remove_unavailable_entry((HWND) lparam);
        if (LOWORD(wparam) == DISPLAY_ADAPTER_LIST)
        {
            ASSERT (sdh_display_adapter);
            char text[512];
            current_adapter_index = (int32_t) SendMessageA(control(DISPLAY_ADAPTER_LIST), CB_GETCURSEL, 0, 0);
            get_selected_text(control(DISPLAY_ADAPTER_LIST), text, sizeof text);
            set_save_data(sdh_display_adapter, text);
            show_resolution_of_new_adapter();
            save_settings();
        }
        else if (LOWORD(wparam) == DISPLAY_RESOLUTION_LIST)
        {
            char text[512];
            get_selected_text(control(DISPLAY_RESOLUTION_LIST), text, sizeof text);
            // Not yet stored when the page opened on an adapter without modes.
            if (sdh_resolution)
                set_save_data(sdh_resolution, text);
            else
                sdh_resolution = add_save_data("Resolution", REG_SZ, text);
            save_settings();
        }
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// The Detail Level page: on/off options in an owner-drawn list with drawn
// check boxes, and the environment mapping choice. Defaults follow the
// first adapter and are fixed at start-up.
#include "DETAIL.h"

#include <stdlib.h>

#include "control_table.h"
#include "launcher_window.h"
#include "MISC.h"
#include "boxes.h"
#include "texts.h"
#include "DIRECTX.h"
#include "bitmap.h"
#include "display_logic.h"
#include "picture_ids.h"
#include "string_ids.h"

static window_control_struct window_controls[] =
{
    WINDOW_CONTROL_PLACEHOLDERS,
    { 3, "LISTBOX", "", 5, 5, 130, 140, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, NULL },
    { 4, "BUTTON", "Environment Mapping", 140, 5, 200, 140, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, NULL },
    { 5, "BUTTON", "None", 145, 30, 190, 30, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, NULL },
    { 6, "BUTTON", "Simple", 145, 55, 190, 30, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, NULL },
    { 7, "BUTTON", "Complex", 145, 80, 190, 30, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, NULL },
};

const control_label detail_page_labels[] =
{
    { &window_controls[DETAIL_ENVMAPPING_GROUP], IDS_DETAIL_ENVMAPPING },
    { &window_controls[DETAIL_ENVMAPPING_NONE], IDS_DETAIL_ENVMAPPING_NONE },
    { &window_controls[DETAIL_ENVMAPPING_SIMPLE], IDS_DETAIL_ENVMAPPING_SIMPLE },
    { &window_controls[DETAIL_ENVMAPPING_COMPLEX], IDS_DETAIL_ENVMAPPING_COMPLEX },
};
const int NUM_DETAIL_PAGE_LABELS = NUM_ELEMENTS(detail_page_labels);

// The value and availability of each row are its defaults until
// compute_detail_defaults sets them from the first adapter.
toggle_options_struct toggle_options[] =
{
    { IDS_DETAIL_DYNAMIC_SHADOWS, 0, 1, "Dynamic Shadows", NULL },       // TOGGLE_DYNAMIC_SHADOWS
};
static_assert(NUM_ELEMENTS(toggle_options) == NUM_TOGGLE_OPTIONS,
              "toggle_options needs one row per name of the toggle enum in DETAIL.h, in its order");

radio_options_struct radio_options[] =
{
    { { DETAIL_ENVMAPPING_NONE, DETAIL_ENVMAPPING_SIMPLE, DETAIL_ENVMAPPING_COMPLEX }, 0, "Envmapping", NULL },  // RADIO_ENVMAPPING
};
static_assert(NUM_ELEMENTS(radio_options) == NUM_RADIO_OPTIONS,
              "radio_options needs one row per name of the radio enum in DETAIL.h, in its order");

#define CHECK_BOX_WIDTH 13
#define CHECK_BOX_HEIGHT 15
#define LIST_ITEM_HEIGHT 17
#define LIST_TEXT_X 18

// The four check-box cells stacked in the strip: checked, unchecked,
// checked greyed, unchecked greyed.
static HDC listbox_bitmap_dc = NULL;
static bool detail_class_registered = false;
static WNDPROC list_class_procedure = NULL;
// Set while the list handles a key: a selection the keys move is no click.
static bool list_key_running = false;

static HWND control(int index)
{
    return window_controls[index].hwnd;
}

static detail_defaults first_adapter_defaults;
static bool defaults_known = false;

// From the adapter table, which start-up's listing may still be making:
// taken only where they are first needed.
static const detail_defaults &get_detail_defaults(void)
{
    if (!defaults_known)
    {
        take_graphics_devices();
        // The first adapter's, whichever the player chose.
        int adapter = 0;
        first_adapter_defaults = compute_detail_defaults_for(
            get_max_texture_width(adapter), get_max_texture_height(adapter), get_hardware_tnl_support(adapter),
            get_vertex_shader_support(adapter), get_pixel_shader_support(adapter));
        defaults_known = true;
        toggle_options[TOGGLE_DYNAMIC_SHADOWS].available = first_adapter_defaults.dynamic_shadows_available;
    }
    return first_adapter_defaults;
}

// Whether a setting's stored value stands as it is, so that registering it
// needs no default.
static bool stored_value_stands(const char *name, DWORD highest)
{
    DWORD value = 0;
    return stored_dword(name, &value) && value <= highest;
}

// A first start (or a hand edit) needs the defaults now; a start with the
// settings stored only when the page is first filled.
static void compute_detail_defaults(void)
{
    defaults_known = false;
    bool needed = false;
    for (int i = 0; i < NUM_TOGGLE_OPTIONS; i++)
        needed = needed || !stored_value_stands(toggle_options[i].name, 0xFFFFFFFF);
    for (int i = 0; i < NUM_RADIO_OPTIONS; i++)
        needed = needed || !stored_value_stands(radio_options[i].name, 2);
    if (!needed)
        return;
    const detail_defaults &defaults = get_detail_defaults();
    toggle_options[TOGGLE_DYNAMIC_SHADOWS].value = defaults.dynamic_shadows;
    radio_options[RADIO_ENVMAPPING].value = defaults.envmapping;
}

void init_detail_page(void)
{
    HBITMAP listbox_bitmap = LoadBitmapA(program_instance, MAKEINTRESOURCEA(IDB_CHECKBOXES));
    if (!listbox_bitmap)
        fatal_error("Failed to find bitmap resource for listbox");
    HDC screen_dc = GetDC(NULL);
    listbox_bitmap_dc = CreateCompatibleDC(screen_dc);
    ReleaseDC(NULL, screen_dc);
    if (!listbox_bitmap_dc)
        fatal_error("Failed to create compatible dc in memory");
    attach_bitmap(listbox_bitmap_dc, listbox_bitmap, "Failed to attach bitmap to memory device context");

    compute_detail_defaults();

    for (int i = 0; i < NUM_TOGGLE_OPTIONS; i++)
    {
        toggle_options_struct *option = &toggle_options[i];
        const int32_t default_value = option->value;
        option->handle = get_save_data(&option->value, option->name, REG_DWORD, 4, &default_value);
        if (!option->handle)
            option->handle = add_save_data(option->name, REG_DWORD, &option->value);
    }
    for (int i = 0; i < NUM_RADIO_OPTIONS; i++)
    {
        radio_options_struct *option = &radio_options[i];
        int32_t stored = option->value;
        option->handle = get_save_data(&stored, option->name, REG_DWORD, 4, &option->value);
        if (!option->handle)
            option->handle = add_save_data(option->name, REG_DWORD, &option->value);
        else if (stored >= 0 && stored <= 2)
            option->value = stored;
        else
        {
            // A hand edit: the default that the page shows is what the game
            // then reads, as for a value of the wrong type.
            debug_print("Stored \"%s\" = %ld is not a choice; using the default", option->name, (long) stored);
            set_save_data(option->handle, &option->value);
        }
    }
}

// The focus frame goes round the text, clear of the check box.
static RECT text_rect_of(const DRAWITEMSTRUCT *item)
{
    RECT rect = item->rcItem;
    rect.left = LIST_TEXT_X - 2;
    return rect;
}

static LRESULT draw_list_item(const DRAWITEMSTRUCT *item)
{
    if (item->itemID == (UINT) -1)
        return 0;
    if (!(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
    {
        if (item->itemAction & ODA_FOCUS)
        {
            RECT frame = text_rect_of(item);
            DrawFocusRect(item->hDC, &frame);
        }
        return TRUE;
    }
    LRESULT data = SendMessageA(item->hwndItem, LB_GETITEMDATA, item->itemID, 0);
    if (data < 0 || data >= NUM_TOGGLE_OPTIONS)
        return TRUE;
    const toggle_options_struct *option = &toggle_options[data];

    int cell_y = option->value ? 0 : CHECK_BOX_HEIGHT;
    if (!option->available)
        cell_y += 2 * CHECK_BOX_HEIGHT;
    BitBlt(item->hDC, item->rcItem.left + 1, item->rcItem.top, CHECK_BOX_WIDTH, CHECK_BOX_HEIGHT,
           listbox_bitmap_dc, 0, cell_y, SRCCOPY);

    // A text too long for the buffer is drawn cut to it.
    char text[260];
    text[0] = '\0';
    LRESULT length = SendMessageA(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0);
    if (length != LB_ERR && length < (LRESULT) sizeof text)
        SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, (LPARAM) text);
    else if (length != LB_ERR)
    {
        char *whole = (char *) malloc((size_t) length + 1);
        ASSERT (whole);
        SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, (LPARAM) whole);
        lstrcpynA(text, whole, sizeof text);
        free(whole);
    }
    TEXTMETRICA metrics;
    GetTextMetricsA(item->hDC, &metrics);
    int y = (item->rcItem.top + item->rcItem.bottom - metrics.tmHeight) / 2;
    RECT text_rect = text_rect_of(item);
    FillRect(item->hDC, &text_rect, GetSysColorBrush(COLOR_WINDOW));
    SetTextColor(item->hDC, option->available ? RGB(0, 0, 0) : RGB(150, 150, 150));
    TextOutA(item->hDC, LIST_TEXT_X, y, text, lstrlenA(text));
    if (item->itemState & ODS_FOCUS)
        DrawFocusRect(item->hDC, &text_rect);
    return TRUE;
}

static void switch_option(LRESULT selection)
{
    HWND list = control(DETAIL_TOGGLE_LIST);
    LRESULT data = SendMessageA(list, LB_GETITEMDATA, selection, 0);
    if (data < 0 || data >= NUM_TOGGLE_OPTIONS)
        return;
    toggle_options_struct *option = &toggle_options[data];
    if (!option->available)
        return;
    option->value = option->value == 0 ? 1 : 0;
    InvalidateRect(list, NULL, TRUE);
    set_save_data(option->handle, &option->value);
    save_settings();
}

static void switch_selected_option(void)
{
    LRESULT selection = SendMessageA(control(DETAIL_TOGGLE_LIST), LB_GETCURSEL, 0, 0);
    if (selection != LB_ERR)
        switch_option(selection);
}

// Space switches the item with the focus, as a click on it does; the other
// keys move the focus and the selection without switching anything.
static LRESULT CALLBACK list_subclass_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_KEYDOWN && wparam == VK_SPACE)
    {
        LRESULT caret = SendMessageA(window, LB_GETCARETINDEX, 0, 0);
        if (caret >= 0 && caret < SendMessageA(window, LB_GETCOUNT, 0, 0))
        {
            SendMessageA(window, LB_SETCURSEL, caret, 0);
            switch_option(caret);
        }
        return 0;
    }
    if (message == WM_KEYDOWN || message == WM_CHAR)
    {
        bool running = list_key_running;
        list_key_running = true;
        LRESULT result = CallWindowProcA(list_class_procedure, window, message, wparam, lparam);
        list_key_running = running;
        return result;
    }
    return CallWindowProcA(list_class_procedure, window, message, wparam, lparam);
}

// Only the chosen radio button is a tab stop, so that Tab enters the group
// at the choice and the arrows move within it.
static void update_radio_tab_stops(void)
{
    for (int i = 0; i < NUM_RADIO_OPTIONS; i++)
        for (int k = 0; k < 3; k++)
        {
            HWND button = control(radio_options[i].control_index[k]);
            LONG style = GetWindowLongA(button, GWL_STYLE);
            LONG wanted = k == radio_options[i].value ? style | WS_TABSTOP : style & ~WS_TABSTOP;
            if (wanted != style)
                SetWindowLongA(button, GWL_STYLE, wanted);
        }
}

static void choose_radio_option(int id)
{
    for (int i = 0; i < NUM_RADIO_OPTIONS; i++)
    {
        radio_options_struct *option = &radio_options[i];
        for (int k = 0; k < 3; k++)
        {
            if (option->control_index[k] != id)
                continue;
            if (SendMessageA(control(id), BM_GETCHECK, 0, 0) == BST_CHECKED)
                option->value = k;
            set_save_data(option->handle, &option->value);
            save_settings();
            update_radio_tab_stops();
        }
    }
}

static LRESULT CALLBACK detail_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_MEASUREITEM:
        ((MEASUREITEMSTRUCT *) lparam)->itemHeight = LIST_ITEM_HEIGHT;
        return TRUE;

    case WM_DRAWITEM:
        return draw_list_item((const DRAWITEMSTRUCT *) lparam);

    case WM_COMMAND:
    {
        int id = LOWORD(wparam);
        if (id == DETAIL_TOGGLE_LIST && HIWORD(wparam) == LBN_SELCHANGE && !list_key_running)
            switch_selected_option();
        else if (id >= DETAIL_ENVMAPPING_NONE && id <= DETAIL_ENVMAPPING_COMPLEX)
            choose_radio_option(id);
        return 0;
    }
    }
    return escape_or_close_ends_launcher(window, message, wparam, lparam);
}

HWND create_detail_page(HWND parent)
{
    return CREATE_PAGE_WINDOW(parent, DETAIL_PAGE_CLASS, detail_page_proc, &detail_class_registered, "detail", window_controls);
}

static void set_detail_page_texts(void)
{
    ASSERT (current_language_string_dll_instance);
    set_control_labels(detail_page_labels, NUM_DETAIL_PAGE_LABELS);
    HWND list = control(DETAIL_TOGGLE_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < NUM_TOGGLE_OPTIONS; i++)
    {
        char text[512];
        load_language_string(toggle_options[i].string_id, text, sizeof text);
        LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM) text);
        SendMessageA(list, LB_SETITEMDATA, item, i);
    }
}

static void update_radio_buttons(void)
{
    for (int i = 0; i < NUM_RADIO_OPTIONS; i++)
        SendMessageA(control(radio_options[i].control_index[radio_options[i].value]), BM_SETCHECK, BST_CHECKED, 0);
}

void fill_detail_page(void)
{
    // Whether dynamic shadows can be chosen.
    get_detail_defaults();
    set_detail_page_texts();
    update_radio_buttons();
    update_radio_tab_stops();
    list_class_procedure = (WNDPROC) SetWindowLongPtrA(control(DETAIL_TOGGLE_LIST), GWLP_WNDPROC,
                                                       (LONG_PTR) list_subclass_proc);
}

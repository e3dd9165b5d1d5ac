// Language choice, which string library is loaded and the Language
// Selection page.
#include "LANGUAGE.h"

#include "boxes.h"
#include "files.h"
#include "MISC.h"
#include "control_table.h"
#include "launcher_window.h"
#include "picture_ids.h"
#include "string_ids.h"
#include "texts.h"

#define LANGUAGE_ROW(code, flag, picture, name, lang_id, uk, locale) \
    { 0, flag, name, "str_" #code ".dll", lang_id, uk },
language_struct languages[NUM_LANGUAGES] =
{
    LANGUAGE_TABLE(LANGUAGE_ROW)
};

language_struct *current_language = NULL;
save_data_handle sdh_language = NULL;
save_data_handle sdh_is_uk_english = NULL;

static bool language_class_registered = false;

static window_control_struct window_controls[] =
{
    WINDOW_CONTROL_PLACEHOLDERS,
    { 3, "LISTBOX", "", 5, 10, 170, 123, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, NULL },
    { 4, "STATIC", "", 180, 10, 10, 10, WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, WS_EX_CLIENTEDGE, NULL },
};

// Puts a flag on the page's picture control (or takes it off, for NULL).
// The control does not own its pictures: the one it hands back is deleted.
// A picture control sizes its whole window to the picture and then
// stretches the picture into what its sunken edge leaves, thin stripes
// lost or doubled: centred (drawn as it is) in a client area of exactly
// its size, every pixel shows as the picture has it.
static void set_flag_picture(HBITMAP flag)
{
    HWND control = window_controls[LANGUAGE_FLAG].hwnd;
    HGDIOBJ old_flag = (HGDIOBJ) SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM) flag);
    if (old_flag && old_flag != flag)
        DeleteObject(old_flag);
    BITMAP picture;
    if (flag && GetObjectA(flag, sizeof picture, &picture))
    {
        RECT frame = { 0, 0, picture.bmWidth, picture.bmHeight };
        AdjustWindowRectEx(&frame, (DWORD) GetWindowLongA(control, GWL_STYLE), FALSE,
                           (DWORD) GetWindowLongA(control, GWL_EXSTYLE));
        SetWindowPos(control, NULL, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

static LRESULT CALLBACK language_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_DESTROY:
        set_flag_picture(NULL);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wparam) == LBN_SELCHANGE)
        {
            int selection = (int) SendMessageA(window_controls[LANGUAGE_LIST].hwnd, LB_GETCURSEL, 0, 0);
            if (selection != LB_ERR)
                select_language(selection);
        }
        return 0;
    }
    return escape_or_close_ends_launcher(window, message, wparam, lparam);
}

static language_struct *find_language(DWORD lang_id)
{
    for (int i = 0; i < NUM_LANGUAGES; i++)
        if (languages[i].lang_id == lang_id)
            return &languages[i];
    return NULL;
}

// The row of the user's language; every kind of English is row 0, and a
// language that has no row gets English.
static language_struct *user_default_language(void)
{
    language_struct *row = find_language(PRIMARYLANGID(GetUserDefaultLangID()));
    return row ? row : find_language(LANG_ENGLISH);
}

// The string library that start-up's boxes speak, loaded before the pages
// are set up (the Controllers page's data-file boxes come before the
// Language Selection page chooses); select_language takes over from it.
static HINSTANCE early_box_library = NULL;

void load_box_language(void)
{
    DWORD value = 0;
    language_struct *row = get_save_data(&value, "Language", REG_DWORD, 4, &user_default_language()->lang_id)
                           ? find_language(value) : NULL;
    if (!row)
        row = user_default_language();
    // Without it the boxes speak English until the language is chosen.
    early_box_library = load_resource_library(row->library);
    set_message_library(early_box_library);
}

void init_language(void)
{
    for (int i = 0; i < NUM_LANGUAGES; i++)
        languages[i].index = i;

    // Replaced at once by the chosen row's value.
    const DWORD uk_english = 1;
    DWORD value = uk_english;
    sdh_is_uk_english = get_save_data(&value, "Is UK English", REG_DWORD, 4, &uk_english);
    if (!sdh_is_uk_english)
        sdh_is_uk_english = add_save_data("Is UK English", REG_DWORD, &value);

    sdh_language = get_save_data(&value, "Language", REG_DWORD, 4, &user_default_language()->lang_id);
    language_struct *row = sdh_language ? find_language(value) : NULL;
    if (!row)
    {
        row = user_default_language();
        // A stored value that no row has is overwritten by select_language;
        // the setting exists already and must not be added twice.
        if (sdh_language)
            debug_print("Unknown language %lu in the settings", (unsigned long) value);
        else
            sdh_language = add_save_data("Language", REG_DWORD, &row->lang_id);
    }
    current_language = row;
    select_language(row->index);
}

void select_language(int language_index)
{
    ASSERT (sdh_language);
    ASSERT (sdh_is_uk_english);
    ASSERT ((language_index >= 0) && (language_index < NUM_LANGUAGES));
    current_language = &languages[language_index];

    // Only the page shows a flag. One that does not load leaves the old one
    // on the page.
    if (current_tab_page)
    {
        HBITMAP flag = LoadBitmapA(program_instance, MAKEINTRESOURCEA(current_language->flag_bitmap));
        if (flag)
            set_flag_picture(flag);
    }

    set_message_library(NULL);
    if (current_language_string_dll_instance)
        FreeLibrary(current_language_string_dll_instance);
    current_language_string_dll_instance = NULL;
    current_language_string_dll_instance = load_resource_library(current_language->library);
    if (!current_language_string_dll_instance)
        fatal_error("Failed to load library: %s", current_language->library);
    set_message_library(current_language_string_dll_instance);
    if (early_box_library)
        FreeLibrary(early_box_library);
    early_box_library = NULL;

    refresh_main_window_texts();

    set_save_data(sdh_language, &current_language->lang_id);
    set_save_data(sdh_is_uk_english, &current_language->is_uk_english);
    save_settings();
}

static void (*main_window_relabelling)(void) = NULL;

void set_main_window_relabelling(void (*relabel)(void))
{
    main_window_relabelling = relabel;
}

void refresh_main_window_texts(void)
{
    ASSERT (current_language_string_dll_instance);
    if (main_window_relabelling)
        main_window_relabelling();
}

HWND create_language_page(HWND parent)
{
    return CREATE_PAGE_WINDOW(parent, LANGUAGE_PAGE_CLASS, language_page_proc, &language_class_registered, "language", window_controls);
}

void fill_language_page(void)
{
    HWND list = window_controls[LANGUAGE_LIST].hwnd;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < NUM_LANGUAGES; i++)
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM) languages[i].name);
    SendMessageA(list, LB_SETCURSEL, current_language->index, 0);
    select_language(current_language->index);
}

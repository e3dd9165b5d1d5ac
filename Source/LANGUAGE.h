// Language choice, which string library is loaded (its texts are read
// through texts.h) and the Language Selection page.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "REGISTRY.h"
#include "language_table.h"

// The page's controls, by their rows in its control table.
enum
{
    LANGUAGE_LIST = 3,
    LANGUAGE_FLAG = 4,
};

#define NUM_LANGUAGES LANGUAGE_TABLE_ROWS

struct language_struct
{
    int32_t index;
    DWORD flag_bitmap;
    char name[64];      // the language's own name, Windows-1252
    char library[64];   // string library, beside the launcher
    DWORD lang_id;      // primary language id; the value of "Language"
    DWORD is_uk_english;
};

extern language_struct languages[NUM_LANGUAGES];
extern language_struct *current_language;
extern save_data_handle sdh_language;
extern save_data_handle sdh_is_uk_english;

// Tab page operations of the Language Selection page: init_language runs
// once at start-up, when the tab is inserted.
void init_language(void);
// At start-up, once the settings are loaded: the boxes of the steps before
// init_language speak the language that it will choose.
void load_box_language(void);
// The page window's class.
#define LANGUAGE_PAGE_CLASS "Language Page"
HWND create_language_page(HWND parent);
void fill_language_page(void);

// Makes row language_index current: shows its flag on the open page, loads
// its string library, relabels the main window and saves the settings.
void select_language(int language_index);
// The shell's function that relabels the main window in the language of
// the library just loaded; until it gives one there is nothing to relabel.
void set_main_window_relabelling(void (*relabel)(void));
void refresh_main_window_texts(void);

// The Display page.
#pragma once

#include <windows.h>

#include "control_table.h"

// The page's controls, by their rows in its control table.
enum
{
    DISPLAY_ADAPTER_LABEL = 3,
    DISPLAY_RESOLUTION_LABEL = 4,
    DISPLAY_ADAPTER_LIST = 5,
    DISPLAY_RESOLUTION_LIST = 6,
};

// Makes the page window that the first create_display_page gives, at
// start-up, when the tab goes in.
void init_display_page(void);
// The page window's class.
#define DISPLAY_PAGE_CLASS "Display Page"
HWND create_display_page(HWND parent);
void fill_display_page(void);

// The controls labelled from the string library, with their text ids.
extern const control_label display_page_labels[];
extern const int NUM_DISPLAY_PAGE_LABELS;

// A stored choice that nothing offers now (a monitor away for a day, a
// headset unplugged), in a drop-down list of the pages: an entry of its own
// with the "(not available now)" mark, selected, so that the page shows what
// "OK" keeps; the page never stores it, and removes it once the player picks
// another entry.
void add_unavailable_entry(HWND list, const char *stored);
bool unavailable_entry_selected(HWND list);
void remove_unavailable_entry(HWND list);

// The main window's tab pages: their table, in the tabs' order, and the
// protocol that inserts, opens and closes them; the tabs' labels.
#pragma once

#include <windows.h>

#include "launcher_window.h"

#define NUM_TAB_PAGES 5

// One row per page (checked when tab_pages.cpp compiles), in the tabs'
// order.
extern tab_page_struct tab_pages[];

// Inserts a tab for every row into the main window's tab control, running
// each row's on_inserted; labels them in the chosen language and opens the
// first page.
void insert_tab_pages(void);
void open_tab_page(int index);
void close_tab_page(void);
// Opens the page of the tab that is selected, when it is not open already.
void open_chosen_tab(void);
// Selects the tab step places from the one shown (kept within the tabs);
// its page opens as the tab control reports the change.
void change_page_by(int step);

// Labels the tabs from the string library, then fits them.
void relabel_tabs(void);
// Narrows the tabs' padding until every tab of the tab control shows
// whole, without scroll arrows, in its font and labels.
void fit_tab_labels(HWND tab_control);

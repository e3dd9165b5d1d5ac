// Helpers for the language tests: runs of the real launcher in a chosen
// locale, and reading the texts of its windows from this process.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

#include "win_test_support.h"

// Launchers started with start_gamecfg_at: Wine gives the child the locale
// of this process (LANG, LC_ALL of the test), whatever its environment
// block says.

// The launcher's main window with its texts set (it answers messages).
HWND wait_for_launcher(launcher_process &process);

std::string window_text_of(HWND window);
// The label of tab `index` of a tab control in another process.
std::string remote_tab_label(HWND tab_control, int index);
std::vector<std::string> tab_labels(HWND main_window);
HWND tab_control_of(HWND main_window);
HWND run_game_button_of(HWND main_window);

// Opens a tab as the user does with Ctrl+Page Down, by the tab control's
// own selection change; waits for the page window of page_class.
HWND open_tab(HWND main_window, int index, const char *page_class);
// The items of a list box of another process, in Windows-1252.
std::vector<std::string> list_box_items(HWND list);

// A real left click at a point of a window's client area.
void click_client_point(HWND window, int x, int y);

// Texts that the library file holds for an id, read in this process.
std::string library_text(const char *library, int id);

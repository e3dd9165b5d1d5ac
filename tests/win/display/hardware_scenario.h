// Shared by the Display, Audio and Detail Level tests: scenario files for
// the d3d8.dll and dsound.dll doubles, a string library, a parent window,
// readers of the pages' controls and of the settings.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// Writes text to <test folder>\<file_name> and names it in the environment
// variable (which gamecfg.exe started from this process inherits).
void write_scenario(const char *variable, const char *file_name, const std::string &text);
void write_d3d8_scenario(const std::string &text);
void write_dsound_scenario(const std::string &text);

// Creates, enumerates and releases exactly as start-up does.
void enumerate_scenario_adapters(const std::string &d3d8_scenario);

// The English string library of the test tree, for the pages' texts.
void use_test_string_library(void);

// A visible top-level window at (100, 100) standing in for the tab control
// (the same one for every page of the program).
HWND create_page_parent(void);

// Texts of a combo box's entries, and of its selected entry ("" for none).
std::string combo_entry_text(HWND combo, int index);
int combo_count(HWND combo);
int combo_selection(HWND combo);
std::string combo_selected_text(HWND combo);
std::vector<std::string> combo_entries(HWND combo);

bool button_checked(HWND button);

// A setting as the settings store holds it and as the project key holds
// it; 0xDEADBEEF or a "<not ...>" text when it is missing.
DWORD stored_number(const char *name);
std::string stored_text(const char *name);
DWORD registry_number(const char *name);
std::string registry_text(const char *name);

// The settings store and the project key emptied, as on a first run.
void start_with_empty_settings(void);
// Settings read again from the project key, as the next start does.
void reload_settings(void);

// Creates a page in a fresh parent as opening its tab does, then fills it.
HWND open_test_page(HWND (*create)(HWND), void (*fill)(void));
void close_test_page(HWND page);
HWND page_control(HWND page, int id);

// A key sent to a control as the keyboard would deliver it.
void press_key_in(HWND control, WPARAM key);

// Language choice, the string libraries and the Language Selection page.
#pragma once

#include <windows.h>

#define NUM_LANGUAGES 5

extern HINSTANCE current_language_string_dll_instance;

void init_language(void);
HWND create_language_page(HWND parent);
void fill_language_page(void);
void select_language(int language_index);
void refresh_main_window_texts(void);

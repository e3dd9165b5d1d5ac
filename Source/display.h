// The Display page.
#pragma once

#include <windows.h>

void init_display_page(void);
HWND create_display_page(HWND parent);
void fill_display_page(void);

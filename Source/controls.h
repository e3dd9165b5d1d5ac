// The Controllers page and the controller subsystem's start-up.
#pragma once

#include <windows.h>

void init_controls_page(void);
HWND create_controls_page(HWND parent);
void fill_controls_page(void);

// The launcher's one font.
#pragma once

#include <windows.h>

void set_shared_font(HWND window);
// The launcher's one font, which set_shared_font gives every window.
HFONT get_shared_font(void);

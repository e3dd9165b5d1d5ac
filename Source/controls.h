// The Controllers page and the controller subsystem's start-up.
#pragma once

#include <windows.h>
#include <dinput.h>

// Made at start-up, kept for the life of the process; the input capture
// makes its devices from it.
extern IDirectInput8A *directinput_object;

void init_controls_page(void);
HWND create_controls_page(HWND parent);
void fill_controls_page(void);

// The DirectInput object of the process and what both the Controllers page
// and the input capture read from a device.
#pragma once

#include <windows.h>
#include <dinput.h>

// Made at the Controllers page's start-up, kept for the life of the
// process; the input capture makes its devices from it.
extern IDirectInput8A *directinput_object;

// The range that device reports for its axis at offset (in DIJOYSTATE2);
// false when it reports none.
bool read_axis_range(IDirectInputDevice8A *device, DWORD offset, LONG *minimum, LONG *maximum);

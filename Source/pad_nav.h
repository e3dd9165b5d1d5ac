// The launcher driven from a pad: each attached game controller moves the
// focus and presses controls through its "User Interface" bindings (the
// first player's map of it, else the second player's).
#pragma once

#include <windows.h>

// The launcher's own run turns it on before its start-up (tests that host
// the launcher's windows in their own process leave it off); the pads are
// opened from the first listing of the controllers on.
void start_pad_navigation(void);
// The devices released at the end.
void stop_pad_navigation(void);
// Opens the pads' devices while a launcher window is in front (all but
// the one that a joystick capture reads), and releases them otherwise;
// cheap when nothing changes.
void update_pad_devices(void);
// The launcher's activation changed: the devices follow once the new
// foreground window is settled.
void pad_activation_changed(void);
// A message box opens or has closed: during a joystick capture its pad
// answers the box, and is left to the capture again after it.
void pad_box_shown_or_gone(void);
// The attached controllers were listed (again): devices for the new list.
void pad_devices_changed(void);
// A binding was just captured: a control held now under the pads' new
// bindings acts only once it has been let go.
void pad_bindings_changed(void);
// Controllers came or went while the listing waits (a box, a capture): the
// known pads attached now that have no device get one, so that a pad
// plugged in again can answer what is up.
void open_pads_plugged_meanwhile(void);

// Whether the pad's directions can move the focus to the control: a
// visible, enabled control of a class that takes the focus (a button other
// than a group box, an edit field, a list, a drop-down list, the tab strip).
bool pad_takes_focus(HWND control);

// The launcher driven from a pad: each attached game controller moves the
// focus and presses controls through its "User Interface" bindings (the
// first player's map of it, else the second player's).
#pragma once

#include <windows.h>

// The launcher's own run turns it on (tests that host the launcher's
// windows in their own process leave it off).
void start_pad_navigation(void);
// The devices released at the end.
void stop_pad_navigation(void);
// Opens the pads' devices while a launcher window is in front and no
// capture runs, and releases them otherwise; cheap when nothing changes.
void update_pad_devices(void);
// The launcher's activation changed: the devices follow once the new
// foreground window is settled.
void pad_activation_changed(void);
// The attached controllers were listed again: devices for the new list.
void pad_devices_changed(void);
// A binding was just captured: a control held now under the pads' new
// bindings acts only once it has been let go.
void pad_bindings_changed(void);
// Whether the pad's directions can move the focus to the control: a
// visible, enabled control of a class that takes the focus (a button other
// than a group box, an edit field, a list, a drop-down list, the tab strip).
bool pad_takes_focus(HWND control);

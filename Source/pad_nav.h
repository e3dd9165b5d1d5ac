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

// What the pads do in a top-level window of the launcher beyond moving
// the focus to the nearest control, handed over by the window itself.
struct pad_window_rules
{
    // The pads' devices belong to this window (DirectInput's cooperative
    // window): the main window, which lives as long as the launcher.
    bool holds_devices;
    // A list that spans the window above its buttons: Left and Right go
    // from it down to these two, when enabled. Control ids; 0 for none.
    int list;
    int left_button;
    int right_button;
    // Select on the list or on this button presses the button only once it
    // is let go, so that the capture the button starts does not take the
    // release; 0 for none.
    int button_on_release;
    // Back asks the window to close, as its close box does.
    bool back_closes;
    // Select on a tab strip goes into the page it shows: the page's window
    // (NULL when there is none); NULL when the window has no tab strip.
    HWND (*shown_page)(void);
};
// As the window is made; rules NULL as it goes. The rules are kept by
// address.
void set_pad_window_rules(HWND window, const pad_window_rules *rules);

// An input capture begins: of the keyboard (unit NULL) or of the joystick
// *unit, whose pad is then left to the capture (both kept by address). The
// pads follow at once; Back from any other pad sets *cancel_requested until
// the capture ends.
void pad_capture_started(const GUID *unit, bool *cancel_requested);
void pad_capture_ended(void);

// Whether the pad's directions can move the focus to the control: a
// visible, enabled control of a class that takes the focus (a button other
// than a group box, an edit field, a list, a drop-down list, the tab strip).
bool pad_takes_focus(HWND control);

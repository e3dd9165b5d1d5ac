// The Controller Configuration window: one player's bindings, assigned by
// input capture (capture.h).
#pragma once

#include <windows.h>
#include "guid.h"
#include "control_table.h"

// The window's controls, by their rows in its control table (the commands
// of its keys are ctrl_cfg.cpp's own).
enum
{
    ACTION_LIST = 3,
    ASSIGN_BUTTON = 4,
    REMOVE_BUTTON = 5,
    OK_BUTTON = 6,
};

// instance_guid: the player's joystick, or NULL for the keyboard. Returns
// when the window has been closed.
void run_controller_configuration(const GUID *instance_guid, int player_index);

// When the player and the other player are both on the keyboard and their
// keyboard maps share keys: one warning box, owned by owner, names each
// shared key with the other player's action for it; gives 1. Otherwise
// shows nothing and gives 0. The bindings are left as they are.
int warn_of_shared_keys(HWND owner, int player_index);

// The player's map of unit from has moved with its pad to unit to: a
// window open for it goes on with it.
void follow_moved_map(int player_index, const GUID *from, const GUID *to);

// The buttons labelled from the string library, with their text ids.
extern const control_label ctrl_cfg_labels[];
extern const int NUM_CTRL_CFG_LABELS;

// State of the window. The capture is handed what it needs (capture_owner),
// and so is pad navigation (pad_nav.h); the Controllers page and the shell
// read whether the window is open, and done.
extern int config_player_index;
extern const GUID *config_instance_guid;
extern HWND config_window;
extern HACCEL config_accelerators;
extern bool config_done;
extern bool joystick_capture_running;
extern bool keyboard_capture_running;
// Escape (a joystick capture) or a pad's Back (either) ends the capture.
extern bool capture_cancel_requested;

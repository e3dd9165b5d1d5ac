// The conflict check of the Controller Configuration window over one
// action map. Window-less.
#pragma once

#include "ctrl_db.h"

// The first pair of actions (j ascending, then i ascending) that share a
// control; gives 1 and the pair, or 0. Joystick maps: the user-interface
// actions 0 to 5 take no part. An unbound action never conflicts.
int find_keyboard_conflict(const action_mapping *map, int *first, int *second);
int find_joystick_conflict(const action_mapping *map, int *first, int *second);

// The conflict check of the Controller Configuration window over one
// action map. Window-less.
#pragma once

#include "ctrl_db.h"

// The first pair of actions (j ascending, then i ascending) that share a
// control; gives 1 and the pair, or 0. Joystick maps: the user-interface
// actions 0 to 5 take no part. An unbound action never conflicts.
int find_keyboard_conflict(const action_mapping *map, int *first, int *second);
int find_joystick_conflict(const action_mapping *map, int *first, int *second);

// Keys that both keyboard players use. For each action of map (the
// keyboard map of player map_player) whose key other_map binds too,
// other_action gets the first action of other_map on that key; -1 for the
// rest. The actions that the second player may not bind are no part of
// that player's play and take no part on that player's side. Gives the
// number of actions of map with a shared key.
int find_shared_keys(const action_mapping *map, int map_player, const action_mapping *other_map,
                     int other_action[NUM_KEYBOARD_ACTIONS]);

// The default controller database "ctrllers.cdb". Window-less.
#pragma once

#include "ctrl_db.h"

// Lays the defaults of the database over map: a keyboard map of
// player_index when product_guid is NULL, else a joystick map of that
// model. Gives the controller type of the last matching joystick block
// whose type is one (0 to 2), or -1 when there is none (keyboard maps
// always give -1).
int load_default_mapping(action_mapping *action_mapping_ptr, const GUID *product_guid, int player_index);

// The actions of map from first_action on get what a new map gets: the
// database's defaults over unbound actions, as load_default_mapping lays
// them on a fresh map; the actions before first_action are left alone.
void load_default_actions_from(action_mapping *map, const GUID *product_guid, int player_index, int first_action);

// Path of the database: "..\data\data\ascii\ctrllers\ctrllers.cdb" from the
// launcher's folder.
void get_controller_database_path(char *buffer, size_t buffer_size);

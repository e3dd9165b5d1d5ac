// The default controller database "ctrllers.cdb", and the launcher's own
// defaults from SDL's community database beside it. Window-less.
#pragma once

#include "ctrl_db.h"

// What the launcher learns of a device from DirectInput when it makes the
// device's first map.
struct joystick_objects
{
    // Driven by an XInput driver ("IG_" in its device path).
    int xinput;
    // Bit k set: the device has the axis of mapping_code k (AXIS_X to
    // AXIS_SLIDER_1).
    unsigned int axes;
};
// Fills objects for the attached unit; 0 when the device cannot be asked.
typedef int (*joystick_objects_function)(const GUID *instance_guid, joystick_objects *objects);
// Set by the Windows side; without one only ctrllers.cdb and the fallback
// give defaults.
void set_joystick_objects_function(joystick_objects_function function);

// Lays the defaults of the database over map: a keyboard map of
// player_index when product_guid is NULL, else a joystick map of that
// model. Gives the controller type of the last matching joystick block
// whose type is one (0 to 2), or -1 when there is none (keyboard maps
// always give -1).
int load_default_mapping(action_mapping *action_mapping_ptr, const GUID *product_guid, int player_index);

// The defaults of one attached unit: its model's blocks of ctrllers.cdb;
// for a model that file does not know, the Xbox layout when the unit is
// on an XInput driver, else its model's block of the community database
// (its axes numbered as the unit has them); else the fallback. Gives the
// controller type as load_default_mapping does.
int load_joystick_default_mapping(action_mapping *map, const GUID *instance_guid, const GUID *product_guid,
                                  int player_index);

// Lays the bindings of a joystick model that the database does not know
// over map (the hat and the first two buttons for the menus, the main
// stick for driving); the other actions are left alone.
void load_fallback_joystick_mapping(action_mapping *map);

// The actions of map from first_action on get what a new map gets: the
// defaults over unbound actions, as load_joystick_default_mapping (a
// joystick: product_guid given) or load_default_mapping (the keyboard)
// lays them on a fresh map; the actions before first_action are left
// alone.
void load_default_actions_from(action_mapping *map, const GUID *instance_guid, const GUID *product_guid,
                               int player_index, int first_action);

// Path of the database: "..\data\data\ascii\ctrllers\ctrllers.cdb" from the
// launcher's folder.
void get_controller_database_path(char *buffer, size_t buffer_size);
// Path of the community database: "sdl_ctrllers.cdb" in the same folder.
void get_community_database_path(char *buffer, size_t buffer_size);

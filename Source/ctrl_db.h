// Controller mapping data: the action lists, the attached-controller list
// and the player mapping store. Window-less.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include "guid.h"

// The actions by name, in the order of keyboard_actions and
// joystick_actions; each table has one row per name (checked when
// ctrl_db.cpp compiles), and the counts follow from the names.
enum
{
    KEYBOARD_ACCELERATE, KEYBOARD_BRAKE, KEYBOARD_CHANGE_VIEW, KEYBOARD_HANDBRAKE, KEYBOARD_LOOK_BEHIND,
    KEYBOARD_STEER_LEFT, KEYBOARD_STEER_RIGHT, KEYBOARD_SWITCH_FORWARDS, KEYBOARD_SWITCH_BACKWARDS,
    KEYBOARD_SELECT_VEHICLE_1, KEYBOARD_SELECT_VEHICLE_2, KEYBOARD_CANCEL_TEAM_ORDER, KEYBOARD_PAUSE_MENU,
    END_OF_KEYBOARD_ACTIONS
};
#define NUM_KEYBOARD_ACTIONS ((int) END_OF_KEYBOARD_ACTIONS)

enum
{
    JOYSTICK_UI_UP, JOYSTICK_UI_DOWN, JOYSTICK_UI_LEFT, JOYSTICK_UI_RIGHT, JOYSTICK_UI_SELECT, JOYSTICK_UI_BACK,
    JOYSTICK_ACCELERATE, JOYSTICK_BRAKE, JOYSTICK_STEER_LEFT, JOYSTICK_STEER_RIGHT, JOYSTICK_CHANGE_VIEW,
    JOYSTICK_HANDBRAKE, JOYSTICK_LOOK_BEHIND, JOYSTICK_SWITCH_FORWARDS, JOYSTICK_SWITCH_BACKWARDS,
    JOYSTICK_SELECT_VEHICLE_1, JOYSTICK_SELECT_VEHICLE_2, JOYSTICK_CANCEL_TEAM_ORDER, JOYSTICK_PAUSE_MENU,
    END_OF_JOYSTICK_ACTIONS
};
#define NUM_JOYSTICK_ACTIONS ((int) END_OF_JOYSTICK_ACTIONS)

// The joystick list starts with the user-interface actions; the driving
// actions follow from here on.
#define FIRST_DRIVING_JOYSTICK_ACTION JOYSTICK_ACCELERATE

#define MAX_PLAYERS 2
#define MAX_JOYSTICKS 16

// mapping_code values
enum
{
    AXIS_X = 0, AXIS_Y, AXIS_Z, AXIS_RX, AXIS_RY, AXIS_RZ, AXIS_SLIDER_0, AXIS_SLIDER_1,
    POV_LEFT, POV_RIGHT, POV_UP, POV_DOWN, BUTTON,
    NUM_MAPPING_CODES
};
#define MAPPING_CODE_UNMAPPED (-1)

// allowed_control_types bits
#define CONTROL_TYPE_AXIS 1
#define CONTROL_TYPE_HAT 2
#define CONTROL_TYPE_BUTTON 4

#define CONTROLLER_TYPE_KEYBOARD (-1)
#define CONTROLLER_TYPE_JOYPAD 0
#define CONTROLLER_TYPE_JOYSTICK 1
#define CONTROLLER_TYPE_STEERING_WHEEL 2

struct action_mapping
{
    int32_t action_enum;
    char action_name[128];
    uint32_t second_player_allowed;
    uint32_t string_id;
    uint32_t allowed_control_types;
    char control_name[128];
    int32_t mapping_code;
    int32_t button_index;
    // The action's name in the default database; copied into player maps
    // with the other descriptive fields.
    const char *tag;
};

extern const action_mapping keyboard_actions[NUM_KEYBOARD_ACTIONS];
extern const action_mapping joystick_actions[NUM_JOYSTICK_ACTIONS];

const char *get_keyboard_action_name(unsigned int action_index);
const char *get_joystick_action_name(unsigned int action_index);
// buffer holds 128 characters; the text of the action's string_id.
void get_keyboard_action_text(unsigned int action_index, char *buffer);
void get_joystick_action_text(unsigned int action_index, char *buffer);
int get_keyboard_second_player_flag(unsigned int action_index);
int get_joystick_second_player_flag(unsigned int action_index);
int keyboard_action_from_tag(const char *tag);
int joystick_action_from_tag(const char *tag);
// May shorten tag in place; gives a mapping_code or -1.
int control_from_tag(char *tag, int *button_index);

struct joystick_action_map
{
    GUID instance_guid;
    GUID product_guid;
    char device_name[256];
    int32_t controller_type;
    action_mapping actions[NUM_JOYSTICK_ACTIONS];
    // Not in the file: the unit this map belonged to before it moved with
    // its pad to this one in this run (zero when it has not moved).
    GUID moved_from;
    joystick_action_map *prev;
    joystick_action_map *next;
};

struct joystick_device
{
    int32_t device_index;
    char product_name[260];
    GUID instance_guid;
    GUID product_guid;
    int32_t controller_type;
};

// Attached-controller list, filled at start-up by the Controllers page.
extern joystick_device attached_joysticks[MAX_JOYSTICKS];
extern int attached_joystick_count;
extern joystick_device *players_joystick[MAX_PLAYERS];
extern int controller_database_initialised;
// Counts the stores that init_controller_database made: what a unit keeps
// about the store (the data file's reading) belongs to the one it saw.
extern unsigned int controller_store_generation;
// The unit each player's line named when the data file was last read
// (zero for the keyboard, or when the line was not read), attached or not.
extern GUID players_line_guid[MAX_PLAYERS];

// Empties the attached-controller list and both players' choices.
void clear_attached_joysticks(void);
// Appends a device (device_index = its position, type 0); NULL when full.
joystick_device *add_attached_joystick(const char *product_name, const GUID *instance_guid,
                                       const GUID *product_guid);
// The attached device's entry in the players' controller lists: its
// product name, and for the second and later units of one name (two pads
// of one model) their number among them in attachment order, "Pad (2)".
// The data file keeps the product name alone.
#define CONTROLLER_LIST_NAME_SIZE 272
void get_controller_list_name(int device_index, char *buffer, size_t buffer_size);
// The attached device with this instance GUID, or NULL.
joystick_device *find_attached_joystick(const GUID *instance_guid);

// Store operations 1 to 6.
void init_controller_database(void);
action_mapping *get_keyboard_action_map(int player_index, int *existed);
joystick_action_map *add_joystick_action_map(int player_index);
void remove_joystick_action_maps(int player_index);
action_mapping *get_joystick_action_map(const GUID *instance_guid, const GUID *product_guid,
                                        const char *device_name, int controller_type,
                                        int player_index, int *existed, int fail_if_missing);
void set_controller_type(const GUID *instance_guid, int controller_type);

// Empty control_name, mapping_code -1 and button_index -1.
void unbind_action(action_mapping *action);

// For an attached device that the player has no map of: the player's map
// that the same pad left behind on another port (a map of the model whose
// unit is not attached now; with several, the new units and the maps pair
// up in the order of their instance GUIDs) moves to the device, with its
// bindings and controller type, so that it is taken once and comes back
// with the pad to its first port. Gives 1, with the unit the
// map leaves in *left_unit when that is not NULL, when a map moved; 0
// (nothing changed) when not.
int take_map_left_behind(int player_index, joystick_device *device, GUID *left_unit);

// After a listing: each attached unit takes its maps' controller type.
void sync_maps_with_attached(void);

// The unit a player plays with after a listing: the unit of the player's
// line when it is attached; else the remembered unit when it is attached;
// else an attached unit whose map moved from either of them; else none
// (the keyboard). Either GUID may be zero or NULL.
joystick_device *settle_player_choice(int player_index, const GUID *line_guid, const GUID *remembered_guid);

// The registry's text form of a GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// (buffer of at least GUID_TEXT_SIZE); parsing takes either case of hex
// digits and gives 0, guid untouched, for any other text.
#define GUID_TEXT_SIZE 39
void format_registry_guid(char *buffer, size_t buffer_size, const GUID *guid);
int parse_registry_guid(const char *text, GUID *guid);
int guid_is_zero(const GUID *guid);

// A player's joystick maps in list order, and their count.
joystick_action_map *first_joystick_action_map(int player_index);
unsigned int get_num_joysticks(int player_index);

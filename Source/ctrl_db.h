// Controller mapping data: the action lists, the player mapping store and
// the controller data file "ctrllers.dat". Window-less.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include "guid.h"

#define NUM_KEYBOARD_ACTIONS 13
#define NUM_JOYSTICK_ACTIONS 19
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

// Empties the attached-controller list and both players' choices.
void clear_attached_joysticks(void);
// Appends a device (device_index = its position, type 0); NULL when full.
joystick_device *add_attached_joystick(const char *product_name, const GUID *instance_guid,
                                       const GUID *product_guid);

// Store operations 1 to 6.
void init_controller_database(void);
action_mapping *get_keyboard_action_map(int player_index, int *existed);
joystick_action_map *add_joystick_action_map(int player_index);
void remove_joystick_action_maps(int player_index);
action_mapping *get_joystick_action_map(const GUID *instance_guid, const GUID *product_guid,
                                        const char *device_name, int controller_type,
                                        int player_index, int *existed, int fail_if_missing);
void set_controller_type(const GUID *instance_guid, int controller_type);

// A player's joystick maps in list order, and their count.
joystick_action_map *first_joystick_action_map(int player_index);
unsigned int get_num_joysticks(int player_index);

// "ctrllers.dat" in the per-user "Ostrelle" folder.
void get_controller_data_file_path(char *buffer, size_t buffer_size);
// Reads the file into the store. Gives 1 when the file was absent or read
// whole, 0 when reading stopped on a fault (the store keeps what was read).
int read_controller_data_file(void);
// Keeps a damaged file as "ctrllers.dat.bak" before it is rewritten.
void back_up_controller_data_file(void);
void write_controller_data_file(void);

// Room for a path of 255 characters and the terminator.
#define CONTROLLER_PATH_SIZE 256

// A text file read whole with its CR LF pairs made LF, so that every build
// sees the text as the game's text-mode reader does, whichever line ends
// the file has. Shared by the data file and the database readers.
struct text_file_data
{
    char *data;
    size_t size;
    size_t position;
};

// 1 when the file could be opened and read; free it with free_text_file.
int load_text_file(const char *path, text_file_data *text);
// The same in two steps: the file's bytes as they are, then its CR LF
// pairs made LF in place.
int load_file_bytes(const char *path, text_file_data *text);
void make_line_ends_lf(text_file_data *text);
void free_text_file(text_file_data *text);
// As fgets with a buffer of buffer_size characters; 0 at the end of the text.
int read_text_line(text_file_data *text, char *buffer, int buffer_size);

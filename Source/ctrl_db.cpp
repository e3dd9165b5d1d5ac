// The action lists and their tags, the attached-controller list and the
// player mapping store. "ctrllers.dat" is read and written by ctrl_file,
// the default database read by ctrl_def.
#include "ctrl_db.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "texts.h"
#include "string_ids.h"

// Both action text functions give this as the buffer size to load_language_string, so a caller's
// buffer must hold at least 128 characters.
#define NAME_SIZE 128

// One row per action: its number, database tag, English name (also its key
// in "ctrllers.dat"), second-player flag, text id and, for the joystick,
// the kinds of control it takes.
#define KEYBOARD_ACTION(action, tag, name, second_player, id) \
    { action, name, second_player, id, 0, "", 0, 0, tag }
// The empty text and the zeros only fill the row. Every map copied from these lists goes through
// unbind_action before it is handed out, so they are never taken for a binding.
#define JOYSTICK_ACTION(action, tag, name, second_player, id, types) \
    { action, name, second_player, id, types, "", 0, 0, tag }

// The position of a row is its action number, since the functions below index the list directly.
// It is constexpr so that the static_assert further down can check it during the build.
constexpr action_mapping keyboard_actions[NUM_KEYBOARD_ACTIONS] =
{
    KEYBOARD_ACTION(KEYBOARD_ACCELERATE, "ACCELERATE", "Accelerate", 1, IDS_ACTION_ACCELERATE),
    KEYBOARD_ACTION(KEYBOARD_BRAKE, "BRAKE", "Brake", 1, IDS_ACTION_BRAKE),
    KEYBOARD_ACTION(KEYBOARD_CHANGE_VIEW, "CHANGE_VIEW", "Change View", 1, IDS_ACTION_CHANGE_VIEW),
    KEYBOARD_ACTION(KEYBOARD_HANDBRAKE, "HANDBRAKE", "Handbrake", 1, IDS_ACTION_HANDBRAKE),
    KEYBOARD_ACTION(KEYBOARD_LOOK_BEHIND, "LOOK_BEHIND", "Look Behind", 1, IDS_ACTION_LOOK_BEHIND),
    KEYBOARD_ACTION(KEYBOARD_STEER_LEFT, "STEER_LEFT", "Steer Left", 1, IDS_ACTION_STEER_LEFT),
    KEYBOARD_ACTION(KEYBOARD_STEER_RIGHT, "STEER_RIGHT", "Steer Right", 1, IDS_ACTION_STEER_RIGHT),
    KEYBOARD_ACTION(KEYBOARD_SWITCH_FORWARDS, "SWITCH_FORWARDS", "Switch Car Forwards", 0,
                    IDS_ACTION_SWITCH_CAR_FORWARDS),
    KEYBOARD_ACTION(KEYBOARD_SWITCH_BACKWARDS, "SWITCH_BACKWARDS", "Switch Car Backwards", 0,
                    IDS_ACTION_SWITCH_CAR_BACKWARDS),
    KEYBOARD_ACTION(KEYBOARD_SELECT_VEHICLE_1, "SELECT_VEHICLE_1_AND_TEAM_BLOCK", "Select Vehicle 1 / Team Block", 0,
                    IDS_ACTION_SELECT_VEHICLE_1),
    KEYBOARD_ACTION(KEYBOARD_SELECT_VEHICLE_2, "SELECT_VEHICLE_2_AND_TEAM_DRAFT", "Select Vehicle 2 / Team Draft", 0,
                    IDS_ACTION_SELECT_VEHICLE_2),
    KEYBOARD_ACTION(KEYBOARD_CANCEL_TEAM_ORDER, "CANCEL_TEAM_ORDER", "Cancel Team Order", 0,
                    IDS_ACTION_CANCEL_TEAM_ORDER),
    KEYBOARD_ACTION(KEYBOARD_PAUSE_MENU, "PAUSE_MENU", "Pause Menu", 1, IDS_ACTION_PAUSE_MENU),
};

// The six user-interface rows stand first because the joystick conflict check leaves out actions 0
// to 5. Tags and names may repeat those of the keyboard list, as each list has its own lookup.
constexpr action_mapping joystick_actions[NUM_JOYSTICK_ACTIONS] =
{
    JOYSTICK_ACTION(JOYSTICK_UI_UP, "UI_UP", "User Interface - Up", 1, IDS_ACTION_UI_UP, 7),
    JOYSTICK_ACTION(JOYSTICK_UI_DOWN, "UI_DOWN", "User Interface - Down", 1, IDS_ACTION_UI_DOWN, 7),
    JOYSTICK_ACTION(JOYSTICK_UI_LEFT, "UI_LEFT", "User Interface - Left", 1, IDS_ACTION_UI_LEFT, 7),
    JOYSTICK_ACTION(JOYSTICK_UI_RIGHT, "UI_RIGHT", "User Interface - Right", 1, IDS_ACTION_UI_RIGHT, 7),
    JOYSTICK_ACTION(JOYSTICK_UI_SELECT, "UI_SELECT", "User Interface - Select", 1, IDS_ACTION_UI_SELECT, 7),
    JOYSTICK_ACTION(JOYSTICK_UI_BACK, "UI_BACK", "User Interface - Back", 1, IDS_ACTION_UI_BACK, 7),
    JOYSTICK_ACTION(JOYSTICK_ACCELERATE, "ACCELERATE", "Accelerate", 1, IDS_ACTION_ACCELERATE, 7),
    JOYSTICK_ACTION(JOYSTICK_BRAKE, "BRAKE", "Brake", 1, IDS_ACTION_BRAKE, 7),
    JOYSTICK_ACTION(JOYSTICK_STEER_LEFT, "STEER_LEFT", "Steer Left", 1, IDS_ACTION_STEER_LEFT, 7),
    JOYSTICK_ACTION(JOYSTICK_STEER_RIGHT, "STEER_RIGHT", "Steer Right", 1, IDS_ACTION_STEER_RIGHT, 7),
    JOYSTICK_ACTION(JOYSTICK_CHANGE_VIEW, "CHANGE_VIEW", "Change View", 1, IDS_ACTION_CHANGE_VIEW, 6),
    JOYSTICK_ACTION(JOYSTICK_HANDBRAKE, "HANDBRAKE", "Handbrake", 1, IDS_ACTION_HANDBRAKE, 6),
    JOYSTICK_ACTION(JOYSTICK_LOOK_BEHIND, "LOOK_BEHIND", "Look Behind", 1, IDS_ACTION_LOOK_BEHIND, 6),
    JOYSTICK_ACTION(JOYSTICK_SWITCH_FORWARDS, "SWITCH_FORWARDS", "Switch Car Forwards", 0,
                    IDS_ACTION_SWITCH_CAR_FORWARDS, 7),
    JOYSTICK_ACTION(JOYSTICK_SWITCH_BACKWARDS, "SWITCH_BACKWARDS", "Switch Car Backwards", 0,
                    IDS_ACTION_SWITCH_CAR_BACKWARDS, 7),
    JOYSTICK_ACTION(JOYSTICK_SELECT_VEHICLE_1, "SELECT_VEHICLE_1_AND_TEAM_BLOCK", "Select Vehicle 1 / Team Block", 0,
                    IDS_ACTION_SELECT_VEHICLE_1, 6),
    JOYSTICK_ACTION(JOYSTICK_SELECT_VEHICLE_2, "SELECT_VEHICLE_2_AND_TEAM_DRAFT", "Select Vehicle 2 / Team Draft", 0,
                    IDS_ACTION_SELECT_VEHICLE_2, 6),
    JOYSTICK_ACTION(JOYSTICK_CANCEL_TEAM_ORDER, "CANCEL_TEAM_ORDER", "Cancel Team Order", 0,
                    IDS_ACTION_CANCEL_TEAM_ORDER, 6),
    JOYSTICK_ACTION(JOYSTICK_PAUSE_MENU, "PAUSE_MENU", "Pause Menu", 1, IDS_ACTION_PAUSE_MENU, 6),
};

// Stands in for strcmp, which cannot be used in a constant expression.
static constexpr bool same_text(const char *a, const char *b)
{
    // Stops at the first difference or at the end of a. The last comparison is true only if both
    // texts ended together: "UI_UP" against "UI_UPPER" stops at '\0' against 'P' and gives false.
    while (*a && *a == *b)
    {
        a++;
        b++;
    }
    return *a == *b;
}

// Every row in its place with a tag, a name and a text id, and no tag
// twice (the second action of a tag could never be read from the database).
template <int count>
static constexpr bool rows_are_complete(const action_mapping (&table)[count])
{
    for (int i = 0; i < count; i++)
    {
        const action_mapping &row = table[i];
        // The null test comes before the look at tag[0], as reading through a null pointer would
        // not compile as a constant. A row left out at the end of a list is zero-filled, so its
        // action_enum is 0 and fails here too.
        if (row.action_enum != i || row.tag == nullptr || row.tag[0] == '\0' || row.action_name[0] == '\0'
            || row.string_id == 0)
            return false;
        // Comparing with the earlier rows alone is enough: each pair is met once, and the earlier
        // tags have already been found non-null.
        for (int j = 0; j < i; j++)
            if (same_text(table[j].tag, row.tag))
                return false;
    }
    return true;
}

// A list that is out of order or incomplete stops the build, so it cannot bind the wrong action at
// run time.
static_assert(rows_are_complete(keyboard_actions),
              "keyboard_actions needs one row per keyboard action, in enum order, each with its tag, name and text id");
static_assert(rows_are_complete(joystick_actions),
              "joystick_actions needs one row per joystick action, in enum order, each with its tag, name and text id");

// Control tags of the axis and hat codes, by mapping_code.
static const char *const control_tags[BUTTON] =
{
    "AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_RX", "AXIS_RY", "AXIS_RZ", "SLIDER_1", "SLIDER_2",
    "POV_LEFT", "POV_RIGHT", "POV_UP", "POV_DOWN",
};

// One player's part of the store. The joystick maps are heap blocks owned by this doubly linked
// list, freed only by free_joystick_maps; the keyboard map is static storage and must never be
// freed.
struct player_record
{
    // NULL until get_keyboard_action_map is first called after an initialisation; then it points
    // into keyboard_map_storage.
    action_mapping *keyboard_map;
    joystick_action_map *first_joystick;
    joystick_action_map *last_joystick;
    uint32_t num_joysticks;
};

// Entries 0 to attached_joystick_count - 1 are in use. Functions here return pointers into this
// array, and those are good only until the list is cleared.
joystick_device attached_joysticks[MAX_JOYSTICKS];
int attached_joystick_count = 0;
joystick_device *players_joystick[MAX_PLAYERS] = { NULL, NULL };
int controller_database_initialised = 0;
// Goes up each time init_controller_database frees the joystick maps, so a changed value tells the
// holder of a map pointer that it no longer holds.
unsigned int controller_store_generation = 0;
GUID players_line_guid[MAX_PLAYERS];

static player_record players[MAX_PLAYERS];
// Keyboard maps never move once made, so they live here rather than on
// the heap.
static action_mapping keyboard_map_storage[MAX_PLAYERS][NUM_KEYBOARD_ACTIONS];

// Cuts a text that is too long and always ends it with a zero; a NULL source gives an empty text.
static void copy_text(char *destination, size_t destination_size, const char *source)
{
    snprintf(destination, destination_size, "%s", source ? source : "");
}

// Clears the binding only. The action's number, name, tag, flag and kinds of control stay, so the
// row can be bound again.
void unbind_action(action_mapping *action)
{
    action->control_name[0] = '\0';
    action->mapping_code = MAPPING_CODE_UNMAPPED;
    action->button_index = -1;
}

// The upper bound is written out as 1, so it has to change together with MAX_PLAYERS.
static void check_player_index(int player_index)
{
    ASSERT ((player_index >= 0) && (player_index <= 1));
}

// ---- Action lists

const char *get_keyboard_action_name(unsigned int action_index)
{
    // The index is unsigned, so this one test catches negative values too: -1 arrives as a huge
    // number and fails it.
    ASSERT (action_index < NUM_KEYBOARD_ACTIONS);
    return keyboard_actions[action_index].action_name;
}

const char *get_joystick_action_name(unsigned int action_index)
{
    ASSERT (action_index < NUM_JOYSTICK_ACTIONS);
    return joystick_actions[action_index].action_name;
}

// Gives the action's text in the player's language, for display. The English name from
// get_keyboard_action_name is the one to use as a key in the file.
void get_keyboard_action_text(unsigned int action_index, char *buffer)
{
    ASSERT (action_index < NUM_KEYBOARD_ACTIONS);
    load_language_string(keyboard_actions[action_index].string_id, buffer, NAME_SIZE);
}

void get_joystick_action_text(unsigned int action_index, char *buffer)
{
    ASSERT (action_index < NUM_JOYSTICK_ACTIONS);
    load_language_string(joystick_actions[action_index].string_id, buffer, NAME_SIZE);
}

// Read from the constant list and not from a player's map, so the answer is the same for both
// players and needs no initialised store.
int get_keyboard_second_player_flag(unsigned int action_index)
{
    ASSERT (action_index < NUM_KEYBOARD_ACTIONS);
    return keyboard_actions[action_index].second_player_allowed;
}

int get_joystick_second_player_flag(unsigned int action_index)
{
    ASSERT (action_index < NUM_JOYSTICK_ACTIONS);
    return joystick_actions[action_index].second_player_allowed;
}

// The match is exact, including case. An unknown tag brings up a warning and gives -1, which the
// caller must test before using the result as an index.
int keyboard_action_from_tag(const char *tag)
{
    for (int i = 0; i < NUM_KEYBOARD_ACTIONS; i++)
        if (strcmp(keyboard_actions[i].tag, tag) == 0)
            return i;
    warning_box("Unknown tag in controller database file (%s)", tag);
    return -1;
}

// Kept apart from the keyboard lookup because the same tag has another number here: "BRAKE" is
// action 1 of the keyboard but action 7 of the joystick.
int joystick_action_from_tag(const char *tag)
{
    for (int i = 0; i < NUM_JOYSTICK_ACTIONS; i++)
        if (strcmp(joystick_actions[i].tag, tag) == 0)
            return i;
    warning_box("Unknown tag in controller database file (%s)", tag);
    return -1;
}

// The button number must follow "BUTTON" at once; a bare "BUTTON" or one
// followed by other text names no button. Numbers beyond int are clamped,
// so both builds read the same value.
static int read_button_number(const char *text, int *number)
{
    const char *digits = text;
    // A sign is stepped over only for the digit test; strtoll reads the number from text, sign
    // included.
    if (*digits == '-' || *digits == '+')
        digits++;
    // Needed because strtoll skips leading spaces and gives 0 for text without digits, so "BUTTON
    // 3" and "BUTTON" would otherwise pass as button numbers.
    if (*digits < '0' || *digits > '9')
        return 0;
    char *end;
    long long value = strtoll(text, &end, 10);
    // 3000000000 becomes 2147483647. strtoll itself stops at the limits of long long, so still
    // longer numbers end up at the same value.
    if (value > 2147483647LL)
        value = 2147483647LL;
    if (value < -2147483647LL - 1)
        value = -2147483647LL - 1;
    *number = (int) value;
    return 1;
}

// Splits a control tag into its code and a direction or button number. "AXIS_Y-" gives code 1 with
// button_index 0, "POV_UP" gives code 10 with -1, and "BUTTON3" gives BUTTON with 3. The tag must
// be writable, as a trailing sign is cut off in place.
int control_from_tag(char *tag, int *button_index)
{
    *button_index = -1;
    size_t length = strlen(tag);
    // The length test keeps an empty tag from being read one character before its start.
    if (length > 0 && tag[length - 1] == '-')
    {
        *button_index = 0;
        tag[length - 1] = '\0';
    }
    else if (length > 0 && tag[length - 1] == '+')
    {
        *button_index = 1;
        tag[length - 1] = '\0';
    }
    for (int code = 0; code < BUTTON; code++)
        if (strcmp(tag, control_tags[code]) == 0)
            return code;
    // The 6 is the length of "BUTTON". The number that follows replaces whatever the sign handling
    // put in button_index.
    if (strncmp(tag, "BUTTON", 6) == 0 && read_button_number(tag + 6, button_index))
        return BUTTON;
    warning_box("Unknown mapping tag in controller database file (%s)", tag);
    return -1;
}

// ---- Attached controllers

void clear_attached_joysticks(void)
{
    // The players' choices are reset along with the list, since a pointer kept into the array
    // would now name an emptied entry.
    memset(attached_joysticks, 0, sizeof attached_joysticks);
    attached_joystick_count = 0;
    players_joystick[0] = NULL;
    players_joystick[1] = NULL;
}

// Appends a device and returns its entry, or NULL when the list is full. The GUIDs are optional;
// one that is not given stays all zero from the memset.
joystick_device *add_attached_joystick(const char *product_name, const GUID *instance_guid,
                                       const GUID *product_guid)
{
    if (attached_joystick_count >= MAX_JOYSTICKS)
        return NULL;
    joystick_device *device = &attached_joysticks[attached_joystick_count];
    memset(device, 0, sizeof *device);
    device->device_index = attached_joystick_count;
    copy_text(device->product_name, sizeof device->product_name, product_name);
    if (instance_guid)
        device->instance_guid = *instance_guid;
    if (product_guid)
        device->product_guid = *product_guid;
    // A starting value only: a saved map of the unit replaces it in sync_maps_with_attached or
    // take_map_left_behind.
    device->controller_type = CONTROLLER_TYPE_JOYPAD;
    attached_joystick_count++;
    return device;
}

// Tells units with equal product names apart. With "Pad", "Wheel", "Pad" in the list, index 0
// gives "Pad" and index 2 gives "Pad (2)".
void get_controller_list_name(int device_index, char *buffer, size_t buffer_size)
{
    ASSERT ((device_index >= 0) && (device_index < attached_joystick_count));
    const char *name = attached_joysticks[device_index].product_name;
    int number = 1;
    // Only earlier entries are counted, so a name already shown does not change when more devices
    // are appended.
    for (int i = 0; i < device_index; i++)
        if (strcmp(attached_joysticks[i].product_name, name) == 0)
            number++;
    if (number == 1)
        snprintf(buffer, buffer_size, "%s", name);
    else
        snprintf(buffer, buffer_size, "%s (%d)", name, number);
}

joystick_device *find_attached_joystick(const GUID *instance_guid)
{
    for (int i = 0; i < attached_joystick_count; i++)
        if (guids_equal(&attached_joysticks[i].instance_guid, instance_guid))
            return &attached_joysticks[i];
    return NULL;
}

// ---- Store

static void free_joystick_maps(int player_index)
{
    joystick_action_map *map = players[player_index].first_joystick;
    while (map)
    {
        // The link has to be read before the block that holds it is freed.
        joystick_action_map *next = map->next;
        free(map);
        map = next;
    }
    // With the list empty again the function can be called any number of times, and
    // add_joystick_action_map starts a new list instead of linking to freed memory.
    players[player_index].first_joystick = NULL;
    players[player_index].last_joystick = NULL;
    players[player_index].num_joysticks = 0;
}

static void check_action_table(const action_mapping *table, int count)
{
    for (int i = 0; i < count; i++)
        if (table[i].action_enum != i)
            fatal_error("Action name array and action enum has become unsynchronised (%s)", table[i].action_name);
}

// Must run before the store functions, which assert the flag set here. Running it again empties
// the store: joystick maps are freed and the line GUIDs zeroed. On the first run the lists are
// still empty, as static data starts at zero.
void init_controller_database(void)
{
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
    {
        free_joystick_maps(player_index);
        // Dropping the pointer is enough. The next get_keyboard_action_map finds none and fills
        // the static storage afresh with unbound actions.
        players[player_index].keyboard_map = NULL;
    }
    memset(players_line_guid, 0, sizeof players_line_guid);
    check_action_table(keyboard_actions, NUM_KEYBOARD_ACTIONS);
    check_action_table(joystick_actions, NUM_JOYSTICK_ACTIONS);
    controller_database_initialised = 1;
    controller_store_generation++;
}

// Gives the player's keyboard map, making one with every action unbound if there is none yet.
// existed may be NULL; otherwise it tells whether the map was there before, so a caller can see
// that it still needs bindings.
action_mapping *get_keyboard_action_map(int player_index, int *existed)
{
    ASSERT (controller_database_initialised);
    check_player_index(player_index);
    player_record *player = &players[player_index];
    if (player->keyboard_map)
    {
        if (existed)
            *existed = 1;
        return player->keyboard_map;
    }
    if (existed)
        *existed = 0;
    action_mapping *map = keyboard_map_storage[player_index];
    for (int i = 0; i < NUM_KEYBOARD_ACTIONS; i++)
    {
        map[i] = keyboard_actions[i];
        unbind_action(&map[i]);
    }
    player->keyboard_map = map;
    return map;
}

// Appends an unbound map to the player's list and returns it; the store keeps ownership. The GUIDs
// and the device name are still zero, and the caller must set instance_guid before the map can be
// found by its unit.
joystick_action_map *add_joystick_action_map(int player_index)
{
    ASSERT (controller_database_initialised);
    check_player_index(player_index);
    joystick_action_map *map = (joystick_action_map *) calloc(1, sizeof (joystick_action_map));
    ASSERT (map);
    map->controller_type = CONTROLLER_TYPE_JOYPAD;
    for (int i = 0; i < NUM_JOYSTICK_ACTIONS; i++)
    {
        map->actions[i] = joystick_actions[i];
        unbind_action(&map->actions[i]);
    }
    player_record *player = &players[player_index];
    // Linking at the tail keeps the maps in the order they were added. The first map has no
    // predecessor and becomes the head as well.
    map->prev = player->last_joystick;
    if (player->last_joystick)
        player->last_joystick->next = map;
    else
        player->first_joystick = map;
    player->last_joystick = map;
    player->num_joysticks++;
    return map;
}

// Pointers to this player's joystick maps, and to the actions inside them, are dead after this.
// The keyboard map is left alone.
void remove_joystick_action_maps(int player_index)
{
    ASSERT (controller_database_initialised);
    check_player_index(player_index);
    free_joystick_maps(player_index);
}

static joystick_action_map *find_joystick_action_map(int player_index, const GUID *instance_guid)
{
    for (joystick_action_map *map = players[player_index].first_joystick; map; map = map->next)
        if (guids_equal(&map->instance_guid, instance_guid))
            return map;
    return NULL;
}

// Finds the player's map of a unit or makes an unbound one. The product GUID, name and type are
// used only for a new map; an existing one is returned unchanged. The result points inside the map
// and lives as long as it does.
action_mapping *get_joystick_action_map(const GUID *instance_guid, const GUID *product_guid,
                                        const char *device_name, int controller_type,
                                        int player_index, int *existed, int fail_if_missing)
{
    ASSERT (controller_database_initialised);
    check_player_index(player_index);
    ASSERT (instance_guid);
    if (joystick_action_map *map = find_joystick_action_map(player_index, instance_guid))
    {
        if (existed)
            *existed = 1;
        return map->actions;
    }
    // For callers that count on the map being there: its absence is a fatal error and not a reason
    // to make an empty one.
    if (fail_if_missing)
        fatal_error("Joystick not found in joystick list");
    if (existed)
        *existed = 0;
    joystick_action_map *map = add_joystick_action_map(player_index);
    map->instance_guid = *instance_guid;
    if (product_guid)
        map->product_guid = *product_guid;
    map->controller_type = controller_type;
    copy_text(map->device_name, sizeof map->device_name, device_name);
    return map->actions;
}

// Goes through both players' lists, because a unit may have a map in each and they share one type.
// A unit without a map changes nothing.
void set_controller_type(const GUID *instance_guid, int controller_type)
{
    ASSERT (controller_database_initialised);
    ASSERT (instance_guid);
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
        for (joystick_action_map *map = players[player_index].first_joystick; map; map = map->next)
            if (guids_equal(&map->instance_guid, instance_guid))
                map->controller_type = controller_type;
}

// DirectInput gives a unit a new instance GUID in another USB port; the
// maps of the model whose units are not attached now are the ones its
// units left behind. Units of one model look alike, so with several away
// and several new, the k-th new unit takes the k-th map left behind, both
// in the order of their instance GUIDs: that order is the ports' own, so
// pads moved to other ports and back come back each to its player, in
// whatever order the units are listed and the maps were added.
static int guid_before(const GUID *a, const GUID *b)
{
    // The first field that differs decides, and Data4 is compared byte by byte. Equal GUIDs give 0
    // both ways, so the order is strict and the ranks counted from it have no ties between
    // different units.
    if (a->Data1 != b->Data1)
        return a->Data1 < b->Data1;
    if (a->Data2 != b->Data2)
        return a->Data2 < b->Data2;
    if (a->Data3 != b->Data3)
        return a->Data3 < b->Data3;
    return memcmp(a->Data4, b->Data4, sizeof a->Data4) < 0;
}

// A map counts as left behind when it is of this model and its unit is not attached. Once a map
// has been moved to an attached unit it drops out by itself.
static int is_left_behind(const joystick_action_map *map, const GUID *product_guid)
{
    return guids_equal(&map->product_guid, product_guid) && !find_attached_joystick(&map->instance_guid);
}

static joystick_action_map *find_map_left_behind(int player_index, const joystick_device *device)
{
    // The device's place among the new units of its model.
    int rank = 0;
    for (int i = 0; i < attached_joystick_count; i++)
    {
        const joystick_device *other = &attached_joysticks[i];
        // Units that already have a map for this player are not waiting for one, so they do not
        // count. That keeps places in step while maps are handed out: after the lower of two new
        // units has taken the lower map, the other falls from place 1 to 0, and so does the
        // remaining map.
        if (other != device && guids_equal(&other->product_guid, &device->product_guid)
            && guid_before(&other->instance_guid, &device->instance_guid)
            && !find_joystick_action_map(player_index, &other->instance_guid))
            rank++;
    }
    // The map at that place among those left behind.
    for (joystick_action_map *map = players[player_index].first_joystick; map; map = map->next)
    {
        if (!is_left_behind(map, &device->product_guid))
            continue;
        int before = 0;
        for (joystick_action_map *other = players[player_index].first_joystick; other; other = other->next)
            if (other != map && is_left_behind(other, &device->product_guid)
                && guid_before(&other->instance_guid, &map->instance_guid))
                before++;
        // Places start at 0 on both sides. With one map left behind and two new units, the second
        // has place 1, no map matches, and the result is NULL.
        if (before == rank)
            return map;
    }
    return NULL;
}

// Hands a newly seen unit the map that a unit of its model left in this player's list. Gives 1 if
// a map moved, with the old unit's GUID in left_unit if wanted; gives 0 and leaves left_unit
// unwritten otherwise. The attached list must be complete first, or a unit not yet listed would
// look as if it were gone.
int take_map_left_behind(int player_index, joystick_device *device, GUID *left_unit)
{
    ASSERT (controller_database_initialised);
    check_player_index(player_index);
    // A unit that has its own map keeps it.
    if (find_joystick_action_map(player_index, &device->instance_guid))
        return 0;
    joystick_action_map *map = find_map_left_behind(player_index, device);
    if (!map)
        return 0;
    // Moved, not copied: the old unit keeps no map that a second pad of
    // the model could take again, at this start or the next.
    if (left_unit)
        *left_unit = map->instance_guid;
    // The old GUID must be saved before the next line overwrites it; settle_player_choice uses it
    // to follow a choice that still names the old unit.
    map->moved_from = map->instance_guid;
    map->instance_guid = device->instance_guid;
    copy_text(map->device_name, sizeof map->device_name, device->product_name);
    // By now the map carries the new GUID, so this also brings the other player's map of the same
    // unit, if there is one, to this type.
    set_controller_type(&device->instance_guid, map->controller_type);
    device->controller_type = map->controller_type;
    return 1;
}

// Carries the saved type of each map over to its attached device, so both the maps and the
// attached list must be filled before. A device without a map keeps its type.
void sync_maps_with_attached(void)
{
    ASSERT (controller_database_initialised);
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
        for (joystick_action_map *map = players[player_index].first_joystick; map; map = map->next)
        {
            joystick_device *device = find_attached_joystick(&map->instance_guid);
            // Both players' maps of a unit share its type; should a hand
            // edit make them differ, the last read stands, as in the reader.
            if (device)
                device->controller_type = map->controller_type;
        }
}

// Finds the attached device that a player's saved choice means, trying line_guid before
// remembered_guid. Either may be NULL or zero. Gives NULL when neither leads to an attached
// device.
joystick_device *settle_player_choice(int player_index, const GUID *line_guid, const GUID *remembered_guid)
{
    ASSERT (controller_database_initialised);
    check_player_index(player_index);
    const GUID *named[2] = { line_guid, remembered_guid };
    for (const GUID *guid : named)
        if (guid && !guid_is_zero(guid))
            if (joystick_device *device = find_attached_joystick(guid))
                return device;
    // Reached only when neither named unit is attached. If the choice names unit A and A's map has
    // since moved to unit C, C's map has A in moved_from, so C is returned.
    for (int i = 0; i < attached_joystick_count; i++)
    {
        const joystick_action_map *map = find_joystick_action_map(player_index, &attached_joysticks[i].instance_guid);
        // A zero moved_from means the map never moved. Without this test a zero GUID among the
        // named ones would match every such map.
        if (!map || guid_is_zero(&map->moved_from))
            continue;
        for (const GUID *guid : named)
            if (guid && guids_equal(guid, &map->moved_from))
                return &attached_joysticks[i];
    }
    return NULL;
}

int guid_is_zero(const GUID *guid)
{
    static const GUID zero_guid = {};
    return guids_equal(guid, &zero_guid);
}

// Writes 38 characters and the ending zero, so the buffer needs 39 bytes for the whole text. The
// first two bytes of Data4 form the fourth group and the other six the last. parse_registry_guid
// reads this form back.
void format_registry_guid(char *buffer, size_t buffer_size, const GUID *guid)
{
    snprintf(buffer, buffer_size, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             (unsigned int) guid->Data1, (unsigned int) guid->Data2, (unsigned int) guid->Data3,
             guid->Data4[0], guid->Data4[1], guid->Data4[2], guid->Data4[3],
             guid->Data4[4], guid->Data4[5], guid->Data4[6], guid->Data4[7]);
}

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Accepts only the full form with braces and dashes, hex digits in either case. Gives 1 on
// success; on 0 the caller's guid is untouched, since it is written only after the whole text has
// passed.
int parse_registry_guid(const char *text, GUID *guid)
{
    static const char pattern[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    // sizeof counts the ending zero, hence the - 1. With the length known to be equal, the loop
    // can index text by the pattern's positions.
    if (strlen(text) != sizeof pattern - 1)
        return 0;
    // The 32 hex digits in order, as bytes of Data1, Data2, Data3, Data4.
    uint8_t bytes[16];
    int digits = 0;
    for (size_t i = 0; pattern[i]; i++)
    {
        if (pattern[i] != 'X')
        {
            if (text[i] != pattern[i])
                return 0;
            continue;
        }
        int value = hex_digit(text[i]);
        if (value < 0)
            return 0;
        // The even digit sets the high half and clears the low one, which is why the array needs
        // no initialising; the odd digit fills the low half. "3F" gives 0x30, then 0x3F.
        if (digits % 2 == 0)
            bytes[digits / 2] = (uint8_t) (value << 4);
        else
            bytes[digits / 2] |= (uint8_t) value;
        digits++;
    }
    // Put together by shifts, so the result does not depend on the machine's byte order. The casts
    // come before the shifts because a first byte of 0x80 or more would overflow a signed int.
    // Data4 is a byte array already in text order and is copied as it is.
    guid->Data1 = ((uint32_t) bytes[0] << 24) | ((uint32_t) bytes[1] << 16) | ((uint32_t) bytes[2] << 8) | bytes[3];
    guid->Data2 = (uint16_t) ((bytes[4] << 8) | bytes[5]);
    guid->Data3 = (uint16_t) ((bytes[6] << 8) | bytes[7]);
    memcpy(guid->Data4, bytes + 8, 8);
    return 1;
}

// The start for walking a player's maps through next, in the order they were added; NULL when
// there are none. Do not keep the pointer across a removal or a new initialisation.
joystick_action_map *first_joystick_action_map(int player_index)
{
    ASSERT (controller_database_initialised);
    check_player_index(player_index);
    return players[player_index].first_joystick;
}

// Counts the player's stored maps, including those of units that are not attached now;
// attached_joystick_count is the number of devices present.
unsigned int get_num_joysticks(int player_index)
{
    ASSERT (controller_database_initialised);
    check_player_index(player_index);
    return players[player_index].num_joysticks;
}


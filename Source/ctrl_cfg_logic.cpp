// The conflict check over one action map.
#include "ctrl_cfg_logic.h"

// unbind_action leaves button_index at -1 as well, so comparing indexes without this test would
// make two unbound actions look like a shared key.
static int is_bound(const action_mapping *action)
{
    return action->mapping_code != MAPPING_CODE_UNMAPPED;
}

int find_keyboard_conflict(const action_mapping *map, int *first, int *second)
{
    // If actions 2, 5 and 7 hold one key, the pair given is 2 and 5.
    for (int j = 0; j < NUM_KEYBOARD_ACTIONS - 1; j++)
    {
        if (!is_bound(&map[j]))
            continue;
        for (int i = j + 1; i < NUM_KEYBOARD_ACTIONS; i++)
            if (is_bound(&map[i]) && map[i].button_index == map[j].button_index)
            {
                *first = j;
                *second = i;
                return 1;
            }
    }
    return 0;
}

// A hat direction is its code alone: the second number of a hat binding
// means nothing, whatever a hand-edited file puts there.
static int same_control(const action_mapping *a, const action_mapping *b)
{
    if (a->mapping_code != b->mapping_code)
        return 0;
    // Needs the four hat codes to stay consecutive in the enum, with POV_LEFT first and POV_DOWN
    // last.
    if (a->mapping_code >= POV_LEFT && a->mapping_code <= POV_DOWN)
        return 1;
    // For an axis the index is the direction: AXIS_X with 0 and AXIS_X with 1 are different
    // controls.
    return a->button_index == b->button_index;
}

int find_joystick_conflict(const action_mapping *map, int *first, int *second)
{
    // The user-interface actions may share their controls with driving actions.
    for (int j = FIRST_DRIVING_JOYSTICK_ACTION; j < NUM_JOYSTICK_ACTIONS - 1; j++)
    {
        if (!is_bound(&map[j]) || map[j].control_name[0] == '\0')
            continue;
        // map[i] needs no bound test of its own: map[j] is bound and same_control wants equal
        // codes.
        for (int i = j + 1; i < NUM_JOYSTICK_ACTIONS; i++)
            if (same_control(&map[i], &map[j]))
            {
                *first = j;
                *second = i;
                return 1;
            }
    }
    return 0;
}

static int plays_action(int player_index, int action_index)
{
    return player_index == 0 || keyboard_actions[action_index].second_player_allowed;
}

int find_shared_keys(const action_mapping *map, int map_player, const action_mapping *other_map,
                     int other_action[NUM_KEYBOARD_ACTIONS])
{
    int other_player = 1 - map_player;
    int shared = 0;
    for (int i = 0; i < NUM_KEYBOARD_ACTIONS; i++)
    {
        // Set before the skips below, so that unbound actions get their -1 too.
        other_action[i] = -1;
        if (!is_bound(&map[i]) || !plays_action(map_player, i))
            continue;
        for (int j = 0; j < NUM_KEYBOARD_ACTIONS; j++)
            if (is_bound(&other_map[j]) && plays_action(other_player, j) &&
                other_map[j].button_index == map[i].button_index)
            {
                // One match is enough: an action counts once, even if the other player has several
                // actions on its key.
                other_action[i] = j;
                shared++;
                break;
            }
    }
    return shared;
}

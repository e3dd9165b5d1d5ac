// The conflict check over keyboard and joystick action maps, and the keys
// that both keyboard players use.
#include <gtest/gtest.h>

#include <string.h>
#include <vector>

#include "ctrl_cfg_logic.h"

namespace {

struct binding
{
    int action;
    int code;
    int index;
    const char *name;
};

std::vector<action_mapping> make_map(int count, std::initializer_list<binding> bindings)
{
    std::vector<action_mapping> map(count);
    for (action_mapping &action : map)
    {
        memset(&action, 0, sizeof action);
        action.mapping_code = -1;
        // An unbound action's button_index means nothing; make it collide.
        action.button_index = 0x1E;
    }
    for (const binding &b : bindings)
    {
        map[b.action].mapping_code = b.code;
        map[b.action].button_index = b.index;
        strcpy(map[b.action].control_name, b.name);
    }
    return map;
}

struct conflict_case
{
    const char *what;
    std::initializer_list<binding> bindings;
    int found, first, second;
};

// Runs each case through the check over a map of count actions; the pair
// matters only when a conflict is found.
template <size_t N>
void expect_conflicts(const conflict_case (&cases)[N], int count,
                      int (*find_conflict)(const action_mapping *, int *, int *))
{
    for (const conflict_case &c : cases)
    {
        std::vector<action_mapping> map = make_map(count, c.bindings);
        int first = -1, second = -1;
        EXPECT_EQ(c.found, find_conflict(map.data(), &first, &second)) << c.what;
        if (c.found)
        {
            EXPECT_EQ(c.first, first) << c.what;
            EXPECT_EQ(c.second, second) << c.what;
        }
    }
}

TEST(keyboard_conflicts, first_pair_sharing_a_key)
{
    const conflict_case cases[] = {
        { "none bound", {}, 0, 0, 0 },
        { "different keys", { { 0, 12, 0x1E, "A" }, { 1, 12, 0x1F, "S" } }, 0, 0, 0 },
        { "two actions on one key", { { 3, 12, 0x1E, "A" }, { 9, 12, 0x1E, "A" } }, 1, 3, 9 },
        { "three on one key: the first two", { { 2, 12, 0x10, "Q" }, { 5, 12, 0x10, "Q" }, { 7, 12, 0x10, "Q" } }, 1, 2, 5 },
        { "the last two actions", { { 11, 12, 0x39, "Spacebar" }, { 12, 12, 0x39, "Spacebar" } }, 1, 11, 12 },
        { "an unbound action never conflicts", { { 0, 12, 0x1E, "A" } }, 0, 0, 0 },
        { "lowest first action decides", { { 4, 12, 0x20, "D" }, { 8, 12, 0x20, "D" }, { 1, 12, 0x21, "F" }, { 12, 12, 0x21, "F" } }, 1, 1, 12 },
    };
    expect_conflicts(cases, NUM_KEYBOARD_ACTIONS, find_keyboard_conflict);
}

TEST(joystick_conflicts, driving_actions_sharing_a_control)
{
    const conflict_case cases[] = {
        { "two driving actions on one button", { { 6, 12, 3, "Button 3" }, { 11, 12, 3, "Button 3" } }, 1, 6, 11 },
        { "same axis, same direction", { { 7, 1, 0, "Y Axis -" }, { 8, 1, 0, "Y Axis -" } }, 1, 7, 8 },
        { "same axis, opposite directions", { { 6, 1, 1, "Y Axis +" }, { 7, 1, 0, "Y Axis -" } }, 0, 0, 0 },
        { "user-interface action shares with a driving one", { { 0, 10, -1, "POV (Up)" }, { 6, 10, -1, "POV (Up)" } }, 0, 0, 0 },
        { "two user-interface actions share", { { 4, 12, 0, "Button 0" }, { 5, 12, 0, "Button 0" } }, 0, 0, 0 },
        { "hat direction twice", { { 10, 8, -1, "POV (Left)" }, { 18, 8, -1, "POV (Left)" } }, 1, 10, 18 },
        { "hat direction twice, one hand-edited to 0", { { 7, 9, 0, "POV (Right)" }, { 13, 9, -1, "POV (Right)" } }, 1, 7, 13 },
        { "hat direction twice, other numbers", { { 6, 11, 3, "POV (Down)" }, { 8, 11, 5, "POV (Down)" } }, 1, 6, 8 },
        { "two hat directions", { { 6, 10, -1, "POV (Up)" }, { 8, 11, -1, "POV (Down)" } }, 0, 0, 0 },
        { "first of a pair without a name is skipped", { { 6, 12, 3, "" }, { 11, 12, 3, "Button 3" } }, 0, 0, 0 },
        { "three on one button: the first two", { { 9, 12, 1, "Button 1" }, { 12, 12, 1, "Button 1" }, { 14, 12, 1, "Button 1" } }, 1, 9, 12 },
        { "the last two actions", { { 17, 12, 7, "Button 7" }, { 18, 12, 7, "Button 7" } }, 1, 17, 18 },
        { "unbound actions never conflict", {}, 0, 0, 0 },
    };
    expect_conflicts(cases, NUM_JOYSTICK_ACTIONS, find_joystick_conflict);
}

struct shared_case
{
    const char *what;
    int player;                               // whose map is checked
    std::initializer_list<binding> mine, other;
    std::vector<int> other_action;            // expected, per action of mine
};

std::vector<int> shared_at(std::initializer_list<std::pair<int, int>> shared)
{
    std::vector<int> result(NUM_KEYBOARD_ACTIONS, -1);
    for (const auto &s : shared)
        result[s.first] = s.second;
    return result;
}

TEST(shared_keys, keys_the_other_keyboard_player_binds_too)
{
    const shared_case cases[] = {
        { "no key in common", 0, { { 0, 12, 0xC8, "Up" }, { 1, 12, 0xD0, "Down" } },
          { { 0, 12, 0x11, "W" }, { 1, 12, 0x1F, "S" } }, shared_at({}) },
        { "one key, another action", 0, { { 0, 12, 0xC8, "Up" }, { 1, 12, 0xD0, "Down" } },
          { { 0, 12, 0x11, "W" }, { 4, 12, 0xD0, "Down" } }, shared_at({ { 1, 4 } }) },
        { "the same action on the same key", 1, { { 5, 12, 0x1E, "A" } },
          { { 5, 12, 0x1E, "A" } }, shared_at({ { 5, 5 } }) },
        { "the other player's first action on the key is named", 0, { { 2, 12, 0x10, "Q" } },
          { { 3, 12, 0x10, "Q" }, { 6, 12, 0x10, "Q" } }, shared_at({ { 2, 3 } }) },
        { "two of mine on one shared key are both flagged", 0, { { 0, 12, 0x39, "Spacebar" }, { 12, 12, 0x39, "Spacebar" } },
          { { 3, 12, 0x39, "Spacebar" } }, shared_at({ { 0, 3 }, { 12, 3 } }) },
        // Unbound actions keep a stale key code: it never counts.
        { "unbound actions on either side", 0, { { 0, 12, 0x1E, "A" } },
          {}, shared_at({}) },
        // Car switching and team orders are the first player's alone.
        { "the second player's first-player-only actions, on the other side", 0, { { 7, 12, 0xC9, "Page Up" } },
          { { 7, 12, 0xC9, "Page Up" } }, shared_at({}) },
        { "the second player's first-player-only actions, in the checked map", 1, { { 9, 12, 0x3B, "F1" } },
          { { 9, 12, 0x3B, "F1" } }, shared_at({}) },
    };
    for (const shared_case &c : cases)
    {
        std::vector<action_mapping> mine = make_map(NUM_KEYBOARD_ACTIONS, c.mine);
        std::vector<action_mapping> other = make_map(NUM_KEYBOARD_ACTIONS, c.other);
        std::vector<int> other_action(NUM_KEYBOARD_ACTIONS, 99);
        int count = find_shared_keys(mine.data(), c.player, other.data(), other_action.data());
        EXPECT_EQ(c.other_action, other_action) << c.what;
        int expected = 0;
        for (int a : c.other_action)
            expected += a >= 0;
        EXPECT_EQ(expected, count) << c.what;
    }
}

} // namespace

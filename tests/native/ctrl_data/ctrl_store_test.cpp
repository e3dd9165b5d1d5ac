// The player mapping store.
#include "ctrl_test_support.h"

namespace
{
// Exercises the store that holds each player's keyboard and joystick bindings, and the rules that
// let a pad keep its bindings when it turns up under another instance GUID. Each player, 0 or 1,
// has one keyboard map and a linked list of joystick maps keyed by instance GUID, while one list
// of attached devices is shared by both. The port tests follow one path: make maps, list the
// attached devices, sync, let new units take maps left behind, then settle which device each
// player uses. A restart is imitated by writing the file, initialising the database and reading
// the file back. The tests count on starting with no joystick maps and no attached devices.
class store_test : public controller_data_test {};

// An action counts as unbound when its code is -1 and its control name is empty, so one stale name
// is enough to fail. A count of zero gives true.
bool all_unbound(const action_mapping *map, int count)
{
    for (int i = 0; i < count; i++)
        if (map[i].mapping_code != -1 || map[i].control_name[0])
            return false;
    return true;
}

TEST_F(store_test, new_keyboard_map_is_unbound_and_stays_in_place)
{
    // 7 is neither answer the call can give, so reading 0 afterwards proves that the call wrote
    // the flag.
    int existed = 7;
    action_mapping *map = get_keyboard_action_map(1, &existed);
    EXPECT_EQ(existed, 0);
    EXPECT_TRUE(all_unbound(map, NUM_KEYBOARD_ACTIONS));
    EXPECT_STREQ(map[3].action_name, "Handbrake");
    map[3].mapping_code = BUTTON;
    map[3].button_index = 0x39;
    strcpy(map[3].control_name, "Spacebar");
    // The same pointer must come back, because callers edit bindings straight in the returned
    // array and have no separate step to store them.
    EXPECT_EQ(get_keyboard_action_map(1, &existed), map);
    EXPECT_EQ(existed, 1);
    EXPECT_EQ(get_keyboard_action_map(1, nullptr)[3].button_index, 0x39);
    // Player 0 has an array of their own, so the Spacebar binding made for player 1 can't show up
    // there.
    EXPECT_NE(get_keyboard_action_map(0, nullptr), map);
}

TEST_F(store_test, joystick_map_is_added_once_per_instance)
{
    GUID instance = make_guid(10, 1, 2, 3);
    GUID product = usb_product_guid(0x046D, 0xC24F);
    int existed = 7;
    // After the name come the controller type (2), the player (0), the optional "existed" result
    // and a flag that demands an existing map. With that flag at 0 a missing map is added.
    action_mapping *actions = get_joystick_action_map(&instance, &product, "Wheel", 2, 0, &existed, 0);
    EXPECT_EQ(existed, 0);
    EXPECT_EQ(get_num_joysticks(0), 1u);
    EXPECT_TRUE(all_unbound(actions, NUM_JOYSTICK_ACTIONS));
    EXPECT_EQ(actions[10].allowed_control_types, 6u);
    joystick_action_map *map = first_joystick_action_map(0);
    ASSERT_NE(map, nullptr);
    // The call returns only the actions array. The record around it, with GUIDs, name and type, is
    // reached through the player's list.
    EXPECT_EQ(map->actions, actions);
    EXPECT_TRUE(guids_equal(&map->instance_guid, &instance));
    EXPECT_TRUE(guids_equal(&map->product_guid, &product));
    EXPECT_STREQ(map->device_name, "Wheel");
    EXPECT_EQ(map->controller_type, 2);

    // The second call finds the map and changes none of its fields.
    actions[6].mapping_code = AXIS_Z;
    // The product GUID, name and type differ from the first call on purpose: the instance GUID
    // alone finds the map. The last argument is 1 here, which is accepted because the map exists.
    EXPECT_EQ(get_joystick_action_map(&instance, nullptr, "Other", 0, 0, &existed, 1), actions);
    EXPECT_EQ(existed, 1);
    EXPECT_STREQ(map->device_name, "Wheel");
    EXPECT_EQ(map->controller_type, 2);
    EXPECT_EQ(actions[6].mapping_code, AXIS_Z);
    EXPECT_EQ(get_num_joysticks(0), 1u);

    // A second device goes to the end of the list.
    GUID second = make_guid(11, 1, 2, 3);
    get_joystick_action_map(&second, &product, "Wheel", 2, 0, nullptr, 0);
    EXPECT_EQ(get_num_joysticks(0), 2u);
    ASSERT_NE(map->next, nullptr);
    EXPECT_TRUE(guids_equal(&map->next->instance_guid, &second));
    // The list is linked both ways, so adding at the tail has to set the new map's prev as well as
    // the old tail's next.
    EXPECT_EQ(map->next->prev, map);
}

// One unit can have a map in both lists. Bindings belong to the player, but the controller type
// belongs to the device.
TEST_F(store_test, players_lists_are_independent)
{
    GUID instance = make_guid(10, 1, 2, 3);
    action_mapping *first = get_joystick_action_map(&instance, nullptr, "Pad", 0, 0, nullptr, 0);
    action_mapping *second = get_joystick_action_map(&instance, nullptr, "Pad", 0, 1, nullptr, 0);
    EXPECT_NE(first, second);
    first[0].mapping_code = POV_UP;
    EXPECT_EQ(second[0].mapping_code, -1);
    // No player is passed, so the type must reach the maps of this instance in both lists.
    set_controller_type(&instance, 1);
    EXPECT_EQ(first_joystick_action_map(0)->controller_type, 1);
    EXPECT_EQ(first_joystick_action_map(1)->controller_type, 1);
}

TEST_F(store_test, set_controller_type_touches_only_that_device)
{
    GUID one = make_guid(1, 0, 0, 0), two = make_guid(2, 0, 0, 0);
    get_joystick_action_map(&one, nullptr, "A", 0, 0, nullptr, 0);
    get_joystick_action_map(&two, nullptr, "B", 0, 0, nullptr, 0);
    // The attached entry also carries a controller type, so device A is attached to show that
    // setting B's type leaves both A's map and A's entry at 0.
    joystick_device *device = add_attached_joystick("A", &one, nullptr);
    set_controller_type(&two, 2);
    EXPECT_EQ(first_joystick_action_map(0)->controller_type, 0);
    EXPECT_EQ(first_joystick_action_map(0)->next->controller_type, 2);
    EXPECT_EQ(device->controller_type, 0);
}

TEST_F(store_test, removing_maps_empties_the_list)
{
    GUID instance = make_guid(10, 1, 2, 3);
    // The binding on action 4 is a marker: if the map made again at the end still had it, the
    // removal would have kept old contents.
    get_joystick_action_map(&instance, nullptr, "Pad", 0, 0, nullptr, 0)[4].mapping_code = BUTTON;
    get_joystick_action_map(&instance, nullptr, "Pad", 0, 1, nullptr, 0);
    // Only player 0's list is emptied. Player 1's map of the same instance must survive, hence the
    // count of 1 below.
    remove_joystick_action_maps(0);
    EXPECT_EQ(get_num_joysticks(0), 0u);
    EXPECT_EQ(first_joystick_action_map(0), nullptr);
    EXPECT_EQ(get_num_joysticks(1), 1u);
    int existed = 7;
    action_mapping *fresh = get_joystick_action_map(&instance, nullptr, "Pad", 0, 0, &existed, 0);
    EXPECT_EQ(existed, 0);
    EXPECT_EQ(fresh[4].mapping_code, -1);
}

TEST_F(store_test, missing_map_is_fatal_when_demanded)
{
    GUID instance = make_guid(10, 1, 2, 3);
    // The final 1 turns a missing map into a fatal error instead of an addition, and the count
    // below checks that the failed call left no half-made map.
    EXPECT_EQ(FATAL_TEXT(get_joystick_action_map(&instance, nullptr, "Pad", 0, 0, nullptr, 1)),
              "Joystick not found in joystick list");
    EXPECT_EQ(get_num_joysticks(0), 0u);
}

TEST_F(store_test, device_name_is_cut_to_255_characters)
{
    GUID instance = make_guid(10, 1, 2, 3);
    // 400 characters go in and the first 255 come out. Reading the field back as a C string also
    // shows that the cut name is still terminated.
    std::string name(400, 'n');
    get_joystick_action_map(&instance, nullptr, name.c_str(), 0, 0, nullptr, 0);
    EXPECT_EQ(std::string(first_joystick_action_map(0)->device_name), std::string(255, 'n'));
}

TEST_F(store_test, assertions)
{
    GUID instance = make_guid(10, 1, 2, 3);
    // rfind(text, 0) can match only at position 0, so these are prefix checks. What follows the
    // opening bracket is left out of the comparison.
    const std::string player = "ASSERT (player_index >= 0) && (player_index <= 1) (";
    EXPECT_EQ(FATAL_TEXT(get_keyboard_action_map(2, nullptr)).rfind(player, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(get_keyboard_action_map(-1, nullptr)).rfind(player, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(add_joystick_action_map(2)).rfind(player, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(remove_joystick_action_maps(2)).rfind(player, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(get_joystick_action_map(&instance, nullptr, "", 0, 2, nullptr, 0)).rfind(player, 0), 0u);
    const std::string guid = "ASSERT instance_guid (";
    EXPECT_EQ(FATAL_TEXT(get_joystick_action_map(nullptr, nullptr, "", 0, 0, nullptr, 0)).rfind(guid, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(set_controller_type(nullptr, 0)).rfind(guid, 0), 0u);

    // The GUID and player checks above run while the database is initialised. From here the other
    // arguments are valid, so the cleared flag is what must trip each assertion.
    controller_database_initialised = 0;
    const std::string initialised = "ASSERT controller_database_initialised (";
    EXPECT_EQ(FATAL_TEXT(get_keyboard_action_map(0, nullptr)).rfind(initialised, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(get_joystick_action_map(&instance, nullptr, "", 0, 0, nullptr, 0)).rfind(initialised, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(set_controller_type(&instance, 0)).rfind(initialised, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(write_controller_data_file()).rfind(initialised, 0), 0u);
    EXPECT_EQ(FATAL_TEXT(read_controller_data_file()).rfind(initialised, 0), 0u);
    // Puts the database back into its initialised state, which the calls above were made without.
    init_controller_database();
}

// A pad's map from an earlier run, with one binding of the player's own.
joystick_action_map *player_made_map(int player, const GUID &instance, const GUID &product, int button, int type)
{
    // Finds the map or adds it, so calling this twice for one player and unit rebinds the same
    // map. The type counts only when the map is new.
    action_mapping *actions = get_joystick_action_map(&instance, &product, "Pad", type, player, nullptr, 0);
    actions[6].mapping_code = BUTTON;
    actions[6].button_index = button;
    snprintf(actions[6].control_name, sizeof actions[6].control_name, "Button %d", button);
    joystick_action_map *map = first_joystick_action_map(player);
    // Finds the record that owns the actions array. The loop needs no end check because the array
    // was just returned from this player's list.
    while (map->actions != actions)
        map = map->next;
    return map;
}

// The map that the Controllers page has just made for an attached device.
action_mapping *new_map(int player, joystick_device *device)
{
    // Starts at 7 so that the check for 0 fails both when the flag is not written and when the
    // unit already had a map.
    int existed = 7;
    action_mapping *actions = get_joystick_action_map(&device->instance_guid, &device->product_guid,
                                                      device->product_name, device->controller_type, player,
                                                      &existed, 0);
    EXPECT_EQ(existed, 0);
    return actions;
}

// The player's map of a unit, or NULL.
joystick_action_map *map_of(int player, const GUID &instance)
{
    // Looks in one player's list only. The tests use a null result to show that a map has left a
    // unit's GUID.
    for (joystick_action_map *map = first_joystick_action_map(player); map; map = map->next)
        if (guids_equal(&map->instance_guid, &instance))
            return map;
    return nullptr;
}

TEST_F(store_test, a_pad_on_another_port_takes_the_map_it_left_behind)
{
    // Only third_port gets attached, so player 0's maps of first_port and second_port are both
    // left behind. The map of other_pad is absent too, but its product GUID differs, so it is no
    // candidate.
    GUID product = usb_product_guid(0x046D, 0xC21D), other_model = usb_product_guid(0x045E, 0x028E);
    GUID first_port = make_guid(1, 0, 0, 0), second_port = make_guid(2, 0, 0, 0);
    GUID third_port = make_guid(3, 0, 0, 0), other_pad = make_guid(4, 0, 0, 0);
    // Added before first_port's map although its GUID comes later, so picking by list position
    // would give button 8 and picking by unit order gives button 5.
    player_made_map(0, second_port, product, 8, 2);
    joystick_action_map *first = player_made_map(0, first_port, product, 5, 1);
    player_made_map(0, other_pad, other_model, 9, 0);   // another model
    player_made_map(1, second_port, product, 3, 2);

    joystick_device *device = add_attached_joystick("Pad", &third_port, &product);
    GUID left = {};
    ASSERT_EQ(take_map_left_behind(0, device, &left), 1);
    // Of two left behind, the first in the units' order moved, in its
    // place in the list.
    EXPECT_TRUE(guids_equal(&left, &first_port));
    // The pointer is unchanged: the map is given the new instance GUID rather than copied, so
    // bindings and list position stay and the count remains 3.
    EXPECT_EQ(map_of(0, third_port), first);
    EXPECT_EQ(map_of(0, first_port), nullptr);
    EXPECT_TRUE(guids_equal(&first->moved_from, &first_port));
    EXPECT_EQ(first->actions[6].button_index, 5);
    EXPECT_EQ(first->actions[7].mapping_code, -1);
    // A freshly attached device has type 0, so the 1 can only have come from the map it took.
    EXPECT_EQ(device->controller_type, 1);
    EXPECT_EQ(get_num_joysticks(0), 3u);
    // Once the device has its map, nothing more moves to it.
    EXPECT_EQ(take_map_left_behind(0, device, nullptr), 0);
    EXPECT_EQ(map_of(0, second_port)->actions[6].button_index, 8);

    // Each player from their own maps.
    ASSERT_EQ(take_map_left_behind(1, device, nullptr), 1);
    EXPECT_EQ(map_of(1, third_port)->actions[6].button_index, 3);
    EXPECT_EQ(get_num_joysticks(1), 1u);
}

// Two pads of one model, each a player's, both moved to other ports and
// back, with the launcher open (one listing after another) as across
// starts: each comes back to its own player with that player's bindings,
// in whatever order the units are listed and the maps were added.
TEST_F(store_test, two_pads_of_a_model_moved_away_and_back_keep_their_players)
{
    GUID product = usb_product_guid(0x046D, 0xC21D);
    // By first number home[1] (0x10) comes before home[0] (0x20), while away[0] (0x30) comes
    // before away[1] (0x40). The two orders disagree, so pairing units by array index would not
    // hold.
    GUID home[2] = { make_guid(0x20, 0, 0, 1), make_guid(0x10, 0, 0, 2) };
    GUID away[2] = { make_guid(0x30, 0, 0, 1), make_guid(0x40, 0, 0, 2) };
    struct round_trip_case
    {
        bool second_added_first;
        bool away_listed_reversed;
        bool home_listed_reversed;
        bool restart;
    };
    const round_trip_case cases[] = {
        { false, false, false, false }, { false, true, false, false }, { true, false, false, false },
        { true, true, true, false },    { false, false, true, true },   { true, true, false, true },
    };
    for (const round_trip_case &c : cases)
    {
        // Adds the index of the case to any failure message.
        SCOPED_TRACE(&c - cases);
        // The fixture is set up once for the whole test, so each case has to clear the devices and
        // maps of the case before.
        clear_attached_joysticks();
        init_controller_database();
        // Player 1 plays with the first pad (Button 5), player 2 with the
        // second (Button 7); both players have maps of both.
        for (int i = 0; i < 2; i++)
        {
            // Yields 1 then 0 when the second pad is to be added first, and 0 then 1 otherwise.
            int unit = c.second_added_first ? 1 - i : i;
            // Unit 0 gets button 5 for player 0 and unit 1 gets button 7 for player 1. The other
            // player's map of each pad gets button 0, so a map that lands with the wrong player or
            // pad is visible.
            for (int player = 0; player < 2; player++)
                player_made_map(player, home[unit], product, player == unit ? 5 + 2 * unit : 0, 0);
        }
        // Imitates one listing of the devices: fill the attached list, restart if asked, sync the
        // maps, then offer each device to each player.
        auto list_units = [&](const GUID units[2], bool reversed) {
            clear_attached_joysticks();
            for (int i = 0; i < 2; i++)
                add_attached_joystick("Pad", &units[reversed ? 1 - i : i], &product);
            if (c.restart)
            {
                // Must come before the initialisation, which drops the maps in memory. The file is
                // what carries the moves across the restart.
                write_controller_data_file();
                init_controller_database();
                // A failure here leaves only the lambda, not the test, because ASSERT macros
                // return from the function they stand in.
                ASSERT_EQ(read_controller_data_file(), CONTROLLER_FILE_READ);
            }
            sync_maps_with_attached();
            for (int player = 0; player < 2; player++)
                for (int i = 0; i < attached_joystick_count; i++)
                    take_map_left_behind(player, &attached_joysticks[i], nullptr);
        };
        list_units(away, c.away_listed_reversed);
        joystick_device *played[2];
        for (int player = 0; player < 2; player++)
        {
            // Both the line and the memory still name the home unit, which is no longer attached,
            // so the answer has to come from where the player's map moved.
            played[player] = settle_player_choice(player, &home[player], &home[player]);
            ASSERT_NE(played[player], nullptr);
            EXPECT_EQ(map_of(player, played[player]->instance_guid)->actions[6].button_index, 5 + 2 * player);
        }
        EXPECT_NE(played[0], played[1]);
        // Copies the GUIDs because the next listing clears and refills the attached devices that
        // played points to.
        GUID away_unit[2] = { played[0]->instance_guid, played[1]->instance_guid };

        list_units(home, c.home_listed_reversed);
        for (int player = 0; player < 2; player++)
        {
            // Now the choice names the away unit. It must lead back to the player's own home pad,
            // not merely to some pad of the same model.
            joystick_device *back = settle_player_choice(player, &away_unit[player], &away_unit[player]);
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(guids_equal(&back->instance_guid, &home[player])) << "player " << player + 1;
            EXPECT_EQ(map_of(player, home[player])->actions[6].button_index, 5 + 2 * player);
            EXPECT_EQ(get_num_joysticks(player), 2u);
        }
    }
}

// A map is left behind only while its own unit is absent. With first_unit attached, its map stays
// put and the second unit of the same model gets nothing.
TEST_F(store_test, a_new_unit_beside_the_first_gets_nothing_left_behind)
{
    GUID product = usb_product_guid(0x046D, 0xC21D);
    GUID first_unit = make_guid(1, 0, 0, 0), second_unit = make_guid(2, 0, 0, 0);
    player_made_map(0, first_unit, product, 5, 1);
    add_attached_joystick("Pad", &first_unit, &product);
    joystick_device *device = add_attached_joystick("Pad", &second_unit, &product);
    EXPECT_EQ(take_map_left_behind(0, device, nullptr), 0);
    EXPECT_EQ(map_of(0, second_unit), nullptr);
    EXPECT_EQ(device->controller_type, 0);

    // Nor does a model the player has no map of, nor the other player.
    GUID other_model = usb_product_guid(0x045E, 0x028E), third = make_guid(3, 0, 0, 0);
    joystick_device *other = add_attached_joystick("Other", &third, &other_model);
    EXPECT_EQ(take_map_left_behind(0, other, nullptr), 0);
    // With first_unit gone, player 0's map is free to move. Player 1 still gets nothing from it,
    // and the refused call adds no map to their list.
    clear_attached_joysticks();
    joystick_device *alone = add_attached_joystick("Pad", &second_unit, &product);
    EXPECT_EQ(take_map_left_behind(1, alone, nullptr), 0);
    EXPECT_EQ(get_num_joysticks(1), 0u);
}

// Two new units compete for one map. The first to take it makes it the map of an attached unit, so
// nothing is left for the second.
TEST_F(store_test, a_map_left_behind_goes_to_one_new_unit_only)
{
    GUID product = usb_product_guid(0x046D, 0xC21D);
    GUID old_port = make_guid(1, 0, 0, 0), first_new = make_guid(2, 0, 0, 0), second_new = make_guid(3, 0, 0, 0);
    player_made_map(0, old_port, product, 5, 2);
    joystick_device *first = add_attached_joystick("Pad", &first_new, &product);
    joystick_device *second = add_attached_joystick("Pad", &second_new, &product);
    ASSERT_EQ(take_map_left_behind(0, first, nullptr), 1);
    EXPECT_EQ(take_map_left_behind(0, second, nullptr), 0);
    // The second unit then starts with an unbound map of type 0, so neither button 5 nor type 2
    // was copied to it.
    EXPECT_EQ(new_map(0, second)[6].mapping_code, -1);
    EXPECT_EQ(second->controller_type, 0);
    EXPECT_EQ(map_of(0, old_port), nullptr);
}

// Away on another port and back on its first, with the launcher open (one
// listing after another) as across starts: the player's one map goes and
// comes back with the pad, with what the player changed while it was away.
TEST_F(store_test, a_pad_back_on_its_first_port_brings_back_its_player_and_the_last_edits)
{
    GUID product = usb_product_guid(0x046D, 0xC21D);
    GUID first_port = make_guid(1, 0, 0, 0), second_port = make_guid(2, 0, 0, 0);
    joystick_action_map *map = player_made_map(0, first_port, product, 5, 1);

    joystick_device *away = add_attached_joystick("Pad", &second_port, &product);
    sync_maps_with_attached();
    ASSERT_EQ(take_map_left_behind(0, away, nullptr), 1);
    // first_port is not attached, so the choice follows the map to the unit that took it.
    EXPECT_EQ(settle_player_choice(0, &first_port, &first_port), away);
    // Edits made after the move go into the same record. Had the first port kept its own copy, the
    // pad would return without Button 2.
    map->actions[7].mapping_code = BUTTON;
    map->actions[7].button_index = 2;
    snprintf(map->actions[7].control_name, sizeof map->actions[7].control_name, "Button 2");

    clear_attached_joysticks();
    joystick_device *back = add_attached_joystick("Pad", &first_port, &product);
    sync_maps_with_attached();
    GUID left = {};
    // The direction is reversed: the map now stands under second_port, which is absent, so that is
    // the GUID reported as left.
    ASSERT_EQ(take_map_left_behind(0, back, &left), 1);
    EXPECT_TRUE(guids_equal(&left, &second_port));
    EXPECT_EQ(map_of(0, first_port), map);
    EXPECT_EQ(get_num_joysticks(0), 1u);
    EXPECT_EQ(map->actions[7].button_index, 2);
    EXPECT_EQ(back->controller_type, 1);
    // Whether the line or the memory names the other port.
    GUID zero = {};
    EXPECT_EQ(settle_player_choice(0, &second_port, &second_port), back);
    EXPECT_EQ(settle_player_choice(0, &zero, &second_port), back);
}

// A restart forgets everything but the file and the memory: a map that
// has moved is still taken once.
TEST_F(store_test, a_map_that_moved_is_not_taken_again_after_a_restart)
{
    GUID product = usb_product_guid(0x046D, 0xC21D);
    GUID first_port = make_guid(1, 0, 0, 0), second_port = make_guid(2, 0, 0, 0), third_port = make_guid(3, 0, 0, 0);
    player_made_map(0, first_port, product, 5, 2);
    joystick_device *moved = add_attached_joystick("Pad", &second_port, &product);
    ASSERT_EQ(take_map_left_behind(0, moved, nullptr), 1);
    // Written after the move, so the file has the map under second_port and first_port has none.
    write_controller_data_file();

    clear_attached_joysticks();
    init_controller_database();
    add_attached_joystick("Pad", &second_port, &product);
    joystick_device *second_pad = add_attached_joystick("Pad", &third_port, &product);
    ASSERT_EQ(read_controller_data_file(), CONTROLLER_FILE_READ);
    sync_maps_with_attached();
    EXPECT_EQ(get_num_joysticks(0), 1u);
    // The map read from the file belongs to second_port, which is attached, so the pad on
    // third_port can't take it although the model matches.
    EXPECT_EQ(take_map_left_behind(0, second_pad, nullptr), 0);
    // The entry was attached afresh with type 0, so its 2 shows that reading and syncing pass the
    // stored type on to the device.
    EXPECT_EQ(attached_joysticks[0].controller_type, 2);
    EXPECT_EQ(second_pad->controller_type, 0);
}

TEST_F(store_test, a_players_unit_is_the_lines_then_the_remembered_then_the_one_its_map_moved_to)
{
    GUID product = usb_product_guid(0x046D, 0xC21D);
    // The new unit first in the units' order takes the map left behind.
    GUID line = make_guid(2, 0, 0, 0), memory = make_guid(3, 0, 0, 0), away = make_guid(4, 0, 0, 0);
    GUID moved = make_guid(1, 0, 0, 0), zero = {};
    player_made_map(1, away, product, 5, 1);
    joystick_device *line_unit = add_attached_joystick("Line", &line, &product);
    joystick_device *memory_unit = add_attached_joystick("Memory", &memory, &product);
    joystick_device *moved_unit = add_attached_joystick("Moved", &moved, &product);
    ASSERT_EQ(take_map_left_behind(1, moved_unit, nullptr), 1);
    // Pointers let a row pass null as well as a zero GUID. The rows expect both to count as naming
    // no unit.
    struct settle_case
    {
        const GUID *line, *memory;
        joystick_device *expected;
    };
    // An attached unit named by the line wins, then an attached one named by the memory. Only when
    // neither is attached is a moved map followed: away with memory gives memory_unit, away with
    // zero gives moved_unit.
    const settle_case cases[] = {
        { &line, &memory, line_unit },
        { &zero, &memory, memory_unit },
        { &away, &memory, memory_unit },
        { &away, &zero, moved_unit },
        { &zero, &away, moved_unit },
        { nullptr, &away, moved_unit },
        { &zero, &zero, nullptr },
        { &zero, nullptr, nullptr },
        { &moved, nullptr, moved_unit },
    };
    for (const settle_case &c : cases)
        EXPECT_EQ(settle_player_choice(1, c.line, c.memory), c.expected) << &c - cases;
    // The other player's maps took nothing.
    EXPECT_EQ(settle_player_choice(0, &away, &away), nullptr);
}

// The first three groups are the integer fields. The last two hold the eight bytes in order, two
// before the dash and six after. Text is written in upper case and read in either case.
TEST(registry_guid, text_reads_back_and_nothing_else_reads)
{
    GUID guid = { 0x0A1B2C3D, 0x4E5F, 0x6071, { 0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9 } };
    char text[GUID_TEXT_SIZE];
    format_registry_guid(text, sizeof text, &guid);
    EXPECT_STREQ(text, "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    GUID read = {};
    ASSERT_EQ(parse_registry_guid(text, &read), 1);
    EXPECT_TRUE(guids_equal(&read, &guid));
    ASSERT_EQ(parse_registry_guid("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", &read), 1);
    EXPECT_TRUE(guids_equal(&read, &guid));

    // Each entry is empty or close to valid: braces missing, a character after the end, a dash
    // moved by one digit, a G among the digits, a space in place of a dash.
    const char *const not_guids[] = {
        "", "{}", "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",
        "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}x", "{0A1B2C3D-4E5F-6071-8293A-4B5C6D7E8F9}",
        "{0A1B2C3G-4E5F-6071-8293-A4B5C6D7E8F9}", "{0A1B2C3D 4E5F-6071-8293-A4B5C6D7E8F9}",
    };
    for (const char *text : not_guids)
    {
        // Starts as a known GUID to show that a failed parse writes nothing, not even the fields
        // it had read before the bad character.
        GUID untouched = guid;
        EXPECT_EQ(parse_registry_guid(text, &untouched), 0) << text;
        EXPECT_TRUE(guids_equal(&untouched, &guid)) << text;
    }
}

// Two pads of one model look alike: the second and later are numbered in
// the lists, in attachment order; the product names stay as they are.
TEST_F(store_test, units_of_one_name_are_numbered_in_the_lists)
{
    const char *const names[] = { "Pad", "Wheel", "Pad", "Pad", "Wheel" };
    const char *const listed[] = { "Pad", "Wheel", "Pad (2)", "Pad (3)", "Wheel (2)" };
    GUID instance = make_guid(0, 0, 0, 0);
    for (const char *name : names)
    {
        // Gives each device its own instance GUID, so the numbering is shown to depend on the name
        // and not on the unit.
        instance.Data1++;
        add_attached_joystick(name, &instance, nullptr);
    }
    for (int i = 0; i < attached_joystick_count; i++)
    {
        char text[CONTROLLER_LIST_NAME_SIZE] = "?";
        get_controller_list_name(i, text, sizeof text);
        EXPECT_STREQ(listed[i], text) << i;
        EXPECT_STREQ(names[i], attached_joysticks[i].product_name) << i;
    }
    // The longest case needs 259 characters plus the four of " (3)", 263 in all and a terminator,
    // so the list name buffer must hold at least 264.
    std::string longest(259, 'n');
    for (int i = 0; i < 3; i++)
        add_attached_joystick(longest.c_str(), &instance, nullptr);
    char text[CONTROLLER_LIST_NAME_SIZE];
    get_controller_list_name(attached_joystick_count - 1, text, sizeof text);
    EXPECT_EQ(longest + " (3)", text);
    // Valid indexes end at the count minus one, so the count itself is the first that must assert.
    EXPECT_EQ(FATAL_TEXT(get_controller_list_name(attached_joystick_count, text, sizeof text))
                  .rfind("ASSERT (device_index >= 0) && (device_index < attached_joystick_count) (", 0), 0u);
}

// The list has a fixed capacity. Each device's index is its position, and a device beyond the
// limit is refused with null while the count stays the same.
TEST_F(store_test, attached_list_holds_sixteen_devices)
{
    GUID instance = make_guid(0, 0, 0, 0), product = usb_product_guid(0x045E, 0x028E);
    for (int i = 0; i < MAX_JOYSTICKS; i++)
    {
        instance.Data1 = i;
        joystick_device *device = add_attached_joystick("Controller (XBOX 360 For Windows)", &instance, &product);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->device_index, i);
        EXPECT_EQ(device->controller_type, 0);
    }
    EXPECT_EQ(add_attached_joystick("One too many", &instance, &product), nullptr);
    EXPECT_EQ(attached_joystick_count, MAX_JOYSTICKS);
    clear_attached_joysticks();
    EXPECT_EQ(attached_joystick_count, 0);
}
}

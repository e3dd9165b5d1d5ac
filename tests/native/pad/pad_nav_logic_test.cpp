// Pad navigation's decisions as tables: held bindings with the stick's
// hysteresis, the repeat of a held direction, and the nearest control.
#include <gtest/gtest.h>

#include <string.h>

#include "pad_nav_logic.h"
#include "resting_reading.h"

namespace {

const pad_axis_range DEFAULT_RANGES[NUM_CAPTURE_AXES] = {
    { 0, 65535 }, { 0, 65535 }, { 0, 65535 }, { 0, 65535 },
    { 0, 65535 }, { 0, 65535 }, { 0, 65535 }, { 0, 65535 },
};

TEST(pad_binding, buttons_hat_directions_and_unbound)
{
    capture_reading reading = resting_reading();
    reading.buttons[3] = 0x80;
    reading.buttons[4] = 0x01;
    EXPECT_TRUE(pad_binding_held(BUTTON, 3, &reading, DEFAULT_RANGES, 0));
    EXPECT_FALSE(pad_binding_held(BUTTON, 4, &reading, DEFAULT_RANGES, 0)) << "only the high bit is a press";
    EXPECT_FALSE(pad_binding_held(BUTTON, 0, &reading, DEFAULT_RANGES, 0));
    EXPECT_FALSE(pad_binding_held(BUTTON, 128, &reading, DEFAULT_RANGES, 0));
    EXPECT_FALSE(pad_binding_held(BUTTON, -1, &reading, DEFAULT_RANGES, 0));
    EXPECT_FALSE(pad_binding_held(MAPPING_CODE_UNMAPPED, 3, &reading, DEFAULT_RANGES, 0));

    struct hat_case
    {
        uint32_t hat;
        bool up, right, down, left;
    };
    const hat_case cases[] = {
        { 0xFFFFFFFF, false, false, false, false },
        { 0x0000FFFF, false, false, false, false },
        { 0, true, false, false, false },
        { 9000, false, true, false, false },
        { 18000, false, false, true, false },
        { 27000, false, false, false, true },
        // A diagonal is neither of its directions; just off a direction is it.
        { 4500, false, false, false, false },
        { 31500, false, false, false, false },
        { 35000, true, false, false, false },
        { 4499, true, false, false, false },
        { 36000, false, false, false, false },
    };
    for (const hat_case &c : cases)
    {
        reading.hat = c.hat;
        EXPECT_EQ(c.up, pad_binding_held(POV_UP, -1, &reading, DEFAULT_RANGES, 0) != 0) << c.hat;
        EXPECT_EQ(c.right, pad_binding_held(POV_RIGHT, -1, &reading, DEFAULT_RANGES, 0) != 0) << c.hat;
        EXPECT_EQ(c.down, pad_binding_held(POV_DOWN, -1, &reading, DEFAULT_RANGES, 0) != 0) << c.hat;
        EXPECT_EQ(c.left, pad_binding_held(POV_LEFT, -1, &reading, DEFAULT_RANGES, 0) != 0) << c.hat;
    }
}

TEST(pad_binding, a_stick_counts_beyond_half_its_travel_and_lets_go_within_35_percent)
{
    struct axis_case
    {
        int32_t value;
        int32_t direction;
        int was_held;
        bool held;
    };
    // Rest 32767; travel 32768 up, 32767 down; press beyond 50 %, release
    // below 35 %.
    const axis_case cases[] = {
        { 32767, 1, 0, false },
        { 32767 + 16384, 1, 0, false },
        { 32767 + 16385, 1, 0, true },
        { 65535, 1, 0, true },
        { 65535, 0, 0, false },
        { 32767 - 16384, 0, 0, true },
        { 32767 - 16383, 0, 0, false },
        { 0, 0, 0, true },
        // Held: stays held down to 35 % of the travel.
        { 32767 + 12000, 1, 1, true },
        { 32767 + 11468, 1, 1, false },
        { 32767 + 11469, 1, 0, false },
        // A direction that is not a half of the axis is never held.
        { 65535, 2, 0, false },
        { 0, -1, 0, false },
    };
    for (const axis_case &c : cases)
    {
        capture_reading reading = resting_reading();
        reading.axes[AXIS_Y] = c.value;
        EXPECT_EQ(c.held, pad_binding_held(AXIS_Y, c.direction, &reading, DEFAULT_RANGES, c.was_held) != 0)
            << c.value << " direction " << c.direction << " was held " << c.was_held;
    }

    // A device's own range, and one that reports no travel at all.
    pad_axis_range ranges[NUM_CAPTURE_AXES];
    memcpy(ranges, DEFAULT_RANGES, sizeof ranges);
    ranges[AXIS_X] = { -1000, 1000 };
    ranges[AXIS_Z] = { 5, 5 };
    capture_reading reading = resting_reading();
    reading.axes[AXIS_X] = -501;
    reading.axes[AXIS_Z] = 5;
    EXPECT_TRUE(pad_binding_held(AXIS_X, 0, &reading, ranges, 0));
    reading.axes[AXIS_X] = -500;
    EXPECT_FALSE(pad_binding_held(AXIS_X, 0, &reading, ranges, 0));
    EXPECT_FALSE(pad_binding_held(AXIS_Z, 0, &reading, ranges, 0));
    EXPECT_FALSE(pad_binding_held(AXIS_Z, 1, &reading, ranges, 0));
}

// A noisy stick at the line: with the hysteresis it makes one press, not
// one per wobble.
TEST(pad_binding, noise_around_the_line_is_one_press)
{
    const int32_t wobble[] = { 49000, 49200, 48900, 49300, 49100, 47000, 49400, 48000, 49250, 45000 };
    int held = 0, presses = 0;
    for (int32_t value : wobble)
    {
        capture_reading reading = resting_reading();
        reading.axes[AXIS_X] = value;
        int now = pad_binding_held(AXIS_X, 1, &reading, DEFAULT_RANGES, held);
        presses += now && !held;
        held = now;
    }
    EXPECT_EQ(1, presses);
    EXPECT_EQ(1, held);
}

TEST(pad_key, a_held_direction_repeats_after_a_delay_then_at_an_interval)
{
    pad_key key = {};
    EXPECT_EQ(-1, pad_key_wait(&key, 1000));
    EXPECT_EQ(0, pad_key_update(&key, 0, 1000, 1));
    EXPECT_EQ(1, pad_key_update(&key, 1, 1000, 1)) << "the press";
    EXPECT_EQ(400, pad_key_wait(&key, 1000));
    EXPECT_EQ(0, pad_key_update(&key, 1, 1399, 1));
    EXPECT_EQ(1, pad_key_update(&key, 1, 1400, 1)) << "first repeat";
    EXPECT_EQ(100, pad_key_wait(&key, 1400));
    EXPECT_EQ(0, pad_key_update(&key, 1, 1450, 1));
    EXPECT_EQ(1, pad_key_update(&key, 1, 1502, 1));
    EXPECT_EQ(98, pad_key_wait(&key, 1502)) << "repeats keep their pace";
    // A late pass acts once and starts the pace again from then.
    EXPECT_EQ(1, pad_key_update(&key, 1, 2000, 1));
    EXPECT_EQ(0, pad_key_update(&key, 1, 2001, 1));
    EXPECT_EQ(100, pad_key_wait(&key, 2000));
    EXPECT_EQ(0, pad_key_update(&key, 0, 2050, 1));
    EXPECT_EQ(-1, pad_key_wait(&key, 2050));
    EXPECT_EQ(1, pad_key_update(&key, 1, 2060, 1)) << "a new press";

    // Select and Back act once per press.
    pad_key select = {};
    EXPECT_EQ(1, pad_key_update(&select, 1, 10, 0));
    EXPECT_EQ(0, pad_key_update(&select, 1, 5000, 0));

    // The millisecond counter wraps.
    pad_key wrapping = {};
    EXPECT_EQ(1, pad_key_update(&wrapping, 1, 0xFFFFFF00u, 1));
    EXPECT_EQ(0, pad_key_update(&wrapping, 1, 0x00000010u, 1));
    EXPECT_EQ(1, pad_key_update(&wrapping, 1, 0x00000090u, 1));
}

// Found held when the device opens (or as its binding is captured): no
// press and no repeat while it stays held, however long; let go and
// pressed again, it acts as any press.
TEST(pad_key, one_found_held_acts_only_once_let_go)
{
    for (int repeats : { 1, 0 })
    {
        pad_key key = {};
        pad_key_settle(&key, 1);
        EXPECT_EQ(-1, pad_key_wait(&key, 1000)) << "no repeat is coming";
        for (uint32_t now : { 1000u, 1400u, 1500u, 5000u })
            EXPECT_EQ(0, pad_key_update(&key, 1, now, repeats)) << now;
        EXPECT_EQ(0, pad_key_update(&key, 0, 5100, repeats));
        EXPECT_EQ(1, pad_key_update(&key, 1, 5200, repeats)) << "pressed again";
        EXPECT_EQ(400, pad_key_wait(&key, 5200));

        // Settled while it was acting, it stops; settled let go, the next
        // press acts.
        pad_key_settle(&key, 1);
        EXPECT_EQ(0, pad_key_update(&key, 1, 6000, repeats));
        pad_key_settle(&key, 0);
        EXPECT_EQ(1, pad_key_update(&key, 1, 6100, repeats));
    }
}

// The main window's layout in its client area: the tab strip, a page's
// two drop-down lists, "OK" and "Run Game" to their right.
const nav_rect TAB_STRIP = { 7, 7, 340, 27 };
const nav_rect ADAPTER = { 140, 40, 348, 61 };
const nav_rect RESOLUTION = { 140, 68, 348, 89 };
const nav_rect OK = { 370, 26, 450, 46 };
const nav_rect RUN_GAME = { 370, 50, 450, 70 };
const nav_rect CONFIGURE = { 148, 130, 348, 150 };

TEST(nearest_control, in_the_main_window)
{
    const nav_rect controls[] = { TAB_STRIP, ADAPTER, RESOLUTION, OK, RUN_GAME, CONFIGURE };
    enum { STRIP, ADAPTER_LIST, RESOLUTION_LIST, OK_BUTTON, RUN_GAME_BUTTON, CONFIGURE_BUTTON };
    struct move_case
    {
        int from, direction, to;
    };
    const move_case cases[] = {
        { STRIP, PAD_DOWN, ADAPTER_LIST },
        { ADAPTER_LIST, PAD_UP, STRIP },
        { ADAPTER_LIST, PAD_DOWN, RESOLUTION_LIST },
        { ADAPTER_LIST, PAD_RIGHT, RUN_GAME_BUTTON },
        { STRIP, PAD_RIGHT, OK_BUTTON },
        { RESOLUTION_LIST, PAD_RIGHT, RUN_GAME_BUTTON },
        { RESOLUTION_LIST, PAD_UP, ADAPTER_LIST },
        { OK_BUTTON, PAD_DOWN, RUN_GAME_BUTTON },
        { OK_BUTTON, PAD_LEFT, ADAPTER_LIST },
        { RUN_GAME_BUTTON, PAD_UP, OK_BUTTON },
        { RUN_GAME_BUTTON, PAD_LEFT, ADAPTER_LIST },
        { OK_BUTTON, PAD_UP, STRIP },
        // Nothing in its band: the nearest by the weighted distance.
        { CONFIGURE_BUTTON, PAD_RIGHT, RUN_GAME_BUTTON },
        { CONFIGURE_BUTTON, PAD_UP, RESOLUTION_LIST },
        // Nothing there at all.
        { STRIP, PAD_UP, -1 },
        { ADAPTER_LIST, PAD_LEFT, -1 },
        { OK_BUTTON, PAD_RIGHT, -1 },
        { CONFIGURE_BUTTON, PAD_DOWN, -1 },
    };
    for (const move_case &c : cases)
    {
        nav_rect others[6];
        int map[6], count = 0;
        for (int i = 0; i < 6; i++)
            if (i != c.from)
            {
                others[count] = controls[i];
                map[count++] = i;
            }
        int found = nearest_in_direction(&controls[c.from], others, count, c.direction);
        EXPECT_EQ(c.to, found < 0 ? -1 : map[found]) << "from " << c.from << " direction " << c.direction;
    }
}

TEST(nearest_control, overlaps_empty_rectangles_and_ties)
{
    const nav_rect from = { 100, 100, 200, 120 };
    // A control that overlaps from but reaches further down counts as
    // below it; one wholly inside it does not; an empty one never.
    const nav_rect candidates[] = {
        { 120, 105, 180, 115 },
        { 150, 110, 250, 140 },
        { 100, 200, 100, 300 },
    };
    EXPECT_EQ(1, nearest_in_direction(&from, candidates, 3, PAD_DOWN));
    EXPECT_EQ(1, nearest_in_direction(&from, candidates, 3, PAD_RIGHT));
    EXPECT_EQ(-1, nearest_in_direction(&from, candidates, 3, PAD_UP));
    EXPECT_EQ(-1, nearest_in_direction(&from, candidates, 0, PAD_DOWN));
    // Two at the same gap: the one whose centre lies nearer the band's.
    const nav_rect row[] = { { 300, 130, 340, 150 }, { 130, 130, 170, 150 } };
    EXPECT_EQ(1, nearest_in_direction(&from, row, 2, PAD_DOWN));
    // Equal in every way: the first.
    const nav_rect twins[] = { { 100, 130, 200, 150 }, { 100, 130, 200, 150 } };
    EXPECT_EQ(0, nearest_in_direction(&from, twins, 2, PAD_DOWN));
}

} // namespace

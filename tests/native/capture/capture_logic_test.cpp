// The capture's decisions as tables: the axis movement test, hat values,
// the changed button, and which control wins a pass.
#include <gtest/gtest.h>

#include <vector>

#include "capture_logic.h"
#include "resting_reading.h"

namespace {

struct movement_case
{
    int32_t baseline, current, range;
    bool moved;
};

TEST(axis_movement, is_measured_from_where_the_axis_rests)
{
    const movement_case cases[] = {
        // Resting at the middle of the default range: 32767 +- 22937, that
        // is below 9830 or above 55704.
        { 32767, 55704, 65535, false },
        { 32767, 55705, 65535, true },
        { 32767, 9830, 65535, false },
        { 32767, 9829, 65535, true },
        { 32767, 32767, 65535, false },
        // A pedal or trigger resting at the top: noise of a few units is
        // no movement, the same travel down is.
        { 65535, 65535, 65535, false },
        { 65535, 65533, 65535, false },
        { 65533, 65535, 65535, false },
        { 65535, 42598, 65535, false },
        { 65535, 42597, 65535, true },
        { 65535, 0, 65535, true },
        // Resting at 0: the same travel up, not 85 % of the range.
        { 0, 3, 65535, false },
        { 0, 22937, 65535, false },
        { 0, 22938, 65535, true },
        { 0, 65535, 65535, true },
        // A symmetric range -32768..32767 (R = 65535) resting at 0.
        { 0, 22938, 65535, true },
        { 0, -22938, 65535, true },
        { 0, -22937, 65535, false },
        { -2, 2, 65535, false },
        // A device range of -1000..1000 (R = 2000): 1700 - 1000 = 700.
        { 0, 700, 2000, false },
        { 0, 701, 2000, true },
        { 0, -701, 2000, true },
        { -1000, -300, 2000, false },
        { -1000, -299, 2000, true },
        // Extreme readings wrap as 32-bit machine arithmetic does (the
        // distance is 1), without undefined behaviour.
        { INT32_MIN, INT32_MAX, 65535, false },
    };
    for (const movement_case &c : cases)
        EXPECT_EQ(c.moved, axis_has_moved(c.baseline, c.current, c.range) != 0)
            << "baseline " << c.baseline << " current " << c.current << " range " << c.range;
}

TEST(axis_movement, threshold_is_the_single_precision_factor_less_half_the_range)
{
    EXPECT_EQ(22937, axis_movement_threshold(65535));
    EXPECT_EQ(700, axis_movement_threshold(2000));
    // 100 x 0.85f is 85.000002..., truncated to 85; less 50.
    EXPECT_EQ(35, axis_movement_threshold(100));
    // With the range 10^8 the single-precision factor gives 85000002; the
    // double 0.85 would give 85000000.
    EXPECT_EQ(35000002, axis_movement_threshold(100000000));
    EXPECT_FALSE(axis_has_moved(0, 35000002, 100000000));
    EXPECT_TRUE(axis_has_moved(0, 35000003, 100000000));
}

TEST(axis_ranges, reset_and_device_ranges)
{
    set_axis_range(AXIS_Y, -512, 511);
    EXPECT_EQ(1023, axis_ranges[AXIS_Y].range);
    reset_axis_ranges();
    for (int code = 0; code < NUM_MAPPING_CODES; code++)
    {
        EXPECT_EQ(0, axis_ranges[code].minimum);
        EXPECT_EQ(65535, axis_ranges[code].maximum);
        EXPECT_EQ(65535, axis_ranges[code].range);
    }
}

TEST(hat, only_pure_directions_count)
{
    const struct { uint32_t value; int code; } cases[] = {
        { 0, POV_UP }, { 9000, POV_RIGHT }, { 18000, POV_DOWN }, { 27000, POV_LEFT },
        { 4500, -1 }, { 13500, -1 }, { 31500, -1 }, { 0xFFFFFFFF, -1 }, { 36000, -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, hat_direction(c.value)) << c.value;
}

TEST(buttons, highest_changed_number_wins)
{
    uint8_t baseline[128] = {}, current[128] = {};
    EXPECT_EQ(-1, highest_changed_button(baseline, current));
    current[3] = 0x80;
    current[17] = 0x80;
    EXPECT_EQ(17, highest_changed_button(baseline, current));
    // A button held since the start counts only when it changes.
    baseline[127] = current[127] = 0x80;
    EXPECT_EQ(17, highest_changed_button(baseline, current));
    current[127] = 0;
    EXPECT_EQ(127, highest_changed_button(baseline, current));
}

TEST(keyboard, only_presses_count)
{
    EXPECT_TRUE(is_key_press(0x80));
    EXPECT_TRUE(is_key_press(0x81));
    EXPECT_FALSE(is_key_press(0x00));
    EXPECT_FALSE(is_key_press(0x7F));
}

TEST(keyboard, escape_cancels_any_other_key_is_taken)
{
    EXPECT_EQ(-1, keyboard_capture_result(0x01));
    EXPECT_EQ(0x1C, keyboard_capture_result(0x1C));
    EXPECT_EQ(0x54, keyboard_capture_result(0x54));
}

TEST(unknown_axes, each_device_is_told_once_until_forgotten)
{
    forget_unknown_axis_devices();
    GUID wheel = {}, stick = {};
    wheel.Data1 = 1;
    stick.Data1 = 2;
    EXPECT_EQ(1, first_unknown_axis_of_device(&wheel));
    EXPECT_EQ(0, first_unknown_axis_of_device(&wheel));
    EXPECT_EQ(1, first_unknown_axis_of_device(&stick));
    EXPECT_EQ(0, first_unknown_axis_of_device(&wheel));
    forget_unknown_axis_devices();
    EXPECT_EQ(1, first_unknown_axis_of_device(&wheel));
    // Past the devices it keeps, the oldest is told again, never one beyond.
    for (uint32_t i = 100; i < 140; i++)
    {
        GUID unit = {};
        unit.Data1 = i;
        EXPECT_EQ(1, first_unknown_axis_of_device(&unit)) << i;
    }
    EXPECT_EQ(1, first_unknown_axis_of_device(&wheel));
    GUID latest = {};
    latest.Data1 = 139;
    EXPECT_EQ(0, first_unknown_axis_of_device(&latest));
    forget_unknown_axis_devices();
}

// Confirming readings by axis; records which axes were confirmed.
struct fake_confirmation
{
    int32_t values[NUM_CAPTURE_AXES];
    std::vector<int> asked;
};

int32_t confirm(int mapping_code, void *context)
{
    fake_confirmation *fake = (fake_confirmation *) context;
    fake->asked.push_back(mapping_code);
    return fake->values[mapping_code];
}

struct pass_case
{
    const char *what;
    uint32_t mask;
    int axis;              // axis moved to 60000 or -1
    int32_t confirmed;     // its value in the confirming reading
    uint32_t hat;
    int button;            // button pressed or -1
    int found;
    int code, index;
};

TEST(joystick_pass, precedence_axis_then_hat_then_button)
{
    const pass_case cases[] = {
        { "nothing", 7, -1, 0, 0xFFFFFFFF, -1, 0, 0, 0 },
        { "button", 7, -1, 0, 0xFFFFFFFF, 5, 1, BUTTON, 5 },
        { "confirmed axis beats button", 7, AXIS_Z, 61000, 0xFFFFFFFF, 5, 1, AXIS_Z, 1 },
        { "axis held at its stop is taken", 7, AXIS_Z, 60000, 0xFFFFFFFF, -1, 1, AXIS_Z, 1 },
        { "axis held beats button", 7, AXIS_Z, 60000, 0xFFFFFFFF, 5, 1, AXIS_Z, 1 },
        { "axis back at rest is not taken", 7, AXIS_Z, 32767, 0xFFFFFFFF, -1, 0, 0, 0 },
        { "axis back within the threshold is not taken", 7, AXIS_Z, 55704, 0xFFFFFFFF, -1, 0, 0, 0 },
        { "axis gone to the other side is not taken", 7, AXIS_Z, 1000, 0xFFFFFFFF, -1, 0, 0, 0 },
        { "unconfirmed axis leaves the button", 7, AXIS_Z, 32767, 0xFFFFFFFF, 5, 1, BUTTON, 5 },
        { "hat beats button", 7, -1, 0, 9000, 5, 1, POV_RIGHT, -1 },
        { "axis beats hat", 7, AXIS_RX, 59000, 0, -1, 1, AXIS_RX, 1 },
        { "diagonal hat gives nothing", 7, -1, 0, 4500, -1, 0, 0, 0 },
        { "diagonal hat leaves the button", 7, -1, 0, 4500, 2, 1, BUTTON, 2 },
        { "mask 6 ignores axes", 6, AXIS_X, 61000, 0xFFFFFFFF, -1, 0, 0, 0 },
        { "mask 6 takes the button past a moving axis", 6, AXIS_X, 61000, 0xFFFFFFFF, 9, 1, BUTTON, 9 },
        { "mask 1 ignores hat and buttons", 1, -1, 0, 0, 4, 0, 0, 0 },
        { "mask 4 ignores the hat", 4, -1, 0, 18000, -1, 0, 0, 0 },
        { "slider", 7, AXIS_SLIDER_1, 62000, 0xFFFFFFFF, -1, 1, AXIS_SLIDER_1, 1 },
    };
    reset_axis_ranges();
    for (const pass_case &c : cases)
    {
        capture_reading baseline = resting_reading();
        capture_reading current = resting_reading();
        fake_confirmation fake;
        for (int32_t &value : fake.values)
            value = 32767;
        if (c.axis >= 0)
        {
            current.axes[c.axis] = 60000;
            fake.values[c.axis] = c.confirmed;
        }
        current.hat = c.hat;
        if (c.button >= 0)
            current.buttons[c.button] = 0x80;
        int code = 99, index = 99;
        int found = decide_joystick_pass(c.mask, &baseline, &current, confirm, &fake, &code, &index);
        EXPECT_EQ(c.found, found) << c.what;
        if (c.found && found)
        {
            EXPECT_EQ(c.code, code) << c.what;
            EXPECT_EQ(c.index, index) << c.what;
        }
        if (!(c.mask & 1))
        {
            EXPECT_TRUE(fake.asked.empty()) << c.what;
        }
    }
}

TEST(joystick_pass, negative_side_and_order_of_axes)
{
    reset_axis_ranges();
    capture_reading baseline = resting_reading();
    capture_reading current = resting_reading();
    current.axes[AXIS_Y] = 1000;   // pushed low
    current.axes[AXIS_RZ] = 64000; // pushed high, later in the order
    fake_confirmation fake;
    for (int32_t &value : fake.values)
        value = 0;
    int code = 99, index = 99;
    ASSERT_EQ(1, decide_joystick_pass(7, &baseline, &current, confirm, &fake, &code, &index));
    EXPECT_EQ(AXIS_Y, code);
    EXPECT_EQ(0, index);
    EXPECT_EQ(std::vector<int>({ AXIS_Y }), fake.asked);
}

// Many cheap pads report the d-pad as X and Y axes that jump from the
// middle to an end and stay there while it is held.
TEST(joystick_pass, a_d_pad_reporting_axes_is_taken_in_either_direction)
{
    const struct { int axis; int32_t value; int index; } presses[] = {
        { AXIS_Y, 0, 0 }, { AXIS_Y, 65535, 1 }, { AXIS_X, 0, 0 }, { AXIS_X, 65535, 1 },
    };
    reset_axis_ranges();
    for (const auto &press : presses)
    {
        capture_reading baseline = resting_reading();
        baseline.axes[AXIS_X] = baseline.axes[AXIS_Y] = 32511;
        capture_reading current = baseline;
        current.axes[press.axis] = press.value;
        fake_confirmation fake;
        for (int k = 0; k < NUM_CAPTURE_AXES; k++)
            fake.values[k] = current.axes[k];
        int code = 99, index = 99;
        ASSERT_EQ(1, decide_joystick_pass(7, &baseline, &current, confirm, &fake, &code, &index)) << press.value;
        EXPECT_EQ(press.axis, code);
        EXPECT_EQ(press.index, index);
    }
}

TEST(joystick_pass, noisy_pedals_resting_at_the_top_leave_the_button)
{
    reset_axis_ranges();
    capture_reading baseline = resting_reading();
    baseline.axes[AXIS_Y] = 65535;
    baseline.axes[AXIS_RZ] = 65534;
    fake_confirmation fake;
    for (int32_t &value : fake.values)
        value = 32767;
    fake.values[AXIS_Y] = 65533;
    fake.values[AXIS_RZ] = 65535;
    capture_reading current = baseline;
    current.axes[AXIS_Y] = 65533;
    current.axes[AXIS_RZ] = 65535;
    current.buttons[3] = 0x80;
    int code = 99, index = 99;
    ASSERT_EQ(1, decide_joystick_pass(7, &baseline, &current, confirm, &fake, &code, &index));
    EXPECT_EQ(BUTTON, code);
    EXPECT_EQ(3, index);
    EXPECT_TRUE(fake.asked.empty()) << "noise at rest waited for a confirmation";

    // Pressed all the way: direction 0.
    current.axes[AXIS_Y] = 1000;
    fake.values[AXIS_Y] = 800;
    ASSERT_EQ(1, decide_joystick_pass(7, &baseline, &current, confirm, &fake, &code, &index));
    EXPECT_EQ(AXIS_Y, code);
    EXPECT_EQ(0, index);
}

// A device may report an empty or inverted range; its noise must not bind
// the axis at once, and the button pressed with it is still taken.
TEST(joystick_pass, axis_with_an_empty_or_inverted_range_is_not_watched)
{
    const struct { int32_t minimum, maximum; } ranges[] = { { 100, 100 }, { 65535, 0 }, { 0, -1 } };
    for (const auto &r : ranges)
    {
        reset_axis_ranges();
        set_axis_range(AXIS_X, r.minimum, r.maximum);
        capture_reading baseline = resting_reading();
        capture_reading current = resting_reading();
        current.axes[AXIS_X] = 32770;
        current.buttons[2] = 0x80;
        fake_confirmation fake;
        for (int32_t &value : fake.values)
            value = 32760;
        int code = 99, index = 99;
        ASSERT_EQ(1, decide_joystick_pass(7, &baseline, &current, confirm, &fake, &code, &index))
            << r.minimum << " to " << r.maximum;
        EXPECT_EQ(BUTTON, code) << r.minimum << " to " << r.maximum;
        EXPECT_EQ(2, index);
        EXPECT_TRUE(fake.asked.empty()) << r.minimum << " to " << r.maximum;
    }
    reset_axis_ranges();
}

} // namespace

// Window-less decisions of the input capture.
#include "capture_logic.h"

#define DIK_ESCAPE_CODE 0x01
#define HAT_UP 0
#define HAT_RIGHT 9000
#define HAT_DOWN 18000
#define HAT_LEFT 27000

axis_range axis_ranges[NUM_MAPPING_CODES];

// More units than can be attached at once may come and go while the
// launcher is open; past this many the oldest is told again.
#define MAX_TOLD_DEVICES 32
static GUID told_devices[MAX_TOLD_DEVICES];
static int told_device_count = 0;

int first_unknown_axis_of_device(const GUID *instance_guid)
{
    int kept = told_device_count < MAX_TOLD_DEVICES ? told_device_count : MAX_TOLD_DEVICES;
    for (int i = 0; i < kept; i++)
        if (guids_equal(&told_devices[i], instance_guid))
            return 0;
    told_devices[told_device_count % MAX_TOLD_DEVICES] = *instance_guid;
    told_device_count++;
    return 1;
}

void forget_unknown_axis_devices(void)
{
    told_device_count = 0;
}

void reset_axis_ranges(void)
{
    for (int i = 0; i < NUM_MAPPING_CODES; i++)
        set_axis_range(i, DEFAULT_AXIS_MINIMUM, DEFAULT_AXIS_MAXIMUM);
}

// 32-bit signed arithmetic that wraps like the machine's, without the
// undefined behaviour of signed overflow.
static int32_t wrapping_difference(int32_t a, int32_t b)
{
    return (int32_t) ((uint32_t) a - (uint32_t) b);
}

void set_axis_range(int mapping_code, int32_t minimum, int32_t maximum)
{
    axis_ranges[mapping_code].minimum = minimum;
    axis_ranges[mapping_code].maximum = maximum;
    axis_ranges[mapping_code].range = wrapping_difference(maximum, minimum);
}

// Measured from the rest, so that a pedal or trigger resting at either end
// of its range needs the same travel as a stick resting in the middle, and
// sensor noise at rest never counts.
int32_t axis_movement_threshold(int32_t range)
{
    // The factor is the single-precision 0.85; the product is a double.
    const float factor = 0.85f;
    int32_t travel = (int32_t) ((double) range * (double) factor);
    return wrapping_difference(travel, range / 2);
}

int axis_has_moved(int32_t baseline, int32_t current, int32_t range)
{
    int32_t distance = wrapping_difference(current, baseline);
    if (distance < 0)
        distance = wrapping_difference(0, distance);
    return distance > axis_movement_threshold(range);
}

int hat_direction(uint32_t hat)
{
    switch (hat)
    {
    case HAT_UP:
        return POV_UP;
    case HAT_RIGHT:
        return POV_RIGHT;
    case HAT_DOWN:
        return POV_DOWN;
    case HAT_LEFT:
        return POV_LEFT;
    }
    return -1;
}

int highest_changed_button(const uint8_t *baseline, const uint8_t *current)
{
    int pending = -1;
    for (int n = 0; n < NUM_CAPTURE_BUTTONS; n++)
        if (current[n] != baseline[n])
            pending = n;
    return pending;
}

int is_key_press(uint32_t event_data)
{
    return (event_data & 0x80) != 0;
}

int keyboard_capture_result(uint32_t key_code)
{
    return key_code == DIK_ESCAPE_CODE ? -1 : (int) key_code;
}

int decide_joystick_pass(uint32_t allowed_control_types, const capture_reading *baseline,
                         const capture_reading *current, confirm_axis_function confirm,
                         void *context, int *mapping_code, int *button_index)
{
    int pending_button = -1;
    if (allowed_control_types & CONTROL_TYPE_BUTTON)
        pending_button = highest_changed_button(baseline->buttons, current->buttons);

    if (allowed_control_types & CONTROL_TYPE_AXIS)
        for (int k = 0; k < NUM_CAPTURE_AXES; k++)
        {
            // An empty or inverted range gives no travel to pass: its
            // noise would bind it at once.
            if (axis_ranges[k].minimum >= axis_ranges[k].maximum)
                continue;
            int32_t b = baseline->axes[k];
            int32_t c = current->axes[k];
            if (!axis_has_moved(b, c, axis_ranges[k].range))
                continue;
            // Still beyond the threshold, on the same side, after the
            // confirmation: the player's movement, whether the axis moves
            // on or stays (a stick held at its stop, a d-pad that reports
            // axes and jumps to an end). Back within it, it was a glitch.
            int32_t confirming = confirm(k, context);
            if (axis_has_moved(b, confirming, axis_ranges[k].range) && (confirming > b) == (c > b))
            {
                *mapping_code = k;
                *button_index = c > b ? 1 : 0;
                return 1;
            }
        }

    if ((allowed_control_types & CONTROL_TYPE_HAT) && current->hat != baseline->hat)
    {
        int direction = hat_direction(current->hat);
        if (direction >= 0)
        {
            *mapping_code = direction;
            *button_index = -1;
            return 1;
        }
    }

    if (pending_button >= 0)
    {
        *mapping_code = BUTTON;
        *button_index = pending_button;
        return 1;
    }
    return 0;
}

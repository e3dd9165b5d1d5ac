// Decisions of the input capture that need no window: when an axis counts
// as moved, what a hat value means, which button changed, and which of
// them wins a pass. Window-less.
#pragma once

#include <stdint.h>

#include "ctrl_db.h"

#define NUM_CAPTURE_AXES 8
#define NUM_CAPTURE_BUTTONS 128
#define DEFAULT_AXIS_MINIMUM 0
#define DEFAULT_AXIS_MAXIMUM 65535

// One entry per mapping_code; only the axis codes 0 to 7 use theirs.
struct axis_range
{
    int32_t minimum;
    int32_t maximum;
    int32_t range;
};

extern axis_range axis_ranges[NUM_MAPPING_CODES];

// The parts of a joystick reading that the capture looks at, with the axes
// and sliders indexed by mapping_code.
struct capture_reading
{
    int32_t axes[NUM_CAPTURE_AXES];
    uint32_t hat;
    uint8_t buttons[NUM_CAPTURE_BUTTONS];
};

// Every entry back to 0 to 65535.
void reset_axis_ranges(void);
// The device's own range of axis code: range = maximum - minimum.
void set_axis_range(int mapping_code, int32_t minimum, int32_t maximum);

// The travel that an axis must pass, from where it rests, to count as
// moved: range x 0.85 truncated, less half the range: 22937 of 65535.
int32_t axis_movement_threshold(int32_t range);
// The axis has moved when |current - baseline| passes that threshold, in
// 32-bit integers.
int axis_has_moved(int32_t baseline, int32_t current, int32_t range);

// POV_UP, POV_RIGHT, POV_DOWN or POV_LEFT for the four pure directions,
// -1 for anything else (a diagonal, centred).
int hat_direction(uint32_t hat);

// The highest button whose byte differs between the two readings, or -1.
int highest_changed_button(const uint8_t *baseline, const uint8_t *current);

// A buffered keyboard event's data: the high bit of its low byte is set
// for a press.
int is_key_press(uint32_t event_data);
// The DirectInput key code of a captured key press; -1 for Escape.
int keyboard_capture_result(uint32_t key_code);

// A device with an axis that the capture does not know (a slider: a
// throttle, a wheel's third pedal): gives 1 the first time it is asked for
// the device (the player is told once), 0 after that, until the devices
// are forgotten again at the controllers' start-up.
int first_unknown_axis_of_device(const GUID *instance_guid);
void forget_unknown_axis_devices(void);

// Waits the 100 ms, reads the device again and gives the axis's value in
// that confirming reading.
typedef int32_t (*confirm_axis_function)(int mapping_code, void *context);

// One pass of the joystick capture over a fresh reading, for the allowed
// control types mask: a confirmed axis (one still beyond its threshold, on
// the same side, in the confirming reading), else a hat direction, else the
// highest changed button. Gives 1 with the binding when there is one.
int decide_joystick_pass(uint32_t allowed_control_types, const capture_reading *baseline,
                         const capture_reading *current, confirm_axis_function confirm,
                         void *context, int *mapping_code, int *button_index);

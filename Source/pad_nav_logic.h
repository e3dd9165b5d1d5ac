// Decisions of pad navigation that need no window: whether a user
// interface binding is held in a pad reading (a stick with hysteresis),
// when a held direction repeats, and which control lies nearest in a
// direction. Window-less.
#pragma once

#include <stdint.h>

#include "capture_logic.h"

// The joystick actions "User Interface - Up" to "- Back", in their order.
enum
{
    PAD_UP,
    PAD_DOWN,
    PAD_LEFT,
    PAD_RIGHT,
    PAD_SELECT,
    PAD_BACK,
    NUM_PAD_ACTIONS
};

// A held direction repeats as a key does.
#define PAD_REPEAT_DELAY_MS 400
#define PAD_REPEAT_INTERVAL_MS 100
// A stick counts as pushed beyond half of its travel from rest, and as let
// go only once back within this share of it, so that one that rests near
// the line does not flicker.
#define PAD_AXIS_PRESS_PERCENT 50
#define PAD_AXIS_RELEASE_PERCENT 35

// A device axis's range, by mapping_code (axes and sliders).
struct pad_axis_range
{
    int32_t minimum;
    int32_t maximum;
};

// Whether the binding (mapping_code, button_index) is held in the reading.
// was_held: whether it was at the last reading (the stick's hysteresis).
// A hat direction counts within 45 degrees either side, so a diagonal
// counts for neither of its directions; an unbound action is never held.
int pad_binding_held(int32_t mapping_code, int32_t button_index, const capture_reading *reading,
                     const pad_axis_range ranges[NUM_CAPTURE_AXES], int was_held);

// One user interface action of one pad.
struct pad_key
{
    int held;
    uint32_t next_due;
    // Held since before the action could act (when the device opened, or
    // as its binding was captured): nothing until it is let go.
    int waits_for_release;
};

// The action's held state at time now (milliseconds, wrapping): gives 1
// when the action is to act now (the press, or a repeat when repeats is
// set), 0 otherwise. A repeat that is late (a busy moment) acts once, not
// in a burst.
int pad_key_update(pad_key *key, int held, uint32_t now, int repeats);
// The key as it is found held or not, without acting: one that is held
// acts only once it has been let go and pressed again.
void pad_key_settle(pad_key *key, int held);
// Milliseconds until the key's next repeat, 0 when it is due, or -1 when
// none is coming.
int32_t pad_key_wait(const pad_key *key, uint32_t now);

struct nav_rect
{
    int32_t left, top, right, bottom;
};

// The candidate nearest to from in direction (PAD_UP to PAD_RIGHT), or -1:
// candidates that lie in from's band across that direction (overlapping it)
// come first, by the gap and then the offset of their centres; others by
// a distance that weighs the gap thirteen times the offset.
int nearest_in_direction(const nav_rect *from, const nav_rect *candidates, int count, int direction);

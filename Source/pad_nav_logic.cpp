// Pad navigation decisions: held bindings, repeats, the nearest control.
#include "pad_nav_logic.h"

#include <stdlib.h>

// Hat values are hundredths of a degree clockwise from up; centred has
// 0xFFFF in its low word.
static int hat_held(uint32_t hat, int32_t mapping_code)
{
    if ((hat & 0xFFFF) == 0xFFFF || hat >= 36000)
        return 0;
    int32_t direction;
    switch (mapping_code)
    {
    case POV_UP:
        direction = 0;
        break;
    case POV_RIGHT:
        direction = 9000;
        break;
    case POV_DOWN:
        direction = 18000;
        break;
    default:
        direction = 27000;
        break;
    }
    int32_t difference = abs((int32_t) hat - direction);
    if (difference > 18000)
        difference = 36000 - difference;
    return difference < 4500;
}

static int axis_held(int32_t value, int32_t button_index, const pad_axis_range *range, int was_held)
{
    int64_t minimum = range->minimum, maximum = range->maximum;
    if (maximum <= minimum)
        return 0;
    // Rest is the middle of the range: a stick held at the moment the
    // device is opened must not count as resting there.
    int64_t rest = minimum + (maximum - minimum) / 2;
    int64_t travel = button_index == 1 ? maximum - rest : rest - minimum;
    int64_t displacement = button_index == 1 ? (int64_t) value - rest : rest - (int64_t) value;
    if (travel <= 0)
        return 0;
    int64_t percent = was_held ? PAD_AXIS_RELEASE_PERCENT : PAD_AXIS_PRESS_PERCENT;
    return displacement * 100 > travel * percent;
}

int pad_binding_held(int32_t mapping_code, int32_t button_index, const capture_reading *reading,
                     const pad_axis_range ranges[NUM_CAPTURE_AXES], int was_held)
{
    if (mapping_code >= AXIS_X && mapping_code <= AXIS_SLIDER_1)
    {
        if (button_index != 0 && button_index != 1)
            return 0;
        return axis_held(reading->axes[mapping_code], button_index, &ranges[mapping_code], was_held);
    }
    if (mapping_code >= POV_LEFT && mapping_code <= POV_DOWN)
        return hat_held(reading->hat, mapping_code);
    if (mapping_code == BUTTON && button_index >= 0 && button_index < NUM_CAPTURE_BUTTONS)
        return (reading->buttons[button_index] & 0x80) != 0;
    return 0;
}

// Wrapping time: a is at or after b.
static int not_before(uint32_t a, uint32_t b)
{
    return (int32_t) (a - b) >= 0;
}

int pad_key_update(pad_key *key, int held, uint32_t now, int repeats)
{
    if (!held)
    {
        key->held = 0;
        key->waits_for_release = 0;
        return 0;
    }
    if (key->waits_for_release)
    {
        key->held = 1;
        return 0;
    }
    if (!key->held)
    {
        key->held = 1;
        key->next_due = now + PAD_REPEAT_DELAY_MS;
        return 1;
    }
    if (!repeats || !not_before(now, key->next_due))
        return 0;
    key->next_due += PAD_REPEAT_INTERVAL_MS;
    if (not_before(now, key->next_due))
        key->next_due = now + PAD_REPEAT_INTERVAL_MS;
    return 1;
}

void pad_key_settle(pad_key *key, int held)
{
    key->held = held != 0;
    key->waits_for_release = held != 0;
}

int32_t pad_key_wait(const pad_key *key, uint32_t now)
{
    if (!key->held || key->waits_for_release)
        return -1;
    int32_t wait = (int32_t) (key->next_due - now);
    return wait > 0 ? wait : 0;
}

// Whether candidate lies in the direction at all: past from's near edge,
// or overlapping it but reaching further.
static int lies_in_direction(const nav_rect *from, const nav_rect *c, int direction)
{
    switch (direction)
    {
    case PAD_UP:
        return (from->bottom > c->bottom || from->top >= c->bottom) && from->top > c->top;
    case PAD_DOWN:
        return (from->top < c->top || from->bottom <= c->top) && from->bottom < c->bottom;
    case PAD_LEFT:
        return (from->right > c->right || from->left >= c->right) && from->left > c->left;
    default:
        return (from->left < c->left || from->right <= c->left) && from->right < c->right;
    }
}

static int64_t gap(const nav_rect *from, const nav_rect *c, int direction)
{
    int64_t distance;
    switch (direction)
    {
    case PAD_UP:
        distance = (int64_t) from->top - c->bottom;
        break;
    case PAD_DOWN:
        distance = (int64_t) c->top - from->bottom;
        break;
    case PAD_LEFT:
        distance = (int64_t) from->left - c->right;
        break;
    default:
        distance = (int64_t) c->left - from->right;
        break;
    }
    return distance > 0 ? distance : 0;
}

static int vertical(int direction)
{
    return direction == PAD_UP || direction == PAD_DOWN;
}

static int in_band(const nav_rect *from, const nav_rect *c, int direction)
{
    if (vertical(direction))
        return c->left < from->right && c->right > from->left;
    return c->top < from->bottom && c->bottom > from->top;
}

// The candidate's centre lies past from's edge.
static int centre_past(const nav_rect *from, const nav_rect *c, int direction)
{
    switch (direction)
    {
    case PAD_UP:
        return (int64_t) c->top + c->bottom <= 2 * (int64_t) from->top;
    case PAD_DOWN:
        return (int64_t) c->top + c->bottom >= 2 * (int64_t) from->bottom;
    case PAD_LEFT:
        return (int64_t) c->left + c->right <= 2 * (int64_t) from->left;
    default:
        return (int64_t) c->left + c->right >= 2 * (int64_t) from->right;
    }
}

static int64_t offset(const nav_rect *from, const nav_rect *c, int direction)
{
    int64_t a = vertical(direction) ? (int64_t) from->left + from->right : (int64_t) from->top + from->bottom;
    int64_t b = vertical(direction) ? (int64_t) c->left + c->right : (int64_t) c->top + c->bottom;
    return (a > b ? a - b : b - a) / 2;
}

int nearest_in_direction(const nav_rect *from, const nav_rect *candidates, int count, int direction)
{
    int best = -1;
    int best_in_band = 0;
    int64_t best_first = 0, best_second = 0;
    for (int i = 0; i < count; i++)
    {
        const nav_rect *c = &candidates[i];
        if (c->right <= c->left || c->bottom <= c->top || !lies_in_direction(from, c, direction))
            continue;
        int band = in_band(from, c, direction);
        // Outside the band only what lies past the edge: the tab strip
        // above a list is not to its left.
        if (!band && !centre_past(from, c, direction))
            continue;
        int64_t g = gap(from, c, direction), o = offset(from, c, direction);
        int64_t first = band ? g : 13 * g * g + o * o;
        int64_t second = band ? o : 0;
        if (best >= 0 && (best_in_band > band || (best_in_band == band && (first > best_first ||
                                                                           (first == best_first && second >= best_second)))))
            continue;
        best = i;
        best_in_band = band;
        best_first = first;
        best_second = second;
    }
    return best;
}

// The reading of a pad at rest, where the tests of the capture and of the
// pad navigation start: every axis centred, the hat centred, no button down.
#pragma once

#include <string.h>

#include "capture_logic.h"

inline capture_reading resting_reading(void)
{
    capture_reading reading;
    memset(&reading, 0, sizeof reading);
    for (int32_t &axis : reading.axes)
        axis = 32767;
    reading.hat = 0xFFFFFFFF;
    return reading;
}

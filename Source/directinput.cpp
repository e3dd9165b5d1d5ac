// The DirectInput object of the process and the device reads shared by the
// Controllers page and the input capture.
#include "directinput.h"

#include <string.h>

IDirectInput8A *directinput_object = NULL;

bool read_axis_range(IDirectInputDevice8A *device, DWORD offset, LONG *minimum, LONG *maximum)
{
    DIPROPRANGE range;
    memset(&range, 0, sizeof range);
    range.diph.dwSize = sizeof range;
    range.diph.dwHeaderSize = sizeof range.diph;
    range.diph.dwObj = offset;
    range.diph.dwHow = DIPH_BYOFFSET;
    if (FAILED(device->GetProperty(DIPROP_RANGE, &range.diph)))
        return false;
    *minimum = range.lMin;
    *maximum = range.lMax;
    return true;
}

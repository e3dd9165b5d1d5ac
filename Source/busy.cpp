// The launcher's busy state.
#include "busy.h"

#include "boxes.h"
#include "MISC.h"

// Counts nested operations, so the launcher stays busy until the outermost end_busy and the last
// box's end.
static int busy_depth = 0;

void begin_busy(void)
{
    busy_depth++;
}

void end_busy(void)
{
    ASSERT (busy_depth > 0);
    busy_depth--;
}

bool launcher_busy(void)
{
    return busy_depth > 0 || message_box_running();
}

// The launcher's busy state: one operation at a time.
#pragma once

// Start-up, every message box, an input capture, a listing of the
// controllers and the Controller Configuration window's closing check each
// run a message loop of their own: while one of them is in progress the
// launcher is busy, and nothing that arrives in that loop (the listing
// timer, a page chosen from outside, a close, "OK") starts anything; what
// must still happen waits until it is idle. A box counts by itself.
void begin_busy(void);
void end_busy(void);
bool launcher_busy(void);

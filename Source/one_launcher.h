// One launcher per session: the lock that a start takes, and the questions
// that a second start asks the first one's main window.
#pragma once

#include <windows.h>

// Takes the session's launcher lock; when another launcher holds it,
// brings that one's main window forward (waiting a few seconds for it to
// appear) and gives true: this start then ends at once, having made no
// window and written nothing.
bool another_launcher_running(void);

// Marks the launcher's main window, which a second start looks for and
// asks.
void mark_launcher_window(HWND window);
// From the first close request on, a second start waits for this launcher
// to end instead of bringing it forward.
void set_launcher_closing(void);
// A second start's question to the main window: true when message is one,
// with the answer in *answer.
bool answer_launcher_question(UINT message, LRESULT *answer);

// Message boxes: warnings, the fatal box, the warning queue, the boxes'
// own language, and what runs around every box. This header needs no
// windows.h unless _WIN32.
#pragma once

#include <stddef.h>
#include <stdarg.h>

// Every message is formatted into a buffer of this many characters.
#define MESSAGE_BUFFER_SIZE 1024

// Exit code of the process after a fatal box; a normal end is 0.
#define FATAL_EXIT_CODE 1

// The launcher's caption, which titles every box too.
#define MAIN_WINDOW_CAPTION "Game Configuration"
// The box shown when the game does not start.
#define RUN_GAME_FAILED_TEXT "Failed to run the game"
// The boxes of a save that could not write settings to the registry: the
// quoted names, then the system's reason; the second at "OK".
#define SETTINGS_NOT_WRITTEN_TEXT \
    "Failed to write %s to the registry: %s\nThe game goes on reading the values stored before; the launcher " \
    "tries again at the next change, \"OK\" or \"Run Game\"."
#define SETTINGS_NOT_WRITTEN_AT_CLOSE_TEXT \
    "Failed to write %s to the registry: %s\nThe game goes on reading the values stored before."

// A text that boxes show in the player's language: the English text (a
// format for warning_box and fatal_error, or a plain text) and its id in
// the string libraries, where it has the same conversions in order.
struct translated_message
{
    const char *english;
    int string_id;
};
extern const translated_message translated_messages[];
extern const int NUM_TRANSLATED_MESSAGES;

// Boxes break a run of more characters than this without a space (a path),
// after a backslash where there is one.
#define LONGEST_BOX_RUN 64
// Copies text with a line break in every run of LONGEST_BOX_RUN characters
// without a space; cut to the buffer.
void break_long_runs(const char *text, char *buffer, size_t buffer_size);

int warning_box(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void fatal_error(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A warning about trouble found in the middle of an operation (a damaged
// file half read): a box runs a message loop, in which nothing may meet a
// half-done state, so the text waits in a short queue until the operation
// has settled and calls show_queued_warnings, which shows them in order.
void queue_warning(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Formats a text of translated_messages (any other text as it is) in the
// player's language, for a box made of several of them.
void format_box_text(char *buffer, size_t buffer_size, const char *format, va_list arguments);
void show_queued_warnings(void);

#ifdef _WIN32
#include <windows.h>

// The clean-up before a fatal exit: runs the shut-down function that the
// shell named at start (nothing before that), once, saving nothing.
void release_all(void);
void set_shut_down_function(void (*shut_down)(void));
// What must be finished before start-up's first lasting effect (a box, a
// file or a setting written); run once, by the first of them.
void set_start_up_gate(void (*gate)(void));
void pass_start_up_gate(void);
// Runs before every box (NULL: nothing).
void set_before_box_function(void (*before_box)(void));
// Runs as every box opens and again once it has closed, with
// message_box_up() telling which (NULL: nothing).
void set_box_watcher(void (*watcher)(void));

// A message box of the launcher is up (show_message_box).
bool message_box_up(void);
// A box's loop runs: from before the watcher hears that it opens until
// after it has heard that it closed. The launcher is busy all that time.
bool message_box_running(void);

// warning_box owned by a window of the launcher, which it disables while
// it is up.
int owned_warning_box(HWND owner, const char *format, ...) __attribute__((format(printf, 2, 3)));

// The top-level windows that wanted picks, of this thread or of the whole
// screen, in the system's order, at most max_count; returns how many.
int find_windows(bool this_thread_only, bool (*wanted)(HWND window), HWND *windows, int max_count);

// MessageBoxA with every enabled window of the launcher disabled while the
// box is up, and the active one active again after it. The text of
// translated_messages is shown in the player's language, long runs broken,
// and a box without a caption (NULL or "") gets the launcher's.
int show_message_box(HWND owner, const char *text, const char *caption, UINT type);

// The string library whose texts the boxes show (NULL: English); the
// language unit names it whenever it loads one.
void set_message_library(HINSTANCE library);
// The player's language's text of an English text of translated_messages,
// in buffer; any other text (or no library) is given back as it is.
const char *translate_message(const char *text, char *buffer, int buffer_size);
#endif

// Diagnostics, fatal errors and the few platform services that the
// window-less units use. This header needs no windows.h unless _WIN32.
#pragma once

#include <stddef.h>
#include <stdarg.h>
#include <stdio.h>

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

#define NUM_ELEMENTS(array) ((int) (sizeof (array) / sizeof ((array) [0])))

[[noreturn]] void report_assertion(const char *expression, const char *source_file, int line);

// Always compiled in: a failed precondition is fatal in every build.
#define ASSERT(expression) \
    ((expression) ? (void) 0 : report_assertion(#expression, __FILE__, __LINE__))

void debug_print(const char *format, ...) __attribute__((format(printf, 1, 2)));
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

// Reads text `id` of the loaded string library into buffer (size includes
// the terminator); asserts that a library is loaded. A missing id gives "".
void load_language_string(int id, char *buffer, int buffer_size);

// The longest path the ANSI file calls take, without its terminator.
#define LONGEST_PATH 259

// The user's application-data folder; 0 (and "") when it cannot be had or
// does not fit the buffer.
int get_app_data_folder(char *buffer, size_t buffer_size);

// A file of the launcher's own, named relative to the folder of the
// launcher's executable (for example "..\\trundle.exe"). A path that does
// not fit (the buffer or LONGEST_PATH) is fatal: nothing is ever looked
// for in another folder instead.
void get_launcher_file_path(const char *relative_path, char *buffer, size_t buffer_size);

// The system's error code of the file call that just failed (GetLastError,
// errno natively), whether it means that the file is not there, and its
// text for a message.
int last_file_error(void);
int file_error_is_absent(int error);
void file_error_text(int error, char *buffer, size_t buffer_size);

// fopen for the window-less units: paths use backslashes on every build.
FILE *open_file(const char *path, const char *mode);

// CreateDirectoryA with default security; the result is not needed.
void make_directory(const char *path);

// Flushes a file written with stdio all the way to the disk; 1 on success.
int flush_file_to_disk(FILE *file);

// Replaces target with source in one step, so that target is always either
// the old or the new file; 1 on success. A target held open by another
// program for a moment is waited for (about a second at most).
int replace_file(const char *source_path, const char *target_path);

// DeleteFileA; the result is not needed.
void delete_file(const char *path);

// Whether the file has the read-only attribute (natively: no write
// permission for anyone).
int file_is_read_only(const char *path);
// The file's last-write time, in a unit of the system's own; 0 when it
// cannot be had.
int file_write_time(const char *path, long long *time);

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

// One operation at a time. Start-up, every message box, an input capture,
// a listing of the controllers and the Controller Configuration window's
// closing check each run a message loop of their own: while one of them
// is in progress the launcher is busy, and nothing that arrives in that
// loop (the listing timer, a page chosen from outside, a close, "OK")
// starts anything; what must still happen waits until it is idle.
void begin_busy(void);
void end_busy(void);
bool launcher_busy(void);
// A message box of the launcher is up (show_message_box).
bool message_box_up(void);

// Loads a library of the system by full path from the system folder, so
// that a copy planted beside the launcher or in the working folder is never
// picked up; NULL on failure.
HMODULE load_system_library(const char *file_name);

// One of the launcher's own resource-only libraries (a string library,
// cfg_logo.dll) by full path from the launcher's folder, mapped as a data
// file for its resources alone: the loader neither lays it out as an
// image nor runs anything of it. NULL on failure.
HMODULE load_resource_library(const char *file_name);

// An entry point of a system library loaded as above; NULL (with the
// system's error code set) when the library or the entry point is missing.
// Cast the result to the entry point's own type.
typedef void (*system_function)(void);
system_function get_system_function(const char *file_name, const char *function_name);
void set_shared_font(HWND window);
// The launcher's one font, which set_shared_font gives every window.
HFONT get_shared_font(void);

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

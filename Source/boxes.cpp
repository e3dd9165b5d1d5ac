// Message boxes, the fatal box and what runs around every box.
#include "boxes.h"

#include <stdio.h>
#include <string.h>

#include "string_ids.h"

static bool release_all_running = false;
// The units above this one close the page and free their lists; this one
// only knows that there is something to run.
static void (*shut_down_function)(void) = NULL;
static void (*start_up_gate)(void) = NULL;
static void (*before_box_function)(void) = NULL;
static void (*box_watcher)(void) = NULL;

// Formats the variable arguments of the enclosing routine into buffer, in
// the player's language for a format of translated_messages; vsnprintf
// never writes past it and always terminates it.
#define FORMAT_BOX_MESSAGE(buffer, format) \
    do \
    { \
        char translated_format[MESSAGE_BUFFER_SIZE]; \
        const char *used_format = translate_message(format, translated_format, sizeof translated_format); \
        va_list arguments; \
        va_start(arguments, format); \
        vsnprintf(buffer, MESSAGE_BUFFER_SIZE, used_format, arguments); \
        va_end(arguments); \
    } while (0)

const translated_message translated_messages[] =
{
    { "Failed to find the application-data folder: the controller bindings cannot be kept", IDS_BOX_NO_APP_DATA_FOLDER },
    { "The path of the controller data file is too long (at most %d characters): \"%s\"", IDS_BOX_DATA_FILE_PATH_TOO_LONG },
    { "Failed to write to \"%s\": %s", IDS_BOX_WRITE_FAILED },
    { "Failed to keep \"%s\" as \"%s\": %s", IDS_BOX_BACKUP_FAILED },
    { "Error in controller data file: \"%s\"", IDS_BOX_DATA_FILE_ERROR },
    { "Error in controller data file: \"%s\" (action list isn't correct)", IDS_BOX_DATA_FILE_ACTIONS },
    { "Failed to read \"%s\": %s", IDS_BOX_READ_FAILED },
    { RUN_GAME_FAILED_TEXT, IDS_BOX_RUN_GAME_FAILED },
    // The settings store's
    { SETTINGS_NOT_WRITTEN_TEXT, IDS_BOX_SETTINGS_NOT_WRITTEN },
    { SETTINGS_NOT_WRITTEN_AT_CLOSE_TEXT, IDS_BOX_SETTINGS_NOT_WRITTEN_AT_CLOSE },
    { "The launcher keeps the bindings and tries again at the next change, and when it closes or starts the game.",
      IDS_BOX_TRIED_AGAIN },
    { "The game starts with the bindings that the file held before.",
      IDS_BOX_GAME_STARTS_WITHOUT },
    { "The launcher closes without saving the changes to the bindings.",
      IDS_BOX_CLOSES_WITHOUT },
    { "The file is left as it is.",
      IDS_BOX_LEFT_AS_IT_IS },
    { "The file that could not be read is kept as \"%s\".",
      IDS_BOX_UNREAD_KEPT },
    { "The file that another program changed is kept as \"%s\".",
      IDS_BOX_CHANGED_KEPT },
    { "It takes the place of the oldest of the nine backups.",
      IDS_BOX_OLDEST_BACKUP },
    { "The damaged file is kept as \"%s\".",
      IDS_BOX_DAMAGED_KEPT },
    { "What could not be read gets the default bindings.",
      IDS_BOX_DEFAULTS_FOR_UNREAD },
    { "The launcher writes the bindings it had.",
      IDS_BOX_BINDINGS_KEPT },
    { "Until it can be read the launcher shows the default bindings; it reads the file again before it saves a change.",
      IDS_BOX_READ_AGAIN_START },
    { "The launcher keeps the bindings it had and reads the file again before it saves a change.",
      IDS_BOX_READ_AGAIN_OPEN },
    { "The launcher tries again to keep it before it saves a change.",
      IDS_BOX_KEEP_AGAIN },
    { "\"%s\" is read-only, so the launcher does not change it: the changes to the bindings are not saved. Clear its read-only attribute to save them.",
      IDS_BOX_READ_ONLY },
};
const int NUM_TRANSLATED_MESSAGES = (int) (sizeof translated_messages / sizeof translated_messages[0]);

// The string library of the player's language, once one is loaded.
static HINSTANCE message_library = NULL;

void set_message_library(HINSTANCE library)
{
    message_library = library;
}

const char *translate_message(const char *text, char *buffer, int buffer_size)
{
    if (!message_library)
        return text;
    for (int i = 0; i < NUM_TRANSLATED_MESSAGES; i++)
        if (strcmp(text, translated_messages[i].english) == 0)
        {
            buffer[0] = '\0';
            // A library without the text leaves the English.
            return LoadStringA(message_library, translated_messages[i].string_id, buffer, buffer_size) > 0 ? buffer
                                                                                                            : text;
        }
    return text;
}

// Every box is titled with the launcher's caption, in the player's language.
static const char *box_caption(char *buffer, int buffer_size)
{
    if (message_library && LoadStringA(message_library, IDS_MAIN_CAPTION, buffer, buffer_size) > 0)
        return buffer;
    return MAIN_WINDOW_CAPTION;
}

void break_long_runs(const char *text, char *buffer, size_t buffer_size)
{
    size_t length = 0;
    size_t run = 0;
    // Where the current run may break: just after its last backslash.
    size_t break_at = 0;
    for (const char *c = text; *c && length + 2 < buffer_size; c++)
    {
        buffer[length++] = *c;
        if (*c == ' ' || *c == '\n' || *c == '\t')
        {
            run = 0;
            break_at = 0;
            continue;
        }
        run++;
        if (*c == '\\' && run < LONGEST_BOX_RUN)
            break_at = length;
        if (run >= LONGEST_BOX_RUN)
        {
            if (break_at)
            {
                memmove(buffer + break_at + 1, buffer + break_at, length - break_at);
                buffer[break_at] = '\n';
                length++;
                run = length - break_at - 1;
            }
            else
            {
                buffer[length++] = '\n';
                run = 0;
            }
            break_at = 0;
        }
    }
    buffer[length] = '\0';
}

struct window_search
{
    bool (*wanted)(HWND window);
    HWND *windows;
    int max_count;
    int count;
};

static BOOL CALLBACK keep_wanted_window(HWND window, LPARAM lparam)
{
    window_search *search = (window_search *) lparam;
    if (search->count < search->max_count && search->wanted(window))
        search->windows[search->count++] = window;
    return TRUE;
}

int find_windows(bool this_thread_only, bool (*wanted)(HWND window), HWND *windows, int max_count)
{
    window_search search = { wanted, windows, max_count, 0 };
    if (this_thread_only)
        EnumThreadWindows(GetCurrentThreadId(), keep_wanted_window, (LPARAM) &search);
    else
        EnumWindows(keep_wanted_window, (LPARAM) &search);
    return search.count;
}

// The launcher's windows that a box disables.
#define MAX_DISABLED_WINDOWS 16

static bool shown_and_enabled(HWND window)
{
    return IsWindowVisible(window) && IsWindowEnabled(window);
}

void set_start_up_gate(void (*gate)(void))
{
    start_up_gate = gate;
}

void pass_start_up_gate(void)
{
    // Forgotten first: it may show a box of its own.
    void (*gate)(void) = start_up_gate;
    start_up_gate = NULL;
    if (gate)
        gate();
}

void set_before_box_function(void (*before_box)(void))
{
    before_box_function = before_box;
}

void set_box_watcher(void (*watcher)(void))
{
    box_watcher = watcher;
}

static int box_depth = 0;
static int running_boxes = 0;

bool message_box_up(void)
{
    return box_depth > 0;
}

bool message_box_running(void)
{
    return running_boxes > 0;
}

int show_message_box(HWND owner, const char *text, const char *caption, UINT type)
{
    pass_start_up_gate();
    if (before_box_function)
        before_box_function();
    // A box without an owner, even a system-modal one, disables nothing: a
    // click on a tab or on "Run Game" behind it would still act, in the
    // middle of whatever the box interrupted.
    HWND active = GetActiveWindow();
    char translated_text[MESSAGE_BUFFER_SIZE];
    char shown_text[2 * MESSAGE_BUFFER_SIZE];
    // A path has no spaces to wrap at: a long one would make the box wider
    // than the screen.
    break_long_runs(translate_message(text, translated_text, sizeof translated_text), shown_text,
                    sizeof shown_text);
    char caption_buffer[256];
    if (!caption || !*caption)
        caption = box_caption(caption_buffer, sizeof caption_buffer);
    HWND disabled[MAX_DISABLED_WINDOWS];
    int disabled_count = find_windows(true, shown_and_enabled, disabled, MAX_DISABLED_WINDOWS);
    for (int i = 0; i < disabled_count; i++)
        EnableWindow(disabled[i], FALSE);
    running_boxes++;
    // The pads answer every box, one of a capture too.
    box_depth++;
    if (box_watcher)
        box_watcher();
    int result = MessageBoxA(owner, shown_text, caption, type);
    box_depth--;
    if (box_watcher)
        box_watcher();
    running_boxes--;
    for (int i = 0; i < disabled_count; i++)
        EnableWindow(disabled[i], TRUE);
    // The system found no enabled window to activate when the box closed.
    if (active && IsWindow(active) && IsWindowEnabled(active))
        SetForegroundWindow(active);
    return result;
}

static int show_box(HWND owner, const char *text)
{
    return show_message_box(owner, text, NULL, MB_SYSTEMMODAL | MB_ICONWARNING);
}

int warning_box(const char *format, ...)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    FORMAT_BOX_MESSAGE(buffer, format);
    return show_box(NULL, buffer);
}

int owned_warning_box(HWND owner, const char *format, ...)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    FORMAT_BOX_MESSAGE(buffer, format);
    return show_box(owner, buffer);
}

// More than a start-up ever finds; any further ones go to the debugger.
#define MAX_QUEUED_WARNINGS 8
static char queued_warnings[MAX_QUEUED_WARNINGS][MESSAGE_BUFFER_SIZE];
static int queued_warning_count = 0;

void queue_warning(const char *format, ...)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    FORMAT_BOX_MESSAGE(buffer, format);
    if (queued_warning_count == MAX_QUEUED_WARNINGS)
    {
        char line[MESSAGE_BUFFER_SIZE];
        snprintf(line, sizeof line, "Warning left out: %s", buffer);
        OutputDebugStringA(line);
        OutputDebugStringA("\n");
        return;
    }
    memcpy(queued_warnings[queued_warning_count++], buffer, sizeof buffer);
}

void format_box_text(char *buffer, size_t buffer_size, const char *format, va_list arguments)
{
    char translated_format[MESSAGE_BUFFER_SIZE];
    const char *used_format = translate_message(format, translated_format, sizeof translated_format);
    vsnprintf(buffer, buffer_size, used_format, arguments);
}

void show_queued_warnings(void)
{
    // Taken off the queue first: what a box's loop queues waits for the
    // next call.
    int count = queued_warning_count;
    char shown[MAX_QUEUED_WARNINGS][MESSAGE_BUFFER_SIZE];
    memcpy(shown, queued_warnings, sizeof shown);
    queued_warning_count = 0;
    for (int i = 0; i < count; i++)
        show_box(NULL, shown[i]);
}

static BOOL CALLBACK disable_window(HWND window, LPARAM)
{
    EnableWindow(window, FALSE);
    return TRUE;
}

void fatal_error(const char *format, ...)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    FORMAT_BOX_MESSAGE(buffer, format);
    // The box has no owner: without this a click behind it (on "Run Game",
    // say) would still save and start the game.
    EnumThreadWindows(GetCurrentThreadId(), disable_window, 0);
    show_box(NULL, buffer);
    // A failure inside the clean-up must not start it again.
    if (!release_all_running)
        release_all();
    // Non-zero: whoever started the launcher must see that it failed.
    ExitProcess(FATAL_EXIT_CODE);
}

void set_shut_down_function(void (*shut_down)(void))
{
    shut_down_function = shut_down;
}

void release_all(void)
{
    release_all_running = true;
    if (shut_down_function)
        shut_down_function();
}

// Text files of the controller data: whole-file reading with the game's
// line ends, shared with the default database reader, and the controller
// data file "ctrllers.dat", which this unit finds, reads into the store and
// writes from it. Window-less.
#include "ctrl_file.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "files.h"
#include "ctrl_names.h"

#define LINE_BUFFER_SIZE 256
#define NAME_SIZE 128

static const char *const KEYBOARD_PLAYER_GUID_TEXT = "\"0000000000,00000,0000,000,0,00,00,00,00,0,0\":-1";

// ---- Text files

int load_file_bytes(const char *path, text_file_data *text)
{
    text->data = NULL;
    text->size = 0;
    text->position = 0;
    text->error = 0;
    FILE *file = open_file(path, "rb");
    if (!file)
    {
        text->error = last_file_error();
        return 0;
    }
    size_t capacity = 0;
    int ok = 1;
    for (;;)
    {
        if (text->size == capacity)
        {
            capacity = capacity ? capacity * 2 : 16384;
            char *grown = (char *) realloc(text->data, capacity);
            ASSERT (grown);
            text->data = grown;
        }
        size_t count = fread(text->data + text->size, 1, capacity - text->size, file);
        text->size += count;
        if (count == 0)
        {
            ok = !ferror(file);
            break;
        }
    }
    int error = ok ? 0 : last_file_error();
    fclose(file);
    if (!ok)
    {
        free_text_file(text);
        text->error = error;
    }
    return ok;
}

void make_line_ends_lf(text_file_data *text)
{
    // The game opens its files in text mode, where CR LF reads as LF and a
    // lone CR stays.
    char *data = text->data;
    size_t size = text->size;
    char *carriage_return = size ? (char *) memchr(data, '\r', size) : NULL;
    if (!carriage_return)
        return;
    size_t kept = (size_t) (carriage_return - data);
    for (size_t i = kept; i < size; i++)
        if (!(data[i] == '\r' && i + 1 < size && data[i + 1] == '\n'))
            data[kept++] = data[i];
    text->size = kept;
}

void free_text_file(text_file_data *text)
{
    free(text->data);
    text->data = NULL;
    text->size = 0;
    text->position = 0;
}

int read_text_line(text_file_data *text, char *buffer, int buffer_size)
{
    int length = 0;
    while (length < buffer_size - 1 && text->position < text->size)
    {
        char c = text->data[text->position++];
        buffer[length++] = c;
        if (c == '\n')
            break;
    }
    buffer[length] = '\0';
    return length > 0;
}

// White space as a scanf format directive sees it.
static int is_format_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static void skip_white_space(text_file_data *text)
{
    while (text->position < text->size && is_format_space(text->data[text->position]))
        text->position++;
}

// Reads a brace the way fscanf with "{\n" or "\t}\n\n" does: optional white
// space before it (only where the format starts with white space), the
// brace only if it is the next character, then all white space after it.
static void skip_brace(text_file_data *text, int skip_leading_space, char brace)
{
    if (skip_leading_space)
        skip_white_space(text);
    if (text->position < text->size && text->data[text->position] == brace)
    {
        text->position++;
        skip_white_space(text);
    }
}

// ---- Data file

// Left as it is until the player changes something; set by the reading.
static int controller_data_file_held = 0;
unread_map_actions controller_file_unread = { 0, NULL, -1 };

static void note_unread_actions(int player_index, joystick_action_map *joystick_map, int first_action)
{
    controller_file_unread.player_index = player_index;
    controller_file_unread.joystick_map = joystick_map;
    controller_file_unread.first_action = first_action;
}

// The longest suffix the backups add: ".bak9".
#define BACKUP_SUFFIX_ROOM 5
#define MAX_BACKUPS 9

// The whole path, however long, for the messages; "" without an
// application-data folder.
static void build_data_file_path(char *buffer, size_t buffer_size)
{
    char folder[1024];
    if (get_app_data_folder(folder, sizeof folder))
        snprintf(buffer, buffer_size, "%s\\Ostrelle\\ctrllers.dat", folder);
    else
        buffer[0] = '\0';
}

int get_controller_data_file_path(char *buffer, size_t buffer_size)
{
    char path[1100];
    build_data_file_path(path, sizeof path);
    size_t length = strlen(path);
    if (length == 0 || length >= buffer_size || length + BACKUP_SUFFIX_ROOM > LONGEST_PATH)
    {
        buffer[0] = '\0';
        return 0;
    }
    snprintf(buffer, buffer_size, "%s", path);
    char *file_name = strrchr(buffer, '\\');
    *file_name = '\0';
    make_directory(buffer);
    *file_name = '\\';
    return 1;
}

// At the reading, once per start: the bindings then live in memory only.
static void warn_about_path(void)
{
    char path[1100];
    build_data_file_path(path, sizeof path);
    if (!path[0])
        queue_warning("Failed to find the application-data folder: the controller bindings cannot be kept");
    else
        queue_warning("The path of the controller data file is too long (at most %d characters): \"%s\"",
                    LONGEST_PATH - BACKUP_SUFFIX_ROOM, path);
}

static void format_guid(char *buffer, size_t buffer_size, const GUID *guid)
{
    snprintf(buffer, buffer_size, "%lu,%hu,%hu,%d,%d,%d,%d,%d,%d,%d,%d",
             (unsigned long) guid->Data1, (unsigned short) guid->Data2, (unsigned short) guid->Data3,
             guid->Data4[0], guid->Data4[1], guid->Data4[2], guid->Data4[3],
             guid->Data4[4], guid->Data4[5], guid->Data4[6], guid->Data4[7]);
}

// Neither reader can take back an empty name, one with a double quote, or
// one with a line break or another control character, as a badly made or
// hostile device may report.
static void writable_device_name(char *buffer, size_t buffer_size, const char *device_name)
{
    snprintf(buffer, buffer_size, "%s", device_name[0] ? device_name : "Game Controller");
    for (char *c = buffer; *c; c++)
        if (*c == '"')
            *c = '\'';
        else if ((unsigned char) *c < 0x20 || *c == 0x7F)
            *c = ' ';
}

// The bytes of the file, built in memory so that they can be compared
// with the file's before anything is written.
struct text_output
{
    char *data;
    size_t size;
    size_t capacity;
};

// The store's bytes when the file was last left as it is.
static text_output held_store_bytes;

// The file as the launcher last read or wrote it: another program's (or
// the player's own) change since then is told from it. Not present while
// the file holds what the launcher has not kept (it could not be read, or
// a damaged file could not be kept).
static text_output known_file_bytes;
static int known_file_present = 0;

// The file could not be read: it is read again before anything replaces
// it, or kept (renamed to a backup name) when it still cannot be.
static int file_unread = 0;
// The store is not on the disk: a write failed, or was left out (a
// read-only file); the next change, "OK", "Run Game" and the end try again.
static int write_due = 0;
// The player was told that the file is read-only.
static int read_only_told = 0;
// The store as it was before a reading while the launcher is open; a file
// found damaged then does not replace it.
static text_output set_aside_bytes;

static void copy_bytes(text_output *output, const char *data, size_t size)
{
    free(output->data);
    *output = text_output();
    output->data = (char *) malloc(size ? size : 1);
    ASSERT (output->data);
    memcpy(output->data, data, size);
    output->size = output->capacity = size;
}

static void know_file_bytes(const char *data, size_t size)
{
    known_file_present = data != NULL;
    if (data)
        copy_bytes(&known_file_bytes, data, size);
    else
    {
        free(known_file_bytes.data);
        known_file_bytes = text_output();
    }
}

// The store that all of the above belongs to: a new one has nothing read
// from the file to keep, nothing held or due.
static unsigned int known_store_generation = 0;

static void follow_store(void)
{
    if (known_store_generation == controller_store_generation)
        return;
    known_store_generation = controller_store_generation;
    controller_data_file_held = 0;
    file_unread = 0;
    write_due = 0;
    read_only_told = 0;
    know_file_bytes(NULL, 0);
    free(held_store_bytes.data);
    held_store_bytes = text_output();
    free(set_aside_bytes.data);
    set_aside_bytes = text_output();
}

static void hold_controller_data_file(void)
{
    controller_data_file_held = 1;
    // Whatever is there now is not the launcher's: a write keeps it first.
    know_file_bytes(NULL, 0);
    free(held_store_bytes.data);
    held_store_bytes = text_output();
}

static void append_text(text_output *output, const char *format, ...) __attribute__((format(printf, 2, 3)));

static void append_text(text_output *output, const char *format, ...)
{
    for (;;)
    {
        size_t room = output->capacity - output->size;
        va_list arguments;
        va_start(arguments, format);
        int length = vsnprintf(output->data ? output->data + output->size : NULL, room, format, arguments);
        va_end(arguments);
        ASSERT (length >= 0);
        if ((size_t) length < room)
        {
            output->size += (size_t) length;
            return;
        }
        size_t capacity = output->capacity ? output->capacity * 2 : 8192;
        while (capacity - output->size <= (size_t) length)
            capacity *= 2;
        char *grown = (char *) realloc(output->data, capacity);
        ASSERT (grown);
        output->data = grown;
        output->capacity = capacity;
    }
}

// The file is written in binary with CR LF line ends, so that every build
// writes the bytes that the game's text-mode reader expects.
static void write_player(text_output *output, int player_index)
{
    char guid_text[80];
    if (players_joystick[player_index])
    {
        format_guid(guid_text, sizeof guid_text, &players_joystick[player_index]->instance_guid);
        append_text(output, "PLAYER %u:\"%s\":%d\r\n", (unsigned int) (player_index + 1), guid_text,
                    (int) players_joystick[player_index]->controller_type);
    }
    else
        append_text(output, "PLAYER %u:%s\r\n", (unsigned int) (player_index + 1), KEYBOARD_PLAYER_GUID_TEXT);

    unsigned int num_joysticks = get_num_joysticks(player_index);
    append_text(output, "{\r\n\tJOYSTICK MAPPINGS:%u\r\n\t{\r\n", num_joysticks);
    unsigned int joystick_count = 0;
    for (joystick_action_map *map = first_joystick_action_map(player_index); map; map = map->next)
    {
        joystick_count++;
        char instance_text[80], product_text[80], type_text[16], name[256];
        format_guid(instance_text, sizeof instance_text, &map->instance_guid);
        format_guid(product_text, sizeof product_text, &map->product_guid);
        snprintf(type_text, sizeof type_text, "%d", (int) map->controller_type);
        writable_device_name(name, sizeof name, map->device_name);
        // The readers take at most 255 characters of a line, its line end
        // included; a longer name is cut so that the line still fits.
        size_t rest = strlen("\t\tGUID:\"\":\"\":\"\":\n") + strlen(instance_text) + strlen(product_text)
                      + strlen(type_text);
        if (rest + strlen(name) > LINE_BUFFER_SIZE - 1)
            name[LINE_BUFFER_SIZE - 1 - rest] = '\0';
        append_text(output, "\t\tGUID:\"%s\":", instance_text);
        append_text(output, "\"%s\":\"%s\":%s\r\n\t\t{\r\n", product_text, name, type_text);
        for (int a = 0; a < NUM_JOYSTICK_ACTIONS; a++)
        {
            const action_mapping *action = &map->actions[a];
            // A code with no name (none is ever read from a file) is
            // written unbound; the name lookup has warned.
            const char *control = action->mapping_code == MAPPING_CODE_UNMAPPED ? NULL
                : get_english_joystick_control_name(action->mapping_code, action->button_index);
            if (control)
                append_text(output, "\t\t\t\"%s\"=\"%s\"=%d:%d\r\n", joystick_actions[a].action_name, control,
                            (int) action->mapping_code, (int) action->button_index);
            else
                append_text(output, "\t\t\t\"%s\"=\"%s\"=-1:-1\r\n", joystick_actions[a].action_name, "UNMAPPED");
        }
        append_text(output, "\t\t}\r\n");
    }
    ASSERT (joystick_count == num_joysticks);

    append_text(output, "\t}\r\n\r\n\tKEYBOARD MAPPINGS:\r\n\t{\r\n");
    const action_mapping *keyboard_map = get_keyboard_action_map(player_index, NULL);
    for (int a = 0; a < NUM_KEYBOARD_ACTIONS; a++)
    {
        const action_mapping *action = &keyboard_map[a];
        if (action->control_name[0])
            append_text(output, "\t\t\"%s\"=\"%s\"=%d:%d\r\n", keyboard_actions[a].action_name, action->control_name,
                        (int) action->mapping_code, (int) action->button_index);
        else
            append_text(output, "\t\t\"%s\"=\"%s\"=-1:-1\r\n", keyboard_actions[a].action_name, "UNMAPPED");
    }
    append_text(output, "\t}\r\n}\r\n\r\n");
}

// The file, both players in turn, as it would be written now.
static text_output store_bytes(void)
{
    text_output bytes = {};
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
        write_player(&bytes, player_index);
    return bytes;
}

static int same_bytes(const char *a, size_t a_size, const char *b, size_t b_size)
{
    return a_size == b_size && (a_size == 0 || memcmp(a, b, a_size) == 0);
}

// The backup names in turn: ".bak", ".bak2" up to ".bak9".
static void backup_name(char *buffer, size_t buffer_size, const char *path, int n)
{
    if (n == 1)
        snprintf(buffer, buffer_size, "%s.bak", path);
    else
        snprintf(buffer, buffer_size, "%s.bak%d", path, n);
}

// Writes bytes to target through the one temporary name, which takes the
// target's place only when whole: a failure (a full disk, a kill) leaves
// the target as it was and nothing else. error: the system's code.
static int write_whole_file(const char *path, const char *target, const char *data, size_t size, int *error)
{
    char new_path[CONTROLLER_PATH_SIZE + 8];
    snprintf(new_path, sizeof new_path, "%s.new", path);
    *error = 0;
    FILE *file = open_file(new_path, "wb");
    if (!file)
    {
        *error = last_file_error();
        return 0;
    }
    int ok = fwrite(data, 1, size, file) == size && !ferror(file);
    if (!ok)
        *error = last_file_error();
    if (!flush_file_to_disk(file) && ok)
    {
        *error = last_file_error();
        ok = 0;
    }
    if (fclose(file) != 0 && ok)
    {
        *error = last_file_error();
        ok = 0;
    }
    if (ok && !replace_file(new_path, target))
    {
        *error = last_file_error();
        ok = 0;
    }
    if (!ok)
        // What was written, if anything, is of no use to anyone.
        delete_file(new_path);
    return ok;
}

// Where the file is to be kept: the backup that holds these bytes already
// (then *already is 1), else the first free name, else the oldest backup,
// which gives way (*made_room). A backup that cannot be read counts as
// taken.
static void find_backup_name(const char *path, const text_file_data *file, char *backup_path, size_t backup_size,
                             int *already, int *made_room)
{
    *already = 0;
    *made_room = 0;
    long long oldest_time = 0;
    int oldest = 0;
    for (int n = 1; n <= MAX_BACKUPS; n++)
    {
        backup_name(backup_path, backup_size, path, n);
        text_file_data backup;
        if (load_file_bytes(backup_path, &backup))
        {
            int same = file && same_bytes(backup.data, backup.size, file->data, file->size);
            free_text_file(&backup);
            if (same)
            {
                *already = 1;
                return;
            }
        }
        else if (file_error_is_absent(backup.error))
            return;
        long long time = 0;
        if (file_write_time(backup_path, &time) && (!oldest || time < oldest_time))
        {
            oldest = n;
            oldest_time = time;
        }
    }
    *made_room = 1;
    backup_name(backup_path, backup_size, path, oldest ? oldest : 1);
}

// Keeps the file (its bytes, or the file itself by renaming when it could
// not be read) under a backup name; 1 when it is kept. backup_path names
// the backup, or the one that could not be made.
static int keep_backup(const char *path, const text_file_data *file, char *backup_path, size_t backup_size,
                       int *made_room, int *error)
{
    int already = 0;
    *error = 0;
    find_backup_name(path, file, backup_path, backup_size, &already, made_room);
    if (already)
        return 1;
    if (file)
        return write_whole_file(path, backup_path, file->data, file->size, error);
    if (replace_file(path, backup_path))
        return 1;
    *error = last_file_error();
    return 0;
}

// Adds a text of translated_messages, in the player's language, to a
// box's text of MESSAGE_BUFFER_SIZE characters, after separator.
static void add_part(char *text, const char *separator, const char *format, ...) __attribute__((format(printf, 3, 4)));

static void add_part(char *text, const char *separator, const char *format, ...)
{
    char part[MESSAGE_BUFFER_SIZE];
    va_list arguments;
    va_start(arguments, format);
    format_box_text(part, sizeof part, format, arguments);
    va_end(arguments);
    size_t length = strlen(text);
    snprintf(text + length, MESSAGE_BUFFER_SIZE - length, "%s%s", text[0] ? separator : "", part);
}

// What a write is for, which says what a failure means.
enum
{
    // The launcher's own write (start-up, a listing): a held file waits.
    WRITE_OWN,
    // A change of the player's.
    WRITE_CHANGE,
    // The last try before the game starts, or before the launcher ends.
    WRITE_BEFORE_GAME,
    WRITE_BEFORE_END,
};

#define RETRY_TEXT \
    "The launcher keeps the bindings and tries again at the next change, and when it closes or starts the game."

// The failure, then what it means.
static void queue_failure(char *what, int purpose)
{
    add_part(what, "\n\n", purpose == WRITE_BEFORE_GAME ? "The game starts with the bindings that the file held before."
                                : purpose == WRITE_BEFORE_END ? "The launcher closes without saving the changes to the bindings."
                                : RETRY_TEXT);
    queue_warning("%s", what);
}

// Writes the store to the file; anything there that the launcher does not
// have is kept first, and nothing is written when it cannot be. 1 when the
// file holds the store.
static int save_store(const char *path, const text_output *bytes, int purpose)
{
    text_file_data file;
    int readable = load_file_bytes(path, &file);
    int absent = !readable && file_error_is_absent(file.error);
    int read_error = readable ? 0 : file.error;
    // A start with nothing changed (the common case) touches nothing on
    // the disk: no new file, no flush, no replacement.
    if (readable && same_bytes(file.data, file.size, bytes->data, bytes->size))
    {
        free_text_file(&file);
        know_file_bytes(bytes->data, bytes->size);
        write_due = 0;
        controller_data_file_held = 0;
        file_unread = 0;
        return 1;
    }
    if (controller_data_file_held && purpose == WRITE_OWN)
    {
        if (readable)
            free_text_file(&file);
        copy_bytes(&held_store_bytes, bytes->data, bytes->size);
        debug_print("\"%s\" is left as it is until a binding changes", path);
        return 0;
    }
    // The player's own choice to keep the file: neither Windows nor a
    // program of his may replace it.
    if (!absent && file_is_read_only(path))
    {
        if (readable)
            free_text_file(&file);
        write_due = 1;
        if (purpose == WRITE_CHANGE && !read_only_told)
        {
            read_only_told = 1;
            queue_warning("\"%s\" is read-only, so the launcher does not change it: the changes to the bindings are "
                          "not saved. Clear its read-only attribute to save them.", path);
        }
        return 0;
    }
    int other = !absent && (!readable || !known_file_present
                            || !same_bytes(file.data, file.size, known_file_bytes.data, known_file_bytes.size));
    if (other)
    {
        char backup_path[CONTROLLER_PATH_SIZE + 8];
        int made_room = 0, error = 0;
        int kept = keep_backup(path, readable ? &file : NULL, backup_path, sizeof backup_path, &made_room, &error);
        char what[MESSAGE_BUFFER_SIZE] = "", reason[256];
        if (!kept)
        {
            if (readable)
                free_text_file(&file);
            write_due = 1;
            file_error_text(readable ? error : read_error, reason, sizeof reason);
            if (readable)
                add_part(what, "", "Failed to keep \"%s\" as \"%s\": %s", path, backup_path, reason);
            else
                add_part(what, "", "Failed to read \"%s\": %s", path, reason);
            add_part(what, "\n\n", "The file is left as it is.");
            queue_failure(what, purpose);
            return 0;
        }
        // Said whenever the player could not know where his file went.
        if (!readable || file_unread || made_room)
        {
            add_part(what, "", !readable || file_unread ? "The file that could not be read is kept as \"%s\"."
                                                         : "The file that another program changed is kept as \"%s\".",
                     backup_path);
            if (made_room)
                add_part(what, " ", "It takes the place of the oldest of the nine backups.");
            queue_warning("%s", what);
        }
    }
    if (readable)
        free_text_file(&file);
    int error = 0;
    if (!write_whole_file(path, path, bytes->data, bytes->size, &error))
    {
        write_due = 1;
        char what[MESSAGE_BUFFER_SIZE] = "", reason[256];
        file_error_text(error, reason, sizeof reason);
        add_part(what, "", "Failed to write to \"%s\": %s", path, reason);
        queue_failure(what, purpose);
        // Kept now: written over later, it is no longer the launcher's.
        if (other)
            know_file_bytes(NULL, 0);
        return 0;
    }
    know_file_bytes(bytes->data, bytes->size);
    write_due = 0;
    controller_data_file_held = 0;
    file_unread = 0;
    return 1;
}

static int write_for(int purpose)
{
    ASSERT (controller_database_initialised);
    char path[CONTROLLER_PATH_SIZE];
    if (!get_controller_data_file_path(path, sizeof path))
    {
        debug_print("No path for the controller data file: nothing written");
        return 1;
    }
    text_output bytes = store_bytes();
    int written = 1;
    // Nothing changed after all (a Configuration window closed without an
    // edit, the choice made again): a held file stays as it is.
    if (!(controller_data_file_held && !write_due && purpose != WRITE_OWN && held_store_bytes.data
          && same_bytes(bytes.data, bytes.size, held_store_bytes.data, held_store_bytes.size)))
        written = save_store(path, &bytes, purpose);
    free(bytes.data);
    return written;
}

void write_controller_data_file(void)
{
    follow_store();
    write_for(WRITE_OWN);
}

void write_changed_controller_data_file(void)
{
    follow_store();
    write_for(WRITE_CHANGE);
    show_queued_warnings();
}

int write_due_controller_data_file(int game_starts)
{
    follow_store();
    if (!write_due || !controller_database_initialised)
        return 1;
    int written = write_for(game_starts ? WRITE_BEFORE_GAME : WRITE_BEFORE_END);
    show_queued_warnings();
    return written;
}

int controller_data_file_changed(void)
{
    follow_store();
    char path[CONTROLLER_PATH_SIZE];
    if (!get_controller_data_file_path(path, sizeof path))
        return 0;
    text_file_data file;
    int readable = load_file_bytes(path, &file);
    int changed;
    // Held, it is read again only once it can be read, and only while the
    // player has changed nothing that its reading would undo.
    if (controller_data_file_held)
        changed = file_unread && !write_due && readable;
    else if (!readable)
        // Gone since, or no longer readable: the reading says which.
        changed = known_file_present || !file_error_is_absent(file.error);
    else
        changed = !known_file_present || !same_bytes(file.data, file.size, known_file_bytes.data,
                                                     known_file_bytes.size);
    if (readable)
        free_text_file(&file);
    return changed;
}

int controller_data_file_readable_again(void)
{
    follow_store();
    return controller_data_file_held && file_unread && controller_data_file_changed();
}

void set_aside_controller_store(void)
{
    follow_store();
    free(set_aside_bytes.data);
    set_aside_bytes = store_bytes();
}

// The first fault of the reading, told once the damaged file is kept.
static char damage_text[MESSAGE_BUFFER_SIZE];

static void note_damage(const char *format, const char *path)
{
    damage_text[0] = '\0';
    add_part(damage_text, "", format, path);
}

// A field of text up to the next double quote, as scanf's %[^"] takes it
// (at least one character), but kept to the buffer's size and the rest of
// the field passed over. A field also ends at the line end, which could
// not be written back inside a line. Gives where the field ends, or NULL
// when it is empty.
static const char *read_quoted_field(const char *text, char *buffer, size_t buffer_size)
{
    size_t length = strcspn(text, "\"\n");
    if (length == 0)
        return NULL;
    size_t kept = length < buffer_size - 1 ? length : buffer_size - 1;
    memcpy(buffer, text, kept);
    buffer[kept] = '\0';
    return text + length;
}

static const char *skip_literal(const char *text, const char *literal)
{
    size_t length = strlen(literal);
    return text && strncmp(text, literal, length) == 0 ? text + length : NULL;
}

// Takes one action line, "\t\t\"%[^\"]\"=\"%[^\"]\"=%d:%d", into action;
// 0 when its action text is not expected_name. The leading tabs match any
// white space, as in a scanf format, so keyboard and joystick lines read
// alike. Fields end early like scanf's and are cut to 127 characters.
static int read_action_line(const char *line, const char *expected_name, action_mapping *action)
{
    char action_text[NAME_SIZE] = "";
    char control_text[NAME_SIZE] = "";
    int mapping_code = MAPPING_CODE_UNMAPPED;
    int button_index = -1;
    const char *text = line;
    while (is_format_space(*text))
        text++;
    text = skip_literal(text, "\"");
    if (text)
        text = read_quoted_field(text, action_text, sizeof action_text);
    text = skip_literal(text, "\"=\"");
    if (text)
        text = read_quoted_field(text, control_text, sizeof control_text);
    text = skip_literal(text, "\"=");
    if (text)
        sscanf(text, "%d:%d", &mapping_code, &button_index);

    if (strcmp(action_text, expected_name) != 0)
        return 0;
    if (strcmp(control_text, "UNMAPPED") == 0)
        unbind_action(action);
    else if (mapping_code < MAPPING_CODE_UNMAPPED || mapping_code > BUTTON)
    {
        // No control has this code, and no name could be written for it.
        debug_print("Unknown mapping_code %d for \"%s\" in controller data file, left unmapped", mapping_code,
                    expected_name);
        unbind_action(action);
    }
    else
    {
        snprintf(action->control_name, sizeof action->control_name, "%s", control_text);
        action->mapping_code = mapping_code;
        action->button_index = button_index;
    }
    return 1;
}

// Every key binding has the code BUTTON; another code in a keyboard line
// (a hand-edited file) names no key.
static void unbind_unless_key(action_mapping *action, const char *action_name)
{
    if (action->mapping_code == BUTTON || (action->mapping_code == MAPPING_CODE_UNMAPPED && !action->control_name[0]))
        return;
    debug_print("Mapping_code %d for the key of \"%s\" in controller data file, left unmapped",
                (int) action->mapping_code, action_name);
    unbind_action(action);
}

// Reads one device block; 0 on a format fault (already reported).
static int read_joystick_map(text_file_data *text, const char *path, int player_index)
{
    char line[LINE_BUFFER_SIZE];
    read_text_line(text, line, sizeof line);
    unsigned long instance_data1 = 0, product_data1 = 0;
    unsigned short instance_data2 = 0, instance_data3 = 0, product_data2 = 0, product_data3 = 0;
    int instance_data4[8] = {}, product_data4[8] = {};
    char device_name[256] = "";
    int controller_type = 0;
    int count = sscanf(line,
        "\t\tGUID:\"%lu,%hu,%hu,%d,%d,%d,%d,%d,%d,%d,%d\":\"%lu,%hu,%hu,%d,%d,%d,%d,%d,%d,%d,%d\":\"%255[^\"]\":%d",
        &instance_data1, &instance_data2, &instance_data3,
        &instance_data4[0], &instance_data4[1], &instance_data4[2], &instance_data4[3],
        &instance_data4[4], &instance_data4[5], &instance_data4[6], &instance_data4[7],
        &product_data1, &product_data2, &product_data3,
        &product_data4[0], &product_data4[1], &product_data4[2], &product_data4[3],
        &product_data4[4], &product_data4[5], &product_data4[6], &product_data4[7],
        device_name, &controller_type);
    if (count != 24)
    {
        note_damage("Error in controller data file: \"%s\"", path);
        return 0;
    }
    // The map is added only for a whole device line, so a damaged line
    // leaves no nameless device behind.
    joystick_action_map *map = add_joystick_action_map(player_index);
    map->instance_guid.Data1 = (uint32_t) instance_data1;
    map->instance_guid.Data2 = instance_data2;
    map->instance_guid.Data3 = instance_data3;
    map->product_guid.Data1 = (uint32_t) product_data1;
    map->product_guid.Data2 = product_data2;
    map->product_guid.Data3 = product_data3;
    for (int i = 0; i < 8; i++)
    {
        map->instance_guid.Data4[i] = (uint8_t) instance_data4[i];
        map->product_guid.Data4[i] = (uint8_t) product_data4[i];
    }
    snprintf(map->device_name, sizeof map->device_name, "%s", device_name);
    map->controller_type = controller_type;
    // Before the actions: a map cut short by a damaged line is kept and
    // written back, so the unit's type must already be the map's.
    for (int i = 0; i < attached_joystick_count; i++)
        if (guids_equal(&attached_joysticks[i].instance_guid, &map->instance_guid))
            attached_joysticks[i].controller_type = map->controller_type;
    read_text_line(text, line, sizeof line);
    for (int a = 0; a < NUM_JOYSTICK_ACTIONS; a++)
    {
        read_text_line(text, line, sizeof line);
        if (!read_action_line(line, joystick_actions[a].action_name, &map->actions[a]))
        {
            note_unread_actions(player_index, map, a);
            note_damage("Error in controller data file: \"%s\" (action list isn't correct)", path);
            return 0;
        }
    }
    skip_brace(text, 1, '}');
    return 1;
}

static int read_player(text_file_data *text, const char *path, int player_index)
{
    char line[LINE_BUFFER_SIZE];
    read_text_line(text, line, sizeof line);
    unsigned int player_number = 0;
    sscanf(line, "PLAYER %u:", &player_number);
    unsigned long data1 = 0;
    unsigned short data2 = 0, data3 = 0;
    int data4[8] = {};
    sscanf(line, "PLAYER %*u:\"%lu,%hu,%hu,%d,%d,%d,%d,%d,%d,%d,%d\":%*d", &data1, &data2, &data3,
           &data4[0], &data4[1], &data4[2], &data4[3], &data4[4], &data4[5], &data4[6], &data4[7]);
    GUID chosen = {};
    chosen.Data1 = (uint32_t) data1;
    chosen.Data2 = data2;
    chosen.Data3 = data3;
    for (int i = 0; i < 8; i++)
        chosen.Data4[i] = (uint8_t) data4[i];
    skip_brace(text, 0, '{');
    // A missing player line reads as a wrong number.
    if (player_number != (unsigned int) player_index + 1)
    {
        note_damage("Error in controller data file: \"%s\"", path);
        return 0;
    }

    read_text_line(text, line, sizeof line);
    unsigned int count = 0;
    sscanf(line, "\tJOYSTICK MAPPINGS:%u\n", &count);
    read_text_line(text, line, sizeof line);
    for (unsigned int i = 0; i < count; i++)
        if (!read_joystick_map(text, path, player_index))
            return 0;
    skip_brace(text, 1, '}');
    read_text_line(text, line, sizeof line);
    read_text_line(text, line, sizeof line);

    action_mapping *keyboard_map = get_keyboard_action_map(player_index, NULL);
    for (int a = 0; a < NUM_KEYBOARD_ACTIONS; a++)
    {
        read_text_line(text, line, sizeof line);
        if (!read_action_line(line, keyboard_actions[a].action_name, &keyboard_map[a]))
        {
            note_unread_actions(player_index, NULL, a);
            note_damage("Error in controller data file: \"%s\" (action list isn't correct)", path);
            return 0;
        }
        unbind_unless_key(&keyboard_map[a], keyboard_actions[a].action_name);
    }
    read_text_line(text, line, sizeof line);
    skip_brace(text, 0, '}');

    players_line_guid[player_index] = chosen;
    players_joystick[player_index] = NULL;
    if (!guid_is_zero(&chosen))
        players_joystick[player_index] = find_attached_joystick(&chosen);
    return 1;
}

// Reads the text into the store; 0 when it stops at a fault.
static int read_store_text(text_file_data *text, const char *path)
{
    make_line_ends_lf(text);
    remove_joystick_action_maps(0);
    remove_joystick_action_maps(1);
    int complete = 1;
    for (int player_index = 0; player_index < MAX_PLAYERS && complete; player_index++)
        complete = read_player(text, path, player_index);
    return complete;
}

static int read_file(text_output *aside)
{
    int while_open = aside->data != NULL;
    controller_data_file_held = 0;
    file_unread = 0;
    note_unread_actions(0, NULL, -1);
    char path[CONTROLLER_PATH_SIZE];
    if (!get_controller_data_file_path(path, sizeof path))
    {
        warn_about_path();
        return CONTROLLER_FILE_UNREADABLE;
    }
    // Left by a launcher that was ended in the middle of a write.
    char new_path[CONTROLLER_PATH_SIZE + 8];
    snprintf(new_path, sizeof new_path, "%s.new", path);
    delete_file(new_path);
    text_file_data text;
    memset(players_line_guid, 0, sizeof players_line_guid);
    if (!load_file_bytes(path, &text))
    {
        if (file_error_is_absent(text.error))
        {
            know_file_bytes(NULL, 0);
            return CONTROLLER_FILE_READ;
        }
        // Written over, it would take the player's bindings with it: held
        // before the player is told.
        hold_controller_data_file();
        file_unread = 1;
        char what[MESSAGE_BUFFER_SIZE] = "", reason[256];
        file_error_text(text.error, reason, sizeof reason);
        add_part(what, "", "Failed to read \"%s\": %s", path, reason);
        add_part(what, "\n\n", "The file is left as it is.");
        add_part(what, " ", while_open
                 ? "The launcher keeps the bindings it had and reads the file again before it saves a change."
                 : "Until it can be read the launcher shows the default bindings; it reads the file again before "
                   "it saves a change.");
        queue_warning("%s", what);
        return CONTROLLER_FILE_UNREADABLE;
    }
    know_file_bytes(text.data, text.size);
    if (read_store_text(&text, path))
    {
        free_text_file(&text);
        return CONTROLLER_FILE_READ;
    }
    free_text_file(&text);
    // What could not be read is about to be written over: the damaged file
    // is kept for the player first, or else left as it is.
    char what[MESSAGE_BUFFER_SIZE];
    snprintf(what, sizeof what, "%s", damage_text);
    text_file_data damaged = {};
    damaged.data = known_file_bytes.data;
    damaged.size = known_file_bytes.size;
    char backup_path[CONTROLLER_PATH_SIZE + 8];
    int made_room = 0, error = 0;
    int kept = keep_backup(path, &damaged, backup_path, sizeof backup_path, &made_room, &error);
    if (kept)
    {
        add_part(what, "\n\n", "The damaged file is kept as \"%s\".", backup_path);
        if (made_room)
            add_part(what, " ", "It takes the place of the oldest of the nine backups.");
    }
    else
    {
        char reason[256];
        file_error_text(error, reason, sizeof reason);
        add_part(what, "\n\n", "Failed to keep \"%s\" as \"%s\": %s", path, backup_path, reason);
        add_part(what, "\n\n", "The file is left as it is.");
        add_part(what, " ", "The launcher tries again to keep it before it saves a change.");
        hold_controller_data_file();
    }
    if (while_open)
    {
        // The launcher had the bindings whole: the damage does not replace
        // them.
        text_file_data own = {};
        own.data = aside->data;
        own.size = aside->size;
        note_unread_actions(0, NULL, -1);
        if (!read_store_text(&own, path))
            debug_print("The bindings the launcher had did not read back whole");
        if (kept)
            add_part(what, " ", "The launcher writes the bindings it had.");
        queue_warning("%s", what);
        return CONTROLLER_FILE_READ;
    }
    if (kept)
        add_part(what, " ", "What could not be read gets the default bindings.");
    queue_warning("%s", what);
    return CONTROLLER_FILE_DAMAGED;
}

int read_controller_data_file(void)
{
    ASSERT (controller_database_initialised);
    follow_store();
    text_output aside = set_aside_bytes;
    set_aside_bytes = text_output();
    int found = read_file(&aside);
    free(aside.data);
    return found;
}

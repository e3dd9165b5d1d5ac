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

int load_text_file(const char *path, text_file_data *text)
{
    if (!load_file_bytes(path, text))
        return 0;
    make_line_ends_lf(text);
    return 1;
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

int controller_data_file_held = 0;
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

// The store's bytes at the last write while the file is held.
static text_output held_store_bytes;

// The file as the launcher last read or wrote it: another program's (or
// the player's own) change since then is told from it.
static text_output known_file_bytes;
static int known_file_present = 0;

static void know_file_bytes(const char *data, size_t size)
{
    free(known_file_bytes.data);
    known_file_bytes = text_output();
    known_file_present = data != NULL;
    if (!data)
        return;
    known_file_bytes.data = (char *) malloc(size ? size : 1);
    ASSERT (known_file_bytes.data);
    memcpy(known_file_bytes.data, data, size);
    known_file_bytes.size = known_file_bytes.capacity = size;
}

static void hold_controller_data_file(void)
{
    controller_data_file_held = 1;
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

// Whether the file at path holds exactly these bytes.
static int file_holds(const char *path, const text_output *bytes)
{
    text_file_data old;
    if (!load_file_bytes(path, &old))
        return 0;
    int same = same_bytes(old.data, old.size, bytes->data, bytes->size);
    free_text_file(&old);
    return same;
}

void write_controller_data_file(void)
{
    ASSERT (controller_database_initialised);
    char path[CONTROLLER_PATH_SIZE];
    if (!get_controller_data_file_path(path, sizeof path))
    {
        debug_print("No path for the controller data file: nothing written");
        return;
    }
    text_output bytes = store_bytes();
    if (controller_data_file_held)
    {
        // What the launcher made of the store itself: a change of the
        // player's is told from it.
        free(held_store_bytes.data);
        held_store_bytes = bytes;
        debug_print("\"%s\" is left as it is until a binding changes", path);
        return;
    }
    // A start with nothing changed (the common case) touches nothing on
    // the disk: no new file, no flush, no replacement.
    if (file_holds(path, &bytes))
    {
        know_file_bytes(bytes.data, bytes.size);
        free(bytes.data);
        return;
    }
    // The new file is written beside the old one and takes its place only
    // when complete, so a failed write never costs the player the old file.
    char new_path[CONTROLLER_PATH_SIZE + 8];
    snprintf(new_path, sizeof new_path, "%s.new", path);
    FILE *file = open_file(new_path, "wb");
    int ok = file != NULL;
    if (file)
    {
        if (fwrite(bytes.data, 1, bytes.size, file) != bytes.size || ferror(file))
            ok = 0;
        if (!flush_file_to_disk(file))
            ok = 0;
        if (fclose(file) != 0)
            ok = 0;
    }
    if (ok && replace_file(new_path, path))
        know_file_bytes(bytes.data, bytes.size);
    else
    {
        // What was written, if anything, is of no use to anyone.
        delete_file(new_path);
        warning_box("Failed to write to \"%s\"", path);
    }
    free(bytes.data);
}

int controller_data_file_changed(void)
{
    char path[CONTROLLER_PATH_SIZE];
    if (controller_data_file_held || !get_controller_data_file_path(path, sizeof path))
        return 0;
    text_file_data file;
    if (!load_file_bytes(path, &file))
        // Gone since, or no longer readable: the reading says which.
        return known_file_present || !file_error_is_absent(file.error);
    int changed = !known_file_present || !same_bytes(file.data, file.size, known_file_bytes.data,
                                                     known_file_bytes.size);
    free_text_file(&file);
    return changed;
}

// Copies the file to the first free backup name, unless a backup already
// holds its bytes; 1 when it is kept. With warn, a failure warns.
static int keep_backup(const char *path, int warn)
{
    text_file_data file;
    int readable = load_file_bytes(path, &file);
    char backup_path[CONTROLLER_PATH_SIZE + 8];
    snprintf(backup_path, sizeof backup_path, "%s.bak", path);
    int kept = 0;
    for (int n = 1; n <= MAX_BACKUPS && readable && !kept; n++)
    {
        if (n > 1)
            snprintf(backup_path, sizeof backup_path, "%s.bak%d", path, n);
        text_file_data backup;
        if (load_file_bytes(backup_path, &backup))
        {
            kept = same_bytes(backup.data, backup.size, file.data, file.size);
            free_text_file(&backup);
        }
        else if (file_error_is_absent(backup.error))
        {
            kept = copy_file(path, backup_path);
            break;
        }
    }
    if (readable)
        free_text_file(&file);
    if (!kept)
    {
        if (warn)
            queue_warning("Failed to keep \"%s\" as \"%s\"; it is left as it is", path, backup_path);
        else
            debug_print("Failed to keep \"%s\" as \"%s\"", path, backup_path);
    }
    return kept;
}

int back_up_controller_data_file(void)
{
    char path[CONTROLLER_PATH_SIZE];
    if (!get_controller_data_file_path(path, sizeof path))
        return 0;
    if (keep_backup(path, 1))
        return 1;
    hold_controller_data_file();
    return 0;
}

void write_changed_controller_data_file(void)
{
    char path[CONTROLLER_PATH_SIZE];
    if (controller_data_file_held && get_controller_data_file_path(path, sizeof path))
    {
        // Nothing changed after all (a Configuration window closed without
        // an edit, the choice made again): the file stays as it is.
        text_output bytes = store_bytes();
        int same = held_store_bytes.data && same_bytes(bytes.data, bytes.size, held_store_bytes.data,
                                                       held_store_bytes.size);
        free(bytes.data);
        if (same)
            return;
        // The player's change wins over a file that could not be read;
        // a copy of it is kept when it can be made.
        keep_backup(path, 0);
        controller_data_file_held = 0;
    }
    // The player's change wins over one made outside since the launcher
    // last read or wrote the file, which is kept.
    else if (controller_data_file_changed() && get_controller_data_file_path(path, sizeof path))
        keep_backup(path, 0);
    write_controller_data_file();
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
        queue_warning("Error in controller data file: \"%s\"", path);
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
            queue_warning("Error in controller data file: \"%s\" (action list isn't correct)", path);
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
        queue_warning("Error in controller data file: \"%s\"", path);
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
            queue_warning("Error in controller data file: \"%s\" (action list isn't correct)", path);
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

int read_controller_data_file(void)
{
    ASSERT (controller_database_initialised);
    controller_data_file_held = 0;
    note_unread_actions(0, NULL, -1);
    char path[CONTROLLER_PATH_SIZE];
    if (!get_controller_data_file_path(path, sizeof path))
    {
        warn_about_path();
        return CONTROLLER_FILE_UNREADABLE;
    }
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
        char reason[256];
        file_error_text(text.error, reason, sizeof reason);
        queue_warning("Failed to read \"%s\": %s", path, reason);
        return CONTROLLER_FILE_UNREADABLE;
    }
    know_file_bytes(text.data, text.size);
    make_line_ends_lf(&text);
    remove_joystick_action_maps(0);
    remove_joystick_action_maps(1);
    int complete = 1;
    for (int player_index = 0; player_index < MAX_PLAYERS && complete; player_index++)
        complete = read_player(&text, path, player_index);
    free_text_file(&text);
    return complete ? CONTROLLER_FILE_READ : CONTROLLER_FILE_DAMAGED;
}

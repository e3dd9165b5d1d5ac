// The default controller database "ctrllers.cdb", and the launcher's own
// defaults converted from SDL's community database, "sdl_ctrllers.cdb".
//
// Start-up loads defaults for every new map, each load reading the whole
// database. The file is therefore taken apart once into its blocks and
// their mapping lines, and later loads walk that copy; it is rebuilt
// whenever the file's text differs from the text it was made from. Every
// warning and fatal error comes from the walk, so a load from the copy
// behaves exactly as a load from the file. The community file is the
// launcher's own and much larger: it is read once, the first time a map
// of a model that ctrllers.cdb does not know is made.
#include "ctrl_def.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "files.h"
#include "ctrl_file.h"
#include "ctrl_names.h"

#define LINE_BUFFER_SIZE 256
#define TAG_SIZE 256

struct database_line
{
    // Counted from 1 by build_cache over the lines read_text_line gives, skipped ones included, so
    // that the fatal error in load_default_mapping can name the place in the file.
    int line_number;
    // 0 for a mapping line after the block's END.
    int inside_block;
    // Both tags are offsets into cache.tags, not pointers: add_tag may move that buffer when it
    // grows, which would leave earlier pointers dangling.
    size_t action_tag;
    size_t control_tag;
};

// A block owns the run of cache.lines from first_line to first_line + line_count - 1. The run has
// no gaps because build_cache adds a mapping line only to the newest block.
struct database_block
{
    GUID guid;
    int controller_type;
    // An index into cache.lines, not a line number of the file.
    int first_line;
    int line_count;
};

struct database_cache
{
    int valid;
    char path[CONTROLLER_PATH_SIZE];
    // The file's bytes, to tell whether it has changed, and its text.
    text_file_data bytes;
    // Held apart from bytes because its line ends are changed to LF; the comparison with the file
    // needs the raw bytes.
    text_file_data text;
    database_block *blocks;
    int block_count;
    int block_capacity;
    database_line *lines;
    int line_count;
    int line_capacity;
    char *tags;
    size_t tags_size;
    size_t tags_capacity;
};

static database_cache shipped;
static database_cache community;

static joystick_objects_function read_joystick_objects = NULL;

// The Xbox 360 Controller's block of ctrllers.cdb: the layout that
// DirectInput shows for every pad on an XInput driver.
static const GUID XBOX_360_CONTROLLER = { 0x028E045E, 0, 0, { 0, 0, 'P', 'I', 'D', 'V', 'I', 'D' } };

struct fallback_binding
{
    int action;
    int mapping_code;
    // For an axis this tells the two directions apart: accelerate and brake share AXIS_Y and
    // differ only in 1 and 0. The hat entries have -1.
    int button_index;
};

// For a joystick model the database does not know: hat and first two
// buttons for the menus, the main stick for driving.
static const fallback_binding fallback_bindings[] =
{
    { JOYSTICK_UI_UP, POV_UP, -1 },
    { JOYSTICK_UI_DOWN, POV_DOWN, -1 },
    { JOYSTICK_UI_LEFT, POV_LEFT, -1 },
    { JOYSTICK_UI_RIGHT, POV_RIGHT, -1 },
    { JOYSTICK_UI_SELECT, BUTTON, 0 },
    { JOYSTICK_UI_BACK, BUTTON, 1 },
    { JOYSTICK_ACCELERATE, AXIS_Y, 1 },
    { JOYSTICK_BRAKE, AXIS_Y, 0 },
    { JOYSTICK_STEER_LEFT, AXIS_X, 0 },
    { JOYSTICK_STEER_RIGHT, AXIS_X, 1 },
};

void get_controller_database_path(char *buffer, size_t buffer_size)
{
    get_launcher_file_path("..\\data\\data\\ascii\\ctrllers\\ctrllers.cdb", buffer, buffer_size);
}

void get_community_database_path(char *buffer, size_t buffer_size)
{
    get_launcher_file_path("..\\data\\data\\ascii\\ctrllers\\sdl_ctrllers.cdb", buffer, buffer_size);
}

void set_joystick_objects_function(joystick_objects_function function)
{
    read_joystick_objects = function;
}

// Capacity runs 256, 512, 1024 and so on. The array may move, so the caller must store the result
// and take element pointers only afterwards.
static void *grow(void *array, int *capacity, size_t element_size)
{
    *capacity = *capacity ? *capacity * 2 : 256;
    void *grown = realloc(array, (size_t) *capacity * element_size);
    ASSERT (grown);
    return grown;
}

static size_t add_tag(database_cache *cache, const char *tag)
{
    size_t length = strlen(tag) + 1;
    while (cache->tags_size + length > cache->tags_capacity)
    {
        cache->tags_capacity = cache->tags_capacity ? cache->tags_capacity * 2 : 65536;
        char *grown = (char *) realloc(cache->tags, cache->tags_capacity);
        ASSERT (grown);
        cache->tags = grown;
    }
    size_t offset = cache->tags_size;
    memcpy(cache->tags + offset, tag, length);
    cache->tags_size += length;
    return offset;
}

static void clear_cache(database_cache *cache)
{
    free_text_file(&cache->bytes);
    free_text_file(&cache->text);
    free(cache->blocks);
    free(cache->lines);
    free(cache->tags);
    memset(cache, 0, sizeof *cache);
}

static void read_block_start(const char *line, database_block *block)
{
    // Data1 is written signed; its bit pattern is the GUID's.
    long data1 = 0;
    // sscanf leaves the fields after a mismatch untouched, so a BEGIN line that breaks off reads
    // as zeros from there on.
    int data2 = 0, data3 = 0, data4[8] = {}, controller_type = 0;
    sscanf(line, "BEGIN:%ld-%d-%d-%d,%d,%d,%d,%d,%d,%d,%d:%d", &data1, &data2, &data3,
           &data4[0], &data4[1], &data4[2], &data4[3], &data4[4], &data4[5], &data4[6], &data4[7],
           &controller_type);
    memset(block, 0, sizeof *block);
    // Conversion to an unsigned type is modulo 2^32, so -2 becomes 0xFFFFFFFE whatever the width
    // of long.
    block->guid.Data1 = (uint32_t) data1;
    block->guid.Data2 = (uint16_t) data2;
    block->guid.Data3 = (uint16_t) data3;
    for (int i = 0; i < 8; i++)
        block->guid.Data4[i] = (uint8_t) data4[i];
    // Stored unchecked; load_default_mapping tests the range, and only for a joystick block that
    // matches.
    block->controller_type = controller_type;
}

// Takes the text apart into blocks and their mapping lines. Lines before
// the first block can never apply and are dropped.
static void build_cache(database_cache *cache)
{
    char line[LINE_BUFFER_SIZE];
    int line_number = 0;
    int inside_block = 0;
    cache->text.position = 0;
    while (read_text_line(&cache->text, line, sizeof line))
    {
        line_number++;
        char *cut = strchr(line, '\n');
        if (cut)
            *cut = '\0';
        cut = strstr(line, "//");
        if (cut)
            *cut = '\0';
        if (strncmp(line, "BEGIN:", 6) == 0)
        {
            if (cache->block_count == cache->block_capacity)
                cache->blocks = (database_block *) grow(cache->blocks, &cache->block_capacity, sizeof (database_block));
            database_block *block = &cache->blocks[cache->block_count++];
            read_block_start(line, block);
            block->first_line = cache->line_count;
            inside_block = 1;
        }
        else if (strncmp(line, "END", 3) == 0)
            inside_block = 0;
        else if (line[0] == '\t' && strchr(line, ':') && cache->block_count > 0)
        {
            char action_tag[TAG_SIZE] = "";
            char control_tag[TAG_SIZE] = "";
            sscanf(line, "\t%255[^:]:%255s", action_tag, control_tag);
            if (cache->line_count == cache->line_capacity)
                cache->lines = (database_line *) grow(cache->lines, &cache->line_capacity, sizeof (database_line));
            database_line *mapping = &cache->lines[cache->line_count++];
            mapping->line_number = line_number;
            mapping->inside_block = inside_block;
            mapping->action_tag = add_tag(cache, action_tag);
            mapping->control_tag = add_tag(cache, control_tag);
            cache->blocks[cache->block_count - 1].line_count++;
        }
    }
}

// Whether the file holds exactly the bytes the parsed copy was made from;
// compared piece by piece, so an unchanged file costs one read and no copy.
static int database_unchanged(const database_cache *cache, FILE *file)
{
    char piece[16384];
    size_t offset = 0;
    for (;;)
    {
        size_t count = fread(piece, 1, sizeof piece, file);
        if (count == 0)
            return !ferror(file) && offset == cache->bytes.size;
        if (count > cache->bytes.size - offset || memcmp(piece, cache->bytes.data + offset, count) != 0)
            return 0;
        offset += count;
    }
}

static void use_bytes(database_cache *cache, const char *path, text_file_data bytes)
{
    clear_cache(cache);
    snprintf(cache->path, sizeof cache->path, "%s", path);
    cache->bytes = bytes;
    cache->text.data = (char *) malloc(bytes.size ? bytes.size : 1);
    ASSERT (cache->text.data);
    if (bytes.size)
        memcpy(cache->text.data, bytes.data, bytes.size);
    cache->text.size = bytes.size;
    make_line_ends_lf(&cache->text);
    build_cache(cache);
    cache->valid = 1;
}

static void load_database(void)
{
    char path[CONTROLLER_PATH_SIZE];
    get_controller_database_path(path, sizeof path);
    if (shipped.valid && strcmp(shipped.path, path) == 0)
    {
        FILE *file = open_file(path, "rb");
        if (!file)
            fatal_error("Failed to open controller database file (%s)", path);
        int unchanged = database_unchanged(&shipped, file);
        fclose(file);
        if (unchanged)
            return;
    }
    text_file_data bytes;
    if (!load_file_bytes(path, &bytes))
        fatal_error("Failed to open controller database file (%s)", path);
    use_bytes(&shipped, path, bytes);
}

// Read once: it ships with the launcher and does not change under it. A
// launcher without it gives the models it lists the fallback.
static void load_community_database(void)
{
    char path[CONTROLLER_PATH_SIZE];
    get_community_database_path(path, sizeof path);
    if (community.valid && strcmp(community.path, path) == 0)
        return;
    text_file_data bytes = {};
    if (!load_file_bytes(path, &bytes))
        debug_print("No community controller database (%s)", path);
    use_bytes(&community, path, bytes);
    // Never compared again: only the parsed copy is kept.
    free_text_file(&community.bytes);
    free_text_file(&community.text);
}

static void mark_unmapped(action_mapping *action, const char *action_name)
{
    // button_index is left as it was.
    action->control_name[0] = '\0';
    action->mapping_code = MAPPING_CODE_UNMAPPED;
    debug_print("Assigning \"UNMAPPED\" to \"%s\"", action_name);
}

// Applies one mapping line; 0 when its action tag is unknown, which ends
// the load.
static int apply_keyboard_line(const database_cache *cache, action_mapping *map, const database_line *mapping)
{
    int action_index = keyboard_action_from_tag(cache->tags + mapping->action_tag);
    if (action_index < 0)
        return 0;
    action_mapping *action = &map[action_index];
    const char *control_tag = cache->tags + mapping->control_tag;
    if (control_tag[0] == '*')
    {
        mark_unmapped(action, keyboard_actions[action_index].action_name);
        return 1;
    }
    action->button_index = dik_code_from_tag(control_tag);
    if (action->button_index == -1)
    {
        action->control_name[0] = '\0';
        action->mapping_code = MAPPING_CODE_UNMAPPED;
    }
    else
    {
        action->mapping_code = BUTTON;
        get_english_key_name(action->control_name, action->button_index);
    }
    return 1;
}

// "AXIS_<n>" with its half: the n-th axis that the device has, in the
// order of the axis mapping codes. Gives 1 and the binding (mapping_code
// -1 when the device has no such axis), or 0 for any other tag.
static int resolve_axis_number(const char *tag, unsigned int axes, int *mapping_code, int *button_index)
{
    if (strncmp(tag, "AXIS_", 5) != 0 || tag[5] < '0' || tag[5] > '9')
        return 0;
    char *end = NULL;
    long number = strtol(tag + 5, &end, 10);
    *button_index = strcmp(end, "-") == 0 ? 0 : strcmp(end, "+") == 0 ? 1 : -1;
    *mapping_code = MAPPING_CODE_UNMAPPED;
    if (*button_index < 0)
        return 1;
    for (int code = AXIS_X; code <= AXIS_SLIDER_1; code++)
        if ((axes & (1u << code)) && number-- == 0)
        {
            *mapping_code = code;
            break;
        }
    return 1;
}

static uint32_t control_kind(int mapping_code)
{
    if (mapping_code <= AXIS_SLIDER_1)
        return CONTROL_TYPE_AXIS;
    return mapping_code == BUTTON ? CONTROL_TYPE_BUTTON : CONTROL_TYPE_HAT;
}

// objects: the device's, for a block of the community database, whose
// axes are numbered as the device has them and whose controls the action
// must be able to take; NULL for ctrllers.cdb, read as the game reads it.
static int apply_joystick_line(const database_cache *cache, action_mapping *map, const database_line *mapping,
                               const joystick_objects *objects)
{
    int action_index = joystick_action_from_tag(cache->tags + mapping->action_tag);
    if (action_index < 0)
        return 0;
    action_mapping *action = &map[action_index];
    const char *action_name = joystick_actions[action_index].action_name;
    char control_tag[TAG_SIZE];
    snprintf(control_tag, sizeof control_tag, "%s", cache->tags + mapping->control_tag);
    if (control_tag[0] == '*')
    {
        mark_unmapped(action, action_name);
        return 1;
    }
    int button_index;
    if (!objects || !resolve_axis_number(control_tag, objects->axes, &action->mapping_code, &button_index))
        action->mapping_code = control_from_tag(control_tag, &button_index);
    else if (action->mapping_code == MAPPING_CODE_UNMAPPED)
    {
        debug_print("The device has no axis for \"%s\": \"%s\" is left unbound", control_tag, action_name);
        action->control_name[0] = '\0';
        action->button_index = -1;
        return 1;
    }
    if (action->mapping_code == -1)
    {
        action->control_name[0] = '\0';
        action->button_index = -1;
        debug_print("Unknown mapping tag found in controller database - \"%s\"", control_tag);
        return 1;
    }
    if (objects && !(joystick_actions[action_index].allowed_control_types & control_kind(action->mapping_code)))
    {
        debug_print("\"%s\" cannot take \"%s\" and is left unbound", action_name, control_tag);
        unbind_action(action);
        return 1;
    }
    action->button_index = button_index;
    const char *control_name = get_english_joystick_control_name(action->mapping_code, button_index);
    snprintf(action->control_name, sizeof action->control_name, "%s", control_name ? control_name : "");
    debug_print("Assigning \"%s\" to \"%s\"", action->control_name, action_name);
    return 1;
}

// Lays the blocks of the cache that match over the map; *mapping_seen
// tells whether a matching block had a mapping line. The block's
// controller type is returned rather than set on the stored maps: the
// block names a model, and the caller knows which unit of that model the
// defaults are for.
static int apply_blocks(const database_cache *cache, action_mapping *map, const GUID *product_guid,
                        int player_index, const joystick_objects *objects, int *mapping_seen)
{
    GUID keyboard_guid = {};
    keyboard_guid.Data4[7] = (uint8_t) player_index;
    int controller_type = -1;
    for (int b = 0; b < cache->block_count; b++)
    {
        const database_block *block = &cache->blocks[b];
        int is_keyboard_block = guids_equal(&block->guid, &keyboard_guid);
        int matches = product_guid ? !is_keyboard_block && guids_equal(&block->guid, product_guid)
                                   : is_keyboard_block;
        if (!matches)
            continue;
        if (product_guid && block->controller_type >= CONTROLLER_TYPE_JOYPAD
            && block->controller_type <= CONTROLLER_TYPE_STEERING_WHEEL)
            controller_type = block->controller_type;
        else if (product_guid)
            debug_print("Controller type %d of a block in the controller database is not a type; "
                        "the device's type is left as it was", block->controller_type);
        for (int l = 0; l < block->line_count; l++)
        {
            const database_line *mapping = &cache->lines[block->first_line + l];
            *mapping_seen = 1;
            if (!mapping->inside_block)
                fatal_error("Error in database file, line %d: Not within controller block!", mapping->line_number);
            int applied = product_guid ? apply_joystick_line(cache, map, mapping, objects)
                                       : apply_keyboard_line(cache, map, mapping);
            if (!applied)
                return controller_type;
        }
    }
    return controller_type;
}

void load_fallback_joystick_mapping(action_mapping *map)
{
    for (int a = 0; a < NUM_ELEMENTS(fallback_bindings); a++)
    {
        action_mapping *action = &map[fallback_bindings[a].action];
        action->mapping_code = fallback_bindings[a].mapping_code;
        action->button_index = fallback_bindings[a].button_index;
        const char *control_name = get_english_joystick_control_name(action->mapping_code, action->button_index);
        snprintf(action->control_name, sizeof action->control_name, "%s", control_name ? control_name : "");
    }
}

int load_default_mapping(action_mapping *action_mapping_ptr, const GUID *product_guid, int player_index)
{
    ASSERT (action_mapping_ptr);
    load_database();
    int mapping_seen = 0;
    int controller_type = apply_blocks(&shipped, action_mapping_ptr, product_guid, player_index, NULL, &mapping_seen);
    if (product_guid && !mapping_seen)
        load_fallback_joystick_mapping(action_mapping_ptr);
    return controller_type;
}

// ctrllers.cdb first; for a model it does not know, the device is asked
// what it is: a pad on an XInput driver takes the Xbox layout, any other
// the community database's block of its model.
int load_joystick_default_mapping(action_mapping *map, const GUID *instance_guid, const GUID *product_guid,
                                  int player_index)
{
    ASSERT (map);
    ASSERT (product_guid);
    load_database();
    int mapping_seen = 0;
    int controller_type = apply_blocks(&shipped, map, product_guid, player_index, NULL, &mapping_seen);
    joystick_objects objects = {};
    if (!mapping_seen && instance_guid && read_joystick_objects && read_joystick_objects(instance_guid, &objects))
    {
        if (objects.xinput)
            controller_type = apply_blocks(&shipped, map, &XBOX_360_CONTROLLER, player_index, NULL, &mapping_seen);
        else
        {
            load_community_database();
            controller_type = apply_blocks(&community, map, product_guid, player_index, &objects, &mapping_seen);
        }
    }
    if (!mapping_seen)
        load_fallback_joystick_mapping(map);
    return controller_type;
}

void load_default_actions_from(action_mapping *map, const GUID *instance_guid, const GUID *product_guid,
                               int player_index, int first_action)
{
    ASSERT (map);
    const action_mapping *table = product_guid ? joystick_actions : keyboard_actions;
    int count = product_guid ? NUM_JOYSTICK_ACTIONS : NUM_KEYBOARD_ACTIONS;
    action_mapping fresh[NUM_JOYSTICK_ACTIONS];
    for (int a = 0; a < count; a++)
    {
        fresh[a] = table[a];
        unbind_action(&fresh[a]);
    }
    if (product_guid)
        load_joystick_default_mapping(fresh, instance_guid, product_guid, player_index);
    else
        load_default_mapping(fresh, NULL, player_index);
    for (int a = first_action < 0 ? 0 : first_action; a < count; a++)
    {
        snprintf(map[a].control_name, sizeof map[a].control_name, "%s", fresh[a].control_name);
        map[a].mapping_code = fresh[a].mapping_code;
        map[a].button_index = fresh[a].button_index;
    }
}

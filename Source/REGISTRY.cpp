// Settings store: one list of named values, loaded from and saved to the
// registry key that the game reads.
#include "REGISTRY.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "busy.h"
#include "files.h"
#include "record_list.h"

static save_data_item *save_data_head = NULL;

static const char company_key_name[] = "Vornhale";
static const char project_key_name[] = "Ostrelle";
static const char project_key_path[] = "Software\\Vornhale\\Ostrelle";

save_data_item *first_save_data_item(void)
{
    return save_data_head;
}

// Strings longer than the field are cut to 511 characters.
static void copy_value(save_data_item *sd_ptr, const void *value)
{
    if (sd_ptr->type == REG_SZ)
    {
        size_t length = strnlen((const char *) value, sizeof sd_ptr->data - 1);
        memcpy(sd_ptr->data, value, length);
        sd_ptr->data[length] = '\0';
        sd_ptr->length = (DWORD) length + 1;
    }
    else
    {
        memcpy(sd_ptr->data, value, 4);
        sd_ptr->length = 4;
    }
}

// Copies the record's value into a caller's buffer of data_size bytes
// (4 for a number); a string is cut to the buffer and always terminated.
static void copy_out(const save_data_item *sd_ptr, void *data, DWORD data_size)
{
    if (sd_ptr->type == REG_DWORD)
    {
        memcpy(data, sd_ptr->data, 4);
        return;
    }
    DWORD length = sd_ptr->length < data_size ? sd_ptr->length : data_size;
    memcpy(data, sd_ptr->data, length);
    ((char *) data)[length ? length - 1 : 0] = '\0';
}

// The registry ignores case in value names; so must the store, or a page
// would miss its setting stored as "enable sound" and add a second one that
// the same registry value then takes for both.
static bool same_name(const char *a, const char *b)
{
    for (;; a++, b++)
    {
        unsigned char x = (unsigned char) *a, y = (unsigned char) *b;
        if (x >= 'A' && x <= 'Z')
            x = (unsigned char) (x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = (unsigned char) (y - 'A' + 'a');
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

static save_data_item *find_save_data(const char *name)
{
    for (save_data_item *sd_ptr = save_data_head; sd_ptr; sd_ptr = sd_ptr->next)
        if (same_name(sd_ptr->name, name))
            return sd_ptr;
    return NULL;
}

save_data_handle get_save_data(void *data, const char *name, DWORD type, DWORD data_size,
                               const void *default_value)
{
    ASSERT (data);
    ASSERT (default_value);
    if (type == REG_DWORD)
        data_size = 4;
    save_data_item *sd_ptr = find_save_data(name);
    if (!sd_ptr)
        return NULL;
    sd_ptr->registered = true;
    bool fits = sd_ptr->type == type && sd_ptr->length <= data_size
                && (type != REG_DWORD || sd_ptr->length == 4);
    if (!fits)
    {
        // A hand edit or another tool stored it differently: the page's
        // default takes its place under the same name, with the right type.
        debug_print("Setting \"%s\" has an unexpected type or size; using the default", name);
        sd_ptr->type = type;
        set_save_data(sd_ptr, default_value);
    }
    copy_out(sd_ptr, data, data_size);
    return sd_ptr;
}

bool stored_dword(const char *name, DWORD *value)
{
    const save_data_item *sd_ptr = find_save_data(name);
    if (!sd_ptr || sd_ptr->type != REG_DWORD || sd_ptr->length != 4)
        return false;
    memcpy(value, sd_ptr->data, 4);
    return true;
}

static save_data_item *new_save_data(const char *name, DWORD type, const void *value)
{
    save_data_item *sd_ptr = (save_data_item *) calloc(1, sizeof *sd_ptr);
    ASSERT (sd_ptr);
    strcpy(sd_ptr->name, name);
    sd_ptr->type = type;
    copy_value(sd_ptr, value);
    insert_first_record(&save_data_head, sd_ptr);
    return sd_ptr;
}

// The value under the name as the registry holds it now: the call's
// result, type, length and (up to 512 bytes) data.
static void look_up_value(HKEY key, const char *name, LONG *result, DWORD *type, DWORD *length,
                          unsigned char *data)
{
    *type = 0;
    *length = 512;
    memset(data, 0, 512);
    *result = key ? RegQueryValueExA(key, name, NULL, type, data, length) : ERROR_FILE_NOT_FOUND;
    if (*result != ERROR_SUCCESS)
        memset(data, 0, 512);
}

static HKEY open_project_key_to_read(void)
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, project_key_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return NULL;
    return key;
}

save_data_handle add_save_data(const char *name, DWORD type, const void *value)
{
    // The spelling of the check as the box reports it.
    if (!(strlen(name) < sizeof (save_data_item::name)))
        report_assertion("strlen (name) < sizeof (save_data_item.name)", __FILE__, __LINE__);
    for (save_data_item *sd_ptr = save_data_head; sd_ptr; sd_ptr = sd_ptr->next)
        if (same_name(name, sd_ptr->name))
            report_assertion("strcmp (name, sd_ptr->name)", __FILE__, __LINE__);
    if (type != REG_SZ && type != REG_DWORD)
        ASSERT (FALSE);

    save_data_item *sd_ptr = new_save_data(name, type, value);
    sd_ptr->registered = true;
    sd_ptr->page_default = true;
    HKEY key = open_project_key_to_read();
    look_up_value(key, name, &sd_ptr->seen_result, &sd_ptr->seen_type, &sd_ptr->seen_length, sd_ptr->seen_data);
    if (key)
        RegCloseKey(key);
    return sd_ptr;
}

// A value as the registry holds it: only a registered setting that differs
// from this is written.
static void remember_stored(save_data_item *sd_ptr)
{
    sd_ptr->in_registry = true;
    sd_ptr->stored_type = sd_ptr->type;
    sd_ptr->stored_length = sd_ptr->length;
    memcpy(sd_ptr->stored_data, sd_ptr->data, sd_ptr->length);
}

static bool needs_writing(const save_data_item *sd_ptr)
{
    if (!sd_ptr->registered)
        return false;
    return !sd_ptr->in_registry || sd_ptr->stored_type != sd_ptr->type || sd_ptr->stored_length != sd_ptr->length
           || memcmp(sd_ptr->stored_data, sd_ptr->data, sd_ptr->length) != 0;
}

// Loaded, not registered: the registry holds it as it is.
static void add_loaded_value(const char *name, DWORD type, const void *value)
{
    // Names the ANSI functions cannot spell come as question marks, so two
    // of them may read the same: the second is left out, as a name can be
    // held once (and neither is ever written).
    if (find_save_data(name))
    {
        debug_print("Skipping registry value \"%s\": the name reads like another's", name);
        return;
    }
    remember_stored(new_save_data(name, type, value));
}

void set_save_data(save_data_handle handle, const void *value)
{
    ASSERT (handle);
    copy_value(handle, value);
    handle->page_default = false;
}

// A page's default that the launcher has not written yet: true when the
// registry holds another value under the name than when the page added it
// (another program stored it while the launcher was open), which then
// stands, in the store too when it fits.
static bool stored_meanwhile(HKEY key, save_data_item *sd_ptr)
{
    unsigned char data[sizeof sd_ptr->data];
    DWORD type = 0, size = 0;
    LONG result = 0;
    look_up_value(key, sd_ptr->name, &result, &type, &size, data);
    if (result == ERROR_FILE_NOT_FOUND ||
        (result == sd_ptr->seen_result && type == sd_ptr->seen_type && size == sd_ptr->seen_length &&
         memcmp(data, sd_ptr->seen_data, sizeof data) == 0))
        return false;
    bool fits = result == ERROR_SUCCESS && type == sd_ptr->type &&
                (type == REG_DWORD ? size == 4 : size > 0 && strnlen((const char *) data, size) + 1 == size);
    if (fits)
    {
        copy_value(sd_ptr, data);
        remember_stored(sd_ptr);
    }
    else
        debug_print("Setting \"%s\" was stored meanwhile in a form of its own; left as it is", sd_ptr->name);
    return true;
}

static void skip_oversized_value(HKEY key, DWORD index)
{
    // The longest value name the registry allows, and its terminator.
    static char name[16384];
    DWORD name_size = sizeof name;
    DWORD type = 0, data_size = 0;
    name[0] = '\0';
    RegEnumValueA(key, index, name, &name_size, NULL, &type, NULL, &data_size);
    debug_print("Skipping registry value \"%s\" of type %lu and %lu bytes: too big for the settings",
                name, (unsigned long) type, (unsigned long) data_size);
}

// Text after the string's first NUL. NULs alone after it (a common slip of
// programs that write the buffer's size) leave the string as it is.
static bool has_text_after_nul(const BYTE *data, DWORD data_size)
{
    size_t length = strnlen((const char *) data, data_size);
    for (size_t i = length; i < data_size; i++)
        if (data[i] != '\0')
            return true;
    return false;
}

void load_settings(void)
{
    // Read access only: a key the player may read but not write (a
    // locked-down machine) still gives the stored settings.
    HKEY software_key, company_key, project_key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &software_key) != ERROR_SUCCESS)
        fatal_error("Failed to open software registry key");
    if (RegOpenKeyExA(software_key, company_key_name, 0, KEY_READ, &company_key) != ERROR_SUCCESS)
    {
        RegCloseKey(software_key);
        debug_print("Failed to open company registry key");
        return;
    }
    if (RegOpenKeyExA(company_key, project_key_name, 0, KEY_READ, &project_key) != ERROR_SUCCESS)
    {
        RegCloseKey(company_key);
        RegCloseKey(software_key);
        debug_print("Failed to open project registry key");
        return;
    }

    for (DWORD index = 0;; index++)
    {
        char name[64];
        BYTE data[512];
        DWORD name_size = sizeof name;
        DWORD data_size = sizeof data;
        DWORD type = 0;
        LONG result = RegEnumValueA(project_key, index, name, &name_size, NULL, &type, data, &data_size);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_MORE_DATA)
        {
            // A name or a value too big for the store (a record that the
            // game or a patch keeps under the same key) is not ours: it is
            // left alone. One of our own names stored too long gets the
            // page's default, as a wrong type does.
            skip_oversized_value(project_key, index);
            continue;
        }
        if (result != ERROR_SUCCESS)
        {
            char text[512];
            text[0] = '\0';
            FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, result,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, NULL);
            fatal_error("Failed to enumerate values from the registry - %s", text);
        }
        if (type == REG_SZ && has_text_after_nul(data, data_size))
        {
            // Text after a NUL would be lost when the store writes the value
            // back: it is not ours to shorten. One of our own names gets the
            // page's default.
            debug_print("Skipping registry value \"%s\": a string with a NUL inside", name);
            continue;
        }
        if (type == REG_SZ)
        {
            // The registry does not promise a terminated string.
            if (data_size >= sizeof data)
                data_size = sizeof data - 1;
            data[data_size] = '\0';
            add_loaded_value(name, REG_SZ, data);
        }
        else if (type == REG_DWORD && data_size == 4)
            add_loaded_value(name, REG_DWORD, data);
        else
            debug_print("Skipping registry value \"%s\" of type %lu", name, (unsigned long) type);
    }

    RegCloseKey(project_key);
    RegCloseKey(company_key);
    RegCloseKey(software_key);
}

// The project key with the access a save needs, created (with the company
// key) when it is missing; the system's error code when neither works.
static LONG open_project_key_to_write(HKEY *key)
{
    const REGSAM access = KEY_QUERY_VALUE | KEY_SET_VALUE;
    *key = NULL;
    LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, project_key_path, 0, access, key);
    if (result == ERROR_FILE_NOT_FOUND)
        result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, project_key_path, 0, NULL, REG_OPTION_NON_VOLATILE, access,
                                 NULL, key, NULL);
    if (result != ERROR_SUCCESS)
        *key = NULL;
    return result;
}

// What saves could not write, for one box: the names, quoted, and the
// first failure's error code. Saves while the launcher is busy (start-up,
// a listing of the controllers) add to it; the box waits until it is idle.
static char unwritten_names[512];
static bool unwritten_names_cut = false;
static LONG unwritten_error = ERROR_SUCCESS;

static void note_unwritten(const char *name, LONG error)
{
    if (!unwritten_names[0])
        unwritten_error = error;
    char quoted[sizeof save_data_item::name + 2];
    snprintf(quoted, sizeof quoted, "\"%s\"", name);
    if (strstr(unwritten_names, quoted))
        return;
    size_t used = strlen(unwritten_names);
    if (used + strlen(quoted) + 2 >= sizeof unwritten_names - 4)
    {
        unwritten_names_cut = true;
        return;
    }
    snprintf(unwritten_names + used, sizeof unwritten_names - used, "%s%s", used ? ", " : "", quoted);
}

static void show_unwritten(bool closing)
{
    if (!unwritten_names[0] || launcher_busy())
        return;
    char names[sizeof unwritten_names + 8];
    snprintf(names, sizeof names, "%s%s", unwritten_names, unwritten_names_cut ? ", ..." : "");
    char reason[512];
    file_error_text((int) unwritten_error, reason, sizeof reason);
    // Cleared first: the box's own loop may meet another save.
    unwritten_names[0] = '\0';
    unwritten_names_cut = false;
    warning_box(closing ? SETTINGS_NOT_WRITTEN_AT_CLOSE_TEXT : SETTINGS_NOT_WRITTEN_TEXT, names, reason);
}

void show_unwritten_settings(void)
{
    show_unwritten(false);
}

static void save(bool closing)
{
    bool due = false;
    for (save_data_item *sd_ptr = save_data_head; sd_ptr && !due; sd_ptr = sd_ptr->next)
        due = needs_writing(sd_ptr);
    if (!due)
    {
        show_unwritten(closing);
        return;
    }
    pass_start_up_gate();

    HKEY project_key;
    LONG open_result = open_project_key_to_write(&project_key);
    // Without write access a page's default still gives way to a value that
    // another program stored meanwhile.
    HKEY read_key = project_key ? project_key : open_project_key_to_read();
    for (save_data_item *sd_ptr = save_data_head; sd_ptr; sd_ptr = sd_ptr->next)
    {
        if (!needs_writing(sd_ptr))
            continue;
        if (!sd_ptr->in_registry && sd_ptr->page_default && stored_meanwhile(read_key, sd_ptr))
            continue;
        // Not written, it stays due: the next save tries it again.
        LONG result = project_key ? RegSetValueExA(project_key, sd_ptr->name, 0, sd_ptr->type, sd_ptr->data,
                                                   sd_ptr->length)
                                  : open_result;
        if (result != ERROR_SUCCESS)
        {
            debug_print("Failed to set registry value \"%s\" (%ld)", sd_ptr->name, (long) result);
            note_unwritten(sd_ptr->name, result);
            continue;
        }
        remember_stored(sd_ptr);
    }
    if (read_key)
        RegCloseKey(read_key);
    show_unwritten(closing);
}

void save_settings(void)
{
    save(false);
}

void save_settings_at_close(void)
{
    save(true);
}

void free_save_data(void)
{
    free_records(&save_data_head);
}

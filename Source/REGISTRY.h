// Settings store: named REG_SZ / REG_DWORD values under
// HKEY_LOCAL_MACHINE\Software\Vornhale\Ostrelle.
#pragma once

#include <windows.h>

struct save_data_item
{
    char name[64];
    unsigned char data[512];
    DWORD type;
    DWORD length;
    save_data_item *prev;
    save_data_item *next;
    // A page registered it (added it, or found it loaded): only such
    // settings are ever written. A value that was only loaded belongs to
    // someone else, and writing it back through the ANSI functions could
    // only damage it.
    bool registered;
    // What the registry held for it when the launcher last read or wrote it,
    // so that a save writes only what changed and leaves alone what another
    // program changed meanwhile.
    bool in_registry;
    // Its value is the page's default, not the player's choice: another
    // program may store the setting before the launcher first writes it,
    // and then that value stands. What the registry held under the name
    // when the page added it (nothing, or a value of the wrong form, which
    // the default replaces) tells such a value apart.
    bool page_default;
    LONG seen_result;
    DWORD seen_type;
    DWORD seen_length;
    unsigned char seen_data[512];
    DWORD stored_type;
    DWORD stored_length;
    unsigned char stored_data[512];
};

typedef save_data_item *save_data_handle;

// Names compare as the registry compares them, regardless of (ASCII) case.
//
// Finds the setting `name` and registers it as one of the caller's. The
// caller says what it expects: REG_DWORD (data holds 4 bytes) or REG_SZ
// (data holds data_size bytes). On a match the value is copied into data.
// A stored value of another type, or one too long for data, gives way to
// default_value (of the expected type), which is then copied into data as
// well. Null, data untouched, when no setting has the name.
save_data_handle get_save_data(void *data, const char *name, DWORD type, DWORD data_size,
                               const void *default_value);

// Whether the setting `name` holds a REG_DWORD that get_save_data would
// take as it is (its value in value); registers nothing.
bool stored_dword(const char *name, DWORD *value);
// Adds and registers a setting the registry does not hold yet.
save_data_handle add_save_data(const char *name, DWORD type, const void *value);
void set_save_data(save_data_handle handle, const void *value);
// Every REG_SZ and REG_DWORD value under the key becomes a setting.
void load_settings(void);
// Writes each registered setting whose value differs from what the
// registry last held for it; with nothing to write it touches nothing.
// A setting the registry does not take (a key the player may read but not
// write) stays due and is named in one warning per save, with the system's
// reason, once the launcher is not busy; the launcher goes on.
void save_settings(void);
// The same for the last save, at "OK": its box says nothing of a next try.
void save_settings_at_close(void);
// Shows the warning of saves made while the launcher was busy, if any.
void show_unwritten_settings(void);
void free_save_data(void);

// The head of the list (for tests and the shell).
save_data_item *first_save_data_item(void);

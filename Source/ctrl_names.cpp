// Key tags, key names and joystick control names.
#include "ctrl_names.h"

#include <stdio.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "texts.h"
#include "ctrl_db.h"
#include "string_ids.h"

#define KEY_NAME_LIMIT 64
#define CONTROL_TEXT_LIMIT 256

// DirectInput 8 keyboard constants in code order; no second names.
const key_entry key_table[] =
{
    { "DIK_ESCAPE", 0x01, "Escape", IDS_KEY_ESCAPE },
    { "DIK_1", 0x02, "1", IDS_NONE },
    { "DIK_2", 0x03, "2", IDS_NONE },
    { "DIK_3", 0x04, "3", IDS_NONE },
    { "DIK_4", 0x05, "4", IDS_NONE },
    { "DIK_5", 0x06, "5", IDS_NONE },
    { "DIK_6", 0x07, "6", IDS_NONE },
    { "DIK_7", 0x08, "7", IDS_NONE },
    { "DIK_8", 0x09, "8", IDS_NONE },
    { "DIK_9", 0x0A, "9", IDS_NONE },
    { "DIK_0", 0x0B, "0", IDS_NONE },
    { "DIK_MINUS", 0x0C, "-", IDS_NONE },
    { "DIK_EQUALS", 0x0D, "=", IDS_NONE },
    { "DIK_BACK", 0x0E, "Back", IDS_KEY_BACK },
    { "DIK_TAB", 0x0F, "Tab", IDS_KEY_TAB },
    { "DIK_Q", 0x10, "Q", IDS_NONE },
    { "DIK_W", 0x11, "W", IDS_NONE },
    { "DIK_E", 0x12, "E", IDS_NONE },
    { "DIK_R", 0x13, "R", IDS_NONE },
    { "DIK_T", 0x14, "T", IDS_NONE },
    { "DIK_Y", 0x15, "Y", IDS_NONE },
    { "DIK_U", 0x16, "U", IDS_NONE },
    { "DIK_I", 0x17, "I", IDS_NONE },
    { "DIK_O", 0x18, "O", IDS_NONE },
    { "DIK_P", 0x19, "P", IDS_NONE },
    { "DIK_LBRACKET", 0x1A, "[", IDS_NONE },
    { "DIK_RBRACKET", 0x1B, "]", IDS_NONE },
    { "DIK_RETURN", 0x1C, "Return", IDS_KEY_RETURN },
    { "DIK_LCONTROL", 0x1D, "Left Control", IDS_KEY_LEFT_CONTROL },
    { "DIK_A", 0x1E, "A", IDS_NONE },
    { "DIK_S", 0x1F, "S", IDS_NONE },
    { "DIK_D", 0x20, "D", IDS_NONE },
    { "DIK_F", 0x21, "F", IDS_NONE },
    { "DIK_G", 0x22, "G", IDS_NONE },
    { "DIK_H", 0x23, "H", IDS_NONE },
    { "DIK_J", 0x24, "J", IDS_NONE },
    { "DIK_K", 0x25, "K", IDS_NONE },
    { "DIK_L", 0x26, "L", IDS_NONE },
    { "DIK_SEMICOLON", 0x27, ";", IDS_NONE },
    { "DIK_APOSTROPHE", 0x28, "'", IDS_NONE },
    { "DIK_GRAVE", 0x29, "GRAVE", IDS_NONE },
    { "DIK_LSHIFT", 0x2A, "Left Shift", IDS_KEY_LEFT_SHIFT },
    { "DIK_BACKSLASH", 0x2B, "\\", IDS_NONE },
    { "DIK_Z", 0x2C, "Z", IDS_NONE },
    { "DIK_X", 0x2D, "X", IDS_NONE },
    { "DIK_C", 0x2E, "C", IDS_NONE },
    { "DIK_V", 0x2F, "V", IDS_NONE },
    { "DIK_B", 0x30, "B", IDS_NONE },
    { "DIK_N", 0x31, "N", IDS_NONE },
    { "DIK_M", 0x32, "M", IDS_NONE },
    { "DIK_COMMA", 0x33, ",", IDS_NONE },
    { "DIK_PERIOD", 0x34, ".", IDS_NONE },
    { "DIK_SLASH", 0x35, "SLASH", IDS_NONE },
    { "DIK_RSHIFT", 0x36, "Right Shift", IDS_KEY_RIGHT_SHIFT },
    { "DIK_MULTIPLY", 0x37, "*", IDS_NONE },
    { "DIK_LMENU", 0x38, "Left Alt", IDS_KEY_ALT },
    { "DIK_SPACE", 0x39, "Spacebar", IDS_KEY_SPACE },
    { "DIK_CAPITAL", 0x3A, "CAPITAL", IDS_NONE },
    { "DIK_F1", 0x3B, "F1", IDS_NONE },
    { "DIK_F2", 0x3C, "F2", IDS_NONE },
    { "DIK_F3", 0x3D, "F3", IDS_NONE },
    { "DIK_F4", 0x3E, "F4", IDS_NONE },
    { "DIK_F5", 0x3F, "F5", IDS_NONE },
    { "DIK_F6", 0x40, "F6", IDS_NONE },
    { "DIK_F7", 0x41, "F7", IDS_NONE },
    { "DIK_F8", 0x42, "F8", IDS_NONE },
    { "DIK_F9", 0x43, "F9", IDS_NONE },
    { "DIK_F10", 0x44, "F10", IDS_NONE },
    { "DIK_NUMLOCK", 0x45, "Numlock", IDS_KEY_NUMLOCK },
    { "DIK_SCROLL", 0x46, "Scroll", IDS_NONE },
    { "DIK_NUMPAD7", 0x47, "Numpad7", IDS_NONE },
    { "DIK_NUMPAD8", 0x48, "Numpad8", IDS_NONE },
    { "DIK_NUMPAD9", 0x49, "Numpad9", IDS_NONE },
    { "DIK_SUBTRACT", 0x4A, "-", IDS_NONE },
    { "DIK_NUMPAD4", 0x4B, "Numpad4", IDS_NONE },
    { "DIK_NUMPAD5", 0x4C, "Numpad5", IDS_NONE },
    { "DIK_NUMPAD6", 0x4D, "Numpad6", IDS_NONE },
    { "DIK_ADD", 0x4E, "+", IDS_NONE },
    { "DIK_NUMPAD1", 0x4F, "Numpad1", IDS_NONE },
    { "DIK_NUMPAD2", 0x50, "Numpad2", IDS_NONE },
    { "DIK_NUMPAD3", 0x51, "Numpad3", IDS_NONE },
    { "DIK_NUMPAD0", 0x52, "Numpad0", IDS_NONE },
    { "DIK_DECIMAL", 0x53, "Decimal", IDS_NONE },
    { "DIK_OEM_102", 0x56, "OEM_102", IDS_NONE },
    { "DIK_F11", 0x57, "F11", IDS_NONE },
    { "DIK_F12", 0x58, "F12", IDS_NONE },
    { "DIK_F13", 0x64, "F13", IDS_NONE },
    { "DIK_F14", 0x65, "F14", IDS_NONE },
    { "DIK_F15", 0x66, "F15", IDS_NONE },
    { "DIK_KANA", 0x70, "Kana", IDS_NONE },
    { "DIK_ABNT_C1", 0x73, "ABNT_C1", IDS_NONE },
    { "DIK_CONVERT", 0x79, "CONVERT", IDS_NONE },
    { "DIK_NOCONVERT", 0x7B, "NOCONVERT", IDS_NONE },
    { "DIK_YEN", 0x7D, "YEN", IDS_NONE },
    { "DIK_ABNT_C2", 0x7E, "ABNT_C2", IDS_NONE },
    { "DIK_NUMPADEQUALS", 0x8D, "NUMPADEQUALS", IDS_NONE },
    { "DIK_PREVTRACK", 0x90, "PREVTRACK", IDS_NONE },
    { "DIK_AT", 0x91, "@", IDS_NONE },
    { "DIK_COLON", 0x92, "COLON", IDS_NONE },
    { "DIK_UNDERLINE", 0x93, "UNDERLINE", IDS_NONE },
    { "DIK_KANJI", 0x94, "KANJI", IDS_NONE },
    { "DIK_STOP", 0x95, "STOP", IDS_NONE },
    { "DIK_AX", 0x96, "AX", IDS_NONE },
    { "DIK_UNLABELED", 0x97, "UNLABELED", IDS_NONE },
    { "DIK_NEXTTRACK", 0x99, "NEXTTRACK", IDS_NONE },
    { "DIK_NUMPADENTER", 0x9C, "NUMPADENTER", IDS_NONE },
    { "DIK_RCONTROL", 0x9D, "Right Control", IDS_KEY_RIGHT_CONTROL },
    { "DIK_MUTE", 0xA0, "MUTE", IDS_NONE },
    { "DIK_CALCULATOR", 0xA1, "CALCULATOR", IDS_NONE },
    { "DIK_PLAYPAUSE", 0xA2, "PLAYPAUSE", IDS_NONE },
    { "DIK_MEDIASTOP", 0xA4, "MEDIASTOP", IDS_NONE },
    { "DIK_VOLUMEDOWN", 0xAE, "VOLUMEDOWN", IDS_NONE },
    { "DIK_VOLUMEUP", 0xB0, "VOLUMEUP", IDS_NONE },
    { "DIK_WEBHOME", 0xB2, "WEBHOME", IDS_NONE },
    { "DIK_NUMPADCOMMA", 0xB3, "NUMPADCOMMA", IDS_NONE },
    { "DIK_DIVIDE", 0xB5, "/", IDS_NONE },
    { "DIK_SYSRQ", 0xB7, "SYSRQ", IDS_NONE },
    { "DIK_RMENU", 0xB8, "Right Alt", IDS_KEY_ALT },
    { "DIK_PAUSE", 0xC5, "PAUSE", IDS_NONE },
    { "DIK_HOME", 0xC7, "Home", IDS_KEY_HOME },
    { "DIK_UP", 0xC8, "Up", IDS_KEY_UP },
    { "DIK_PRIOR", 0xC9, "Page Up", IDS_KEY_PAGE_UP },
    { "DIK_LEFT", 0xCB, "Left", IDS_KEY_LEFT },
    { "DIK_RIGHT", 0xCD, "Right", IDS_KEY_RIGHT },
    { "DIK_END", 0xCF, "End", IDS_KEY_END },
    { "DIK_DOWN", 0xD0, "Down", IDS_KEY_DOWN },
    { "DIK_NEXT", 0xD1, "Page Down", IDS_KEY_PAGE_DOWN },
    { "DIK_INSERT", 0xD2, "Insert", IDS_KEY_INSERT },
    { "DIK_DELETE", 0xD3, "Delete", IDS_KEY_DELETE },
    { "DIK_LWIN", 0xDB, "Left Winkey", IDS_NONE },
    { "DIK_RWIN", 0xDC, "Right Winkey", IDS_NONE },
    { "DIK_APPS", 0xDD, "APPS", IDS_NONE },
    { "DIK_POWER", 0xDE, "POWER", IDS_NONE },
    { "DIK_SLEEP", 0xDF, "SLEEP", IDS_NONE },
    { "DIK_WAKE", 0xE3, "WAKE", IDS_NONE },
    { "DIK_WEBSEARCH", 0xE5, "WEBSEARCH", IDS_NONE },
    { "DIK_WEBFAVORITES", 0xE6, "WEBFAVORITES", IDS_NONE },
    { "DIK_WEBREFRESH", 0xE7, "WEBREFRESH", IDS_NONE },
    { "DIK_WEBSTOP", 0xE8, "WEBSTOP", IDS_NONE },
    { "DIK_WEBFORWARD", 0xE9, "WEBFORWARD", IDS_NONE },
    { "DIK_WEBBACK", 0xEA, "WEBBACK", IDS_NONE },
    { "DIK_MYCOMPUTER", 0xEB, "MYCOMPUTER", IDS_NONE },
    { "DIK_MAIL", 0xEC, "MAIL", IDS_NONE },
    { "DIK_MEDIASELECT", 0xED, "MEDIASELECT", IDS_NONE },
};

// By mapping_code. The hat ids do not run in code order.
const joystick_control_entry joystick_control_table[NUM_MAPPING_CODES] =
{
    { "X Axis", IDS_CONTROL_X_AXIS },
    { "Y Axis", IDS_CONTROL_Y_AXIS },
    { "Z Axis", IDS_CONTROL_Z_AXIS },
    { "RX Axis", IDS_CONTROL_RX_AXIS },
    { "RY Axis", IDS_CONTROL_RY_AXIS },
    { "RZ Axis", IDS_CONTROL_RZ_AXIS },
    { "Slider 1", IDS_CONTROL_SLIDER_1 },
    { "Slider 2", IDS_CONTROL_SLIDER_2 },
    { "POV (Left)", IDS_CONTROL_POV_LEFT },
    { "POV (Right)", IDS_CONTROL_POV_RIGHT },
    { "POV (Up)", IDS_CONTROL_POV_UP },
    { "POV (Down)", IDS_CONTROL_POV_DOWN },
    { "Button", IDS_CONTROL_BUTTON },
};

const int NUM_KEY_TABLE_ENTRIES = NUM_ELEMENTS(key_table);

static const key_entry *find_key(int code)
{
    for (int i = 0; i < NUM_KEY_TABLE_ENTRIES; i++)
        if (key_table[i].code == code)
            return &key_table[i];
    return NULL;
}

// The language variants fail without a string library even where the
// text is built in; load_language_string holds that assertion.
static void assert_language_loaded(void)
{
    char probe[1];
    load_language_string(IDS_NONE, probe, sizeof probe);
}

static const char *direction_suffix(int mapping_code, int button_index)
{
    if (mapping_code > AXIS_SLIDER_1)
        return "";
    if (button_index == 0)
        return " -";
    if (button_index == 1)
        return " +";
    return "";
}

int dik_code_from_tag(const char *tag)
{
    for (int i = 0; i < NUM_KEY_TABLE_ENTRIES; i++)
        if (strcmp(key_table[i].tag, tag) == 0)
            return key_table[i].code;
    return -1;
}

void get_english_key_name(char *buffer, int code)
{
    ASSERT (buffer);
    const key_entry *key = find_key(code);
    strcpy(buffer, key ? key->english_name : "Unknown key");
}

void get_key_name(char *buffer, int code)
{
    ASSERT (buffer);
    assert_language_loaded();
    const key_entry *key = find_key(code);
    if (key && key->string_id)
        load_language_string(key->string_id, buffer, KEY_NAME_LIMIT);
    else
        strcpy(buffer, key ? key->english_name : "Unknown key");
}

const char *get_english_joystick_control_name(int mapping_code, int button_index)
{
    static char name[32];
    if (mapping_code < 0 || mapping_code >= NUM_MAPPING_CODES)
    {
        warning_box("Unknown mapping_code - %d", mapping_code);
        return NULL;
    }
    if (mapping_code == BUTTON)
        snprintf(name, sizeof name, "Button %d", button_index);
    else
        snprintf(name, sizeof name, "%s%s", joystick_control_table[mapping_code].english_name,
                 direction_suffix(mapping_code, button_index));
    return name;
}

const char *get_joystick_control_name(int mapping_code, int button_index)
{
    // Library text plus the longest suffix, " -2147483648".
    static char name[CONTROL_TEXT_LIMIT + 16];
    assert_language_loaded();
    if (mapping_code < 0 || mapping_code >= NUM_MAPPING_CODES)
    {
        warning_box("Unknown mapping_code - %d", mapping_code);
        return NULL;
    }
    char text[CONTROL_TEXT_LIMIT];
    load_language_string(joystick_control_table[mapping_code].string_id, text, sizeof text);
    if (mapping_code == BUTTON)
        snprintf(name, sizeof name, "%s %d", text, button_index);
    else
        snprintf(name, sizeof name, "%s%s", text, direction_suffix(mapping_code, button_index));
    return name;
}

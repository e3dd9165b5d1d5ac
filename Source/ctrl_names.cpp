// Key tags, key names and joystick control names.
#include "ctrl_names.h"

#include <stdio.h>
#include <string.h>

#include "MISC.h"
#include "ctrl_db.h"

#define KEY_NAME_LIMIT 64
#define CONTROL_TEXT_LIMIT 256

struct key_entry
{
    const char *tag;
    int code;
    const char *english_name;
    // 0 when the language name is the English one.
    int string_id;
};

// DirectInput 8 keyboard constants in code order; no second names.
static const key_entry key_table[] =
{
    { "DIK_ESCAPE", 0x01, "Escape", 229 },
    { "DIK_1", 0x02, "1", 0 },
    { "DIK_2", 0x03, "2", 0 },
    { "DIK_3", 0x04, "3", 0 },
    { "DIK_4", 0x05, "4", 0 },
    { "DIK_5", 0x06, "5", 0 },
    { "DIK_6", 0x07, "6", 0 },
    { "DIK_7", 0x08, "7", 0 },
    { "DIK_8", 0x09, "8", 0 },
    { "DIK_9", 0x0A, "9", 0 },
    { "DIK_0", 0x0B, "0", 0 },
    { "DIK_MINUS", 0x0C, "-", 0 },
    { "DIK_EQUALS", 0x0D, "=", 0 },
    { "DIK_BACK", 0x0E, "Back", 202 },
    { "DIK_TAB", 0x0F, "Tab", 205 },
    { "DIK_Q", 0x10, "Q", 0 },
    { "DIK_W", 0x11, "W", 0 },
    { "DIK_E", 0x12, "E", 0 },
    { "DIK_R", 0x13, "R", 0 },
    { "DIK_T", 0x14, "T", 0 },
    { "DIK_Y", 0x15, "Y", 0 },
    { "DIK_U", 0x16, "U", 0 },
    { "DIK_I", 0x17, "I", 0 },
    { "DIK_O", 0x18, "O", 0 },
    { "DIK_P", 0x19, "P", 0 },
    { "DIK_LBRACKET", 0x1A, "[", 0 },
    { "DIK_RBRACKET", 0x1B, "]", 0 },
    { "DIK_RETURN", 0x1C, "Return", 208 },
    { "DIK_LCONTROL", 0x1D, "Left Control", 210 },
    { "DIK_A", 0x1E, "A", 0 },
    { "DIK_S", 0x1F, "S", 0 },
    { "DIK_D", 0x20, "D", 0 },
    { "DIK_F", 0x21, "F", 0 },
    { "DIK_G", 0x22, "G", 0 },
    { "DIK_H", 0x23, "H", 0 },
    { "DIK_J", 0x24, "J", 0 },
    { "DIK_K", 0x25, "K", 0 },
    { "DIK_L", 0x26, "L", 0 },
    { "DIK_SEMICOLON", 0x27, ";", 0 },
    { "DIK_APOSTROPHE", 0x28, "'", 0 },
    { "DIK_GRAVE", 0x29, "GRAVE", 0 },
    { "DIK_LSHIFT", 0x2A, "Left Shift", 212 },
    { "DIK_BACKSLASH", 0x2B, "\\", 0 },
    { "DIK_Z", 0x2C, "Z", 0 },
    { "DIK_X", 0x2D, "X", 0 },
    { "DIK_C", 0x2E, "C", 0 },
    { "DIK_V", 0x2F, "V", 0 },
    { "DIK_B", 0x30, "B", 0 },
    { "DIK_N", 0x31, "N", 0 },
    { "DIK_M", 0x32, "M", 0 },
    { "DIK_COMMA", 0x33, ",", 0 },
    { "DIK_PERIOD", 0x34, ".", 0 },
    { "DIK_SLASH", 0x35, "SLASH", 0 },
    { "DIK_RSHIFT", 0x36, "Right Shift", 213 },
    { "DIK_MULTIPLY", 0x37, "*", 0 },
    { "DIK_LMENU", 0x38, "Left Alt", 214 },
    { "DIK_SPACE", 0x39, "Spacebar", 209 },
    { "DIK_CAPITAL", 0x3A, "CAPITAL", 0 },
    { "DIK_F1", 0x3B, "F1", 0 },
    { "DIK_F2", 0x3C, "F2", 0 },
    { "DIK_F3", 0x3D, "F3", 0 },
    { "DIK_F4", 0x3E, "F4", 0 },
    { "DIK_F5", 0x3F, "F5", 0 },
    { "DIK_F6", 0x40, "F6", 0 },
    { "DIK_F7", 0x41, "F7", 0 },
    { "DIK_F8", 0x42, "F8", 0 },
    { "DIK_F9", 0x43, "F9", 0 },
    { "DIK_F10", 0x44, "F10", 0 },
    { "DIK_NUMLOCK", 0x45, "Numlock", 224 },
    { "DIK_SCROLL", 0x46, "Scroll", 0 },
    { "DIK_NUMPAD7", 0x47, "Numpad7", 0 },
    { "DIK_NUMPAD8", 0x48, "Numpad8", 0 },
    { "DIK_NUMPAD9", 0x49, "Numpad9", 0 },
    { "DIK_SUBTRACT", 0x4A, "-", 0 },
    { "DIK_NUMPAD4", 0x4B, "Numpad4", 0 },
    { "DIK_NUMPAD5", 0x4C, "Numpad5", 0 },
    { "DIK_NUMPAD6", 0x4D, "Numpad6", 0 },
    { "DIK_ADD", 0x4E, "+", 0 },
    { "DIK_NUMPAD1", 0x4F, "Numpad1", 0 },
    { "DIK_NUMPAD2", 0x50, "Numpad2", 0 },
    { "DIK_NUMPAD3", 0x51, "Numpad3", 0 },
    { "DIK_NUMPAD0", 0x52, "Numpad0", 0 },
    { "DIK_DECIMAL", 0x53, "Decimal", 0 },
    { "DIK_OEM_102", 0x56, "OEM_102", 0 },
    { "DIK_F11", 0x57, "F11", 0 },
    { "DIK_F12", 0x58, "F12", 0 },
    { "DIK_F13", 0x64, "F13", 0 },
    { "DIK_F14", 0x65, "F14", 0 },
    { "DIK_F15", 0x66, "F15", 0 },
    { "DIK_KANA", 0x70, "Kana", 0 },
    { "DIK_ABNT_C1", 0x73, "ABNT_C1", 0 },
    { "DIK_CONVERT", 0x79, "CONVERT", 0 },
    { "DIK_NOCONVERT", 0x7B, "NOCONVERT", 0 },
    { "DIK_YEN", 0x7D, "YEN", 0 },
    { "DIK_ABNT_C2", 0x7E, "ABNT_C2", 0 },
    { "DIK_NUMPADEQUALS", 0x8D, "NUMPADEQUALS", 0 },
    { "DIK_PREVTRACK", 0x90, "PREVTRACK", 0 },
    { "DIK_AT", 0x91, "@", 0 },
    { "DIK_COLON", 0x92, "COLON", 0 },
    { "DIK_UNDERLINE", 0x93, "UNDERLINE", 0 },
    { "DIK_KANJI", 0x94, "KANJI", 0 },
    { "DIK_STOP", 0x95, "STOP", 0 },
    { "DIK_AX", 0x96, "AX", 0 },
    { "DIK_UNLABELED", 0x97, "UNLABELED", 0 },
    { "DIK_NEXTTRACK", 0x99, "NEXTTRACK", 0 },
    { "DIK_NUMPADENTER", 0x9C, "NUMPADENTER", 0 },
    { "DIK_RCONTROL", 0x9D, "Right Control", 211 },
    { "DIK_MUTE", 0xA0, "MUTE", 0 },
    { "DIK_CALCULATOR", 0xA1, "CALCULATOR", 0 },
    { "DIK_PLAYPAUSE", 0xA2, "PLAYPAUSE", 0 },
    { "DIK_MEDIASTOP", 0xA4, "MEDIASTOP", 0 },
    { "DIK_VOLUMEDOWN", 0xAE, "VOLUMEDOWN", 0 },
    { "DIK_VOLUMEUP", 0xB0, "VOLUMEUP", 0 },
    { "DIK_WEBHOME", 0xB2, "WEBHOME", 0 },
    { "DIK_NUMPADCOMMA", 0xB3, "NUMPADCOMMA", 0 },
    { "DIK_DIVIDE", 0xB5, "/", 0 },
    { "DIK_SYSRQ", 0xB7, "SYSRQ", 0 },
    { "DIK_RMENU", 0xB8, "Right Alt", 214 },
    { "DIK_PAUSE", 0xC5, "PAUSE", 0 },
    { "DIK_HOME", 0xC7, "Home", 203 },
    { "DIK_UP", 0xC8, "Up", 198 },
    { "DIK_PRIOR", 0xC9, "Page Up", 206 },
    { "DIK_LEFT", 0xCB, "Left", 200 },
    { "DIK_RIGHT", 0xCD, "Right", 201 },
    { "DIK_END", 0xCF, "End", 204 },
    { "DIK_DOWN", 0xD0, "Down", 199 },
    { "DIK_NEXT", 0xD1, "Page Down", 207 },
    { "DIK_INSERT", 0xD2, "Insert", 230 },
    { "DIK_DELETE", 0xD3, "Delete", 226 },
    { "DIK_LWIN", 0xDB, "Left Winkey", 0 },
    { "DIK_RWIN", 0xDC, "Right Winkey", 0 },
    { "DIK_APPS", 0xDD, "APPS", 0 },
    { "DIK_POWER", 0xDE, "POWER", 0 },
    { "DIK_SLEEP", 0xDF, "SLEEP", 0 },
    { "DIK_WAKE", 0xE3, "WAKE", 0 },
    { "DIK_WEBSEARCH", 0xE5, "WEBSEARCH", 0 },
    { "DIK_WEBFAVORITES", 0xE6, "WEBFAVORITES", 0 },
    { "DIK_WEBREFRESH", 0xE7, "WEBREFRESH", 0 },
    { "DIK_WEBSTOP", 0xE8, "WEBSTOP", 0 },
    { "DIK_WEBFORWARD", 0xE9, "WEBFORWARD", 0 },
    { "DIK_WEBBACK", 0xEA, "WEBBACK", 0 },
    { "DIK_MYCOMPUTER", 0xEB, "MYCOMPUTER", 0 },
    { "DIK_MAIL", 0xEC, "MAIL", 0 },
    { "DIK_MEDIASELECT", 0xED, "MEDIASELECT", 0 },
};

struct joystick_control_entry
{
    const char *english_name;
    int string_id;
};

// By mapping_code. The hat ids do not run in code order.
static const joystick_control_entry joystick_control_table[NUM_MAPPING_CODES] =
{
    { "X Axis", 185 },
    { "Y Axis", 186 },
    { "Z Axis", 187 },
    { "RX Axis", 188 },
    { "RY Axis", 189 },
    { "RZ Axis", 190 },
    { "Slider 1", 191 },
    { "Slider 2", 192 },
    { "POV (Left)", 196 },
    { "POV (Right)", 197 },
    { "POV (Up)", 194 },
    { "POV (Down)", 195 },
    { "Button", 193 },
};

static const key_entry *find_key(int code)
{
    for (int i = 0; i < NUM_ELEMENTS(key_table); i++)
        if (key_table[i].code == code)
            return &key_table[i];
    return NULL;
}

// The language variants fail without a string library even where the
// text is built in; load_language_string holds that assertion.
static void assert_language_loaded(void)
{
    char probe[1];
    load_language_string(0, probe, sizeof probe);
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
    for (int i = 0; i < NUM_ELEMENTS(key_table); i++)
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

// Key tags, key names and joystick control names. Window-less.
#pragma once

int dik_code_from_tag(const char *tag);
// buffer holds 128 characters.
void get_english_key_name(char *buffer, int code);
void get_key_name(char *buffer, int code);
// Texts in a static buffer of each operation; NULL for an unknown code.
const char *get_english_joystick_control_name(int mapping_code, int button_index);
const char *get_joystick_control_name(int mapping_code, int button_index);

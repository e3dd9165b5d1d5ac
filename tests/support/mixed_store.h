// The store that the golden file ctrllers_mixed.dat holds, for the native
// and the Windows tests of the data file: player 1 drives the attached
// wheel and also has maps for a pad that is not attached; player 2 uses
// the keyboard and has never had maps.
#pragma once

#include <string.h>

#include "ctrl_db.h"
#include "ctrl_names.h"
#include "test_guids.h"

namespace mixed_store
{
const GUID WHEEL_INSTANCE = make_guid(0xC0FFEE01, 0xE9A1, 0x11D1, 136);
const GUID PAD_INSTANCE = make_guid(7, 0, 0, 0);
const GUID WHEEL_PRODUCT = usb_product_guid(0x046D, 0xC24F);
const GUID PAD_PRODUCT = usb_product_guid(0x045E, 0x028E);
const char *const WHEEL_NAME = "Logitech G29 Driving Force Racing Wheel USB";
const char *const PAD_NAME = "Controller (XBOX 360 For Windows)";

inline void bind(action_mapping *action, int mapping_code, int button_index, const char *control_name)
{
    action->mapping_code = mapping_code;
    action->button_index = button_index;
    strcpy(action->control_name, control_name);
}

inline void bind_key(action_mapping *action, int code)
{
    char name[128];
    get_english_key_name(name, code);
    bind(action, BUTTON, code, name);
}

// The wheel attached; the pad's map kept from an earlier run.
inline joystick_device *attach_wheel(void)
{
    return add_attached_joystick(WHEEL_NAME, &WHEEL_INSTANCE, &WHEEL_PRODUCT);
}

inline void fill_mixed_store(void)
{
    joystick_device *wheel = attach_wheel();
    wheel->controller_type = CONTROLLER_TYPE_STEERING_WHEEL;
    players_joystick[0] = wheel;
    action_mapping *a = get_joystick_action_map(&WHEEL_INSTANCE, &WHEEL_PRODUCT, WHEEL_NAME, 2, 0, nullptr, 0);
    bind(&a[0], POV_UP, -1, "POV (Up)");
    bind(&a[4], BUTTON, 0, "Button 0");
    bind(&a[6], AXIS_Z, 0, "Z Axis -");
    bind(&a[7], AXIS_RZ, 0, "RZ Axis -");
    bind(&a[8], AXIS_X, 0, "X Axis -");
    bind(&a[9], AXIS_X, 1, "X Axis +");
    // Captured in another language: written from the binding in English.
    bind(&a[13], BUTTON, 4, "Bouton 4");
    // Unbound by its code, whatever its text says.
    bind(&a[5], -1, 3, "stale");
    action_mapping *b = get_joystick_action_map(&PAD_INSTANCE, &PAD_PRODUCT, PAD_NAME, 0, 0, nullptr, 0);
    bind(&b[2], POV_LEFT, -1, "POV (Left)");
    bind(&b[6], AXIS_Z, 0, "Z Axis -");
    bind(&b[7], AXIS_Z, 1, "Z Axis +");
    bind(&b[18], BUTTON, 7, "Button 7");
    action_mapping *k = get_keyboard_action_map(0, nullptr);
    bind_key(&k[0], 0xC8);
    bind_key(&k[1], 0xD0);
    bind_key(&k[5], 0xCB);
    bind_key(&k[6], 0xCD);
    bind_key(&k[12], 0x01);
    // Unbound by its empty text, whatever its numbers say.
    bind(&k[3], BUTTON, 57, "");
}
}

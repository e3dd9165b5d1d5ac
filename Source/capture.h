// Input capture: waits for the key, axis direction, hat direction or
// button that the player presses, with a prompt painted on the screen.
#pragma once

#include <windows.h>
#include <stdint.h>

// What a capture works for: the window that its devices belong to and
// whose accelerators act while it pumps, the joystick's instance GUID
// (unused by the keyboard capture), and the flag that a cancel (Escape in
// a joystick capture, a pad's Back in either) sets meanwhile.
struct capture_owner
{
    HWND window;
    HACCEL accelerators;
    const GUID *instance_guid;
    const bool *cancel_requested;
};

// The DirectInput key code of the key, or -1 when Escape was pressed or a
// pad's Back set *owner->cancel_requested.
int capture_keyboard_key(const capture_owner *owner);
// The binding of the first control of an allowed type (allowed control
// types bits: 1 axes and sliders, 2 hat, 4 buttons) that the player uses
// on the joystick owner->instance_guid: the mapping_code, with the
// direction (axes), -1 (hat) or the button number in *button_index.
// (BUTTON, -1) when the capture was cancelled, or when a DirectInput step
// failed (a warning box has said which).
int capture_joystick_control(const capture_owner *owner, uint32_t allowed_control_types, int *button_index);

// which < 0: the keyboard prompt, otherwise the joystick prompt; centred
// on the screen of window.
void draw_capture_prompt(HWND window, int which);
void erase_capture_prompt(void);

// A key-down message of a key held down (an auto-repeat): the window's
// accelerators act on presses only, so that Enter held after a capture
// does not start the next.
bool is_key_repeat(const MSG *message);

// A key-down or key-up of the key that the last keyboard capture took,
// while it is still held after the capture: the caller drops it, so that
// its auto-repeats do not reach the list (type-ahead). Its release ends it.
bool drop_held_capture_key(const MSG *message);
// Forgets that key once the window is gone (its release went elsewhere).
void forget_held_capture_key(void);

// Room between the prompt's text and its edge.
#define PROMPT_MARGIN 10
// Screen rectangle of the prompt last painted.
extern RECT capture_prompt_rect;

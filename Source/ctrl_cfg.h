// The Controller Configuration window and input capture.
#pragma once

#include <windows.h>
#include "guid.h"

// instance_guid: the player's joystick, or NULL for the keyboard.
void run_controller_configuration(const GUID *instance_guid, int player_index);

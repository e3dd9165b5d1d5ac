// Every text id that the launcher reads from a string library. Each of the
// five libraries must hold all of them, non-empty. english is the program's
// own English wording of the item, NULL where the program has none (the
// English library's text is then ours).
#pragma once

struct language_string_id
{
    int id;
    const char *english;
};

static const language_string_id language_string_ids[] =
{
    // Tab labels, in tab order
    { 103, "Display" },
    { 111, "Audio" },
    { 119, "Detail Level" },
    { 150, "Controllers" },
    { 130, "Language Selection" },

    // Main window: the "Run Game" button, the caption
    { 107, "Run Game" },
    { 137, "Game Configuration" },

    // Start-up
    { 148, NULL }, // no display adapter can be listed

    // Display page
    { 104, "Display Adapter" },
    { 105, "Resolution" },

    // Audio page
    { 112, "Sound Device" },
    { 109, "Enable Sound" },
    { 161, "Hardware Acceleration" },
    { 162, "Environmental Effects" },

    // Detail Level page
    { 121, "Dynamic Shadows" },
    { 215, "Environment Mapping" },
    { 216, "None" },
    { 217, "Simple" },
    { 218, "Complex" },

    // Action names
    { 163, "Accelerate" },
    { 164, "Brake" },
    { 165, "Change View" },
    { 166, "Handbrake" },
    { 167, "Look Behind" },
    { 168, "Steer Left" },
    { 169, "Steer Right" },
    { 170, "Switch Car Forwards" },
    { 171, "Switch Car Backwards" },
    { 172, "Select Vehicle 1 / Team Block" },
    { 173, "Select Vehicle 2 / Team Draft" },
    { 174, "Cancel Team Order" },
    { 175, "Pause Menu" },
    { 176, "User Interface - Up" },
    { 177, "User Interface - Down" },
    { 178, "User Interface - Left" },
    { 179, "User Interface - Right" },
    { 180, "User Interface - Select" },
    { 181, "User Interface - Back" },

    // Controllers page
    { 151, "Player" },
    { 154, "Controller" },
    { 233, "Controller Type" },
    { 157, "Configure controls" },
    { 158, "Load Default Mapping" },
    { 152, NULL }, // first player
    { 153, NULL }, // second player
    { 156, NULL }, // the keyboard in the controller list
    { 234, "Joypad" },
    { 235, "Joystick" },
    { 236, "Steering Wheel" },
    { 223, NULL }, // default mapping loaded

    // Controller Configuration window
    { 149, NULL }, // Assign or Remove without a selected row
    { 159, NULL }, // action column header
    { 160, NULL }, // control column header
    { 221, "Assign Control" },
    { 238, "Remove Mapping" },
    { 237, NULL }, // conflict warning, first line

    // Capture prompts
    { 219, NULL }, // keyboard capture
    { 220, NULL }, // joystick capture

    // Joystick control names; the button's number is appended
    { 185, "X Axis" },
    { 186, "Y Axis" },
    { 187, "Z Axis" },
    { 188, "RX Axis" },
    { 189, "RY Axis" },
    { 190, "RZ Axis" },
    { 191, "Slider 1" },
    { 192, "Slider 2" },
    { 193, "Button" },
    { 194, "POV (Up)" },
    { 195, "POV (Down)" },
    { 196, "POV (Left)" },
    { 197, "POV (Right)" },

    // Key names
    { 198, "Up" },
    { 199, "Down" },
    { 200, "Left" },
    { 201, "Right" },
    { 202, "Back" },
    { 203, "Home" },
    { 204, "End" },
    { 205, "Tab" },
    { 206, "Page Up" },
    { 207, "Page Down" },
    { 208, "Return" },
    { 209, "Spacebar" },
    { 210, "Left Control" },
    { 211, "Right Control" },
    { 212, "Left Shift" },
    { 213, "Right Shift" },
    { 214, NULL }, // Left Alt and Right Alt share it
    { 224, "Numlock" },
    { 226, "Delete" },
    { 229, "Escape" },
    { 230, "Insert" },
};

#define NUM_LANGUAGE_STRING_IDS ((int) (sizeof (language_string_ids) / sizeof (language_string_ids [0])))

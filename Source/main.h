// Application shell: the entry point, start-up and shutdown, the main
// window and the message loop.
#pragma once

#include <windows.h>

// The main window's controls, by their rows in its control table.
enum
{
    MAIN_TAB_CONTROL = 3,
    MAIN_OK_BUTTON = 4,
    MAIN_RUN_GAME_BUTTON = 5,
};

// The main window's built-in English "Run Game" label; its caption is in
// boxes.h, which titles every box with it.
#define RUN_GAME_TEXT "Run Game"

extern HWND run_game_button;

// Makes the main window (hidden until start-up shows it), its controls and
// its tab pages, the first page open.
void create_main_window(void);

// Start-up steps 1 to 9 (everything before the message loop); the entry
// point runs it, then the loop, then shutdown.
void start_launcher(HINSTANCE instance);
int run_message_loop(void);
void shut_down_launcher(void);

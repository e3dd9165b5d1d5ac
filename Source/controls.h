// The Controllers page and the controller subsystem's start-up.
#pragma once

#include <windows.h>
#include <dinput.h>
#include <dbt.h>
#include <stdint.h>

#include "control_table.h"

// The page's controls, by their rows in its control table.
enum
{
    PLAYER_LABEL = 3,
    CONTROLLER_LABEL = 4,
    CONTROLLER_TYPE_LABEL = 5,
    PLAYER_LIST = 6,
    CONTROLLER_LIST = 7,
    CONTROLLER_TYPE_LIST = 8,
    CONFIGURE_BUTTON = 9,
    LOAD_DEFAULTS_BUTTON = 10,
};

void init_controls_page(void);

// Controllers plugged in or out: the main window's device notifications
// start a timer (RELIST_TIMER_ID, on the main window) that lists the game
// controllers again once they have stopped, never while the launcher is
// busy (busy.h): then the listing waits, and runs once afterwards.
#define RELIST_TIMER_ID 1
void on_device_change(WPARAM event);
void on_relist_timer(void);
// Runs a listing that is waiting for its timer now, so that the file
// names what is attached before "OK", "Run Game" or the end.
void run_pending_relisting(void);

// The page window's class.
#define CONTROLS_PAGE_CLASS "Controls Page"
HWND create_controls_page(HWND parent);
void fill_controls_page(void);

// The controls labelled from the string library, with their text ids.
extern const control_label controls_page_labels[];
extern const int NUM_CONTROLS_PAGE_LABELS;

// The controller type list: each type's text id and built-in English name,
// in type order.
struct controller_type_text
{
    int32_t string_id;
    const char *english;
};
extern const controller_type_text controller_type_texts[3];
